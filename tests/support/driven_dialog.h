#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Stands in for a dialog's modal loop in tests: shows and activates the
// dialog, lets the script work it as the operator would, hides it and gives
// its result (Rejected unless the script closed it otherwise).
int driveShown(QDialog& dialog, const std::function<void()>& operate);

// Works the next modal dialog of the given class once its own loop runs.
template <typename Form>
void onNextModal(std::function<void(Form&)> work) {
    QTimer::singleShot(0, [work] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        work(*form);
    });
}
