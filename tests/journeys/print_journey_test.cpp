// Every File > Print run of the county office over all its LEAs and forms,
// printed to the PDF file chosen as the printer: the pages hold every job the
// run's log lists.

#include "JourneyDriver.h"

using namespace pd;
using namespace pd::journey;

namespace {

struct PrintRun {
    const char* name;
    const char* item;       // the File > Print menu item
    bool perLea;            // a job for every ticked LEA: each LEA's name prints
    const char* fault;      // a known fault that still stops the journey, or ""
    bool certified = false; // run on the county once its forms are checked and exported
};

const PrintRun kPrintRuns[] = {
    {"Reports", "mnuNew_Reports", true,
     "Print to File (PDF) keeps only the last job of a run; forms 110-112 print \"No Records to Print\"; "
     "cost pool (100) and NPS/LCI (101) stop the run with \"Not yet implemented\""},
    {"BlankReports", "mnuNew_BlankReports", true, "Print to File (PDF) keeps only the last job of a run"},
    {"Summary", "mnuNew_SummaryPrint", false, "Print to File (PDF) keeps only the last job of a run"},
    {"Status", "mnuStatus", true, "File > Print > Status prints an empty grid"},
    {"CertificationException", "mnuPrintCertException", false, ""},
    {"Certification", "mnuNew_Certification", true,
     "Print to File (PDF) keeps only the last job of a run; certification letters exist only for school district "
     "attendance",
     true},
    {"BlankCertification", "mnunew_BlankCert", true,
     "Print to File (PDF) keeps only the last job of a run; certification letters exist only for school district "
     "attendance"},
    {"CoeCertification", "mnu_Coe_Certification", false,
     "Print to File (PDF) keeps only the last job of a run; certification letters exist only for school district "
     "attendance",
     true},
};

// The demo county after every contact has checked and saved the forms of
// their grid and the county office has exported its certified data: a form
// prints its certification letter only when it was exported after its last
// check. Made once, on first use.
QString certifiedCounty() {
    static test::TempDir dir;
    static const bool made = [] {
        layOutProgram(dir.path());
        checkEveryForm(dir.path());
        return !exportCertified(dir.path()).isEmpty();
    }();
    return made ? dir.path() : QString();
}

class PrintJourney : public ::testing::TestWithParam<PrintRun> {};

TEST_P(PrintJourney, EveryJobOfTheRunIsInThePdf) {
    const PrintRun p = GetParam();
    PD_SKIP_FOR_KNOWN_FAULT(QString::fromUtf8(p.fault));
    PD_REQUIRE_PDFTOTEXT();
    test::TempDir dir;
    QString root = dir.path();
    if (p.certified) {
        root = certifiedCounty();
        ASSERT_FALSE(root.isEmpty()) << "the county's certified data could not be exported";
    } else {
        layOutProgram(root);
    }
    ProgramRun run(root);
    ASSERT_TRUE(run.logOn(QStringLiteral("Marla Quenby")));
    // The county office's own row is listed first; its districts under
    // LEA > School District > Attendance.
    run.menu(QStringLiteral("mnuLEA_SD_Attendance"));
    ASSERT_TRUE(run.chooseFirstLea());
    frmMain& w = run.main();

    // Every LEA and every form ticked, as the Select All buttons tick them.
    for (int button : {2, 0}) {
        if (w.cmdSelection(button)->isVisible() && w.cmdSelection(button)->isEnabled()) w.cmdSelection(button)->click();
        QApplication::processEvents();
    }
    QStringList leas;
    for (int r = 0; r < w.dgLEAModel->rowCount(); ++r)
        if (w.dgLEAModel->text(r, QStringLiteral("SELECTED")) == QLatin1String("Yes"))
            leas << w.dgLEAModel->text(r, QStringLiteral("DISTRICT_NAME")).trimmed();
    ASSERT_FALSE(leas.isEmpty());

    const QString pdf = dir.file(QStringLiteral("run.pdf"));
    run.printToPdf(pdf);
    ui::MsgBoxScript::clear();
    run.menu(QString::fromLatin1(p.item));
    ASSERT_TRUE(waitFor([&] { return w.isEnabled(); }));

    QStringList boxes;
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) {
        boxes << b.text;
        EXPECT_NE(b.style & 0x70, ui::mb::Critical) << "error box: " << b.text.toStdString();
        EXPECT_NE(b.text, QStringLiteral("Not yet implemented"));
    }
    const QString log = ProgramRun::lastLog();
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF; boxes: " << boxes.join(" | ").toStdString() << "\nlog:\n"
                                 << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("No Records to Print"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Not yet implemented"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("failed"), Qt::CaseInsensitive)) << log.toStdString();

    // Every job the log counts is a page at least.
    const int jobs = static_cast<int>(log.count(QLatin1String("Number of Record(s) Printed")));
    EXPECT_GE(pdfPages(text), std::max(jobs, 1)) << log.toStdString();
    if (p.perLea) {
        for (const QString& lea : leas)
            EXPECT_TRUE(text.contains(lea, Qt::CaseInsensitive)) << lea.toStdString() << " is not in the PDF";
    }
}

INSTANTIATE_TEST_SUITE_P(FilePrint, PrintJourney, ::testing::ValuesIn(kPrintRuns),
                         [](const ::testing::TestParamInfo<PrintRun>& info) { return std::string(info.param.name); });

}  // namespace
