#include "reports/list_export.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTreeView>
#include <stdexcept>

#include "core/currency.h"
#include "core/data_module.h"
#include "core/display_format.h"
#include "core/firebird/db_error.h"
#include "core/settings_table.h"
#include "reports/xlsx_writer.h"
#include "widgets/grid_columns.h"
#include "widgets/grid_view.h"

namespace {

const QString kRegisterTitle = QStringLiteral("Списък на издадените удостоверения");
const QString kRegisterBasis = QStringLiteral(
    "Информационна система на основание чл. 22 ал.3 във връзка с чл. 19 ал.2 от Наредба 2 за "
    "реда и образците, по които се предоставя информация за дейностите по отпадъците, както и "
    "реда за водене на публични регистри");
const QString kRegisterTableTitle =
    QStringLiteral("Данни за излязлото от употреба моторно превозно средство (ИУМПС)");
const QString kRegisterNote = QStringLiteral(
    "Забележка: При получаване на ИУМПС директно от физическо лице, колона 12 не се попълва");

constexpr int kRegisterColumns = 14;    // A to N
constexpr int kRegisterHeaderRow = 11;  // row 12
constexpr int kAmountColumn = 12;       // M
constexpr int kLastLabelColumn = 3;     // D: labels span A:D, values E:G
constexpr int kFirstValueColumn = 4;
constexpr int kLastValueColumn = 6;

// Writes the rows under the captions; the formats come from the grid, or
// from the given override for a column.
void writeRows(XlsxWriter& out, const SheetTable& table, int firstRow, CellStyle base,
               const QHash<int, QString>& formats = {}) {
    QVector<CellStyle> styles;
    for (int c = 0; c < table.columns.size(); ++c) {
        CellStyle s = base;
        s.numFormat = formats.value(c, excelNumberFormat(table.columns[c].format));
        styles << s;
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVector<QVariant>& row = table.rows[r];
        for (int c = 0; c < row.size(); ++c)
            out.write(firstRow + r, c, row[c], styles[c],
                      displayText(row[c], formats.value(c, table.columns[c].format)));
    }
}

void writeCaptions(XlsxWriter& out, const SheetTable& table, int row, const CellStyle& style) {
    for (int c = 0; c < table.columns.size(); ++c)
        out.write(row, c, table.columns[c].caption, style);
}

QString fileSafe(QString name) {
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|]"));
    return name.replace(bad, QStringLiteral("_")).trimmed();
}

}  // namespace

SheetTable tableFromGrid(const GridView& grid) {
    SheetTable table;
    const DataSetModel* model = grid.model();
    const DataSet* ds = grid.dataSet();
    if (!model || !ds) return table;
    QVector<int> columns;
    const QHeaderView* header = grid.view()->header();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c)) continue;
        columns << c;
        // A caption broken over lines in the header is one line in a cell.
        QString caption = model->column(c).caption;
        std::optional<double> sum;
        if (model->column(c).footer == GridColumn::Footer::Sum)
            sum = grid.footerSum(model->column(c).field);
        table.columns.push_back({caption.replace('\n', ' '), model->column(c).format, sum});
    }
    const int shown = grid.viewRowCount();
    table.rows.reserve(shown);
    for (int v = 0; v < shown; ++v) {
        const int row = grid.dataSetRow(v);
        if (row < 0) continue;  // a group's header or footer
        QVector<QVariant> values;
        values.reserve(columns.size());
        for (int c : columns) {
            const GridColumn& col = model->column(c);
            if (col.checkBox)
                values << yesNoText(model->value(row, c));
            else if (col.text)
                values << model->text(row, c);
            else
                values << model->value(row, c);
        }
        table.rows.push_back(std::move(values));
    }
    return table;
}

QString workbookPath(const QString& title, const QDate& from, const QDate& to) {
    QDir dir(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    if (!dir.mkpath(QStringLiteral("zelvant")) || !dir.cd(QStringLiteral("zelvant")))
        throw std::runtime_error(QStringLiteral("Папката %1 не може да бъде създадена.")
                                     .arg(QDir::toNativeSeparators(dir.filePath("zelvant")))
                                     .toStdString());
    const QString base =
        fileSafe(QStringLiteral("%1 %2-%3")
                     .arg(title, from.toString("dd.MM.yyyy"), to.toString("dd.MM.yyyy")));
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString path = dir.filePath(name + ".xlsx");
        // LibreOffice leaves a lock file beside a workbook it has open.
        if (QFile::exists(dir.filePath(".~lock." + name + ".xlsx#"))) continue;
        if (!QFile::exists(path) || QFile::remove(path)) return path;
    }
}

void writeListWorkbook(const QString& path, const SheetTable& table) {
    XlsxWriter out(path, XlsxWriter::Mode::Streaming);
    writeCaptions(out, table, 0, {});
    writeRows(out, table, 1, {});
    out.fitColumns(0, int(table.columns.size()) - 1);
    out.close();
}

RegisterHeader loadRegisterHeader(Tdm& dm, int siteId) {
    RegisterHeader h;
    h.company = cfg::load(dm, cfg::companyName);
    h.eik = cfg::load(dm, cfg::companyVat);
    h.permit = cfg::load(dm, cfg::permit) + ' ' + cfg::load(dm, cfg::permitIssuer);
    h.municipality = cfg::load(dm, cfg::companyMunicipality);
    h.settlement = cfg::load(dm, cfg::companySettlement);
    h.ekatte = cfg::load(dm, cfg::companyEkatte);
    h.activity = cfg::load(dm, cfg::mainActivity);
    try {
        h.siteAddress =
            dm.GetQueryResult("SELECT ADR FROM SKL WHERE ID = ?", false, {siteId}).toString();
    } catch (const fb::DbError&) {
        // The block is printed without the address rather than not at all.
    }
    return h;
}

void writeRegisterWorkbook(const QString& path, const SheetTable& table,
                           const RegisterHeader& header, const QString& sumNote) {
    XlsxWriter out(path);
    const int last = kRegisterColumns - 1;

    // The table first: the widths are fitted to it alone.
    CellStyle bold;
    bold.bold = true;
    CellStyle captions = bold;
    captions.border = true;
    captions.wrap = true;
    writeCaptions(out, table, kRegisterHeaderRow, captions);
    out.setRowHeight(kRegisterHeaderRow, 50);
    CellStyle cells;
    cells.border = true;
    const QHash<int, QString> formats{{8, "0.000"}, {9, "0.000"}, {kAmountColumn, "0.00"}};
    const int first = kRegisterHeaderRow + 1;
    writeRows(out, table, first, cells, formats);
    const int n = int(table.rows.size());
    if (n > 0 && table.columns.size() > kAmountColumn) {
        const SheetTable::Column& amount = table.columns[kAmountColumn];
        double sum = 0;
        if (amount.sum)
            sum = *amount.sum;
        else
            for (const QVector<QVariant>& row : table.rows) sum += row[kAmountColumn].toDouble();
        CellStyle total;
        total.numFormat = "0.00";
        out.write(first + n, kAmountColumn, currency::roundToCent(sum), total);
    }
    out.fitColumns(0, last);

    CellStyle title = bold;
    title.center = true;
    out.merge(0, 0, 0, last, kRegisterTitle, title);
    CellStyle basis;
    basis.wrap = true;
    basis.center = true;
    out.merge(1, 0, 1, last, kRegisterBasis, basis);
    out.setRowHeight(1, 40);

    auto block = [&out](int row, const QString& label, const QString& value) {
        out.merge(row, 0, row, kLastLabelColumn, label);
        out.merge(row, kFirstValueColumn, row, kLastValueColumn, value);
    };
    block(3, "1.Юридическо лице / едноличен търговец :", header.company);
    block(4, "2.ЕИК :", header.eik);
    block(5, "3.Документ по чл. 35 ЗУО :", header.permit);
    block(6, "4.Адрес на площадката :", header.siteAddress);
    out.write(7, 0, QStringLiteral("5.Община:"));
    out.write(7, 1, header.municipality);
    out.write(7, 3, QStringLiteral("Населено място:"));
    out.write(7, 4, header.settlement);
    out.write(7, 6, QStringLiteral("ЕКАТТЕ:"));
    out.write(7, 7, header.ekatte);
    block(8, "6.Описание на основната дейност :", header.activity);
    out.merge(10, 0, 10, last, kRegisterTableTitle, bold);
    out.write(first + n + 1, 0, kRegisterNote);
    if (n > 0 && !sumNote.isEmpty()) out.write(first + n + 2, 0, sumNote);
    out.close();
}
