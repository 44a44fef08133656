#pragma once

#include "dashboard/dashboard_data.h"
#include "period_fixture.h"

// The period reports' fixture with a nomenclature in groups, and the
// dashboard read as the window reads it: on an attachment of its own.
class DashboardTest : public PeriodReportTest {
protected:
    DashboardTest();

    // Purchases and sales of November 2025 to January 2026 on both sides of
    // the euro, with an annulled document and a deleted line.
    void addYardDocuments();
    static QString egn(int i);

    DashboardQuery query(int site, const QDate& from, const QDate& to);
    // Commits the seat's rows and reads the dashboard; the stock is of the last day.
    DashboardData read(int site, const QDate& from, const QDate& to);

    fb::Attachment own;
    fb::Transaction ownTr{own, fb::Transaction::Access::ReadOnly};
};
