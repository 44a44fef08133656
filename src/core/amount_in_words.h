#pragma once

#include <QString>

// A whole number given as decimal text, in Bulgarian words: "1234" gives
// "хиляда двеста тридесет и четири". A fraction is dropped, a negative number starts with
// "минус ", and text that is not a decimal number (empty, blanks, letters) gives "".
// Numbers of 10^15 and more have no scale word and come back as their plain digits.
QString NumberInWords(const QString& text);

// An amount of leva in words with the stotinki in digits: -12.3 gives
// "минус дванадесет лева и 30 ст.". The amount is rounded to the cent first, so 1.995 gives
// "два лева". NaN and infinity give "".
QString AmountInWords(double x);
