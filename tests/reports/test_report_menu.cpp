// The "Справки" menu of the main window: its entries, their states, and the
// dialogs they open with the window's site and list period.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "main_window_parts.h"
#include "report_support.h"
#include "reports/params_KK.h"
#include "reports/params_cash.h"
#include "reports/params_protocols.h"
#include "reports/params_stock.h"
#include "reports/params_waste.h"
#include "widgets/db_editors.h"

namespace {

// "caption|state" per entry of a group: state e (enabled), d (shown
// disabled), h (hidden); "-" a separator.
QStringList describe(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            out << "-";
        else
            out << a->text() + "|" + (!a->isVisible() ? "h" : a->isEnabled() ? "e" : "d");
    }
    return out;
}

QMenu* group(QMenuBar* bar, const QString& title) {
    for (QAction* top : bar->actions())
        if (top->text() == "Справки")
            for (QAction* g : top->menu()->actions())
                if (g->text() == title) return g->menu();
    return nullptr;
}

}  // namespace

class ReportMenuTest : public ReportTest {};

TEST_F(ReportMenuTest, EntriesAsTheYardKnowsThem) {
    MainWindowUnderTest shown(*dm);
    TmainForm& w = shown.window;
    QStringList titles;
    for (QAction* top : w.menuBar()->actions())
        if (top->text() == "Справки")
            for (QAction* g : top->menu()->actions()) titles << g->text();
    EXPECT_EQ(titles,
              QStringList({"ТОЧЦМ", "ИУМПС", "ИУЕЕО", "КАСА/БАНКА", "ОТЧЕТНОСТ", "", "Табло"}));
    EXPECT_EQ(describe(group(w.menuBar(), "ОТЧЕТНОСТ")),
              QStringList({"Отчетна книга за отпадъци|e", "Годишен отчет за отпадъците|e", "-",
                           "Плащания в брой на физически лица|e"}));
    EXPECT_EQ(describe(group(w.menuBar(), "ТОЧЦМ")),
              QStringList({"Наличности /количества/|e", "Оборотна ведомост|d", "-",
                           "Движение по артикули|e", "Опис на документи по номер|e",
                           "Списък документи за приход|e", "Списък документи за разход|d", "-",
                           "Протокол за покупки (обобщен)|e", "Протокол за покупки (ЗДДФЛ) 10%|e",
                           "Протокол за покупки (ЗДДФЛ) 20%|e", "Месечен протокол|h",
                           "Протокол за покупки/ЗДДС (фирми)|h", "Протокол за продажби|h"}));
    const QStringList vehicles = describe(group(w.menuBar(), "ИУМПС"));
    EXPECT_TRUE(vehicles.contains("Протокол за покупки ИУМПС (ЗДДФЛ) 10%|e"));
    EXPECT_TRUE(vehicles.contains("Протокол за покупки ИУМПС (ЗДДС) 20%|e"));
    EXPECT_EQ(describe(group(w.menuBar(), "КАСА/БАНКА")), QStringList{"Касова книга|e"});
    for (const char* name : {"repoObVed", "repoDocList3"}) {
        auto* a = w.findChild<QAction*>(name);
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
}

TEST_F(ReportMenuTest, EachEntryOpensItsDialogOnTheWindowsPeriod) {
    ASSERT_TRUE(dm->cfgSaveInt("main", "daysback", 45));
    MainWindowUnderTest shown(*dm);
    TmainForm& w = shown.window;
    const QDate from = w.listDateFrom().date(), to = w.listDateTo().date();
    ASSERT_EQ(from.daysTo(to), 45);
    const std::pair<const char*, std::function<bool(QDialog&)>> entries[] = {
        {"repoDtKtSdo", [](QDialog& d) { return qobject_cast<TparamsDtKtSdo*>(&d) != nullptr; }},
        {"repoDtKt",
         [&](QDialog& d) {
             auto* p = qobject_cast<TparamsDtKt*>(&d);
             return p && p->boxDateFrom->date() == from;
         }},
        {"repoDocList1", [](QDialog& d) { return qobject_cast<TparamsDocList*>(&d) != nullptr; }},
        {"repoDocList2",
         [&](QDialog& d) {
             auto* p = qobject_cast<TparamsList*>(&d);
             return p && p->boxDateTo->date() == to;
         }},
        {"repoProtPok",
         [](QDialog& d) { return d.metaObject() == &TparamsProtPok::staticMetaObject; }},
        {"repoProtPokDDS1",
         [](QDialog& d) { return d.metaObject() == &TparamsProtPokDDS1::staticMetaObject; }},
        {"repoProtPokDDS1a",
         [](QDialog& d) { return d.metaObject() == &TparamsProtPokDDS1a::staticMetaObject; }},
        {"repoProtPokMPS1",
         [](QDialog& d) { return d.metaObject() == &TparamsProtPokMPS1::staticMetaObject; }},
        {"repoProtPokMPS1a",
         [](QDialog& d) { return d.metaObject() == &TparamsProtPokMPS1a::staticMetaObject; }},
        {"repoKK", [](QDialog& d) { return qobject_cast<TparamsKK*>(&d) != nullptr; }},
        {"repoWasteBook",
         [](QDialog& d) { return qobject_cast<TparamsWasteBook*>(&d) != nullptr; }},
        {"repoWasteSummary",
         [](QDialog& d) { return qobject_cast<TparamsWasteSummary*>(&d) != nullptr; }},
        {"repoCashPersons",
         [](QDialog& d) { return qobject_cast<TparamsCashPersons*>(&d) != nullptr; }},
    };
    for (const auto& [name, isIt] : entries) {
        auto* a = w.findChild<QAction*>(name);
        ASSERT_TRUE(a) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
        int shown = 0;
        ModalScript script([&, check = isIt](QDialog& d) {
            ++shown;
            EXPECT_TRUE(check(d)) << name;
            return 0;
        });
        a->trigger();
        EXPECT_EQ(shown, 1) << name;
    }
}

// Every entry shown usable opens one dialog of its own, whatever its caption says;
// the ones the yard uses are all among them.
TEST_F(ReportMenuTest, EveryUsableEntryOpensOneDialog) {
    MainWindowUnderTest shown(*dm);
    TmainForm& w = shown.window;
    QStringList opened;
    for (QAction* top : w.menuBar()->actions()) {
        if (top->text() != "Справки") continue;
        for (QAction* g : top->menu()->actions()) {
            if (!g->menu()) continue;
            for (QAction* a : g->menu()->actions()) {
                if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
                int dialogs = 0;
                ModalScript script([&](QDialog&) {
                    ++dialogs;
                    return 0;
                });
                a->trigger();
                EXPECT_EQ(dialogs, 1) << a->text().toStdString();
                opened << a->objectName();
            }
        }
    }
    opened.sort();
    QStringList expected{"repoDtKtSdo",      "repoDtKt",         "repoDocList1",
                         "repoDocList2",     "repoProtPok",      "repoProtPokDDS1",
                         "repoProtPokDDS1a", "repoMPSList",      "repoMPS_spis_izd_udo",
                         "repoProtPokMPS1",  "repoProtPokMPS1a", "repoRazkomDt",
                         "repoEEOList",      "repoKK",           "repoWasteBook",
                         "repoWasteSummary", "repoCashPersons"};
    expected.sort();
    EXPECT_EQ(opened, expected);
}
