#pragma once

#include "scale/frame_parser.h"

namespace scale {

// The continuous output of Toledo-style indicators:
// STX, SWA, SWB, SWC, 6 digits of weight, 6 digits of tare, CR, [checksum].
class ToledoParser : public FrameParser {
public:
    explicit ToledoParser(bool checksum) : checksum_(checksum) {}
    QList<Frame> feed(QByteArrayView bytes) override;

    static char checksumOf(QByteArrayView bytes);

private:
    Frame read(const QByteArray& raw) const;
    bool checksum_;
    QByteArray buffer_;
};

}  // namespace scale
