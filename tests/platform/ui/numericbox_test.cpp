// The numeric entry box: what its mask lets through, value against shown text,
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

using pd::ui::NumericBox;
using pd::ui::NumericValidator;

namespace {

TEST(NumericBoxMask, WhatTypingMayProduce) {
    NumericValidator v;
    v.maxDigits = 4;
    v.decimals = 2;
    struct Case {
        QString text;
        bool negatives;
        QValidator::State state;
    };
    const Case cases[] = {
        {"", false, QValidator::Intermediate},     {"1234", false, QValidator::Acceptable},
        {"12345", false, QValidator::Invalid},     {"12.34", false, QValidator::Acceptable},
        {"12.345", false, QValidator::Invalid},    {"1.2.3", false, QValidator::Invalid},
        {".5", false, QValidator::Acceptable},     {".", false, QValidator::Intermediate},
        {"-5", false, QValidator::Invalid},        {"-5", true, QValidator::Acceptable},
        {"-", true, QValidator::Intermediate},     {"5-", true, QValidator::Invalid},
        {"1,234", false, QValidator::Invalid},     {"12a", false, QValidator::Invalid},
        {" 12", false, QValidator::Invalid},       {"1e5", false, QValidator::Invalid},
    };
    for (const Case& c : cases) {
        v.allowNegative = c.negatives;
        QString t = c.text;
        int pos = 0;
        EXPECT_EQ(v.validate(t, pos), c.state) << c.text.toStdString();
    }
    v.decimals = 0;
    QString t = "1.";
    int pos = 0;
    EXPECT_EQ(v.validate(t, pos), QValidator::Invalid);   // a "0" box takes no point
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
    QTest::keyClicks(first, "77.125");           // the third decimal is refused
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

TEST_F(NumericBoxTest, MaskRefusesLettersSignsAndTooManyDigits) {
    first->setMaxDigits(3);
    first->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(first, "-a12,345");
    EXPECT_EQ(first->text(), "123");
    EXPECT_DOUBLE_EQ(first->value(), 123.0);
    first->setValue(0);
    first->setAllowNegative(true);
    first->selectAll();
    QTest::keyClicks(first, "-4.5");
    EXPECT_DOUBLE_EQ(first->value(), -4.5);
    first->setFormat("0");
    first->selectAll();
    QTest::keyClicks(first, "12.5");
    EXPECT_DOUBLE_EQ(first->value(), 125.0);   // no point in a whole-number box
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
