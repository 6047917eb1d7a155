// The reference update: a file updates the directory by typed key and nothing
// else; files naming other tables, or of a wrong layout, change nothing.
#include "ascii_fixture.h"

#include "exchange/ReferenceUpdate.h"
#include "exchange/frmUpdateCDS.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/clsTableCols.h"
#include "foundation/frmStatus.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

namespace pd::test {
namespace {

using exchange::ReferenceUpdateOutcome;
using exchange::runReferenceUpdate;

// Builds small import files as text, loads them with runReferenceUpdate and compares the outcome's
// kind, message, status text and the rows then stored. leaLine makes a district row, run loads a
// file at a fixed time, and districtNames reads the directory back for a before and after
// comparison. Failures come at two levels: a bad layout or table name ends the whole file as
// InvalidFile or Refused, while bad data inside a section leaves the kind Loaded and costs only
// that section. Tests that run several cases share one database between them, so where a case
// writes, its rows are reset or restored before the next.
class ReferenceUpdate : public AsciiSession {
protected:
    // The values are joined without quoting, so a comma inside name would shift the columns after
    // it; a caller with such a name must add the quotes itself.
    QString leaLine(const QString& district, const QString& school, const QString& name) {
        // Values for every column of OVM_LEAS: the key, then the district name; the rest empty.
        const int columns = clsTableCols::columnsOn(conn(), QStringLiteral("OVM_LEAS")).size();
        // Seven items are set here, the table name and six column values, so name lands in the
        // sixth column.
        QStringList values{"OVM_LEAS", "2002", "099", district, school, "", name};
        while (values.size() < columns + 1) values << QString();
        return values.join(QLatin1Char(','));
    }
    // The time is fixed so that the status text can be compared whole: 13:05 on 2 January 2003
    // appears there as "1/2/2003 1:05:00 PM". No retry handler is passed, so a test that needs the
    // question asked calls runReferenceUpdate itself.
    ReferenceUpdateOutcome run(const QString& text) {
        return runReferenceUpdate(conn(), text.toLatin1(), QDateTime(QDate(2003, 1, 2), QTime(13, 5)));
    }
    // SCHOOL_ID = 0 limits the result to the districts' own rows. Each row comes back as one text
    // with its cells parted by bars, such as "99201|Maple Run, Renamed|OPEN", and an empty
    // STAT_TYPE leaves nothing after the last bar.
    QStringList districtNames() {
        return rowsOf(QStringLiteral("SELECT SCHOOL_DISTRICT_ID, SCHOOL_DISTRICT_NAME, STAT_TYPE FROM OVM_LEAS WHERE COUNTY_ID = 99 "
                                     "AND FISCAL_YEAR = 2002 AND SCHOOL_ID = 0 ORDER BY 1"));
    }
};

TEST_F(ReferenceUpdate, MergesTheDirectoryByTypedKey) {
    const QStringList before = districtNames();
    // The first row writes the school as "00" and the second as "0"; both must be read as the
    // number 0. The end line carries trailing spaces after its comma, which the layout check has
    // to accept.
    const QString file = QStringLiteral("OVM_LEAS,labels\r\n") + leaLine("99201", "00", "Maple Run, Renamed") + "\r\n" +
                         leaLine("99205", "0", "New District") + "\r\n\r\nEnd,  \r\n";
    // The quotes go in only now because leaLine joins plainly. With them the comma belongs to the
    // name and the row keeps its column count.
    const ReferenceUpdateOutcome out = run(QString(file).replace("Maple Run, Renamed", "\"Maple Run, Renamed\""));
    ASSERT_EQ(out.kind, ReferenceUpdateOutcome::Kind::Loaded);
    EXPECT_EQ(out.message, QStringLiteral("Import process completed. Click OK to see the Status Report."));
    EXPECT_EQ(out.statusText, QStringLiteral("Get Latest Process....\r\nDate & Time: 1/2/2003 1:05:00 PM\r\n\r\n"
                                             "OVM_LEAS Imported Successfully\r\n\r\nOperation Completed."));
    const QStringList after = districtNames();
    // 099/00 matched the stored 99/0 as numbers: updated, not duplicated; empty values kept.
    EXPECT_EQ(after.size(), before.size() + 1);
    // The file's STAT_TYPE is empty, so OPEN can only come from the stored row. The new district
    // 99205 has no stored row to draw on and stays without one.
    EXPECT_TRUE(after.contains(QStringLiteral("99201|Maple Run, Renamed|OPEN")));
    EXPECT_TRUE(after.contains(QStringLiteral("99205|New District|")));
}

TEST_F(ReferenceUpdate, MergesTheSchoolDirectoryByItsCode) {
    // Both rows carry seven values. The first leaves all but code and name empty, so the "Demo
    // City" expected for it below is the stored city; its apostrophe also has to reach the table
    // unchanged.
    const ReferenceUpdateOutcome out = run(QStringLiteral(
        "OvmNps,code,name\r\nOvmNps,990000101,O'Hara Learning Center,,,,,\r\nOvmNps,990000199,New School,1 Main St,Demo City,CA,99501,0\r\n"
        "\r\nEnd,\r\n"));
    ASSERT_EQ(out.kind, ReferenceUpdateOutcome::Kind::Loaded) << out.statusText.toStdString();
    EXPECT_TRUE(out.statusText.contains(QStringLiteral("OvmNps Imported Successfully")));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT NpsCode, NpsName, NpsCity FROM OvmNps WHERE NpsCode IN ('990000101', '990000199') ORDER BY 1")),
              (QStringList{"990000101|O'Hara Learning Center|Demo City", "990000199|New School|Demo City"}));
    // One code was already stored and one is new, so five rows afterwards mean that exactly one
    // was added to four.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OvmNps")).toLong(), 5);
}

// Several cases put a sound OVM_LEAS row ahead of the fault. That row would rename 99201 to
// "Changed", so the unchanged directory at the end shows that a refused file leaves nothing behind
// even from its good sections.
TEST_F(ReferenceUpdate, RefusesFilesThatNameOtherTablesOrBreakTheLayout) {
    const QString lea = leaLine("99201", "0", "Changed");
    const QStringList components = rowsOf(QStringLiteral("SELECT * FROM ComponentType ORDER BY 1"));
    const QStringList contacts = rowsOf(QStringLiteral("SELECT * FROM CONTACTS ORDER BY 1"));
    const QStringList before = districtNames();
    const struct {
        const char* name;
        QString text;
        ReferenceUpdateOutcome::Kind kind;
        // Text that the status text of a refused file must contain. It is empty for InvalidFile,
        // where only the kind and the message are compared.
        const char* line;
    } cases[] = {
        {"empty", "", ReferenceUpdateOutcome::Kind::InvalidFile, ""},
        {"blank first line", "  \r\nOVM_LEAS,x\r\n", ReferenceUpdateOutcome::Kind::InvalidFile, ""},
        {"component table", "OVM_LEAS,x\r\n" + lea + "\r\n\r\nComponentType,x\r\nComponentType,1,Evil\r\n\r\nEnd,\r\n",
         ReferenceUpdateOutcome::Kind::Refused, "ComponentType  : Not a Reference Table"},
        {"contacts", "CONTACTS,x\r\n\r\nEnd,\r\n", ReferenceUpdateOutcome::Kind::Refused, "CONTACTS  : Not a Reference Table"},
        {"a form table", "ATT_SD,x\r\n\r\nEnd,\r\n", ReferenceUpdateOutcome::Kind::Refused, "ATT_SD  : Not a Reference Table"},
        {"unknown table", "NOPE,x\r\n\r\nEnd,\r\n", ReferenceUpdateOutcome::Kind::Refused, "NOPE  : TableName Not Available in the Database"},
        {"no end line", "OVM_LEAS,x\r\n" + lea + "\r\n", ReferenceUpdateOutcome::Kind::Refused, "Invalid File Format"},
        {"end without blank line", "OVM_LEAS,x\r\n" + lea + "\r\nEnd,\r\n", ReferenceUpdateOutcome::Kind::Refused, "Invalid File Format"},
        {"end after a space", "OVM_LEAS,x\r\n" + lea + "\r\n\r\n End,\r\n", ReferenceUpdateOutcome::Kind::Refused, "Invalid File Format"},
        {"row without comma", "OVM_LEAS,x\r\nOVM_LEAS\r\n\r\nEnd,\r\n", ReferenceUpdateOutcome::Kind::Refused, "Invalid File Format"},
        {"section after the end", "OVM_LEAS,x\r\n\r\nEnd,\r\n\r\nOVM_LEAS,x\r\n", ReferenceUpdateOutcome::Kind::Refused,
         "End  : TableName Not Available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReferenceUpdateOutcome out = run(c.text);
        EXPECT_EQ(out.kind, c.kind);
        if (c.kind == ReferenceUpdateOutcome::Kind::Refused) {
            EXPECT_EQ(out.message, QStringLiteral("Import process failed. Click OK to see the status report."));
            EXPECT_TRUE(out.statusText.contains(QLatin1String(c.line))) << out.statusText.toStdString();
            EXPECT_TRUE(out.statusText.endsWith(QStringLiteral("\r\n\r\nImport Aborted!")));
        } else {
            EXPECT_EQ(out.message, QStringLiteral("Import process cannot be completed. Invalid file selected."));
        }
    }
    // Compared once after all the cases, so a stray write by any of them shows here, but without
    // the name of the case that made it.
    EXPECT_EQ(districtNames(), before);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM ComponentType ORDER BY 1")), components);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM CONTACTS ORDER BY 1")), contacts);
}

// Each of the four sections fails or loads for its own reason: a wrong type after a good row, one
// value too many, an empty key, and a sound row.
TEST_F(ReferenceUpdate, AFailingSectionWritesNothingAndTheOthersLoad) {
    QString bad = leaLine("99201", "0", "First");
    // The word replaces an empty value between two commas, so the number of values stays right.
    // The row passes the column count and fails on its type alone.
    bad.replace(QStringLiteral(",First,,"), QStringLiteral(",First,,seven"));  // letters in LEA_TYPE
    const QString wrongCount = leaLine("99202", "0", "Second") + ",extra";
    const QString empty = leaLine("", "0", "No key");
    const QString good = leaLine("99203", "0", "Third");
    // The good "Before bad" row shares a section with the bad one and comes first, so it tests
    // that a section already partly merged is undone.
    const QString file = "OVM_LEAS,x\r\n" + leaLine("99201", "0", "Before bad") + "\r\n" + bad + "\r\n\r\n" +
                         "OVM_LEAS,x\r\n" + wrongCount + "\r\n\r\n" + "OVM_LEAS,x\r\n" + empty + "\r\n\r\n" +
                         "OVM_LEAS,x\r\n" + good + "\r\n\r\nEnd,\r\n";
    const ReferenceUpdateOutcome out = run(file);
    // Loaded means that the file's layout was accepted and the sections were tried, not that each
    // was written; three of the four are refused here.
    ASSERT_EQ(out.kind, ReferenceUpdateOutcome::Kind::Loaded);
    // Matched as one unbroken text, which also fixes the order: one line for each section, in the
    // order of the file. An empty key is reported in the same words as a value of the wrong type.
    EXPECT_TRUE(out.statusText.contains(QStringLiteral(
        "Improper Data Provided for Table OVM_LEAS. Import Failed\r\n"
        "Ascii File Do not match with the Columns in the table OVM_LEAS\r\n"
        "Improper Data Provided for Table OVM_LEAS. Import Failed\r\n"
        "OVM_LEAS Imported Successfully\r\n")))
        << out.statusText.toStdString();
    const QStringList names = districtNames();
    EXPECT_FALSE(names.join(' ').contains(QStringLiteral("Before bad")));
    EXPECT_TRUE(names.contains(QStringLiteral("99203|Third|OPEN")));
}

TEST_F(ReferenceUpdate, TheMessageSaysCompletedOnlyWhenEverySectionWasWritten) {
    QString letters = leaLine("99202", "0", "Refused");
    letters.replace(QStringLiteral(",Refused,,"), QStringLiteral(",Refused,,seven"));   // letters in LEA_TYPE
    const QString good1 = "OVM_LEAS,x\r\n" + leaLine("99201", "0", "Written One") + "\r\n\r\n";
    const QString good2 = "OVM_LEAS,x\r\n" + leaLine("99203", "0", "Written Two") + "\r\n\r\n";
    const QString bad1 = "OVM_LEAS,x\r\n" + letters + "\r\n\r\n";
    const QString bad2 = "OVM_LEAS,x\r\n" + leaLine("99203", "0", "Refused") + ",extra\r\n\r\n";
    // A section with a header and no rows counts as neither written nor refused, yet it keeps its
    // place in the numbering: in the "all refused" case the two bad sections are listed as 1 and
    // 3.
    const QString empty = "OvmNps,x\r\n\r\n";
    const struct {
        const char* what;
        QString file;
        int written, refused;
        QString message;
        QString ending;   // the status text's end
        // The district rows whose name no longer begins with "Before" after the load, in order of
        // district id.
        QStringList names;
    } cases[] = {
        {"all written (an empty section is not refused)", good1 + empty + good2, 2, 0,
         "Import process completed. Click OK to see the Status Report.",
         "OVM_LEAS Imported Successfully\r\nOVM_LEAS Imported Successfully\r\n\r\nOperation Completed.",
         {"99201|Written One|OPEN", "99203|Written Two|OPEN"}},
        {"the second refused", good1 + bad1, 1, 1,
         "Import process not completed: 1 of 2 sections were refused. Click OK to see the Status Report.",
         "OVM_LEAS Imported Successfully\r\nImproper Data Provided for Table OVM_LEAS. Import Failed\r\n\r\n"
         "Sections written: 1 (OVM_LEAS)\r\nSections refused (nothing of them written): 2 (OVM_LEAS)\r\n\r\n"
         "Operation Not Completed.",
         {"99201|Written One|OPEN"}},
        {"all refused", bad1 + empty + bad2, 0, 2,
         "Import process failed: no section was written. Click OK to see the Status Report.",
         "Sections written: none\r\nSections refused (nothing of them written): 1 (OVM_LEAS), 3 (OVM_LEAS)\r\n\r\n"
         "Operation Not Completed.",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so the three names are set back first. Otherwise a name
        // written by an earlier case would count as a change made by this one.
        conn().execute("UPDATE OVM_LEAS SET SCHOOL_DISTRICT_NAME = 'Before' WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 "
                       "AND SCHOOL_ID = 0 AND SCHOOL_DISTRICT_ID IN (99201, 99202, 99203)");
        // Each section text ends with a blank line, which the end line needs before it, so the
        // sections can be joined in any order.
        const ReferenceUpdateOutcome out = run(c.file + "End,\r\n");
        ASSERT_EQ(out.kind, ReferenceUpdateOutcome::Kind::Loaded);
        EXPECT_EQ(out.sectionsWritten, c.written);
        EXPECT_EQ(out.sectionsRefused, c.refused);
        EXPECT_EQ(out.message, c.message);
        EXPECT_TRUE(out.statusText.endsWith(c.ending)) << out.statusText.toStdString();
        // The lookahead drops rows that kept the reset name: "99202|Before|OPEN" is left out and
        // "99201|Written One|OPEN" stays. A refused row that was written after all would show up
        // here as "Refused".
        QStringList changed = districtNames().filter(QRegularExpression("^9920[123]\\|(?!Before)"));
        EXPECT_EQ(changed, c.names);
    }
}

// Another program holding the database asks whether to try again, as every
// other write does: Retry merges the section once the database is free,
// Cancel writes nothing and ends the load pass. A failure of another kind keeps
// its own text, never that of improper data.
TEST_F(ReferenceUpdate, ABusyDatabaseAsksToTryAgainAndOtherFailuresKeepTheirText) {
    const QString file = "OVM_LEAS,x\r\n" + leaLine("99202", "0", "Ridgecrest Renamed") + "\r\n\r\nOvmNps,x\r\n"
                         "OvmNps,990000199,New School,1 Main St,Demo City,CA,99501,0\r\n\r\nEnd,\r\n";
    const QStringList before = districtNames();
    // Begins at FROM so that it can follow both the SELECT of the stored name and the rowid
    // subquery of the UPDATE that puts the name back.
    const char* kRidgecrest = "FROM OVM_LEAS WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND SCHOOL_DISTRICT_ID = 99202 "
                              "AND SCHOOL_ID = 0";
    const Variant name = conn().scalar(QStringLiteral("SELECT SCHOOL_DISTRICT_NAME ") + kRidgecrest);
    const struct {
        const char* what;
        ui::Answer answer;
        int written;
        const char* line;   // in the status text
    } cases[] = {
        {"retried once free", ui::Answer::Retry, 2, "OVM_LEAS Imported Successfully\r\nOvmNps Imported Successfully"},
        {"cancelled", ui::Answer::Cancel, 0,
         "OVM_LEAS: Import Failed: The database is in use by another program."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that both begin with the database held. The check below
        // matters because without a holder no question would be asked.
        OtherWriter other(conn().filePath());
        ASSERT_TRUE(other.holding());
        gAdoUtil().OpenConn();   // with the short busy timeout
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(c.answer);
        // For Retry the holder lets go while the question is shown, so the next attempt finds the
        // database free. For Cancel it holds on until after the load.
        ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) {
            if (c.answer == ui::Answer::Retry) other.release();
        });
        const ReferenceUpdateOutcome out =
            runReferenceUpdate(conn(), file.toLatin1(), QDateTime(QDate(2003, 1, 2), QTime(13, 5)),
                               [](const std::exception& e) { return askRetryAfter(e); });
        // The handler refers to other and c, which end with this pass of the loop, so it must be
        // removed before then.
        ui::MsgBoxScript::setWhenShown({});
        // One box in both cases: the retry succeeded at once, and after Cancel the second section
        // did not ask again.
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text, QStringLiteral("The database is in use by another program. Try again?"));
        // Only the low four bits, which hold the choice of buttons, are compared; other style
        // flags are left out.
        EXPECT_EQ(ui::MsgBoxScript::shown().front().style & 0xF, ui::mb::RetryCancel);
        EXPECT_EQ(out.sectionsWritten, c.written);
        EXPECT_TRUE(out.statusText.contains(QLatin1String(c.line))) << out.statusText.toStdString();
        EXPECT_FALSE(out.statusText.contains(QStringLiteral("Improper Data"))) << out.statusText.toStdString();
        // After Cancel the holder still has the database; it lets go before the tables are
        // checked.
        other.release();
        if (c.written == 0) {
            EXPECT_TRUE(out.statusText.contains(QStringLiteral("OvmNps: not written, the import was given up")))
                << out.statusText.toStdString();
            EXPECT_EQ(districtNames(), before);
            EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OvmNps WHERE NpsCode = '990000199'")).toLong(), 0);
        } else {
            EXPECT_TRUE(districtNames().contains(QStringLiteral("99202|Ridgecrest Renamed|OPEN")));
            // Undoes what the retried load wrote. The Cancel case that follows expects the
            // directory as it was at the start and no row with code 990000199.
            conn().execute(QStringLiteral("DELETE FROM OvmNps WHERE NpsCode = '990000199'"));
            conn().execute(QStringLiteral("UPDATE OVM_LEAS SET SCHOOL_DISTRICT_NAME = ? WHERE rowid IN (SELECT rowid ") +
                               kRidgecrest + ")",
                           {name});
        }
    }
    // Empties the list of boxes, so that the last check of this test sees only what the next load
    // shows.
    ui::MsgBoxScript::clear();

    // A write the database refuses for a reason of its own.
    conn().execute(QStringLiteral("CREATE TRIGGER held BEFORE UPDATE ON OVM_LEAS BEGIN "
                                  "SELECT RAISE(ABORT, 'the directory is held for the year-end close'); END"));
    const ReferenceUpdateOutcome out = run(file);
    EXPECT_TRUE(out.statusText.contains(QStringLiteral("OVM_LEAS: Import Failed: the directory is held for the year-end close\r\n")))
        << out.statusText.toStdString();
    // The database's reason without the statement that met it.
    for (const char* technical : {"UPDATE", "SET ", "WHERE"})
        EXPECT_FALSE(out.statusText.contains(QLatin1String(technical))) << technical << ": " << out.statusText.toStdString();
    EXPECT_FALSE(out.statusText.contains(QStringLiteral("Improper Data"))) << out.statusText.toStdString();
    // Unlike Cancel, which gives up the sections that follow, a refusal by the database costs only
    // its own section.
    EXPECT_TRUE(out.statusText.contains(QStringLiteral("OvmNps Imported Successfully"))) << out.statusText.toStdString();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

TEST_F(ReferenceUpdate, TheWindowChecksTheFileTypeAndShowsTheStatus) {
    frmUpdateCDS w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Importing data for Get Latest"));
    // The content is a well-formed file, so the refusal can only come from the file's type.
    const QString csv = writeFile(QStringLiteral("latest.csv"), "OVM_LEAS,x\r\n\r\nEnd,\r\n");
    ui::FileDialogScript::push(csv);
    w.cmdAction(0)->click();
    ASSERT_FALSE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(ui::MsgBoxScript::shown().back().text, QStringLiteral("Import process cannot be completed. Invalid file selected."));

    // The extension in mixed case must be accepted like ".txt".
    const QString txt = writeFile(QStringLiteral("Latest.Txt"),
                                  ("OVM_LEAS,x\r\n" + leaLine("99202", "0", "Ridgecrest Renamed") + "\r\n\r\nEnd,\r\n").toLatin1());
    ui::FileDialogScript::push(txt);
    w.cmdAction(0)->click();
    // The box of the first click is still in the list, so the latest one is read.
    EXPECT_EQ(ui::MsgBoxScript::shown().back().text, QStringLiteral("Import process completed. Click OK to see the Status Report."));
    ASSERT_NE(frmStatus::lastShown(), nullptr);
    EXPECT_TRUE(frmStatus::lastShown()->txtStatus->toPlainText().contains(QStringLiteral("OVM_LEAS Imported Successfully")));
    EXPECT_TRUE(districtNames().contains(QStringLiteral("99202|Ridgecrest Renamed|OPEN")));
}

}  // namespace
}  // namespace pd::test
