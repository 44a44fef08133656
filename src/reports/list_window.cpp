#include "reports/list_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "core/dataset.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "reports/print_ui.h"
#include "widgets/combo_helpers.h"
#include "widgets/db_editors.h"
#include "widgets/grid_view.h"

namespace {

constexpr int kSearchLength = 64;
constexpr int kWaitRows = 1000;  // larger exports show the wait window

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QVariant dateParam(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

}  // namespace

const QString TparamsListWindow::kPrompt = QStringLiteral("Натиснете бутона <Търси>");

TparamsListWindow::TparamsListWindow(Tdm& dm, Definition definition, QWidget* parent)
    : QDialog(parent), dm_(dm), def_(std::move(definition)) {
    setWindowTitle(def_.caption);
    setSizeGripEnabled(true);

    listRows = new DataSet(dm_, this);

    boxDateFrom = new DateBox(this);
    boxDateFrom->setObjectName("boxDateFrom");
    boxDateTo = new DateBox(this);
    boxDateTo->setObjectName("boxDateTo");
    for (DateBox* box : {boxDateFrom, boxDateTo}) box->setFixedWidth(120);
    const QDate today = QDate::currentDate();
    boxDateFrom->setDate(QDate(today.year(), today.month(), 1));
    boxDateTo->setDate(QDate(today.year(), today.month(), today.daysInMonth()));

    boxSite = new QComboBox(this);
    boxSite->setObjectName("boxSite");
    boxSite->setMinimumWidth(160);
    fillSiteFilter(boxSite, dm_);
    boxSite->setEnabled(!def_.allSitesOnly);

    auto* searchLabel = caption(" ТЪРСЕНЕ", this);
    boxFilter = new QLineEdit(this);
    boxFilter->setObjectName("boxFilter");
    boxFilter->setMaxLength(kSearchLength);
    boxFilter->setMinimumWidth(160);
    const bool search = !def_.searchColumns.isEmpty();
    searchLabel->setVisible(search);
    boxFilter->setVisible(search);
    boxFilter->setEnabled(search);

    btnOK = new QPushButton("Търси", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnExcel = new QPushButton("Excel", this);
    btnExcel->setObjectName("btnExcel");
    btnExcel->setAutoDefault(false);
    btnCancel = new QPushButton("Затвори", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);

    grid = new GridView(this);
    grid->setObjectName("grid");
    grid->setDataSet(listRows, def_.columns);
    grid->setEmptyText(kPrompt);
    grid->setStrikeOut(
        [](const DataSet& ds, int row) { return ds.valueAt(row, "ANUL").toInt() == 1; });
    sumNote_ = new QLabel(this);
    sumNote_->setObjectName("sumNote");
    sumNote_->setWordWrap(true);
    sumNote_->hide();

    // The grid's active column filters, above it, with a button that drops them.
    filterBox_ = new QWidget(this);
    filterText_ = new QLabel(filterBox_);
    filterClear_ = new QToolButton(filterBox_);
    filterClear_->setText("×");
    filterClear_->setToolTip("Изчисти филтъра");
    auto* filterRow = new QHBoxLayout(filterBox_);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(filterClear_);
    filterRow->addWidget(filterText_, 1);
    filterBox_->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(caption(" ОТ ДАТА", this));
    bar->addWidget(boxDateFrom);
    bar->addWidget(caption(" ДО ДАТА", this));
    bar->addWidget(boxDateTo);
    bar->addWidget(caption(" СКЛАД", this));
    bar->addWidget(boxSite);
    bar->addWidget(searchLabel);
    bar->addWidget(boxFilter, 1);
    if (!search) bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnExcel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sumNote_, 1);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(filterBox_);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);

    connect(boxDateFrom, &DateBox::edited, this, &TparamsListWindow::filterChanged);
    connect(boxDateTo, &DateBox::edited, this, &TparamsListWindow::filterChanged);
    connect(boxSite, &QComboBox::currentIndexChanged, this, &TparamsListWindow::filterChanged);
    connect(boxFilter, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = boxFilter->cursorPosition();
            boxFilter->setText(upper);
            boxFilter->setCursorPosition(pos);
        }
        filterChanged();
    });
    connect(btnOK, &QPushButton::clicked, this, &TparamsListWindow::btnOKClick);
    connect(btnExcel, &QPushButton::clicked, this, &TparamsListWindow::exportToExcel);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &GridView::filterChanged, this, &TparamsListWindow::updateFilterBox);
    connect(filterClear_, &QToolButton::clicked, grid, &GridView::clearFilters);

    // Never narrower than the filter bar needs.
    setMinimumSize(std::max(720, layout->minimumSize().width()), 520);
    resize(std::max(1000, minimumWidth()), 600);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    btnOKClick();
}

TparamsListWindow::~TparamsListWindow() {
    // The grid goes before the query it shows.
    delete grid;
}

QString TparamsListWindow::selectSql() const {
    QString sql = def_.select;
    if (!boxFilter->text().isEmpty() && !def_.searchColumns.isEmpty()) {
        QStringList any;
        for (const QString& column : def_.searchColumns)
            any << QStringLiteral("(UPPER(%1) LIKE '%' || :PSS || '%')").arg(column);
        sql += " AND (" + any.join(" OR ") + ")";
    }
    if (!def_.groupBy.isEmpty()) sql += " GROUP BY " + def_.groupBy;
    return sql + " ORDER BY " + def_.orderBy;
}

void TparamsListWindow::btnOKClick() {
    listRows->close();
    listRows->setSelectSql(selectSql());
    listRows->setParam("PDATE1", dateParam(boxDateFrom->date()));
    listRows->setParam("PDATE2", dateParam(boxDateTo->date()));
    const auto site = short(ComboSelectedID(boxSite));
    listRows->setParam("PALLSKL", site);
    listRows->setParam("PSKLID", site);
    listRows->setParam("PSS", boxFilter->text());
    QString error;
    try {
        const WaitCursor busy;
        listRows->open();
    } catch (const fb::DbError& e) {
        listRows->close();
        error = e.message();
    }
    if (!error.isEmpty()) prompter().warning(error);
    showSumNote();
}

void TparamsListWindow::showSumNote() {
    const bool shown = def_.sumNote && listRows->isActive();
    sumNote_->setText(shown ? def_.sumNote(*listRows) : QString());
    sumNote_->setVisible(shown);
}

QString TparamsListWindow::sumNote() const {
    return sumNote_->text();
}

void TparamsListWindow::filterChanged() {
    listRows->close();
    showSumNote();
}

void TparamsListWindow::updateFilterBox() {
    QStringList parts;
    for (const GridColumn& c : grid->model()->columns()) {
        const QString value = grid->filterValue(c.field);
        if (!value.isEmpty()) parts << QStringLiteral("%1 = %2").arg(c.caption, value);
    }
    filterText_->setText(parts.join(" и "));
    filterBox_->setVisible(!parts.isEmpty());
}

QString TparamsListWindow::workbookName() const {
    return workbookPath(def_.caption, boxDateFrom->date(), boxDateTo->date());
}

void TparamsListWindow::writeWorkbook(const QString& path, const SheetTable& table) {
    writeListWorkbook(path, table);
}

void TparamsListWindow::exportToExcel() {
    QString path, error;
    try {
        std::optional<WaitWindow> wait;
        if (listRows->rowCount() >= kWaitRows)
            wait.emplace("Създавам таблицата за Excel ...", "Моля изчакайте...");
        const WaitCursor busy;
        path = workbookName();
        writeWorkbook(path, tableFromGrid(*grid));
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    if (!error.isEmpty())
        prompter().warning(error);
    else
        openWrittenFile(path, this, false);
}
