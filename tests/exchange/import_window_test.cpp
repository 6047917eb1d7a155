#include "exchange_fixture.h"

#include "exchange/CertifiedFilePassword.h"
#include "exchange/frmImport.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/db/SealedFile.h"
#include "platform/system/Settings.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/FileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextEdit>

using namespace pd;

namespace {

// The county office of the demo county imports what the district exported.
class ImportWindowTest : public test::ExchangeTest {
protected:
    void SetUp() override {
        test::ExchangeTest::SetUp();
        status(99201, 0, 1, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        working.execute("UPDATE ATT_SD SET CERT_KEY = rowid");
        const exchange::CertifiedExportResult r = exchange::runCertifiedExport(districtRequest(), working);
        ASSERT_EQ(r.outcome, exchange::CertifiedExportResult::Outcome::Exported);
        sealed = r.filePath;

        test::openProgramSession(office.path());
        gParam().LogonUserGroup = 2;
        gParam().ReportYear = 2002;
        gParam().ReportPeriod = 1;
        context.CountyID = 99;
        context.DistrictID = 99101;
        gAdoUtil().Conn().execute("DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201");
        sys::Settings::set(exchange::kExportPasswordSetting, "test password");
        ui::MsgBoxScript::clear();
    }
    void TearDown() override {
        ui::FileDialogScript::clear();
        sys::Settings::remove(exchange::kExportPasswordSetting);
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
        test::ExchangeTest::TearDown();
    }
    void choose(const QString& path) {
        ui::FileDialogScript::clear();
        ui::FileDialogScript::push(path);
    }
    long imported() {
        return gAdoUtil().Conn().scalar("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201").toLong();
    }

    test::TempDir office;
    clsGlobalParam context;
    QString sealed;
};

}  // namespace

TEST_F(ImportWindowTest, SelectFileImportsAndShowsTheLog) {
    frmImport w;
    EXPECT_EQ(w.windowTitle(), "Importing Certified Data");
    w.setGlobeParam(context);
    choose(sealed);
    w.cmdfile_Click();
    ASSERT_EQ(ui::FileDialogScript::shown().size(), 1u);
    EXPECT_EQ(ui::FileDialogScript::shown()[0].caption, "Import Data File");
    EXPECT_EQ(ui::FileDialogScript::shown()[0].defaultPath, gParam().BasePath + "/Import");
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << ui::MsgBoxScript::shown()[0].text.toStdString();
    EXPECT_GT(imported(), 0);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.txtFileName->text(), sealed);
    ASSERT_NE(frmStatus::lastShown(), nullptr);
    const QString log = frmStatus::lastShown()->txtStatus->toPlainText();
    EXPECT_TRUE(log.contains("Certified Data FileName: " + sealed));
    EXPECT_TRUE(log.contains("Import Group: School District Attendance"));
    EXPECT_TRUE(log.endsWith("Import Operation Completed."));
    frmStatus::lastShown()->close();
    // Nothing is left beside the chosen file.
    EXPECT_EQ(exportFolderEntries().size(), 1);
}

// A file renamed on its way imports as under its own name; where the import
// leaves rows of it out, the closing line says how many and sends the user to
// the log, which names each and why.
TEST_F(ImportWindowTest, ARenamedFileImportsAndTheClosingLineCountsTheRowsLeftOut) {
    const QString plain = root.file("plain.db");
    db::sealed::unsealFile(sealed, plain, "test password");
    {
        db::Connection c;
        c.open(test::connectionStringFor(plain));
        c.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1) "
                  "VALUES (99, 99204, 0, 2002, 1, 0)");
    }
    const QString renamed = office.file("Import/copy of " + QFileInfo(sealed).fileName().toLower() + " (1).db");
    db::sealed::sealFile(plain, renamed, "test password", db::sealed::Limits::minimal());
    frmImport w;
    w.setGlobeParam(context);
    choose(renamed);
    w.cmdfile_Click();
    // The dialog offers a file of any name.
    ASSERT_EQ(ui::FileDialogScript::shown().size(), 1u);
    EXPECT_TRUE(ui::FileDialogScript::shown()[0].filter.split(";;").contains("All Files (*)"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << ui::MsgBoxScript::shown()[0].text.toStdString();
    EXPECT_GT(imported(), 0);
    ASSERT_NE(frmStatus::lastShown(), nullptr);
    const QString log = frmStatus::lastShown()->txtStatus->toPlainText();
    EXPECT_TRUE(log.contains("Not Imported: TruvLeaNotes, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99204, SCHOOL_ID = "
                             "0: its LEA is outside the file's scope"))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith("Import Operation Completed: imported; 1 row left out: see the log.")) << log.toStdString();
    frmStatus::lastShown()->close();
}

TEST_F(ImportWindowTest, RefusedMissingAndCancelledChoicesImportNothing) {
    frmImport w;
    w.setGlobeParam(context);
    context.CountyID = 98;   // another county's office
    choose(sealed);
    w.cmdfile_Click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].text.startsWith("The file selected for import failed"));
    EXPECT_EQ(imported(), 0);

    // The dialog accepts only an existing file: a missing one is no choice.
    ui::MsgBoxScript::clear();
    choose(root.file("Export/V_missing"));
    w.cmdfile_Click();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_TRUE(w.txtFileName->text().isEmpty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(imported(), 0);

    ui::MsgBoxScript::clear();
    choose(QString());
    w.cmdfile_Click();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_TRUE(w.txtFileName->text().isEmpty());
    EXPECT_TRUE(w.isEnabled());
}

// Another program holding the database: the merge asks to try again; Cancel
// writes nothing of the file, and a later import goes through.
TEST_F(ImportWindowTest, ABusyDatabaseAsksToTryAgain) {
    test::OtherWriter other(gAdoUtil().Conn().filePath());
    ASSERT_TRUE(other.holding());
    gAdoUtil().OpenConn();   // with the short busy timeout

    frmImport w;
    w.setGlobeParam(context);
    choose(sealed);
    ui::MsgBoxScript::pushMany({ui::Answer::Retry, ui::Answer::Cancel});
    w.cmdfile_Click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    for (const ui::ShownBox& box : ui::MsgBoxScript::shown()) {
        EXPECT_EQ(box.text, "The database is in use by another program. Try again?");
        EXPECT_EQ(box.style & 0xF, ui::mb::RetryCancel);
    }
    EXPECT_EQ(imported(), 0);
    EXPECT_TRUE(w.isEnabled());

    other.release();
    ui::MsgBoxScript::clear();
    choose(sealed);
    w.cmdfile_Click();
    EXPECT_GT(imported(), 0);
    if (frmStatus::lastShown()) frmStatus::lastShown()->close();
}

// A file refused for a value of its rows: the message names the row and the
// value after the import criteria, and nothing is written.
TEST_F(ImportWindowTest, AFileRefusedForAValueNamesTheValue) {
    // A value wider than its column's type holds, whatever the form's box.
    const test::ScopedEntryBoxes none(test::noEntryBoxes);
    const QString plain = office.file("tamper.db");
    ASSERT_NO_THROW(db::sealed::unsealFile(sealed, plain, "test password"));
    {
        db::Connection c;
        c.open(test::connectionStringFor(plain));
        c.execute("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = 1234567890123456.5 WHERE rowid = (SELECT MIN(rowid) FROM ATT_SD)");
    }
    const QString tampered = office.file("V_tampered");
    db::sealed::sealFile(plain, tampered, "test password", db::sealed::Limits::minimal());

    frmImport w;
    w.setGlobeParam(context);
    choose(tampered);
    w.cmdfile_Click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    const QString text = ui::MsgBoxScript::shown()[0].text;
    EXPECT_TRUE(text.startsWith("The file selected for import failed")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nATT_SD, row with SCHOOL_DISTRICT_ID = 99201, ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(": the value \"1234567890123456.5\" of ELEM_REGSCHL_KINDER has more than 15 digits "
                              "before its decimal point."))
        << text.toStdString();
    EXPECT_EQ(imported(), 0);
}

// A merge the working database refuses: the box says that nothing was
// written, why and what to do in the user's terms, and the database's reason
// on its second line; no statement reaches it. The window stays usable and
// nothing is imported.
TEST_F(ImportWindowTest, AFailedMergeShowsNoDatabaseTextInItsBox) {
    gAdoUtil().Conn().execute("CREATE TRIGGER refuse_rows BEFORE INSERT ON ATT_SD BEGIN "
                              "SELECT RAISE(ABORT, 'UNIQUE constraint failed: ATT_SD.COUNTY_ID'); END");
    frmImport w;
    w.setGlobeParam(context);
    choose(sealed);
    w.cmdfile_Click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    const QString text = ui::MsgBoxScript::shown()[0].text;
    EXPECT_EQ(text.toStdString(), "The certified data file could not be imported; nothing was written. The working "
                                  "database did not accept the file's rows. Import the file again; if it fails again, "
                                  "report the reason below.\r\nUNIQUE constraint failed: ATT_SD.COUNTY_ID");
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style, ui::mb::Critical | ui::mb::OKOnly);
    for (const char* technical : {"INSERT", "UPDATE", "SELECT", "VALUES", "WHERE"})
        EXPECT_FALSE(text.contains(QLatin1String(technical), Qt::CaseInsensitive)) << technical << ": " << text.toStdString();
    EXPECT_EQ(imported(), 0);
    EXPECT_TRUE(w.isEnabled());
}

// A district's file of the earlier layout that lists its form without the
// form's rows brings the district's answers and contact, under its own name
// and renamed alike; the closing line counts the pair left out.
TEST_F(ImportWindowTest, AnEarlierFileListingItsFormWithoutRowsBringsItsCertifierUnderAnyName) {
    const exchange::CertifiedExportResult exported = exportWillowbendsForm93();
    ASSERT_EQ(exported.outcome, exchange::CertifiedExportResult::Outcome::Exported) << exported.log.toStdString();
    const QString plain = office.file("earlier.db");
    ASSERT_NO_THROW(db::sealed::unsealFile(exported.filePath, plain, "test password"));
    {
        db::Connection c;
        c.open(test::connectionStringFor(plain));
        c.executeScript("DELETE FROM DistSchlLimitK12; DROP TABLE EXPORT_FILE_LEA");
    }
    for (const QString& name : {exported.fileName, "Copy of " + exported.fileName.toLower()}) {
        SCOPED_TRACE(name.toStdString());
        gAdoUtil().Conn().execute("DELETE FROM TruvLeaNotes WHERE School_District_id = 99203");
        gAdoUtil().Conn().execute("DELETE FROM ImportContactInfo WHERE SCHOOL_DISTRICT_ID = 99203");
        const QString earlier = office.file("Import/" + name);
        db::sealed::sealFile(plain, earlier, "test password", db::sealed::Limits::minimal());

        frmImport w;
        w.setGlobeParam(context);
        choose(earlier);
        w.cmdfile_Click();
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << ui::MsgBoxScript::shown()[0].text.toStdString();
        ASSERT_NE(frmStatus::lastShown(), nullptr);
        const QString log = frmStatus::lastShown()->txtStatus->toPlainText();
        frmStatus::lastShown()->close();
        EXPECT_FALSE(log.contains("outside the file's scope")) << log.toStdString();
        EXPECT_TRUE(log.endsWith("Import Operation Completed: imported; 1 row left out: see the log.")) << log.toStdString();
        EXPECT_EQ(test::dumpRows(gAdoUtil().Conn(), "SELECT Qn1Comments FROM TruvLeaNotes WHERE School_District_id = 99203"),
                  QStringList{"Willowbend answers"});
        EXPECT_EQ(test::dumpRows(gAdoUtil().Conn(), "SELECT CONTACT FROM ImportContactInfo WHERE SCHOOL_DISTRICT_ID = 99203 "
                                                    "AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1"),
                  QStringList{"Ines O'Brathwick"});
    }
}
