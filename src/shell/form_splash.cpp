#include "shell/form_splash.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace {
QPointer<TformSplash> current;
}

TformSplash::TformSplash(const QString& caption)
    : QDialog(nullptr,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    message_ = new QLabel(this);
    message_->setMinimumWidth(260);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(message_, 1);
}

TformSplash* TformSplash::instance() {
    return current;
}

void TformSplash::ShowWait(const QString& message, const QString& caption) {
    if (!current) current = new TformSplash(caption);
    current->message_->setText(message);
    current->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        current->move(screen->geometry().center() - current->rect().center());
    current->show();
    if (QApplication::applicationState() == Qt::ApplicationActive) current->raise();
    current->repaint();
    // Shown again as long work goes on: a click meanwhile must not start other work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TformSplash::HideWait() {
    delete current.data();
}
