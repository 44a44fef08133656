#include "core/identity_check.h"

#include <QDate>

namespace {

// Only 0-9 count: other Unicode digits would pass QChar::isDigit but are not a valid number.
bool allAsciiDigits(const QString& s) {
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

int digitAt(const QString& s, int i) {
    return s.at(i).unicode() - u'0';
}

int weightedMod11(const QString& s, int first, const int* weights, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += weights[i] * digitAt(s, first + i);
    return sum % 11;
}

// A remainder of 10 is retried with the second weights; a second 10 becomes 0.
int companyCheckDigit(const QString& s, int first, const int* weights1, const int* weights2,
                      int count) {
    int c = weightedMod11(s, first, weights1, count);
    if (c == 10) c = weightedMod11(s, first, weights2, count);
    return c == 10 ? 0 : c;
}

}  // namespace

bool IsValidEGN(const QString& s) {
    if (s.size() != 10 || !allAsciiDigits(s)) return false;

    const int yy = digitAt(s, 0) * 10 + digitAt(s, 1);
    int month = digitAt(s, 2) * 10 + digitAt(s, 3);
    const int day = digitAt(s, 4) * 10 + digitAt(s, 5);
    int year = 1900 + yy;
    if (month > 40) {
        year = 2000 + yy;
        month -= 40;
    } else if (month > 20) {
        year = 1800 + yy;
        month -= 20;
    }
    if (!QDate::isValid(year, month, day)) return false;

    static constexpr int kWeights[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
    int c = weightedMod11(s, 0, kWeights, 9);
    if (c == 10) c = 0;
    return digitAt(s, 9) == c;
}

bool IsValidCompanyNumber(const QString& s) {
    // Only the capital prefix marks a VAT number; "bg" is left in place and fails the digit test.
    const QString n = s.startsWith(QLatin1String("BG"), Qt::CaseSensitive) ? s.mid(2) : s;
    if ((n.size() != 9 && n.size() != 13) || !allAsciiDigits(n)) return false;

    static constexpr int kNinth1[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr int kNinth2[8] = {3, 4, 5, 6, 7, 8, 9, 10};
    if (digitAt(n, 8) != companyCheckDigit(n, 0, kNinth1, kNinth2, 8)) return false;
    if (n.size() == 9) return true;

    static constexpr int kLast1[4] = {2, 7, 3, 5};
    static constexpr int kLast2[4] = {4, 9, 5, 7};
    return digitAt(n, 12) == companyCheckDigit(n, 8, kLast1, kLast2, 4);
}
