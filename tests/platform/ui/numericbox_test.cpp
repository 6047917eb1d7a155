// The numeric entry box: how it reads what is typed, value against shown text,
// Enter as Tab, the change notice, and the editor it makes when first edited.
#include "platform/ui/NumericBox.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

using pd::ui::NumericBox;
using pd::ui::NumberRule;

namespace {

// One reading rule: the whole text as a box shows numbers, within the box's
// digits and decimals, and a minus only where the box takes one.
TEST(NumericBoxReading, ATextReadsExactlyAsTheNumberItSaysOrNotAtAll) {
    const NumberRule box{7, 2, false};
    const NumberRule signedBox{7, 2, true};
    const NumberRule wholeBox{4, 0, false};
    struct Case {
        const char* text;
        const NumberRule* rule;
        bool reads;
        double value;
    };
    const Case cases[] = {
        {"820.5", &box, true, 820.5},
        {" 1,234.5 ", &box, true, 1234.5},
        {"1,234,567", &box, true, 1234567},
        {"$2,000.25", &box, true, 2000.25},
        {".5", &box, true, 0.5},
        {"0001234567", &box, true, 1234567},   // leading zeros are no digits
        {"12,50", &box, false, 0},             // a separator between groups of three only
        {"0,500", &box, false, 0},             // a first group of 0 groups nothing: never 500
        {"0,998", &signedBox, false, 0},
        {"-0,500", &signedBox, false, 0},
        {"01,000", &box, false, 0},
        {"1,2,3", &box, false, 0},
        {"1,234,", &box, false, 0},
        {"1,234.567", &box, false, 0},         // three decimals where the box takes two
        {"1.2.3", &box, false, 0},
        {"12345678", &box, false, 0},          // eight digits where it takes seven
        {"1 234.5", &box, false, 0},           // a blank inside
        {"-5", &box, false, 0},                // a minus the box does not take
        {"(5)", &box, false, 0},
        {"-0", &box, false, 0},
        {"-5", &signedBox, true, -5},
        {"(1,250.50)", &signedBox, true, -1250.5},
        {"12a", &box, false, 0},
        {"1e5", &box, false, 0},
        {"-", &signedBox, false, 0},
        {".", &box, false, 0},
        {"", &box, false, 0},
        {"1234", &wholeBox, true, 1234},
        {"12.5", &wholeBox, false, 0},         // a box set to take no decimals
    };
    for (const Case& c : cases) {
        double v = -999;
        EXPECT_EQ(NumericBox::reads(QString::fromLatin1(c.text), *c.rule, &v), c.reads) << c.text;
        if (c.reads) { EXPECT_DOUBLE_EQ(v, c.value) << c.text; }
    }
    EXPECT_EQ(NumericBox::takes(box),
              "The box takes a number of up to 7 digits before the decimal point and 2 after it, with no minus sign.");
    EXPECT_EQ(NumericBox::takes(NumberRule{2, 0, true}),
              "The box takes a number of up to 2 digits with no decimals, a negative one with a minus sign or in "
              "parentheses.");
}

TEST(NumericBoxFormat, DecimalsFollowTheFormat) {
    EXPECT_EQ(NumericBox::decimalsOf("#,##0.00;(#,##0.00)"), 2);
    EXPECT_EQ(NumericBox::decimalsOf("0"), 0);
    EXPECT_EQ(NumericBox::decimalsOf("#,##0"), 0);
    EXPECT_EQ(NumericBox::decimalsOf("0.0000"), 4);
}

class NumericBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setLayout(new QVBoxLayout);
        first = new NumericBox(&window);
        second = new NumericBox(&window);
        window.layout()->addWidget(first);
        window.layout()->addWidget(second);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    NumericBox* first = nullptr;
    NumericBox* second = nullptr;
};

TEST_F(NumericBoxTest, ValueIsTheNumberAndTheTextShowsTheFormatOnlyWithoutFocus) {
    second->setFocus();
    first->setValue(1234.5);
    EXPECT_EQ(first->text(), "1,234.50");
    EXPECT_DOUBLE_EQ(first->value(), 1234.5);
    first->setValue(-5);
    EXPECT_EQ(first->text(), "(5.00)");
    first->setValue(1234.5);

    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "1234.5");          // plain number while edited
    EXPECT_EQ(first->selectedText(), "1234.5");  // all of it selected
    QTest::keyClicks(first, "77.12");
    EXPECT_EQ(first->text(), "77.12");
    EXPECT_DOUBLE_EQ(first->value(), 77.12);
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "77.12");
    first->setValue(1234567.891);
    EXPECT_EQ(first->text(), "1,234,567.89");
    EXPECT_DOUBLE_EQ(first->value(), 1234567.891);   // display rounds, the value does not
}

TEST_F(NumericBoxTest, HugeValuesShowAsNumbers) {
    second->setFocus();
    first->setValue(1e308);
    EXPECT_TRUE(first->text().startsWith("100,000,000,000,000,")) << first->text().toStdString();
    EXPECT_TRUE(first->text().endsWith(".00"));
    first->setFormat(QStringLiteral("0.00%"));   // 1e310 per cent: past what a Double holds
    EXPECT_FALSE(first->text().contains(u'n'));
    EXPECT_TRUE(first->text().startsWith("1000000"));
    EXPECT_DOUBLE_EQ(first->value(), 1e308);
}

// Every key typed stays in the box: a text that reads is the value, one that
// does not stays as typed, keeps the value last read and is left unread for
// the box's owner to refuse by name, also once the focus has left.
TEST_F(NumericBoxTest, NothingTypedIsDroppedAndATextThatDoesNotReadStaysUnread) {
    struct Case {
        const char* format;
        int digits;
        bool negatives;
        const char* typed;
        double value;         // the value after the typing
        const char* unread;   // "" when the text reads
    };
    const Case cases[] = {
        {"#,##0;(#,##0)", 7, false, "820.5", 820.5, ""},   // "." is the decimal point in a whole-number box
        {"#,##0", 7, false, "41000.75", 41000.75, ""},
        {"0", 7, false, "12.5", 12.5, ""},
        {"#,##0.00", 7, false, "1,234.5", 1234.5, ""},
        {"#,##0.00", 7, false, "12,50", 12, "12,50"},       // the last text read was "12"
        {"#,##0.00", 7, false, "1,2,3", 1, "1,2,3"},
        {"#,##0.00", 7, false, "1.2.3", 1.2, "1.2.3"},
        {"#,##0.00", 7, false, "12.345", 12.34, "12.345"},
        {"#,##0.00", 10, false, "123456789012345", 1234567890, "123456789012345"},
        {"#,##0.00", 7, false, "-5", 0, "-5"},
        {"#,##0.00", 7, true, "-5", -5, ""},
        {"#,##0.00", 3, false, "-a12,345", 0, "-a12,345"},
    };
    for (const Case& c : cases) {
        first->setFormat(QString::fromLatin1(c.format));
        first->setMaxDigits(c.digits);
        first->setAllowNegative(c.negatives);
        first->setValue(0);
        first->setFocus();
        QApplication::processEvents();
        first->selectAll();
        QTest::keyClicks(first, QString::fromLatin1(c.typed));
        EXPECT_EQ(first->text(), QString::fromLatin1(c.typed)) << c.typed;
        EXPECT_DOUBLE_EQ(first->value(), c.value) << c.typed;
        EXPECT_EQ(first->unreadText(), QString::fromLatin1(c.unread)) << c.typed;
        second->setFocus();
        QApplication::processEvents();
        if (*c.unread) { EXPECT_EQ(first->text(), QString::fromLatin1(c.unread)) << c.typed; }
    }
    // A pasted number with a blank in it stays too; a value set clears it.
    first->setFocus();
    QApplication::processEvents();
    first->selectAll();
    first->editor()->insert(QStringLiteral("1 234.5"));
    EXPECT_EQ(first->unreadText(), "1 234.5");
    EXPECT_EQ(first->refusal("A-1 Kindergarten"),
              "A-1 Kindergarten: \"1 234.5\" is not a number. The box takes a number of up to 3 digits before the "
              "decimal point and 2 after it, with no minus sign. Nothing was saved.");
    first->setValue(7);
    EXPECT_TRUE(first->unreadText().isEmpty());
    EXPECT_TRUE(first->refusal("A-1").isEmpty());
    // An emptied box is 0 and reads.
    first->selectAll();
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(first->value(), 0.0);
    EXPECT_TRUE(first->unreadText().isEmpty());
    // A box shown in whole numbers shows the decimals it holds, never a
    // rounded figure, and edits them as typed.
    first->setFormat("#,##0;(#,##0)");
    for (const auto& [held, shown] : {std::pair{820.5, "820.5"}, {1520.75, "1,520.75"}, {2919.0, "2,919"}}) {
        first->setValue(held);
        second->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(first->text(), shown);
    }
    first->setValue(820.5);
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "820.5");
    // A stored value with more decimals than the box shows rounds alike in
    // the box, after Tab and on paper (820.555 is 820.55499... in binary).
    first->setValue(820.555);
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "820.56");
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "820.56");
    // A box that takes more decimals shows more of those it holds.
    first->setValue(1.23456);
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "1.23");
    first->setDecimals(5);
    EXPECT_EQ(first->text(), "1.23456");
    // A box that takes whole numbers only shows a fraction it holds (stored
    // before), and leaves a typed decimal unread.
    first->setDecimals(0);
    first->setValue(152.5);
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "152.5");
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), "152.5");
    EXPECT_DOUBLE_EQ(first->value(), 152.5);
    first->selectAll();
    QTest::keyClicks(first, "152.5");
    EXPECT_EQ(first->unreadText(), "152.5");
    EXPECT_EQ(first->refusal("D-5"), "D-5: \"152.5\" is not a whole number. The box takes a number of up to 3 digits "
                                     "with no decimals, with no minus sign. Nothing was saved.");
}

TEST_F(NumericBoxTest, EnterMovesOnAsTabAndEveryChangeIsAnnounced) {
    QSignalSpy changes(first, &NumericBox::Change);
    first->setValue(3);
    first->setValue(3);
    EXPECT_EQ(changes.count(), 2);   // each program write
    first->setFocus();
    QApplication::processEvents();
    QTest::keyClick(first, Qt::Key_5);
    EXPECT_EQ(changes.count(), 3);   // one per typed character
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(changes.count(), 3);   // leaving is no change
    EXPECT_DOUBLE_EQ(first->value(), 5.0);
}

TEST_F(NumericBoxTest, TheEditorComesWithTheFirstFocusAndTheBoxKeepsTheFocus) {
    // The window gave its first box the focus; the second has not had it.
    second->setValue(12.5);
    EXPECT_EQ(second->editor(), nullptr);
    EXPECT_TRUE(second->findChildren<QLineEdit*>().isEmpty());   // shown, not edited
    EXPECT_EQ(second->text(), "12.50");

    second->setFocus();
    QApplication::processEvents();
    ASSERT_NE(second->editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), second);   // the box, not its editor
    EXPECT_TRUE(second->rect().contains(second->editor()->geometry()));
    QTest::keyClick(second, Qt::Key_Backspace);   // the selection goes
    QTest::keyClicks(second, "3");
    EXPECT_DOUBLE_EQ(second->value(), 3.0);

    QTest::keyClick(second, Qt::Key_Backtab);   // the focus order is the boxes'
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(second->text(), "3.00");
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(NumericBoxTest, AClickFocusesTheBoxAndReadOnlyBoxesTakeNoTyping) {
    second->setValue(4);
    second->setReadOnly(true);   // before the editor exists
    first->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), second);
    ASSERT_NE(second->editor(), nullptr);
    EXPECT_TRUE(second->editor()->isReadOnly());
    second->selectAll();
    QTest::keyClicks(second, "9");
    EXPECT_DOUBLE_EQ(second->value(), 4.0);

    second->setReadOnly(false);
    second->selectAll();
    QTest::keyClicks(second, "9");
    EXPECT_DOUBLE_EQ(second->value(), 9.0);
}

TEST_F(NumericBoxTest, AssistiveTechnologyReadsAnEditableTextWithTheShownValue) {
    second->setValue(1234.5);
    second->setReadOnly(true);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(second);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Value), "1,234.50");
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().readOnly);
}

}  // namespace
