#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "scale/scale_options_page.h"
#include "sim_indicator.h"

using namespace scale;

TEST(ScaleOptionsPage, KeepsTheSeatsScaleInTheSettingsFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("zelvant.ini");
    ScaleSettings stored;
    stored.port = "/dev/ttyUSB0";
    stored.baudRate = 2400;
    stored.dataBits = 7;
    stored.parity = "even";
    stored.protocol = Protocol::Toledo;
    stored.checksum = true;
    writeScaleSettings(file, stored);

    ScaleOptionsPage page(file);
    EXPECT_EQ(page.boxPort->currentText(), "/dev/ttyUSB0");
    EXPECT_EQ(page.boxBaud->currentText(), "2400");
    EXPECT_EQ(page.boxParity->currentText(), "четна");
    EXPECT_TRUE(page.cxChecksum->isChecked());
    page.boxPort->setCurrentText("/dev/ttyS1");
    page.boxProtocol->setCurrentIndex(page.boxProtocol->findData("text"));
    page.boxPattern->setText(R"(^W:(?<weight>\d+)$)");
    page.boxUnit->setCurrentIndex(page.boxUnit->findData("t"));
    page.cxManual->setChecked(true);
    page.save();

    const ScaleSettings s = readScaleSettings(file);
    EXPECT_EQ(s.port, "/dev/ttyS1");
    EXPECT_EQ(s.baudRate, 2400);
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.parity, "even");
    EXPECT_EQ(s.protocol, Protocol::TextLine);
    EXPECT_EQ(s.pattern, R"(^W:(?<weight>\d+)$)");
    EXPECT_EQ(s.unit, "t");
    EXPECT_TRUE(s.manualEntry);
}

TEST(ScaleOptionsPage, TrialShowsTheFramesAsTheyArrive) {
    QTemporaryDir dir;
    SimIndicator indicator;
    indicator.send({frames::toledo({.digits = 12345, .decimals = 1})});
    ScaleOptionsPage page(dir.filePath("zelvant.ini"));
    page.boxPort->setCurrentText(indicator.port());
    page.resize(560, 520);
    page.show();
    page.btnTry->click();
    EXPECT_EQ(page.btnTry->text(), "Спри пробата");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return page.memoFrames->document()->blockCount() >= 3; }, 10000));
    const QString shown = page.memoFrames->toPlainText();
    EXPECT_TRUE(shown.contains("<STX>")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("<CR>  →  1 234,5 кг — стабилно")) << shown.toStdString();
    page.grab().save(ZELVANT_BUILD_DIR "/options_scale.png");
    page.btnTry->click();
    EXPECT_EQ(page.btnTry->text(), "Проба");
}
