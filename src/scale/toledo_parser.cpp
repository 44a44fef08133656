#include "scale/toledo_parser.h"

namespace scale {

// Followed: METTLER TOLEDO WILDCAT Scale Technical Manual (12/00), Appendix 2
// "Continuous Mode Output", tables 6-8 to 6-11 (the same frame is in the
// KERN FTC and METTLER TOLEDO IND445 manuals, "TOLEDO Continuous mode").
namespace {

constexpr char kStx = 0x02;
constexpr char kCr = 0x0D;
constexpr int kBody = 17;  // STX … CR

// SWA bits 0-2: 0-2 are whole numbers (2 = no dummy zeros), 3-7 put the
// point 1-5 digits from the right.
int decimalsOf(char swa) {
    const int code = swa & 0x07;
    return code > 2 ? code - 2 : 0;
}

bool digitsField(QByteArrayView field, qint64& value) {
    value = 0;
    for (char c : field) {
        if (c == ' ') c = '0';  // blanked leading zeros
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

char ToledoParser::checksumOf(QByteArrayView bytes) {
    unsigned sum = 0;
    for (const char c : bytes) sum += static_cast<unsigned char>(c);
    return char((0x80 - (sum & 0x7F)) & 0x7F);  // two's complement of the 7 low bits
}

QList<Frame> ToledoParser::feed(QByteArrayView bytes) {
    buffer_.append(bytes);
    QList<Frame> frames;
    const qsizetype length = kBody + (checksum_ ? 1 : 0);
    for (;;) {
        const qsizetype start = buffer_.indexOf(kStx);
        if (start < 0) {
            buffer_.clear();
            break;
        }
        buffer_.remove(0, start);
        if (buffer_.size() < length) break;
        if (buffer_[kBody - 1] != kCr) {
            buffer_.remove(0, 1);  // an STX inside noise: look for the next one
            continue;
        }
        frames << read(buffer_.left(length));
        buffer_.remove(0, length);
    }
    return frames;
}

Frame ToledoParser::read(const QByteArray& raw) const {
    Frame f{raw, std::nullopt, {}};
    if (checksum_ && (raw[kBody] & 0x7F) != checksumOf(QByteArrayView(raw).first(kBody))) {
        f.error = "Грешна контролна сума";
        return f;
    }
    // Bit 7 may be the parity bit.
    const char swa = raw[1] & 0x7F, swb = raw[2] & 0x7F, swc = raw[3] & 0x7F;
    qint64 weight = 0, tare = 0;
    if (!digitsField(QByteArrayView(raw).sliced(4, 6), weight) ||
        !digitsField(QByteArrayView(raw).sliced(10, 6), tare)) {
        f.error = "Теглото не е от цифри";
        return f;
    }
    Reading r;
    r.decimals = decimalsOf(swa);
    double value = double(weight);
    for (int i = 0; i < r.decimals; ++i) value /= 10;
    r.net = swb & 0x01;
    r.weight = (swb & 0x02) ? -value : value;
    r.overload = swb & 0x04;
    r.stable = !(swb & 0x08);
    r.unit = (swc & 0x01) ? Unit::Gram : (swb & 0x10) ? Unit::Kg : Unit::Lb;
    f.reading = r;
    return f;
}

}  // namespace scale
