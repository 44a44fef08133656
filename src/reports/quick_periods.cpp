#include "reports/quick_periods.h"

namespace {

Period weekOf(const QDate& day) {
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

Period monthOf(const QDate& day) {
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

Period yearOf(int year) {
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

}  // namespace

Period quickPeriod(QuickPeriod which, const QDate& today, const Period& listPeriod) {
    switch (which) {
        case QuickPeriod::ListPeriod:
            return listPeriod;
        case QuickPeriod::Today:
            return {today, today};
        case QuickPeriod::Yesterday:
            return {today.addDays(-1), today.addDays(-1)};
        case QuickPeriod::ThisWeek:
            return weekOf(today);
        case QuickPeriod::LastWeek:
            return weekOf(today.addDays(-7));
        case QuickPeriod::ThisMonth:
            return monthOf(today);
        case QuickPeriod::LastMonth:
            return monthOf(QDate(today.year(), today.month(), 1).addDays(-1));
        case QuickPeriod::ThisYear:
            return yearOf(today.year());
        case QuickPeriod::LastYear:
            return yearOf(today.year() - 1);
    }
    return {today, today};
}
