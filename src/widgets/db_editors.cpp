#include "widgets/db_editors.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "core/display_format.h"
#include "core/prompter.h"

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(kDateFormat) : QString();
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a == b;
}

}  // namespace

// --- DateBox ---------------------------------------------------------------

DateBox::DateBox(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    edit_->setMaxLength(10);
    edit_->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, &DateBox::onTextEdited);
    connect(button_, &QToolButton::clicked, this, &DateBox::showCalendar);
}

void DateBox::setDate(const QDate& date) {
    const QDate d = date.isValid() ? date : QDate();
    if (d == date_ && edit_->text() == dateText(d)) return;
    date_ = d;
    edit_->setText(dateText(d));
}

void DateBox::setReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
    button_->setEnabled(!readOnly);
}

QDate DateBox::parse(const QString& text) {
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4}|\\d{2})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch()) m = packed.match(t);
    if (!m.hasMatch()) return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // Two digits mean this century unless that lies far ahead (old identity cards).
        year += 2000;
        if (year > QDate::currentDate().year() + 20) year -= 100;
    }
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

void DateBox::setFromOperator(const QDate& date) {
    if (date == date_) return;
    date_ = date;
    emit edited();
}

void DateBox::onTextEdited(const QString& text) {
    // Only a complete date counts while typing: "1.2.20" may become 2024 yet.
    static const QRegularExpression complete(
        QStringLiteral("^\\s*(\\d{1,2}[./-]\\d{1,2}[./-]\\d{4}|\\d{8})\\s*$"));
    if (text.trimmed().isEmpty()) {
        setFromOperator(QDate());
    } else if (complete.match(text).hasMatch()) {
        const QDate d = parse(text);
        if (d.isValid()) setFromOperator(d);
    }
}

bool DateBox::applyText() {
    const QString t = edit_->text().trimmed();
    const QDate d = t.isEmpty() ? QDate() : parse(t);
    if (!t.isEmpty() && !d.isValid()) {
        edit_->setText(dateText(date_));
        prompter().beep();
        return false;
    }
    setFromOperator(d);
    if (edit_->text() != dateText(d)) edit_->setText(dateText(d));
    return true;
}

void DateBox::showCalendar() {
    if (edit_->isReadOnly() || !isEnabled()) return;
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(2, 2, 2, 2);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(calendar_);
        auto* row = new QHBoxLayout;
        auto* today = new QPushButton(QStringLiteral("Днес"), popup_);
        auto* none = new QPushButton(QStringLiteral("Изчисти"), popup_);
        row->addWidget(today);
        row->addStretch();
        row->addWidget(none);
        layout->addLayout(row);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateBox::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DateBox::pick);
        connect(today, &QPushButton::clicked, this, [this] { pick(QDate::currentDate()); });
        connect(none, &QPushButton::clicked, this, [this] { pick(QDate()); });
    }
    applyText();
    calendar_->setSelectedDate(date_.isValid() ? date_ : QDate::currentDate());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateBox::pick(const QDate& date) {
    if (popup_) popup_->hide();
    edit_->setText(dateText(date));
    setFromOperator(date);
    edit_->setFocus(Qt::OtherFocusReason);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) applyText();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F4 ||
                (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
                showCalendar();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) applyText();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- NumberBox -------------------------------------------------------------

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &NumberBox::onTextEdited);
    updateValidator();
}

void NumberBox::setKind(Kind kind) {
    kind_ = kind;
    setAlignment((kind == Kind::Text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (kind == Kind::Integer) decimals_ = 0;
    updateValidator();
    const QVariant v = value_;
    value_ = QVariant();
    setValue(v);
    showValue();
}

void NumberBox::setDecimals(int decimals) {
    decimals_ = std::max(0, decimals);
    updateValidator();
}

void NumberBox::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    showValue();
}

void NumberBox::setEditFormat(const QString& format) {
    editFormat_ = format;
    showValue();
}

void NumberBox::setEmptyAsZero(bool on) {
    emptyAsZero_ = on;
    showValue();
}

void NumberBox::setDeleteEmpties(bool on) {
    deleteEmpties_ = on;
}

void NumberBox::setLimits(const ColumnType& type) {
    limits_ = type;
    updateValidator();
}

void NumberBox::showRefusal() {
    if (!hasFocus()) return;  // a value shown from code is no keystroke
    QToolTip::showText(mapToGlobal(QPoint(0, height())), rangeMessage(*limits_), this);
}

namespace {

// The pattern's digits, and beyond them the box's limits: a keystroke that
// would leave them is refused and the box says why.
class LimitedNumber : public QRegularExpressionValidator {
public:
    LimitedNumber(const QString& pattern, const ColumnType& type, std::function<void()> refused,
                  QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(pattern), parent),
          type_(type),
          refused_(std::move(refused)) {}
    State validate(QString& input, int& pos) const override {
        State state = QRegularExpressionValidator::validate(input, pos);
        if (state != Invalid) {
            QString s = input.trimmed().replace(',', '.');
            if (s.endsWith('.')) s.chop(1);
            bool ok = false;
            const double v = s.toDouble(&ok);
            if (ok && !holds(type_, v)) state = Invalid;
        }
        if (state == Invalid) refused_();
        return state;
    }

private:
    ColumnType type_;
    std::function<void()> refused_;
};

// The digits of the largest whole number the column holds, and whether it holds a negative one.
std::pair<int, bool> digitsOf(const ColumnType& t) {
    if (t.kind == ColumnType::Integer)
        return {int(QString::number(std::max(std::abs(t.min + 1), t.max)).size()), t.min < 0};
    return {int(QString::number(std::floor(t.limit), 'f', 0).size()), true};
}

}  // namespace

void NumberBox::updateValidator() {
    if (kind_ == Kind::Text) {
        setValidator(nullptr);
        return;
    }
    const bool whole = kind_ == Kind::Integer || decimals_ == 0;
    int digits = whole ? 18 : 15;
    QString sign = QStringLiteral("-?");
    if (limits_) {
        const auto [most, negative] = digitsOf(*limits_);
        digits = std::min(digits, most);
        if (!negative) sign.clear();
    }
    // Either separator may be typed; digits after it are limited to the decimals.
    const QString pattern =
        whole ? QStringLiteral("%1\\d{0,%2}").arg(sign).arg(digits)
              : QStringLiteral("%1\\d{0,%2}([.,]\\d{0,%3})?").arg(sign).arg(digits).arg(decimals_);
    if (limits_)
        setValidator(new LimitedNumber(
            pattern, *limits_, [this] { showRefusal(); }, this));
    else
        setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

QVariant NumberBox::parse(const QString& text, bool* ok) const {
    *ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    if (kind_ == Kind::Text) return text;
    if (kind_ == Kind::Integer) {
        const qlonglong n = t.toLongLong(ok);
        return *ok ? QVariant(n) : QVariant();
    }
    QString s = t;
    s.replace(',', '.');
    if (s.endsWith('.')) s.chop(1);  // "12." is 12 on its way to "12.5"
    const double d = s.toDouble(ok);
    return *ok ? QVariant(d) : QVariant();
}

QString NumberBox::formatted(const QVariant& value, const QString& format) const {
    if (value.isNull()) return QString();
    if (kind_ == Kind::Text) return value.toString();
    if (!format.isEmpty()) return formatNumber(value, format);
    if (kind_ == Kind::Integer) return QString::number(value.toLongLong());
    QString s = QString::number(value.toDouble(), 'f', decimals_);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") return QStringLiteral("0");
    return s.replace('.', QLocale().decimalPoint());  // either separator may be typed back
}

void NumberBox::showValue() {
    const bool editing = hasFocus();
    QVariant v = value_;
    if (v.isNull() && emptyAsZero_ && kind_ != Kind::Text) v = 0;
    const QString t = formatted(v, editing ? editFormat_ : displayFormat_);
    if (text() != t) setText(t);
}

void NumberBox::setValue(const QVariant& value) {
    bool ok = true;
    QVariant v;
    if (!value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
        switch (kind_) {
            case Kind::Decimal:
                v = value.toDouble(&ok);
                break;
            case Kind::Integer:
                v = value.toLongLong(&ok);
                if (!ok) v = qlonglong(std::llround(value.toDouble(&ok)));
                break;
            case Kind::Text:
                v = value.toString();
                break;
        }
        if (!ok) v = QVariant();
    }
    if (sameValue(v, value_) && (v.isNull() || v.typeId() == value_.typeId())) return;
    value_ = v;
    showValue();
}

void NumberBox::setFromOperator(const QVariant& value) {
    QVariant v = value;
    // A box that shows an empty value as 0 also stores 0.
    if (v.isNull() && emptyAsZero_ && kind_ != Kind::Text)
        v = kind_ == Kind::Integer ? QVariant(qlonglong(0)) : QVariant(0.0);
    if (sameValue(v, value_)) return;
    value_ = v;
    emit edited();
}

void NumberBox::onTextEdited(const QString& text) {
    bool ok = false;
    const QVariant v = parse(text, &ok);
    if (ok) setFromOperator(v);  // "-" alone stays a half-typed number
}

void NumberBox::focusInEvent(QFocusEvent* event) {
    // A proposal selected before the focus came (a form opening on it) stays selected when the
    // edit format shows it anew, so that typing replaces it.
    const bool proposed = hasSelectedText() && selectedText() == text();
    showValue();
    QLineEdit::focusInEvent(event);
    if (proposed) selectAll();
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) showValue();
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    if (deleteEmpties_ && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        !isReadOnly()) {
        setFromOperator(QVariant());
        showValue();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- ButtonEdit ------------------------------------------------------------

ButtonEdit::ButtonEdit(QWidget* parent) : NumberBox(parent), button_(new QToolButton(this)) {
    setKind(Kind::Integer);
    button_->setText(QStringLiteral("…"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    connect(button_, &QToolButton::clicked, this, &ButtonEdit::buttonClicked);
    placeButton();
}

void ButtonEdit::setButtonText(const QString& text) {
    button_->setText(text);
    placeButton();
}

void ButtonEdit::placeButton() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int h = std::max(0, height() - 2 * frame);
    const int w = std::max(h, button_->sizeHint().width());
    button_->setGeometry(width() - frame - w, frame, w, h);
    setTextMargins(0, 0, w, 0);
}

void ButtonEdit::resizeEvent(QResizeEvent* event) {
    NumberBox::resizeEvent(event);
    placeButton();
}

bool ButtonEdit::event(QEvent* event) {
    const bool done = NumberBox::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) placeButton();
    return done;
}
