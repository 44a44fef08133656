#pragma once

#include <QString>
#include <QVariant>

// Display formats of the lists and editors, written the Delphi way:
// "0.00", "0.00##" (two decimals, up to four), "0" and sections
// "positive;negative;zero". An empty negative section means the positive one
// with a minus sign; a zero section made of blanks shows nothing.
// The decimal and group separators are the locale's (a ',' among the digits
// before the point groups the thousands): "12.50" under C, "12,50" on a
// Bulgarian system. Halves round away from zero on the value's 15 significant
// digits, so 2.675 shows as "2.68". Files and SQL never take these texts.
// NULL shows empty; a text that is not a number is shown as it is.
QString formatNumber(const QVariant& v, const QString& format);

// The text a list shows for a value: numbers through formatNumber (without a
// format: up to 15 significant digits), dates as dd.MM.yyyy, a time of day
// after the date only when it is not midnight, texts as they are.
QString displayText(const QVariant& v, const QString& format = QString());

// Whether the value holds a number (integer or floating point).
bool isNumeric(const QVariant& v);

// The value rounded as formatNumber rounds it (halves away from zero on 15
// significant digits), for amounts that are stored or summed.
double roundHalfAway(double value, int decimals);

// "в" joined to a place as Bulgarian writes it: "във" before "в" and "ф" ("във Варна",
// "в Девня").
QString inPlace(const QString& place);
