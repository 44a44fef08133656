#include "reports/report_sheet.h"

#include "reports/list_export.h"

namespace sheet {

namespace {

constexpr int kCaptionRow = 7;  // the title, the company block and a blank row above

void writeHeading(XlsxWriter& out, int lastColumn, const RegisterHeader& header,
                  const QString& title) {
    CellStyle bold;
    bold.bold = true;
    bold.center = true;
    out.merge(0, 0, 0, lastColumn, title, bold);
    const std::pair<const char*, QString> block[] = {
        {"Юридическо лице / едноличен търговец:", header.company},
        {"ЕИК:", header.eik},
        {"Документ по чл. 35 ЗУО:", header.permit.trimmed()},
        {"Адрес на площадката:", header.siteAddress},
    };
    int row = 2;
    for (const auto& [label, value] : block) {
        out.merge(row, 0, row, 1, QString::fromUtf8(label));
        out.merge(row, 2, row, lastColumn, value);
        ++row;
    }
}

}  // namespace

CellStyle cell(bool bold, const QString& numFormat) {
    CellStyle s;
    s.border = true;
    s.bold = bold;
    s.numFormat = numFormat;
    return s;
}

void writeTitled(const QString& path, const QStringList& captions, const RegisterHeader& header,
                 const QString& title, const QString& note,
                 const std::function<int(XlsxWriter&, int)>& body) {
    XlsxWriter out(path);
    CellStyle caption = cell(true);
    caption.wrap = true;
    caption.center = true;
    for (int c = 0; c < captions.size(); ++c) out.write(kCaptionRow, c, captions[c], caption);
    out.setRowHeight(kCaptionRow, 45);
    const int end = body(out, kCaptionRow + 1);
    const int last = int(captions.size()) - 1;
    out.fitColumns(0, last);
    writeHeading(out, last, header, title);
    if (!note.isEmpty()) out.write(end + 1, 0, note);
    out.close();
}

}  // namespace sheet
