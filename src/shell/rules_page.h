#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/dated_rules.h"

class QTableWidget;

// The tab of "Настройки" that shows the dated rules of the law: one table per rule, a row per
// step ("В сила от" and the rule's values). The operator changes a date or a rate when the
// law changes again; an empty date means "since always".
class RulesPage : public QWidget {
    Q_OBJECT
public:
    explicit RulesPage(QWidget* parent = nullptr);

    // Shows what is stored (raising DbError).
    void load(Tdm& dm);
    // The rules as the tables hold them, in allRules' order; nullopt for a table that cannot
    // be read (its rule then stays as stored).
    std::vector<std::optional<rules::Dated>> edited() const;
    // The text of a refusal for the rule at `index`.
    static QString refusal(int index);

    std::vector<QTableWidget*> tables;  // in allRules' order

private:
    void addRow(QTableWidget* table, const rules::Step& step);
};
