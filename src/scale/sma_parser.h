#pragma once

#include "scale/frame_parser.h"

namespace scale {

// The SMA serial scale protocol: the weight is asked with <LF>W<CR> and
// comes back as <LF><s><r><n><m><f><weight 10><unit 3><CR>.
class SmaParser : public FrameParser {
public:
    QList<Frame> feed(QByteArrayView bytes) override;
    QByteArray request() const override { return "\nW\r"; }

private:
    static Frame read(const QByteArray& raw);
    QByteArray buffer_;
};

}  // namespace scale
