#include "reports/print_ui.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QUrl>

namespace {

class QtPrintUi : public PrintUi {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                           const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    void openFile(const QString& path) override {
        // Headless runs (the tests) have no desktop to hand the file to.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

PrintUi* current = nullptr;
ModalRunner runner;

}  // namespace

PrintUi& printUi() {
    static QtPrintUi real;
    return current ? *current : real;
}

void setPrintUi(PrintUi* ui) {
    current = ui;
}

int runModal(QDialog& dialog) {
    return runner ? runner(dialog) : dialog.exec();
}

void setModalRunner(ModalRunner r) {
    runner = std::move(r);
}
