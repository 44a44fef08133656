#include "documents/visit_weighing.h"

#include <QSysInfo>

#include "core/cash_limit.h"
#include "core/data_module.h"
#include "core/dataset.h"
#include "core/display_format.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "core/unit_of_work.h"
#include "documents/doc_lines.h"
#include "scale/weight_take.h"

namespace {

QString kilograms(double kg) {
    return formatNumber(kg, "0.###") + " кг";
}

constexpr double kGram = 0.0005;  // differences below this are no weight

}  // namespace

std::optional<int> VisitWeighing::purchase() const {
    if (host_.activeTab() != 0 || host_.currentDocId() == 0 || host_.selectedDocCount() != 1) {
        prompter().message("Изберете една покупка за претеглянето.");
        return std::nullopt;
    }
    return host_.currentDocId();
}

std::optional<VisitWeighing::Open> VisitWeighing::openWeighing(int doc) const {
    const QVariant id = dm_.GetQueryResult(
        "SELECT FIRST 1 ID FROM WEIGHING WHERE DOCID=? AND CLOSED IS NULL ORDER BY ID DESC", false,
        {doc});
    if (id.isNull()) return std::nullopt;
    return Open{
        id.toLongLong(),
        dm_.GetQueryResult("SELECT LATEST FROM WEIGHING WHERE ID=?", false, {id}).toDouble()};
}

void VisitWeighing::arrive() {
    const std::optional<int> doc = purchase();
    if (!doc) return;
    try {
        if (const std::optional<Open> open = openWeighing(*doc)) {
            prompter().message(
                QStringLiteral("Претеглянето на тази покупка е започнато; последното "
                               "тегло е %1.")
                    .arg(kilograms(open->latest)));
            return;
        }
        const std::optional<double> kg = stableKg_();
        if (!kg) return;
        UnitOfWork unit(dm_);
        dm_.run("INSERT INTO WEIGHING (DOCID, SEAT, GROSS, LATEST) VALUES (?, ?, ?, ?)",
                {*doc, QSysInfo::machineHostName().left(64), *kg, *kg});
        unit.commit();
    } catch (const fb::DbError& e) {
        prompter().warning(e.message());
    }
}

void VisitWeighing::unloaded() {
    takeNext(false);
}

void VisitWeighing::leave() {
    takeNext(true);
}

void VisitWeighing::takeNext(bool closing) {
    const std::optional<int> doc = purchase();
    if (!doc) return;
    try {
        const std::optional<Open> open = openWeighing(*doc);
        if (!open) {
            prompter().message(
                "Тази покупка няма започнато претегляне: първо „Везна: бруто (пристигане)“.");
            return;
        }
        const std::optional<double> kg = stableKg_();
        if (!kg) return;
        const double off = open->latest - *kg;
        if (off < -kGram || (!closing && off < kGram)) {
            prompter().message(QStringLiteral("Теглото %1 не е по-малко от предишното %2: няма "
                                              "разтоварен материал.")
                                   .arg(kilograms(*kg), kilograms(open->latest)));
            return;
        }
        UnitOfWork unit(dm_);
        if (off >= kGram && !addWeighedLine(off)) return;
        // From the weight this seat read only: another seat may have gone on meanwhile.
        const qint64 moved =
            closing ? dm_.run(
                          "UPDATE WEIGHING SET LATEST=?, TARE=?, CLOSED=CURRENT_TIMESTAMP "
                          "WHERE ID=? AND LATEST=? AND CLOSED IS NULL",
                          {*kg, *kg, open->id, open->latest})
                    : dm_.run(
                          "UPDATE WEIGHING SET LATEST=? WHERE ID=? AND LATEST=? AND "
                          "CLOSED IS NULL",
                          {*kg, open->id, open->latest});
        if (moved != 1)
            throw fb::DbError("Претеглянето е продължено от друго работно място. Опитайте отново.");
        cashlimit::checkSavedPurchase(dm_, tblDoc_);
        unit.commit();
    } catch (const fb::DbError& e) {
        prompter().warning(e.message());
    }
    host_.loadDocLines(*doc, true, -1);
    try {
        tblDoc_.refreshRow();
    } catch (const fb::DbError& e) {
        prompter().warning(e.message());
    }
    host_.focusLastLine();
}

bool VisitWeighing::addWeighedLine(double kg) {
    const qint64 article = host_.focusedArticleId();
    if (article == 0) {
        prompter().message("Изберете в номенклатурата разтоварения материал.");
        return false;
    }
    const QString mr =
        dm_.GetQueryResult("SELECT MR FROM PL WHERE ID=?", false, {article}).toString();
    const scale::ArticleUnit unit = scale::articleUnit(mr);
    if (unit == scale::ArticleUnit::Other) {
        prompter().message("Артикулът не се мери в килограми или тонове: изберете друг.");
        return false;
    }
    if (!lines_.addArticleToDoc(article)) return false;
    const double qty = roundHalfAway(unit == scale::ArticleUnit::Tonne ? kg / 1000 : kg, 3);
    const double price = tblItem_.value("PRC").toDouble();
    dm_.run("UPDATE ITEM SET QTY=?, TOT=?, MANUAL=0, WEIGHED=CURRENT_TIMESTAMP WHERE ID=?",
            {qty, roundHalfAway(qty * price, 2), tblItem_.value("ID")});
    return true;
}
