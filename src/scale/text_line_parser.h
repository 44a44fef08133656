#pragma once

#include <QRegularExpression>

#include "scale/frame_parser.h"

namespace scale {

// A line of text ended by CR or LF, read with a pattern whose named groups
// give the weight ("weight", required) and, when they match, the unit
// ("unit"), motion ("motion"), overload ("overload") and net ("net").
class TextLineParser : public FrameParser {
public:
    TextLineParser(const QString& pattern, Unit defaultUnit);
    QList<Frame> feed(QByteArrayView bytes) override;
    QString setupError() const override { return setupError_; }

private:
    Frame read(const QByteArray& raw) const;
    bool matched(const QRegularExpressionMatch& m, const char* group) const;
    QRegularExpression pattern_;
    Unit unit_;
    QString setupError_;
    QByteArray buffer_;
};

}  // namespace scale
