#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class DataSet;
class Tdm;

// Field values in the order they are set.
using FieldValues = QList<QPair<QString, QVariant>>;

// The values a new document starts with before its form opens: its type,
// today's date, the proposed number, not printed, the site, the usual issuer
// of identity cards and payment in cash, plus what each table adds. The
// lifecycle fills a new row with them; the import and the purchase made from
// a dismantling protocol start from them too.
FieldValues newDocRow(Tdm& dm, int site, int type, qint64 number);  // DOC: 0 purchase, 1 sale
FieldValues newMpsRow(Tdm& dm, int site, qint64 number);            // MPS, type 2
FieldValues newEeoRow(Tdm& dm, int site, qint64 number);            // EEO, type 3
FieldValues newKkRow(Tdm& dm, int site, int type, qint64 number);   // KK: 0 receipt, 1 expense

// Sets the values on the current row, which is in edit or insert state.
void setValues(DataSet& ds, const FieldValues& values);
