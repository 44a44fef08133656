#pragma once

class QApplication;

// The program's start: globals, data module, login, main window, message loop.
int runProgram(QApplication& app);
