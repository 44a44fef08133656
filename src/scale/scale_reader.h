#pragma once

#include <QDateTime>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <memory>

#include "scale/frame_parser.h"
#include "scale/scale_settings.h"

namespace scale {

// What the scale says now.
struct ScaleStatus {
    bool live = false;  // a weight arrived within the last two seconds
    Reading reading;    // the last weight read; meaningful when live
    QString problem;    // why there is no weight, in Bulgarian
    QDateTime at;       // when the last weight arrived
};

// Reads one seat's scale on its serial port: keeps the last weight, says
// when the line falls silent or the port goes away, and opens the port
// again until the scale is back.
class ScaleReader : public QObject {
    Q_OBJECT
public:
    explicit ScaleReader(const ScaleSettings& settings, QObject* parent = nullptr);
    ~ScaleReader() override;

    void start();
    const ScaleStatus& status() const { return status_; }
    const ScaleSettings& settings() const { return settings_; }

    static constexpr int kSilenceMs = 2000;
    static constexpr int kReopenMs = 1000;
    static constexpr int kPollMs = 100;

signals:
    void statusChanged();
    void frameRead(const scale::Frame& frame);  // every frame, read or not
    void lineLost(const QString& message);      // once for each loss of the weights

private:
    void open();
    void readArrived();
    void portFailed(QSerialPort::SerialPortError error);
    void lose(const QString& problem);

    ScaleSettings settings_;
    std::unique_ptr<FrameParser> parser_;
    QSerialPort port_;
    QTimer silence_, reopen_, poll_;
    ScaleStatus status_;
    bool lossReported_ = false;
};

}  // namespace scale
