#pragma once

#include <QDialog>
#include <functional>

#include "reports/report_kinds.h"

class DataSet;
class QPushButton;
class QVBoxLayout;
class Tdm;

enum class DocView { None, Purchases, Sales };

// What printing a purchase or sale document needs of the main window.
class DocPrintHost {
public:
    virtual ~DocPrintHost() = default;
    virtual Tdm& dm() = 0;
    virtual DataSet& doc() = 0;  // tblDoc, positioned on the document
    virtual int currentDocId() const = 0;
    virtual DocView focusedView() const = 0;
    virtual ReportSources reportSources() const = 0;
    // Rows selected in the list: with several, the lines shown are their sums.
    virtual int selectedDocCount() const { return 1; }
    // Shows the lines of the document at the current row, whatever was shown.
    virtual void loadCurrentDocLines() {}
};

// The print step: a fresh report host runs the kind; when mark is given and
// the host printed, its current row becomes printed and is committed. The
// host is freed in every case.
void printReportKind(Tdm& dm, const ReportSources& sources, int kind, DataSet* mark);

// "Напечатай избрания документ (ОЧЦМ)": kind 100 on purchases, 101 on sales,
// marking the document. The caller holds the busy flag. A document prints
// with its own lines only: with several rows selected the print is refused.
void printSelectedDocument(DocPrintHost& host);

// A dialog listing the documents one purchase or sale can produce. Its
// outcome: -1 when closed with Esc, 0 after "Затвори" or a print, else the
// page of the document form that holds a missing field.
class TprintDocBase : public QDialog {
    Q_OBJECT
public:
    int outcome = -1;

    int showModal();  // shows the dialog, gives its outcome
    QPushButton* btnClose;
    void btnCloseClick();

protected:
    TprintDocBase(DocPrintHost& host, const QString& caption, QWidget* parent);
    QPushButton* addButton(const QString& caption, std::function<void()> fn);
    bool hasDocument() const;
    // The check failed: says why and sends the person to the form's page.
    void fail(const QString& message, int page);
    void print(int kind, bool mark);
    int byView(int purchaseKind, int saleKind) const;
    QVariant field(const QString& name) const;
    bool numberMissing(const QString& field) const;

    // Shared by both dialogs.
    void protocolClick();
    void contractClick();

    DocPrintHost& host_;

private:
    QVBoxLayout* buttons_;
};

// "Печат на документи [ПОКУПКИ ОЧЦМ]".
class TprintDocIn : public TprintDocBase {
    Q_OBJECT
public:
    explicit TprintDocIn(DocPrintHost& host, QWidget* parent = nullptr);

    QPushButton *btnSmetka, *btnProtokol, *btnDogovor, *btnObrabotka;

    void btnSmetkaClick();
    void btnObrabotkaClick();
};

// "Печат на документи [ПРОДАЖБИ ОЧЦМ]".
class TprintDocOut : public TprintDocBase {
    Q_OBJECT
public:
    explicit TprintDocOut(DocPrintHost& host, QWidget* parent = nullptr);

    QPushButton *btnFaktura, *btnProtokol, *btnDogovor, *btnDeklaracia;

    void btnFakturaClick();
    void btnDeklaraciaClick();
};
