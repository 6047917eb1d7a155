// The NPS/LCI page of the charter block grant window: its entry boxes open by
// record type, its placeholders never change, the by-name copy passes them
// over, and the tab sequence runs down the Elementary column and on to the
// High School boxes.

#include "TestSupport.h"

#include "entry_screen_services/PageCopy.h"
#include "forms/charter_block_grant/ctlAttCsBgU4.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"
#include "platform/ui/NumericBox.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pd;

namespace {

QStringList entryColumns() {
    return {"RES_ELEM_SP_ED_KINDER", "ClassB2Elem", "RES_ELEM_SP_ED_56836_1TO3", "ClassB4Elem",
            "RES_ELEM_SP_ED_56836_4TO6", "ClassB6Elem", "RES_ELEM_SP_ED_56836_7TO8", "ClassB8Elem",
            "RES_HIGH_SP_ED_56836_9TO12", "ClassB10High"};
}

void expectPlaceholdersUntouched(const ctlAttCsBgU4& page) {
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 110}) {
        auto* p = qobject_cast<ui::NumericBox*>(page.placeholder(QStringLiteral("unused%1").arg(i)));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_FALSE(p->isEnabled()) << i;
        EXPECT_EQ(p->text(), "0.00") << i;
    }
}

}  // namespace

TEST(NpsLciPage, TheEntryBoxesOpenByRecordTypeAndThePlaceholdersNeverChange) {
    ctlAttCsBgU4 page;
    clsGlobalParam ctx;
    EXPECT_EQ(page.columns(), entryColumns());
    // Before any record: the design state, whatever the context says.
    ctx.GradeEditLow = 9;
    page.SetLEAType(ctx);
    for (const QString& c : entryColumns()) EXPECT_TRUE(page.box(c)->isEnabled()) << c.toStdString();
    struct Case {
        std::int16_t type;
        bool open;
    };
    for (const Case& k : {Case{2, false}, Case{1, true}, Case{7, false}, Case{11, true}}) {
        SCOPED_TRACE(k.type);
        page.setRecordType(k.type);
        page.SetLEAType(ctx);
        for (const QString& c : entryColumns()) EXPECT_EQ(page.box(c)->isEnabled(), k.open) << c.toStdString();
        expectPlaceholdersUntouched(page);
    }
    // Disabling the whole page keeps the boxes' own states.
    page.ctlATTCSBGU4_Disable();
    page.setRecordType(2);
    page.SetLEAType(ctx);
    page.ctlATTCSBGU4_Enable();
    EXPECT_FALSE(page.box("ClassB2Elem")->isEnabled());
    expectPlaceholdersUntouched(page);
}

TEST(NpsLciPage, ARowCopyFillsTheTenFieldsOnlyAndAWriteRaisesNoChange) {
    ctlAttCsBgU4 page;
    page.show();
    int changes = 0;
    QObject::connect(&page, &EntryPage::PropChanged, [&] { ++changes; });
    page.setValue("ClassB2Elem", -1234.5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(qobject_cast<ui::NumericBox*>(page.box("ClassB2Elem"))->text(), "(1,234.50)");
    // The next edit is the user's and is seen.
    auto* b4 = qobject_cast<ui::NumericBox*>(page.box("ClassB4Elem"));
    b4->selectAll();
    QTest::keyClicks(b4, "2");
    EXPECT_EQ(changes, 1);
    QStringList copied;
    for (QWidget* w : page.Controls())
        if (isDataControlName(w->objectName())) copied << w->objectName();
    QStringList expected;
    for (const QString& c : entryColumns()) expected << "txt" + c;
    copied.sort();
    expected.sort();
    EXPECT_EQ(copied, expected);
    expectPlaceholdersUntouched(page);
}

TEST(NpsLciPage, TabRunsDownTheElementaryColumnThenTheHighSchoolBoxes) {
    ctlAttCsBgU4 page;
    page.resize(700, 400);
    page.show();
    QStringList order;
    QWidget* w = page.txtDUMMYOnReachEndFocus;
    for (int i = 0; i < 11; ++i) {
        w = w->nextInFocusChain();
        while (w && (w->focusPolicy() == Qt::NoFocus || !w->isEnabled())) w = w->nextInFocusChain();
        order << w->objectName();
        if (w == page.txtDUMMYOnReachEnd) break;
    }
    QStringList expected;
    for (const QString& c : entryColumns()) expected << "txt" + c;
    expected << "txtDUMMYOnReachEnd";
    EXPECT_EQ(order, expected);
}
