#pragma once

#include "reports/params_base.h"

#include <memory>

class QMenu;
struct MovementValues;

// "Опис на документи по номер" (kind 10): the purchases numbered from .. to.
class TparamsDocList : public TparamsReport {
    Q_OBJECT
public:
    TparamsDocList(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
    void fillReport(Report& report) override;

    NumberBox *boxNumberFrom, *boxNumberTo;
    QComboBox* boxSite;

protected:
    void openQuery() override;
};

// "Списък документи" (kind 11): the purchase lines of the period, optionally
// of one person (name or civil number) or of one article.
class TparamsList : public TparamsReport {
    Q_OBJECT
public:
    TparamsList(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
    void fillReport(Report& report) override;

    DateBox *boxDateFrom, *boxDateTo;
    QLineEdit *boxPerson, *boxArticle;

protected:
    void openQuery() override;
};

// "Движение по артикули" (kind 12): NAL for a period or NAL1 for a range of
// document numbers; entering one kind of range clears the other.
class TparamsDtKt : public TparamsReport {
    Q_OBJECT
public:
    TparamsDtKt(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
    void fillReport(Report& report) override;

    DateBox *boxDateFrom, *boxDateTo;
    NumberBox *boxNumberFrom, *boxNumberTo;
    QComboBox* boxSite;

    ~TparamsDtKt() override;
    bool byNumbers() const;
    bool byDates() const;

protected:
    void openQuery() override;
    QString waitMessage() const override;

private:
    std::unique_ptr<MovementValues> values_;  // what the value fields of the rows ask
};

// "Наличности /количества/" (kind 13): NAL_QTY; a click on a date's caption
// offers the ready periods at the mouse.
class TparamsDtKtSdo : public TparamsReport {
    Q_OBJECT
public:
    TparamsDtKtSdo(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
    void fillReport(Report& report) override;

    DateBox *boxDateFrom, *boxDateTo;
    QComboBox* boxSite;
    QLabel *lblDate1, *lblDate2;
    QMenu* popPeriod;  // its first entry names the list period, anew at every opening

    void showPeriodMenu(const QPoint& at);

protected:
    void openQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
