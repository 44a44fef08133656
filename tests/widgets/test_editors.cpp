/*
 * Drives the date, number and button boxes with real key and mouse events in a shown window. A
 * test creates its boxes with make(), calls showWindow() and then moves the focus, because the
 * boxes change their text and settle their value on entering and leaving. The edited signal is
 * counted throughout: it stands for changes by the operator, and values set from code must not
 * raise it. The fixture aliases give each kind of box its own suite name over the same class.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "locale_scope.h"
#include "scripted_prompter.h"
#include "widgets/db_editors.h"

namespace {

// A shown, active window so that focus and keys behave as for the operator.
class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        layout = new QVBoxLayout(&window);
        window.resize(300, 200);
    }
    template <typename W>
    W* make() {
        // The window is the parent and deletes the widget, so tests hold plain pointers and delete
        // nothing.
        auto* w = new W(&window);
        layout->addWidget(w);
        return w;
    }
    // Call this after the boxes are made; without an active window the focus changes in the tests
    // would not take place reliably.
    void showWindow() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Tab needs somewhere to go, which is why some tests make a second box they never read.
    static void tabAway(QWidget* from) { QTest::keyClick(from, Qt::Key_Tab); }

    // Declared before the window, so it is destroyed after the boxes are gone.
    ScriptedPrompter prompter;
    QWidget window;
    QVBoxLayout* layout = nullptr;
};

}  // namespace

// --- DateBox ---------------------------------------------------------------

using EditorDateBox = EditorWindow;

// Parsing needs no window, so this is a plain TEST. It has its own suite name because gtest does
// not allow TEST and TEST_F to share one.
TEST(EditorDateBoxParse, AcceptedAndRefusedTexts) {
    const QDate feb1(2024, 2, 1);
    // Without separators the digits are split by position: two for the day, two for the month and
    // the rest for the year. A two-digit year may land in either century, 24 in 2024 and 99 in
    // 1999. A missing or three-digit year gives an invalid date, as does a day the month does not
    // have.
    const struct {
        const char* text;
        QDate expected;
    } cases[] = {
        {"1.2.2024", feb1},
        {"01.02.2024", feb1},
        {"01022024", feb1},
        {"1/2/24", feb1},
        {"1-2-2024", feb1},
        {" 01.02.2024 ", feb1},
        {"010299", {1999, 2, 1}},  // an old identity card, not one from 2099
        {"29.02.2024", {2024, 2, 29}},
        {"29.02.2023", {}},
        {"32.01.2024", {}},
        {"1.13.2024", {}},
        {"1.2", {}},
        {"1.2.202", {}},
        {"abc", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateBox::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST_F(EditorDateBox, TypingTakesOnlyCompleteDatesAndLeavingNormalizes) {
    auto* box = make<DateBox>();
    auto* other = make<QLineEdit>();
    showWindow();
    QSignalSpy edited(box, &DateBox::edited);
    box->setFocus(Qt::TabFocusReason);

    QTest::keyClicks(box->lineEdit(), "15.03.202");
    EXPECT_FALSE(box->date().isValid());  // the year is not typed yet
    EXPECT_EQ(edited.count(), 0);
    QTest::keyClicks(box->lineEdit(), "4");
    EXPECT_EQ(box->date(), QDate(2024, 3, 15));
    EXPECT_EQ(edited.count(), 1);

    // Two-digit years count only once the box is left.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "5.6.24");
    // Incomplete text leaves the last good date in place, so overtyping does not pass through an
    // empty date.
    EXPECT_EQ(box->date(), QDate(2024, 3, 15));
    tabAway(box->lineEdit());
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(box->date(), QDate(2024, 6, 5));
    EXPECT_EQ(box->lineEdit()->text(), "05.06.2024");
    // Leaving reports the newly accepted date once; rewriting the text with leading zeros is not a
    // further change.
    EXPECT_EQ(edited.count(), 2);
}

TEST_F(EditorDateBox, NoDateRevertsWithABeepAndEmptyTextIsNoDate) {
    auto* box = make<DateBox>();
    make<QLineEdit>();
    showWindow();
    box->setDate(QDate(2024, 3, 15));
    QSignalSpy edited(box, &DateBox::edited);
    box->setFocus(Qt::TabFocusReason);

    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "31.02.2024");
    tabAway(box->lineEdit());
    // 31 February is complete but does not exist. Leaving the box restores the last date and its
    // text, and since the value never changed there is a beep but no signal.
    EXPECT_EQ(box->date(), QDate(2024, 3, 15));
    EXPECT_EQ(box->lineEdit()->text(), "15.03.2024");
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(edited.count(), 0);

    box->setFocus(Qt::TabFocusReason);
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    // Emptying counts at once, without leaving the box, because an empty text is a valid answer.
    EXPECT_FALSE(box->date().isValid());
    EXPECT_EQ(edited.count(), 1);

    box->setDate(QDate(2020, 1, 1));  // from code: not the operator's change
    EXPECT_EQ(box->lineEdit()->text(), "01.01.2020");
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(EditorDateBox, CalendarPicksAndClears) {
    auto* box = make<DateBox>();
    showWindow();
    box->setDate(QDate(2024, 3, 15));
    QSignalSpy edited(box, &DateBox::edited);

    QTest::keyClick(box->lineEdit(), Qt::Key_F4);
    auto* calendar = box->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 15));
    // The day grid inside the calendar handles the keys, so they are sent there: Right moves on by
    // one day and Return takes it.
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(2024, 3, 16));
    EXPECT_EQ(box->lineEdit()->text(), "16.03.2024");
    EXPECT_FALSE(calendar->isVisible());
    // Moving the selection and confirming it make one change together, not two.
    EXPECT_EQ(edited.count(), 1);

    box->calendarButton()->click();
    QPushButton* clear = nullptr;
    for (auto* b : box->findChildren<QPushButton*>())
        if (b->text() == "Изчисти") clear = b;
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_FALSE(box->date().isValid());
    EXPECT_TRUE(box->lineEdit()->text().isEmpty());
    EXPECT_EQ(edited.count(), 2);

    box->setReadOnly(true);
    // The calendar could otherwise change the value past the read-only line box, so even a direct
    // call must not open it.
    box->showCalendar();
    EXPECT_FALSE(calendar->isVisible());
}

// --- NumberBox -------------------------------------------------------------

using EditorNumberBox = EditorWindow;

TEST_F(EditorNumberBox, DisplayFormatWhenIdleEditFormatWhileFocused) {
    auto* box = make<NumberBox>();
    auto* other = make<QLineEdit>();
    showWindow();
    using K = NumberBox::Kind;
    // Idle text follows the display format, focused text the edit format or, if that is empty, the
    // plain value. With "0.00##" 1.23456 is rounded to 1.2346 when idle but appears in full for
    // editing. The third section of "0.00;; " is for zero and shows nothing. 9007199254740993 is
    // 2^53+1, which a double cannot hold, so integers must not pass through one.
    const struct {
        K kind;
        int decimals;
        const char *display, *edit;
        bool emptyAsZero;
        QVariant value;
        const char *idle, *focused;
    } cases[] = {
        {K::Decimal, 3, "0.000", "", false, 2.5, "2.500", "2.5"},
        {K::Decimal, 5, "0.00##", "", false, 1.23456, "1.2346", "1.23456"},
        {K::Decimal, 5, "0.00##", "", false, 0.4, "0.40", "0.4"},
        {K::Decimal, 4, "0.0000", "0.0000", false, 1.5, "1.5000", "1.5000"},
        {K::Decimal, 3, "0.000", "", true, QVariant(), "0.000", "0"},
        {K::Decimal, 3, "0.000", "", false, QVariant(), "", ""},
        {K::Decimal, 2, "0.00;; ", "", false, 0.0, "", "0"},
        {K::Decimal, 0, "0", "", false, 1234.6, "1235", "1235"},
        {K::Integer, 0, "", "", false, qlonglong(9007199254740993LL), "9007199254740993",
         "9007199254740993"},
    };
    // On a Bulgarian system the same boxes show a decimal comma.
    for (const bool bulgarian : {false, true}) {
        LocaleScope scope(bulgarian ? LocaleScope::bulgarian() : QLocale::c());
        auto shown = [&](const char* text) {
            return bulgarian ? QString(text).replace('.', ',') : QString(text);
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.idle) + (bulgarian ? " bg" : " C"));
            // The box must be idle while its formats are set, because the first check expects the
            // display text.
            other->setFocus(Qt::TabFocusReason);
            box->setKind(c.kind);
            box->setDecimals(c.decimals);
            box->setDisplayFormat(c.display);
            box->setEditFormat(c.edit);
            box->setEmptyAsZero(c.emptyAsZero);
            // Starts from an empty box, so that nothing is carried over from the case before.
            box->setValue(QVariant());
            box->setValue(c.value);
            EXPECT_EQ(box->text(), shown(c.idle));
            box->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(box->text(), shown(c.focused));
            other->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(box->text(), shown(c.idle));
            // Passing through the box without typing must not change NULL into 0, even where
            // emptyAsZero displays a zero.
            EXPECT_EQ(box->value().isNull(), c.value.isNull());
        }
    }
}

TEST_F(EditorNumberBox, TypingGivesTheValueAsItIsTyped) {
    auto* box = make<NumberBox>();
    showWindow();
    box->setDecimals(3);
    QSignalSpy edited(box, &NumberBox::edited);
    box->setFocus(Qt::TabFocusReason);

    QTest::keyClicks(box, "-");
    EXPECT_TRUE(box->value().isNull());  // half a number changes nothing
    EXPECT_EQ(edited.count(), 0);
    QTest::keyClicks(box, "2,");
    EXPECT_DOUBLE_EQ(box->value().toDouble(), -2.0);
    QTest::keyClicks(box, "51x99");  // no letters, no fourth decimal
    // The comma stays as it was typed and is still read as the decimal sign.
    EXPECT_EQ(box->text(), "-2,519");
    EXPECT_DOUBLE_EQ(box->value().toDouble(), -2.519);
    EXPECT_EQ(edited.count(), 4);  // -2, -2.5, -2.51, -2.519: "-2," changed nothing

    box->setValue(7);  // from code
    EXPECT_EQ(edited.count(), 4);
    EXPECT_DOUBLE_EQ(box->value().toDouble(), 7.0);
}

TEST_F(EditorNumberBox, IntegerKindKeepsSixtyFourBits) {
    auto* box = make<NumberBox>();
    showWindow();
    box->setKind(NumberBox::Kind::Integer);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, "9007199254740993.5");
    // The point is refused and the 5 after it is appended to the digits. The result is odd and
    // above 2^53, so a detour through a double would change it.
    EXPECT_EQ(box->text(), "90071992547409935");
    EXPECT_EQ(box->value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(box->value().toLongLong(), 90071992547409935LL);
}

TEST_F(EditorNumberBox, DeleteEmptiesOnlyWhenAsked) {
    auto* box = make<NumberBox>();
    showWindow();
    box->setKind(NumberBox::Kind::Integer);
    QSignalSpy edited(box, &NumberBox::edited);
    box->setValue(57);
    box->setFocus(Qt::TabFocusReason);
    // Entering by Tab selects the whole text. Setting the cursor drops the selection, so Delete
    // removes just the 5 of 57.
    box->setCursorPosition(0);

    QTest::keyClick(box, Qt::Key_Delete);  // an ordinary Delete: one character
    EXPECT_EQ(box->value().toLongLong(), 7);
    EXPECT_EQ(edited.count(), 1);

    box->setDeleteEmpties(true);
    box->setValue(57);
    // From here an ordinary Delete would leave 5, so a null value proves that the whole box was
    // emptied.
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(box->value().isNull());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(edited.count(), 2);
    QTest::keyClick(box, Qt::Key_Delete);  // already empty: no change to report
    EXPECT_EQ(edited.count(), 2);

    // A box that shows an emptied value as 0 also gives 0, never an unseen NULL.
    box->setEmptyAsZero(true);
    box->setValue(3);
    QTest::keyClick(box, Qt::Key_Delete);
    // This differs from setValue() with a null value, which stays NULL behind the displayed zero:
    // here the operator's own Delete stores the 0.
    EXPECT_FALSE(box->value().isNull());
    EXPECT_EQ(box->value().toLongLong(), 0);
    EXPECT_EQ(box->text(), "0");
}

// --- ButtonEdit ------------------------------------------------------------

using EditorButtonEdit = EditorWindow;

TEST_F(EditorButtonEdit, ButtonLeavesTheFocusInTheBox) {
    auto* box = make<ButtonEdit>();
    make<QLineEdit>();
    showWindow();
    EXPECT_EQ(box->kind(), NumberBox::Kind::Integer);
    QSignalSpy clicked(box, &ButtonEdit::buttonClicked);
    box->setFocus(Qt::TabFocusReason);

    QTest::mouseClick(box->button(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // The button must not take the focus, or each click would count as leaving the box.
    EXPECT_TRUE(box->hasFocus());

    box->button()->setEnabled(false);
    QTest::mouseClick(box->button(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // Qt remembers that the button was disabled explicitly, so enabling its parent again does not
    // switch it on.
    box->setEnabled(false);
    box->setEnabled(true);
    EXPECT_FALSE(box->button()->isEnabled());  // stays off with the box
}

TEST_F(EditorButtonEdit, TextStopsBeforeTheButton) {
    auto* box = make<ButtonEdit>();
    showWindow();
    // One short and one long caption, so a fixed button width or text margin would fail.
    for (const QString& caption : {QString("…"), QString("Разпредели")}) {
        box->setButtonText(caption);
        box->resize(200, box->height());
        const QRect button = box->button()->geometry();
        EXPECT_TRUE(box->rect().contains(button)) << caption.toStdString();
        // The right margin has to cover the button, or long text would run beneath it. The next
        // check makes sure the caption itself has room.
        EXPECT_GE(box->textMargins().right(), button.width());
        EXPECT_GE(button.width(), box->button()->sizeHint().width());
    }
}
