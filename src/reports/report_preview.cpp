#include "reports/report_preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "reports/report.h"

namespace {
constexpr int kSpacing = 12;
constexpr int kKeptPages = 24;
}  // namespace

class ReportPreviewPages : public QWidget {
public:
    ReportPreviewPages(ReportPreview& preview) : QWidget(&preview), preview_(preview) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        preview_.paintPages(painter, e->rect());
    }

private:
    ReportPreview& preview_;
};

ReportPreview::ReportPreview(const Report& report, QWidget* parent)
    : QScrollArea(parent), report_(report) {
    pages_ = new ReportPreviewPages(*this);
    setWidget(pages_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter);
    setBackgroundRole(QPalette::Dark);
    verticalScrollBar()->setSingleStep(40);
}

void ReportPreview::setZoomMode(QPrintPreviewWidget::ZoomMode mode) {
    zoom_ = mode;
    relayout();
}

void ReportPreview::updatePreview() {
    cache_.clear();
    relayout();
    pages_->update();
}

void ReportPreview::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    relayout();
}

void ReportPreview::relayout() {
    const QSizeF sheet = Report::pageLayout().fullRect(QPageLayout::Point).size();
    const QSize view = viewport()->size();
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    QSize size;
    if (zoom_ == QPrintPreviewWidget::FitInView) {
        const int h = std::max(50, view.height() - 2 * kSpacing);
        size = QSize(qRound(h * sheet.width() / sheet.height()), h);
    } else {
        const int w = std::max(50, view.width() - 2 * kSpacing - scrollBar);
        size = QSize(w, qRound(w * sheet.height() / sheet.width()));
    }
    if (size != page_) cache_.clear();
    page_ = size;
    const int count = report_.busy() ? 1 : std::max(1, report_.pageCount());
    pages_->resize(page_.width() + 2 * kSpacing, count * (page_.height() + kSpacing) + kSpacing);
}

void ReportPreview::paintPages(QPainter& painter, const QRect& exposed) {
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    if (report_.busy()) {
        // The report's thread is printing or laying out: look again soon.
        QTimer::singleShot(200, pages_, qOverload<>(&QWidget::update));
        return;
    }
    const int count = report_.pageCount();
    const int step = page_.height() + kSpacing;
    const int first = std::max(0, (exposed.top() - kSpacing) / step);
    const int last = std::min(count - 1, exposed.bottom() / step);
    for (int page = first; page <= last; ++page) {
        if (!cache_.contains(page)) {
            if (cache_.size() >= kKeptPages) cache_.clear();
            cache_.insert(page, report_.pageImage(page, page_));
        }
        const QPoint at(kSpacing, kSpacing + page * step);
        painter.fillRect(QRect(at + QPoint(3, 3), page_), Qt::black);
        painter.drawImage(at, cache_.value(page));
    }
}
