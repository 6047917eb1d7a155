// The main window's export and certification commands, driven as a district
// user of the demo county would: mark the district and the attendance form,
// answer the questions, export certified and as ASCII, print the letter.

#include "navlea_fixture.h"

#include "exchange/CertifiedFilePassword.h"
#include "exchange/frmQuestions.h"
#include "foundation/frmStatus.h"
#include "platform/db/SealedFile.h"
#include "platform/files/CheckedFile.h"
#include "platform/report/Report.h"
#include "platform/system/Settings.h"
#include "platform/ui/FileDialog.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace pd::test {
namespace {

// Runs the export, import and certification commands of the main window without a person at the
// screen. SetUp logs on a district user and stores an edit-check status for the attendance form,
// and markDistrictAndForm marks the district and that form for the commands to work on. Questions,
// message boxes, file choices and printing are answered through hooks shared by the whole process,
// so TearDown takes back those the fixture relies on. The tests judge a command by its boxes, the
// status window's log, the files under Export and the stored rows. A certification letter needs an
// earlier certified export, so the letter tests export first.
class ExportCommandsTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        logOnAs(3, 99, 99201, 0);
        gParam().ReportPeriod = 1;
        gParam().PeriodText = QStringLiteral("P-1");
        gParam().CountyName = QStringLiteral("Demo County");
        sys::Settings::set(exchange::kExportPasswordSetting, QStringLiteral("command test password"));
        // Answers the certification questions by pressing OK as they stand; tests that need
        // another answer replace this hook.
        exchange::frmQuestions::setHeadlessHook([](exchange::frmQuestions& q) { q.cmdOK->click(); });
        ui::MsgBoxScript::clear();
        db::Connection& c = gAdoUtil().Conn();
        // The form has one record, no errors and no warnings, and its last edit check (10:00) is
        // later than its last change (09:00). The year, period and district match the logon above,
        // so the row belongs to the form the tests mark.
        c.execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                  "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                  "LAST_MODIFIED_DATE) VALUES (21, 99, 99201, 0, 2002, 1, 6699, 1, 0, 0, '2002-12-01 10:00:00', "
                  "'2002-12-01 09:00:00')");
    }
    // The hooks and overrides outlive a test, and some of them refer to a test's local variables,
    // so they are dropped before the next test can call them.
    void TearDown() override {
        exchange::frmQuestions::setHeadlessHook({});
        frmMain::setLetterOutput({});
        report::setPrinterInstalledOverride(-1);
        sys::Settings::remove(exchange::kExportPasswordSetting);
        ui::FileDialogScript::clear();
        NavLeaTest::TearDown();
    }
    // The district and the attendance form marked, the grids showing them.
    void markDistrictAndForm(LeaTestMain& w) {
        w.show();
        w.mnuLEA_SD_Attendance_Click();
        db::Connection& c = gAdoUtil().Conn();
        // School 0 is the district's own row, so its charter schools stay unmarked.
        c.execute("UPDATE OVM_LEAS SET SELECTED = 'Yes' WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0");
        c.execute("UPDATE QTV_TRUV_FORMS SET SELECTED = 'Yes' WHERE FORM_NO = 21");
        // The marks were written straight to the database, past the window, so both grids are
        // loaded again to pick them up.
        w.refresh_LEA();
        w.refreshForms();
    }
    // Gives an empty string when no status window has been shown, so a check on the log fails
    // instead of reading through a null pointer.
    static QString statusText() {
        frmStatus* s = frmStatus::lastShown();
        return s ? s->txtStatus->toPlainText() : QString();
    }
};

TEST_F(ExportCommandsTest, CertifiedExportAsciiExportAndCertificationLetterFromTheMenus) {
    LeaTestMain w;
    markDistrictAndForm(w);

    w.mnu_Export_Selected_Click();
    ASSERT_TRUE(statusText().contains("LEA: 99201\t\t-- Number of Records Exported = 1")) << statusText().toStdString();
    EXPECT_TRUE(w.isEnabled());
    // A finished export leaves the forms grid disabled, though the window itself is enabled again;
    // a cancelled one leaves the grid as it was.
    EXPECT_FALSE(w.dgForms->isEnabled());
    const QStringList files = QDir(dir.file("Export")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // After the leading V2_05 the name carries the fiscal year 2002, period 1, county 99 and
    // district 99201. What follows is left unchecked.
    EXPECT_TRUE(files.front().startsWith("V2_05_2002_1_99_99201_"));
    EXPECT_TRUE(db::sealed::looksSealed(dir.file("Export/" + files.front())));
    // The answers to the certification questions are kept as one row for the district.
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT COUNT(*) FROM TruvLeaNotes WHERE School_District_id = 99201").toLong(), 1);

    // The ASCII file of the same form.
    ui::FileDialogScript::push(dir.file("Export/attendance.txt"));
    w.refreshForms();
    w.mnuNew_ExportASCII_Click();
    EXPECT_TRUE(statusText().contains("ASCII Data FileName: ")) << statusText().toStdString();
    EXPECT_TRUE(statusText().contains("\tLEA: 99201 -- Number of Records Exported = 1"));
    QFile ascii(dir.file("Export/attendance.txt"));
    ASSERT_TRUE(ascii.open(QIODevice::ReadOnly));
    // The first line names the form and then its columns.
    EXPECT_TRUE(ascii.readAll().startsWith("ATT_SD,FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,"));

    // The form now counts as certified: its letter prints.
    report::setPrinterInstalledOverride(1);
    int letters = 0;
    // Takes the letter in place of a printer, writes it to the test's folder and counts it, so the
    // check below also catches a letter produced twice.
    frmMain::setLetterOutput([&](report::Report& letter) {
        letter.renderToPdf(dir.file("letter.pdf"));
        ++letters;
    });
    w.refreshForms();
    w.mnuNew_Certification_Click();
    EXPECT_EQ(letters, 1);
    EXPECT_TRUE(statusText().contains("\tLEA: 99201 - Certification Letter Generated")) << statusText().toStdString();
}

// The certification letter printed to "Print to File (PDF)" on a disk without
// room for it: the box names the file with Retry and Cancel; Cancel keeps the
// earlier file and the log's last line says the file was not written.
TEST_F(ExportCommandsTest, ALetterPrintedToAPdfFileWithoutRoomAsksRetryOrCancel) {
    LeaTestMain w;
    markDistrictAndForm(w);
    w.mnu_Export_Selected_Click();
    // Without this export the form would not count as certified and there would be no letter to
    // print.
    ASSERT_TRUE(statusText().contains("Number of Records Exported = 1")) << statusText().toStdString();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.file("letter.pdf");
    printer.setOutputFileName(path);
    // The provider hands out the address of a local printer, so it has to be withdrawn before this
    // test returns.
    report::setProgramPrinterProvider([&] { return &printer; });
    report::setPrinterInstalledOverride(1);
    const QByteArray earlier = "%PDF-1.4 the earlier letter\n";
    // Both answers start from the same earlier file, so what is found on disk afterwards depends
    // on the answer alone.
    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Retry}) {
        SCOPED_TRACE(answer == ui::Answer::Retry ? "Retry" : "Cancel");
        ASSERT_TRUE(test::earlierFileAndAnswer(path, earlier, answer));
        w.refreshForms();
        {
            // The earlier file has 28 bytes, so the limit is 44: enough for that file but far too
            // little for a letter, which takes more than 1000. It is held in an optional so that
            // it can be lifted before the scope ends.
            std::optional<FileSizeLimit> limit(std::in_place, earlier.size() + 16);
            // Room is made as soon as the box appears, so that a Retry can succeed. With Cancel
            // there is room as well, which shows that the earlier file stays because of the
            // answer.
            ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { limit.reset(); });
            w.mnuNew_Certification_Click();
        }
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
        EXPECT_NE(box.title, "Exception");
        // The mask keeps the bits that choose the buttons, so the icon does not affect the
        // comparison.
        EXPECT_EQ(box.style & 7, ui::mb::RetryCancel);
        EXPECT_TRUE(box.text.startsWith("letter.pdf could not be written: ")) << box.text.toStdString();
        const QString log = statusText();
        // This line is logged with either answer, so it does not tell whether the file was
        // written; the checks on the log below do.
        EXPECT_TRUE(log.contains("\tLEA: 99201 - Certification Letter Generated")) << log.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (answer == ui::Answer::Cancel) {
            EXPECT_EQ(f.readAll(), earlier);
            // Trimming comes first, since a line break at the end would make the last piece of the
            // split empty.
            EXPECT_TRUE(log.trimmed().split('\n').last().startsWith("The PDF file was not written: letter.pdf could not"))
                << log.toStdString();
        } else {
            // The earlier file starts with %PDF- too, so it is the size that shows a new letter
            // has replaced its 28 bytes.
            EXPECT_TRUE(f.read(5) == "%PDF-" && f.size() > 1000);
            EXPECT_FALSE(log.contains("not written")) << log.toStdString();
        }
    }
    // TearDown does not reset the provider, and the printer it points to ends with this test.
    report::setProgramPrinterProvider({});
}

// A working database that cannot be written is said in words by both
// certified export commands, before any question, with what to do; nothing
// is exported or written.
TEST_F(ExportCommandsTest, AReadOnlyDatabaseIsSaidByTheCertifiedExportAndNothingIsExported) {
    int asked = 0;
    // Replaces the hook of SetUp with one that counts, so that a question asked too early is
    // noticed even though it is answered.
    exchange::frmQuestions::setHeadlessHook([&](exchange::frmQuestions& q) {
        ++asked;
        q.cmdOK->click();
    });
    LeaTestMain w;
    markDistrictAndForm(w);
    db::Connection& c = gAdoUtil().Conn();
    const long answers = c.scalar("SELECT COUNT(*) FROM TruvLeaNotes").toLong();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Selected", [&] { w.mnu_Export_Selected_Click(); }},
        {"All", [&] { w.mnu_ALL_Export_Click(); }},
    };
    // SQLite then refuses writes on this connection while reads still work. It is switched on
    // after the marking, which has to write, and off again before TearDown.
    c.execute("PRAGMA query_only = 1");
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // Each command has to show its own single box, so the one from the command before is
        // cleared.
        ui::MsgBoxScript::clear();
        command();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text,
                  "The database cannot be written: it is read-only. Nothing was exported: have the database's file and "
                  "its folder made writable, then export again.");
        EXPECT_TRUE(w.isEnabled());
    }
    c.execute("PRAGMA query_only = 0");
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(QDir(dir.file("Export")).entryList(QDir::Files).isEmpty());
    // The count taken before the commands still holds, so no answers were stored either.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM TruvLeaNotes").toLong(), answers);
}

TEST_F(ExportCommandsTest, CancelledQuestionsExportNothingAndNoPrinterPrintsNothing) {
    exchange::frmQuestions::setHeadlessHook([](exchange::frmQuestions& q) { q.cmdCancel->click(); });
    LeaTestMain w;
    markDistrictAndForm(w);
    // Enabled by hand so that the check after the export can tell whether the cancelled command
    // disabled it.
    w.dgForms->setEnabled(true);
    w.mnu_Export_Selected_Click();
    EXPECT_TRUE(QDir(dir.file("Export")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.dgForms->isEnabled()) << "a cancelled export leaves the grids as they were";

    // 0 reports that no printer is installed, where the letter tests pass 1.
    report::setPrinterInstalledOverride(0);
    ui::MsgBoxScript::clear();
    w.mnuNew_Certification_Click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.startsWith("Cannot print due to a problem"));
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

// The logon county is 99 from SetUp, while the highlighted county is set to 98 below. The import
// compares the two and stops with a single box.
TEST_F(ExportCommandsTest, AsciiImportAsksForTheLogonCounty) {
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    gParam().CountyID = 98;   // an LEA of another county highlighted
    ui::MsgBoxScript::clear();
    w.mnuNew_ImportASCII_Click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, "Keep your Highlighted County to Logon County and try again.");
    // The mask keeps the icon bits, so this checks for the critical icon whatever the buttons are.
    EXPECT_EQ(ui::MsgBoxScript::shown().front().style & 0x70, ui::mb::Critical);
    // A refused import must hand the window back enabled, or the user could not change the
    // highlighted county and try again.
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace
}  // namespace pd::test
