#include "shell/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "shell/form_splash.h"

namespace {
QWidget* owner() {
    return QApplication::activeWindow();
}
QString title() {
    return QApplication::applicationName();
}
}  // namespace

void QtPrompter::message(const QString& text) {
    QMessageBox::information(owner(), title(), text);
}

bool QtPrompter::confirm(const QString& text) {
    return QMessageBox::question(owner(), title(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::input(const QString& caption, const QString& prompt,
                                         const QString& value, bool masked) {
    bool ok = false;
    const QString text = QInputDialog::getText(
        owner(), caption, prompt, masked ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> QtPrompter::chooseFolder(const QString& caption, const QString& start) {
    const QString dir = QFileDialog::getExistingDirectory(owner(), caption, start);
    if (dir.isEmpty()) return std::nullopt;
    return dir;
}

void QtPrompter::beep() {
    QApplication::beep();
}

void QtPrompter::showWait(const QString& message, const QString& caption) {
    TformSplash::ShowWait(message, caption);
}

void QtPrompter::hideWait() {
    TformSplash::HideWait();
}
