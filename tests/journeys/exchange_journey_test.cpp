// Data leaving the program and coming back: the certified data file of the
// demo county's checked forms (exported from the menus, and also uploaded to
// the FTP server on loopback) and the ASCII file of a form, each imported
// through its import window into a fresh copy of the database, where every
// row the file carried is found again as it was; and an upload refused by a
// server whose certificate is not trusted, its port typed at the keyboard.

#include "JourneyDriver.h"
#include "UploadJourney.h"

#include "../platform/net/LoopbackFtpServer.h"
#include "exchange/frmImport.h"
#include "exchange/frmImportAscii.h"
#include "exchange/frmTransfer.h"
#include "foundation/DatabaseBusy.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <memory>

using namespace pd;
using namespace pd::journey;

namespace {

// The rows of one form for one LEA, and the table they are kept in.
struct FormRows {
    int formNo = 0;
    QString table;
    int district = 0;
    int school = 0;
};

// The period number of a Period menu item.
int periodOf(const QString& menuItem) {
    if (menuItem == QLatin1String("mnuPeriod_P2")) return 2;
    if (menuItem == QLatin1String("mnuPeriod_Annual")) return 3;
    return 1;
}

QString keyWhere(int period) {
    return QStringLiteral("COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = %1 AND SCHOOL_DISTRICT_ID = ? AND "
                          "SCHOOL_ID = ?")
        .arg(period);
}

bool tableExists(db::Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                    {Variant(table)})
               .toLong() > 0;
}

// The forms and LEAs the county office's certified export carried, as the
// export recorded them in the working database. By design that is not every
// form checked without errors: "All" takes the county office's programs
// (not the charter schools' own forms, such as the meal counts) for the LEAs
// whose type is the program's (the county office's charter schools for the
// forms kept for them), and the file keeps a checked form of an exported
// program for any exported LEA.
std::vector<FormRows> exportedForms(db::Connection& c, int period) {
    std::vector<FormRows> out;
    auto rs = std::make_unique<db::Recordset>();
    rs->open(QStringLiteral("SELECT DISTINCT f.FORM_NO, f.FORM_NAME, e.SCHOOL_DISTRICT_ID, e.SCHOOL_ID FROM "
                            "EXPORT_FILE_INFO e JOIN QTV_TRUV_FORMS f ON UPPER(f.FORM_NAME) = UPPER(e.FORM_GROUP_NAME) "
                            "WHERE e.COUNTY_ID = 99 AND e.FISCAL_YEAR = 2002 AND e.PERIOD_ID = ? "
                            "ORDER BY f.FORM_NO, e.SCHOOL_DISTRICT_ID, e.SCHOOL_ID"),
             c, {Variant(period)});
    for (; !rs->EOF(); rs->moveNext()) {
        FormRows f;
        f.formNo = rs->value(QStringLiteral("FORM_NO")).toLong();
        f.table = rs->value(QStringLiteral("FORM_NAME")).toString();
        f.district = rs->value(QStringLiteral("SCHOOL_DISTRICT_ID")).toLong();
        f.school = rs->value(QStringLiteral("SCHOOL_ID")).toLong();
        if (tableExists(c, f.table)) out.push_back(f);
    }
    return out;
}

// Takes the forms' rows and status rows out of a copy, so that only an
// import can bring them back.
void removeForms(db::Connection& c, const std::vector<FormRows>& forms, int period) {
    for (const FormRows& f : forms) {
        c.execute(QStringLiteral("DELETE FROM ") + f.table + QStringLiteral(" WHERE ") + keyWhere(period),
                  {Variant(f.district), Variant(f.school)});
        c.execute(QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND ") + keyWhere(period),
                  {Variant(f.formNo), Variant(f.district), Variant(f.school)});
    }
}

// Every row of the forms, and their status rows, equal in both databases.
void expectSameRows(db::Connection& from, db::Connection& to, const std::vector<FormRows>& forms, int period) {
    for (const FormRows& f : forms) {
        SCOPED_TRACE(QStringLiteral("%1 (form %2) of %3/%4").arg(f.table).arg(f.formNo).arg(f.district).arg(f.school)
                         .toStdString());
        const db::Params keys{Variant(f.district), Variant(f.school)};
        const QStringList rows = tableRows(from, f.table, keyWhere(period), keys);
        EXPECT_FALSE(rows.isEmpty());
        const QStringList imported = tableRows(to, f.table, keyWhere(period), keys);
        EXPECT_TRUE(imported == rows) << rowDifferences(rows, imported);
        // The status row as exported, but for what the import writes itself:
        // its own time as the import date, no export date, and no warnings
        // (the counts of a form checked elsewhere start again at 0).
        const QString status = QStringLiteral("FORM_NO = %1 AND ").arg(f.formNo) + keyWhere(period);
        const QString kept = QStringLiteral(
            "FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, "
            "NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_FORMS_CORRECTED, PY_REASON_CODE, PY_CORRECTION_NOTE");
        const QStringList exportedStatus = tableRows(from, QStringLiteral("LEA_FORMS_STATUS"), status, keys, kept);
        const QStringList importedStatus = tableRows(to, QStringLiteral("LEA_FORMS_STATUS"), status, keys, kept);
        EXPECT_TRUE(importedStatus == exportedStatus) << rowDifferences(exportedStatus, importedStatus);
        EXPECT_EQ(tableRows(to, QStringLiteral("LEA_FORMS_STATUS"), status, keys,
                            QStringLiteral("LAST_IMPORT_DATE IS NOT NULL AS IMPORTED, LAST_EXPORT_DATE, NUM_WARNING")),
                  QStringList{QStringLiteral("IMPORTED=1;LAST_EXPORT_DATE=<null>;NUM_WARNING=0")});
    }
}

// File > Import > Certified Data as the county office in the file's period
// (its Period menu item), the file chosen in the import window.
void importCertified(const QString& root, const QString& file, const QString& period) {
    ProgramRun run(root, ProgramRun::Boxes::OnScreen);
    ASSERT_TRUE(run.logOn(kCountyOffice));
    run.menu(period);
    bool used = false;
    run.player.expectNamed(QStringLiteral("frmImport"), [&](QWidget& x) {
        auto& w = static_cast<frmImport&>(x);
        used = w.cmdfile->isEnabled();
        ui::FileDialogScript::push(file);
        w.cmdfile->click();
        w.cmdClose->click();
    });
    ui::MsgBoxScript::clear();
    run.menu(QStringLiteral("mnuNew_ImportCertified"));
    ASSERT_TRUE(waitFor([&] { return run.player.idle() && run.main().isEnabled(); }))
        << "the import window did not show: " << run.player.pending().join(", ").toStdString();
    EXPECT_TRUE(used) << "the import window's Select File is disabled";
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown())
        EXPECT_NE(b.style & 0x70, ui::mb::Critical) << "error box: " << b.text.toStdString();
}

// The certified journeys of a period share one county that every demo
// contact checked and the county office exported in that period.
class CertifiedFile {
public:
    static CertifiedFile& get(const QString& period) {
        static std::map<QString, std::unique_ptr<CertifiedFile>> files;
        std::unique_ptr<CertifiedFile>& f = files[period];
        if (!f) f.reset(new CertifiedFile(period));
        return *f;
    }
    QString root() const { return m_dir.path(); }
    QString file;
    std::vector<FormRows> forms;

private:
    explicit CertifiedFile(const QString& period) {
        layOutProgram(root());
        checkEveryForm(root(), period);
        file = exportCertified(root(), period);
        auto c = openDatabase(root());
        forms = exportedForms(*c, periodOf(period));
        c->close();
    }
    test::TempDir m_dir;
};

enum class Route { Certified, Upload, Ascii };

struct ExchangeJourney : JourneyRow {
    Route route;
    const char* form;    // the ASCII file's form
    const char* fault;   // a known fault that still stops the journey, or ""
    // Who writes the ASCII file: the county office, unless its grid does not
    // list the form (a county office lists only the charter forms it keeps
    // itself; a charter school's own forms are listed for its contact).
    const char* exporter = "Marla Quenby";
    // The Period menu item of the period whose rows the file carries.
    const char* period = "mnuPeriod_P1";
    // The demo district that keeps the form also fills a charter school's
    // forms; the ASCII import takes the district's own forms all the same.
    // When empty, the database imported into has the charter fill its own
    // forms; a text is a refusal the file meets (nothing imported).
    const char* refusal = nullptr;
};

const ExchangeJourney kExchangeJourneys[] = {
    {"CertifiedExportImport", Route::Certified, "", ""},
    {"CertifiedExportImportP2", Route::Certified, "", "", "Marla Quenby", "mnuPeriod_P2"},
    {"CertifiedExportImportAnnual", Route::Certified, "", "", "Marla Quenby", "mnuPeriod_Annual"},
    {"UploadThenImport", Route::Upload, "", ""},
    {"AsciiDistrictAttendance", Route::Ascii, "ATT_SD", ""},
    {"AsciiBasicAidChoice", Route::Ascii, "ATT_SD_BS", "", "Marla Quenby", "mnuPeriod_P1", ""},
    {"AsciiSupplementalAttendance", Route::Ascii, "ATT_SD_SUPP", "", "Marla Quenby", "mnuPeriod_P1", ""},
    {"AsciiBasicAidChoiceOfAFillingDistrict", Route::Ascii, "ATT_SD_BS", "", "Marla Quenby", "mnuPeriod_P1"},
    {"AsciiSupplementalAttendanceOfAFillingDistrict", Route::Ascii, "ATT_SD_SUPP", "", "Marla Quenby", "mnuPeriod_P1"},
    {"AsciiCharterRevenueLimit", Route::Ascii, "ATT_CS_RL", "", "Greta Lindqvist",
     "mnuPeriod_P2"},
};

class ExchangeJourneyTest : public ::testing::TestWithParam<ExchangeJourney> {};

// Tools > Upload Certified Data to the loopback server; the uploaded file's path.
QString uploadCertified(const QString& root, const QString& file, const QString& serverRoot) {
    test::WriteWatch::otherProgram(serverRoot);   // the server writes there
    test::LoopbackFtpServer server(serverRoot, QStringLiteral("county99"), QStringLiteral("upload-pass"));
    EXPECT_GT(server.port(), 0);
    ProgramRun run(root, ProgramRun::Boxes::OnScreen);
    if (!run.logOn(kCountyOffice)) return QString();
    bool complete = false;
    run.player.allowNamed(QStringLiteral("frmTransferProgress"));   // the upload's progress, over it
    run.player.expectNamed(QStringLiteral("frmTransfer"), [&](QWidget& x) {
        auto& t = static_cast<frmTransfer&>(x);
        setUpUploadTo(t, server.port(), file);
        t.cmdSelectFile->click();
        complete = t.lblStatus->text() == QLatin1String("Upload Complete");
        EXPECT_TRUE(complete) << t.lblStatus->text().toStdString() << "\n" << server.log().toStdString();
        t.cmdCancel->click();
    });
    run.menu(QStringLiteral("mnuUploadCertifiedData"));
    EXPECT_TRUE(waitFor([&] { return run.player.idle(); })) << "the upload window did not show";
    const QString uploaded = QDir(serverRoot).filePath(QFileInfo(file).fileName());
    EXPECT_TRUE(QFileInfo::exists(uploaded));
    return uploaded;
}

TEST_P(ExchangeJourneyTest, TheImportedRowsEqualTheExportedOnes) {
    const ExchangeJourney j = GetParam();
    PD_SKIP_FOR_KNOWN_FAULT(QString::fromUtf8(j.fault));
    if (j.route == Route::Upload) PD_REQUIRE_FTP_SERVER();
    test::TempDir fresh;
    layOutProgram(fresh.path());

    if (j.route != Route::Ascii) {
        const int period = periodOf(QString::fromLatin1(j.period));
        CertifiedFile& source = CertifiedFile::get(QString::fromLatin1(j.period));
        ASSERT_FALSE(source.file.isEmpty());
        ASSERT_FALSE(source.forms.empty()) << "the certified export carried no form";
        // The taxes (a form without an edit check, saved only, under LEA >
        // County Auditor > Taxes) are among them when the county keeps tax
        // rows in the period. (The revenue-limit lists of the LEA menu are
        // offered to no logon: form 93 is not among them.)
        QStringList tables;
        for (const FormRows& f : source.forms) tables << f.table.toUpper();
        auto kept = openDatabase(source.root());
        for (const char* table : {"TAX"}) {
            const long rows = kept->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table) +
                                           QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?"),
                                           {Variant(period)})
                                  .toLong();
            if (rows > 0) {
                EXPECT_TRUE(tables.contains(QString::fromLatin1(table))) << table << ": " << tables.join(", ").toStdString();
            }
        }

        QString file = source.file;
        test::TempDir serverRoot;
        if (j.route == Route::Upload) {
            file = uploadCertified(source.root(), source.file, serverRoot.path());
            ASSERT_TRUE(QFileInfo::exists(file));
        }
        {
            auto c = openDatabase(fresh.path());
            removeForms(*c, source.forms, period);
        }
        importCertified(fresh.path(), file, QString::fromLatin1(j.period));
        auto from = openDatabase(source.root());
        auto to = openDatabase(fresh.path());
        expectSameRows(*from, *to, source.forms, period);
        return;
    }

    // ASCII: the form of every LEA of the exporter's LEA list that has it.
    const QString form = QString::fromLatin1(j.form);
    test::TempDir source;
    layOutProgram(source.path());
    const QString file = source.file(form + QStringLiteral(".txt"));
    {
        ProgramRun run(source.path(), ProgramRun::Boxes::OnScreen);
        ASSERT_TRUE(run.logOn(QString::fromLatin1(j.exporter)));
        run.menu(QString::fromLatin1(j.period));
        frmMain& w = run.main();
        for (const QString& list : leaLists(w)) {
            w.menuItem(list)->trigger();
            QApplication::processEvents();
            if (run.chooseFirstLea() && formRow(w, form) >= 0) break;
        }
        if (w.cmdSelection(2)->isVisible()) {
            w.cmdSelection(2)->click();   // every LEA
        } else if (w.dgLEAModel->text(0, QStringLiteral("SELECTED")) != QLatin1String("Yes")) {
            // A list of one LEA has no Select All: its Selected cell is clicked.
            const QModelIndex cell = w.dgLEAModel->index(0, std::max(w.dgLEAModel->columnIndex(QStringLiteral("SELECTED")), 0));
            userClick(w.dgLEA->viewport(), w.dgLEA->visualRect(cell).center());
            ASSERT_EQ(w.dgLEAModel->text(0, QStringLiteral("SELECTED")), QStringLiteral("Yes"));
        }
        w.cmdSelection(1)->click();                                        // no form ...
        QApplication::processEvents();
        const int row = formRow(w, form);
        ASSERT_GE(row, 0) << form.toStdString() << " is not in the forms grid";
        const int column = w.formsModel()->columnIndex(QStringLiteral("SELECTED"));
        w.dgForms->scrollTo(w.formsModel()->index(row, std::max(column, 0)));
        userClick(w.dgForms->viewport(), w.dgForms->visualRect(w.formsModel()->index(row, std::max(column, 0))).center());
        ASSERT_EQ(w.formsModel()->text(row, QStringLiteral("SELECTED")), QStringLiteral("Yes"));   // ... but this one
        ui::FileDialogScript::push(file);
        ui::MsgBoxScript::clear();
        run.menu(QStringLiteral("mnuNew_ExportASCII"));
        ASSERT_TRUE(QFileInfo::exists(file)) << "no ASCII file; boxes: " << test::shownBoxTexts().join(" | ").toStdString()
                                             << "; log: " << ProgramRun::lastLog().toStdString();
    }
    const QString where = QStringLiteral("COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = %1")
                              .arg(QString::fromLatin1(j.period) == QLatin1String("mnuPeriod_P2") ? 2 : 1);
    auto from = openDatabase(source.path());
    const QStringList rows = tableRows(*from, form, where, {});
    ASSERT_FALSE(rows.isEmpty());
    {
        auto c = openDatabase(fresh.path());
        c->execute(QStringLiteral("DELETE FROM ") + form + QStringLiteral(" WHERE ") + where);
        if (j.refusal && !*j.refusal)
            c->execute(QStringLiteral("UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = 0 WHERE COUNTY_ID = 99 AND "
                                      "FISCAL_YEAR = 2002 AND CS_BA_CHARTER_FILL_BY_DIST = -1"));
    }
    QString importLog, importBoxes;
    {
        ProgramRun run(fresh.path(), ProgramRun::Boxes::OnScreen);
        ASSERT_TRUE(run.logOn(kCountyOffice));
        run.menu(QString::fromLatin1(j.period));
        run.chooseFirstLea();
        bool used = false;
        run.player.expectNamed(QStringLiteral("frmImportAscii"), [&](QWidget& x) {
            auto& w = static_cast<frmImportAscii&>(x);
            used = w.cmdAction->isEnabled();
            ui::FileDialogScript::push(file);
            w.cmdAction->click();
            w.cmdClose->click();
        });
        ui::MsgBoxScript::clear();
        run.menu(QStringLiteral("mnuNew_ImportASCII"));
        ASSERT_TRUE(waitFor([&] { return run.player.idle() && run.main().isEnabled(); }))
            << "the ASCII import window did not show: " << test::shownBoxTexts().join(" | ").toStdString();
        EXPECT_TRUE(used) << "the ASCII import window's button is disabled";
        importLog = ProgramRun::lastLog();
        importBoxes = test::shownBoxTexts().join(QStringLiteral(" | "));
    }
    auto to = openDatabase(fresh.path());
    const QStringList imported = tableRows(*to, form, where, {});
    if (j.refusal && *j.refusal) {
        EXPECT_TRUE(importBoxes.contains(QString::fromUtf8(j.refusal))) << importBoxes.toStdString();
        EXPECT_TRUE(imported.isEmpty()) << "a refused file wrote rows";
        return;
    }
    EXPECT_TRUE(imported == rows) << rowDifferences(rows, imported) << "\nboxes: " << importBoxes.toStdString()
                                  << "\nlog:\n" << importLog.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeJourneyTest, ::testing::ValuesIn(kExchangeJourneys), JourneyRowName{});

// Tools > Upload Certified Data to a server whose certificate this computer
// does not trust, the port typed over the one shown (Ctrl+A, then the digits):
// the upload is refused, and the window shows the whole explanation.
TEST(UploadJourney, AnUntrustedServerIsExplainedInFullAndThePortIsTypedOver) {
    PD_REQUIRE_FTPS_SERVER();
    test::TempDir dir;
    layOutProgram(dir.path());
    QDir().mkpath(dir.file(QStringLiteral("server")));
    // The server writes its files and its authority's certificate.
    for (const char* its : {"server", "authority.pem", "authority.pem.server"})
        test::WriteWatch::otherProgram(dir.file(QString::fromLatin1(its)));
    test::LoopbackFtpServer server(dir.file(QStringLiteral("server")), QStringLiteral("county99"),
                                   QStringLiteral("upload-pass"), 0, dir.file(QStringLiteral("authority.pem")));
    ASSERT_GT(server.port(), 0);
    const QString file = dir.file(QStringLiteral("Export/V2_05_2002_1_01"));
    ASSERT_NO_FATAL_FAILURE(writeUploadFile(file, 100));
    ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
    ASSERT_TRUE(run.logOn(kCountyOffice));
    QString portTyped, status;
    int labelHeight = 0, labelNeeds = 0, labelBottom = 0, windowHeight = 0;
    run.player.allowNamed(QStringLiteral("frmTransferProgress"));   // the upload's progress, over it
    run.player.expectNamed(QStringLiteral("frmTransfer"), [&](QWidget& x) {
        auto& t = static_cast<frmTransfer&>(x);
        t.activateWindow();
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &t; })) << "the upload window is not active";
        t.cmdConfigure->click();
        t.txtServer->setText(QStringLiteral("127.0.0.1"));
        t.txtUsername->setText(QStringLiteral("county99"));
        t.txtPassword->setText(QStringLiteral("upload-pass"));
        t.txtDirectory->setText(QStringLiteral("/"));
        t.txtPort->setText(QStringLiteral("21"));
        t.txtPort->setFocus();
        QApplication::processEvents();
        t.txtPort->deselect();   // the cursor put after the "21" shown
        QTest::keyClick(t.txtPort, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.txtPort, QString::number(server.port()));
        portTyped = t.txtPort->text();
        if (t.cmdOkFTP->isEnabled()) t.cmdOkFTP->click();
        ui::FileDialogScript::push(file);
        t.cmdSelectFile->click();
        QApplication::processEvents();
        status = t.lblStatus->text();
        labelHeight = t.lblStatus->height();
        labelNeeds = t.lblStatus->heightForWidth(t.lblStatus->width());
        labelBottom = t.lblStatus->geometry().bottom();
        windowHeight = t.height();
        t.cmdCancel->click();
    });
    run.menu(QStringLiteral("mnuUploadCertifiedData"));
    ASSERT_TRUE(waitFor([&] { return run.player.idle(); })) << "the upload window did not show";
    EXPECT_EQ(portTyped.toStdString(), std::to_string(server.port())) << "Ctrl+A did not select the port";
    EXPECT_TRUE(status.startsWith(QLatin1String("The FTP server's certificate is not trusted: nothing was sent.")))
        << status.toStdString() << "\n" << server.log().toStdString();
    EXPECT_FALSE(server.commands().contains(QStringLiteral("USER")));
    EXPECT_GE(labelHeight, labelNeeds) << "the explanation is cut at the bottom; window " << windowHeight;
    EXPECT_LT(labelBottom, windowHeight) << "the explanation runs below the window";
}

// An export's log carries each form kept for the county office's charter
// schools of Demo County Community Charter.
void expectCountyCharterFormsExported(const QString& log) {
    for (const char* group : {"County-Operated Charter Schools", "Charter County Community School and Special Education ADA",
                              "County Office Charter Block Grant Attendance"}) {
        const int at = log.indexOf(QStringLiteral("Export Group: ") + QLatin1String(group));
        ASSERT_GE(at, 0) << group << "\n" << log.toStdString();
        const QString block = log.mid(at).section(QStringLiteral("\r\n\r\n"), 0, 0);
        EXPECT_TRUE(block.contains(QStringLiteral("LEA: 10991-9900021\t-- Number of Records Exported = ")))
            << block.toStdString();
    }
}

// A county office's charter school (Demo County Community Charter) in P-2
// checks each form its forms grid lists and that opens, with rows of the
// three forms kept for the county office's charter schools; File > Export >
// Certified Data > All carries each of them, File > Print > Certification
// prints their letters; the county office imports the file, and its own All
// export carries them on.
TEST(CountyCharterJourney, ItsCountyFormsAreCertifiedExportedPrintedAndCarriedOnByTheCountyOffice) {
    const QString contact = QStringLiteral("Rafael Umberly");
    test::TempDir school, office;
    layOutProgram(school.path());
    layOutProgram(office.path());
    const QString keys = QStringLiteral("COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND SCHOOL_DISTRICT_ID = "
                                        "10991 AND SCHOOL_ID = 9900021");
    {
        // Its rows of form 44 are the demo's; those of form 47 its own of
        // P-1, and of form 49 Riverbend Court's, made its own of P-2.
        auto c = openDatabase(school.path());
        c->executeScript(QStringLiteral(
            "CREATE TEMP TABLE r AS SELECT * FROM ATTCOECHCCSE WHERE SCHOOL_ID = 9900021 AND PERIOD_ID = 1;"
            "UPDATE r SET PERIOD_ID = 2; INSERT INTO ATTCOECHCCSE SELECT * FROM r; DROP TABLE r;"
            "CREATE TEMP TABLE r AS SELECT * FROM AttCsBgCoe WHERE SCHOOL_ID = 9900022 AND PERIOD_ID = 2;"
            "UPDATE r SET SCHOOL_ID = 9900021; INSERT INTO AttCsBgCoe SELECT * FROM r; DROP TABLE r;"
            "CREATE TEMP TABLE r AS SELECT * FROM AttCsBgCoeAda WHERE SCHOOL_ID = 9900022 AND PERIOD_ID = 2;"
            "UPDATE r SET SCHOOL_ID = 9900021; INSERT INTO AttCsBgCoeAda SELECT * FROM r; DROP TABLE r;"));
        for (const char* table : {"SCICS", "ATTCOECHCCSE", "AttCsBgCoe"})
            ASSERT_GT(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") +
                                keys).toLong(), 0) << table;
    }
    QStringList visited;
    {
        ProgramRun run(school.path());
        ASSERT_TRUE(run.logOn(contact));
        run.menu(QStringLiteral("mnuPeriod_P2"));
        for (const QString& list : leaLists(run.main())) {
            run.main().menuItem(list)->trigger();
            QApplication::processEvents();
            if (!run.chooseFirstLea()) continue;
            for (const FormVisit& v : visitEveryForm(run, [](QWidget& x) {
                     if (!useItem(x, "mnuFile_SaveAndCheck")) useItem(x, "mnuFile_Save");
                 }))
                if (v.shown) visited << v.form.toUpper();
        }
    }
    for (const char* form : {"SCICS", "ATTCOECHCCSE", "ATTCSBGCOE"})
        EXPECT_TRUE(visited.contains(QLatin1String(form))) << form << " did not open: " << visited.join(", ").toStdString();

    QString exportLog;
    const QString file = exportCertified(school.path(), QStringLiteral("mnuPeriod_P2"), contact, &exportLog);
    ASSERT_FALSE(file.isEmpty());
    expectCountyCharterFormsExported(exportLog);

    // Its certification letters.
    {
        ProgramRun run(school.path(), ProgramRun::Boxes::OnScreen);
        ASSERT_TRUE(run.logOn(contact));
        run.menu(QStringLiteral("mnuPeriod_P2"));
        run.main().menuItem(QStringLiteral("mnuLEA_Charter_Attendance"))->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(run.chooseFirstLea());
        frmMain& w = run.main();
        for (int button : {2, 0})
            if (w.cmdSelection(button)->isVisible() && w.cmdSelection(button)->isEnabled()) w.cmdSelection(button)->click();
        if (w.dgLEAModel->text(0, QStringLiteral("SELECTED")) != QLatin1String("Yes")) {
            const QModelIndex cell =
                w.dgLEAModel->index(0, std::max(w.dgLEAModel->columnIndex(QStringLiteral("SELECTED")), 0));
            userClick(w.dgLEA->viewport(), w.dgLEA->visualRect(cell).center());
        }
        QApplication::processEvents();
        run.printToPdf(school.file(QStringLiteral("letters.pdf")));
        ui::MsgBoxScript::clear();
        run.menu(QStringLiteral("mnuNew_Certification"));
        ASSERT_TRUE(waitFor([&] { return w.isEnabled(); }));
        const QString log = ProgramRun::lastLog();
        EXPECT_FALSE(log.contains(QStringLiteral("Print Failed"))) << log.toStdString();
        EXPECT_GE(log.count(QStringLiteral("LEA: 10991-9900021 - Certification Letter Generated")), 3) << log.toStdString();
    }

    // The county office imports the file and sends it on.
    {
        auto c = openDatabase(office.path());
        for (const auto& [form, table] : {std::pair{44, "SCICS"}, std::pair{47, "ATTCOECHCCSE"}, std::pair{49, "AttCsBgCoe"}}) {
            c->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") + keys);
            c->execute(QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = %1 AND ").arg(form) + keys);
        }
        c->execute(QStringLiteral("DELETE FROM AttCsBgCoeAda WHERE ") + keys);
    }
    importCertified(office.path(), file, QStringLiteral("mnuPeriod_P2"));
    {
        auto from = openDatabase(school.path());
        auto to = openDatabase(office.path());
        for (const char* table : {"SCICS", "ATTCOECHCCSE", "AttCsBgCoe", "AttCsBgCoeAda"}) {
            const QStringList rows = tableRows(*from, QLatin1String(table), keys, {});
            EXPECT_FALSE(rows.isEmpty()) << table;
            const QStringList imported = tableRows(*to, QLatin1String(table), keys, {});
            EXPECT_TRUE(imported == rows) << table << "\n" << rowDifferences(rows, imported);
        }
    }
    QString onward;
    ASSERT_FALSE(exportCertified(office.path(), QStringLiteral("mnuPeriod_P2"), kCountyOffice, &onward).isEmpty());
    expectCountyCharterFormsExported(onward);
}

// An earlier version's database opened while another program holds its
// write lock past the wait: the opening cannot bring it up to date, and the
// start says so in words. Where the other program lets go after the logon,
// Riverbend Court Charter's File > Export > Certified Data > All brings the
// database up to date first, and its file carries the school's form 49;
// where the other program holds on, the export is refused in words before
// its questions (and so are certification, the imports and the reports),
// and nothing is written.
TEST(EarlierDatabaseJourney, AnUpgradeTheOpeningCouldNotMakeIsMadeBeforeTheExportOrTheExportIsRefused) {
    struct Case {
        const char* name;
        bool letGo;
        bool selected;   // Export > Certified Data > Selected of form 49 alone, in place of All
    };
    for (const Case& c : {Case{"the lock let go after the logon", true, false},
                          Case{"the lock let go after the logon, form 49 exported as Selected", true, true},
                          Case{"the lock held through", false, false}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        layOutProgram(dir.path());
        const QString database = dir.file(QStringLiteral("Data/OVMLEA.db"));
        ASSERT_TRUE(test::writeEarlierWorkingDb(database));
        const auto written = [&] {
            auto db = openDatabase(dir.path());
            return db->scalar(QStringLiteral(
                                  "SELECT (SELECT COUNT(*) FROM EXPORT_FILE_INFO) || ' exports, ' || (SELECT COUNT(*) FROM "
                                  "LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL) || ' exported, form 45 ' || "
                                  "(SELECT IFNULL(COE, '') FROM QTV_TRUV_FORMS WHERE FORM_NO = 45) || ', form 49 ' || "
                                  "(SELECT program_type FROM QTV_TRUV_FORMS WHERE FORM_NO = 49)"))
                .toString();
        };
        {
            // Its form 49 of P-2 (3 rows), checked.
            auto db = openDatabase(dir.path());
            db->execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_MODIFIED_DATE = '2003-03-01 "
                                       "09:00:00', LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00' WHERE FORM_NO = 49 AND "
                                       "FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = "
                                       "9900022"));
        }
        const QString before = written();
        ASSERT_TRUE(before.endsWith(QLatin1String("form 45 , form 49 2"))) << before.toStdString();
        auto other = std::make_unique<test::OtherProcessWriter>(database);
        ASSERT_TRUE(other->holding()) << other->said().toStdString();

        ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
        // The main window's own writes (the status rows of the LEA's forms)
        // meet the lock too: the person asked waits for the other program
        // and tries again, or gives the write up while it holds on.
        run.boxes()->answerEachBoxBy([&](QMessageBox& box) -> std::optional<ui::Answer> {
            if (box.text() != kDatabaseBusyQuestion) return std::nullopt;
            if (!c.letGo) return ui::Answer::Cancel;
            other->release();
            return ui::Answer::Retry;
        });
        sys::Settings::set(QStringLiteral("Period"), QStringLiteral("2"));   // P-2 from the start
        ASSERT_TRUE(run.logOn(QStringLiteral("Noor Pettigrew")));
        const QString busy = QStringLiteral("could not be brought up to date for this version: another program is using "
                                            "the database");
        EXPECT_EQ(run.boxes()->answered().filter(busy).size(), 1) << run.boxes()->answered().join(" | ").toStdString();
        if (c.letGo) other->release();
        const qsizetype saidBefore = run.boxes()->answered().size();
        const CertifiedExportSeen seen = exportCertifiedIn(run, QString(), c.selected ? QStringLiteral("ATTCSBGCOE") : QString());
        const QStringList said = run.boxes()->answered().mid(saidBefore);
        if (c.letGo) {
            EXPECT_TRUE(seen.asked) << said.join(" | ").toStdString();
            ASSERT_FALSE(seen.file.isEmpty()) << ProgramRun::lastLog().toStdString() << said.join(" | ").toStdString();
            const QString log = ProgramRun::lastLog();
            const int at = log.indexOf(QStringLiteral("Export Group: County Office Charter Block Grant Attendance"));
            ASSERT_GE(at, 0) << log.toStdString();
            EXPECT_TRUE(log.mid(at).section(QStringLiteral("\r\n\r\n"), 0, 0)
                            .contains(QStringLiteral("LEA: 10991-9900022\t-- Number of Records Exported = 3")))
                << log.toStdString();
            EXPECT_TRUE(written().endsWith(QLatin1String("form 45 Y, form 49 4"))) << written().toStdString();
        } else {
            EXPECT_FALSE(seen.asked) << "the export went on against the earlier catalog";
            EXPECT_TRUE(seen.file.isEmpty()) << seen.file.toStdString();
            const QStringList refusal = said.filter(busy);
            ASSERT_EQ(refusal.size(), 1) << said.join(" | ").toStdString();
            EXPECT_TRUE(refusal.front().contains(QStringLiteral("nothing is certified, exported, imported or printed")))
                << refusal.front().toStdString();
            EXPECT_TRUE(refusal.front().contains(QStringLiteral("Let the other program finish its work, then try again.")))
                << refusal.front().toStdString();
            // The other roads that read the catalog say the same, and open
            // nothing: every import, export and print of the File menu. The
            // revenue reports are not shown to a charter school's user; their
            // commands are run as the menu runs them.
            const struct {
                const char* item;
                bool shown;
            } roads[] = {{"mnuNew_ImportASCII", true},      {"mnuNew_ImportCertified", true},
                         {"mnuNew_ExportASCII", true},      {"mnu_Export_Selected", true},
                         {"mnuNew_Reports", true},          {"mnuNew_BlankReports", true},
                         {"mnuNew_Certification", true},    {"mnuNew_SummaryPrint", true},
                         {"mnuNPSLCIEstimateReport", false}, {"mnu_CtyLimits", false},
                         {"mnu_DstLimits", false},          {"mnuAB602Report", false}};
            for (const auto& road : roads) {
                const char* item = road.item;
                SCOPED_TRACE(item);
                QAction* action = run.main().menuItem(QString::fromLatin1(item));
                ASSERT_NE(action, nullptr);
                if (road.shown) {
                    ASSERT_TRUE(reachable(action));
                }
                const qsizetype before = run.boxes()->answered().size();
                if (road.shown) {
                    run.menu(QString::fromLatin1(item));
                } else {
                    action->trigger();
                    QApplication::processEvents();
                }
                EXPECT_TRUE(waitFor([&] { return run.boxes()->answered().size() > before; }));
                const QStringList now = run.boxes()->answered().mid(before);
                EXPECT_EQ(now.filter(busy).size(), 1) << now.join(" | ").toStdString();
            }
            run.end();
            other->release();
            EXPECT_EQ(written(), before);
            EXPECT_TRUE(QDir(dir.file(QStringLiteral("Export"))).entryList(QDir::Files).isEmpty());
        }
    }
}

// A county office charter school of charter type 2, 3, 4 or 6 of a unified
// district has form 45, which an earlier version's catalog does not mark for
// county offices. Logged on while another program held the database, so
// that the opening could not bring it up to date, its forms grid lacks the
// form; once File > Print > Blank Reports (a road that reads the grid and
// nothing else) has brought the catalog up to date, the grid is read again
// and lists it.
TEST(EarlierDatabaseJourney, TheFormsGridIsReadAgainOnceALateUpgradeIsMade) {
    test::TempDir dir;
    layOutProgram(dir.path());
    const QString database = dir.file(QStringLiteral("Data/OVMLEA.db"));
    ASSERT_TRUE(test::writeEarlierWorkingDb(database));
    const QString contact = QStringLiteral("Zz Fourth Type");
    {
        auto db = openDatabase(dir.path());
        db->execute(QStringLiteral("CREATE TEMP TABLE school AS SELECT * FROM OVM_LEAS WHERE SCHOOL_ID = 9900021"));
        db->execute(QStringLiteral("UPDATE school SET SCHOOL_ID = 9900023, SCHOOL_NAME = 'Zz Fourth Type Charter', "
                                   "CHARTER_TYPE = 4, CharterFundingType = 'D', DISTRICT_TYPE = 'UNIFIED'"));
        db->execute(QStringLiteral("INSERT INTO OVM_LEAS SELECT * FROM school"));
        db->execute(QStringLiteral("INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, "
                                   "EMAIL, FISCAL_YEAR) VALUES (?, 4, 99, 10991, 9900023, '8005550100', 'z@example.org', 2002)"),
                    {Variant(contact)});
    }
    auto other = std::make_unique<test::OtherProcessWriter>(database);
    ASSERT_TRUE(other->holding()) << other->said().toStdString();
    ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
    run.boxes()->answerEachBoxBy([&](QMessageBox& box) -> std::optional<ui::Answer> {
        if (box.text() != kDatabaseBusyQuestion) return std::nullopt;
        other->release();
        return ui::Answer::Retry;
    });
    sys::Settings::set(QStringLiteral("Period"), QStringLiteral("2"));
    ASSERT_TRUE(run.logOn(contact));
    ASSERT_TRUE(run.chooseFirstLea());
    EXPECT_LT(formRow(run.main(), QStringLiteral("ATT_CS_BG_U")), 0) << "listed from the earlier catalog";
    other->release();
    run.menu(QStringLiteral("mnuNew_BlankReports"));
    EXPECT_TRUE(waitFor([&] { return run.main().isEnabled(); }));
    EXPECT_GE(formRow(run.main(), QStringLiteral("ATT_CS_BG_U")), 0)
        << "the forms grid was not read again after the upgrade: " << run.boxes()->answered().join(" | ").toStdString();
    run.end();
}

// The forms grid of a county office's charter school (charter types 1 and 5
// in the demo) lists the forms that open for it and no other: each listed
// form opens its window, none answers that it does not apply.
TEST(CountyCharterJourney, ItsFormsGridListsOnlyTheFormsThatOpenForIt) {
    for (const char* contact : {"Rafael Umberly", "Noor Pettigrew"}) {
        SCOPED_TRACE(contact);
        test::TempDir dir;
        layOutProgram(dir.path());
        ProgramRun run(dir.path());
        ASSERT_TRUE(run.logOn(QString::fromLatin1(contact)));
        run.menu(QStringLiteral("mnuPeriod_P2"));
        run.main().menuItem(QStringLiteral("mnuLEA_Charter_Attendance"))->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(run.chooseFirstLea());
        QStringList listed;
        for (const FormVisit& v : visitEveryForm(run, [](QWidget&) {})) {
            listed << v.form.toUpper();
            QStringList boxes;
            for (const ui::ShownBox& b : v.boxes) boxes << b.text;
            EXPECT_TRUE(v.shown) << v.form.toStdString() << " is listed but does not open: " << boxes.join(" | ").toStdString();
        }
        listed.sort();
        EXPECT_EQ(listed, (QStringList{"ATTCOECHCCSE", "ATTCSBGCOE", "SCICS"}));
    }
}

}  // namespace
