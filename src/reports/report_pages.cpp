#include "reports/report_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cmath>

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

// Qt breaks a table row between two lines of its text and moves the row to
// the next page only when no line of it fits. A row that would be broken
// instead grows the row above it by the rest of the page, so it starts on the
// next one under the repeated header. Rows taller than a page still break.
class RowKeeper {
public:
    RowKeeper(QTextDocument& doc, double pageHeight) : doc_(doc), pageHeight_(pageHeight) {}

    void keepWhole() {
        // The rows below a grown one move by more than it grew (the header
        // repeats), so the layout is checked again until nothing breaks.
        for (int pass = 0; pass < 8; ++pass) {
            QTextCursor edit(&doc_);
            edit.beginEditBlock();
            bool grown = false;
            for (QTextFrame* frame : doc_.rootFrame()->childFrames())
                if (auto* table = qobject_cast<QTextTable*>(frame)) grown |= keep(*table);
            edit.endEditBlock();
            if (!grown) return;
        }
    }

private:
    int page(double y) const { return int(std::floor(y / pageHeight_)); }

    bool keep(QTextTable& table) {
        const int header = table.format().headerRowCount();
        const double headerHeight =
            header > 0 ? rowBottom(table, header - 1) - rowTop(table, 0) : 0;
        double shift = 0;  // by how much this pass has moved the rows below
        bool grown = false;
        for (int r = std::max(1, header + 1); r < table.rows(); ++r) {
            if (spans(table, r) || spans(table, r - 1)) continue;
            const double top = rowTop(table, r) + shift, bottom = rowBottom(table, r) + shift;
            if (bottom - top >= pageHeight_ * 0.9 || page(top) == page(bottom - 1)) continue;
            const double extra = (page(top) + 1) * pageHeight_ - top + 1;
            for (int c = 0; c < table.columns(); ++c) {
                QTextTableCell cell = table.cellAt(r - 1, c);
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setBottomPadding(f.bottomPadding() + extra);
                cell.setFormat(f);
            }
            shift += extra + headerHeight;
            grown = true;
        }
        return grown;
    }

    bool spans(QTextTable& table, int r) const {
        for (int c = 0; c < table.columns(); ++c)
            if (table.cellAt(r, c).rowSpan() > 1) return true;
        return false;
    }

    double rowTop(QTextTable& table, int r) const {
        double top = 1e18;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextBlock b = table.cellAt(r, c).firstCursorPosition().block();
            top = std::min(top, doc_.documentLayout()->blockBoundingRect(b).top());
        }
        return top;
    }

    double rowBottom(QTextTable& table, int r) const {
        double bottom = 0;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextBlock b = table.cellAt(r, c).lastCursorPosition().block();
            bottom = std::max(bottom, doc_.documentLayout()->blockBoundingRect(b).bottom());
        }
        return bottom;
    }

    QTextDocument& doc_;
    double pageHeight_;
};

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
    body_ = newDocument(html);
    body_->setPageSize(QSizeF(paper_.width(), bodyHeight_));
    RowKeeper(*body_, bodyHeight_).keepWhole();
    pages_ = body_->pageCount();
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
    doc->setTextWidth(paper_.width());
    b.height = doc->documentLayout()->documentSize().height();
    return b;
}

QString ReportPages::title() const {
    return body_->metaInformation(QTextDocument::DocumentTitle).simplified();
}

void ReportPages::paintBand(QPainter& painter, const Band& band, int page) const {
    if (band.html.isEmpty()) return;
    auto doc = newDocument(withNumbers(band.html, page + 1, pages_));
    doc->setTextWidth(paper_.width());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = QRectF(QPointF(0, 0), QSizeF(paper_.width(), band.height));
    doc->documentLayout()->draw(&painter, ctx);
}

void ReportPages::paintPage(QPainter& painter, int page) const {
    painter.save();
    paintBand(painter, header_, page);
    painter.restore();

    painter.save();
    painter.translate(0, bodyTop_);
    painter.setClipRect(QRectF(0, 0, paper_.width(), bodyHeight_), Qt::IntersectClip);
    painter.translate(0, -page * bodyHeight_);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = QRectF(0, page * bodyHeight_, paper_.width(), bodyHeight_);
    body_->documentLayout()->draw(&painter, ctx);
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
    for (int page = 0; page < pages_; ++page) {
        if (!ranges.isEmpty() && !ranges.contains(page + 1)) continue;
        if (!first) device->newPage();
        first = false;
        paintPage(painter, page);
    }
}

QImage ReportPages::pageImage(int page, const QSize& size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (page < 0 || page >= pages_) return image;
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
