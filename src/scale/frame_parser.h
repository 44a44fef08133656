#pragma once

#include <QByteArray>
#include <QList>
#include <memory>

#include "scale/reading.h"

namespace scale {

struct ScaleSettings;

// Cuts the frames of one protocol out of the bytes as they arrive, in
// whatever pieces the line delivers them; bytes between frames are dropped.
class FrameParser {
public:
    virtual ~FrameParser() = default;
    virtual QList<Frame> feed(QByteArrayView bytes) = 0;
    // What to send to get a weight; empty for indicators that send unasked.
    virtual QByteArray request() const { return {}; }
    // A pattern that cannot work; the reader shows it instead of weights.
    virtual QString setupError() const { return {}; }
};

std::unique_ptr<FrameParser> makeParser(const ScaleSettings& settings);

}  // namespace scale
