#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class GridView;
class Tdm;

// A grid's content on its way to a workbook: the visible columns in their
// order and the rows the grid shows (after its filters), each value as it
// is kept (numbers, dates, texts) or, for columns that show a text of their
// own, that text.
struct SheetTable {
    struct Column {
        QString caption;
        QString format;             // the grid's display format
        std::optional<double> sum;  // the grid's sum footer, where it has one
    };
    QVector<Column> columns;
    QVector<QVector<QVariant>> rows;
};
SheetTable tableFromGrid(const GridView& grid);

// Where a list goes: "<title> dd.MM.yyyy-dd.MM.yyyy.xlsx" in the program's
// folder under the temporary folder (created when missing). A file of that
// name that cannot be replaced (open elsewhere) gets a number: " (2)".
// Throws std::runtime_error when the folder cannot be made.
QString workbookPath(const QString& title, const QDate& from, const QDate& to);

// The simple export: the captions in row 1, the rows under them, numbers
// with the grid's formats, dates as dates, the widths fitted to the content.
void writeListWorkbook(const QString& path, const SheetTable& table);

// The company block above the register of issued certificates.
struct RegisterHeader {
    QString company, eik, permit, siteAddress, municipality, settlement, ekatte, activity;
};
// From the company profile and the address of the given site.
RegisterHeader loadRegisterHeader(Tdm& dm, int siteId);

// The register of issued certificates in the layout of the official one:
// titles in rows 1-2, the company block in rows 4-9, the table's title in
// row 11, the 14 captions in row 12, the rows from row 13, the grid's sum of
// the amount column (M) right under them, the note one row lower and what the
// sum holds (`sumNote`) under that.
void writeRegisterWorkbook(const QString& path, const SheetTable& table,
                           const RegisterHeader& header, const QString& sumNote = {});
