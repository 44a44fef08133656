#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "core/value_ranges.h"

class QToolButton;
class QFrame;
class QCalendarWidget;

// A date that may be empty (NULL): typed as "dd.MM.yyyy" or picked from a
// calendar that drops down from the button at the right.
class DateBox : public QWidget {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    QDate date() const { return date_; }  // invalid when empty
    void setDate(const QDate& date);      // from code: no edited()
    void clear() { setDate(QDate()); }

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* calendarButton() const { return button_; }
    void setReadOnly(bool readOnly);

    // Takes what was typed. False when it is no date: the box shows its last
    // date again. Runs by itself on leaving the box and on Enter.
    bool applyText();
    void showCalendar();

    // Accepts d.M.yyyy, d.M.yy, ddMMyyyy and ddMMyy; '/' and '-' may separate.
    static QDate parse(const QString& text);

signals:
    void edited();  // the operator changed the date

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void pick(const QDate& date);
    void setFromOperator(const QDate& date);

    QLineEdit* edit_;
    QToolButton* button_;
    QPointer<QFrame> popup_;
    QCalendarWidget* calendar_ = nullptr;
    QDate date_;
};

// A number in a line box: shown with the display format when the box has no
// focus and with the edit format (or plainly) while it is edited.
// The Integer kind holds 64-bit integers (document numbers); the Text kind
// holds plain text, for boxes that only want the button of ButtonEdit.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Decimal, Integer, Text };

    explicit NumberBox(QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    int decimals() const { return decimals_; }
    void setDecimals(int decimals);  // at most this many may be typed
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);  // "0.000", "0.00##", "0.00;; "
    QString editFormat() const { return editFormat_; }
    void setEditFormat(const QString& format);  // empty: the value plainly
    bool emptyAsZero() const { return emptyAsZero_; }
    void setEmptyAsZero(bool on);
    bool deleteEmpties() const { return deleteEmpties_; }
    void setDeleteEmpties(bool on);  // the Delete key empties the whole box
    // Only what the column holds may be typed; a refused keystroke or paste
    // says so at the box.
    void setLimits(const ColumnType& type);

    QVariant value() const { return value_; }  // NULL when empty
    void setValue(const QVariant& value);      // from code: no edited()

    // The value as a text in the given format (plain when the format is empty).
    QString formatted(const QVariant& value, const QString& format) const;

signals:
    void edited();  // the operator changed the value

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void setFromOperator(const QVariant& value);
    void showValue();
    void updateValidator();
    void showRefusal();
    QVariant parse(const QString& text, bool* ok) const;

    Kind kind_ = Kind::Decimal;
    int decimals_ = 2;
    QString displayFormat_, editFormat_;
    bool emptyAsZero_ = false;
    bool deleteEmpties_ = false;
    std::optional<ColumnType> limits_;
    QVariant value_;
};

// A box with a button at its right ("..." unless told otherwise), by default
// for a 64-bit number. The button takes no focus, so pressing it does not
// leave the box.
class ButtonEdit : public NumberBox {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);

    QToolButton* button() const { return button_; }
    void setButtonText(const QString& text);

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeButton();

    QToolButton* button_;
};
