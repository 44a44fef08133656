/*
 * Picks the frame parser for the protocol in the settings and gives it just the settings that
 * protocol uses.
 */
#include "scale/frame_parser.h"

#include "scale/scale_settings.h"
#include "scale/sma_parser.h"
#include "scale/text_line_parser.h"
#include "scale/toledo_parser.h"

namespace scale {

std::unique_ptr<FrameParser> makeParser(const ScaleSettings& s) {
    switch (s.protocol) {
        case Protocol::Toledo:
            return std::make_unique<ToledoParser>(s.checksum);
        case Protocol::Sma:
            return std::make_unique<SmaParser>();
        case Protocol::TextLine:
            // An empty pattern means the default line, and a unit text that unitFromText does not
            // know means kilograms.
            return std::make_unique<TextLineParser>(
                s.pattern.isEmpty() ? QString(kDefaultLinePattern) : s.pattern,
                unitFromText(s.unit).value_or(Unit::Kg));
    }
    return nullptr;
}

}  // namespace scale
