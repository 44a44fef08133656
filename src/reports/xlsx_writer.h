#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// How a cell looks. Formats are made once per distinct style.
struct CellStyle {
    bool bold = false;
    bool border = false;  // thin on all four sides
    bool wrap = false;
    bool center = false;
    QString numFormat;  // the workbook's own number format; empty: General

    bool operator==(const CellStyle&) const = default;
};
size_t qHash(const CellStyle& s, size_t seed = 0);

// The number format a spreadsheet needs for one of the lists' display
// formats ("0.00", "0.00;; "): an empty negative section takes the positive
// one with a minus sign, a zero section of blanks shows nothing.
QString excelNumberFormat(const QString& displayFormat);

// One sheet of a new workbook written with libxlsxwriter. Rows and columns
// count from 0. close() writes the file and throws std::runtime_error with a
// Bulgarian message when that fails; without close() nothing is written.
class XlsxWriter {
public:
    // Streaming writes row after row and keeps little in memory (texts go
    // inline); it cannot merge cells.
    enum class Mode { Random, Streaming };
    explicit XlsxWriter(const QString& path, Mode mode = Mode::Random);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Numbers as numbers, dates as dates ("dd.mm.yyyy"), the rest as text;
    // NULL leaves the cell empty (with the style's borders). Each value
    // counts towards its column's fitted width; shown is the text the
    // value takes on the screen (empty: the value's own).
    void write(int row, int col, const QVariant& value, const CellStyle& style = {},
               const QString& shown = {});
    void merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
               const CellStyle& style = {});
    void setRowHeight(int row, double points);
    // Sets each column of the range to the widest value written into it.
    void fitColumns(int firstCol, int lastCol);
    void close();

private:
    lxw_format* format(const CellStyle& style);
    void measure(int col, const QString& text, bool wrapped);
    void check(int error) const;

    QString path_;
    QByteArray tempPath_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    QHash<CellStyle, lxw_format*> formats_;
    QHash<int, double> widths_;  // in characters
};
