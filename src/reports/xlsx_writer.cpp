#include "reports/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "core/display_format.h"

namespace {

constexpr double kMaxWidth = 80;  // characters; longer texts run over or wrap
constexpr double kMinWidth = 4;
constexpr double kCharFactor = 1.1;  // Cyrillic letters are wider than the digit a width counts

QString lxwMessage(lxw_error e) {
    return QString::fromUtf8(lxw_strerror(e));
}

QString displayFor(const QVariant& v, const QString& numFormat) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString("dd.MM.yyyy");
    if (isNumeric(v)) return formatNumber(v, numFormat.isEmpty() ? QString() : numFormat);
    return v.toString();
}

}  // namespace

size_t qHash(const CellStyle& s, size_t seed) {
    const int flags = int(s.bold) | int(s.border) << 1 | int(s.wrap) << 2 | int(s.center) << 3;
    return qHashMulti(seed, flags, s.numFormat);
}

QString excelNumberFormat(const QString& displayFormat) {
    QStringList sections = displayFormat.split(';');
    if (sections.size() == 1) return displayFormat;
    if (sections[1].isEmpty()) sections[1] = '-' + sections[0];
    if (sections.size() > 2 && sections[2].trimmed().isEmpty()) sections[2].clear();
    return sections.join(';');
}

XlsxWriter::XlsxWriter(const QString& path, Mode mode) : path_(path) {
    // Written under a plain name, then renamed: the library opens files by
    // their 8-bit name, which cannot carry Cyrillic everywhere.
    static QAtomicInt counter;
    const QString temp = QFileInfo(path).dir().filePath(QStringLiteral("~zelvant-%1-%2.xlsx")
                                                            .arg(QCoreApplication::applicationPid())
                                                            .arg(counter.fetchAndAddRelaxed(1)));
    tempPath_ = QFile::encodeName(temp);
    lxw_workbook_options options{};
    options.constant_memory = mode == Mode::Streaming ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(tempPath_.constData(), &options);
    if (!book_) throw std::runtime_error("Няма памет за нова таблица.");
    sheet_ = workbook_add_worksheet(book_, nullptr);
}

XlsxWriter::~XlsxWriter() {
    if (!book_) return;
    // Not closed: nothing is written, but the library's memory goes.
    lxw_workbook_free(book_);
}

lxw_format* XlsxWriter::format(const CellStyle& style) {
    if (lxw_format* f = formats_.value(style)) return f;
    lxw_format* f = workbook_add_format(book_);
    if (style.bold) format_set_bold(f);
    if (style.border) format_set_border(f, LXW_BORDER_THIN);
    if (style.wrap) format_set_text_wrap(f);
    if (style.center) format_set_align(f, LXW_ALIGN_CENTER);
    if (!style.numFormat.isEmpty()) format_set_num_format(f, style.numFormat.toUtf8().constData());
    formats_.insert(style, f);
    return f;
}

void XlsxWriter::check(int error) const {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(QStringLiteral("Грешка при създаване на таблицата: %1")
                                     .arg(lxwMessage(lxw_error(error)))
                                     .toStdString());
}

void XlsxWriter::measure(int col, const QString& text, bool wrapped) {
    // The longest line, or the longest word of a wrapped text.
    int chars = 0, run = 0;
    for (const QChar ch : text) {
        const bool breaks = wrapped ? ch.isSpace() : ch == '\n';
        run = breaks ? 0 : run + 1;
        chars = std::max(chars, run);
    }
    const double width = std::clamp(chars * kCharFactor + 1.5, kMinWidth, kMaxWidth);
    widths_[col] = std::max(widths_.value(col, 0), width);
}

void XlsxWriter::write(int row, int col, const QVariant& value, const CellStyle& style,
                       const QString& shown) {
    CellStyle s = style;
    const bool isDate =
        value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
    if (isDate && s.numFormat.isEmpty()) s.numFormat = "dd.mm.yyyy";
    lxw_format* f = format(s);
    if (value.isNull() || !value.isValid()) {
        if (s.border) check(worksheet_write_blank(sheet_, row, col, f));  // keeps the grid lines
        return;
    }
    measure(col, shown.isEmpty() ? displayFor(value, style.numFormat) : shown, s.wrap);
    if (isDate) {
        const QDateTime dt =
            value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        if (d.year() >= 1900) {
            lxw_datetime when{d.year(), d.month(),  d.day(),
                              t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
            check(worksheet_write_datetime(sheet_, row, col, &when, f));
            return;
        }
    }
    if (isNumeric(value) && value.typeId() != QMetaType::Bool) {
        check(worksheet_write_number(sheet_, row, col, value.toDouble(), f));
        return;
    }
    check(worksheet_write_string(sheet_, row, col, value.toString().toUtf8().constData(), f));
}

void XlsxWriter::merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                       const CellStyle& style) {
    check(worksheet_merge_range(sheet_, firstRow, firstCol, lastRow, lastCol,
                                text.toUtf8().constData(), format(style)));
}

void XlsxWriter::setRowHeight(int row, double points) {
    check(worksheet_set_row(sheet_, row, points, nullptr));
}

void XlsxWriter::fitColumns(int firstCol, int lastCol) {
    for (int c = firstCol; c <= lastCol; ++c)
        if (widths_.contains(c)) check(worksheet_set_column(sheet_, c, c, widths_[c], nullptr));
}

void XlsxWriter::close() {
    lxw_workbook* book = std::exchange(book_, nullptr);
    const lxw_error e = workbook_close(book);
    const QString temp = QFile::decodeName(tempPath_);
    if (e != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw std::runtime_error(QStringLiteral("Файлът %1 не може да бъде записан: %2")
                                     .arg(QDir::toNativeSeparators(path_), lxwMessage(e))
                                     .toStdString());
    }
    QFile::remove(path_);
    if (!QFile::rename(temp, path_)) {
        QFile::remove(temp);
        throw std::runtime_error(QStringLiteral("Файлът %1 не може да бъде записан.")
                                     .arg(QDir::toNativeSeparators(path_))
                                     .toStdString());
    }
}
