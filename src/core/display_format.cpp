#include "core/display_format.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

struct Section {
    QString prefix, suffix;
    bool hasDigits = false;
    bool grouped = false;  // a ',' among the digits before the point
    int minInt = 0, minDec = 0, maxDec = 0;
};

Section parseSection(const QString& s) {
    Section sec;
    int first = -1, last = -1;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '0' || s[i] == '#') {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) {
        sec.prefix = s;
        return sec;
    }
    sec.hasDigits = true;
    sec.prefix = s.left(first);
    sec.suffix = s.mid(last + 1);
    const QString pattern = s.mid(first, last - first + 1);
    const int dot = pattern.indexOf('.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    sec.grouped = intPart.contains(',');
    sec.minInt = intPart.count('0');
    sec.minDec = decPart.count('0');
    sec.maxDec = sec.minDec + decPart.count('#');
    return sec;
}

// The decimal digits of a non-negative value with the position of the point.
struct Digits {
    QString digits;
    int point = 0;  // how many of the digits are before the point
};

Digits digitsOf(const QVariant& v) {
    Digits d;
    const int type = v.metaType().id();
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Short ||
        type == QMetaType::Long) {
        const qlonglong n = v.toLongLong();
        d.digits = QString::number(n < 0 ? -qulonglong(n) : qulonglong(n));
    } else if (type == QMetaType::ULongLong || type == QMetaType::UInt ||
               type == QMetaType::UShort || type == QMetaType::ULong) {
        d.digits = QString::number(v.toULongLong());
    } else {
        // 15 significant digits: what a double really says, without the
        // binary tail that would turn 2.675 into 2.67499999...
        const QString e = QString::number(std::fabs(v.toDouble()), 'e', 14);
        const int ePos = e.indexOf('e');
        d.digits = e.left(ePos).remove('.');
        d.point = e.mid(ePos + 1).toInt() + 1;
        if (d.point < 0) {
            d.digits.prepend(QString(-d.point, '0'));
            d.point = 0;
        }
        return d;
    }
    d.point = d.digits.size();
    return d;
}

// Rounds half away from zero to the given number of decimals.
void roundTo(Digits& d, int decimals) {
    if (d.point > d.digits.size()) d.digits += QString(d.point - d.digits.size(), '0');
    const int keep = d.point + decimals;
    bool up = false;
    if (keep < d.digits.size()) {
        up = d.digits[keep] >= '5';
        d.digits.truncate(keep);
    } else {
        d.digits += QString(keep - d.digits.size(), '0');
    }
    if (!up) return;
    int i = d.digits.size() - 1;
    for (; i >= 0; --i) {
        if (d.digits[i] == '9') {
            d.digits[i] = '0';
        } else {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0) {
        d.digits.prepend('1');
        ++d.point;
    }
}

bool allZero(const Digits& d) {
    for (QChar c : d.digits)
        if (c != '0') return false;
    return true;
}

// The separators of the locale the program runs in, as Delphi took them from
// the regional settings: "0.00" shows "12,50" on a Bulgarian system.
QString render(Digits d, const Section& sec) {
    const QLocale locale;
    QString intPart = d.digits.left(d.point);
    QString frac = d.digits.mid(d.point);
    int lead = 0;
    while (lead < intPart.size() && intPart[lead] == '0') ++lead;
    intPart.remove(0, lead);
    if (intPart.size() < sec.minInt) intPart.prepend(QString(sec.minInt - intPart.size(), '0'));
    if (sec.grouped)
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, locale.groupSeparator());
    while (frac.size() > sec.minDec && frac.endsWith('0')) frac.chop(1);
    return sec.prefix + intPart + (frac.isEmpty() ? QString() : locale.decimalPoint() + frac) +
           sec.suffix;
}

QString literal(const Section& sec) {
    return sec.prefix.trimmed().isEmpty() ? QString() : sec.prefix;
}

}  // namespace

bool isNumeric(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

QString formatNumber(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull()) return QString();
    QVariant number = v;
    if (!isNumeric(v)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return v.toString();
        number = d;
    }
    if (number.metaType().id() == QMetaType::Double || number.metaType().id() == QMetaType::Float) {
        const double d = number.toDouble();
        if (!std::isfinite(d)) return QString::number(d);
    }
    if (format.isEmpty()) {
        const int type = number.metaType().id();
        if (type == QMetaType::Double || type == QMetaType::Float) {
            QString plain = QString::number(number.toDouble(), 'g', 15);
            return plain.replace('.', QLocale().decimalPoint());
        }
        return number.toString();
    }

    const QStringList parts = format.split(';');
    const Section positive = parseSection(parts[0]);
    const bool negative = number.toDouble() < 0;

    Digits d = digitsOf(number);
    roundTo(d, positive.maxDec);
    if (allZero(d)) {
        if (parts.size() >= 3 && !parts[2].isEmpty()) {
            const Section zero = parseSection(parts[2]);
            if (!zero.hasDigits) return literal(zero);
            Digits z = digitsOf(0);
            roundTo(z, zero.maxDec);
            return render(z, zero);
        }
        return render(d, positive);
    }
    if (!negative) return render(d, positive);
    if (parts.size() >= 2 && !parts[1].isEmpty()) {
        const Section neg = parseSection(parts[1]);
        if (!neg.hasDigits) return literal(neg);
        Digits n = digitsOf(number);
        roundTo(n, neg.maxDec);
        return render(n, neg);
    }
    return "-" + render(d, positive);
}

QString displayText(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.metaType().id()) {
        case QMetaType::QDate:
            return v.toDate().toString("dd.MM.yyyy");
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            if (dt.time() == QTime(0, 0)) return dt.date().toString("dd.MM.yyyy");
            return dt.toString("dd.MM.yyyy hh:mm:ss");
        }
        case QMetaType::QTime:
            return v.toTime().toString("hh:mm:ss");
        default:
            break;
    }
    if (isNumeric(v) || !format.isEmpty()) return formatNumber(v, format);
    return v.toString();
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    Digits d = digitsOf(value);
    roundTo(d, decimals);
    const QString whole = d.digits.left(d.point), frac = d.digits.mid(d.point);
    const QString text = (whole.isEmpty() ? "0" : whole) + '.' + (frac.isEmpty() ? "0" : frac);
    const double rounded = text.toDouble();
    return value < 0 && rounded != 0 ? -rounded : rounded;
}

QString inPlace(const QString& place) {
    const QString p = place.trimmed();
    const QChar first = p.isEmpty() ? QChar() : p.front().toLower();
    const bool doubled = first == QChar(0x0432) || first == QChar(0x0444);  // в, ф
    return (doubled ? QStringLiteral("във ") : QStringLiteral("в ")) + p;
}
