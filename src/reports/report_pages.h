#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "reports/report_page_cuts.h"

class QPagedPaintDevice;
class QPainter;

// The pages of a filled template: the body laid out once in the width of A4
// and cut into pages the height of the printable area less the page header and
// footer, which are laid out anew for every page with its number. Made, drawn
// and freed in the report's thread.
class ReportPages {
public:
    // Layout pixels: 96 per inch, whatever the device.
    static constexpr int kDpi = 96;

    ReportPages(const QString& html, const QHash<QString, QImage>& pictures);
    ~ReportPages();

    const QTextDocument& body() const { return *body_; }
    int pageCount() const { return int(pages_.size()); }
    QString title() const;

    // Draws page `page` (0-based) with the painter's origin at the top left
    // of the printable area, in layout pixels.
    void paintPage(QPainter& painter, int page) const;
    // Every page (or a printer's page range) onto the device, scaled to it.
    void print(QPagedPaintDevice* device) const;
    // The whole sheet of one page, margins included, at the given size.
    QImage pageImage(int page, const QSize& size) const;

private:
    struct Band {
        QString html;  // empty: none
        double height = 0;
    };
    std::unique_ptr<QTextDocument> newDocument(const QString& html) const;
    Band band(const QString& tag, QString& html) const;
    void paintBand(QPainter& painter, const Band& band, int page) const;
    void paintSlice(QPainter& painter, const BodySlice& slice) const;

    QHash<QString, QImage> resources_;  // by URL
    QString head_;
    Band header_, footer_;
    std::unique_ptr<QTextDocument> body_;
    QSizeF paper_;  // the printable area
    double bodyTop_ = 0, bodyHeight_ = 0;
    std::vector<BodyPage> pages_;
};
