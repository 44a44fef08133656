#include "reports/report_page_cuts.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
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

    // The text of each row of a table: from the top of its cells' first lines
    // to the bottom of their last; `joined` when a cell comes down from the
    // row above.
    struct RowText {
        double top = std::numeric_limits<double>::infinity();
        double bottom = -std::numeric_limits<double>::infinity();
        bool joined = false;
    };

    // Each cell is measured once: the layout finds a cell by a search.
    std::vector<RowText> rowTexts(const QTextTable& table) const {
        std::vector<RowText> texts(table.rows());
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (c > 0 && cell == table.cellAt(r, c - 1)) continue;
                const QTextBlock first = doc_.findBlock(cell.firstPosition());
                const QTextBlock last = doc_.findBlock(cell.lastPosition());
                const QRectF lastRect = layout_.blockBoundingRect(last);
                texts[r].bottom = std::max(texts[r].bottom, lastRect.bottom());
                if (r > 0 && cell == table.cellAt(r - 1, c)) {
                    texts[r].joined = true;
                    continue;
                }
                const double top =
                    first == last ? lastRect.top() : layout_.blockBoundingRect(first).top();
                texts[r].top = std::min(texts[r].top, top);
            }
        }
        return texts;
    }

    // Between the rows below the header; never between the header and the first row.
    void addRows(const QTextTable& table, double top) {
        const int rows = table.rows();
        const int headerRows = std::clamp(table.format().headerRowCount(), 0, rows - 1);
        const std::vector<RowText> texts = rowTexts(table);
        BodySlice header;
        if (headerRows > 0 && !texts[headerRows].joined) {
            const Cut below = boundary(table, texts[headerRows - 1], texts[headerRows]);
            if (below.y > top) header = {top, below.y, below.contentsEnd};
        }
        for (int r = headerRows + 1; r < rows; ++r) {
            if (texts[r].joined) continue;
            Cut between = boundary(table, texts[r - 1], texts[r]);
            between.header = header;
            cuts_.push_back(between);
        }
    }

    // Just below the line between two rows, so that it stays with the row
    // above. The text layout gives the contents of cells only: the line lies
    // half way between them, drawn up to half a pixel off as the table is put
    // on whole pixels.
    static Cut boundary(const QTextTable& table, const RowText& above, const RowText& below) {
        const double middle = (above.bottom + below.top) / 2;
        const QTextTableFormat format = table.format();
        const double border = format.border();
        if (border <= 0) return cut(middle);
        // Collapsed, one line lies on the boundary; else each row draws its own.
        const double line =
            format.borderCollapse() ? border / 2 : border + format.cellSpacing() / 2;
        return cut(middle + line + 0.5, middle - line - 0.5);
    }

    const QTextDocument& doc_;
    QAbstractTextDocumentLayout& layout_;
    std::vector<Cut> cuts_;
};

constexpr double kEpsilon = 0.5;  // of a pixel: a cut this close to the page top is no cut

}  // namespace

std::vector<BodyPage> cutPages(const QTextDocument& body, double pageHeight, double firstHeight) {
    const std::vector<Cut> cuts = CutFinder(body).find();
    const double end = body.documentLayout()->documentSize().height();
    std::vector<BodyPage> pages;
    BodyPage page;
    size_t next = 0;
    while (pages.empty() || page.body.top < end - kEpsilon) {
        // A header that leaves little room for rows is left out.
        if (page.header.height() > pageHeight / 2) page.header = {};
        const double room = pages.empty() ? firstHeight : pageHeight;
        const double limit = page.body.top + room - page.header.height();
        while (next < cuts.size() && cuts[next].y <= page.body.top + kEpsilon) ++next;
        const Cut* chosen = nullptr;  // the lowest that fits, or the first forced one
        for (size_t i = next; i < cuts.size() && cuts[i].y <= limit; ++i) {
            chosen = &cuts[i];
            if (chosen->forced) break;
        }
        BodyPage following;
        if (end <= limit && !(chosen && chosen->forced)) {
            page.body.bottom = page.body.contentsEnd = end;
        } else if (!chosen && pages.empty() && room < pageHeight) {
            page.body.bottom = page.body.contentsEnd = page.body.top;  // all on the next page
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
