#include <gtest/gtest.h>

#include "scale/frame_parser.h"
#include "scale/scale_settings.h"
#include "sim_indicator.h"

using namespace scale;

namespace {

struct Case {
    const char* name;
    QList<QByteArray> pieces;                // as the line delivers them
    QList<std::optional<Reading>> expected;  // nullopt: a frame that is refused
};

ScaleSettings settingsFor(Protocol p, bool checksum = false) {
    ScaleSettings s;
    s.protocol = p;
    s.checksum = checksum;
    return s;
}

void expectReadings(FrameParser& parser, const Case& c) {
    QList<Frame> got;
    for (const QByteArray& piece : c.pieces) got << parser.feed(piece);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (qsizetype i = 0; i < got.size(); ++i) {
        const std::optional<Reading>& want = c.expected[i];
        const Frame& f = got[i];
        SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(i));
        ASSERT_EQ(f.reading.has_value(), want.has_value()) << f.error.toStdString();
        if (!want) {
            EXPECT_FALSE(f.error.isEmpty());
            continue;
        }
        EXPECT_DOUBLE_EQ(f.reading->weight, want->weight);
        EXPECT_EQ(f.reading->unit, want->unit);
        EXPECT_EQ(f.reading->decimals, want->decimals);
        EXPECT_EQ(f.reading->stable, want->stable);
        EXPECT_EQ(f.reading->net, want->net);
        EXPECT_EQ(f.reading->overload, want->overload);
    }
}

Reading r(double w, Unit u, int decimals, bool stable = true, bool net = false,
          bool overload = false) {
    return {w, u, decimals, stable, net, overload};
}

}  // namespace

TEST(ScaleParsers, ToledoContinuousOutput) {
    using frames::toledo;
    const QByteArray stable = toledo({.digits = 12345, .decimals = 1});
    QByteArray badSum = toledo({.digits = 500, .checksum = true});
    badSum[badSum.size() - 1] = char(badSum.back() ^ 0x01);
    QByteArray parity = toledo({.digits = 800});
    parity[2] = char(parity[2] | 0x80);  // bit 7 carries the parity of SWB
    const Case plain[] = {
        {"stable kg", {stable}, {r(1234.5, Unit::Kg, 1)}},
        {"motion, net, lb",
         {toledo({.digits = 2000, .net = true, .motion = true, .lb = true})},
         {r(2000, Unit::Lb, 0, false, true)}},
        {"negative", {toledo({.digits = 150, .negative = true})}, {r(-150, Unit::Kg, 0)}},
        {"out of range",
         {toledo({.digits = 999999, .overload = true})},
         {r(999999, Unit::Kg, 0, true, false, true)}},
        {"three decimals", {toledo({.digits = 1250, .decimals = 3})}, {r(1.25, Unit::Kg, 3)}},
        {"split across reads",
         {stable.left(5), stable.mid(5, 7), stable.mid(12)},
         {r(1234.5, Unit::Kg, 1)}},
        {"garbage between frames",
         {"\x7f\x02zz" + stable + "noise\r" + stable},
         {r(1234.5, Unit::Kg, 1), r(1234.5, Unit::Kg, 1)}},
        {"letters for digits", {QByteArray(stable).replace('3', 'x')}, {std::nullopt}},
        {"parity bit set", {parity}, {r(800, Unit::Kg, 0)}},
    };
    for (const Case& c : plain) {
        const auto parser = makeParser(settingsFor(Protocol::Toledo));
        expectReadings(*parser, c);
    }
    // Weight digits whose checksum byte is 0x02, the value of STX.
    qint64 stxSum = 999999;
    while (toledo({.digits = stxSum, .checksum = true}).back() != 0x02) --stxSum;
    const Case summed[] = {
        {"good checksum", {toledo({.digits = 500, .checksum = true})}, {r(500, Unit::Kg, 0)}},
        {"bad checksum", {badSum}, {std::nullopt}},
        {"checksum that looks like STX",
         {toledo({.digits = stxSum, .checksum = true}) + toledo({.digits = 7, .checksum = true})},
         {r(double(stxSum), Unit::Kg, 0), r(7, Unit::Kg, 0)}},
    };
    for (const Case& c : summed) {
        const auto parser = makeParser(settingsFor(Protocol::Toledo, true));
        expectReadings(*parser, c);
    }
}

TEST(ScaleParsers, SmaReplies) {
    using frames::sma;
    const QByteArray gross = sma(' ', 'G', false, "1234.5", "kg");
    const Case cases[] = {
        {"stable gross", {gross}, {r(1234.5, Unit::Kg, 1)}},
        {"motion net lb",
         {sma(' ', 'N', true, "5.025", "lb")},
         {r(5.025, Unit::Lb, 3, false, true)}},
        {"over capacity",
         {sma('O', 'G', false, "61000", "kg")},
         {r(61000, Unit::Kg, 0, true, false, true)}},
        {"negative",
         {sma('U', 'G', false, "-12.0", "kg")},
         {r(-12, Unit::Kg, 1, true, false, true)}},
        {"tonnes", {sma(' ', 'G', false, "12.340", "t")}, {r(12.34, Unit::Tonne, 3)}},
        {"zero error", {sma('E', 'G', false, "----------", "")}, {std::nullopt}},
        {"unknown command", {"\n?\r"}, {std::nullopt}},
        {"split and garbage", {"xx\r\nyy" + gross.left(9), gross.mid(9)}, {r(1234.5, Unit::Kg, 1)}},
    };
    for (const Case& c : cases) {
        const auto parser = makeParser(settingsFor(Protocol::Sma));
        EXPECT_EQ(parser->request(), QByteArray("\nW\r"));
        expectReadings(*parser, c);
    }
}

TEST(ScaleParsers, TextLineWithThePattern) {
    const Case cases[] = {
        {"A&D stable gross", {"ST,GS,+0001234.5kg\r\n"}, {r(1234.5, Unit::Kg, 1)}},
        {"unstable net", {"US,NT,+00012.34  kg\r\n"}, {r(12.34, Unit::Kg, 2, false, true)}},
        {"overload with blanks", {"OL,GS,+    .  kg\r\n"}, {r(0, Unit::Kg, 0, true, false, true)}},
        {"no second header, lb", {"ST,-0000012 lb\r\n"}, {r(-12, Unit::Lb, 0)}},
        {"split", {"ST,GS,+00", "01500.0kg", "\r\n"}, {r(1500, Unit::Kg, 1)}},
        {"garbage line", {"@@@\r\nST,GS,+0000010.0kg\r\n"}, {std::nullopt, r(10, Unit::Kg, 1)}},
    };
    for (const Case& c : cases) {
        const auto parser = makeParser(settingsFor(Protocol::TextLine));
        expectReadings(*parser, c);
    }
    // A pattern of the seat's own: the weight alone, in the configured unit.
    ScaleSettings own = settingsFor(Protocol::TextLine);
    own.pattern = R"(^\s*W:\s*(?<weight>[-\d,]+)\s*$)";
    own.unit = "t";
    expectReadings(*makeParser(own), {"own", {"W: 12,5\r"}, {r(12.5, Unit::Tonne, 1)}});
    own.pattern = "(?<weight";
    const auto broken = makeParser(own);
    EXPECT_FALSE(broken->setupError().isEmpty());
    expectReadings(*broken, {"broken pattern", {"W: 1\r"}, {std::nullopt}});
}
