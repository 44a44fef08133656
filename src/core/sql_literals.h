#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Literals for SQL text. Values sent to the database travel as bound
// parameters; these serve the exchange file and the cleaning of stored text.

// Trim, apostrophe -> double quote, tab -> eight blanks, CR/LF -> blank.
QString SqlClean(const QString& s);
QString SqlStr(const QString& s);
QString SqlLabel(const QString& s);
QString SqlDate(const QDate& d);  // "null" for no date
QString SqlDateTime(const QDateTime& d);
// The general form with up to 15 significant digits: "." as separator, exponent
// form (1E-6, 1.5E20) below 0.00001 or beyond 15 integer digits.
QString SqlFloat(double v);
// A field's value as a literal; unknown kinds give "<err>" + the field's name.
QString SqlFieldValue(const QVariant& value, const QString& fieldName);
