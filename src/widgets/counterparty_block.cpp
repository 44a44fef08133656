/*
 * Builds the person and company editors of a document form, binds each to a field of the current
 * row and fills that row from a search. The search is a function kept in one hook for the whole
 * process. The button and F5 both lead to search(), which hands the name text to the hook, copies
 * the result through the binder and then emits picked(). The copy goes into the row and not into
 * the boxes, which follow the row.
 */
#include "widgets/counterparty_block.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/binder.h"
#include "widgets/db_editors.h"

namespace {

CounterpartySearch& searchHook() {
    // Created on the first call, so the hook is ready however early it is set. Until then it holds
    // an empty function, which search() treats as no search.
    static CounterpartySearch hook;
    return hook;
}

QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QLineEdit* makeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

void setCounterpartySearch(CounterpartySearch search) {
    searchHook() = std::move(search);
}

const CounterpartySearch& counterpartySearch() {
    return searchHook();
}

void copyCounterparty(DataBinder& binder, const CounterpartyFound& found,
                      const CounterpartyCopyRule& rule) {
    binder.setField(QStringLiteral("CNAME"), textOrNull(found.xName));
    binder.setField(QStringLiteral("CADR"), textOrNull(found.xAdr));
    binder.setField(QStringLiteral("CEGN"), textOrNull(found.xEGN));
    binder.setField(QStringLiteral("CIDCARDNUM"), textOrNull(found.xIDNum));
    if (!found.xIDDate.isEmpty()) {
        QDate d = QDate::fromString(found.xIDDate, QStringLiteral("dd.MM.yyyy"));
        // The second try accepts looser forms: "5/3/2024" does not fit the dotted format, but
        // parse() reads it as 5 March 2024. A text that neither can read leaves the row's date as
        // it was.
        if (!d.isValid()) d = DateBox::parse(found.xIDDate);
        if (d.isValid()) binder.setField(QStringLiteral("CIDCARDDATE"), d);
    }
    binder.setField(QStringLiteral("CIDCARDRPU"), textOrNull(found.xIDRpu));
    // One test serves both flags below: CREGDDS is written as text and CISFIRMA as a number.
    const bool hasNumber = !found.xINZDDS.isEmpty();
    if (rule.setRegDds)
        binder.setField(QStringLiteral("CREGDDS"),
                        hasNumber ? QStringLiteral("1") : QStringLiteral("0"));
    binder.setField(QStringLiteral("CFIRMA"), textOrNull(found.xFirma));
    binder.setField(rule.companyNumberField, textOrNull(found.xINZDDS));
    binder.setField(QStringLiteral("CFMOL"), textOrNull(found.xCFMOL));
    binder.setField(QStringLiteral("CFADR"), textOrNull(found.xCFADR));
    switch (rule.isFirma) {
        case IsFirmaFrom::NotCopied:
            break;
        case IsFirmaFrom::CompanyNumber:
            binder.setField(QStringLiteral("CISFIRMA"), hasNumber ? 1 : 0);
            break;
        case IsFirmaFrom::Found: {
            bool ok = false;
            // toInt fails on an empty or non-numeric text, and the field then becomes NULL instead
            // of 0. So " 1 " writes 1 and "" writes NULL.
            const int flag = found.xIsFirma.trimmed().toInt(&ok);
            binder.setField(QStringLiteral("CISFIRMA"), ok ? QVariant(flag) : QVariant());
            break;
        }
    }
}

CounterpartyBlock::CounterpartyBlock(DataBinder& binder, const CounterpartyOptions& options,
                                     QWidget* parent)
    : QObject(parent), binder_(binder), options_(options) {
    // Refers to the block's own copy of the options, so the caller's object may go away after
    // construction.
    const CounterpartyCaptions& c = options_.captions;

    // The boxes, the labels and the block itself all get the same parent, which owns and deletes
    // them. The binder is held by reference and must outlive the block.
    cxNAME = makeBox(parent, "cxNAME");
    cxEGN = makeBox(parent, "cxEGN");
    cxIDNUM = makeBox(parent, "cxIDNUM");
    cxADR = makeBox(parent, "cxADR");
    cxIDRPU = makeBox(parent, "cxIDRPU");
    cxIDDATE = new DateBox(parent);
    cxIDDATE->setObjectName(QStringLiteral("cxIDDATE"));
    lblNAME = makeLabel(parent, c.name, cxNAME);
    lblEGN = makeLabel(parent, c.egn, cxEGN);
    lblIDNUM = makeLabel(parent, c.idNum, cxIDNUM);
    lblADR = makeLabel(parent, c.adr, cxADR);
    lblIDRPU = makeLabel(parent, c.idRpu, cxIDRPU);

    cxISFirma = new QCheckBox(c.isFirma, parent);
    cxISFirma->setObjectName(QStringLiteral("cxISFirma"));
    cxIN = makeBox(parent, "cxIN");
    cxFIRM = makeBox(parent, "cxFIRM");
    cxCFMOL = makeBox(parent, "cxCFMOL");
    cxCFADR = makeBox(parent, "cxCFADR");
    lblIN = makeLabel(parent, c.companyNumber, cxIN);
    lblFIRM = makeLabel(parent, c.firm, cxFIRM);
    lblCFMOL = makeLabel(parent, c.mol, cxCFMOL);
    lblCFADR = makeLabel(parent, c.firmAdr, cxCFADR);

    btnSearch = new QPushButton(QStringLiteral("Търсене (F5)"), parent);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);  // Enter belongs to the form's OK button

    binder_.bindText(cxNAME, QStringLiteral("CNAME"), 64);
    binder_.bindText(cxEGN, QStringLiteral("CEGN"), 10);
    binder_.bindText(cxIDNUM, QStringLiteral("CIDCARDNUM"), 64);
    binder_.bindText(cxADR, QStringLiteral("CADR"), 64);
    binder_.bindText(cxIDRPU, QStringLiteral("CIDCARDRPU"), 64);
    binder_.bindDate(cxIDDATE, QStringLiteral("CIDCARDDATE"));
    binder_.bindCheck(cxISFirma, QStringLiteral("CISFIRMA"), CheckStore::Int);
    // The field comes from the copy rule, so the box shows the same field that a pick writes.
    binder_.bindText(cxIN, options_.copy.companyNumberField, 16);
    binder_.bindText(cxFIRM, QStringLiteral("CFIRMA"), 64);
    binder_.bindText(cxCFMOL, QStringLiteral("CFMOL"), 64);
    binder_.bindText(cxCFADR, QStringLiteral("CFADR"), 64);

    binder_.setValidator(cxEGN, acceptEgnField, QStringLiteral("Невалиден ЕГН"));
    binder_.setValidator(cxIN, acceptCompanyNumberField, QStringLiteral("Невалиден ИНЗДДС"));

    connect(btnSearch, &QPushButton::clicked, this, [this] { search(); });
}

QList<QWidget*> CounterpartyBlock::companyBoxes() const {
    return {cxIN, cxFIRM, cxCFMOL, cxCFADR};
}

void CounterpartyBlock::addPersonRows(QFormLayout* layout) const {
    layout->addRow(lblNAME, cxNAME);
    layout->addRow(lblEGN, cxEGN);
    layout->addRow(lblIDNUM, cxIDNUM);
    layout->addRow(lblADR, cxADR);
    // The issuer takes the spare width and the date keeps its own. The row's label has the issuer
    // box as its buddy, so a shortcut in the caption would lead there.
    auto* card = new QHBoxLayout;
    card->addWidget(cxIDRPU, 1);
    card->addWidget(cxIDDATE);
    layout->addRow(lblIDRPU, card);
}

void CounterpartyBlock::addCompanyRows(QFormLayout* layout) const {
    // The empty label keeps the check box in line with the editors below it.
    layout->addRow(QString(), cxISFirma);
    layout->addRow(lblIN, cxIN);
    layout->addRow(lblFIRM, cxFIRM);
    layout->addRow(lblCFMOL, cxCFMOL);
    layout->addRow(lblCFADR, cxCFADR);
}

void CounterpartyBlock::searchOnF5(QWidget* box) {
    // Qt keeps one entry per filter object, so marking the same box twice does not run the search
    // twice.
    box->installEventFilter(this);
    // A date box's typing happens in its line box, which has the focus.
    if (auto* date = qobject_cast<DateBox*>(box)) date->lineEdit()->installEventFilter(this);
}

bool CounterpartyBlock::search() {
    const CounterpartySearch& run = counterpartySearch();
    if (!run) return false;
    const std::optional<CounterpartyFound> found = run(cxNAME->text());
    // An operator who picked nothing leaves the row untouched, and picked() is not emitted.
    if (!found) return false;
    copyCounterparty(binder_, *found, options_.copy);
    // Emitted after the last field is written, so a listener reads the complete new row.
    emit picked();
    return true;
}

bool CounterpartyBlock::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases marked as auto-repeat. Skipping them gives one search
        // for each time the key is really let go.
        if (key->key() == Qt::Key_F5 && !key->isAutoRepeat()) {
            search();
            return true;  // handled here, not again by a parent box
        }
    }
    return QObject::eventFilter(watched, event);
}
