#include "core/amount_in_words.h"

#include <QLocale>
#include <QStringView>
#include <cmath>

namespace {

constexpr QStringView kUnits[10] = {u"нула", u"един", u"два",   u"три",  u"четири",
                                    u"пет",  u"шест", u"седем", u"осем", u"девет"};
constexpr QStringView kTeens[10] = {
    u"десет",      u"единадесет",  u"дванадесет",   u"тринадесет",  u"четиринадесет",
    u"петнадесет", u"шестнадесет", u"седемнадесет", u"осемнадесет", u"деветнадесет"};
constexpr QStringView kTens[10] = {
    u"",         u"десет",     u"двадесет",   u"тридесет",  u"четиридесет",
    u"петдесет", u"шестдесет", u"седемдесет", u"осемдесет", u"деветдесет"};
constexpr QStringView kHundreds[10] = {
    u"",          u"сто",        u"двеста",      u"триста",     u"четиристотин",
    u"петстотин", u"шестстотин", u"седемстотин", u"осемстотин", u"деветстотин"};

struct ScaleWords {
    QStringView afterTensOrHundreds;  // "сто и една хиляди"
    QStringView one;
    QStringView two;
    QStringView many;
};

// Indexed by group: 1 thousands … 4 trillions.
constexpr ScaleWords kScales[5] = {
    {},
    {u"една хиляди", u"хиляда", u"две хиляди", u"хиляди"},
    {u"един милиона", u"един милион", u"два милиона", u"милиона"},
    {u"един милиарда", u"един милиард", u"два милиарда", u"милиарда"},
    {u"един трилиона", u"един трилион", u"два трилиона", u"трилиона"},
};

// The units of the last group that agree with a neuter noun ("едно евро", "две евро").
constexpr QStringView kNeuterOne = u"едно";
constexpr QStringView kNeuterTwo = u"две";

constexpr int kMaxGroups = 5;
constexpr int kMaxDigits = 3 * kMaxGroups;

QStringView unitWord(int u, Gender gender) {
    if (gender == Gender::Neuter && u == 1) return kNeuterOne;
    if (gender == Gender::Neuter && u == 2) return kNeuterTwo;
    return kUnits[u];
}

// Words of one group of three digits; empty for 000. In groups above the units a one or a two
// is said by the scale word itself ("хиляда", "две хиляди"); in the last group the units
// agree with the counted noun.
QString groupInWords(int h, int t, int u, int g, Gender gender) {
    QString w;
    if (h == 0 && t == 0 && u == 0) return w;
    const bool scaleSaysUnit = g > 0 && (u == 1 || u == 2);

    if (h > 0) {
        w += kHundreds[h];
        if (t == 0 && u == 0) {
            if (g > 0) {
                w += u' ';
                w += kScales[g].many;
            }
            return w;
        }
        w += (t > 1 && u > 0) ? QStringView(u" ") : QStringView(u" и ");
    }

    if (t == 0) {
        if (!scaleSaysUnit) w += g == 0 ? unitWord(u, gender) : kUnits[u];
    } else if (t == 1) {
        w += kTeens[u];
    } else {
        w += kTens[t];
        if (u > 0) {
            w += u" и ";
            if (!scaleSaysUnit) w += g == 0 ? unitWord(u, gender) : kUnits[u];
        }
    }

    if (g > 0) {
        if (!scaleSaysUnit || t == 1) {
            w += u' ';
            w += kScales[g].many;
        } else if ((h == 0 && t == 0) || u == 2) {
            w += u == 1 ? kScales[g].one : kScales[g].two;
        } else {
            w += kScales[g].afterTensOrHundreds;
        }
    }
    return w;
}

// `digits` holds a whole number without leading zeros ("0" for zero).
QString digitsInWords(const QString& digits, Gender gender) {
    if (digits == u"0") return kUnits[0].toString();
    // No scale word exists for 10^15 and up; the digits are still a true statement of the amount.
    if (digits.size() > kMaxDigits) return digits;

    qulonglong n = digits.toULongLong();
    int groups[kMaxGroups] = {};
    int top = -1;
    while (n > 0) {
        groups[++top] = int(n % 1000);
        n /= 1000;
    }

    QString result;
    for (int g = 0; g <= top; ++g) {
        const int h = groups[g] / 100, t = groups[g] / 10 % 10, u = groups[g] % 10;
        QString w = groupInWords(h, t, u, g, gender);
        if (w.isEmpty()) continue;
        if (!result.isEmpty()) {
            w += u' ';
        } else if (g < top && (h == 0 || (t == 0 && u == 0))) {
            w.prepend(u"и ");  // "хиляда и пет", "два милиона и хиляда"
        }
        result.prepend(w);
    }
    return result;
}

bool isAsciiDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// Splits "[+|-]digits[(.|,)digits]" into its sign and its whole part without leading zeros.
// Both separators are accepted: amounts may come in the Bulgarian regional format.
bool parseWholePart(QStringView s, bool* negative, QString* whole) {
    qsizetype i = 0;
    *negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) *negative = s[i++] == u'-';
    const qsizetype begin = i;
    while (i < s.size() && isAsciiDigit(s[i])) ++i;
    if (i == begin) return false;
    const qsizetype end = i;
    if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) ++i;
    }
    if (i != s.size()) return false;

    qsizetype firstSignificant = begin;
    while (firstSignificant < end - 1 && s[firstSignificant] == u'0') ++firstSignificant;
    *whole = s.sliced(firstSignificant, end - firstSignificant).toString();
    return true;
}

// Adds one to a decimal digit string ("199" -> "200", "99" -> "100").
QString incremented(QString digits) {
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

}  // namespace

QString NumberInWords(const QString& text, Gender gender) {
    bool negative = false;
    QString whole;
    if (!parseWholePart(text.trimmed(), &negative, &whole)) return {};
    const QString words = digitsInWords(whole, gender);
    return negative && whole != u"0" ? QStringLiteral("минус ") + words : words;
}

QString AmountInWords(double x, const MoneyNames& names) {
    if (!std::isfinite(x)) return {};

    // Round the shortest decimal form, i.e. what was typed, half up: 1.005 is one lev and one
    // stotinka although the binary double lies just below it.
    const QString text = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);

    int cents = 0;
    for (int i = 0; i < 2; ++i)
        cents = cents * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    if (fraction.size() > 2 && fraction[2] >= u'5') ++cents;
    if (cents == 100) {
        cents = 0;
        whole = incremented(whole);
    }

    QString result = digitsInWords(whole, names.gender) + u' ' + names.units;
    if (cents != 0)
        result += QStringLiteral(" и %1 %2").arg(cents, 2, 10, QLatin1Char('0')).arg(names.cents);
    // A negative amount that rounds to nothing is plain "нула лева".
    if (x < 0 && (cents != 0 || whole != u"0")) result.prepend(u"минус ");
    return result;
}

QString AmountInWords(double x) {
    return AmountInWords(x, {QStringLiteral("лева"), QStringLiteral("ст."), Gender::Masculine});
}
