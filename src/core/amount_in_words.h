#pragma once

#include <QString>

// The gender of the counted noun, which the units of the last group agree with:
// "двадесет и един лева" (the leva keep the masculine forms), "двадесет и едно евро".
enum class Gender { Masculine, Neuter };

// A whole number given as decimal text, in Bulgarian words: "1234" gives
// "хиляда двеста тридесет и четири". A fraction is dropped, a negative number starts with
// "минус ", and text that is not a decimal number (empty, blanks, letters) gives "".
// Numbers of 10^15 and more have no scale word and come back as their plain digits.
// Only the units of the last group follow the gender ("две хиляди и две" for neuter).
QString NumberInWords(const QString& text, Gender gender = Gender::Masculine);

// How a currency says its amounts: the whole units after the words, the cents after their
// digits, and the gender the words agree with.
struct MoneyNames {
    QString units;  // "лева", "евро"
    QString cents;  // "ст.", "цента"
    Gender gender;
};

// An amount in words with the cents in two digits: -12.3 with the leva names gives
// "минус дванадесет лева и 30 ст."; 21.21 with the euro names gives
// "двадесет и едно евро и 21 цента". The amount is rounded to the cent first, so 1.995 gives
// "два лева". NaN and infinity give "".
QString AmountInWords(double x, const MoneyNames& names);

// The same in leva.
QString AmountInWords(double x);
