#pragma once

#include <QDialog>
#include <functional>

// Stands in for a dialog's modal loop in tests: shows and activates the
// dialog, lets the script work it as the operator would, hides it and gives
// its result (Rejected unless the script closed it otherwise).
int driveShown(QDialog& dialog, const std::function<void()>& operate);
