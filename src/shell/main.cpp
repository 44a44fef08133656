#include <QApplication>

#include "core/app_globals.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QApplication app(argc, argv);
    return runProgram(app);
}
