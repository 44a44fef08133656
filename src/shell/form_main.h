#pragma once

#include <QDateTime>
#include <QMainWindow>

#include <memory>

#include "core/dataset.h"
#include "documents/doc_lifecycle.h"

class QComboBox;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class GridView;
class TreeList;
class Tdm;

// The main window: the nomenclature tree on the left, the documents of the
// selected site in five tabs on the right, the lines of the selected
// purchase or sale document below them.
class TmainForm : public QMainWindow, public DocHost {
    Q_OBJECT
public:
    enum Tab { TabPurchases, TabSales, TabVehicles, TabWeee, TabCash };

    explicit TmainForm(Tdm& dm, QWidget* parent = nullptr);
    ~TmainForm() override;

    // Shared with the commands of every tab.
    int currentSiteId = 0;
    QDateTime listDateFrom, listDateTo;
    int Tag = 0;  // busy: 1 while a reload or a document command runs

    void reloadList(int site, int tab, const QDateTime& to, const QDateTime& from, qint64 keep);
    void LoadSettings();
    void loadDocLines(int docId, bool force, qint64 focusLine) override;
    int activeTab() const;
    GridView* activeView() const;
    void applyWorkAreaColor(int value);

    // The purchase and sale tabs, as the document commands see them.
    int siteId() const override;
    QString siteName() const override;
    int docType() const override;
    QString tabCaption() const override;
    int currentDocId() const override { return currentDocId_; }
    void setBusy(bool busy) override { Tag = busy ? 1 : 0; }
    void clearDocFilters() override;
    void focusLastDoc() override;
    FormResult runDocForm(int docType, int page) override;
    std::unique_ptr<DocPrintDialog> createPrintDialog(int docType) override;
    void docSelectionChanged(GridView* view);
    DocLifecycle& docs() { return *docLifecycle_; }

    Tdm& dm;
    DataSet tblDoc, tblItem, tblMPS, tblMPSDET, tblEEO, tblKK, IBQuery0;

    QComboBox* boxSkl;
    QTabWidget* cxDoc;
    GridView *cxDocsIn, *cxDocsOut, *cxMPS, *cxEEO, *cxKasa, *cxItems;
    TreeList* cxTreeLeft;
    QSplitter *splitterMain, *splitterDocs;
    QToolBar *ToolBar1, *ToolBar2;
    QMenu *popDoc, *popMPS, *popEEO, *popKK, *popItem, *popupCustomPL;

    // Menu commands later issues wire up.
    QAction *mnuCustomers, *mnuSettings, *mnuExport, *mnuImport, *mnuExit;
    QAction *btnEdit, *btnAdd, *btnDelete, *btnSklad;
    QAction *btnNomEdit, *btnNomAdd, *btnNomDel;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildViews();
    void boxSklPropertiesChange();
    void reloadActive(qint64 keep);
    void buildDocMenu();
    void buildNomenclatureCommands();  // the tree and the lines pane (main_nomenclature.cpp)
    void buildPrintCommands();         // printing from the lists (main_printing.cpp)
    void buildExchangeCommands();      // export and import (main_exchange.cpp)
    void buildListWindows();           // the list windows of "Справки" (main_lists.cpp)
    QAction* addCommand(QMenu* menu, const QString& caption, const QKeySequence& key,
                        std::function<void()> fn);
    int workAreaColor_ = 0;
    int currentDocId_ = 0;
    std::unique_ptr<DocLifecycle> docLifecycle_;
};

// Sets the busy flag for a scope and clears it again, also on an error.
struct BusyScope {
    explicit BusyScope(TmainForm& f) : form(f) { form.Tag = 1; }
    ~BusyScope() { form.Tag = 0; }
    TmainForm& form;
};

extern TmainForm* mainForm;
