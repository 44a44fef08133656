#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/settings_table.h"

class Tdm;

// Rules of the law that change by date, kept in CONFIG and shown in "Настройки". A rule is a
// list of steps; a step holds from its date until the next step's date, so a record is read
// under the rule of its own date and old records keep what applied to them.
//
//   rules::withholdingRate(dm, docDate)        10 up to 31.12.2023, 0 from 01.01.2024
//   rules::rule(dm, rules::withholding).on(d)  the step in force on d (nullptr: none)
//
// As stored: steps separated by ";", each "dd.mm.yyyy=value|value…" (one value per field of
// the rule); a step without a date ("=10") holds since always.
namespace rules {

enum class FieldType { Number, Text };

struct Field {
    QString caption;
    FieldType type;
};

// What a rule is: where it is kept (its default is the law as this program knows it), how
// "Настройки" names it and what a step holds.
struct Rule {
    const cfg::Key* key;
    QString caption;
    std::vector<Field> fields;
};

struct Step {
    QDate from;          // invalid: since always
    QStringList values;  // one per field, as written
    bool operator==(const Step&) const = default;
};

class Dated {
public:
    Dated() = default;
    // Steps in date order; the caller gives distinct dates (see make).
    explicit Dated(std::vector<Step> steps) : steps_(std::move(steps)) {}

    const std::vector<Step>& steps() const { return steps_; }
    // The step in force on `date` (an invalid date is taken as today); nullptr before the first.
    const Step* on(const QDate& date) const;
    // One field of the step in force; empty (or 0) when no step is.
    QString value(const QDate& date, int field = 0) const;
    double number(const QDate& date, int field = 0) const;
    // The highest number in force on any day from `from` to `to`.
    double highest(const QDate& from, const QDate& to, int field = 0) const;

    bool operator==(const Dated&) const = default;

private:
    std::vector<Step> steps_;
};

// Steps as an operator wrote them, sorted by date; nullopt when a step has the wrong number
// of values, a number field is not a number, or two steps share a date.
std::optional<Dated> make(const Rule& rule, std::vector<Step> steps);
// The stored text and back; an unreadable text gives nullopt.
std::optional<Dated> parse(const Rule& rule, const QString& text);
QString text(const Dated& rule);

// The withholding of income tax on purchases from individuals, in per cent.
inline const cfg::Key withholdingKey{"rules", "withholding", cfg::Type::Text, "=10;01.01.2024=0",
                                     "=10;01.01.2024=0"};
inline const Rule withholding{&withholdingKey,
                              "Данък върху доходите при покупка от физически лица",
                              {{"Ставка, %", FieldType::Number}}};

// Every rule "Настройки" shows, in its order.
const std::vector<const Rule*>& allRules();

// A rule of this database, read once per connection and kept; a stored text that cannot be
// read gives the rule's default. reload forgets what is kept (after "Настройки" or when
// another seat may have changed a rule).
const Dated& rule(Tdm& dm, const Rule& r);
void reload(Tdm& dm);

// The rate withheld from a purchase from an individual dated `date`.
int withholdingRate(Tdm& dm, const QDate& date);

}  // namespace rules
