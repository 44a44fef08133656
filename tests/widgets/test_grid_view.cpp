/*
 * Exercises GridView against a live DataSet on a test database, checking both its query methods
 * and the pixels it draws. Each fixture gives the data set its SQL in SetUp; a test then inserts
 * records straight through the connection, opens the data set, binds it to the grid and waits for
 * the window. Records inserted that way stay unknown to the data set until it is opened again. Two
 * row numberings run through the tests: data set rows, which callbacks and selections use, and
 * view rows, which shift with filters, sorting and grouping; viewRow() and dataSetRow() convert
 * between them.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "core/app_globals.h"
#include "core/dataset.h"
#include "test_db.h"
#include "widgets/grid_view.h"

namespace {

// A NULL converts to 0 and so reads as "не". Used as the filter text of ANUL, it folds the column
// into two choices whatever else is stored there.
QString yesNo(const QVariant& v) {
    return v.toInt() == 1 ? "да" : "не";
}

// Pixels of the image inside the rectangle that satisfy the predicate.
template <typename Pred>
int countPixels(const QImage& image, const QRect& rect, Pred pred) {
    int n = 0;
    // Clipping keeps pixel() inside the image. A rectangle wholly outside gives an empty
    // intersection, so the loops do not run and the result is 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += pred(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

// Lightness runs from 0 to 255. The work area colour used below, F0FBFF, has (255 + 240) / 2 =
// 247, so the background stays far above the limit and just dark text counts.
bool isDark(const QColor& c) {
    return c.lightness() < 110;
}

}  // namespace

// Fixture for the flat list of documents. SetUp opens nothing: a test adds its records first and
// then calls showGrid(), which opens the data set and binds the grid.
class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ORDER BY ID is what lets the tests treat data set row n as the n-th inserted document,
        // that is ids[n].
        docs.setSelectSql(
            "SELECT ID, DOCNUM, DOCDATE, CNAME, PAYSUM, ANUL, CISFIRMA, DOCTEXT FROM DOC "
            "WHERE DOCVOID=0 ORDER BY ID");
        docs.setRefreshSql(
            "SELECT ID, DOCNUM, DOCDATE, CNAME, PAYSUM, ANUL, CISFIRMA, DOCTEXT FROM DOC "
            "WHERE ID=:ID");
        // CNAME, PAYSUM and ANUL are the columns an edit can write back. A test that edits another
        // field and reads it back from the database has to extend this statement first.
        docs.setModifySql(
            "UPDATE DOC SET CNAME=:CNAME, PAYSUM=:PAYSUM, ANUL=:ANUL WHERE ID=:OLD_ID");
        docs.setInsertSql(
            "INSERT INTO DOC (ID, SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME, PAYSUM) "
            "VALUES (:ID, 1, 0, :DOCNUM, :DOCDATE, :CNAME, :PAYSUM)");
        docs.setGenerator("GEN_DOC_ID");
        // The declared widths of the visible columns add up to 70+40+80+150+90+40+40 = 510 pixels,
        // which leaves slack when columns grow to fit their content.
        grid.resize(760, 360);
    }

    // Inserts past the data set and returns the new key. An invalid QVariant as the sum is stored
    // as NULL, and so is an empty text, which gives the tests their records without a sum or a
    // preview line.
    qint64 addDoc(int number, const QString& name, const QVariant& sum, int anul = 0, int firma = 0,
                  const QString& text = {}) {
        return dm->InsertReturningId(
            "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME, PAYSUM, ANUL, CISFIRMA, "
            "DOCTEXT) VALUES (1, 0, ?, ?, ?, ?, ?, ?, ?) RETURNING ID",
            {number, today, name, sum, anul, firma, text.isEmpty() ? QVariant() : text});
    }

    // The expected numbers in most tests come from these records. Sums are 10.5, NULL, 2.25 and 0,
    // in total 12.75; row 2 is annulled; rows 1 and 3 are firms; rows 0 and 2 share a name and
    // have a text. The keys are appended to ids, so a repeated call needs ids cleared first.
    void addFourDocs() {
        ids << addDoc(1, "Иван Петров", 10.5, 0, 0, "Черни метали от двора")
            << addDoc(2, "Мария Колева", QVariant(), 0, 1)
            << addDoc(3, "Иван Петров", 2.25, 1, 0, "Анулиран по молба на клиента")
            << addDoc(4, "Стоян Димов", 0.0, 0, 1);
    }

    // The order of the columns matters: several tests address CNAME by the literal index 3. The
    // button callbacks capture the fixture, so the grid must not run them after it is gone.
    QVector<GridColumn> columns() {
        QVector<GridColumn> cols;
        GridColumn printed{"ID", "Отпечатан", 70};
        printed.text = [](const DataSet& ds, int row) {
            return "№" + ds.valueAt(row, "ID").toString();
        };
        // Records the key of the data set's current record, not of a row passed in. The list is
        // therefore right only if the grid moves the data set to the clicked row before it runs
        // the callback.
        printed.onButton = [this] { buttonRuns << docs.value("ID").toLongLong(); };
        cols << printed;
        GridColumn number{"DOCNUM", "№", 40};
        number.footer = GridColumn::Footer::Count;
        cols << number << GridColumn{"DOCDATE", "дата", 80};
        cols << GridColumn{"CNAME", "Доставчик", 150};
        GridColumn sum{"PAYSUM", "Сума /лв/", 90};
        // The sections stand for positive, negative and zero values. The last one is a space, so
        // 0.0 shows blank just as NULL does, while 2.25 shows as "2.25" and 10.5 as "10.50".
        sum.format = "0.00;; ";
        sum.footer = GridColumn::Footer::Sum;
        cols << sum;
        GridColumn firma{"CISFIRMA", "ЮЛ", 40};
        // No filter text is set here, yet the filter list of a check box column is expected to
        // offer "не" and "да".
        firma.checkBox = true;
        cols << firma;
        GridColumn anul{"ANUL", "Ан", 40};
        anul.buttonOnly = true;
        // A button-only cell has no text of its own, so the filter list takes its wording from
        // this function.
        anul.filterText = yesNo;
        anul.onButton = [this] { annulRuns << docs.value("ID").toLongLong(); };
        cols << anul;
        GridColumn text{"DOCTEXT", "Текст", 80};
        text.visible = false;
        cols << text;
        return cols;
    }

    // Besides the first display it serves to bind the grid again after the table was refilled.
    // Waiting for the exposed window matters because clicks and cell rectangles need finished
    // geometry. A failed ASSERT leaves this helper alone, not the calling test, and it requires
    // the void return type.
    void showGrid() {
        docs.open();
        grid.setDataSet(&docs, columns());
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Takes a data set row and answers in viewport coordinates, so clicks on the point must go to
    // view()->viewport(). The row has to pass the current filter to have a cell.
    QPoint cellCenter(int row, const QString& field) {
        const int c = grid.model()->columnOf(field);
        QTreeView* v = grid.view();
        return v->visualRect(v->model()->index(grid.viewRow(row), c)).center();
    }

    // Taken once per test, so its records share one date even if midnight passes meanwhile.
    QDate today = QDate::currentDate();
    // The declaration order is needed: the connection comes from db, the data set from the
    // connection. Destruction runs the other way, so the grid goes before the data set it shows,
    // and that before its connection.
    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
    DataSet docs{*dm};
    GridView grid;
    QList<qint64> ids, buttonRuns, annulRuns;
};

// The footer switches to the selection from two selected rows up; with none or one it covers the
// rows that pass the filter.
TEST_F(GridViewTest, FooterCoversAllRowsOrOnlySeveralSelected) {
    addFourDocs();
    showGrid();
    struct Case {
        QList<int> selected;
        const char* count;
        const char* sum;
    };
    // In the last case 10.5 + 2.25 + 0 equals the total of the whole list, so there the count of 3
    // is what shows that the selection was used. Rows 1 and 3 give NULL + 0 = 0, which the format
    // turns into an empty text.
    const Case cases[] = {
        {{}, "4", "12.75"},      // the empty sum is ignored
        {{2}, "4", "12.75"},     // one selected row: still the whole list
        {{0, 1}, "2", "10.50"},  // NULL among the selected
        {{1, 3}, "2", ""},       // a zero sum shows blank
        {{0, 2, 3}, "3", "12.75"},
    };
    for (const Case& c : cases) {
        // selectRow() adds to the selection, so each case has to start from an empty one.
        grid.clearSelection();
        for (int row : c.selected) grid.selectRow(row);
        EXPECT_EQ(grid.selectedRows(), c.selected);
        EXPECT_EQ(grid.footerText("DOCNUM"), c.count) << c.selected.size();
        EXPECT_EQ(grid.footerText("PAYSUM"), c.sum) << c.selected.size();
    }
    grid.clearSelection();
    // Leaves rows 0 and 2, whose sum 10.5 + 2.25 again equals the full total; the count of 2
    // proves that filtered rows are left out.
    grid.setFilterValue("CNAME", "Иван Петров");
    EXPECT_EQ(grid.footerText("DOCNUM"), "2");
    EXPECT_EQ(grid.footerText("PAYSUM"), "12.75");

    int computed = 0;
    // Setting the function must not call it: the first footerText() has to see 1. Painting calls
    // it again an unspecified number of times, hence the loose check after the grab.
    grid.setFooterText("CNAME", [&] { return QString("партида %1").arg(++computed); });
    EXPECT_EQ(grid.footerText("CNAME"), "партида 1");
    grid.grab();  // the footer is drawn with a fresh value
    EXPECT_GT(computed, 1);
}

// Walks one sum through edit, post, append and cancel, reading the footer in between. A footer
// value held from an earlier read must not survive a change of the data.
TEST_F(GridViewTest, FooterFollowsEditsOfTheDataSet) {
    addFourDocs();
    showGrid();
    EXPECT_EQ(grid.footerText("PAYSUM"), "12.75");  // kept, then the changed row read again
    docs.setCurrentRow(1);
    docs.edit();
    // Not posted yet, but the footer already counts it: 12.75 + 7 = 19.75. Setting the field back
    // to NULL takes the 7 out again.
    docs.setValue("PAYSUM", 7.0);
    EXPECT_EQ(grid.footerText("PAYSUM"), "19.75");
    docs.setValue("PAYSUM", QVariant());
    EXPECT_EQ(grid.footerText("PAYSUM"), "12.75");
    docs.setValue("PAYSUM", 7.0);
    docs.post();
    EXPECT_EQ(grid.footerText("PAYSUM"), "19.75");
    // The pending record raises the count to 5 at once. Cancelling drops it together with its 1.0
    // and leaves the 7 posted before, so the sum is 19.75 and not 12.75.
    docs.append();
    docs.setValue("DOCNUM", 5);
    docs.setValue("PAYSUM", 1.0);
    EXPECT_EQ(grid.footerText("DOCNUM"), "5");
    docs.cancel();
    EXPECT_EQ(grid.footerText("DOCNUM"), "4");
    EXPECT_EQ(grid.footerText("PAYSUM"), "19.75");
}

TEST_F(GridViewTest, FilterListsAndFiltering) {
    addFourDocs();
    showGrid();
    // The order follows the stored values, 0 before 1, and not the alphabet, which would put "да"
    // first.
    EXPECT_EQ(grid.filterValues("ANUL"), (QStringList{"не", "да"}));
    EXPECT_EQ(grid.filterValues("CISFIRMA"), (QStringList{"не", "да"}));
    EXPECT_EQ(grid.filterValues("CNAME"),
              (QStringList{"Иван Петров", "Мария Колева", "Стоян Димов"}));
    // Ordered as numbers: as text "10.50" would come before "2.25". NULL and zero fold into the
    // single blank entry at the front.
    EXPECT_EQ(grid.filterValues("PAYSUM"), (QStringList{GridView::kBlankValue, "2.25", "10.50"}));

    struct Case {
        const char* field;
        QString value;
        QList<int> rows;
    };
    const Case cases[] = {
        {"ANUL", "да", {2}},
        {"ANUL", "не", {0, 1, 3}},
        {"CISFIRMA", "да", {1, 3}},
        {"PAYSUM", GridView::kBlankValue, {1, 3}},  // NULL and zero both show blank
        {"CNAME", "Иван Петров", {0, 2}},
    };
    for (const Case& c : cases) {
        // Filters of different columns add up, so a leftover from the previous case would narrow
        // this one.
        grid.clearFilters();
        EXPECT_FALSE(grid.hasActiveFilter());
        grid.setFilterValue(c.field, c.value);
        EXPECT_TRUE(grid.hasActiveFilter());
        QList<int> shown;
        for (int vr = 0; vr < grid.viewRowCount(); ++vr) shown << grid.dataSetRow(vr);
        EXPECT_EQ(shown, c.rows) << c.field << " " << c.value.toStdString();
    }
    // Filters of several columns all apply.
    grid.setFilterValue("CNAME", "Иван Петров");
    // The name allows rows 0 and 2, the flag rows 0, 1 and 3; row 0 is what they have in common.
    grid.setFilterValue("ANUL", "не");
    EXPECT_EQ(grid.viewRowCount(), 1);
    EXPECT_EQ(grid.dataSetRow(0), 0);
    grid.clearFilters();
    EXPECT_EQ(grid.viewRowCount(), 4);
}

TEST_F(GridViewTest, FilterMenuFromTheHeaderButton) {
    addFourDocs();
    showGrid();
    QSignalSpy changed(&grid, &GridView::filterChanged);
    // Opens the menu with a real click, picks the entry whose data equals the value and triggers
    // it. The button rectangle is in the coordinates of the header's viewport. The click has to
    // return with the menu still open, or the lookup by object name would find nothing.
    const auto choose = [&](const QString& field, const QString& value) {
        const QRect button = grid.filterButtonRect(field);
        ASSERT_FALSE(button.isEmpty());
        QTest::mouseClick(grid.view()->header()->viewport(), Qt::LeftButton, {}, button.center());
        auto* menu = grid.findChild<QMenu*>("filterMenu");
        ASSERT_NE(menu, nullptr);
        QStringList offered;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            offered << a->data().toString();
            if (a->data().toString() == value) chosen = a;
        }
        EXPECT_EQ(offered.first(), GridView::kAllValues);
        ASSERT_NE(chosen, nullptr) << offered.join('|').toStdString();
        chosen->trigger();
        menu->close();
        // The next call looks the menu up by the same name, so a menu left behind could be found
        // in place of the new one.
        delete menu;
    };
    choose("ANUL", "да");
    EXPECT_EQ(grid.filterValue("ANUL"), "да");
    EXPECT_EQ(grid.viewRowCount(), 1);
    choose("ANUL", GridView::kAllValues);
    EXPECT_FALSE(grid.hasActiveFilter());
    EXPECT_EQ(grid.viewRowCount(), 4);
    // One signal for each of the two choices; opening the menu must not count as a change.
    EXPECT_EQ(changed.count(), 2);

    grid.setFilteringAllowed(false);
    EXPECT_TRUE(grid.filterButtonRect("ANUL").isEmpty());
}

// The name filter shows rows 0 and 2. Renaming row 0 must take it out when it is posted, without
// setting the filter again, and clearing the filter must bring it back unselected.
TEST_F(GridViewTest, FilteredRowLeavesWhenItsValueChangesAndSelectionStays) {
    addFourDocs();
    showGrid();
    grid.setFilterValue("CNAME", "Иван Петров");
    grid.selectRow(2);
    docs.setCurrentRow(0);
    docs.edit();
    docs.setValue("CNAME", "Петър Иванов");
    docs.post();
    EXPECT_EQ(grid.viewRowCount(), 1);
    EXPECT_EQ(grid.dataSetRow(0), 2);
    EXPECT_EQ(grid.selectedRows(), QList<int>{2});
    grid.clearFilters();
    EXPECT_EQ(grid.viewRowCount(), 4);
    EXPECT_EQ(grid.selectedRows(), QList<int>{2});
}

TEST_F(GridViewTest, StruckOutRowsFollowTheirFlag) {
    addFourDocs();
    showGrid();
    grid.setStrikeOut([](const DataSet& ds, int row) { return ds.valueAt(row, "ANUL") == 1; });
    // Reads the font from the view's model at column 3, CNAME, so the flag is checked without
    // painting.
    const auto struck = [&](int row) {
        const QModelIndex index = grid.view()->model()->index(grid.viewRow(row), 3);
        return qvariant_cast<QFont>(index.data(Qt::FontRole)).strikeOut();
    };
    EXPECT_EQ((QList<bool>{struck(0), struck(1), struck(2), struck(3)}),
              (QList<bool>{false, false, true, false}));
    docs.setCurrentRow(2);
    docs.edit();
    docs.setValue("ANUL", 0);
    docs.post();
    docs.open();  // read back from the database
    EXPECT_FALSE(struck(2));
    // This time the data set is not reopened: posting alone must be enough for the row to be
    // struck out.
    docs.setCurrentRow(0);
    docs.edit();
    docs.setValue("ANUL", 1);
    docs.post();
    EXPECT_TRUE(struck(0));
}

// Checks painted pixels, since the colour depends on the selection at drawing time. In both cells
// one colour must be present and the other absent, so a cell drawn without text would fail too.
TEST_F(GridViewTest, TextColourDependsOnSelection) {
    addFourDocs();
    showGrid();
    grid.setTextColor([](const DataSet&, int, const QString& field, bool selected) {
        if (field != "CNAME") return QColor();
        return selected ? QColor(0, 200, 0) : QColor(220, 0, 0);
    });
    docs.setCurrentRow(0);  // selects row 0 alone
    grid.view()->setFocus();
    const QImage image = grid.view()->viewport()->grab().toImage();
    const auto cell = [&](int row) {
        const QModelIndex i = grid.view()->model()->index(grid.viewRow(row), 3);
        return grid.view()->visualRect(i);
    };
    // The limits accept nearly solid strokes. Red mixed half and half with white is about (237,
    // 127, 127) and fails the green limit, so soft glyph edges are not counted.
    const auto green = [](const QColor& c) { return c.green() > 150 && c.red() < 80; };
    const auto red = [](const QColor& c) { return c.red() > 170 && c.green() < 80; };
    EXPECT_GT(countPixels(image, cell(0), green), 0);
    EXPECT_EQ(countPixels(image, cell(0), red), 0);
    EXPECT_GT(countPixels(image, cell(1), red), 0);
    EXPECT_EQ(countPixels(image, cell(1), green), 0);
}

TEST_F(GridViewTest, CellButtonsRunOnTheirRow) {
    addFourDocs();
    showGrid();
    QTreeView* v = grid.view();
    // CNAME has no button callback, so there is no rectangle to click.
    EXPECT_TRUE(grid.cellButtonRect(0, "CNAME").isEmpty());
    // The annul cell shows only its button, no text.
    EXPECT_EQ(v->model()->index(0, grid.model()->columnOf("ANUL")).data().toString(), "");
    EXPECT_EQ(v->model()->index(0, 0).data().toString(), "№" + QString::number(ids[0]));

    struct Case {
        int row;
        const char* field;
    };
    // The rows jump about and differ from the starting row 0, so each click has to move both the
    // data set and the grid's focus.
    for (const Case& c : {Case{2, "ANUL"}, Case{1, "ID"}, Case{3, "ANUL"}}) {
        const QRect button = grid.cellButtonRect(c.row, c.field);
        ASSERT_FALSE(button.isEmpty());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, button.center());
        EXPECT_EQ(docs.currentRow(), c.row);
        EXPECT_EQ(grid.focusedRow(), c.row);
    }
    // The callbacks read the current record's key, so these lists also prove that the cursor moved
    // first. The two columns must not run each other's callback.
    EXPECT_EQ(annulRuns, (QList<qint64>{ids[2], ids[3]}));
    EXPECT_EQ(buttonRuns, QList<qint64>{ids[1]});

    // The text part of a cell with a button is an ordinary click.
    const QRect printed = grid.cellButtonRect(0, "ID");
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      QPoint(printed.left() - 20, printed.center().y()));
    EXPECT_EQ(docs.currentRow(), 0);
    EXPECT_EQ(buttonRuns.size(), 1);

    QSignalSpy doubled(&grid, &GridView::doubleClicked);
    QSignalSpy activated(&grid, &GridView::activated);
    // The plain click puts the focus on row 1. The double click must then be reported once, and
    // Return, sent to the view itself, must act on that focused row.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCenter(1, "CNAME"));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cellCenter(1, "CNAME"));
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.first().first().toInt(), 1);
    QTest::keyClick(v, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 1);
}

TEST_F(GridViewTest, FocusFollowsTheDataSetAndMovesIt) {
    addFourDocs();
    showGrid();
    QSignalSpy selection(&grid, &GridView::selectionChanged);
    EXPECT_EQ(grid.focusedRow(), 0);
    // Moving the data set carries the focus along and replaces the selection with the found row.
    ASSERT_TRUE(docs.locate("ID", ids[2]));
    EXPECT_EQ(grid.focusedRow(), 2);
    EXPECT_EQ(grid.selectedRows(), QList<int>{2});

    QTreeView* v = grid.view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCenter(1, "CNAME"));
    EXPECT_EQ(docs.currentRow(), 1);
    // Control keeps row 1 selected and adds row 3, while the data set follows the last click.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(3, "CNAME"));
    EXPECT_EQ(docs.currentRow(), 3);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1, 3}));
    // locate, the click and the Control click each change the selection; further signals are
    // tolerated.
    EXPECT_GE(selection.count(), 3);

    // The cursor is on row 3 already, so what must change here is the selection, from two rows to
    // one.
    grid.focusLastRow();
    EXPECT_EQ(docs.currentRow(), 3);
    EXPECT_EQ(grid.selectedRows(), QList<int>{3});

    // The new record is row 4, behind the four stored ones. Cancelling removes it and the focus
    // falls back to row 3.
    docs.append();
    EXPECT_EQ(grid.focusedRow(), 4);
    EXPECT_EQ(grid.selectedRows(), QList<int>{4});
    docs.cancel();
    EXPECT_EQ(grid.focusedRow(), 3);

    // Reopened with the controls disabled: the grid rebuilds once and
    // whoever follows the selection hears of the change.
    selection.clear();
    docs.disableControls();
    docs.close();
    docs.open();
    docs.enableControls();
    EXPECT_GE(selection.count(), 1);
    EXPECT_EQ(grid.focusedRow(), 0);
    EXPECT_EQ(grid.selectedRows(), QList<int>{0});
    docs.close();
    EXPECT_EQ(grid.viewRowCount(), 0);
    EXPECT_EQ(grid.selectedCount(), 0);
}

namespace {

// What Qt's model tester says, collected instead of printed.
QStringList* g_modelWarnings = nullptr;
// A Qt message handler is a plain function without user data, hence the global pointer. While it
// is installed, messages of other categories are dropped rather than printed.
void collectModelWarnings(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (g_modelWarnings && QByteArray(context.category).startsWith("qt.modeltest"))
        *g_modelWarnings << text;
}

// The flags combine freely. With byName set, the sum order applies inside each group.
struct GridSetup {
    const char* name;
    bool onlyLive;  // the filter "Ан" = "не"
    bool bySumDown;
    bool byName;  // grouped by "Доставчик"
};

// The rows the grid must show, worked out the slow way: data set rows, group
// headers as "[name]" and group footers as "-".
QStringList expectedRows(const DataSet& ds, const GridSetup& g) {
    QVector<int> rows;
    // A record appended without ANUL may hold NULL here; toInt() makes it 0, so it counts as live,
    // in line with the "не" of yesNo.
    for (int r = 0; r < ds.rowCount(); ++r)
        if (!g.onlyLive || ds.valueAt(r, "ANUL").toInt() == 0) rows << r;
    const auto name = [&](int r) { return ds.valueAt(r, "CNAME").toString(); };
    const auto sum = [&](int r) {
        const QVariant v = ds.valueAt(r, "PAYSUM");
        // NULL ranks below every real sum, zero included. In descending order the four documents
        // thus come as 0, 2, 3, 1.
        return v.isNull() ? -1e300 : v.toDouble();
    };
    // Stability keeps data set order among equals. With neither sorting nor grouping the
    // comparison is false for every pair, so the rows stay as they were.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        if (g.byName && name(a) != name(b))
            return QString::localeAwareCompare(name(a), name(b)) < 0;
        return g.bySumDown && sum(a) > sum(b);
    });
    QStringList out;
    for (int i = 0; i < rows.size(); ++i) {
        // A change of name closes the previous group and opens the next; the last footer is added
        // after the loop, and an empty list gets none. Grouped, the four documents give: header,
        // 0, 2, footer, header, 1, footer, header, 3, footer.
        if (g.byName && (i == 0 || name(rows[i]) != name(rows[i - 1]))) {
            if (i > 0) out << "-";
            out << "[" + name(rows[i]) + "]";
        }
        out << QString::number(rows[i]);
    }
    if (g.byName && !rows.isEmpty()) out << "-";
    return out;
}

}  // namespace

// Every change of the rows under filters, sorting and grouping keeps Qt's
// model contract and shows what a fresh look at the data would show; a
// changed row moves alone (no reset, the other rows keep their indexes).
TEST_F(GridViewTest, RowsFollowEveryChangeUnderFilterSortAndGroups) {
    docs.setDeleteSql("DELETE FROM DOC WHERE ID=:OLD_ID");
    const GridSetup setups[] = {{"plain", false, false, false},
                                {"filter", true, false, false},
                                {"sort", false, true, false},
                                {"groups", false, false, true},
                                {"all", true, true, true}};
    struct Step {
        const char* name;
        std::function<void()> run;
        bool change;  // a change of one row's values
    };
    // The cursor must be moved before edit(), which works on the current record.
    const auto post = [&](int row, const char* field, const QVariant& value) {
        docs.setCurrentRow(row);
        docs.edit();
        docs.setValue(field, value);
        docs.post();
    };
    // The steps build on each other and on the four documents. With every option on, the insert
    // gives the groups 0 / 4, 1 / 3. After the next two steps row 0 has sum 1.0 and row 3 has
    // joined its group, leaving 0, 3 / 4, 1.
    const Step steps[] = {
        {"insert",
         [&] {
             docs.append();
             docs.setValue("DOCNUM", 5);
             docs.setValue("DOCDATE", today);
             docs.setValue("CNAME", "Мария Колева");
             docs.setValue("PAYSUM", 4.0);
             docs.post();
         },
         false},
        {"sum moves the row", [&] { post(0, "PAYSUM", 1.0); }, true},
        {"name changes the group", [&] { post(3, "CNAME", "Иван Петров"); }, true},
        {"annulled leaves the filter", [&] { post(1, "ANUL", 1); }, true},
        {"annul undone comes back", [&] { post(1, "ANUL", 0); }, true},
        {"remove",
         [&] {
             docs.setCurrentRow(1);
             docs.deleteRow();
         },
         false},
        {"new row cancelled",
         [&] {
             docs.append();
             docs.setValue("CNAME", "Аз");
             docs.cancel();
         },
         false},
    };
    QStringList warnings;
    // Set before the first tester exists, so nothing the testers report is missed.
    g_modelWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collectModelWarnings);
    for (const GridSetup& setup : setups) {
        // Each setup has to start from the same four documents, since the steps of the previous
        // one changed the table.
        ASSERT_TRUE(dm->ExecQuery("DELETE FROM DOC", true));
        ids.clear();
        addFourDocs();
        showGrid();
        grid.setGroupBy(setup.byName ? "CNAME" : "");
        // The grid is shared by the setups, so the filter of an earlier one has to go first.
        grid.clearFilters();
        if (setup.onlyLive) grid.setFilterValue("ANUL", "не");
        grid.setSortingAllowed(true);
        if (setup.bySumDown)
            grid.view()->sortByColumn(grid.model()->columnOf("PAYSUM"), Qt::DescendingOrder);
        QAbstractItemModel* rows = grid.view()->model();
        // Warning mode makes the tester log a broken rule instead of aborting, and the handler
        // collects it. One tester watches the model the view shows, the other the grid's own model
        // beneath; both end with the loop pass.
        QAbstractItemModelTester rowsTester(
            rows, QAbstractItemModelTester::FailureReportingMode::Warning);
        QAbstractItemModelTester dataTester(
            grid.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        // Group rows have a negative data set row. CNAME has no footer, so an empty text marks a
        // group footer; a header reads "caption: value", and section() keeps the part after the
        // first ": ".
        const auto shown = [&] {
            QStringList out;
            for (int vr = 0; vr < grid.viewRowCount(); ++vr) {
                const int r = grid.dataSetRow(vr);
                const QString text = grid.viewText(vr, "CNAME");
                out << (r >= 0           ? QString::number(r)
                        : text.isEmpty() ? QString("-")
                                         : "[" + text.section(": ", 1) + "]");
            }
            return out;
        };
        for (const Step& step : steps) {
            // Row 4 exists once the insert step has run, and it is looked at in the change steps
            // alone, all of which come before the removal that would renumber it.
            const int watched = 4;  // the inserted row, never changed
            // A persistent index follows its row through insert, remove and move notices. If the
            // model announced the change of another row wrongly, this index would end up on the
            // wrong row.
            const QPersistentModelIndex kept = rows->index(grid.viewRow(watched), 0);
            QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
            step.run();
            const std::string what = std::string(setup.name) + " / " + step.name;
            EXPECT_EQ(shown(), expectedRows(docs, setup)) << what;
            EXPECT_TRUE(warnings.isEmpty()) << what << ": " << warnings.join('\n').toStdString();
            // Emptied so that a warning is charged to the step that caused it.
            warnings.clear();
            if (!step.change) continue;
            EXPECT_EQ(resets.count(), 0) << what;
            if (kept.isValid()) {
                EXPECT_EQ(grid.dataSetRow(kept.row()), watched) << what;
            }
        }
    }
    // The global points at a list local to this test, so both the handler and the pointer have to
    // be put back before the list is gone.
    qInstallMessageHandler(previous);
    g_modelWarnings = nullptr;
}

TEST_F(GridViewTest, SortingOnlyWhenAllowed) {
    addFourDocs();
    showGrid();
    QHeaderView* header = grid.view()->header();
    const int name = grid.model()->columnOf("CNAME");
    // Ten pixels into the section, which keeps the click off the resize handle at its edge.
    const QPoint caption(header->sectionViewportPosition(name) + 10, header->height() / 2);
    const auto order = [&] {
        QList<int> rows;
        for (int vr = 0; vr < grid.viewRowCount(); ++vr) rows << grid.dataSetRow(vr);
        return rows;
    };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    EXPECT_EQ(order(), (QList<int>{0, 1, 2, 3}));
    // Allowing sorting must not sort by itself, nor apply the click that was ignored before.
    grid.setSortingAllowed(true);
    EXPECT_EQ(order(), (QList<int>{0, 1, 2, 3}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    const QList<int> sorted = order();
    // Either direction is accepted for the first click. Rows 0 and 2 share a name and keep data
    // set order both ways.
    EXPECT_TRUE(sorted == (QList<int>{0, 2, 1, 3}) || sorted == (QList<int>{3, 1, 0, 2}))
        << sorted.size();
    // Forbidding sorting also undoes it: the rows return to data set order.
    grid.setSortingAllowed(false);
    EXPECT_EQ(order(), (QList<int>{0, 1, 2, 3}));
}

TEST_F(GridViewTest, EmptyTextPreviewLineAndWorkArea) {
    showGrid();
    const QColor work(0xF0, 0xFB, 0xFF);
    grid.setWorkAreaColor(work);
    // Counts dark pixels in a strip 20 pixels high across the middle, where the empty text is
    // drawn. With four rows at the top the strip is bare background.
    const auto centreInk = [&] {
        QWidget* vp = grid.view()->viewport();
        const QImage image = vp->grab().toImage();
        const QRect band(0, vp->height() / 2 - 10, vp->width(), 20);
        return countPixels(image, band, isDark);
    };
    EXPECT_GT(centreInk(), 0);  // "< Няма данни >"
    const QImage empty = grid.view()->viewport()->grab().toImage();
    EXPECT_EQ(QColor(empty.pixel(5, 5)), work);

    addFourDocs();
    docs.open();
    EXPECT_EQ(centreInk(), 0);
    grid.setFilterValue("CNAME", "Стоян Димов");
    // The one document with that name is not annulled, so no row passes. The empty text must
    // appear for a filtered-out list as well as for an empty table.
    grid.setFilterValue("ANUL", "да");
    EXPECT_GT(centreInk(), 0);
    grid.clearFilters();

    QTreeView* v = grid.view();
    // Measured before the preview is switched on. Whatever height a row gains afterwards belongs
    // to the preview line, which is how previewBand finds it.
    const int plain = v->visualRect(v->model()->index(0, 3)).height();
    grid.setPreviewField("DOCTEXT");
    const auto previewBand = [&](int row) {
        const QRect r = v->visualRect(v->model()->index(grid.viewRow(row), 3));
        return QRect(0, r.top() + plain, v->viewport()->width(), r.height() - plain);
    };
    // Without a real band the pixel counts below would be 0 for lack of area, so the test stops
    // here.
    ASSERT_GT(previewBand(0).height(), 4);
    docs.setCurrentRow(3);  // keep the rows looked at unselected
    const QImage image = v->viewport()->grab().toImage();
    // Looser than isDark, so that paler preview text is counted too. The bands are trimmed by a
    // pixel at top and bottom to keep lines on the row edges out.
    const auto ink = [](const QColor& c) { return c.lightness() < 200; };
    EXPECT_GT(countPixels(image, previewBand(0).adjusted(0, 1, 0, -1), ink), 0);
    EXPECT_EQ(countPixels(image, previewBand(1).adjusted(0, 1, 0, -1), ink), 0);  // no text
}

// Fixture for cash orders grouped by day. It shows nothing itself: the test adds orders, opens the
// data set and configures the grid.
class GroupedGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        kk.setSelectSql(
            "SELECT ID, DOCTYPE, DOCNUM, DOCDATE, NOTE, CNAME, PAYSUM, ANUL FROM KK "
            "WHERE DOCVOID=0 ORDER BY ID");
        kk.setRefreshSql(
            "SELECT ID, DOCTYPE, DOCNUM, DOCDATE, NOTE, CNAME, PAYSUM, ANUL FROM KK WHERE ID=:ID");
        // DOCDATE and ANUL are what the test edits; other fields would not be written back.
        kk.setModifySql("UPDATE KK SET DOCDATE=:DOCDATE, ANUL=:ANUL WHERE ID=:OLD_ID");
        // Builds the calculation of one money column: the sum if the order has the given type and
        // is not annulled, otherwise 0, which the format shows blank. An order of type 1 for 30.5
        // gives 0 in PRIHOD and 30.5 in RAZHOD.
        const auto money = [](int type) {
            return [type](const DataSet::Record& r) -> QVariant {
                return r["DOCTYPE"].toInt() == type && r["ANUL"].toInt() != 1
                           ? r["PAYSUM"].toDouble()
                           : 0.0;
            };
        };
        kk.addCalcField("PRIHOD", money(0));
        kk.addCalcField("RAZHOD", money(1));
    }

    // Goes past the data set, so kk must be opened afterwards to see the order.
    void addOrder(int type, int number, const QDate& date, double sum, const QString& note) {
        ASSERT_TRUE(dm->ExecQuery(
            "INSERT INTO KK (SKLID, DOCTYPE, DOCNUM, DOCDATE, NOTE, CNAME, PAYSUM, ANUL) "
            "VALUES (1, ?, ?, ?, ?, 'Мария Колева', ?, 0)",
            false, {type, number, date, note, sum}));
    }

    QVector<GridColumn> columns() {
        GridColumn kind{"DOCTYPE", "Вид", 50};
        kind.text = [](const DataSet& ds, int row) {
            return ds.valueAt(row, "DOCTYPE").toInt() == 0 ? QString("ПКО") : QString("РКО");
        };
        GridColumn date{"DOCDATE", "Дата", 80};
        GridColumn in{"PRIHOD", "Приход", 80};
        in.format = "0.00;; ";
        in.footer = GridColumn::Footer::Sum;
        GridColumn out{"RAZHOD", "Разход", 80};
        out.format = "0.00;; ";
        out.footer = GridColumn::Footer::Sum;
        GridColumn sum{"PAYSUM", "Сума", 80};
        // Hidden, yet its footer can still be asked for, and the test does so.
        sum.visible = false;
        sum.format = "0.00";
        sum.footer = GridColumn::Footer::Sum;
        return {kind,
                date,
                GridColumn{"DOCNUM", "#", 40},
                GridColumn{"NOTE", "Описание", 160},
                GridColumn{"CNAME", "МОЛ", 120},
                in,
                out,
                sum};
    }

    // The text of one field down the view, group headers and footers included. A header gives the
    // same text whichever field is asked for.
    QStringList shown(const QString& field) {
        QStringList texts;
        for (int vr = 0; vr < grid.viewRowCount(); ++vr) texts << grid.viewText(vr, field);
        return texts;
    }

    QDate d1 = QDate(2024, 3, 4), d2 = QDate(2024, 3, 5);
    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
    DataSet kk{*dm};
    GridView grid;
};

TEST_F(GroupedGridTest, GroupsByDateWithSumsPerDay) {
    // The later day is inserted first, so data set row 0 belongs to the second group and the
    // grouping has to reorder the rows.
    addOrder(0, 3, d2, 50, "Приход 1");
    addOrder(0, 1, d1, 100, "Приход 1");
    addOrder(1, 2, d1, 30.5, "Разход 2");
    kk.open();
    // Grouping is chosen before a data set is bound and must take effect once one is.
    grid.setGroupBy("DOCDATE");
    grid.setDataSet(&kk, columns());
    grid.resize(700, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Days in date order although the rows come by ID.
    EXPECT_EQ(shown("DOCNUM"),
              (QStringList{"Дата: 04.03.2024", "1", "2", "", "Дата: 05.03.2024", "3", ""}));
    EXPECT_EQ(shown("PRIHOD"), (QStringList{"Дата: 04.03.2024", "100.00", "", "100.00",
                                            "Дата: 05.03.2024", "50.00", "50.00"}));
    EXPECT_EQ(shown("RAZHOD"),
              (QStringList{"Дата: 04.03.2024", "", "30.50", "30.50", "Дата: 05.03.2024", "", ""}));
    // Header and footer rows answer -1. The first day holds data set rows 1 and 2, the second row
    // 0.
    const QList<int> rows{-1, 1, 2, -1, -1, 0, -1};
    for (int vr = 0; vr < rows.size(); ++vr) EXPECT_EQ(grid.dataSetRow(vr), rows[vr]) << vr;
    EXPECT_EQ(grid.footerText("PRIHOD"), "150.00");
    EXPECT_EQ(grid.footerText("RAZHOD"), "30.50");
    EXPECT_EQ(grid.footerText("PAYSUM"), "180.50");

    // Day footers always cover the whole day; the grand footer the selection.
    grid.selectRow(1);
    grid.selectRow(0);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(grid.footerText("PRIHOD"), "150.00");
    EXPECT_EQ(grid.viewText(3, "PRIHOD"), "100.00");
    grid.view()->selectAll();
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 1, 2}));  // group rows are not rows

    // An annulled order counts nowhere; a moved order changes its day.
    ASSERT_TRUE(kk.locate("DOCNUM", 1));
    kk.edit();
    kk.setValue("ANUL", 1);
    kk.post();
    // View row 3 is the first day's footer. Its other order is of type 1 and adds nothing to
    // PRIHOD, so the sum falls to 0 and shows blank.
    EXPECT_EQ(grid.viewText(3, "PRIHOD"), "");
    ASSERT_TRUE(kk.locate("DOCNUM", 3));
    kk.edit();
    kk.setValue("DOCDATE", d1);
    kk.post();
    // The second day lost its last order, so its header and footer vanish. Within the day the rows
    // follow the data set, which puts order 3, row 0, first.
    EXPECT_EQ(shown("DOCNUM"), (QStringList{"Дата: 04.03.2024", "3", "1", "2", ""}));
    EXPECT_EQ(grid.focusedRow(), 0);
    // The extra order pushed the day's footer to view row 4: 50 from the moved order plus 0 from
    // the annulled one.
    EXPECT_EQ(grid.viewText(4, "PRIHOD"), "50.00");

    grid.setWorkAreaColor(QColor(0xC0, 0xDC, 0xC0));
    grid.setStrikeOut([](const DataSet& ds, int row) { return ds.valueAt(row, "ANUL") == 1; });
    grid.setTextColor([](const DataSet& ds, int row, const QString&, bool selected) {
        if (selected) return QColor(Qt::white);
        return ds.valueAt(row, "DOCTYPE").toInt() == 0 ? QColor(Qt::blue) : QColor(Qt::red);
    });
    addOrder(1, 4, d2, 12.4, "Разход 1");
    kk.open();
    grid.focusLastRow();
    // The picture is for looking at; what is checked is that it could be saved, so the target
    // directory must exist.
    EXPECT_TRUE(grid.grab().save(ZELVANT_BUILD_DIR "/tests/grid_grouped.png"));
}

TEST_F(GridViewTest, Screenshot) {
    addFourDocs();
    addDoc(5, "ЕТ „Метал-97“ – Варна", 1234.5, 0, 1, "Договор № 12/2014 – изкупуване на скрап");
    showGrid();
    grid.setPreviewField("DOCTEXT");
    grid.setStrikeOut([](const DataSet& ds, int row) { return ds.valueAt(row, "ANUL") == 1; });
    grid.setWorkAreaColor(QColor(0xF0, 0xFB, 0xFF));
    // Set and cleared again, so the picture is taken after a pass through the filter with all five
    // rows back.
    grid.setFilterValue("CISFIRMA", "не");
    grid.clearFilters();
    grid.selectRow(1);
    grid.selectRow(4);
    grid.setFooterText("CNAME", [] { return QString("2024-03-04 10:15:00 (3#12.75)"); });
    EXPECT_TRUE(grid.grab().save(ZELVANT_BUILD_DIR "/tests/grid_view.png"));
}

// Columns fit their captions and values; a width the operator drags is kept
// for the seat and comes back in the next grid of that name.
TEST_F(GridViewTest, ColumnsFitTheirValuesAndTheSeatKeepsADraggedWidth) {
    QTemporaryDir dir;
    // Gives the settings a place in the temporary directory. It has to come before the grids,
    // which read and store their widths there.
    initGlobals(dir.filePath("zelvant"), {db.path()});
    addFourDocs();
    addDoc(5, "Анастасия Константинова-Христозова", 1.0);
    // The width is kept under this name, so it must be set before the columns are laid out.
    grid.setObjectName("cxGridDocs");
    showGrid();
    QHeaderView* header = grid.view()->header();
    const int name = grid.model()->columnOf("CNAME");
    const int firma = grid.model()->columnOf("CISFIRMA");
    const QFontMetrics fm(grid.view()->font());
    EXPECT_GT(header->sectionSize(name),
              fm.horizontalAdvance("Анастасия Константинова-Христозова"));
    EXPECT_GT(header->sectionSize(firma),
              fm.horizontalAdvance("ЮЛ") + 18);  // the filter button too
    EXPECT_EQ(header->sectionSize(grid.model()->columnOf("DOCNUM")) >= 40, true);

    // The operator drags the name column's right edge 60 pixels to the left.
    const int edge = header->sectionViewportPosition(name) + header->sectionSize(name) - 1;
    const int before = header->sectionSize(name);
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge - 30, y));
    QTest::mouseMove(header->viewport(), QPoint(edge - 60, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 60, y));
    // The later checks compare with before - 60, so they would mean nothing if the drag itself had
    // failed.
    ASSERT_EQ(header->sectionSize(name), before - 60);

    // A second grid of the same name, bound while the first still exists. It has the same columns
    // in the same order, so the index in name holds for it too.
    GridView again;
    again.setObjectName("cxGridDocs");
    again.setDataSet(&docs, columns());
    EXPECT_EQ(again.view()->header()->sectionSize(name), before - 60);
    docs.close();
    docs.open();  // a reload keeps it too
    EXPECT_EQ(again.view()->header()->sectionSize(name), before - 60);
    globals().settingsFileName.clear();  // the other tests keep no sizes
}
