#include "reports/params_workbook.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <stdexcept>

#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "reports/list_export.h"
#include "reports/print_ui.h"

TparamsWorkbook::TparamsWorkbook(Tdm& dm, const ReportContext& context, const QString& caption,
                                 int kind, QWidget* parent)
    : TparamsReport(dm, context, caption, kind, false, parent) {
    auto* buttons = qobject_cast<QDialogButtonBox*>(btnOK->parentWidget());
    btnExcel = buttons->addButton("Excel", QDialogButtonBox::ActionRole);
    btnExcel->setAutoDefault(false);
    connect(btnExcel, &QPushButton::clicked, this, [this] {
        const QString path = exportWorkbook();
        if (!path.isEmpty()) openWrittenFile(path, this, false);
    });
}

QString TparamsWorkbook::exportWorkbook() {
    QString error;
    try {
        runQuery();
        const Period p = period();
        const QString path = workbookPath(windowTitle(), p.first, p.second);
        writeWorkbook(path);
        return path;
    } catch (const fb::DbError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    prompter().warning(error);
    return {};
}
