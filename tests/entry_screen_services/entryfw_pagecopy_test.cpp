// Copying a row into a page's controls and back, by control name and Tag.
#include "entryfw_fixture.h"

#include "entry_screen_services/PageCopy.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/NumericBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

using namespace pd;
using pd::ui::Answer;
using pd::ui::MsgBoxScript;

namespace {

// Columns carry the control names without their "txt". The single row holds the awkward values: a
// flag set as -1 and one as 1, Null next to empty text, and text padded with blanks. IGN belongs
// to a control tagged "I".
const char* kCopyTable = R"(
CREATE TABLE COPYT (
    ID LONG NOT NULL PRIMARY KEY, AMT DOUBLE, AMT_NULL DOUBLE,
    FLAG_NEG SHORT, FLAG_ONE SHORT, FLAG_NULL SHORT, FLAG_BOOL YESNO,
    PAY TEXT(20), NOTE TEXT(50), NOTE_NULL TEXT(50), NOTE_EMPTY TEXT(50),
    START_DATE DATETIME, END_DATE DATETIME, IGN DOUBLE);
INSERT INTO COPYT VALUES (1, 1234.5, NULL, -1, 1, NULL, 0, ' Districts ', '  hi  ', NULL, '',
                          '2002-07-01 00:00:00', NULL, 7);
)";

// Builds a page with one control for each column convention, plus some that must be passed over.
// Tests fill the controls from a row, edit them and write them back.
class PageCopyTest : public entryfw::DbTest {
protected:
    void SetUp() override {
        // The base set-up comes first because conn() works on the global ADO object created there.
        DbTest::SetUp();
        conn().executeScript(QString::fromLatin1(kCopyTable));
        page = std::make_unique<QWidget>();
        add(new ui::NumericBox, "txtAMT", "");
        add(new ui::NumericBox, "txtAMT_NULL", "K;O");
        add(new QCheckBox, "txtFLAG_NEG", "chk");
        add(new QCheckBox, "txtFLAG_ONE", "chk");
        add(new QCheckBox, "txtFLAG_NULL", "chk");
        add(new QCheckBox, "txtFLAG_BOOL", "chk");
        auto* cbo = new QComboBox;
        cbo->addItems({"SelpaAU", "Districts"});
        add(cbo, "txtPAY", "cbo");
        add(new QLineEdit, "txtNOTE", "Z");
        add(new QLineEdit, "txtNOTE_NULL", "Z");
        add(new QLineEdit, "txtNOTE_EMPTY", "Z");
        auto* start = new QLineEdit;
        // The underscore is the mask's blank character, so an empty box displays the underscores
        // of kEmptyDateMask and not an empty string.
        start->setInputMask("99/99/9999;_");
        add(start, "txtSTART_DATE", "Z");
        auto* end = new QLineEdit;
        end->setInputMask("99/99/9999;_");
        add(end, "txtEND_DATE", "Z");
        add(new QLineEdit, "txtIGN", "I");
        // Not data controls: no column is needed for them.
        add(new QLineEdit, "TxtAMT", "");
        add(new QLineEdit, "txtDUMMYOnReachEnd", "");
        add(new QLineEdit, "lblCaption", "");
    }
    // The page becomes the Qt parent and deletes the control with itself. The name and tag are set
    // here because the copy routines go by them, and the list keeps the order of adding.
    template <class W>
    W* add(W* w, const char* name, const char* tag) {
        w->setParent(page.get());
        w->setObjectName(name);
        setControlTag(w, tag);
        controls << w;
        return w;
    }
    // findChild matches the exact name and the type, so txtAMT and TxtAMT stay apart. It gives a
    // null pointer if either differs, and the tests use the result unchecked.
    template <class W>
    W* ctl(const char* name) {
        return page->findChild<W*>(name);
    }
    std::unique_ptr<QWidget> page;
    // Plain pointers; the page owns the widgets.
    QList<QWidget*> controls;
};

TEST_F(PageCopyTest, FillsEveryKindOfControlFromTheRow) {
    // A text that is not in the row (IGN is 7), so it can only remain if the copy skips the
    // control.
    ctl<QLineEdit>("txtIGN")->setText("kept");
    auto rs = read("SELECT * FROM COPYT");
    EXPECT_TRUE(SetValuesFromRs(*rs, controls, false));
    EXPECT_EQ(exceptionBoxes(), 0);

    EXPECT_DOUBLE_EQ(ctl<ui::NumericBox>("txtAMT")->value(), 1234.5);
    EXPECT_DOUBLE_EQ(ctl<ui::NumericBox>("txtAMT_NULL")->value(), 0.0);   // Null number shows 0
    EXPECT_TRUE(ctl<QCheckBox>("txtFLAG_NEG")->isChecked());              // -1 counts as set
    EXPECT_TRUE(ctl<QCheckBox>("txtFLAG_ONE")->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>("txtFLAG_NULL")->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>("txtFLAG_BOOL")->isChecked());
    // The row holds " Districts " with blanks, which would match no item of the list untrimmed.
    EXPECT_EQ(ctl<QComboBox>("txtPAY")->currentText(), "Districts");     // trimmed
    EXPECT_EQ(ctl<QLineEdit>("txtNOTE")->text(), "hi");
    EXPECT_EQ(ctl<QLineEdit>("txtNOTE_NULL")->text(), "");               // not "0"
    EXPECT_EQ(ctl<QLineEdit>("txtNOTE_EMPTY")->text(), "");
    // displayText is what the user sees, mask characters included.
    EXPECT_EQ(ctl<QLineEdit>("txtSTART_DATE")->displayText(), "07/01/2002");
    EXPECT_EQ(ctl<QLineEdit>("txtEND_DATE")->displayText(), kEmptyDateMask);
    EXPECT_EQ(ctl<QLineEdit>("txtIGN")->text(), "kept");                 // "I" is left alone
    EXPECT_EQ(ctl<QLineEdit>("TxtAMT")->text(), "");
}

TEST_F(PageCopyTest, WritesBackByNameKeepingEachColumnsConvention) {
    auto rs = read("SELECT * FROM COPYT");
    // Filling first gives the untouched controls the row's values; the write below takes every
    // column from its control, not only the edited ones.
    ASSERT_TRUE(SetValuesFromRs(*rs, controls, false));
    // The user edits: the Null check box is set, the Boolean one too, one
    // number changes, the Null note stays empty, the end date is typed.
    ctl<QCheckBox>("txtFLAG_NULL")->setChecked(true);
    ctl<QCheckBox>("txtFLAG_BOOL")->setChecked(true);
    ctl<ui::NumericBox>("txtAMT_NULL")->setValue(-2.25);
    ctl<QLineEdit>("txtEND_DATE")->setText("06/30/2003");
    // An edit that must be lost, since the control is tagged "I".
    ctl<QLineEdit>("txtIGN")->setText("99");
    ASSERT_TRUE(SetValuesInRs(*rs, controls));
    // read() disconnected the set, so the connection has to be handed over for the changes to
    // reach the table. The checks then read a new set instead of the one just edited.
    rs->updateBatch(&conn());

    auto back = read("SELECT * FROM COPYT");
    EXPECT_DOUBLE_EQ(back->value("AMT").toDouble(), 1234.5);   // the number, not "1,234.50"
    EXPECT_DOUBLE_EQ(back->value("AMT_NULL").toDouble(), -2.25);
    // A box still checked leaves -1 as it was, while a box newly checked over Null stores 1.
    // Turning every set flag into 1 would alter rows the user never touched.
    EXPECT_EQ(back->value("FLAG_NEG").toLong(), -1);           // kept its own convention
    EXPECT_EQ(back->value("FLAG_ONE").toLong(), 1);
    EXPECT_EQ(back->value("FLAG_NULL").toLong(), 1);           // newly set: 1
    EXPECT_TRUE(back->value("FLAG_BOOL").toBool());
    EXPECT_EQ(back->value("PAY").toString(), "Districts");
    // The row held "  hi  ": the trimming done on filling is stored on the way back.
    EXPECT_EQ(back->value("NOTE").toString(), "hi");
    EXPECT_TRUE(back->value("NOTE_NULL").isNull());           // empty stays empty, not "0"
    EXPECT_EQ(back->value("NOTE_EMPTY").toString(), "");
    EXPECT_EQ(vb::str(back->value("START_DATE")), "7/1/2002");
    EXPECT_EQ(vb::str(back->value("END_DATE")), "6/30/2003");
    EXPECT_DOUBLE_EQ(back->value("IGN").toDouble(), 7.0);       // "I" is never written
}

TEST_F(PageCopyTest, UncheckedBoxesStoreZeroAndEmptyDateBoxesStoreNull) {
    auto rs = read("SELECT * FROM COPYT");
    ASSERT_TRUE(SetValuesFromRs(*rs, controls, false));
    ctl<QCheckBox>("txtFLAG_NEG")->setChecked(false);
    // The bare mask stands for no date and must be stored as Null, not as text.
    ctl<QLineEdit>("txtSTART_DATE")->setText(kEmptyDateMask);
    ASSERT_TRUE(SetValuesInRs(*rs, controls));
    rs->updateBatch(&conn());
    auto back = read("SELECT * FROM COPYT");
    EXPECT_EQ(back->value("FLAG_NEG").toLong(), 0);
    EXPECT_TRUE(back->value("START_DATE").isNull());
}

TEST_F(PageCopyTest, BlankingReadsNoRowAndClearsByKind) {
    auto rs = read("SELECT * FROM COPYT WHERE ID = -1");   // no row at all
    // The controls are filled from the real row first, so that the blanking below has something to
    // clear.
    ASSERT_TRUE(SetValuesFromRs(*read("SELECT * FROM COPYT"), controls, false));
    ctl<QLineEdit>("txtIGN")->setText("kept");
    // With true the row's values are not needed: the set is empty, yet the call succeeds and shows
    // no box.
    EXPECT_TRUE(SetValuesFromRs(*rs, controls, true));
    EXPECT_EQ(exceptionBoxes(), 0);
    EXPECT_DOUBLE_EQ(ctl<ui::NumericBox>("txtAMT")->value(), 0.0);
    EXPECT_FALSE(ctl<QCheckBox>("txtFLAG_NEG")->isChecked());
    // No item is selected, rather than the first one.
    EXPECT_EQ(ctl<QComboBox>("txtPAY")->currentIndex(), -1);
    EXPECT_EQ(ctl<QLineEdit>("txtNOTE")->text(), "");
    EXPECT_EQ(ctl<QLineEdit>("txtSTART_DATE")->displayText(), kEmptyDateMask);
    EXPECT_EQ(ctl<QLineEdit>("txtIGN")->text(), "0");   // blanking does set "I" to 0
}

TEST_F(PageCopyTest, MissingColumnIsReportedOnceAndTheRestIsStillFilled) {
    auto* stray = new ui::NumericBox(page.get());
    stray->setObjectName("txtNO_SUCH_COLUMN");
    // Put at the front, so that the failure comes before the good controls and their values prove
    // the copy went on.
    controls.insert(0, stray);
    MsgBoxScript::push(Answer::Ignore);
    auto rs = read("SELECT * FROM COPYT");
    // One missing column makes the result false even though the other controls are filled.
    EXPECT_FALSE(SetValuesFromRs(*rs, controls, false));
    EXPECT_EQ(exceptionBoxes(), 1);
    EXPECT_TRUE(MsgBoxScript::shown().front().text.contains("modCOE"));
    EXPECT_DOUBLE_EQ(ctl<ui::NumericBox>("txtAMT")->value(), 1234.5);
}

// The match is case sensitive and shuts out names starting with txtDUMMY; txtDUMMxY only comes
// close and still counts as data.
TEST(PageCopyNames, OnlyLowerCaseTxtAndNotDummyTakePart) {
    EXPECT_TRUE(isDataControlName("txtELEM_REGSCHL_KINDER"));
    EXPECT_FALSE(isDataControlName("TxtELEM"));
    EXPECT_FALSE(isDataControlName("txtDUMMYOnReachEnd"));
    EXPECT_FALSE(isDataControlName("lblCaption"));
    EXPECT_TRUE(isDataControlName("txtDUMMxY"));
}

}  // namespace

// Every date box stores a typed date in one form, M/d/yyyy, so the windows'
// certificate keys over it agree; a row holding the same date in another form
// keeps its text.
TEST_F(PageCopyTest, ADateBoxStoresTheTypedDateInOneForm) {
    // Dater is a text column, so 1/15/2003 and 01/15/2003 are different values to a key although
    // they are the same date.
    conn().executeScript(QStringLiteral("CREATE TABLE DATET (ID LONG NOT NULL PRIMARY KEY, Dater TEXT(10));"
                                        "INSERT INTO DATET VALUES (1, NULL);"));
    auto* box = new ui::MaskedDateBox;
    box->setParent(page.get());
    box->setObjectName("txtDater");
    setControlTag(box, "Z");
    // A list of its own, because DATET has no columns for the controls of the fixture's page.
    const QList<QWidget*> dateControls{box};
    struct Case {
        const char* held;     // the row's text before (nullptr: Null)
        const char* typed;    // the box's shown text
        const char* stored;   // nullptr: Null
    };
    // Blanks in the mask are dropped, so "9_/3_/2002" is read as 9/3/2002. Held as 09/03/2002 that
    // is the same date and the old text stays; 09/04/2002 is another date and is stored as
    // 9/4/2002. Clearing a Null row leaves Null, while clearing a held text gives an empty one.
    const Case cases[] = {
        {nullptr, "01/15/2003", "1/15/2003"},  {nullptr, "1_/15/2003", "1/15/2003"},
        {nullptr, "02/29/2004", "2/29/2004"},  {nullptr, "12/01/2002", "12/1/2002"},
        {nullptr, "9_/3_/2002", "9/3/2002"},   {nullptr, "__/__/____", nullptr},
        {"09/03/2002", "9_/3_/2002", "09/03/2002"},   // a stored row keeps its text
        {"09/03/2002", "09/04/2002", "9/4/2002"},     // another date takes the one form
        {"1/15/2003", "__/__/____", ""},
    };
    for (const Case& c : cases) {
        // Each case sets the held text anew, since the one before has stored its own result in the
        // same row.
        conn().execute("UPDATE DATET SET Dater = ?", {c.held ? Variant(QString::fromLatin1(c.held)) : Variant::null()});
        auto rs = read("SELECT * FROM DATET");
        box->setShownText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(SetValuesInRs(*rs, dateControls));
        rs->updateBatch(&conn());
        const Variant back = read("SELECT * FROM DATET")->value("Dater");
        if (c.stored) EXPECT_EQ(vb::strOrEmpty(back), QString::fromLatin1(c.stored)) << c.typed;
        else EXPECT_TRUE(back.isNull()) << c.typed;
    }
    // A stored text shows in the mask's two-digit form again.
    for (auto [stored, shown] : {std::pair{"1/15/2003", "01/15/2003"}, {"12/1/2002", "12/01/2002"},
                                 {"09/03/2002", "09/03/2002"}}) {
        conn().execute("UPDATE DATET SET Dater = ?", {Variant(QString::fromLatin1(stored))});
        auto rs = read("SELECT * FROM DATET");
        // Emptied first, so that the text shown afterwards can only have come from the row.
        box->setShownText(QString());
        ASSERT_TRUE(SetValuesFromRs(*rs, dateControls, false));
        EXPECT_EQ(box->shownText(), QString::fromLatin1(shown)) << stored;
    }
}
