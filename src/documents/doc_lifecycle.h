#pragma once

#include <QString>
#include <memory>

class DataSet;
class Tdm;

enum class FormResult { Cancelled, Ok, Print };

// A print dialog of the document kind, shown again and again by the loop.
class DocPrintDialog {
public:
    virtual ~DocPrintDialog() = default;
    // Shows the dialog; its tag: a page of the form to complete, or 0 / -1 to stop.
    virtual int show() = 0;
};

// What the lifecycle needs of the main window around the purchase and sale tabs.
class DocHost {
public:
    virtual ~DocHost() = default;
    virtual int siteId() const = 0;
    virtual QString siteName() const = 0;
    virtual int docType() const = 0;  // 0 purchases, 1 sales: the active tab
    virtual QString tabCaption() const = 0;
    virtual int currentDocId() const = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void clearDocFilters() = 0;
    virtual void focusLastDoc() = 0;  // focus, select and show the last row of the grid
    virtual void loadDocLines(int docId, bool force, qint64 focusLine) = 0;
    // Runs the purchase or sale form on the current row of tblDoc at a page.
    virtual FormResult runDocForm(int docType, int page) = 0;
    virtual std::unique_ptr<DocPrintDialog> createPrintDialog(int docType) = 0;
};

// Creating, opening, deleting, annulling, locking and printing purchase and
// sale documents from the main window.
class DocLifecycle {
public:
    DocLifecycle(Tdm& dm, DataSet& tblDoc, DocHost& host) : dm_(dm), tblDoc_(tblDoc), host_(host) {}

    void mnuDocAddClick();
    void openDocForm(int page);
    void mnuDocDelClick();
    void mnuDocAnulClick();
    void N20Click();  // lock
    void N3Click();   // unlock
    void printDialogLoop();

    static QString renumberMessage(qint64 proposed, qint64 taken);

private:
    // Runs the form until its row is saved or the form is cancelled; a
    // refused save shows why and brings the form back, so nothing is lost.
    FormResult runAndSave(int type, int page, bool renumber, qint64 proposed);
    void setPrinted(int value, const QString& question);

    Tdm& dm_;
    DataSet& tblDoc_;
    DocHost& host_;
};
