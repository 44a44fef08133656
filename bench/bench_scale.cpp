// The seat's scale: the time from the last byte of a frame written to the
// terminal the reader listens on to the weight shown under the quantity.
// The indicator is simulated on a pseudo-terminal, so the figure is the
// program's own share (the serial line adds 1 ms per byte at 9600 baud).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include "scale/scale_panel.h"
#include "scale/scale_reader.h"
#include "sim_indicator.h"

namespace {

void waitUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void FrameToShownWeight(benchmark::State& state) {
    SimIndicator indicator;
    scale::ScaleSettings settings;
    settings.port = indicator.port();
    scale::ScaleReader reader(settings);
    QWidget window;
    scale::ScalePanel panel(reader, &window);
    window.show();
    reader.start();
    indicator.writeNow(frames::toledo({.digits = 1}));
    waitUntil([&] { return reader.status().live; });
    qint64 digits = 1;
    for (auto _ : state) {
        ++digits;
        const QByteArray frame = frames::toledo({.digits = digits});
        const QString shown = QStringLiteral("ВЕЗНА: %1 кг").arg(digits);
        QElapsedTimer clock;
        indicator.writeNow(frame);
        clock.start();
        waitUntil([&] { return panel.lblWeight->text().startsWith(shown); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
// Weights below 1 000 keep the text free of the thousands blank.
BENCHMARK(FrameToShownWeight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(900);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
