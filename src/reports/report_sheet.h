#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "reports/xlsx_writer.h"

struct RegisterHeader;

// A workbook of a yearly record: the title over the table, the company
// block (name, ЕИК, permit, site address) under it, the captions in row 8 and
// the rows from row 9, a note one row below them.
namespace sheet {

// `body` writes the rows from the row it is given and tells the row after its last.
void writeTitled(const QString& path, const QStringList& captions, const RegisterHeader& header,
                 const QString& title, const QString& note,
                 const std::function<int(XlsxWriter&, int)>& body);

// A bordered cell, bold or not, with a number format or none.
CellStyle cell(bool bold = false, const QString& numFormat = {});

}  // namespace sheet
