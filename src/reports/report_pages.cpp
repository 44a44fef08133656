#include "reports/report_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include "reports/report.h"

namespace {

constexpr double kBandGap = 6;  // between a band and the body

// A paint device of fixed resolution for the layout, so pages look the same
// on every screen.
QPaintDevice* layoutDevice() {
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(ReportPages::kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

const QRegularExpression& imgTag() {
    static const QRegularExpression re(QStringLiteral("<img\\b[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString attribute(const QString& tag, const QString& name) {
    const QRegularExpression re(
        QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch()) return QString();
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0) return m.captured(i);
    return QString();
}

// Picture objects: the loaded image, else what the template gives, else nothing.
QString placePictures(const QString& html, const QHash<QString, QImage>& pictures,
                      QHash<QString, QImage>& resources) {
    QString out;
    int last = 0;
    auto it = imgTag().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString tag = m.captured();
        const QString name = attribute(tag, "name");
        if (pictures.contains(name)) {
            const QString url = QStringLiteral("picture:%1").arg(name);
            resources.insert(url, pictures.value(name));
            static const QRegularExpression src(
                QStringLiteral("\\bsrc\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                QRegularExpression::CaseInsensitiveOption);
            tag.remove(src);
            tag.insert(4, QStringLiteral(" src=\"%1\"").arg(url));
        } else if (attribute(tag, "src").isEmpty()) {
            tag.clear();
        }
        out += html.mid(last, m.capturedStart() - last) + tag;
        last = m.capturedEnd();
    }
    return out + html.mid(last);
}

QString withNumbers(QString html, int page, int pages) {
    return html.replace(QLatin1String("[Page#]"), QString::number(page))
        .replace(QLatin1String("[TotalPages#]"), QString::number(pages));
}

}  // namespace

ReportPages::ReportPages(const QString& filled, const QHash<QString, QImage>& pictures) {
    QString html = placePictures(filled, pictures, resources_);
    static const QRegularExpression head(
        QStringLiteral("<head\\b[^>]*>(.*)</head>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    head_ = head.match(html).captured(1);
    const QRectF area = Report::pageLayout().paintRect(QPageLayout::Inch);
    paper_ = QSizeF(area.width() * kDpi, area.height() * kDpi);
    header_ = band("pageheader", html);
    footer_ = band("pagefooter", html);
    bodyTop_ = header_.html.isEmpty() ? 0 : header_.height + kBandGap;
    bodyHeight_ =
        paper_.height() - bodyTop_ - (footer_.html.isEmpty() ? 0 : footer_.height + kBandGap);
    // Laid out once as one long page: Qt's own pagination splits table rows.
    body_ = newDocument(html);
    pages_ = cutPages(*body_, bodyHeight_);
}

ReportPages::~ReportPages() = default;

std::unique_ptr<QTextDocument> ReportPages::newDocument(const QString& html) const {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    QFont font;
    font.setFamilies({"DejaVu Sans", "Arial", "Liberation Sans"});
    font.setPointSizeF(10);
    doc->setDefaultFont(font);
    for (auto it = resources_.cbegin(); it != resources_.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    // The width first: the text is laid out as it is set, and again on any change.
    doc->setTextWidth(paper_.width());
    doc->setHtml(html);
    return doc;
}

// Takes the band out of the body; its height is measured with the widest numbers.
ReportPages::Band ReportPages::band(const QString& tag, QString& html) const {
    const QRegularExpression re(
        QStringLiteral("<%1\\b[^>]*>(.*?)</%1\\s*>").arg(tag),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(html);
    Band b;
    if (!m.hasMatch()) return b;
    b.html =
        QStringLiteral("<html><head>%1</head><body>%2</body></html>").arg(head_, m.captured(1));
    html.remove(m.capturedStart(), m.capturedLength());
    auto doc = newDocument(withNumbers(b.html, 9999, 9999));
    b.height = doc->documentLayout()->documentSize().height();
    return b;
}

QString ReportPages::title() const {
    return body_->metaInformation(QTextDocument::DocumentTitle).simplified();
}

void ReportPages::paintBand(QPainter& painter, const Band& band, int page) const {
    if (band.html.isEmpty()) return;
    auto doc = newDocument(withNumbers(band.html, page + 1, pageCount()));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = QRectF(QPointF(0, 0), QSizeF(paper_.width(), band.height));
    doc->documentLayout()->draw(&painter, ctx);
}

// Draws the slice with its top at the painter's origin.
void ReportPages::paintSlice(QPainter& painter, const BodySlice& slice) const {
    if (slice.isEmpty()) return;
    painter.save();
    painter.translate(0, -slice.top);
    painter.setClipRect(QRectF(0, slice.top, paper_.width(), slice.height()), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    // Narrower than the clip: what only touches the slice is not drawn at all.
    ctx.clip = QRectF(0, slice.top + 0.5, paper_.width(), slice.contentsEnd - slice.top - 1);
    body_->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void ReportPages::paintPage(QPainter& painter, int page) const {
    painter.save();
    paintBand(painter, header_, page);
    painter.restore();

    painter.save();
    painter.translate(0, bodyTop_);
    const BodyPage& slices = pages_[page];
    paintSlice(painter, slices.header);
    painter.translate(0, slices.header.height());
    paintSlice(painter, slices.body);
    painter.restore();

    painter.save();
    painter.translate(0, paper_.height() - footer_.height);
    paintBand(painter, footer_, page);
    painter.restore();
}

void ReportPages::print(QPagedPaintDevice* device) const {
    QPainter painter(device);
    if (!painter.isActive()) return;
    const double scale =
        std::min(device->width() / paper_.width(), device->height() / paper_.height());
    painter.scale(scale, scale);
    const QPageRanges ranges = device->pageRanges();
    bool first = true;
    for (int page = 0; page < pageCount(); ++page) {
        if (!ranges.isEmpty() && !ranges.contains(page + 1)) continue;
        if (!first) device->newPage();
        first = false;
        paintPage(painter, page);
    }
}

QImage ReportPages::pageImage(int page, const QSize& size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (page < 0 || page >= pageCount()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPageLayout layout = Report::pageLayout();
    const double scale = size.width() / (layout.fullRect(QPageLayout::Inch).width() * kDpi);
    painter.scale(scale, scale);
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    painter.translate(paint.left() * kDpi, paint.top() * kDpi);
    paintPage(painter, page);
    return image;
}
