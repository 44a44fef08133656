#include "reports/report.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <cmath>
#include <kainjow/mustache.hpp>
#include <limits>

#include "core/amount_in_words.h"
#include "core/dataset.h"
#include "core/display_format.h"

namespace mu = kainjow::mustache;

namespace {

// The layout works in CSS pixels: 96 per inch, whatever the screen.
constexpr int kLayoutDpi = 96;
const QString kBreak = QStringLiteral("&#13;&#10;");

std::string s(const QString& text) {
    return text.toStdString();
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Values are plain text: escaped for HTML, their line breaks kept.
std::string escapeValue(const std::string& raw) {
    QString text = q(raw);
    text.replace(kBreak, QStringLiteral("\n"))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = text.toHtmlEscaped().replace('\'', QStringLiteral("&#39;"));
    text.replace('\n', QStringLiteral("<br>"));
    return s(text);
}

bool isDate(const QVariant& v) {
    const int type = v.metaType().id();
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

QDate dateOf(const QVariant& v) {
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

bool hasValue(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    if (isNumeric(v)) return v.toDouble() != 0;
    if (isDate(v)) return dateOf(v).isValid();
    return !v.toString().trimmed().isEmpty();
}

void addNumber(mu::data& obj, const QString& name, const QVariant& v) {
    obj.set(s(name + "_0"), s(formatNumber(v, "0")));
    obj.set(s(name + "_2"), s(formatNumber(v, "0.00")));
    obj.set(s(name + "_3"), s(formatNumber(v, "0.000")));
    obj.set(s(name + "_5"), s(formatNumber(v, "0.00###")));
    obj.set(s("neg_" + name), mu::data(v.toDouble() < 0));
    obj.set(s("pos_" + name), mu::data(v.toDouble() > 0));
}

void addField(mu::data& obj, const QString& name, const QVariant& v) {
    obj.set(s(name), s(displayText(v)));
    obj.set(s("has_" + name), mu::data(hasValue(v)));
    if (isNumeric(v)) addNumber(obj, name, v);
    if (isDate(v)) obj.set(s(name + "_d"), s(dateOf(v).toString("dd.MM.yyyy")));
}

mu::data rowData(const DataSet& ds, int row) {
    mu::data obj{mu::data::type::object};
    for (const QString& field : ds.fieldNames()) addField(obj, field, ds.valueAt(row, field));
    return obj;
}

class Parser {
public:
    explicit Parser(const QString& text) : t_(text) {}
    double parse() {
        skip();
        if (pos_ >= t_.size()) return 0;
        const double v = sum();
        skip();
        return ok_ && pos_ == t_.size() ? v : std::numeric_limits<double>::quiet_NaN();
    }

private:
    void skip() {
        while (pos_ < t_.size() && (t_[pos_].isSpace() || t_[pos_] == QChar(0xA0))) ++pos_;
    }
    bool take(QChar c) {
        skip();
        if (pos_ < t_.size() && t_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    double sum() {
        double v = product();
        for (;;) {
            if (take('+'))
                v += product();
            else if (take('-'))
                v -= product();
            else
                return v;
        }
    }
    double product() {
        double v = unary();
        for (;;) {
            if (take('*'))
                v *= unary();
            else if (take('/'))
                v /= unary();
            else
                return v;
        }
    }
    double unary() {
        if (take('-')) return -unary();
        if (take('+')) return unary();
        if (take('(')) {
            const double v = sum();
            if (!take(')')) ok_ = false;
            return v;
        }
        skip();
        const int start = pos_;
        while (pos_ < t_.size() && (t_[pos_].isDigit() || t_[pos_] == '.' || t_[pos_] == ','))
            ++pos_;
        bool ok = false;
        const double v = t_.mid(start, pos_ - start).replace(',', '.').toDouble(&ok);
        if (!ok) ok_ = false;
        return v;
    }

    QString t_;
    int pos_ = 0;
    bool ok_ = true;
};

// A function of the template: its section is rendered, read as an expression
// and the number given to fn.
mu::data function(std::function<QString(double)> fn) {
    return mu::lambda2{[fn](const std::string& text, const mu::renderer& render) {
        const double x = evaluateExpression(q(render(text)));
        return std::isfinite(x) ? escapeValue(s(fn(x))) : std::string();
    }};
}

}  // namespace

double evaluateExpression(const QString& text) {
    return Parser(text).parse();
}

Report::Report() : doc_(std::make_unique<QTextDocument>()) {}

Report::~Report() = default;

bool Report::loadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        template_.clear();
        return false;
    }
    template_ = QString::fromUtf8(file.readAll());
    return true;
}

bool Report::saveToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(template_.toUtf8());
    return file.commit();
}

namespace {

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

}  // namespace

QStringList Report::pictureNames() const {
    QStringList names;
    auto it = imgTag().globalMatch(template_);
    while (it.hasNext()) {
        const QString name = attribute(it.next().captured(), "name");
        if (!name.isEmpty() && !names.contains(name)) names << name;
    }
    return names;
}

bool Report::loadPicture(const QString& name, const QString& file) {
    QImage image(file);
    if (image.isNull()) return false;
    pictures_[name] = image;
    return true;
}

QString Report::reportName() const {
    if (!reportName_.isEmpty()) return reportName_;
    return doc_->metaInformation(QTextDocument::DocumentTitle).simplified();
}

QString Report::renderHtml() const {
    error_.clear();
    mu::mustache tmpl(s(template_));
    if (!tmpl.is_valid()) {
        error_ = q(tmpl.error_message());
        return QStringLiteral("<p>%1</p>").arg(error_.toHtmlEscaped());
    }
    tmpl.set_custom_escape(escapeValue);

    mu::data root{mu::data::type::object};
    for (auto it = variables_.cbegin(); it != variables_.cend(); ++it) {
        root.set(s(it.key()), s(it.value()));
        root.set(s("has_" + it.key()), mu::data(!it.value().trimmed().isEmpty()));
    }
    if (master_ && master_->isActive() && master_->currentRow() >= 0)
        root.set("frxMaster", rowData(*master_, master_->currentRow()));
    mu::data rows{mu::data::type::list};
    QHash<QString, double> sums;
    if (detail_ && detail_->isActive()) {
        for (int r = 0; r < detail_->rowCount(); ++r) {
            mu::data row = rowData(*detail_, r);
            row.set("_LINE", s(QString::number(r + 1)));
            rows.push_back(row);
            for (const QString& field : detail_->fieldNames()) {
                const QVariant v = detail_->valueAt(r, field);
                if (isNumeric(v)) sums[field] += v.toDouble();
            }
        }
    }
    root.set("frxDetail", rows);
    mu::data totals{mu::data::type::object};
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) addField(totals, it.key(), it.value());
    root.set("frxDetailSum", totals);

    root.set("watermark", s(QString::number(watermark_)));
    root.set("has_watermark", mu::data(watermark_ == 1 || watermark_ == 2));
    root.set("watermark_text", watermark_ == 1   ? s(QStringLiteral("ОРИГИНАЛ"))
                               : watermark_ == 2 ? s(QStringLiteral("КОПИЕ"))
                                                 : std::string());
    root.set("today", s(QDate::currentDate().toString("dd.MM.yyyy")));
    root.set("slovom", function([](double x) { return AmountInWords(x); }));
    root.set("slovom1", function([](double x) { return NumberInWords(formatNumber(x, "0")); }));
    root.set("fmt0", function([](double x) { return formatNumber(x, "0"); }));
    root.set("fmt2", function([](double x) { return formatNumber(x, "0.00"); }));
    root.set("fmt3", function([](double x) { return formatNumber(x, "0.000"); }));
    root.set("fmt10", function([](double x) { return formatNumber(x, "0000000000"); }));

    const std::string out = tmpl.render(root);
    if (!tmpl.is_valid()) {
        error_ = q(tmpl.error_message());
        return QStringLiteral("<p>%1</p>").arg(error_.toHtmlEscaped());
    }
    return q(out);
}

namespace {

// A paint device of fixed resolution for the layout, so pages look the same
// on every screen.
QPaintDevice* layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

}  // namespace

void Report::prepare() {
    QString html = renderHtml();
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    QFont font;
    font.setFamilies({"DejaVu Sans", "Arial", "Liberation Sans"});
    font.setPointSizeF(10);
    doc->setDefaultFont(font);

    // Picture objects: the loaded image, else what the template gives, else nothing.
    QString out;
    int last = 0;
    auto it = imgTag().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString tag = m.captured();
        const QString name = attribute(tag, "name");
        if (pictures_.contains(name)) {
            const QUrl url(QStringLiteral("picture:%1").arg(name));
            doc->addResource(QTextDocument::ImageResource, url, pictures_.value(name));
            static const QRegularExpression src(
                QStringLiteral("\\bsrc\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                QRegularExpression::CaseInsensitiveOption);
            tag.remove(src);
            tag.insert(4, QStringLiteral(" src=\"%1\"").arg(url.toString()));
        } else if (attribute(tag, "src").isEmpty()) {
            tag.clear();
        }
        out += html.mid(last, m.capturedStart() - last) + tag;
        last = m.capturedEnd();
    }
    out += html.mid(last);

    doc->setHtml(out);
    const QRectF paint = pageLayout().paintRect(QPageLayout::Inch);
    doc->setPageSize(QSizeF(paint.width() * kLayoutDpi, paint.height() * kLayoutDpi));
    doc_ = std::move(doc);
}

QPageLayout Report::pageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

void Report::print(QPagedPaintDevice* device) const {
    doc_->print(device);
}

bool Report::exportPdf(const QString& file) const {
    QFile::remove(file);
    {
        QPdfWriter writer(file);
        writer.setPageLayout(pageLayout());
        writer.setResolution(300);
        writer.setTitle(reportName());
        writer.setCreator(QStringLiteral("Zelvant"));
        print(&writer);
    }
    return QFileInfo(file).size() > 0;
}
