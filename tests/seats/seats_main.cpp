#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "test_server.h"

// Without a server the whole program reports itself skipped (exit 77, which
// CTest shows as "Skipped") with the reason, rather than passing silently.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!TestServer::get()) {
        std::printf("SKIPPED: the multi-seat tests need a Firebird server: %s\n",
                    qPrintable(TestServer::unavailableReason()));
        return 77;
    }
    return RUN_ALL_TESTS();
}
