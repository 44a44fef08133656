#include "widgets/owner_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dated_rules.h"
#include "widgets/binder.h"
#include "widgets/combo_helpers.h"
#include "widgets/db_editors.h"

namespace {

CounterpartyOptions ownerOptions(const CounterpartyCaptions& captions) {
    CounterpartyOptions options;
    options.captions = captions;
    options.copy.companyNumberField = QStringLiteral("CFINZDDS");
    options.copy.isFirma = IsFirmaFrom::CompanyNumber;
    return options;
}

QComboBox* freeTextCombo(DataBinder& binder, const QString& field, const QStringList& items,
                         int maxLength, QWidget* parent) {
    QComboBox* box = editableCombo(parent, items, maxLength);
    binder.bindCombo(box, field);
    return box;
}

}  // namespace

OwnerPage::OwnerPage(DataBinder& binder, const CounterpartyCaptions& captions, QWidget* parent)
    : QWidget(parent), binder_(binder), form_(new QFormLayout(this)) {
    block = new CounterpartyBlock(binder, ownerOptions(captions), this);
    block->addPersonRows(form_);
    block->addCompanyRows(form_);
    companyBoxes_ = block->companyBoxes();

    cxPaySum = new NumberBox(this);
    cxPaySum->setObjectName("cxPaySum");
    cxPaySum->setDisplayFormat("0.00;; ");
    binder.bindNumber(cxPaySum, "PAYSUM");
    // The sign of the leva as new rows get it, beside the codes.
    cxPayCur = freeTextCombo(binder, "PAYCUR",
                             {currency::Currency::leva().sign(), "BGN", "EUR", "USD"}, 3, this);
    cxPayCur->setObjectName("cxPayCur");
    cxPayWay =
        freeTextCombo(binder, "PAYWAY", {"В БРОЙ", "ПО БАНКОВ ПЪТ", "ОТЛОЖЕНО ПЛАЩАНЕ"}, 16, this);
    cxPayWay->setObjectName("cxPayWay");
    cxTaxRate = new NumberBox(this);
    cxTaxRate->setObjectName("cxTaxRate");
    cxTaxRate->setKind(NumberBox::Kind::Integer);
    cxTaxRate->setReadOnly(true);
    cxTaxRate->setEnabled(false);
    binder.bindNumber(cxTaxRate, "TAXRATE");

    connect(&binder, &DataBinder::edited, this, [this](const QString& field) {
        if (field == "CISFIRMA") applyCompanyToggle();
        if (field == "DOCDATE" && !isCompany()) binder_.setField("TAXRATE", personsRate());
    });
    connect(block, &CounterpartyBlock::picked, this, &OwnerPage::applyCompanyToggle);
}

void OwnerPage::addPaymentRows() {
    auto* price = new QHBoxLayout;
    price->addWidget(cxPaySum, 1);
    price->addWidget(cxPayCur);
    form_->addRow("ЦЕНА ", price);
    form_->addRow("ПЛАЩАНЕ ", cxPayWay);
    form_->addRow("ДАНЪК % ", cxTaxRate);
}

void OwnerPage::addCompanyBox(QWidget* box) {
    companyBoxes_ << box;
}

bool OwnerPage::isCompany() const {
    return binder_.dataSet().value("CISFIRMA").toInt() == 1;
}

int OwnerPage::personsRate() const {
    const DataSet& row = binder_.dataSet();
    return rules::withholdingRate(row.dm(), row.value("DOCDATE").toDate());
}

void OwnerPage::applyCompanyToggle() {
    followCompany(true);
}

void OwnerPage::showOwner() {
    // A stored person's rate records what was withheld; a company's is always 0.
    followCompany(isCompany() || binder_.dataSet().state() == DataSet::State::Insert);
}

void OwnerPage::followCompany(bool setRate) {
    const bool company = isCompany();
    for (QWidget* w : companyBoxes_) w->setEnabled(company);
    if (!company)
        for (const char* f : {"CFIRMA", "CFMOL", "CFADR", "CFINZDDS"})
            binder_.setField(f, QVariant());
    if (setRate) binder_.setField("TAXRATE", company ? 0 : personsRate());
    emit companyToggled(company);
}
