#include "sim_indicator.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>

#include "scale/toledo_parser.h"

namespace frames {

QByteArray toledo(const Toledo& t) {
    QByteArray f;
    f += char(0x02);
    const int code = t.decimals > 0 ? t.decimals + 2 : 2;
    f += char(0x20 | 0x08 | code);  // increment x1
    f += char(0x20 | (t.net ? 0x01 : 0) | (t.negative ? 0x02 : 0) | (t.overload ? 0x04 : 0) |
              (t.motion ? 0x08 : 0) | (t.lb ? 0 : 0x10));
    f += char(0x20);
    f += QByteArray::number(t.digits).rightJustified(6, '0');
    f += "000000";
    f += char(0x0D);
    if (t.checksum) f += scale::ToledoParser::checksumOf(f);
    return f;
}

QByteArray sma(char status, char grossNet, bool motion, const QString& weight, const char* unit) {
    QByteArray f = "\n";
    f += status;
    f += '1';
    f += grossNet;
    f += motion ? 'M' : ' ';
    f += ' ';
    f += weight.toLatin1().rightJustified(10, ' ');
    f += QByteArray(unit).leftJustified(3, ' ');
    f += '\r';
    return f;
}

}  // namespace frames

SimIndicator::SimIndicator() : link_(dir_.filePath("scale")) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &SimIndicator::tick);
    plugIn();
}

SimIndicator::~SimIndicator() {
    unplug();
}

void SimIndicator::plugIn() {
    if (master_ >= 0) return;
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) qFatal("openpty failed");
    // Raw both ways: no echo of the frames, no CR turned into LF.
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    // A full terminal drops frames instead of stopping the test.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    QFile::remove(link_);
    QFile::link(QString::fromLocal8Bit(name), link_);
    requests_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(requests_.get(), &QSocketNotifier::activated, this, &SimIndicator::requestArrived);
    timer_.start();
}

void SimIndicator::unplug() {
    if (master_ < 0) return;
    timer_.stop();
    requests_.reset();
    QFile::remove(link_);
    ::close(master_);
    ::close(slave_);
    master_ = slave_ = -1;
}

void SimIndicator::send(QList<QByteArray> frames) {
    frames_ = std::move(frames);
}

QByteArray SimIndicator::next() {
    if (frames_.isEmpty()) return {};
    return frames_.size() > 1 ? frames_.takeFirst() : frames_.first();
}

void SimIndicator::writeNow(const QByteArray& bytes) {
    if (master_ >= 0 && !bytes.isEmpty()) (void)!::write(master_, bytes.constData(), bytes.size());
}

void SimIndicator::tick() {
    if (!silent_ && request_.isEmpty()) writeNow(next());
}

void SimIndicator::requestArrived() {
    char buf[256];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return;
    heard_.append(buf, n);
    for (qsizetype at; !request_.isEmpty() && (at = heard_.indexOf(request_)) >= 0;) {
        heard_.remove(0, at + request_.size());
        if (!silent_) writeNow(next());
    }
}
