#include "reports/report_designer.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "reports/report.h"

TreportDesigner::TreportDesigner(Report& report, QWidget* parent)
    : QDialog(parent), report_(report), printer_(new QPrinter(QPrinter::ScreenResolution)) {
    setWindowTitle("Дизайнер на справки");
    printer_->setPageLayout(Report::pageLayout());

    editor = new QPlainTextEdit(this);
    editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setPlainText(report.templateText());

    preview = new QPrintPreviewWidget(printer_, this);
    preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { report_.print(p); });

    auto* split = new QSplitter(this);
    split->addWidget(editor);
    split->addWidget(preview);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    connect(buttons->addButton("Затвори", QDialogButtonBox::AcceptRole), &QPushButton::clicked,
            this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
    resize(1200, 800);

    // Preparing on every key stroke would make typing slow.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(400);
    connect(timer_, &QTimer::timeout, this, &TreportDesigner::refresh);
    connect(editor, &QPlainTextEdit::textChanged, timer_, qOverload<>(&QTimer::start));
    connect(this, &QDialog::finished, this, &TreportDesigner::refresh);
}

TreportDesigner::~TreportDesigner() {
    delete preview;
    delete printer_;
}

void TreportDesigner::refresh() {
    timer_->stop();
    report_.setTemplateText(editor->toPlainText());
    report_.prepare();
    preview->updatePreview();
}
