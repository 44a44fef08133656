#pragma once

#include "reports/list_window.h"

// "Списък ИУМПС (подробен)": the certificates of the period in detail.
class TparamsMPSList : public TparamsListWindow {
    Q_OBJECT
public:
    explicit TparamsMPSList(Tdm& dm, QWidget* parent = nullptr);
};

// "Списък ИУЕЕО": the WEEE receptions of the period.
class TparamsEEOList : public TparamsListWindow {
    Q_OBJECT
public:
    explicit TparamsEEOList(Tdm& dm, QWidget* parent = nullptr);
};

// "Приходи от разкомплектоване ИУМПС": the weights obtained by dismantling
// the vehicles whose protocol falls in the period, by material.
class TparamsRazkomDt : public TparamsListWindow {
    Q_OBJECT
public:
    explicit TparamsRazkomDt(Tdm& dm, QWidget* parent = nullptr);
};

// "Списък издадени удостоверения ИУМПС": the register of issued
// certificates of all sites, exported in the official register's layout
// with the address of the site the main window shows.
class TparamsMPSspisizdudo : public TparamsListWindow {
    Q_OBJECT
public:
    TparamsMPSspisizdudo(Tdm& dm, int mainSiteId, QWidget* parent = nullptr);

protected:
    void writeWorkbook(const QString& path, const SheetTable& table) override;

private:
    int mainSiteId_;
};
