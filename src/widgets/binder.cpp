#include "widgets/binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <exception>

#include "core/dataset.h"
#include "core/display_format.h"
#include "core/prompter.h"
#include "widgets/db_editors.h"

namespace {

QVariant textValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return DateBox::parse(v.toString());
}

bool checkedOf(const QVariant& v, CheckStore store) {
    if (v.isNull()) return false;
    if (store == CheckStore::Text) return v.toString().trimmed() == QLatin1String("1");
    return v.toInt() != 0;
}

}  // namespace

DataBinder::DataBinder(DataSet& ds, QObject* parent) : QObject(parent), ds_(ds) {
    connect(&ds_, &DataSet::reset, this, &DataBinder::loadAll);
    connect(&ds_, &DataSet::currentChanged, this, &DataBinder::loadAll);
    connect(&ds_, &DataSet::rowChanged, this, [this](int row) {
        if (row == ds_.currentRow()) loadAll();
    });
    connect(&ds_, &DataSet::fieldChanged, this, &DataBinder::loadField);
}

DataBinder::Binding& DataBinder::add(Kind kind, QWidget* widget, const QString& field) {
    auto b = std::make_unique<Binding>();
    b->kind = kind;
    b->widget = widget;
    b->field = field.toUpper();
    bindings_.push_back(std::move(b));
    Binding& added = *bindings_.back();
    if (QWidget* target = focusTarget(added)) target->installEventFilter(this);
    return added;
}

void DataBinder::bindText(QLineEdit* box, const QString& field, int maxLength) {
    if (maxLength > 0) box->setMaxLength(maxLength);
    Binding& b = add(Kind::Text, box, field);
    connect(box, &QLineEdit::textEdited, this, [this, box] { operatorChanged(box); });
    load(b);
}

void DataBinder::bindDate(DateBox* box, const QString& field) {
    Binding& b = add(Kind::Date, box, field);
    connect(box, &DateBox::edited, this, [this, box] { operatorChanged(box); });
    load(b);
}

void DataBinder::bindNumber(NumberBox* box, const QString& field) {
    Binding& b = add(Kind::Number, box, field);
    connect(box, &NumberBox::edited, this, [this, box] { operatorChanged(box); });
    load(b);
}

void DataBinder::bindButtonEdit(ButtonEdit* box, const QString& field) {
    bindNumber(box, field);
}

void DataBinder::bindCheck(QCheckBox* box, const QString& field, CheckStore store) {
    box->setTristate(false);
    Binding& b = add(Kind::Check, box, field);
    b.store = store;
    connect(box, &QCheckBox::clicked, this, [this, box] { operatorChanged(box); });
    load(b);
}

void DataBinder::bindCombo(QComboBox* box, const QString& field) {
    Binding& b = add(Kind::Combo, box, field);
    if (box->isEditable()) {
        box->setInsertPolicy(QComboBox::NoInsert);  // typed texts go to the row, not the list
        connect(box->lineEdit(), &QLineEdit::textEdited, this,
                [this, box] { operatorChanged(box); });
    }
    connect(box, &QComboBox::activated, this, [this, box] { operatorChanged(box); });
    load(b);
}

void DataBinder::bindLabel(QLabel* label, const QString& field, const QString& prefix) {
    Binding& b = add(Kind::Label, label, field);
    b.prefix = prefix;
    load(b);
}

void DataBinder::setValidator(QWidget* box, Accept accept, const QString& message) {
    checks_.insert(box, Check{std::move(accept), message});
}

QString DataBinder::fieldOf(const QWidget* box) const {
    const Binding* b = bindingOf(box);
    return b ? b->field : QString();
}

DataBinder::Binding* DataBinder::bindingOf(const QObject* widget) const {
    for (const auto& b : bindings_) {
        if (b->widget && (b->widget == widget || focusTarget(*b) == widget)) return b.get();
    }
    return nullptr;
}

QWidget* DataBinder::focusTarget(const Binding& b) const {
    if (!b.widget) return nullptr;
    if (b.kind == Kind::Date) return static_cast<DateBox*>(b.widget.data())->lineEdit();
    return b.widget;
}

QString DataBinder::textOf(const Binding& b) const {
    QWidget* w = b.widget;
    switch (b.kind) {
        case Kind::Text:
        case Kind::Number:
            return static_cast<QLineEdit*>(w)->text();
        case Kind::Date:
            return static_cast<DateBox*>(w)->lineEdit()->text();
        case Kind::Combo:
            return static_cast<QComboBox*>(w)->currentText();
        case Kind::Check:
            return static_cast<QCheckBox*>(w)->isChecked() ? QStringLiteral("1")
                                                           : QStringLiteral("0");
        case Kind::Label:
            break;
    }
    return QString();
}

QVariant DataBinder::valueOf(const Binding& b) const {
    QWidget* w = b.widget;
    switch (b.kind) {
        case Kind::Text:
            return textValue(static_cast<QLineEdit*>(w)->text());
        case Kind::Number:
            return static_cast<NumberBox*>(w)->value();
        case Kind::Date: {
            const QDate d = static_cast<DateBox*>(w)->date();
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case Kind::Combo:
            return textValue(static_cast<QComboBox*>(w)->currentText());
        case Kind::Check: {
            const bool on = static_cast<QCheckBox*>(w)->isChecked();
            if (b.store == CheckStore::Text)
                return on ? QStringLiteral("1") : QStringLiteral("0");
            return on ? 1 : 0;
        }
        case Kind::Label:
            break;
    }
    return QVariant();
}

void DataBinder::load(Binding& b) {
    QWidget* w = b.widget;
    if (!w) return;
    const bool hasRow = ds_.isActive() && ds_.currentRow() >= 0 && ds_.hasField(b.field);
    const QVariant v = hasRow ? ds_.value(b.field) : QVariant();
    // Setting a control from code emits none of the signals we listen to,
    // so showing a value never writes it back.
    switch (b.kind) {
        case Kind::Text: {
            auto* box = static_cast<QLineEdit*>(w);
            const QString text = displayText(v);
            if (box->text() != text) box->setText(text);
            break;
        }
        case Kind::Date:
            static_cast<DateBox*>(w)->setDate(dateOf(v));
            break;
        case Kind::Number:
            static_cast<NumberBox*>(w)->setValue(v);
            break;
        case Kind::Check:
            static_cast<QCheckBox*>(w)->setChecked(checkedOf(v, b.store));
            break;
        case Kind::Combo: {
            auto* box = static_cast<QComboBox*>(w);
            const QString text = v.isNull() ? QString() : v.toString();
            if (box->currentText() == text && (box->currentIndex() >= 0 || box->isEditable()))
                break;
            const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            box->setCurrentIndex(i);
            if (i < 0 && box->isEditable()) box->setEditText(text);
            break;
        }
        case Kind::Label:
            static_cast<QLabel*>(w)->setText(b.prefix + displayText(v));
            break;
    }
    b.pending = false;
}

void DataBinder::loadField(const QString& field) {
    for (const auto& b : bindings_) {
        if (b->widget != writer_ && b->field.compare(field, Qt::CaseInsensitive) == 0) load(*b);
    }
}

void DataBinder::loadAll() {
    // While a row is being edited, a control the operator has not finished
    // (a validated text not yet left) keeps its text; after a cancel, post
    // or move the row is the truth for every control.
    const bool editing = ds_.isEditing();
    for (const auto& b : bindings_) {
        if (b->widget == writer_ || (editing && b->pending)) continue;
        load(*b);
    }
}

void DataBinder::refresh() {
    for (const auto& b : bindings_) load(*b);
}

bool DataBinder::sameAsRow(const QString& field, const QVariant& value) const {
    const QVariant cur = ds_.value(field);
    if (cur.isNull() || value.isNull()) return cur.isNull() == value.isNull();
    if (cur.typeId() == QMetaType::QDateTime && value.typeId() == QMetaType::QDate) {
        const QDateTime dt = cur.toDateTime();
        return dt.date() == value.toDate() && dt.time() == QTime(0, 0);
    }
    return cur == value;
}

void DataBinder::operatorChanged(QWidget* widget) {
    Binding* b = bindingOf(widget);
    if (!b) return;
    b->pending = true;
    if (checks_.contains(b->widget)) return;  // checked and written when left
    write(*b);
}

void DataBinder::write(Binding& b) {
    if (!b.widget || !ds_.isActive() || ds_.currentRow() < 0) return;
    const QVariant v = valueOf(b);
    const QString field = b.field;
    if (sameAsRow(field, v)) {
        b.pending = false;
        return;
    }
    writer_ = b.widget;
    try {
        if (ds_.state() == DataSet::State::Browse) ds_.edit();
        ds_.setValue(field, v);
    } catch (const std::exception& e) {
        writer_ = nullptr;
        prompter().message(QString::fromUtf8(e.what()));
        return;
    }
    writer_ = nullptr;
    b.pending = false;
    emit edited(field);
}

bool DataBinder::commit(Binding& b) {
    if (b.kind == Kind::Date) static_cast<DateBox*>(b.widget.data())->applyText();
    if (!b.pending) return true;
    const auto check = checks_.constFind(b.widget);
    if (check != checks_.cend() && check->accept && !check->accept(textOf(b))) return false;
    write(b);
    return true;
}

void DataBinder::refuse(Binding& b, const QString& message) {
    refusing_ = true;
    prompter().message(message);
    if (QWidget* target = focusTarget(b)) target->setFocus(Qt::OtherFocusReason);
    refusing_ = false;
}

bool DataBinder::writePending() {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = *bindings_[i];
        if (!b.widget || (b.kind != Kind::Date && !b.pending)) continue;
        if (!commit(b)) {
            refuse(b, checks_.value(b.widget).message);
            return false;
        }
    }
    return true;
}

void DataBinder::setField(const QString& field, const QVariant& value) {
    if (!ds_.isActive() || ds_.currentRow() < 0 || sameAsRow(field, value)) return;
    if (ds_.state() == DataSet::State::Browse) ds_.edit();
    ds_.setValue(field, value);
}

bool DataBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || refusing_) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window or a drop-down taking the focus is not leaving the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    Binding* b = bindingOf(watched);
    if (!b || !b->pending) return false;
    if (commit(*b)) return false;
    refuse(*b, checks_.value(b->widget).message);
    return true;  // the box keeps its focus: it must not act as if left
}
