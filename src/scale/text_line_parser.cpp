/*
 * Gathers bytes into lines and reads each with a regular expression. The constructor checks the
 * pattern once and keeps the outcome as a setup error, which read then returns for each line
 * instead of matching. The unfinished line stays in the buffer between calls to feed, so a line
 * may arrive in several pieces.
 */
#include "scale/text_line_parser.h"

namespace scale {

namespace {

constexpr int kLongest = 256;

bool isEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

TextLineParser::TextLineParser(const QString& pattern, Unit defaultUnit)
    : pattern_(pattern), unit_(defaultUnit) {
    if (!pattern_.isValid())
        setupError_ = QStringLiteral("Шаблонът на реда е неверен: %1").arg(pattern_.errorString());
    else if (!pattern_.namedCaptureGroups().contains("weight"))
        setupError_ = "Шаблонът на реда няма група (?<weight>…)";
}

QList<Frame> TextLineParser::feed(QByteArrayView bytes) {
    QList<Frame> frames;
    for (const char c : bytes) {
        if (!isEnd(c)) {
            buffer_.append(c);
            // The 257th byte without a line end empties the buffer, and gathering starts anew with
            // the next byte.
            if (buffer_.size() > kLongest) buffer_.clear();  // no line: noise
            continue;
        }
        // After CR LF the LF finds the buffer empty and gives no second frame; blank lines vanish
        // the same way.
        if (!buffer_.isEmpty()) frames << read(buffer_);
        buffer_.clear();
    }
    return frames;
}

// A group the pattern lacks counts the same as one that captured nothing, so a pattern may leave
// out the optional groups.
bool TextLineParser::matched(const QRegularExpressionMatch& m, const char* group) const {
    return pattern_.namedCaptureGroups().contains(group) && !m.captured(group).isEmpty();
}

Frame TextLineParser::read(const QByteArray& raw) const {
    Frame f{raw, std::nullopt, {}};
    if (!setupError_.isEmpty()) {
        f.error = setupError_;
        return f;
    }
    // Latin-1 gives one character for each byte, so noise cannot fail to decode.
    const QRegularExpressionMatch m = pattern_.match(QString::fromLatin1(raw));
    if (!m.hasMatch()) {
        f.error = "Редът не отговаря на шаблона";
        return f;
    }
    Reading r;
    r.overload = matched(m, "overload");
    r.stable = !matched(m, "motion");
    r.net = matched(m, "net");
    // "- 12,50" becomes "-12.50", which gives the weight -12.5 with 2 decimals; "+0001234.5" gives
    // 1234.5 with 1.
    QString text = m.captured("weight").remove(' ').replace(',', '.');
    bool number = false;
    r.weight = text.toDouble(&number);
    if (!number && !r.overload) {  // out of range sends blanks for the digits
        f.error = "Теглото не е число";
        return f;
    }
    const qsizetype point = text.indexOf('.');
    // The digits are counted in the text, since the double no longer knows about trailing zeros.
    r.decimals = point < 0 || !number ? 0 : int(text.size() - point - 1);
    r.unit = unit_;
    // A unit named in the line wins over the one from the settings, and an unknown one rejects the
    // line rather than fall back to it.
    if (matched(m, "unit")) {
        const std::optional<Unit> unit = unitFromText(m.captured("unit"));
        if (!unit) {
            f.error = "Непозната мярка";
            return f;
        }
        r.unit = *unit;
    }
    f.reading = r;
    return f;
}

}  // namespace scale
