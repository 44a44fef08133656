#include "driven_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

int driveShown(QDialog& dialog, const std::function<void()>& operate) {
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    if (operate) operate();
    if (dialog.isVisible()) dialog.hide();
    return dialog.result();
}
