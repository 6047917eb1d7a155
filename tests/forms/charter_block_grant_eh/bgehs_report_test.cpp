// The printed form of the charter block grant elementary/high form, and the
// GATE worksheet layout that carries the form's name; screenshots of the
// window's four pages.

#include "bgehs_fixture.h"

#include "forms/charter_block_grant_eh/rptAttCsBgEhs.h"
#include "printing/ReportCatalog.h"

#include <QFile>
#include <QImage>
#include <QTabBar>

using namespace pd;
using namespace pd::test;

TEST_F(BgEhsWindowTest, ThePrintedFormShowsTheSavedLines) {
    setPeriod(3);
    // The stored Annual row is multi-track, and such a save is refused while the second period has
    // no status row, so one is put in before the window opens.
    setStatus(2, "1, 0, 0, '2003-04-21 09:30:00', '2003-04-21 09:30:00'");
    frmATT_CS_BG_EHS& w = open();
    type("ELEM_KINDER", "42");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();

    std::unique_ptr<FormReport> rpt = GetReport("ATT_CS_BG_EHS");
    ASSERT_TRUE(rpt);
    EXPECT_EQ(rpt->Name, "rptAttCsBgEhsForm");
    const QString pdf = dir.file("bgehs.pdf");
    int pages = 0;
    ASSERT_EQ(printFormReport(w.GParam, "ATT_CS_BG_EHS", *rpt, PrintTarget::Pdf, pdf, &pages), PrintOutcome::Printed);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pages, 3);
    // Unset, the variable reads as an empty string and the PDF stays in the test's own directory.
    const QString shots = qEnvironmentVariable("PD_SCREENSHOT_DIR");
    if (!shots.isEmpty()) QFile::copy(pdf, shots + QStringLiteral("/bgehs.pdf"));
    const QStringList first = rpt->layout().drawnTexts(1);
    EXPECT_TRUE(first.contains("08/26/2002"));
    EXPECT_TRUE(first.contains("321.50"));   // 42 + 121 + 96 + 60 + 2.5
    // The list's contains matches a whole drawn text only; joining the texts first also finds the
    // school number inside a longer one.
    EXPECT_TRUE(first.contains("Harbor Lights Charter School") || first.join(' ').contains("9900013"));
    EXPECT_TRUE(rpt->layout().drawnTexts(2).contains("1,530"));   // C-9
    const QStringList days = rpt->layout().drawnTexts(3);
    // The window shows one track at a time, but the printed page carries them together, so values
    // of two tracks are looked for on the same page.
    EXPECT_TRUE(days.contains("20.25"));   // track A kindergarten
    EXPECT_TRUE(days.contains("180"));     // track B days
}

// Needs no window or database row: the layout is made by name and only its structure is checked.
TEST(BgEhsGateLayout, TheWorksheetKeepsItsNameAndFields) {
    std::unique_ptr<FormReport> gate = makeReportLayout("rptATT_CS_BG_EHS");
    ASSERT_TRUE(gate);
    // List equality compares order as well as names, so moving a field fails here too.
    EXPECT_EQ(rptATT_CS_BG_EHS::boundFields(),
              (QStringList{"PerADAAmt1999_00", "PYP2ADA_District", "PYP2ADA_Charter", "TotalPYP2ADA",
                           "PerADAAmt1999_00_times_TotalPYP2ADA", "StateWidePerADAAmt",
                           "TotalPYP2ADA_times_StateWidePerADAAmt", "MinFundGuarantee", "DistFunding"}));
    // The printing engine finds the header and footer labels by these names.
    for (const char* name : {"lblFormName", "LBLFISCALYEAR", "LBLPERIOD", "lblCertKey", "label4", "lblVersion"})
        EXPECT_NE(gate->control(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(gate->control("Section3", "txtDistFunding"), nullptr);
}

TEST_F(BgEhsWindowTest, EveryPageLooksLikeTheForm) {
    setPeriod(3);
    frmATT_CS_BG_EHS& w = open();
    w.resize(1000, 760);
    const QString shots = qEnvironmentVariable("PD_SCREENSHOT_DIR");
    for (int i = 0; i < 4; ++i) {
        w.ctlTabCombo1->tabCtl->setCurrentIndex(i);
        // Lets the tab change take effect before the window is grabbed.
        QApplication::processEvents();
        const QImage shot = w.grab().toImage();
        // The picture is compared with no reference; the checks are that a grab came out and that
        // tab i shows page i.
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(w.pages().at(i)->isVisible()) << i;
        // File numbers start at 1: tab 0 is saved as bgehs_page1.png, tab 3 as bgehs_page4.png.
        if (!shots.isEmpty()) shot.save(shots + QStringLiteral("/bgehs_page%1.png").arg(i + 1));
    }
}
