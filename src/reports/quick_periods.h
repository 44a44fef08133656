#pragma once

#include <QDate>
#include <QString>
#include <utility>

// The ready periods of the report dialogs. "Предишен месец" and "Предишна
// година" are the calendar month and year just before today's.
enum class QuickPeriod {
    ListPeriod,  // the main window's list period
    Today,
    Yesterday,
    ThisWeek,
    LastWeek,
    ThisMonth,
    LastMonth,
    ThisYear,
    LastYear,
};

using Period = std::pair<QDate, QDate>;

Period quickPeriod(QuickPeriod which, const QDate& today, const Period& listPeriod = {});
