/*
 * Converts weights to kilograms, units to and from text, and raw bytes to something a person can
 * read. The functions keep no state. The parsers turn unit words into units here, and the options
 * page uses the byte text for its trial log.
 */
#include "scale/reading.h"

namespace scale {

double toKg(double weight, Unit unit) {
    switch (unit) {
        case Unit::Kg:
            return weight;
        case Unit::Lb:
            return weight * 0.45359237;  // the international pound
        case Unit::Tonne:
            return weight * 1000;
        case Unit::Gram:
            return weight / 1000;
    }
    return weight;
}

QString unitText(Unit unit) {
    switch (unit) {
        case Unit::Kg:
            return "кг";
        case Unit::Lb:
            return "lb";
        case Unit::Tonne:
            return "т";
        case Unit::Gram:
            return "г";
    }
    return {};
}

// Only the Latin words are known, so " KG " gives Kg but the "кг" of unitText gives nullopt.
std::optional<Unit> unitFromText(const QString& text) {
    const QString u = text.trimmed().toLower();
    if (u == "kg") return Unit::Kg;
    if (u == "lb") return Unit::Lb;
    if (u == "t") return Unit::Tonne;
    if (u == "g") return Unit::Gram;
    return std::nullopt;
}

QString printable(const QByteArray& raw) {
    static const char* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QString out;
    for (const char c : raw) {
        // Where char is signed, a byte from 0x80 up would be negative and index before the start
        // of names.
        const auto b = static_cast<unsigned char>(c);
        // STX (2) becomes <STX>, "A" stays as it is, and 127 or 0xA5 become <7F> and <A5>.
        if (b < 32)
            out += QStringLiteral("<%1>").arg(names[b]);
        else if (b >= 127)
            out += QStringLiteral("<%1>").arg(b, 2, 16, QChar('0')).toUpper();
        else
            out += QChar(b);
    }
    return out;
}

}  // namespace scale
