#pragma once

#include <vector>

class QTextDocument;

// A band of the body, [top, bottom) in layout pixels. Its contents end at
// `contentsEnd`; below it only the line under a table row may follow, and
// nothing of the next row may be drawn, not even clipped (a PDF keeps it).
struct BodySlice {
    double top = 0, bottom = 0, contentsEnd = 0;
    double height() const { return bottom - top; }
    bool isEmpty() const { return bottom <= top; }
};

// What one page shows of the body: the header rows of a table that goes on
// from the page before (empty if none), then its own part of the body.
struct BodyPage {
    BodySlice header;
    BodySlice body;
};

// Cuts a body laid out as one long page into pages of `pageHeight`: between
// blocks, between lines of text and between table rows (a row that fits a
// page is never split), and where the template asks for a page break. A table
// that goes on to the next page repeats its header rows there. The first page
// has `firstHeight` left (the body starts below something else there); when
// nothing fits in it, the first page is empty.
std::vector<BodyPage> cutPages(const QTextDocument& body, double pageHeight, double firstHeight);
