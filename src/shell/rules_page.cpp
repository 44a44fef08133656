#include "shell/rules_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data_module.h"

namespace {

QString cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

}  // namespace

RulesPage::RulesPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    for (const rules::Rule* r : rules::allRules()) {
        auto* box = new QGroupBox(" " + r->caption + " ", this);
        auto* boxLayout = new QHBoxLayout(box);
        QStringList captions{"В сила от (дд.мм.гггг)"};
        for (const rules::Field& f : r->fields) captions << f.caption;
        auto* table = new QTableWidget(0, int(captions.size()), box);
        table->setHorizontalHeaderLabels(captions);
        // The day keeps its whole caption; the values share the rest.
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        table->verticalHeader()->hide();
        table->setMinimumHeight(110);
        tables.push_back(table);
        auto* buttons = new QVBoxLayout;
        auto* add = new QPushButton("Добави", box);
        auto* remove = new QPushButton("Премахни", box);
        connect(add, &QPushButton::clicked, this, [this, table, r] {
            addRow(table, {QDate(), QStringList(qsizetype(r->fields.size()), QString())});
            table->setCurrentCell(table->rowCount() - 1, 0);
        });
        connect(remove, &QPushButton::clicked, this, [table] {
            if (table->currentRow() >= 0) table->removeRow(table->currentRow());
        });
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch();
        boxLayout->addWidget(table, 1);
        boxLayout->addLayout(buttons);
        layout->addWidget(box);
    }
    layout->addStretch();
}

void RulesPage::addRow(QTableWidget* table, const rules::Step& step) {
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(
        row, 0,
        new QTableWidgetItem(step.from.isValid() ? step.from.toString("dd.MM.yyyy") : QString()));
    for (qsizetype i = 0; i < step.values.size(); ++i)
        table->setItem(row, int(i) + 1, new QTableWidgetItem(step.values[i]));
}

void RulesPage::load(Tdm& dm) {
    const auto& all = rules::allRules();
    for (size_t i = 0; i < all.size(); ++i) {
        const rules::Rule& r = *all[i];
        const QString stored = dm.cfgRead(r.key->section, r.key->key, r.key->defaultValue);
        const rules::Dated value =
            rules::parse(r, stored).value_or(rules::parse(r, r.key->defaultValue).value());
        tables[i]->setRowCount(0);
        for (const rules::Step& s : value.steps()) addRow(tables[i], s);
    }
}

std::vector<std::optional<rules::Dated>> RulesPage::edited() const {
    std::vector<std::optional<rules::Dated>> out;
    const auto& all = rules::allRules();
    for (size_t i = 0; i < all.size(); ++i) {
        const QTableWidget* table = tables[i];
        std::vector<rules::Step> steps;
        bool readable = true;
        for (int row = 0; row < table->rowCount(); ++row) {
            rules::Step s;
            const QString day = cell(table, row, 0);
            if (!day.isEmpty()) {
                s.from = QDate::fromString(day, "dd.MM.yyyy");
                readable = readable && s.from.isValid();
            }
            for (int c = 1; c < table->columnCount(); ++c) s.values << cell(table, row, c);
            steps.push_back(s);
        }
        out.push_back(readable ? rules::make(*all[i], std::move(steps)) : std::nullopt);
    }
    return out;
}

QString RulesPage::refusal(int index) {
    return QStringLiteral(
               "„%1“ остава непроменено: датите се пишат във вида дд.мм.гггг и са "
               "различни (празна дата: от винаги), числата са с точка.")
        .arg(rules::allRules()[size_t(index)]->caption);
}
