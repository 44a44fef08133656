/*
 * The constructor does all the reading: it has unzip print three XML members of the package and
 * streams through each once, keeping the results in the object's hashes and lists. The shared
 * strings and the styles are read before the sheet's cells, which refer to both by position. A
 * cell's text is resolved while parsing, its style only when asked for. The query methods then
 * work from memory, and a missing cell reads as an empty one.
 */
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// A member of the package; an optional one may be missing (empty then).
QByteArray unzipMember(const QString& path, const QString& member, bool optional = false) {
    constexpr int kNoSuchMember = 11;
    QProcess p;
    p.start("unzip", {"-p", path, member});
    p.waitForFinished(30000);
    // A failure here is non-fatal, so whatever unzip printed is still returned and parsed.
    if (!(optional && p.exitCode() == kNoSuchMember)) {
        EXPECT_EQ(p.exitCode(), 0) << "unzip " << member.toStdString();
    }
    return p.readAllStandardOutput();
}

// Formats every writer uses by number instead of naming them.
QString builtinFormat(int id) {
    static const QHash<int, QString> known{{0, "General"}, {1, "0"},        {2, "0.00"},
                                           {3, "#,##0"},   {4, "#,##0.00"}, {14, "m/d/yy"}};
    return known.value(id, QString("builtin %1").arg(id));
}

// Cells refer to these strings by index, so each si adds exactly one entry, even an empty one.
// Formatted text is split into several t runs: "AB" and "C" within one si become the single entry
// "ABC".
QStringList sharedStrings(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") {
            inSi = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == u"t" && inSi) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == u"si") {
            inSi = false;
            out << current;
        }
    }
    return out;
}

}  // namespace

QString XlsxSheet::columnName(int column) {
    QString name;
    // There is no zero digit, hence the column - 1. For 28, 27 % 26 = 1 gives "B" and 27 / 26 = 1
    // gives "A", so "AB"; 26 gives "Z" and stops. Zero or less gives an empty name.
    for (; column > 0; column = (column - 1) / 26) name.prepend(QChar('A' + (column - 1) % 26));
    return name;
}

XlsxSheet::XlsxSheet(const QString& path) {
    const QStringList strings = sharedStrings(unzipMember(path, "xl/sharedStrings.xml", true));

    // Styles: number formats, bold fonts, borders, alignment per cell format.
    QHash<int, QString> formats;
    QVector<bool> boldFonts, borders;
    QXmlStreamReader st(unzipMember(path, "xl/styles.xml"));
    // The same element names also occur elsewhere in the styles, such as font in dxfs and xf in
    // cellStyleXfs. Counting those would shift the indices that cells and formats use, so entries
    // count only inside their own section.
    QString section;
    while (!st.atEnd()) {
        st.readNext();
        if (!st.isStartElement()) {
            if (st.isEndElement() &&
                (st.name() == u"fonts" || st.name() == u"borders" || st.name() == u"cellXfs"))
                section.clear();
            continue;
        }
        const auto n = st.name();
        const auto a = st.attributes();
        if (n == u"numFmt") {
            formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        } else if (n == u"fonts" || n == u"borders" || n == u"cellXfs") {
            section = n.toString();
        } else if (section == "fonts" && n == u"font") {
            boldFonts << false;
        } else if (section == "fonts" && n == u"b") {
            boldFonts.last() = true;
        } else if (section == "borders" && n == u"border") {
            borders << false;
        } else if (section == "borders" && n == u"left" && a.hasAttribute("style")) {
            // The left edge alone decides, and only "thin" counts as a border.
            borders.last() = a.value("style") == u"thin";
        } else if (section == "cellXfs" && n == u"xf") {
            Style s;
            const int fmt = a.value("numFmtId").toInt();
            // A format defined in the file wins over the built-in table.
            s.numFormat = formats.contains(fmt) ? formats[fmt] : builtinFormat(fmt);
            s.bold = boldFonts.value(a.value("fontId").toInt());
            s.border = borders.value(a.value("borderId").toInt());
            styles_ << s;
        } else if (section == "cellXfs" && n == u"alignment") {
            // The alignment is nested in its xf, so it belongs to the style appended last.
            styles_.last().wrap = a.value("wrapText") == u"1";
            styles_.last().align = a.value("horizontal").toString();
        }
    }

    QXmlStreamReader r(unzipMember(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto n = r.name();
        const auto a = r.attributes();
        if (n == u"col") {
            // One col element can cover a range: min 2 and max 4 set the width of columns 2, 3 and
            // 4.
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                widths_[c] = a.value("width").toDouble();
        } else if (n == u"row") {
            lastRow_ = a.value("r").toInt();
            if (a.hasAttribute("ht")) rowHeights_[lastRow_] = a.value("ht").toDouble();
        } else if (n == u"c") {
            ref = a.value("r").toString();
            Cell c;
            // A cell without a t attribute is numeric by the format's default.
            c.type = a.hasAttribute("t") ? a.value("t").toString() : "n";
            c.style = a.value("s").toInt();
            cells_[ref] = c;
        } else if (n == u"v") {
            // The v element carries no reference of its own; ref still names the enclosing cell,
            // whose type is already stored.
            Cell& c = cells_[ref];
            const QString v = r.readElementText();
            c.value = c.type == "s" ? strings.value(v.toInt()) : v;
        } else if (n == u"t") {
            cells_[ref].value += r.readElementText();  // inline text
        } else if (n == u"mergeCell") {
            merges_ << a.value("ref").toString();
        }
    }
}

bool XlsxSheet::isNumber(const QString& ref) const {
    // A blank cell that only has formatting is also of type "n", so the value must be present too.
    return has(ref) && cells_[ref].type == "n" && !cells_[ref].value.isEmpty();
}

XlsxSheet::Style XlsxSheet::style(const QString& ref) const {
    return styles_.value(cells_.value(ref).style);
}

QStringList XlsxSheet::row(int row, int columns) const {
    QStringList out;
    for (int c = 1; c <= columns; ++c) out << text(columnName(c) + QString::number(row));
    return out;
}
