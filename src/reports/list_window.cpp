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

    IBQuery1 = new DataSet(dm_, this);

    cxDateEdit1 = new DateBox(this);
    cxDateEdit1->setObjectName("cxDateEdit1");
    cxDateEdit2 = new DateBox(this);
    cxDateEdit2->setObjectName("cxDateEdit2");
    for (DateBox* box : {cxDateEdit1, cxDateEdit2}) box->setFixedWidth(120);
    const QDate today = QDate::currentDate();
    cxDateEdit1->setDate(QDate(today.year(), today.month(), 1));
    cxDateEdit2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));

    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName("cxComboBox1");
    cxComboBox1->setMinimumWidth(160);
    fillSiteFilter(cxComboBox1, dm_);
    cxComboBox1->setEnabled(!def_.allSitesOnly);

    auto* searchLabel = caption(" ТЪРСЕНЕ", this);
    cxTextEdit1 = new QLineEdit(this);
    cxTextEdit1->setObjectName("cxTextEdit1");
    cxTextEdit1->setMaxLength(kSearchLength);
    cxTextEdit1->setMinimumWidth(160);
    const bool search = !def_.searchColumns.isEmpty();
    searchLabel->setVisible(search);
    cxTextEdit1->setVisible(search);
    cxTextEdit1->setEnabled(search);

    btnOK = new QPushButton("Търси", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    cxButton1 = new QPushButton("Excel", this);
    cxButton1->setObjectName("cxButton1");
    cxButton1->setAutoDefault(false);
    btnCancel = new QPushButton("Затвори", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);

    cxGrid1 = new GridView(this);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->setDataSet(IBQuery1, def_.columns);
    cxGrid1->setEmptyText(kPrompt);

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
    bar->addWidget(cxDateEdit1);
    bar->addWidget(caption(" ДО ДАТА", this));
    bar->addWidget(cxDateEdit2);
    bar->addWidget(caption(" СКЛАД", this));
    bar->addWidget(cxComboBox1);
    bar->addWidget(searchLabel);
    bar->addWidget(cxTextEdit1, 1);
    if (!search) bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(cxButton1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(filterBox_);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(bottom);

    connect(cxDateEdit1, &DateBox::edited, this, &TparamsListWindow::filterChanged);
    connect(cxDateEdit2, &DateBox::edited, this, &TparamsListWindow::filterChanged);
    connect(cxComboBox1, &QComboBox::currentIndexChanged, this, &TparamsListWindow::filterChanged);
    connect(cxTextEdit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = cxTextEdit1->cursorPosition();
            cxTextEdit1->setText(upper);
            cxTextEdit1->setCursorPosition(pos);
        }
        filterChanged();
    });
    connect(btnOK, &QPushButton::clicked, this, &TparamsListWindow::btnOKClick);
    connect(cxButton1, &QPushButton::clicked, this, &TparamsListWindow::exportToExcel);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid1, &GridView::filterChanged, this, &TparamsListWindow::updateFilterBox);
    connect(filterClear_, &QToolButton::clicked, cxGrid1, &GridView::clearFilters);

    // Never narrower than the filter bar needs.
    setMinimumSize(std::max(720, layout->minimumSize().width()), 520);
    resize(std::max(1000, minimumWidth()), 600);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    btnOKClick();
}

TparamsListWindow::~TparamsListWindow() {
    // The grid goes before the query it shows.
    delete cxGrid1;
}

QString TparamsListWindow::selectSql() const {
    QString sql = def_.select;
    if (!cxTextEdit1->text().isEmpty() && !def_.searchColumns.isEmpty()) {
        QStringList any;
        for (const QString& column : def_.searchColumns)
            any << QStringLiteral("(UPPER(%1) LIKE '%' || :PSS || '%')").arg(column);
        sql += " AND (" + any.join(" OR ") + ")";
    }
    if (!def_.groupBy.isEmpty()) sql += " GROUP BY " + def_.groupBy;
    return sql + " ORDER BY " + def_.orderBy;
}

void TparamsListWindow::btnOKClick() {
    IBQuery1->close();
    IBQuery1->setSelectSql(selectSql());
    IBQuery1->setParam("PDATE1", dateParam(cxDateEdit1->date()));
    IBQuery1->setParam("PDATE2", dateParam(cxDateEdit2->date()));
    const auto site = short(ComboSelectedID(cxComboBox1));
    IBQuery1->setParam("PALLSKL", site);
    IBQuery1->setParam("PSKLID", site);
    IBQuery1->setParam("PSS", cxTextEdit1->text());
    QString error;
    try {
        const WaitCursor busy;
        IBQuery1->open();
    } catch (const fb::DbError& e) {
        IBQuery1->close();
        error = e.message();
    }
    if (!error.isEmpty()) prompter().message(error);
}

void TparamsListWindow::filterChanged() {
    IBQuery1->close();
}

void TparamsListWindow::updateFilterBox() {
    QStringList parts;
    for (const GridColumn& c : cxGrid1->model()->columns()) {
        const QString value = cxGrid1->filterValue(c.field);
        if (!value.isEmpty()) parts << QStringLiteral("%1 = %2").arg(c.caption, value);
    }
    filterText_->setText(parts.join(" и "));
    filterBox_->setVisible(!parts.isEmpty());
}

QString TparamsListWindow::workbookName() const {
    return workbookPath(def_.caption, cxDateEdit1->date(), cxDateEdit2->date());
}

void TparamsListWindow::writeWorkbook(const QString& path, const SheetTable& table) {
    writeListWorkbook(path, table);
}

void TparamsListWindow::exportToExcel() {
    QString path, error;
    try {
        std::optional<WaitWindow> wait;
        if (IBQuery1->rowCount() >= kWaitRows)
            wait.emplace("Създавам таблицата за Excel ...", "Моля изчакайте...");
        const WaitCursor busy;
        path = workbookName();
        writeWorkbook(path, tableFromGrid(*cxGrid1));
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    if (!error.isEmpty())
        prompter().message(error);
    else
        printUi().openFile(path);
}
