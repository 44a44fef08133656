#include "core/firebird/win1251.h"

#include <array>

#include "core/firebird/db_error.h"

namespace fb {
namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. 0x98 is unassigned.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

int encodeChar(char16_t c) {
    if (c < 0x80) return c;
    if (c >= 0x0410 && c <= 0x044F) return 0xC0 + (c - 0x0410);
    for (int i = 0; i < int(kHigh.size()); ++i)
        if (kHigh[i] == c && c != 0) return 0x80 + i;
    return -1;
}

}  // namespace

QString unmappableIn(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (encodeChar(text[i].unicode()) >= 0) continue;
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        return QStringLiteral("\"%1\" (U+%2)")
            .arg(text.mid(i, pair ? 2 : 1),
                 QString::number(uint(code), 16).toUpper().rightJustified(4, '0'));
    }
    return {};
}

QByteArray toWin1251(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int b = encodeChar(ch.unicode());
        if (b < 0)
            throw ValueRefused(QStringLiteral("Символът %1 не може да бъде записан в базата "
                                              "данни (кодова таблица Windows-1251).")
                                   .arg(unmappableIn(text)));
        out.append(char(b));
    }
    return out;
}

QString fromWin1251(const char* data, int length) {
    QString out(length, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80)
            to[i] = b;
        else if (b >= 0xC0)
            to[i] = char16_t(0x0410 + (b - 0xC0));
        else
            to[i] = kHigh[b - 0x80] ? kHigh[b - 0x80] : u'\uFFFD';
    }
    return out;
}

}  // namespace fb
