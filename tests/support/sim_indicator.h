#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

// Frames as the indicators send them.
namespace frames {
struct Toledo {
    qint64 digits = 0;  // the six displayed digits
    int decimals = 0;
    bool net = false, negative = false, overload = false, motion = false, lb = false;
    bool checksum = false;
};
QByteArray toledo(const Toledo& t);
// <LF><s><r><n><m><f><weight 10><unit 3><CR>
QByteArray sma(char status, char grossNet, bool motion, const QString& weight, const char* unit);
}  // namespace frames

// An indicator on the far side of a pseudo-terminal: the reader opens a
// link that names the terminal's slave side, as a by-id link names a USB
// adapter. It sends its frames ten times a second, or answers each request
// (`answerRequests`), keeps repeating the last, and can be unplugged
// (the terminal closed and the link gone) and plugged in again.
class SimIndicator : public QObject {
    Q_OBJECT
public:
    SimIndicator();
    ~SimIndicator() override;

    QString port() const { return link_; }
    void plugIn();
    void unplug();
    // The frames to send from now on, one each tick; the last one stays.
    void send(QList<QByteArray> frames);
    void setSilent(bool silent) { silent_ = silent; }
    void answerRequests(const QByteArray& request) { request_ = request; }
    void writeNow(const QByteArray& bytes);

    static constexpr int kTickMs = 100;

private:
    void tick();
    void requestArrived();
    QByteArray next();

    QTemporaryDir dir_;
    QString link_;
    int master_ = -1, slave_ = -1;
    std::unique_ptr<QSocketNotifier> requests_;
    QTimer timer_;
    QList<QByteArray> frames_;
    QByteArray request_, heard_;
    bool silent_ = false;
};
