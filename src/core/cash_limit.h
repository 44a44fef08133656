#pragma once

#include <QDate>
#include <QString>

#include "core/currency.h"
#include "core/dated_rules.h"

class DataSet;
class Tdm;

// The yearly limit of cash one yard may pay one individual for scrap, a
// dated rule of "Настройки" (limit, currency); no rule in force means no
// check. The defaults follow the change of ЗУО by ДВ бр. 106 of 22.12.2023
// as the yard reported it; the amounts were not checked against that text.
namespace cashlimit {

inline const cfg::Key key{"rules", "cashlimit", cfg::Type::Text,
                          "=100|BGN;01.01.2024=1200|BGN;01.01.2026=613.55|EUR",
                          "=100|BGN;01.01.2024=1200|BGN;01.01.2026=613.55|EUR"};
inline const rules::Rule rule{
    &key,
    "Годишен лимит за плащане в брой на едно физическо лице",
    {{"Лимит", rules::FieldType::Number}, {"Валута", rules::FieldType::Text}}};

inline const QString kCash = QStringLiteral("В БРОЙ");
inline const QString kBank = QStringLiteral("ПО БАНКОВ ПЪТ");

// A civil number whose purchases are added up: not empty and not one of the
// placeholders "0000000000" and "9999999999".
bool pooled(const QString& egn);

// A purchase as it is (or is about to be) saved.
struct Purchase {
    qint64 id = 0;  // 0: not saved yet
    QDate date;
    QString egn;
    bool company = false;  // CISFIRMA 1
    QString payWay;
};
Purchase fromRow(const DataSet& doc);

// Where a person stands in the purchase's calendar year.
struct Standing {
    enum class State { NotCash, NoLimit, Unchecked, Known } state = State::NotCash;
    double limit = 0;
    currency::Currency currency;
    double paid = 0;    // cash of the person's other live purchases of the year, in `currency`
    double amount = 0;  // this purchase, in `currency`
    double remaining() const { return limit - paid; }
    bool crosses() const {
        return state == State::Known && amount > 0 && paid + amount > limit + 0.004;
    }
};

// The other purchases of the year are read by one indexed query; the
// purchase's own amount is that of its live lines. Database errors reach
// the caller.
Standing standing(Tdm& dm, const Purchase& p);

// What the purchase form shows about the limit; empty when nothing applies.
QString standingText(const Standing& s, int year);

// The question asked when the purchase would cross the limit.
QString crossingQuestion(const Standing& s, const Purchase& p);

// Asks when the purchase would cross the limit, unless the operator answered
// No for this very standing already; true for Yes.
bool askAbout(const Standing& s, const Purchase& p);

// Inside the saving unit: takes the person's lock (another seat saving for
// the same civil number fails at once or waits for this unit), reads the
// standing and, when the purchase would cross the limit, asks; true when
// the payment is to become "ПО БАНКОВ ПЪТ".
bool askToSwitchToBank(Tdm& dm, const Purchase& p);

// The same for a saved purchase after its lines changed: on Yes its payment
// is set to "ПО БАНКОВ ПЪТ" in the database.
void checkSavedPurchase(Tdm& dm, const DataSet& doc);

}  // namespace cashlimit
