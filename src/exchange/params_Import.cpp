#include "exchange/params_Import.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/data_module.h"
#include "core/prompter.h"
#include "exchange/site_import.h"
#include "widgets/combo_helpers.h"
#include "widgets/db_editors.h"
#include "widgets/dialog_layout.h"

TparamsImport::TparamsImport(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setWindowTitle("Import ver 003");
    boxFrom = new DateBox;
    boxTo = new DateBox;
    boxSkl = new QComboBox;
    ListEntries sites{{"(всички)", 0}};
    sites += dm_.get_skl_list().value_or(ListEntries{});
    fillComboWithIds(boxSkl, sites);
    boxDocs = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{boxFrom, boxTo, boxSkl, boxDocs})
        w->setEnabled(false);
    btnClose = new QPushButton("Затвори");
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TparamsImport::reject);

    layOutDialog(
        this, {{"ОТ ДАТА", boxFrom}, {"ДО ДАТА", boxTo}, {"СКЛАД", boxSkl}, {"ДОКУМЕНТИ", boxDocs}},
        {btnClose});
    boxSkl->setMinimumWidth(240);
}

void TparamsImport::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // The work starts once the dialog is on the screen.
    QTimer::singleShot(0, this, &TparamsImport::FormShow);
}

void TparamsImport::reject() {
    if (!busy_) QDialog::reject();
}

void TparamsImport::FormShow() {
    Prompter& p = prompter();
    const auto folder = p.chooseFolder("От къде да прочета данните", QString());
    if (!folder) return;
    busy_ = true;
    btnClose->setEnabled(false);
    SiteImport importer(dm_, p, [&p](const QString& text, qint64, qint64) {
        p.showWait(text, "Моля изчакайте...");
    });
    std::optional<SiteImport::Outcome> outcome =
        importer.load(QDir(*folder).filePath(exchange::kFileName));
    boxFrom->setDate(importer.from());
    boxTo->setDate(importer.to());
    boxDocs->setText(QString::number(importer.documentCount()));
    boxSkl->setCurrentIndex(std::max(0, boxSkl->findData(importer.siteId())));
    if (!outcome) outcome = importer.merge();
    busy_ = false;
    btnClose->setEnabled(true);
    if (outcome->status == SiteImport::Status::Done) {
        p.message(outcome->message);
        accept();
    } else {
        p.warning(outcome->message);
        reject();
    }
}
