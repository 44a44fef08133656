#include "shell/form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "cashbook/kk_columns.h"
#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/doc_dataset.h"
#include "core/firebird/db_error.h"
#include "core/list_datasets.h"
#include "core/prompter.h"
#include "core/settings_table.h"
#include "documents/doc_columns.h"
#include "documents/doc_forms.h"
#include "documents/form_search.h"
#include "nomenclature/tree_columns.h"
#include "shell/form_whoami.h"
#include "shell/work_area_colors.h"
#include "vehicles/mps_columns.h"
#include "weee/eeo_columns.h"
#include "widgets/combo_helpers.h"
#include "widgets/counterparty_block.h"
#include "widgets/grid_view.h"
#include "widgets/tree_list.h"

TmainForm* mainForm = nullptr;

namespace {

const QString kVersionCaption = QStringLiteral("Zelvant 2014.07.01");
constexpr int kMinPane = 300;

// Addresses and contact lines of the supplier, kept in the settings file.
QString supportSetting(const char* key, const char* fallback) {
    return QSettings(globals().settingsFileName, QSettings::IniFormat)
        .value(QStringLiteral("support/") + key, QString::fromUtf8(fallback))
        .toString();
}

QWidget* panel(QToolBar* bar, QWidget* body) {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(body, 1);
    return w;
}

}  // namespace

TmainForm::TmainForm(Tdm& dm_, QWidget* parent)
    : QMainWindow(parent),
      dm(dm_),
      tblDoc(dm_),
      tblItem(dm_),
      tblMPS(dm_),
      tblMPSDET(dm_),
      tblEEO(dm_),
      tblKK(dm_),
      IBQuery0(dm_) {
    mainForm = this;
    docLifecycle_ = std::make_unique<DocLifecycle>(dm, tblDoc, *this);
    // Every form with a counterparty reaches the search through this hook.
    setCounterpartySearch([this](const QString& text) {
        return runCounterpartySearch(dm, text, QApplication::activeWindow());
    });
    defineDocDataSet(tblDoc);
    defineItemDataSet(tblItem, 0);
    defineMpsDataSet(tblMPS);
    defineMpsDetDataSet(tblMPSDET);
    defineEeoDataSet(tblEEO);
    defineKkDataSet(tblKK);
    defineNomenclatureDataSet(IBQuery0);
    buildViews();
    buildLayout();
    buildMenus();
    buildDocMenu();
    buildNomenclatureCommands();
    buildPrintCommands();
    buildExchangeCommands();
    buildListWindows();
    LoadSettings();
}

TmainForm::~TmainForm() {
    if (mainForm == this) mainForm = nullptr;
    // The views go first, while the data sets they show still exist.
    for (QObject* view : std::initializer_list<QObject*>{cxDocsIn, cxDocsOut, cxMPS, cxEEO, cxKasa,
                                                         cxItems, cxTreeLeft, boxSkl, cxDoc})
        view->disconnect(this);
    delete takeCentralWidget();
}

void TmainForm::buildViews() {
    cxTreeLeft = new TreeList;
    cxTreeLeft->setDataSet(&IBQuery0, "ID", "PID");
    cxTreeLeft->setColumns(nomenclatureColumns());
    cxTreeLeft->setSortKeys({"CODE1", "TEXT"});

    auto grid = [](DataSet* ds, const QVector<GridColumn>& columns) {
        auto* g = new GridView;
        g->setDataSet(ds, columns);
        return g;
    };
    auto annulled = [](const DataSet& ds, int row) { return ds.valueAt(row, "ANUL").toInt() == 1; };
    // The cell buttons of the document grids run the print loop and the annulment.
    auto docColumns = [this](QVector<GridColumn> columns) {
        for (GridColumn& c : columns) {
            if (c.field == "FPRINTED") c.onButton = [this] { docs().printDialogLoop(); };
            if (c.field == "ANUL") c.onButton = [this] { docs().mnuDocAnulClick(); };
        }
        return columns;
    };
    cxDocsIn = grid(&tblDoc, docColumns(purchaseColumns()));
    cxDocsOut = grid(&tblDoc, docColumns(saleColumns()));
    for (GridView* g : {cxDocsIn, cxDocsOut}) {
        connect(g, &GridView::selectionChanged, this, [this, g] { docSelectionChanged(g); });
        connect(g, &GridView::doubleClicked, this, [this] { docs().openDocForm(0); });
    }
    cxMPS = grid(&tblMPS, mpsColumns());
    cxEEO = grid(&tblEEO, eeoColumns());
    cxKasa = grid(&tblKK, kkColumns());
    for (GridView* g : {cxDocsIn, cxDocsOut, cxMPS, cxEEO}) {
        g->setPreviewField("DOCTEXT");
        g->setStrikeOut(annulled);
    }
    cxKasa->setStrikeOut(annulled);
    cxKasa->setGroupBy("DOCDATE");
    cxKasa->setTextColor([](const DataSet& ds, int row, const QString&, bool selected) {
        return kkTextColor(ds.valueAt(row, "DOCTYPE"), selected);
    });
    cxItems = grid(&tblItem, lineColumns());
    cxItems->setFilteringAllowed(false);

    cxDoc = new QTabWidget;
    cxDoc->addTab(cxDocsIn, "ПОКУПКИ");
    cxDoc->addTab(cxDocsOut, "ПРОДАЖБИ");
    cxDoc->addTab(cxMPS, "ИУМПС");
    cxDoc->addTab(cxEEO, "ИУЕЕО");
    cxDoc->addTab(cxKasa, "КАСА");
    connect(cxDoc, &QTabWidget::currentChanged, this, [this](int tab) {
        reloadList(int(ComboSelectedID(boxSkl)), tab, listDateTo, listDateFrom, -1);
    });
}

void TmainForm::buildLayout() {
    ToolBar1 = new QToolBar;
    btnNomEdit = ToolBar1->addAction("Редактиране");
    btnNomAdd = ToolBar1->addAction("Добавяне");
    btnNomDel = ToolBar1->addAction("Изтриване");

    ToolBar2 = new QToolBar;
    boxSkl = new QComboBox;
    boxSkl->setEditable(false);
    boxSkl->setMinimumWidth(200);
    ToolBar2->addWidget(boxSkl);
    btnEdit = ToolBar2->addAction("Редактиране");
    btnAdd = ToolBar2->addAction("Добавяне");
    btnDelete = ToolBar2->addAction("Изтриване");
    btnSklad = ToolBar2->addAction("Документи...");
    connect(boxSkl, &QComboBox::currentIndexChanged, this, [this] { boxSklPropertiesChange(); });
    for (QToolBar* bar : {ToolBar1, ToolBar2}) bar->installEventFilter(this);

    splitterDocs = new QSplitter(Qt::Vertical);
    splitterDocs->addWidget(cxDoc);
    splitterDocs->addWidget(cxItems);
    splitterMain = new QSplitter(Qt::Horizontal);
    splitterMain->addWidget(panel(ToolBar1, cxTreeLeft));
    splitterMain->addWidget(panel(ToolBar2, splitterDocs));
    // Neither side may be narrower (or lower) than 300 pixels.
    for (QSplitter* s : {splitterMain, splitterDocs}) {
        s->setChildrenCollapsible(false);
        for (int i = 0; i < s->count(); ++i) {
            QWidget* w = s->widget(i);
            if (s->orientation() == Qt::Horizontal)
                w->setMinimumWidth(kMinPane);
            else
                w->setMinimumHeight(kMinPane);
        }
    }
    setCentralWidget(splitterMain);
}

void TmainForm::buildMenus() {
    QMenu* data = menuBar()->addMenu("Данни");
    QMenu* colors = data->addMenu("Цвят на работната площ");
    for (const WorkAreaColor& c : workAreaColors()) {
        connect(colors->addAction(c.caption), &QAction::triggered, this, [this, value = c.value] {
            applyWorkAreaColor(value);
            dm.cfgSaveInt(cfg::workAreaColor.section, cfg::workAreaColor.key, value);
        });
    }
    mnuCustomers = data->addAction("Клиенти");
    mnuSettings = data->addAction("Настройки");
    mnuExport = data->addAction("Експорт на данни за обединяване");
    mnuImport = data->addAction("Импортиране и обединяване на данни");
    data->addSeparator();
    mnuExit = data->addAction("Изход");
    mnuExit->setShortcut(QKeySequence("Alt+X"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuSettings, &QAction::triggered, this, [this] {
        {
            TformWhoAmI dialog(dm, this);
            dialog.exec();
        }
        LoadSettings();
    });
    connect(mnuCustomers, &QAction::triggered, this, [this] {
        TformSearch search(dm, this);
        search.Execute(QString());
    });

    // The report dialogs arrive with the reports; until then they are shown disabled.
    QMenu* reports = menuBar()->addMenu("Справки");
    const QList<QPair<QString, QStringList>> groups = {
        {"ТОЧЦМ",
         {"Наличности /количества/", "Оборотна ведомост", "-", "Движение по артикули",
          "Опис на документи по номер", "Списък документи за приход", "Списък документи за разход",
          "-", "Протокол за покупки (обобщен)", "Протокол за покупки (ЗДДФЛ) 10%",
          "Протокол за покупки (ЗДДФЛ) 20%"}},
        {"ИУМПС",
         {"Списък ИУМПС (подробен)", "Списък издадени удостоверения ИУМПС",
          "Протокол за покупки ИУМПС (ЗДДФЛ) 10%", "Протокол за покупки ИУМПС (ЗДДС) 20%",
          "Приходи от разкомплектоване ИУМПС"}},
        {"ИУЕЕО", {"Списък ИУЕЕО"}},
        {"КАСА/БАНКА", {"Касова книга"}}};
    for (const auto& [title, items] : groups) {
        QMenu* sub = reports->addMenu(title);
        for (const QString& item : items) {
            if (item == "-")
                sub->addSeparator();
            else
                sub->addAction(item)->setEnabled(false);
        }
    }

    QMenu* help = menuBar()->addMenu("Помощ");
    connect(help->addAction("Korvex в интернет"), &QAction::triggered, this, [] {
        QDesktopServices::openUrl(
            QUrl(supportSetting("homepage", "https://www.korvex.bg/zelvant")));
    });
    connect(help->addAction("Дистанционна поддръжка"), &QAction::triggered, this, [] {
        QDesktopServices::openUrl(
            QUrl(supportSetting("remote", "https://www.teamviewer.com/bg/download/")));
    });
    connect(help->addAction("Относно"), &QAction::triggered, this, [] {
        prompter().message(kVersionCaption + "\n\n" +
                           supportSetting("contact",
                                          "Korvex ООД\\nтел. 052 600 600\\n"
                                          "office@korvex.bg")
                               .replace("\\n", "\n"));
    });

    popDoc = new QMenu(this);
    popMPS = new QMenu(this);
    popEEO = new QMenu(this);
    popKK = new QMenu(this);
    popItem = new QMenu(this);
    popupCustomPL = new QMenu(this);
}

QAction* TmainForm::addCommand(QMenu* menu, const QString& caption, const QKeySequence& key,
                               std::function<void()> fn) {
    QAction* a = menu->addAction(caption);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
    return a;
}

void TmainForm::buildDocMenu() {
    QAction* edit =
        addCommand(popDoc, "Редактирай документа", Qt::Key_F2, [this] { docs().openDocForm(0); });
    popDoc->setDefaultAction(edit);
    addCommand(popDoc, "Създай нов документ", Qt::Key_Insert, [this] { docs().mnuDocAddClick(); });
    addCommand(popDoc, "Анулирай", Qt::Key_Delete, [this] { docs().mnuDocAnulClick(); });
    popDoc->addSeparator();
    addCommand(popDoc, "Изтрий избрания документ", {}, [this] { docs().mnuDocDelClick(); });
    popDoc->addSeparator();
    addCommand(popDoc, "Отключи избрания документ", {}, [this] { docs().N3Click(); });
    addCommand(popDoc, "Заключи избрания документ", {}, [this] { docs().N20Click(); });
    popDoc->addSeparator();
    addCommand(popDoc, "Други документи ...", Qt::Key_F6, [this] { docs().printDialogLoop(); });
    for (GridView* g : {cxDocsIn, cxDocsOut}) g->setContextMenu(popDoc);

    // The toolbar acts on the active tab; the other tabs bring their own commands.
    auto onDocTab = [this](void (DocLifecycle::*command)()) {
        return [this, command] {
            if (activeTab() <= TabSales) (docs().*command)();
        };
    };
    connect(btnEdit, &QAction::triggered, this, [this] {
        if (activeTab() <= TabSales) docs().openDocForm(0);
    });
    connect(btnAdd, &QAction::triggered, this, onDocTab(&DocLifecycle::mnuDocAddClick));
    connect(btnDelete, &QAction::triggered, this, onDocTab(&DocLifecycle::mnuDocDelClick));
    connect(btnSklad, &QAction::triggered, this, onDocTab(&DocLifecycle::printDialogLoop));
}

int TmainForm::siteId() const {
    return int(ComboSelectedID(boxSkl));
}

int TmainForm::docType() const {
    return activeTab() == TabSales ? 1 : 0;
}

QString TmainForm::tabCaption() const {
    return cxDoc->tabText(cxDoc->currentIndex());
}

void TmainForm::clearDocFilters() {
    cxDocsIn->clearFilters();
    cxDocsOut->clearFilters();
}

void TmainForm::focusLastDoc() {
    (docType() == 0 ? cxDocsIn : cxDocsOut)->focusLastRow();
}

FormResult TmainForm::runDocForm(int type, int page) {
    return runDocumentForm(dm, tblDoc, type, siteName(), tabCaption(), page);
}

void TmainForm::docSelectionChanged(GridView* view) {
    if (Tag == 1 || view != activeView()) return;
    const QList<int> rows = view->selectedRows();
    if (rows.size() == 1) {
        loadDocLines(tblDoc.valueAt(rows[0], "ID").toInt(), false, -1);
        return;
    }
    QList<qint64> ids;
    for (int r : rows) ids << tblDoc.valueAt(r, "ID").toLongLong();
    defineItemSumDataSet(tblItem, ids);
    try {
        tblItem.open();
    } catch (const fb::DbError& e) {
        prompter().message(e.message());
    }
}

void TmainForm::LoadSettings() {
    const int defaultSite = cfg::loadInt(dm, cfg::defaultSite);
    {
        const QSignalBlocker block(boxSkl);
        fillComboWithIds(boxSkl, dm.get_skl_list().value_or(ListEntries{}));
    }
    const int index = boxSkl->findData(qlonglong(defaultSite));
    if (index >= 0 && index != boxSkl->currentIndex()) boxSkl->setCurrentIndex(index);
    {
        WaitWindow wait("Момент моля ...", "Моля изчакайте...");
        workAreaColor_ = cfg::loadInt(dm, cfg::workAreaColor);
        applyWorkAreaColor(workAreaColor_);
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        IBQuery0.open();
        QApplication::restoreOverrideCursor();
    } catch (const fb::DbError& e) {
        QApplication::restoreOverrideCursor();
        prompter().message(e.message());
    }
    cxTreeLeft->focusFirst();
    cxTreeLeft->expandFocused();
    const bool codes = cfg::loadInt(dm, cfg::showWasteCodes) == 1;
    cxTreeLeft->setColumnVisible("CODE1", codes);
    cxTreeLeft->setColumnVisible("TEXT1", codes);
    listDateTo = QDateTime::currentDateTime();
    listDateFrom = listDateTo.addDays(-cfg::loadInt(dm, cfg::daysBack));
    reloadList(int(ComboSelectedID(boxSkl)), activeTab(), listDateTo, listDateFrom, -1);
}

void TmainForm::applyWorkAreaColor(int value) {
    workAreaColor_ = value;
    const QColor color = colorFromValue(value);
    for (GridView* g : {cxDocsIn, cxDocsOut, cxMPS, cxEEO, cxKasa, cxItems})
        g->setWorkAreaColor(color);
    cxTreeLeft->setWorkAreaColor(color);
}

QString TmainForm::siteName() const {
    return boxSkl->currentIndex() < 0 ? QString() : boxSkl->currentText();
}

void TmainForm::boxSklPropertiesChange() {
    const int site = int(ComboSelectedID(boxSkl));
    reloadList(site, activeTab(), listDateTo, listDateFrom, -1);
    const QString caption = "[" + siteName() + "] " + kVersionCaption;
    setWindowTitle(caption);
    QApplication::setApplicationName(caption);
    currentSiteId = site;
}

int TmainForm::activeTab() const {
    return cxDoc->currentIndex();
}

GridView* TmainForm::activeView() const {
    return qobject_cast<GridView*>(cxDoc->currentWidget());
}

void TmainForm::loadDocLines(int docId, bool force, qint64 focusLine) {
    // After several documents were summed, one document must come back even if it is current.
    if (!force && docId == currentDocId_ && !isItemSumDataSet(tblItem)) return;
    currentDocId_ = docId;
    defineItemDataSet(tblItem, docId);
    try {
        if (docId == 0)
            tblItem.close();
        else
            tblItem.open();
    } catch (const fb::DbError& e) {
        currentDocId_ = 0;
        prompter().message(e.message());
        return;
    }
    if (focusLine >= 0) tblItem.locate("ID", focusLine);
}

void TmainForm::reloadList(int site, int tab, const QDateTime& to, const QDateTime& from,
                           qint64 keep) {
    if (Tag == 1) return;
    DataSet* ds = nullptr;
    GridView* view = nullptr;
    switch (tab) {
        case TabPurchases:
        case TabSales:
            ds = &tblDoc;
            view = tab == TabPurchases ? cxDocsIn : cxDocsOut;
            cxDocsIn->clearSelection();
            cxDocsOut->clearSelection();
            break;
        case TabVehicles:
            ds = &tblMPS;
            view = cxMPS;
            break;
        case TabWeee:
            ds = &tblEEO;
            view = cxEEO;
            break;
        case TabCash:
            ds = &tblKK;
            view = cxKasa;
            break;
        default:
            return;
    }
    {
        BusyScope busy(*this);
        struct Controls {
            DataSet& ds;
            ~Controls() { ds.enableControls(); }
        } controls{*ds};
        ds->disableControls();
        try {
            ds->close();
            if (tab != TabCash) ds->setParam("PTYPE", tab);
            ds->setParam("PSKLID", site);
            ds->setParam("PLODATE", from.date());
            ds->setParam("PHIDATE", to.date());
            ds->open();
        } catch (const fb::DbError& e) {
            prompter().message(e.message());
        }
    }
    const bool lines = tab == TabPurchases || tab == TabSales;
    cxItems->setVisible(lines);
    if (keep < 0 || !ds->locate("ID", keep)) ds->last();
    if (lines) loadDocLines(ds->value("ID").toInt(), true, -1);
    if (tab != TabCash || keep < 0)
        view->focusLastRow();
    else
        view->selectRow(ds->currentRow());
}

void TmainForm::reloadActive(qint64 keep) {
    reloadList(int(ComboSelectedID(boxSkl)), activeTab(), listDateTo, listDateFrom, keep);
}

bool TmainForm::eventFilter(QObject* watched, QEvent* event) {
    // A click on the free area of a toolbar refreshes the active list.
    if ((watched == ToolBar1 || watched == ToolBar2) && event->type() == QEvent::MouseButtonPress) {
        reloadActive(activeTab() <= TabSales ? currentDocId_ : -1);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TmainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (e->spontaneous()) return;  // restored from the task bar: stay where the operator left it
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        const QSize frame = frameGeometry().size() - geometry().size();
        move(r.topLeft());
        resize(r.width() - frame.width(), r.height() - 48 - frame.height());
    }
}

void TmainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    const int w = splitterMain->width();
    splitterMain->setSizes({w / 2, w - w / 2});
}

void TmainForm::closeEvent(QCloseEvent* e) {
    QDir::setCurrent(globals().programFolder());
    e->accept();
}
