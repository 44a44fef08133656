#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads back the first sheet of an .xlsx file (unzip and the sheet's XML):
// cell values and types, the look of each cell, merges, row heights and
// column widths. Cells are named as the spreadsheet names them ("A1").
class XlsxSheet {
public:
    explicit XlsxSheet(const QString& path);

    struct Cell {
        QString type;   // "s" (shared text), "inlineStr", "str", "n" (number, dates too), "b"
        QString value;  // the text, or the number as written
        int style = 0;
    };
    struct Style {
        QString numFormat = "General";
        bool bold = false, wrap = false, border = false;
        QString align;  // horizontal alignment, "" by default
    };

    bool has(const QString& ref) const { return cells_.contains(ref); }
    Cell cell(const QString& ref) const { return cells_.value(ref); }
    QString text(const QString& ref) const { return cells_.value(ref).value; }
    double number(const QString& ref) const { return cells_.value(ref).value.toDouble(); }
    bool isNumber(const QString& ref) const;
    Style style(const QString& ref) const;
    const QStringList& merges() const { return merges_; }
    double rowHeight(int row) const { return rowHeights_.value(row, 0); }  // 0: default
    double columnWidth(int column) const {
        return widths_.value(column, 0);
    }  // 1-based; 0: default
    int lastRow() const { return lastRow_; }
    // The texts of a row from column A, as many columns as asked.
    QStringList row(int row, int columns) const;

    static QString columnName(int column);  // 1 -> "A"

private:
    QHash<QString, Cell> cells_;
    QVector<Style> styles_;
    QStringList merges_;
    QHash<int, double> rowHeights_;
    QHash<int, double> widths_;
    int lastRow_ = 0;
};
