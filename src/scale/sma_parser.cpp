#include "scale/sma_parser.h"

namespace scale {

// Followed: Sartorius PR 5210 Operating Manual, 5.4.1 "Standard Scale
// Response Message" (and PR 5220 Instrument Manual, "SMA Protocol").
namespace {

constexpr char kLf = 0x0A;
constexpr char kCr = 0x0D;
constexpr int kReply = 18;  // between LF and CR: s r n m f, 10 of weight, 3 of unit
constexpr int kLongest = 64;

}  // namespace

QList<Frame> SmaParser::feed(QByteArrayView bytes) {
    buffer_.append(bytes);
    QList<Frame> frames;
    for (;;) {
        const qsizetype start = buffer_.indexOf(kLf);
        if (start < 0) {
            buffer_.clear();
            break;
        }
        buffer_.remove(0, start);
        const qsizetype end = buffer_.indexOf(kCr);
        if (end < 0) {
            if (buffer_.size() <= kLongest) break;
            buffer_.remove(0, 1);  // a start that never ended: look for the next one
            continue;
        }
        const QByteArray raw = buffer_.left(end + 1);
        buffer_.remove(0, end + 1);
        // Noise before the start of a reply holds a later LF: begin there.
        const qsizetype restart = raw.lastIndexOf(kLf);
        frames << read(raw.mid(restart));
    }
    return frames;
}

Frame SmaParser::read(const QByteArray& raw) {
    Frame f{raw, std::nullopt, {}};
    const QByteArray body = raw.mid(1, raw.size() - 2);
    if (body == "?" || body == "!") {
        f.error = "Индикаторът не разбра заявката";
        return f;
    }
    if (body.size() != kReply) {
        f.error = "Непознат отговор";
        return f;
    }
    const char status = body[0], grossNet = body[2], motion = body[3];
    if (status == 'E' || status == 'T' || status == 'I') {
        f.error = status == 'T' ? "Грешка при тариране" : "Грешка на индикатора";
        return f;
    }
    const QByteArray weightText = body.mid(5, 10).trimmed().replace(" ", "");
    bool number = false;
    const double weight = weightText.toDouble(&number);
    const std::optional<Unit> unit = unitFromText(QString::fromLatin1(body.mid(15, 3)));
    if (!number || !unit) {
        f.error = number ? "Непозната мярка" : "Теглото не е число";
        return f;
    }
    Reading r;
    r.weight = weight;
    r.unit = *unit;
    const qsizetype point = weightText.indexOf('.');
    r.decimals = point < 0 ? 0 : int(weightText.size() - point - 1);
    r.net = grossNet == 'N' || grossNet == 'n';
    r.stable = motion != 'M';
    r.overload = status == 'O' || status == 'U';
    f.reading = r;
    return f;
}

}  // namespace scale
