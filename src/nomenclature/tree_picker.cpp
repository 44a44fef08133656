#include "nomenclature/tree_picker.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dataset.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "widgets/tree_list.h"

TreePicker::TreePicker(Tdm& dm, const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    resize(560, 420);
    nomenclatureTree = new DataSet(dm, this);
    cxTreeLeft = new TreeList(this);
    btnOK = new QPushButton("OK", this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnClear = new QPushButton("Clear", this);
    for (QPushButton* b : {btnCancel, btnClear}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxTreeLeft, 1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClear, &QPushButton::clicked, this, [this] { done(Clear); });
    connect(cxTreeLeft, &TreeList::doubleClicked, this, [this] {
        if (leafFocused()) accept();
    });
}

TreePicker::~TreePicker() {
    // The query goes before the tree, which then tells of its emptied focus:
    // by then the picker that listened is gone.
    disconnect(cxTreeLeft, nullptr, this, nullptr);
}

void TreePicker::start() {
    try {
        nomenclatureTree->open();
    } catch (const fb::DbError& e) {
        prompter().warning(e.message());
    }
    cxTreeLeft->expandFocused();
    connect(cxTreeLeft, &TreeList::focusedChanged, this, [this] { focusedChanged(); });
}

bool TreePicker::leafFocused() const {
    return cxTreeLeft->focusedId() != 0 && !cxTreeLeft->focusedHasChildren();
}

void TreePicker::showAsDropDown(const QRect& below) {
    setWindowFlags(Qt::Popup);
    move(below.bottomLeft() + QPoint(0, 1));
    resize(std::max(width(), below.width()), height());
    show();
}

void TreePicker::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    prepare();
    cxTreeLeft->view()->setFocus(Qt::OtherFocusReason);
}
