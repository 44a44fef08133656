#include "exchange/params_export.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "exchange/exchange_format.h"
#include "exchange/site_export.h"
#include "widgets/combo_helpers.h"
#include "widgets/db_editors.h"
#include "widgets/dialog_layout.h"

TparamsExport::TparamsExport(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setWindowTitle("Export ver 003");
    boxFrom = new DateBox;
    boxTo = new DateBox;
    boxFrom->setDate(QDate::currentDate());
    boxTo->setDate(QDate::currentDate());
    boxSkl = new QComboBox;
    fillComboWithIds(boxSkl, dm_.get_skl_list().value_or(ListEntries{}));
    boxSkl->setCurrentIndex(boxSkl->count() > 0 ? 0 : -1);
    btnOK = new QPushButton("ОК");
    btnCancel = new QPushButton("Отказ");
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TparamsExport::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    layOutDialog(this, {{"ОТ ДАТА", boxFrom}, {"ДО ДАТА", boxTo}, {"СКЛАД", boxSkl}},
                 {btnOK, btnCancel});
    boxSkl->setMinimumWidth(240);
}

void TparamsExport::btnOKClick() {
    Prompter& p = prompter();
    if (!boxFrom->date().isValid() || !boxTo->date().isValid() || boxSkl->currentIndex() < 0) {
        p.warning("Изберете склад и въведете двете дати.");
        return;
    }
    SiteExport exporter(
        dm_, [&p](const QString& text, qint64, qint64) { p.showWait(text, "Моля изчакайте..."); });
    QByteArray file;
    try {
        WaitWindow wait("Моля изчакайте ...", "Моля изчакайте...");
        file = exporter.build(ComboSelectedID(boxSkl), boxSkl->currentText(), boxFrom->date(),
                              boxTo->date());
    } catch (const fb::DbError& e) {
        p.warning(e.message());
        return;
    }
    // The copy beside the program stays even when no folder is chosen.
    QString error = saveExchangeFile(globals().dataFile(".txt"), file);
    if (!error.isEmpty()) p.warning(error);
    if (const auto folder = p.chooseFolder("Къде да запиша данните", QString())) {
        error = saveExchangeFile(QDir(*folder).filePath(exchange::kFileName), file);
        if (error.isEmpty())
            p.message(exportDoneMessage(exporter.documents()));
        else
            p.warning(error);
    }
    accept();
}
