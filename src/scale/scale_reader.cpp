/*
 * Runs the serial port from one event loop, with three timers and no thread. Arriving bytes go
 * through the parser; each weight becomes the current status and restarts the silence timer.
 * Silence and port errors both end in lose, which marks the status as not live and keeps the last
 * reading. After a port error the port is closed and opened again every second until that works,
 * while mere silence leaves it open. Connect to the signals before calling start, which can report
 * a loss at once.
 */
#include "scale/scale_reader.h"

namespace scale {

namespace {

// A word other than "even" or "odd" means no parity.
QSerialPort::Parity parityOf(const QString& p) {
    if (p == "even") return QSerialPort::EvenParity;
    if (p == "odd") return QSerialPort::OddParity;
    return QSerialPort::NoParity;
}

}  // namespace

ScaleReader::ScaleReader(const ScaleSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings), parser_(makeParser(settings)) {
    silence_.setSingleShot(true);
    silence_.setInterval(kSilenceMs);
    reopen_.setSingleShot(true);
    reopen_.setInterval(kReopenMs);
    poll_.setInterval(kPollMs);
    connect(&silence_, &QTimer::timeout, this,
            [this] { lose("Няма данни от везната повече от 2 секунди"); });
    connect(&reopen_, &QTimer::timeout, this, &ScaleReader::open);
    connect(&poll_, &QTimer::timeout, this, [this] { port_.write(parser_->request()); });
    connect(&port_, &QSerialPort::readyRead, this, &ScaleReader::readArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &ScaleReader::portFailed);
    // status() can be asked before the first frame, and needs a reason to show by then.
    status_.problem = "Няма данни от везната";
}

ScaleReader::~ScaleReader() = default;

void ScaleReader::start() {
    // A pattern that cannot work is not cured by waiting, so the port is not opened and no retry
    // is set.
    if (!parser_->setupError().isEmpty()) {
        lose(parser_->setupError());
        return;
    }
    open();
}

void ScaleReader::open() {
    port_.setPortName(settings_.port);
    if (!port_.open(QIODevice::ReadWrite)) {
        // portFailed has told the operator; try again shortly.
        reopen_.start();
        return;
    }
    port_.setBaudRate(settings_.baudRate);
    port_.setDataBits(QSerialPort::DataBits(settings_.dataBits));
    port_.setParity(parityOf(settings_.parity));
    port_.setStopBits(settings_.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // Armed at opening too, so a port that opens but brings no weight is reported after 2000 ms.
    silence_.start();
    // Only a protocol with a request is polled, every 100 ms; the others send unasked.
    if (!parser_->request().isEmpty()) poll_.start();
}

void ScaleReader::readArrived() {
    // Each weight in turn, also when a slow moment brought several at once.
    for (const Frame& f : parser_->feed(port_.readAll())) {
        emit frameRead(f);
        // A frame without a weight does not restart the silence timer: a line that brings only
        // unreadable frames counts as lost after two seconds.
        if (!f.reading) continue;
        status_ = {true, *f.reading, {}, QDateTime::currentDateTime()};
        // The weights are back, so the next loss is announced again.
        lossReported_ = false;
        silence_.start();
        emit statusChanged();
    }
}

void ScaleReader::portFailed(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
    const QString why = port_.errorString();
    lose(QStringLiteral("Няма връзка с везната на %1: %2").arg(settings_.port, why));
    // Closed outside the port's own handler; a port that failed to open is closed already.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Also covers several errors queued together: the first call closes the port, and the
            // later ones leave the running reopen timer alone.
            if (!port_.isOpen()) return;
            poll_.stop();
            port_.close();
            reopen_.start();
        },
        Qt::QueuedConnection);
}

// Runs again at each failed reopening, about once a second. The problem text and statusChanged
// follow every time, but lineLost goes out once until a weight arrives.
void ScaleReader::lose(const QString& problem) {
    // Otherwise the timer could fire later and replace the port's error with the text about
    // silence.
    silence_.stop();
    status_.live = false;
    status_.problem = problem;
    if (!lossReported_) {
        lossReported_ = true;
        emit lineLost(problem);
    }
    emit statusChanged();
}

}  // namespace scale
