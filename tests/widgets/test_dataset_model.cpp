// The data-set model under Qt's own model checker, and the data set's
// reloads and writes that fail half-way.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/dataset.h"
#include "core/firebird/db_error.h"
#include "scripted_prompter.h"
#include "test_db.h"
#include "widgets/dataset_model.h"

// Shows the data set through a model watched by Qt's model tester. In Fatal mode a broken model
// rule ends the test program at the offending signal. Each member refers to ones declared before
// it, so the declaration order matters.
class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= 4; ++n)
            insertRow(*dm, "DOC", {{"SKLID", 1}, {"DOCTYPE", 0}, {"DOCNUM", n}});
        // Q is a switch for failures: a row whose DOCNUM equals PBAD divides by zero when it is
        // read. With -1 the divisors for numbers 1 to 7 are 2 to 8, so reading works.
        docs.setSelectSql(
            "SELECT ID, DOCNUM, NOTE, EDITED, 10/(DOCNUM-CAST(:PBAD AS INTEGER)) AS Q FROM DOC "
            "WHERE DOCVOID=0 "
            "ORDER BY ID");
        docs.setRefreshSql(
            "SELECT ID, DOCNUM, NOTE, EDITED, 10/(DOCNUM-CAST(:PBAD AS INTEGER)) AS Q FROM DOC "
            "WHERE ID=:ID");
        docs.setInsertSql(
            "INSERT INTO DOC (ID, SKLID, DOCTYPE, DOCNUM, NOTE) VALUES (:ID, 1, 0, :DOCNUM, "
            ":NOTE)");
        // IS NOT DISTINCT FROM treats two NULLs as equal, so a row whose EDITED is still empty can
        // be updated. A plain = would match no row there.
        docs.setModifySql(
            "UPDATE DOC SET NOTE=:NOTE WHERE ID=:OLD_ID AND EDITED IS NOT DISTINCT FROM "
            ":OLD_EDITED");
        // Deleting only marks the row, and the DOCVOID=0 condition of the selection keeps it out
        // of the next reload.
        docs.setDeleteSql("UPDATE DOC SET DOCVOID=1 WHERE ID=:OLD_ID");
        docs.setGenerator("GEN_DOC_ID");
        docs.setParam("PBAD", -1);
        docs.open();
    }
    // Reads through the model and not the data set, so it proves what a view would show.
    QList<int> shownNumbers() const {
        QList<int> out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, 0), DataSetModel::ValueRole).toInt();
        return out;
    }
    ScriptedPrompter prompter;
    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
    DataSet docs{*dm};
    DataSetModel model{&docs, {GridColumn("DOCNUM", "№"), GridColumn("NOTE", "Бележка")}};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DataSetModelTest, EveryChangeKeepsTheModelContract) {
    ASSERT_EQ(model.rowCount(), 4);
    QSignalSpy aboutToRemove(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    // What a view reads while a row is announced as leaving is still that row.
    QString leaving;
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &model,
                     [&](const QModelIndex&, int first) {
                         leaving = model.data(model.index(first, 0)).toString();
                     });

    docs.append();  // insert
    docs.setValue("DOCNUM", 5);
    docs.setValue("NOTE", "нов");  // change while inserting
    docs.cancel();                 // remove
    EXPECT_EQ(leaving, "5");
    docs.append();
    docs.setValue("DOCNUM", 6);
    docs.post();  // insert, then the re-read row
    docs.setCurrentRow(1);
    docs.edit();
    docs.setValue("NOTE", "x");
    docs.post();
    docs.setCurrentRow(0);
    docs.deleteRow();
    EXPECT_EQ(leaving, "1");
    docs.disableControls();  // quiet changes, then one reset
    docs.append();
    docs.setValue("DOCNUM", 7);
    docs.post();
    docs.enableControls();
    docs.open();
    // 5 was cancelled and 1 deleted. 7 was added while the controls were disabled and must still
    // be there.
    EXPECT_EQ(shownNumbers(), (QList<int>{2, 3, 4, 6, 7}));
    docs.close();
    EXPECT_EQ(model.rowCount(), 0);
    // One removal is the cancelled insert, the other the deleted row. Reloading and closing do not
    // announce removals.
    EXPECT_EQ(aboutToRemove.count(), 2);
}

TEST_F(DataSetModelTest, AReloadFailingHalfWayKeepsTheRowsShown) {
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    docs.setCurrentRow(2);
    // Rows 1 and 2 still compute, with 10/-2 and 10/-1, so the error arrives after part of the
    // result was read.
    docs.setParam("PBAD", 3);  // the third row divides by zero
    EXPECT_THROW(docs.open(), fb::DbError);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(docs.rowCount(), 4);
    EXPECT_EQ(docs.currentRow(), 2);
    EXPECT_EQ(shownNumbers(), (QList<int>{1, 2, 3, 4}));
    docs.setParam("PBAD", -1);
    docs.open();  // and the next reload does not add to them
    EXPECT_EQ(shownNumbers(), (QList<int>{1, 2, 3, 4}));
}

TEST_F(DataSetModelTest, AWriteThatWentThroughStaysDoneWhenTheReReadFails) {
    docs.setCurrentRow(1);
    docs.edit();
    docs.setValue("NOTE", "записано");
    // The UPDATE does not use PBAD, so the write succeeds and only the reading of DOCNUM 2 fails.
    docs.setParam("PBAD", 2);  // the re-read of this row divides by zero, twice
    docs.post();
    EXPECT_EQ(docs.state(), DataSet::State::Browse);
    // The row keeps the typed value, since no fresh one could be read.
    EXPECT_EQ(docs.value("NOTE").toString(), "записано");
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("Записът е направен, но не можа да бъде"));
    // Asks the database directly, past the data set's own copy of the row.
    EXPECT_EQ(dm->GetQueryResult("SELECT NOTE FROM DOC WHERE DOCNUM=2", false).toString(),
              "записано");
}
