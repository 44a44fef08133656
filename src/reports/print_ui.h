#pragma once

#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// The printer dialog, the file dialog and opening a finished file: behind an
// interface so that tests can print to a PDF file or cancel.
class PrintUi {
public:
    virtual ~PrintUi() = default;
    // Lets the person choose the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // A file to save to, starting at the suggested path; empty when cancelled.
    virtual QString chooseSaveFile(QWidget* parent, const QString& caption,
                                   const QString& suggested, const QString& filter) = 0;
    // Hands the file to the desktop's program for it; false when none opened it.
    virtual bool openFile(const QString& path) = 0;
};

// Opens a written file, or says where it is when no program opens it. A file
// in the temporary folder (chosen false) is offered to be saved elsewhere.
void openWrittenFile(const QString& path, QWidget* parent, bool chosen);

// The program's dialogs; tests set their own (nullptr restores the real ones).
PrintUi& printUi();
void setPrintUi(PrintUi* ui);

// Runs a dialog modally. Tests replace the modal loop with a script that
// works the dialog and returns its result.
using ModalRunner = std::function<int(QDialog&)>;
int runModal(QDialog& dialog);
void setModalRunner(ModalRunner runner);
