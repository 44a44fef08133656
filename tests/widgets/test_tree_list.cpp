/*
 * Checks how a TreeList turns the flat rows of a DataSet into a parent and child tree and keeps it
 * in step with that data set. The fixture fills PL with groups and articles, opens a query over it
 * and binds the tree to the result by ID and PID. The tests then drive the tree from both sides,
 * through its own commands and mouse clicks and through the data set's cursor, reopening and
 * closing. Expected values are mostly row IDs captured on insert, so the sort order is checked
 * without relying on ID values.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "core/dataset.h"
#include "test_db.h"
#include "widgets/tree_list.h"

// GoogleTest builds a new fixture object for each test, so focus, column visibility and the added
// list never carry over.
class TreeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        metals = group("ЦВЕТНИ МЕТАЛИ");
        iron = group("ЧЕРНИ МЕТАЛИ");
        empty = group("ПРАЗНА ГРУПА");
        copper = article(metals, "Мед", "17 04 01", 8.2);
        brass = article(metals, "Месинг", "17 04 01", 5.1);
        aluminium = article(metals, "Алуминий", "17 04 02", 1.85);
        steel = article(iron, "Желязо", "19 10 01", 0.32);
        // No group here has ID 999, so this row's parent is absent from the result and the tree
        // has to place it at the top level.
        orphan = article(999, "Без група", "19 10 02", 0);
        deleted = article(metals, "Изтрит", "17 04 03", 1);
        // The row stays in the table but the VOID=0 filter drops it, which gives the tests a real
        // ID that the tree must not know.
        ASSERT_TRUE(dm->ExecQuery("UPDATE PL SET VOID=1 WHERE ID=?", false, {deleted}));

        pl.setSelectSql(
            "SELECT ID, PID, TEXT, CODE1, TEXT1, MR, P1 FROM PL WHERE VOID=0 "
            "ORDER BY PID, TEXT, CODE1, TEXT1");
        pl.open();
        tree.setColumns(columns());
        tree.setDataSet(&pl, "ID", "PID");
        tree.setSortKeys({"CODE1", "TEXT"});
        tree.resize(520, 320);
    }

    qint64 group(const QString& name) {
        return dm->InsertReturningId(
            "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, ?) RETURNING ID", {name});
    }
    // MR is fixed and LVL is 3, while the parent is passed through without a check in this helper,
    // which is what lets orphan be created.
    qint64 article(qint64 parent, const QString& name, const QString& code, double price) {
        return dm->InsertReturningId(
            "INSERT INTO PL (PID, NN, LVL, TEXT, CODE1, MR, P1) VALUES (?, 0, 3, ?, ?, 'КГ', ?) "
            "RETURNING ID",
            {parent, name, code, price});
    }

    // The order matters: tests address columns by position, with TEXT at 2, P1 at 3, CODE1 at 5
    // and TEXT1 at 6. It differs from the order in the SELECT.
    QVector<GridColumn> columns() {
        GridColumn id{"ID", "ID", 40};
        id.visible = false;
        GridColumn pid{"PID", "PID", 40};
        pid.visible = false;
        GridColumn text{"TEXT", "Артикул", 200};
        text.footer = GridColumn::Footer::Count;
        GridColumn price{"P1", "цена", 70};
        // With this format 1.85 shows as 1.85000 and a zero price shows as empty text.
        price.format = "0.00000;; ";
        GridColumn mr{"MR", "м/ка", 60};
        // Reads the ID from the data set's current row, so the clicked row must become current
        // before this callback runs.
        mr.onButton = [this] { added << pl.value("ID").toLongLong(); };
        GridColumn code{"CODE1", "КОД", 70};
        code.visible = false;
        GridColumn code1{"TEXT1", "НАИМЕНОВАНИЕ", 120};
        code1.visible = false;
        return {id, pid, text, price, mr, code, code1};
    }

    void show() {
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // Declaration order is significant: each member is built from those above it, and destruction
    // runs in reverse, so the tree goes before the data set and the data set before its
    // connection.
    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
    DataSet pl{*dm};
    TreeList tree;
    qint64 metals, iron, empty, copper, brass, aluminium, steel, orphan, deleted;
    QList<qint64> added;
};

TEST_F(TreeListTest, ParentsChildrenAndSortKeys) {
    // Top level: groups without a code by name, then the article whose group is missing.
    EXPECT_EQ(tree.childIds(0), (QList<qint64>{empty, metals, iron, orphan}));
    // By code first, then by name.
    EXPECT_EQ(tree.childIds(metals), (QList<qint64>{copper, brass, aluminium}));
    EXPECT_EQ(tree.childIds(iron), QList<qint64>{steel});
    EXPECT_TRUE(tree.childIds(empty).isEmpty());
    // Nine rows were inserted and one is voided, which leaves eight. The footer counts groups and
    // articles alike.
    EXPECT_EQ(tree.nodeCount(), 8);
    EXPECT_EQ(tree.footerText("TEXT"), "8");
    EXPECT_EQ(tree.nodeText(aluminium, "P1"), "1.85000");
    EXPECT_EQ(tree.nodeText(orphan, "P1"), "");

    // With the code no longer a key, aluminium moves from last to first by name.
    tree.setSortKeys({"TEXT"});
    EXPECT_EQ(tree.childIds(metals), (QList<qint64>{aluminium, copper, brass}));
}

TEST_F(TreeListTest, ImagesFollowTheFocusedNode) {
    show();
    // Top-level nodes, the article without a group among them, show a folder.
    const auto images = [&] {
        return QList<int>{tree.imageIndex(empty),  tree.imageIndex(metals), tree.imageIndex(iron),
                          tree.imageIndex(orphan), tree.imageIndex(copper), tree.imageIndex(steel)};
    };
    // A top-level node gives 1 when focused and 0 otherwise; a child article gives 3 in both
    // cases.
    EXPECT_EQ(images(), (QList<int>{1, 0, 0, 0, 3, 3}));  // the first row is current
    ASSERT_TRUE(tree.focusId(metals));
    EXPECT_EQ(images(), (QList<int>{0, 1, 0, 0, 3, 3}));
    ASSERT_TRUE(tree.focusId(copper));
    EXPECT_EQ(images(), (QList<int>{0, 0, 0, 0, 3, 3}));
    ASSERT_TRUE(tree.focusId(orphan));
    EXPECT_EQ(images(), (QList<int>{0, 0, 0, 1, 3, 3}));
    EXPECT_EQ(tree.imageIndex(deleted), -1);

    // The picture sits on the first visible column: ID and PID are hidden.
    QAbstractItemModel* m = tree.view()->model();
    // Row 1 at the top level is metals, after empty.
    const QModelIndex first = m->index(1, 0);
    EXPECT_TRUE(first.siblingAtColumn(2).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(first.siblingAtColumn(0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(first.siblingAtColumn(3).data(Qt::DecorationRole).isValid());
}

TEST_F(TreeListTest, FocusCommandsAndTheDataSetRow) {
    show();
    // Created after show(), so signals sent while the window first appears are not recorded.
    QSignalSpy focused(&tree, &TreeList::focusedChanged);
    EXPECT_FALSE(tree.focusId(deleted));

    ASSERT_TRUE(tree.focusId(steel));
    // Focusing a child inside a closed group must also open that group.
    EXPECT_TRUE(tree.view()->isExpanded(tree.view()->currentIndex().parent()));
    EXPECT_EQ(tree.focusedId(), steel);
    EXPECT_FALSE(tree.focusedHasChildren());
    EXPECT_FALSE(tree.focusedIsTopLevel());
    EXPECT_EQ(tree.idAbove(), iron);
    EXPECT_EQ(pl.value("ID").toLongLong(), steel);
    ASSERT_FALSE(focused.isEmpty());
    EXPECT_EQ(focused.last().first().toLongLong(), steel);

    ASSERT_TRUE(tree.focusId(metals));
    EXPECT_TRUE(tree.focusedHasChildren());
    EXPECT_TRUE(tree.focusedIsTopLevel());
    // The row above is the one displayed above, not the previous sibling's last child: metals
    // follows empty, which has no children.
    EXPECT_EQ(tree.idAbove(), empty);
    tree.expandFocused();
    ASSERT_TRUE(tree.focusId(iron));
    EXPECT_EQ(tree.idAbove(), aluminium);  // the last article of the open group above

    tree.focusFirst();
    EXPECT_EQ(tree.focusedId(), empty);
    // Zero stands for no row above.
    EXPECT_EQ(tree.idAbove(), 0);

    // The data set's cursor moves the focus too.
    ASSERT_TRUE(pl.locate("ID", brass));
    EXPECT_EQ(tree.focusedId(), brass);
}

TEST_F(TreeListTest, RebuildsWhenTheDataSetIsReopened) {
    show();
    // Focusing copper opens metals, which sets up the later check that the group stays open after
    // the rebuild.
    ASSERT_TRUE(tree.focusId(copper));
    const qint64 zinc = article(metals, "Цинк", "17 04 04", 2.1);
    ASSERT_TRUE(dm->ExecQuery("UPDATE PL SET VOID=1 WHERE ID=?", false, {brass}));
    // Reopening alone must refresh the tree; it is not bound again. Brass drops out and zinc, with
    // code 17 04 04, sorts after aluminium.
    pl.open();
    EXPECT_EQ(tree.childIds(metals), (QList<qint64>{copper, aluminium, zinc}));
    EXPECT_TRUE(tree.view()->isExpanded(tree.view()->model()->index(1, 0)));  // kept open
    ASSERT_TRUE(tree.focusId(zinc));
    EXPECT_EQ(tree.idAbove(), aluminium);

    pl.close();
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(tree.focusedId(), 0);
    EXPECT_EQ(tree.idAbove(), 0);
}

TEST_F(TreeListTest, HiddenColumnsAndTheCellButton) {
    show();
    EXPECT_FALSE(tree.isColumnVisible("CODE1"));
    EXPECT_TRUE(tree.view()->isColumnHidden(5));
    tree.setColumnVisible("CODE1", true);
    tree.setColumnVisible("TEXT1", true);
    EXPECT_FALSE(tree.view()->isColumnHidden(5));
    EXPECT_FALSE(tree.view()->isColumnHidden(6));
    EXPECT_EQ(tree.nodeText(aluminium, "CODE1"), "17 04 02");

    ASSERT_TRUE(tree.focusId(steel));  // opens the group so the article is on screen
    // Focus moves away from steel so that the click below has to bring it back. The iron group
    // stays open, so the button still has a place on screen.
    ASSERT_TRUE(tree.focusId(empty));
    const QRect button = tree.cellButtonRect(steel, "MR");
    ASSERT_FALSE(button.isEmpty());
    // Only a column with an onButton handler, here MR, has a button area.
    EXPECT_TRUE(tree.cellButtonRect(steel, "TEXT").isEmpty());
    QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {}, button.center());
    // Getting steel rather than empty shows that the data set's row moved before the handler ran.
    EXPECT_EQ(added, QList<qint64>{steel});
    EXPECT_EQ(tree.focusedId(), steel);

    QSignalSpy doubled(&tree, &TreeList::doubleClicked);
    const QRect steelText = tree.view()->visualRect(tree.view()->currentIndex());
    QTest::mouseDClick(tree.view()->viewport(), Qt::LeftButton, {}, steelText.center());
    EXPECT_EQ(doubled.count(), 1);
}

TEST_F(TreeListTest, Screenshot) {
    tree.setWorkAreaColor(QColor(0xF0, 0xFB, 0xFF));
    tree.setColumnVisible("CODE1", true);
    show();
    ASSERT_TRUE(tree.focusId(steel));
    // Focusing an article in each group leaves both open, so the picture shows their contents.
    // Only the saving is checked, not the pixels.
    ASSERT_TRUE(tree.focusId(copper));
    EXPECT_TRUE(tree.grab().save(ZELVANT_BUILD_DIR "/tests/tree_list.png"));
}
