#pragma once

#include <QHash>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QScrollArea>

class Report;

// The preview of a prepared report: its pages one under the other, drawn only
// when they come into view, so that a report of hundreds of pages opens at
// once. Zooms to the page width or to the whole page.
class ReportPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPreview(const Report& report, QWidget* parent = nullptr);

    QPrintPreviewWidget::ZoomMode zoomMode() const { return zoom_; }
    void setZoomMode(QPrintPreviewWidget::ZoomMode mode);
    // The report was prepared anew.
    void updatePreview();
    QSize pageSize() const { return page_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class ReportPreviewPages;
    void relayout();
    void paintPages(QPainter& painter, const QRect& exposed);

    const Report& report_;
    QWidget* pages_;
    QPrintPreviewWidget::ZoomMode zoom_ = QPrintPreviewWidget::FitToWidth;
    QSize page_;
    QHash<int, QImage> cache_;
};
