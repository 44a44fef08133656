#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "scale/scale_reader.h"
#include "sim_indicator.h"

using namespace scale;

namespace {

constexpr int kPatienceMs = 10000;  // how long a step may take on a loaded machine

QByteArray motionAt(qint64 digits) {
    return frames::toledo({.digits = digits, .motion = true});
}

class ScaleReaderTest : public ::testing::Test {
protected:
    ScaleSettings settings(Protocol p = Protocol::Toledo) {
        ScaleSettings s;
        s.port = indicator.port();
        s.protocol = p;
        return s;
    }
    void startStableAt(ScaleReader& reader, qint64 kg) {
        indicator.send({frames::toledo({.digits = kg})});
        reader.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return stableAt(reader, double(kg)); }, kPatienceMs));
    }
    static bool stableAt(const ScaleReader& reader, double kg) {
        const ScaleStatus& s = reader.status();
        return s.live && s.reading.stable && s.reading.weight == kg;
    }

    SimIndicator indicator;
};

}  // namespace

TEST_F(ScaleReaderTest, MotionThenStableWeight) {
    indicator.send({motionAt(300), motionAt(900), motionAt(1200),
                    frames::toledo({.digits = 12345, .decimals = 1})});
    ScaleReader reader(settings());
    QList<ScaleStatus> seen;
    QObject::connect(&reader, &ScaleReader::statusChanged, [&] { seen << reader.status(); });
    reader.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stableAt(reader, 1234.5); }, kPatienceMs));
    const auto moving = std::find_if(seen.begin(), seen.end(),
                                     [](const ScaleStatus& s) { return !s.reading.stable; });
    ASSERT_NE(moving, seen.end()) << "the weights in motion were not shown";
    EXPECT_TRUE(moving->live);
    EXPECT_EQ(reader.status().reading.unit, Unit::Kg);
    EXPECT_TRUE(reader.status().at.isValid());
}

TEST_F(ScaleReaderTest, SmaIndicatorAnswersEachRequest) {
    indicator.answerRequests("\nW\r");
    indicator.send(
        {frames::sma(' ', 'G', true, "80.0", "kg"), frames::sma(' ', 'G', false, "1500.0", "kg")});
    ScaleReader reader(settings(Protocol::Sma));
    reader.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stableAt(reader, 1500); }, kPatienceMs));
}

TEST_F(ScaleReaderTest, UnpluggedGivesOneMessageAndTheScaleIsPickedUpAgain) {
    ScaleReader reader(settings());
    QSignalSpy lost(&reader, &ScaleReader::lineLost);
    ASSERT_NO_FATAL_FAILURE(startStableAt(reader, 500));

    indicator.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.status().live; }, kPatienceMs));
    // Past the silence and a few attempts to open the port again: still one message.
    QTest::qWait(ScaleReader::kSilenceMs + ScaleReader::kReopenMs);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(reader.status().problem.isEmpty());

    indicator.send({frames::toledo({.digits = 700})});
    indicator.plugIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stableAt(reader, 700); }, kPatienceMs));
    EXPECT_EQ(lost.count(), 1);
}

TEST_F(ScaleReaderTest, SilentLineIsNoDataAfterTwoSeconds) {
    ScaleReader reader(settings());
    QSignalSpy lost(&reader, &ScaleReader::lineLost);
    ASSERT_NO_FATAL_FAILURE(startStableAt(reader, 500));
    indicator.setSilent(true);
    ASSERT_TRUE(lost.wait(kPatienceMs));
    EXPECT_FALSE(reader.status().live);
    EXPECT_EQ(lost.first().first().toString(), "Няма данни от везната повече от 2 секунди");
    indicator.setSilent(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.status().live; }, kPatienceMs));
}
