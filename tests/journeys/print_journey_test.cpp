// Every File > Print run of the county office over all its LEAs and forms,
// and the Reports run of the unified district in P-2 (its small-school
// forms), printed to the PDF file chosen as the printer, their message boxes
// met as windows: the file holds every report the run printed, page by page
// in the order printed.

#include "JourneyDriver.h"

#include <QRegularExpression>

#include <map>

using namespace pd;
using namespace pd::journey;

namespace {

struct PrintRun : JourneyRow {
    const char* item;       // the File > Print menu item
    bool perLea;            // a job for every ticked LEA: each LEA's name prints
    const char* fault;      // a known fault that still stops the journey, or ""
    bool certified = false; // run on the county once its forms are checked and exported
    const char* contact = "Marla Quenby";
    const char* period = "";                 // the Period menu's item chosen first, or ""
    const char* list = "mnuLEA_SD_Attendance";
    // Texts the run must print (the rows of forms only that LEA and period hold).
    std::vector<const char*> mustShow = {};
};

const PrintRun kPrintRuns[] = {
    {"Reports", "mnuNew_Reports", true, ""},
    {"BlankReports", "mnuNew_BlankReports", true, ""},
    {"Summary", "mnuNew_SummaryPrint", false, ""},
    {"Status", "mnuStatus", true, ""},
    {"CertificationException", "mnuPrintCertException", false, "", true},
    {"Certification", "mnuNew_Certification", true, "", true},
    {"BlankCertification", "mnunew_BlankCert", true, ""},
    {"CoeCertification", "mnu_Coe_Certification", false, "", true},
    // Willowbend Unified's contact: in P-2 its necessary small schools print.
    {"ReportsOfTheUnifiedDistrictInP2", "mnuNew_Reports", true, "", false, "Sunniva Okorafor", "mnuPeriod_P2",
     "mnuLEA_SD_Attendance", {"Fernhill Elementary", "Stony Ford High", "Willowbend Continuation High"}},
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

// What a status row of the session's period lets a certification letter
// do: -1 no row, 0 it cannot pass (no records, errors, never checked or
// exported), 1 it can (checked without errors and exported).
int certificationState(db::Connection& c, const QString& groupDisplayName, const QString& lea) {
    const QStringList ids = lea.split(QLatin1Char('-'));
    auto rs = std::make_unique<db::Recordset>();
    rs->open(QStringLiteral("SELECT s.NUM_RECORD, s.NUM_ERROR, s.LAST_EDIT_CHECK_DATE, s.LAST_MODIFIED_DATE, "
                            "s.LAST_EXPORT_DATE FROM LEA_FORMS_STATUS s JOIN QTV_TRUV_FORMS f ON f.FORM_NO = s.FORM_NO "
                            "WHERE f.FORM_DISPLAY_NAME = ? AND s.COUNTY_ID = ? AND s.FISCAL_YEAR = ? AND "
                            "s.PERIOD_ID = ? AND s.SCHOOL_DISTRICT_ID = ? AND s.SCHOOL_ID = ?"),
             c,
             {Variant(groupDisplayName), Variant(gParam().CountyID), Variant(gParam().ReportYear),
              Variant(gParam().ReportPeriod), Variant(ids.value(0).toInt()), Variant(ids.value(1).toInt())});
    if (rs->EOF()) return -1;
    for (const char* column : {"NUM_RECORD", "NUM_ERROR", "LAST_EDIT_CHECK_DATE", "LAST_MODIFIED_DATE", "LAST_EXPORT_DATE"}) {
        const Variant v = rs->value(QString::fromLatin1(column));
        if (v.isNull() || v.isEmpty()) return 0;
    }
    return rs->value(QStringLiteral("NUM_RECORD")).toLong() > 0 && rs->value(QStringLiteral("NUM_ERROR")).toLong() == 0;
}

// The certification log against the status rows: a letter for every
// program and LEA whose form was checked without errors and exported, and
// "Print Failed" only where it was not. The LEAs (by id) with a letter.
QStringList expectCertificationOutcomes(const QString& root, const QString& log) {
    auto c = openDatabase(root);
    QStringList lettered;
    QString group;
    int letters = 0;
    for (const QString& raw : log.split(QRegularExpression(QStringLiteral("[\\r\\n]+")))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("Certification Group: "))) {
            group = line.mid(21).trimmed();
            continue;
        }
        static const QRegularExpression leaLine(QStringLiteral("^LEA: ([0-9-]+) - (.*)$"));
        const QRegularExpressionMatch m = leaLine.match(line);
        if (!m.hasMatch()) continue;
        const int state = certificationState(*c, group, m.captured(1));
        SCOPED_TRACE((group + QStringLiteral(" / ") + line).toStdString());
        if (m.captured(2) == QLatin1String("Certification Letter Generated")) {
            ++letters;
            EXPECT_EQ(state, 1) << "a letter for a form that was not checked without errors and exported";
            lettered << m.captured(1);
        } else {
            EXPECT_EQ(m.captured(2), QStringLiteral("Print Failed due to Error(s) in Certification Process"));
            EXPECT_EQ(state, 0) << "refused though checked without errors and exported";
        }
    }
    EXPECT_GT(letters, 0) << "no certification letter; log:\n" << log.toStdString();
    return lettered;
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
    ProgramRun run(root, ProgramRun::Boxes::OnScreen);
    ASSERT_TRUE(run.logOn(QString::fromLatin1(p.contact)));
    // The county office's own row is listed first; its districts under
    // LEA > School District > Attendance.
    run.menu(QString::fromLatin1(p.list));
    ASSERT_TRUE(run.chooseFirstLea());
    if (*p.period) {
        run.menu(QString::fromLatin1(p.period));
        ASSERT_TRUE(run.chooseFirstLea());
    }
    frmMain& w = run.main();

    // Every LEA and every form ticked, as the Select All buttons tick them.
    // (A district's contact, without the LEAs' Select All, ticks its row's
    // first cell.)
    for (int button : {2, 0}) {
        if (w.cmdSelection(button)->isVisible() && w.cmdSelection(button)->isEnabled()) w.cmdSelection(button)->click();
        QApplication::processEvents();
    }
    if (!w.cmdSelection(2)->isVisible())
        for (int r = 0; r < w.dgLEAModel->rowCount(); ++r)
            if (w.dgLEAModel->text(r, QStringLiteral("SELECTED")) != QLatin1String("Yes")) {
                const QRect cell = w.dgLEA->visualRect(w.dgLEA->model()->index(r, 0));
                userClick(w.dgLEA->viewport(), cell.center());
                QApplication::processEvents();
            }
    QStringList leas;
    std::map<QString, QString> leaNames;   // by district id
    for (int r = 0; r < w.dgLEAModel->rowCount(); ++r)
        if (w.dgLEAModel->text(r, QStringLiteral("SELECTED")) == QLatin1String("Yes")) {
            leas << w.dgLEAModel->text(r, QStringLiteral("DISTRICT_NAME")).trimmed();
            leaNames[w.dgLEAModel->text(r, QStringLiteral("DISTRICT_ID")).trimmed()] = leas.back();
        }
    ASSERT_FALSE(leas.isEmpty()) << w.dgLEAModel->rowCount() << " LEAs listed, none ticked";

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
    // "No Records to Print" only where the program's table keeps no row of
    // the county (of the LEA, on an LEA's line) in the period.
    {
        auto c = openDatabase(root);
        auto rowsOf = [&](const QString& program, const QString& lea) -> long {
            const QString table = c->scalar(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_DISPLAY_NAME = ?"),
                                            {Variant(program)})
                                      .toString();
            if (table.isEmpty()) return -1;
            QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table +
                          QStringLiteral(" WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
            db::Params params{Variant(gParam().CountyID), Variant(gParam().ReportYear), Variant(gParam().ReportPeriod)};
            if (!lea.isEmpty()) {
                const QStringList ids = lea.split(QLatin1Char('-'));
                sql += QStringLiteral(" AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?");
                params.push_back(Variant(ids.value(0).toInt()));
                params.push_back(Variant(ids.value(1).toInt()));
            }
            return c->scalar(sql, params).toLong();
        };
        static const QRegularExpression leaLine(QStringLiteral("^LEA: ([0-9-]+)\\s*- (.*)$"));
        QString program;
        for (const QString& raw : log.split(QRegularExpression(QStringLiteral("[\\r\\n]+")))) {
            const QString line = raw.trimmed();
            const QRegularExpressionMatch m = leaLine.match(line);
            const int at = line.indexOf(QLatin1String(" - "));
            QString name = program, lea, outcome;
            if (m.hasMatch()) {
                lea = m.captured(1);
                outcome = m.captured(2).trimmed();
            } else if (at > 0) {
                name = line.left(at).trimmed();
                outcome = line.mid(at + 3).trimmed();
            } else {
                if (!line.isEmpty() && !line.startsWith(QLatin1Char('-')) && !line.contains(QLatin1String("Printing..")))
                    program = line;
                continue;
            }
            if (outcome != QLatin1String("No Records to Print")) continue;
            EXPECT_EQ(rowsOf(name, lea), 0) << name.toStdString() << " " << lea.toStdString()
                                            << " has rows but printed \"No Records to Print\"";
        }
    }
    EXPECT_FALSE(log.contains(QLatin1String("Not yet implemented"))) << log.toStdString();
    if (p.certified && log.contains(QLatin1String("Certification Group: "))) {
        // A county's forms are certified one by one: only the LEAs with a
        // letter need to be in the PDF.
        const QStringList lettered = expectCertificationOutcomes(root, log);
        leas.clear();
        for (const QString& id : lettered)
            if (leaNames.count(id)) leas << leaNames[id];
        leas.removeDuplicates();
    } else {
        EXPECT_FALSE(log.contains(QLatin1String("failed"), Qt::CaseInsensitive)) << log.toStdString();
    }

    // Every report the run printed is in the file, page by page, in the
    // order printed, and nothing else is.
    ASSERT_FALSE(run.printed.empty()) << "the run printed nothing; log:\n" << log.toStdString();
    if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE"))
        for (const PrintedJob& job : run.printed) qInfo("printed %d pages: %s", job.pages, qPrintable(job.title));
    // A certification run prints a letter for each one its log lists.
    if (log.contains(QLatin1String("Certification Group: "))) {
        EXPECT_EQ(static_cast<qsizetype>(run.printed.size()), log.count(QLatin1String("Certification Letter Generated")))
            << log.toStdString();
    }
    const QStringList pages = text.split(QLatin1Char('\f'));
    int at = 0;
    for (size_t j = 0; j < run.printed.size(); ++j) {
        const PrintedJob& job = run.printed[j];
        SCOPED_TRACE(QStringLiteral("report %1 of %2: %3").arg(j + 1).arg(run.printed.size()).arg(job.title).toStdString());
        for (int page = 0; page < job.pages; ++page, ++at) {
            if (at >= pages.size()) {
                ADD_FAILURE() << "its page " << page + 1 << " is not in the file (" << pdfPages(text) << " pages)";
                continue;
            }
            QString onPage = pages[at];
            onPage.remove(QRegularExpression(QStringLiteral("\\s+")));
            QStringList missing;
            for (QString drawn : job.pageTexts[static_cast<size_t>(page)])
                if (!onPage.contains(drawn.remove(QRegularExpression(QStringLiteral("\\s+"))))) missing << drawn;
            EXPECT_TRUE(missing.isEmpty()) << "page " << at + 1 << " of the file is not its page " << page + 1
                                           << ": it lacks " << missing.join(QStringLiteral(" | ")).toStdString();
        }
    }
    EXPECT_EQ(pdfPages(text), at) << "the file's pages are not the run's";
    for (const char* must : p.mustShow)
        EXPECT_TRUE(text.contains(QString::fromUtf8(must))) << must << " is not in the PDF";
    if (p.perLea) {
        for (const QString& lea : leas)
            EXPECT_TRUE(text.contains(lea, Qt::CaseInsensitive)) << lea.toStdString() << " is not in the PDF";
    }
}

INSTANTIATE_TEST_SUITE_P(FilePrint, PrintJourney, ::testing::ValuesIn(kPrintRuns), JourneyRowName{});

}  // namespace
