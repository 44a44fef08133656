#include <QTest>
#include <future>
#include <thread>

#include "core/currency.h"
#include "core/data_module.h"
#include "core/dated_rules.h"
#include "core/unit_of_work.h"
#include "vehicle_fixture.h"
#include "vehicles/mps_protocol.h"

TEST(WeightDistribution, SharesTheRestByPercentToATenth) {
    struct Case {
        double real;
        QVector<ProtocolLine> lines;
        QVector<QVariant> expected;
    };
    const QVector<Case> cases = {
        {1000, {{"кг", 0, 300.0}, {"%", 50, {}}, {"%", 50, {}}}, {300.0, 350.0, 350.0}},
        // A NULL weight counts 0; lines of no kind are taken off like "кг" ones.
        {100, {{"", 0, 10.0}, {"кг", 0, {}}, {"%", 100, {}}}, {10.0, QVariant(), 90.0}},
        {122.5, {{"%", 10, {}}}, {12.2}},  // 12.25: the tie goes to the even tenth
        {122.6, {{"%", 10, {}}}, {12.3}},  // 12.26
        {123.5, {{"%", 10, {}}}, {12.4}},  // 12.35: the tie goes to the even tenth
        {100, {{"кг", 0, 150.0}, {"%", 100, {}}}, {150.0, -50.0}},
    };
    for (const Case& c : cases) {
        const QVector<QVariant> got = distributedWeights(c.real, c.lines);
        ASSERT_EQ(got.size(), c.expected.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].isNull(), c.expected[i].isNull()) << c.real << " line " << i;
            EXPECT_DOUBLE_EQ(got[i].toDouble(), c.expected[i].toDouble())
                << c.real << " line " << i;
        }
    }
}

class ProtocolTest : public VehicleTest {
protected:
    DismantlingProtocol protocol{*dm, mps, lines};
    // "Автомобила е разкомплектован" ticked and confirmed, as the form does.
    bool tick() {
        prompts.confirmAnswers.push_back(true);
        mps.edit();
        mps.setValue("FRAZKOM", 1);
        return protocol.create();
    }
    bool untick() {
        prompts.confirmAnswers.push_back(true);
        mps.edit();
        mps.setValue("FRAZKOM", 0);
        return protocol.remove();
    }
    QVariant doc(const QString& column) {
        return query("SELECT " + column + " FROM DOC WHERE ID=?", {mps.value("DOCID")});
    }
};

TEST_F(ProtocolTest, CreationNumbersCopiesTheTemplateAndMakesThePurchaseOfTheOwner) {
    templateLine(1, "кг", 0, 0.5);
    templateLine(2, "%", 100, 0.4);
    insertRow(*dm, "MPS", {{"SKLID", 2}, {"DOCTYPE", 2}, {"DOCVOID", 0}, {"RAZKOMNUM", 41}});
    certificate({{"CIDCARDNUM", "645123987"}, {"CADR", "Варна, ул. Шипка 3"}});
    ASSERT_TRUE(tick());
    EXPECT_EQ(prompts.questions,
              QStringList{"Моля потвърдете създаването на протокол за разкомплектоване"});
    EXPECT_FALSE(mps.isEditing());  // stored at once: the link survives "Отказ"
    EXPECT_EQ(mps.value("RAZKOMNUM").toLongLong(), 42);  // over every site
    EXPECT_EQ(mps.value("RAZKOMDATE").toDate(), QDate::currentDate());
    EXPECT_EQ(lines.rowCount(), 2);
    EXPECT_TRUE(lines.valueAt(0, "TEGLO").isNull());
    EXPECT_EQ(doc("MPSID"), mps.value("ID"));
    EXPECT_EQ(doc("DOCNUM").toLongLong(), 0);
    EXPECT_EQ(doc("DOCTYPE").toInt(), 0);
    EXPECT_EQ(doc("FPRINTED").toInt(), 1);
    // The law of the protocol's date (nothing withheld from a person since 2024).
    EXPECT_EQ(doc("TAXRATE").toInt(), rules::withholdingRate(*dm, QDate::currentDate()));
    EXPECT_EQ(doc("CNAME").toString(), "Иван Петров");
    EXPECT_EQ(doc("CIDCARDNUM").toString(), "645123987");
    EXPECT_EQ(doc("NOTE").toString(), "ИУМПС " + mps.value("DOCNUM").toString() + " / " +
                                          QDate::currentDate().toString("dd.MM.yyyy") +
                                          " В 1234 АВ Opel Astra");
    EXPECT_EQ(query("SELECT COUNT(*) FROM ITEM WHERE DOCID=?", {mps.value("DOCID")}).toInt(), 0);
}

TEST_F(ProtocolTest, ACompanySellerGetsTaxZeroAndOnlyItsPurchaseChanges) {
    const qint64 other =
        insertRow(*dm, "DOC",
                  {{"SKLID", 1}, {"DOCTYPE", 0}, {"DOCNUM", 5}, {"TAXRATE", 10}, {"CISFIRMA", 0}});
    certificate({{"CISFIRMA", 1},
                 {"CFIRMA", "Авто ООД"},
                 {"CFINZDDS", "121007771"},
                 {"CFMOL", "Петър Петров"},
                 {"CFADR", "Варна"},
                 {"TAXRATE", 0}});
    ASSERT_TRUE(tick());
    EXPECT_EQ(doc("TAXRATE").toInt(), 0);
    EXPECT_EQ(doc("CISFIRMA").toInt(), 1);
    EXPECT_EQ(doc("CREGDDS").toString(), "1");
    EXPECT_EQ(doc("CFIRMA").toString(), "Авто ООД");
    EXPECT_EQ(doc("CINZDDS").toString(), "121007771");
    EXPECT_EQ(query("SELECT TAXRATE FROM DOC WHERE ID=?", {other}).toInt(), 10);
    EXPECT_EQ(query("SELECT CISFIRMA FROM DOC WHERE ID=?", {other}).toInt(), 0);
}

TEST_F(ProtocolTest, DeletedAndCreatedAgainRevivesTheSamePurchaseWithANewNumber) {
    templateLine(1, "%", 100, 0.5);
    certificate({{"TEGLOREAL", 800}});
    ASSERT_TRUE(tick());
    const QVariant purchase = mps.value("DOCID");
    protocol.distributeWeights();
    ASSERT_TRUE(regeneratePurchaseLines(*dm, mps.value("ID").toLongLong(), purchase.toLongLong()));
    ASSERT_EQ(query("SELECT COUNT(*) FROM ITEM WHERE DOCID=?", {purchase}).toInt(), 1);

    ASSERT_TRUE(untick());
    EXPECT_EQ(lines.rowCount(), 0);
    EXPECT_TRUE(mps.value("RAZKOMNUM").isNull());
    EXPECT_EQ(mps.value("DOCID"), purchase);  // still linked
    EXPECT_EQ(doc("ANUL").toInt(), 1);
    EXPECT_EQ(query("SELECT COUNT(*) FROM ITEM WHERE DOCID=?", {purchase}).toInt(), 0);

    insertRow(*dm, "MPS", {{"SKLID", 1}, {"DOCTYPE", 2}, {"DOCVOID", 0}, {"RAZKOMNUM", 6}});
    ASSERT_TRUE(tick());
    EXPECT_EQ(mps.value("DOCID"), purchase);
    EXPECT_EQ(mps.value("RAZKOMNUM").toLongLong(), 7);
    EXPECT_EQ(doc("ANUL").toInt(), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM DOC", {}).toInt(), 1);
}

TEST_F(ProtocolTest, ANumberedProtocolOnlyGetsTheTemplateLinesAgain) {
    templateLine(1, "%", 100);
    certificate({{"RAZKOMNUM", 9}});
    ASSERT_TRUE(tick());
    EXPECT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(mps.value("RAZKOMNUM").toLongLong(), 9);
    EXPECT_EQ(query("SELECT COUNT(*) FROM DOC", {}).toInt(), 0);
}

TEST_F(ProtocolTest, NoLeavesEverythingAsItWas) {
    templateLine(1, "%", 100);
    certificate();
    mps.edit();
    mps.setValue("FRAZKOM", 1);
    EXPECT_FALSE(protocol.create());  // no answer: No
    EXPECT_EQ(query("SELECT COUNT(*) FROM MPSDET", {}).toInt(), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM DOC", {}).toInt(), 0);
    EXPECT_TRUE(mps.value("RAZKOMNUM").isNull());
}

TEST_F(ProtocolTest, RegenerationFollowsTheProtocolAndKeepsLaterHandMadeLines) {
    templateLine(1, "кг", 0, currency::kLevaPerEuro);  // one euro
    templateLine(2, "%", 60, QVariant());              // an article without P1
    templateLine(3, "%", 40);                          // no article: no purchase line
    certificate({{"TEGLOREAL", 1000}});
    ASSERT_TRUE(tick());
    dm->run("UPDATE MPSDET SET TEGLO=200 WHERE POZ=1");
    dm->commitRetaining();
    lines.close();
    lines.open();
    protocol.distributeWeights();
    const qint64 cert = mps.value("ID").toLongLong();
    const qint64 purchase = mps.value("DOCID").toLongLong();
    followProtocol(*dm, mps);
    dm->commitRetaining();
    auto itemCount = [&] {
        return query("SELECT COUNT(*) FROM ITEM WHERE DOCID=?", {purchase}).toInt();
    };
    ASSERT_EQ(itemCount(), 2);
    // P1 is in leva; a purchase kept in euro gets the euro price.
    const bool euro = currency::account(*dm).on(QDate::currentDate()).isEuro();
    EXPECT_DOUBLE_EQ(query("SELECT TOT FROM ITEM WHERE DOCID=? AND QTY=200", {purchase}).toDouble(),
                     euro ? 200.0 : 200.0 * currency::kLevaPerEuro);
    EXPECT_DOUBLE_EQ(query("SELECT PRC FROM ITEM WHERE DOCID=? AND QTY=480", {purchase}).toDouble(),
                     0.0);

    QTest::qWait(5);
    const QVariant article = query("SELECT MIN(PLID) FROM MPSDET");
    insertRow(*dm, "ITEM",
              {{"DOCID", purchase}, {"PLID", article}, {"QTY", 3}, {"PRC", 1}, {"TOT", 3}});
    EXPECT_FALSE(regeneratePurchaseLines(*dm, cert, purchase));
    EXPECT_EQ(itemCount(), 3);  // the hand-made line survives

    QTest::qWait(5);
    dm->run("UPDATE MPSDET SET TEGLO=250 WHERE POZ=1 AND MPSID=?", {cert});
    EXPECT_TRUE(regeneratePurchaseLines(*dm, cert, purchase));
    EXPECT_EQ(itemCount(), 2);
}

// A regenerated line's total is stored to the cent, as every new line's is.
TEST_F(ProtocolTest, RegeneratedLineTotalsAreRoundedToTheCent) {
    ASSERT_TRUE(currency::saveAccount(*dm, currency::Account()));  // leva on every date
    templateLine(1, "кг", 0, 0.2);
    certificate({{"TEGLOREAL", 1000}});
    ASSERT_TRUE(tick());
    QTest::qWait(5);
    dm->run("UPDATE MPSDET SET TEGLO=402.825 WHERE POZ=1");
    const qint64 purchase = mps.value("DOCID").toLongLong();
    ASSERT_TRUE(regeneratePurchaseLines(*dm, mps.value("ID").toLongLong(), purchase));
    EXPECT_EQ(query("SELECT TOT FROM ITEM WHERE DOCID=?", {purchase}).toDouble(), 80.57);
}

TEST_F(ProtocolTest, ClosingOnADeletedPurchaseAsksForTheProtocolAgain) {
    certificate({{"FRAZKOM", 1}, {"DOCID", QVariant()}});
    followProtocol(*dm, mps);
    EXPECT_EQ(prompts.messages,
              QStringList{"Свързаният приходен документ е изтрит. Моля създайте отново протокол "
                          "за разкомплектоване."});
}

// Protocol numbers count over every site. A seat that has taken the next
// number but not yet committed holds the count: another seat waits for it
// and takes the number after, instead of the same one.
TEST_F(ProtocolTest, TwoSeatsNeverTakeTheSameProtocolNumber) {
    insertRow(*dm, "MPS", {{"SKLID", 2}, {"DOCTYPE", 2}, {"DOCVOID", 0}, {"RAZKOMNUM", 41}});
    const qint64 first = certificate();
    std::unique_ptr<Tdm> other = db.connect();
    std::promise<qint64> taken;
    std::thread seat([&] {
        UnitOfWork unit(*other);
        const qint64 number = takeProtocolNumber(*other);
        other->run("UPDATE MPS SET RAZKOMNUM=? WHERE ID=?", {number, first});
        taken.set_value(number);
        QThread::msleep(300);
        unit.commit();
    });
    const qint64 theirs = taken.get_future().get();
    qint64 ours = 0;
    {
        UnitOfWork unit(*dm);
        ours = takeProtocolNumber(*dm);
        unit.commit();
    }
    seat.join();
    EXPECT_EQ(theirs, 42);
    EXPECT_EQ(ours, 43);
}
