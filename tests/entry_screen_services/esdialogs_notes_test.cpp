// The note window: storing, deleting and closing, failures reported, and the
// period clamped for the window only.

#include "esdialogs_fixture.h"

#include "entry_screen_services/frmFormNote.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QTest>

using namespace pd;
using esd::DemoDbTest;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

class FormNoteTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        gParam().CopyTo(ctx);
        ctx.formname = "ATT_SD";
        ctx.FormDisplayName = "District Attendance";
        ctx.PeriodText = "P-1";
    }
    void TearDown() override {
        if (frmFormNote::hasInstance()) delete &frmFormNote::instance();
        frmFormNote::setHeadlessHook({});
        DemoDbTest::TearDown();
    }
    frmFormNote& openFor(clsGlobalParam& c) {
        ShowFormNote(c);
        return frmFormNote::instance();
    }
    static void type(frmFormNote& w, const QString& text) { w.txtformnote->setPlainText(text); }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    QStringList notes() {
        QStringList out;
        db::Recordset rs;
        rs.open("SELECT PERIOD_ID, FORM_NOTE FROM TRUV_FORM_NOTES ORDER BY PERIOD_ID", conn());
        while (!rs.EOF()) {
            out << vb::strOrEmpty(rs.value("PERIOD_ID")) + ":" + vb::strOrEmpty(rs.value("FORM_NOTE"));
            rs.moveNext();
        }
        return out;
    }
    clsGlobalParam ctx;
};

TEST_F(FormNoteTest, SaveInsertsOnceThenUpdatesTheTrimmedNote) {
    frmFormNote& w = openFor(ctx);
    EXPECT_EQ(w.windowTitle(), "Notes for District Attendance \\ FY 2002-03 \\ P-1 \\ Demo County \\ "
                               "Maple Run Elementary School District");
    EXPECT_TRUE(w.txtformnote->toPlainText().isEmpty());
    type(w, "  first note  ");
    click(w.cmdSave);
    type(w, "second note ");
    click(w.cmdSave);
    EXPECT_EQ(notes(), QStringList{"1:second note"});
    EXPECT_EQ(shownTexts(), (QStringList{"Notes saved", "Notes saved"}));

    // Differing only in blanks is no change: closing asks nothing.
    MsgBoxScript::clear();
    type(w, "   second note");
    click(w.cmdClose);
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    EXPECT_FALSE(frmFormNote::hasInstance());   // released

    // Reopened, the stored note shows; another period or LEA has its own note.
    EXPECT_EQ(openFor(ctx).txtformnote->toPlainText(), "second note");
    click(frmFormNote::instance().cmdClose);
    clsGlobalParam other = ctx;
    other.DistrictID = 99202;
    EXPECT_TRUE(openFor(other).txtformnote->toPlainText().isEmpty());
}

TEST_F(FormNoteTest, PeriodIsClampedForTheWindowOnly) {
    ctx.ReportPeriod = 0;
    frmFormNote& w = openFor(ctx);
    EXPECT_EQ(w.period(), 1);
    type(w, "p1");
    click(w.cmdSave);
    ctx.ReportPeriod = 7;
    openFor(ctx);
    type(w, "annual");
    click(w.cmdSave);
    EXPECT_EQ(notes(), (QStringList{"1:p1", "3:annual"}));
    EXPECT_EQ(ctx.ReportPeriod, 7);   // the caller's context is left alone
}

TEST_F(FormNoteTest, DeleteConfirmsAndRemovesTheRow) {
    frmFormNote& w = openFor(ctx);
    click(w.cmdDelete);   // exactly empty box
    EXPECT_EQ(shownTexts(), QStringList{"Nothing to delete"});

    type(w, "keep me");
    click(w.cmdSave);
    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::No);
    click(w.cmdDelete);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].style,
              ui::mb::YesNo | ui::mb::Information | ui::mb::DefaultButton2);
    EXPECT_EQ(notes(), QStringList{"1:keep me"});

    MsgBoxScript::push(Answer::Yes);
    click(w.cmdDelete);
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_TRUE(w.txtformnote->toPlainText().isEmpty());
    EXPECT_TRUE(w.savedNote().isEmpty());

    // A note typed but never stored: nothing to remove, no error, box emptied.
    MsgBoxScript::clear();
    type(w, "   ");
    MsgBoxScript::push(Answer::Yes);
    click(w.cmdDelete);
    EXPECT_EQ(MsgBoxScript::shown().size(), 1u);   // only the confirmation
    EXPECT_TRUE(w.txtformnote->toPlainText().isEmpty());
}

TEST_F(FormNoteTest, FailedStoreAndDeleteAreReported) {
    frmFormNote& w = openFor(ctx);
    type(w, "stored");
    click(w.cmdSave);
    exec("CREATE TRIGGER no_change BEFORE UPDATE ON TRUV_FORM_NOTES "
         "BEGIN SELECT RAISE(ABORT, 'notes are locked'); END;"
         "CREATE TRIGGER no_delete BEFORE DELETE ON TRUV_FORM_NOTES "
         "BEGIN SELECT RAISE(ABORT, 'notes are locked'); END;");
    MsgBoxScript::clear();

    type(w, "changed");
    MsgBoxScript::push(Answer::Ignore);
    click(w.cmdSave);
    EXPECT_EQ(exceptionBoxes(), 1);
    EXPECT_FALSE(shownTexts().contains("Notes saved"));
    EXPECT_EQ(w.savedNote(), "stored");

    MsgBoxScript::clear();
    MsgBoxScript::pushMany({Answer::Yes, Answer::Ignore});
    click(w.cmdDelete);
    EXPECT_EQ(exceptionBoxes(), 1);
    EXPECT_EQ(w.txtformnote->toPlainText(), "changed");   // not emptied
    EXPECT_EQ(notes(), QStringList{"1:stored"});

    // Once the lock is lifted the same window stores the change.
    MsgBoxScript::clear();
    exec("DROP TRIGGER no_change");
    click(w.cmdSave);
    EXPECT_EQ(shownTexts(), QStringList{"Notes saved"});
    EXPECT_EQ(notes(), QStringList{"1:changed"});
}

TEST_F(FormNoteTest, ClosingWithAnEmptiedBox) {
    frmFormNote& w = openFor(ctx);
    type(w, "stored");
    click(w.cmdSave);
    MsgBoxScript::clear();

    // "Clos&e" restores the stored text: no question, nothing written.
    type(w, "");
    click(w.cmdClose);
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    EXPECT_EQ(notes(), QStringList{"1:stored"});

    // The title-bar box asks; Yes stores an empty note and keeps the row.
    frmFormNote& w2 = openFor(ctx);
    type(w2, "");
    MsgBoxScript::push(Answer::Yes);
    w2.close();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text, "Do you want to save the data?");
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Save Data?");
    EXPECT_EQ(notes(), QStringList{"1:"});
    EXPECT_TRUE(frmFormNote::hasInstance());   // only unloaded
    EXPECT_FALSE(w2.isLoaded());

    // "&Cancel" puts the stored text back.
    frmFormNote& w3 = openFor(ctx);
    type(w3, "unsaved");
    click(w3.cmdCancel);
    EXPECT_EQ(w3.txtformnote->toPlainText(), "");
}

TEST_F(FormNoteTest, ModalShowDoesNotBlockWithoutADisplay) {
    bool hooked = false;
    frmFormNote::setHeadlessHook([&](frmFormNote& w) {
        hooked = true;
        w.txtformnote->setPlainText("from the hook");
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    });
    ShowFormNote(ctx);
    EXPECT_TRUE(hooked);
    EXPECT_EQ(notes(), QStringList{"1:from the hook"});
}

}  // namespace

// Notes have no length limit and also arrive through the certified import: a
// stored note of one 1 M-character line opens, lays out, saves and reopens
// whole, and the same line pasted into the box goes in whole. (Word wrapping
// laid such a line out for minutes.)
TEST_F(FormNoteTest, ANoteOfOneVeryLongLineIsShownAndKeptWhole) {
    const QString line = QString(1000000, 'n') + " end";
    conn().execute("INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                   "FORM_NAME, FORM_NOTE) VALUES (?, ?, ?, ?, 1, 'ATT_SD', ?)",
                   {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.SchoolId), Variant(ctx.ReportYear),
                    Variant(line)});
    ctx.ReportPeriod = 1;
    frmFormNote& w = openFor(ctx);
    w.resize(w.size());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.grab().isNull());   // laid out and painted
    EXPECT_EQ(w.txtformnote->toPlainText(), line);
    click(w.cmdSave);
    EXPECT_EQ(notes(), QStringList({"1:" + line}));
    click(w.cmdClose);

    frmFormNote& again = openFor(ctx);
    EXPECT_EQ(again.txtformnote->toPlainText(), line);
    // Pasted at the end of an ordinary note.
    again.txtformnote->setPlainText("a short note ");
    again.txtformnote->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(line);
    again.txtformnote->paste();
    QCoreApplication::processEvents();
    EXPECT_FALSE(again.grab().isNull());
    EXPECT_EQ(again.txtformnote->toPlainText(), "a short note " + line);
}

// Typing looks only at the runs through the typed characters: a run that grows
// past 1000 characters switches the box to breaking anywhere, wherever in the
// note it is typed; ordinary words leave word wrapping on.
TEST_F(FormNoteTest, TypingThatMakesOneRunTooLongBreaksAnywhere) {
    const QString run999(999, 'r');
    struct Case {
        const char* name;
        QString text;
        int cursor;   // where the keys go
        const char* keys;
        bool anywhere;
    } cases[] = {
        {"middle of a run", "head " + run999 + " tail", 500, "xy", true},
        {"end of a run", run999, 999, "xy", true},
        {"start of a run", run999 + " tail", 0, "xy", true},
        {"one key short", "head " + run999.left(998) + " tail", 5, "x", false},
        {"a blank typed", run999, 500, " ", false},
        {"a new word", run999 + " ", 1000, "word", false},
        {"many lines", QString("line of words\n").repeated(2000), 14, "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmFormNote& w = openFor(ctx);
        w.txtformnote->setPlainText(c.text);
        ASSERT_EQ(w.txtformnote->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTextCursor cursor = w.txtformnote->textCursor();
        cursor.setPosition(c.cursor);
        w.txtformnote->setTextCursor(cursor);
        QTest::keyClicks(w.txtformnote, c.keys);
        EXPECT_EQ(w.txtformnote->toPlainText(), QString(c.text).insert(c.cursor, QString::fromLatin1(c.keys)));
        EXPECT_EQ(w.txtformnote->wordWrapMode() == QTextOption::WrapAnywhere, c.anywhere);
        delete &frmFormNote::instance();
    }
}
