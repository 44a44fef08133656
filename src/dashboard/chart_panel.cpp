#include "dashboard/chart_panel.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "reports/print_ui.h"

namespace {

QToolButton* tool(QWidget* parent, const QString& text, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

ChartPanel::ChartPanel(const QString& title, const QString& fileName, QWidget* parent)
    : QFrame(parent), fileName_(fileName) {
    setFrameShape(QFrame::StyledPanel);
    view = new QChartView(new QChart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    lblNote = new QLabel(this);
    lblNote->setWordWrap(true);
    lblNote->setStyleSheet("color: #555;");
    lblNote->hide();
    btnCopy = tool(this, "Копирай", QStyle::SP_FileIcon);
    btnSave = tool(this, "Запиши…", QStyle::SP_DialogSaveButton);
    connect(btnCopy, &QToolButton::clicked, this, &ChartPanel::copyToClipboard);
    connect(btnSave, &QToolButton::clicked, this, &ChartPanel::saveAs);
    connect(view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        connect(menu.addAction(btnCopy->text()), &QAction::triggered, this,
                &ChartPanel::copyToClipboard);
        connect(menu.addAction(btnSave->text()), &QAction::triggered, this, &ChartPanel::saveAs);
        menu.exec(view->mapToGlobal(at));
    });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSave);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 4);
    box->setSpacing(2);
    box->addLayout(buttons);
    box->addWidget(view, 1);
    box->addWidget(lblNote);
    setTitle(title);
}

void ChartPanel::setTitle(const QString& title) {
    title_ = title;
    view->chart()->setTitle(title);
}

QString ChartPanel::note() const {
    return lblNote->isHidden() ? QString() : lblNote->text();
}

void ChartPanel::setChart(QChart* chart, bool empty, const QString& note) {
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(title_);
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
    const QString text = empty ? emptyNote_ : note;
    lblNote->setText(text);
    lblNote->setVisible(!text.isEmpty());
}

QImage ChartPanel::picture() const {
    const QSize size = view->size();
    const int noteHeight = note().isEmpty() ? 0 : lblNote->sizeHint().height() + 8;
    QImage image(size.width(), size.height() + noteHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    view->render(&p, QRectF(0, 0, size.width(), size.height()));
    if (noteHeight > 0)
        p.drawText(QRect(8, size.height(), size.width() - 16, noteHeight), Qt::TextWordWrap,
                   note());
    return image;
}

void ChartPanel::copyToClipboard() const {
    QApplication::clipboard()->setImage(picture());
}

bool ChartPanel::saveTo(const QString& path) const {
    if (!path.endsWith(".pdf", Qt::CaseInsensitive)) return picture().save(path, "PNG");
    // A page of the chart's own shape, as wide as a landscape A4 page; the
    // chart drawn as lines and text, its note below.
    const QSizeF shown = view->size();
    const double width = 277, noteHeight = note().isEmpty() ? 0 : 14;
    const double height = width * shown.height() / shown.width() + noteHeight;
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QSizeF(width + 20, height + 20), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setTitle(title_);
    pdf.setCreator(QStringLiteral("Zelvant"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    const QRect page = p.viewport();
    const int notePixels = int(page.height() * noteHeight / height);
    const QRect chartArea(page.x(), page.y(), page.width(), page.height() - notePixels);
    view->render(&p, chartArea, view->rect(), Qt::KeepAspectRatio);
    if (notePixels > 0)
        p.drawText(QRect(page.x(), chartArea.bottom(), page.width(), notePixels),
                   Qt::TextWordWrap | Qt::AlignVCenter, note());
    return p.end();
}

void ChartPanel::saveAs() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = printUi().chooseSaveFile(
        this, QStringLiteral("Запис на графиката"), QDir(folder).filePath(fileName_ + ".png"),
        QStringLiteral("Изображение PNG (*.png);;Документ PDF (*.pdf)"));
    if (file.isEmpty()) return;
    if (!saveTo(file))
        prompter().message(QStringLiteral("Файлът %1 не може да бъде създаден.").arg(file));
}
