#include "reports/report_page_cuts.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A place where the body may go on to the next page.
struct Cut {
    double y = 0;
    double contentsEnd = 0;  // of the page above
    BodySlice header;        // repeated on the next page
    bool forced = false;     // the template asks for a page break here
};

// The places in document order. Only the root frame's own blocks and its
// tables' rows count: a nested table goes with the row that holds it.
class CutFinder {
public:
    explicit CutFinder(const QTextDocument& doc) : doc_(doc), layout_(*doc.documentLayout()) {}

    std::vector<Cut> find() {
        bool breakNext = false;
        double lastBottom = 0;
        for (auto it = doc_.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                // A frame always stands between two blocks: its edges are theirs.
                const auto policy = frame->frameFormat().pageBreakPolicy();
                if (policy & QTextFormat::PageBreak_AlwaysBefore) add(lastBottom, true);
                if (auto* table = qobject_cast<QTextTable*>(frame)) addRows(*table, lastBottom);
                breakNext = policy & QTextFormat::PageBreak_AlwaysAfter;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const QRectF rect = layout_.blockBoundingRect(block);
            const auto policy = block.blockFormat().pageBreakPolicy();
            add(rect.top(), breakNext || (policy & QTextFormat::PageBreak_AlwaysBefore));
            const QTextLayout* text = block.layout();
            for (int i = 1; i < text->lineCount(); ++i)
                add(rect.top() + text->lineAt(i).y() - text->boundingRect().top());
            breakNext = policy & QTextFormat::PageBreak_AlwaysAfter;
            lastBottom = rect.bottom();
        }
        std::stable_sort(cuts_.begin(), cuts_.end(),
                         [](const Cut& a, const Cut& b) { return a.y < b.y; });
        return std::move(cuts_);
    }

private:
    static Cut cut(double y, double contentsEnd) { return {y, contentsEnd, BodySlice(), false}; }
    static Cut cut(double y) { return cut(y, y); }
    void add(double y, bool forced = false) {
        cuts_.push_back(cut(y));
        cuts_.back().forced = forced;
    }

    // Between the rows below the header; never between the header and the first row.
    void addRows(QTextTable& table, double top) {
        const int rows = table.rows();
        const int headerRows = std::clamp(table.format().headerRowCount(), 0, rows - 1);
        BodySlice header;
        if (headerRows > 0) {
            const Cut below = boundary(table, headerRows);
            if (below.y > top) header = {top, below.y, below.contentsEnd};
        }
        for (int r = headerRows + 1; r < rows; ++r) {
            Cut between = boundary(table, r);
            between.header = header;
            if (!std::isnan(between.y)) cuts_.push_back(between);
        }
    }

    // Just below the line between rows r-1 and r, so that it stays with the
    // row above; NaN when a cell spans both rows. The text layout gives the
    // contents of cells only: the line lies half way between them, drawn up to
    // half a pixel off as the table is put on whole pixels.
    Cut boundary(QTextTable& table, int r) const {
        double above = -std::numeric_limits<double>::infinity();
        double below = std::numeric_limits<double>::infinity();
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r) return cut(std::numeric_limits<double>::quiet_NaN());
            below = std::min(below, blockRect(cell.firstPosition()).top());
            above = std::max(above, blockRect(table.cellAt(r - 1, c).lastPosition()).bottom());
        }
        const double middle = (above + below) / 2;
        const QTextTableFormat format = table.format();
        const double border = format.border();
        if (border <= 0) return cut(middle);
        // Collapsed, one line lies on the boundary; else each row draws its own.
        const double line =
            format.borderCollapse() ? border / 2 : border + format.cellSpacing() / 2;
        return cut(middle + line + 0.5, middle - line - 0.5);
    }

    QRectF blockRect(int position) const {
        return layout_.blockBoundingRect(doc_.findBlock(position));
    }

    const QTextDocument& doc_;
    QAbstractTextDocumentLayout& layout_;
    std::vector<Cut> cuts_;
};

constexpr double kEpsilon = 0.5;  // of a pixel: a cut this close to the page top is no cut

}  // namespace

std::vector<BodyPage> cutPages(const QTextDocument& body, double pageHeight) {
    const std::vector<Cut> cuts = CutFinder(body).find();
    const double end = body.documentLayout()->documentSize().height();
    std::vector<BodyPage> pages;
    BodyPage page;
    size_t next = 0;
    while (pages.empty() || page.body.top < end - kEpsilon) {
        // A header that leaves little room for rows is left out.
        if (page.header.height() > pageHeight / 2) page.header = {};
        const double limit = page.body.top + pageHeight - page.header.height();
        while (next < cuts.size() && cuts[next].y <= page.body.top + kEpsilon) ++next;
        const Cut* chosen = nullptr;  // the lowest that fits, or the first forced one
        for (size_t i = next; i < cuts.size() && cuts[i].y <= limit; ++i) {
            chosen = &cuts[i];
            if (chosen->forced) break;
        }
        BodyPage following;
        if (end <= limit && !(chosen && chosen->forced)) {
            page.body.bottom = page.body.contentsEnd = end;
        } else if (chosen) {
            page.body.bottom = chosen->y;
            page.body.contentsEnd = chosen->contentsEnd;
            following.header = chosen->header;
        } else {
            // One row taller than a page: cut it where it must.
            page.body.bottom = page.body.contentsEnd = limit;
        }
        following.body.top = page.body.bottom;
        pages.push_back(page);
        page = following;
    }
    return pages;
}
