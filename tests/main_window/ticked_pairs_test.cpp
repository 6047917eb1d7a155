// What the person ticks is what every Selected road takes: the county office
// (Marla Quenby, P-2) ticks charter schools whose forms lists differ (a
// district's charter school and the county office's of charter types 1, 2
// and 5) and forms on the list of each, in several orders, the focus left on
// one of them; then the SELPA list, where the county office and a district
// stand side by side. The certified export, the certification letters, the
// report loop of File > Print and the ASCII export each give every ticked
// pair a line of their log: its outcome where the LEA may hold the form, and
// where it may not, the words that say so; the blank certification and the
// blank reports print their blanks for the pairs of an LEA that may hold the
// form only, and name the others the same way. The county office's All export
// leaves the pairs of an LEA that may not hold the form out of its log, but
// for one that holds rows of it all the same.

#include "navlea_fixture.h"

#include "exchange/CertifiedFilePassword.h"
#include "exchange/frmQuestions.h"
#include "foundation/frmStatus.h"
#include "platform/report/Report.h"
#include "platform/system/Settings.h"
#include "platform/ui/FileDialog.h"
#include "printing/FormReport.h"
#include "printing/ReportOutput.h"

#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

#include <memory>
#include <vector>

namespace pd::test {
namespace {

struct Lea {
    const char* name;
    int district;
    int school;
    QString code() const {
        return school == 0 ? QString::number(district) : QString("%1-%2").arg(district).arg(school, 7, 10, QChar('0'));
    }
};

// The demo's charter schools, and a county office charter school of charter
// type 2 the test adds.
const Lea kBrightpath{"Brightpath Charter Academy", 99203, 9900011};    // the unified district's, type 2
const Lea kCommunity{"Demo County Community Charter", 10991, 9900021};  // the county office's, type 1
const Lea kRiverbend{"Riverbend Court Charter", 10991, 9900022};        // the county office's, type 5
const Lea kLakeshore{"Lakeshore Charter", 10991, 9900023};              // the county office's, type 2
const Lea kCountyOffice{"Demo County Office of Education", 10991, 0};
const Lea kMapleRun{"Maple Run Elementary School District", 99201, 0};

struct Form {
    int no;
    const char* display;
};
const Form kBlockGrantUnified{45, "Charter Block Grant Attendance (Unified)"};
const Form kCountyOperated{44, "County-Operated Charter Schools"};
const Form kCoeBlockGrant{49, "County Office Charter Block Grant Attendance"};
const Form kNpsLci{101, "NPS/LCI"};

// Whether the LEA may hold the form: the charter block grant of unified
// districts opens for charter types 2, 3, 4 and 6; the county office's
// charter forms are its charter schools' of types 1 and 5; a SELPA's form
// is kept under the LEAs of its region.
bool mayHold(const Lea& lea, const Form& form) {
    const bool countyOffice = lea.district == 10991 && lea.school != 0;
    switch (form.no) {
    case 45: return &lea == &kBrightpath || &lea == &kLakeshore;
    case 44:
    case 49: return countyOffice && &lea != &kLakeshore;
    default: return true;
    }
}

// One step of the person: choose the LEA (its record selector), tick it and
// tick forms of its list.
struct Step {
    const Lea* lea;
    std::vector<const Form*> forms;
};

struct TickOrder {
    const char* name;
    const char* leaMenu;
    std::vector<Step> steps;
};

class TickedPairsTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        logOnAs(2, 99, 10991, 0);
        gParam().ReportPeriod = 2;
        gParam().PeriodText = QStringLiteral("P-2");
        gParam().CountyName = QStringLiteral("Demo County");
        gParam().Username = QStringLiteral("Marla Quenby");
        db::Connection& c = gAdoUtil().Conn();
        // A county office charter school of charter type 2, direct funded.
        c.executeScript(
            "CREATE TEMP TABLE lakeshore AS SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND SCHOOL_ID = 9900021;"
            "UPDATE lakeshore SET SCHOOL_ID = 9900023, SCHOOL_NAME = 'Lakeshore Charter', CHARTER_TYPE = 2, "
            "CharterFundingType = 'D', DISTRICT_TYPE = 'UNIFIED';"
            "INSERT INTO OVM_LEAS SELECT * FROM lakeshore; DROP TABLE lakeshore;");
        // The demo's P-2 rows of the three forms, checked since their last change.
        c.execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, NUM_WARNING = 0, LAST_MODIFIED_DATE = '2003-03-01 09:00:00', "
                  "LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00', PY_FORMS_CORRECTED = 'No' WHERE FISCAL_YEAR = 2002 AND "
                  "PERIOD_ID = 2 AND NUM_RECORD > 0 AND ((FORM_NO = 45 AND SCHOOL_ID = 9900011) OR (FORM_NO = 44 AND "
                  "SCHOOL_ID = 9900021) OR (FORM_NO = 49 AND SCHOOL_ID = 9900022))");
        ASSERT_EQ(c.scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND "
                           "LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00'")
                      .toLong(),
                  3);
        sys::Settings::set(exchange::kExportPasswordSetting, QStringLiteral("ticks test password"));
        exchange::frmQuestions::setHeadlessHook([](exchange::frmQuestions& q) { q.cmdOK->click(); });
        ui::MsgBoxScript::clear();
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.file("printer.pdf"));
        report::setProgramPrinterProvider([this] { return printer.get(); });
        report::setPrinterInstalledOverride(1);
        printing::setReportOutput({[this](FormReport&) { ++reportsOut; }, [this](FormReport&) { ++reportsOut; }});
        frmMain::setLetterOutput([this](report::Report&) { ++lettersOut; });
    }
    void TearDown() override {
        exchange::frmQuestions::setHeadlessHook({});
        frmMain::setLetterOutput({});
        printing::setReportOutput({});
        report::setProgramPrinterProvider({});
        report::setPrinterInstalledOverride(-1);
        sys::Settings::remove(exchange::kExportPasswordSetting);
        ui::FileDialogScript::clear();
        NavLeaTest::TearDown();
    }

    static int leaRow(frmMain& w, const Lea& lea) {
        RecordsetModel* m = w.dgLEAModel;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("DISTRICT_ID")).toLong() == lea.district &&
                m->text(r, QStringLiteral("SCHOOL_ID")).toLong() == lea.school)
                return r;
        return -1;
    }
    static int formRow(frmMain& w, const Form& form) {
        RecordsetModel* m = w.formsModel();
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("FORM_NO")).toInt() == form.no) return r;
        return -1;
    }
    // The person's steps through the grids' cells.
    static void take(frmMain& w, const Step& step) {
        const int row = leaRow(w, *step.lea);
        ASSERT_GE(row, 0) << step.lea->name;
        clickLea(w, row, -1);
        clickLea(w, row, 0);
        ASSERT_EQ(selectedOf(2002, 99, step.lea->district, step.lea->school), "Yes") << step.lea->name;
        for (const Form* f : step.forms) {
            const int at = formRow(w, *f);
            ASSERT_GE(at, 0) << f->display << " is on the list of " << step.lea->name;
            const QRect cell = w.dgForms->visualRect(w.formsModel()->index(at, 0));
            QTest::mouseClick(w.dgForms->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QApplication::processEvents();
            ASSERT_EQ(w.formsModel()->text(at, QStringLiteral("SELECTED")), "Yes") << f->display;
        }
    }
    static QString statusText() {
        frmStatus* s = frmStatus::lastShown();
        return s ? s->txtStatus->toPlainText() : QString();
    }
    // The lines of a log's group: from the line that is its header to the
    // next header of the given ones.
    static QStringList groupLines(const QString& log, const QString& header, const QStringList& headers,
                                  const QString& prefix = QString()) {
        QStringList out;
        bool in = false;
        for (QString line : log.split('\n')) {
            line = line.trimmed();
            if (headers.contains(line) || (!prefix.isEmpty() && line.startsWith(prefix))) {
                in = line == header;
                continue;
            }
            if (in) out << line;
        }
        return out;
    }
    // The words that say the LEA may not hold the form.
    static QString hasNo(const Lea& l, const Form& f) {
        return "the LEA 99-" + QString::number(l.district) + "-" + (l.school ? QString::number(l.school) : QString("0")) +
               " (" + l.name + ") has no " + f.display + " (form " + QString::number(f.no) + ")";
    }
    // The blank roads print a blank for every ticked pair of an LEA that may
    // hold the form, and for every other pair a log line that says why not.
    void expectBlanksOfHeldPairsOnly(frmMain& w, const std::vector<const Lea*>& leas,
                                     const std::vector<const Form*>& forms) {
        const auto lineOf = [](const Lea& l) {
            return l.school ? QString("%1-%2").arg(l.district, 5, 10, QChar('0')).arg(l.school, 7, 10, QChar('0'))
                            : QString("%1").arg(l.district, 5, 10, QChar('0'));
        };
        int held = 0;
        for (const Lea* l : leas)
            for (const Form* f : forms) held += mayHold(*l, *f) ? 1 : 0;
        const struct {
            const char* road;
            const char* item;
            int* printed;
        } roads[] = {{"blank certification", "mnunew_BlankCert", &lettersOut},
                     {"blank reports", "mnuNew_BlankReports", &reportsOut}};
        for (const auto& road : roads) {
            SCOPED_TRACE(road.road);
            *road.printed = 0;
            w.menuItem(road.item)->trigger();
            const QString log = statusText();
            // A layout not yet drawn is named by its own words.
            EXPECT_EQ(*road.printed + log.count(" is not available yet"), held) << log.toStdString();
            for (const Lea* l : leas)
                for (const Form* f : forms) {
                    SCOPED_TRACE((QString(l->name) + " and form " + QString::number(f->no)).toStdString());
                    const QString named = (road.printed == &lettersOut ? "LEA: " + l->code() + " - Not Printed: "
                                                                       : QString(f->display) + " (LEA " + lineOf(*l) +
                                                                             ") - Not printed: ") +
                                          hasNo(*l, *f);
                    EXPECT_EQ(log.contains(named), !mayHold(*l, *f)) << log.toStdString() << "\n" << named.toStdString();
                }
        }
    }
    // Every ticked pair has its line in the form's group: where the LEA may
    // not hold the form, the words that say so.
    static void expectEveryPairNamed(const QString& road, const QString& log, const QString& headerPrefix,
                                     const QString& refusal, const std::vector<const Lea*>& leas,
                                     const std::vector<const Form*>& forms) {
        QStringList headers;
        for (const Form* f : forms) headers << headerPrefix + f->display;
        for (const Form* f : forms) {
            const QStringList lines = groupLines(log, headerPrefix + f->display, headers, headerPrefix);
            for (const Lea* l : leas) {
                SCOPED_TRACE((road + ": " + l->name + " and form " + QString::number(f->no)).toStdString());
                const QStringList mine = lines.filter("LEA: " + l->code());
                ASSERT_EQ(mine.size(), 1) << log.toStdString();
                const QString words = refusal + hasNo(*l, *f);
                if (mayHold(*l, *f))
                    EXPECT_FALSE(mine.front().contains("has no")) << mine.front().toStdString();
                else
                    EXPECT_TRUE(mine.front().contains(words)) << mine.front().toStdString() << "\n" << words.toStdString();
            }
        }
    }

    // Form 45 ticked in Brightpath's list and form 44 in the type 1 school's,
    // which keeps the focus and whose list shows no form 45.
    static void tickTwoListsFocusOnTheTypeOneSchool(LeaTestMain& w) {
        w.menuItem("mnuLEA_Charter_Attendance")->trigger();
        QApplication::processEvents();
        take(w, {&kBrightpath, {&kBlockGrantUnified}});
        take(w, {&kCommunity, {&kCountyOperated}});
        ASSERT_LT(formRow(w, kBlockGrantUnified), 0) << "the type 1 school's list shows no form 45";
    }

    std::unique_ptr<QPrinter> printer;
    int lettersOut = 0, reportsOut = 0;
};

TEST_F(TickedPairsTest, EverySelectedRoadTakesEveryTickedPairWhateverTheListOfTheLeaWithTheFocusShows) {
    const TickOrder orders[] = {
        {"the issue's order: a district's charter school, then a type 1 school", "mnuLEA_Charter_Attendance",
         {{&kBrightpath, {&kBlockGrantUnified, &kCountyOperated}}, {&kCommunity, {}}}},
        {"the other way round, the focus on the district's charter school", "mnuLEA_Charter_Attendance",
         {{&kCommunity, {&kCountyOperated}}, {&kBrightpath, {&kBlockGrantUnified}}}},
        {"two county office schools: type 5, then type 2", "mnuLEA_Charter_Attendance",
         {{&kRiverbend, {&kCoeBlockGrant}}, {&kLakeshore, {&kBlockGrantUnified}}}},
        {"one program of a type 2 school, the focus on a type 1 school", "mnuLEA_Charter_Attendance",
         {{&kBrightpath, {&kBlockGrantUnified}}, {&kCommunity, {}}}},
        {"one program of a type 5 school, the focus on a type 2 school", "mnuLEA_Charter_Attendance",
         {{&kRiverbend, {&kCoeBlockGrant}}, {&kLakeshore, {}}}},
        {"the SELPA list: the county office, then a district", "mnuSelpa", {{&kCountyOffice, {&kNpsLci}}, {&kMapleRun, {}}}},
    };
    int run = 0;
    for (const TickOrder& order : orders) {
        SCOPED_TRACE(order.name);
        db::Connection& c = gAdoUtil().Conn();
        c.execute("UPDATE OVM_LEAS SET SELECTED = 'No'");
        c.execute("UPDATE QTV_TRUV_FORMS SET SELECTED = 'No'");
        std::vector<const Lea*> leas;
        std::vector<const Form*> forms;
        LeaTestMain w;
        w.show();
        w.menuItem(order.leaMenu)->trigger();
        QApplication::processEvents();
        for (const Step& s : order.steps) {
            take(w, s);
            if (HasFatalFailure()) return;
            leas.push_back(s.lea);
            forms.insert(forms.end(), s.forms.begin(), s.forms.end());
        }
        ui::MsgBoxScript::clear();

        w.menuItem("mnu_Export_Selected")->trigger();
        expectEveryPairNamed("certified export", statusText(), "Export Group: ", "-- Not Exported: ", leas, forms);
        w.menuItem("mnuNew_Certification")->trigger();
        expectEveryPairNamed("certification letters", statusText(), "Certification Group: ", " - Not Printed: ", leas,
                             forms);
        w.menuItem("mnuNew_Reports")->trigger();
        expectEveryPairNamed("reports", statusText(), "", " - Not printed: ", leas, forms);
        if (forms.size() == 1) {
            ui::FileDialogScript::push(dir.file(QString("Export/ticked%1.txt").arg(++run)));
            w.menuItem("mnuNew_ExportASCII")->trigger();
            expectEveryPairNamed("ASCII export", statusText(), "Export Group: ", "-- Not Exported: ", leas, forms);
        }
        expectBlanksOfHeldPairsOnly(w, leas, forms);
        // No road asks for a selection the person made.
        for (const ui::ShownBox& box : ui::MsgBoxScript::shown())
            EXPECT_FALSE(box.text.startsWith("Select") || box.text.startsWith("Only one")) << box.text.toStdString();
    }
}

// Deselect All takes every tick the selection would take, those the list of
// the LEA with the focus does not show included.
TEST_F(TickedPairsTest, DeselectAllTakesTheTicksTheListOfTheLeaWithTheFocusDoesNotShow) {
    LeaTestMain w;
    w.show();
    tickTwoListsFocusOnTheTypeOneSchool(w);
    if (HasFatalFailure()) return;
    w.cmdSelection(1)->click();
    QApplication::processEvents();
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE SELECTED = 'Yes'").toLong(), 0);
    ui::MsgBoxScript::clear();
    w.menuItem("mnu_Export_Selected")->trigger();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, "Select one or more program(s) and try again");
}

// The ASCII export takes one program: asked with two ticked, it names both,
// and the one the list of the LEA with the focus does not show as such.
TEST_F(TickedPairsTest, TheAsciiExportOfTwoTickedProgramsNamesEachAndTheOneTheListDoesNotShow) {
    LeaTestMain w;
    w.show();
    tickTwoListsFocusOnTheTypeOneSchool(w);
    if (HasFatalFailure()) return;
    ui::MsgBoxScript::clear();
    w.menuItem("mnuNew_ExportASCII")->trigger();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text,
              "Only one program can be selected for export. Ticked: Charter Block Grant Attendance (Unified) (form 45), "
              "which the list of the LEA with the focus does not show; County-Operated Charter Schools (form 44). Try "
              "again");
}

// The county office's All export: a pair of an LEA that may not hold the form
// is no line of its log, but for one that holds rows of it all the same,
// which is named and left out; the pairs of the LEAs that hold the form keep
// their lines.
TEST_F(TickedPairsTest, TheAllExportNamesNoPairOfAnLeaThatMayNotHoldTheFormButOneHoldingRows) {
    // A status row of form 47 that counts rows under a district's charter school.
    gAdoUtil().Conn().execute(
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
        "CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, "
        "PY_FORMS_CORRECTED) VALUES (47, 99, 99201, 9900013, 2002, 2, 6699, 2, 0, 0, '2003-03-02 10:00:00', "
        "'2003-03-01 09:00:00', 'No')");
    LeaTestMain w;
    w.show();
    w.menuItem("mnuLEA_Charter_Attendance")->trigger();
    QApplication::processEvents();
    w.menuItem("mnu_ALL_Export")->trigger();
    const QString log = statusText();
    const QString coeForms[] = {"County-Operated Charter Schools", "Charter County Community School and Special Education ADA",
                                "County Office Charter Block Grant Attendance"};
    QStringList headers;
    for (const QString& f : coeForms) headers << "Export Group: " + f;
    headers << "Export Group: " + QString(kBlockGrantUnified.display);
    // The district's charter schools hold none of the county office's charter forms.
    for (const QString& f : coeForms) {
        const QStringList lines = groupLines(log, "Export Group: " + f, headers, "Export Group: ");
        ASSERT_FALSE(lines.isEmpty()) << f.toStdString() << "\n" << log.toStdString();
        for (const char* school : {"99203-9900011", "99201-9900013", "99202-9900014", "99203-9900015"}) {
            const QStringList mine = lines.filter(QString("LEA: ") + school);
            if (f.startsWith("Charter County") && QLatin1String(school) == QLatin1String("99201-9900013")) {
                ASSERT_EQ(mine.size(), 1) << log.toStdString();
                EXPECT_TRUE(mine.front().contains("-- Not Exported: the LEA 99-99201-9900013 (Harbor Lights Charter School) "
                                                  "has no Charter County Community School and Special Education ADA "
                                                  "(form 47): the form is kept for the county office's charter schools"))
                    << mine.front().toStdString();
            } else {
                EXPECT_TRUE(mine.isEmpty()) << f.toStdString() << ": " << mine.join('|').toStdString();
            }
        }
    }
    // Nor do the county office's charter schools of types 1 and 5 hold form 45.
    const QStringList unified = groupLines(log, "Export Group: " + QString(kBlockGrantUnified.display), headers, "Export Group: ");
    EXPECT_TRUE(unified.filter("LEA: 10991-9900021").isEmpty()) << unified.join('\n').toStdString();
    EXPECT_TRUE(unified.filter("LEA: 10991-9900022").isEmpty()) << unified.join('\n').toStdString();
    // The pairs that hold the form keep their lines.
    EXPECT_EQ(unified.filter("LEA: 99203-9900011\t-- Number of Records Exported = 3").size(), 1) << log.toStdString();
    EXPECT_EQ(groupLines(log, "Export Group: County-Operated Charter Schools", headers, "Export Group: ")
                  .filter("LEA: 10991-9900021\t-- Number of Records Exported = ")
                  .size(),
              1)
        << log.toStdString();
    EXPECT_EQ(groupLines(log, "Export Group: County Office Charter Block Grant Attendance", headers, "Export Group: ")
                  .filter("LEA: 10991-9900022\t-- Number of Records Exported = ")
                  .size(),
              1)
        << log.toStdString();
}

// The charter basic aid (form 50) is held by the charter schools its opening
// test opens it for, as every form kept per school is: every road's rule of
// the pairs names a county office's charter school (which keeps none, and
// whose list never offers it) and a district's charter school of type 6
// funded N; the district's All export names the rows of the latter and
// leaves them out, while the rows of a school that holds it go out.
TEST_F(TickedPairsTest, TheCharterBasicAidRowsOfASchoolWithoutItAreNamedAndLeftOut) {
    const Lea kNorthstar{"Northstar Independent Charter", 99203, 9900015};   // type 6, funding N
    const Form kBasicAid{50, "Charter School Basic Aid"};
    db::Connection& c = gAdoUtil().Conn();
    const exchange::ExportProgram program{kBasicAid.display, "50", "CS_BA", "No", "4"};
    const exchange::PairNotHeld notHeld = frmMain::notHeldRule(c, 2002);
    const struct {
        const Lea* lea;
        bool holds;
    } rows[] = {{&kBrightpath, true}, {&kCommunity, false}, {&kNorthstar, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lea->name);
        exchange::ExportLea lea;
        lea.countyId = "99";
        lea.districtId = QString::number(row.lea->district);
        lea.schoolId = QString::number(row.lea->school).rightJustified(7, '0');
        lea.leaType = "4";
        const QString why = notHeld(lea, program);
        if (row.holds)
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        else
            EXPECT_TRUE(why.startsWith(hasNo(*row.lea, kBasicAid) + ": the form is kept for ")) << why.toStdString();
    }

    // Brightpath's P-1 row, in P-2 under each of the district's two, checked since its last change.
    for (const Lea* l : {&kBrightpath, &kNorthstar}) {
        c.executeScript(QString("CREATE TEMP TABLE r AS SELECT * FROM CS_BA WHERE SCHOOL_ID = 9900011 AND PERIOD_ID = 1 AND "
                                "FISCAL_YEAR = 2002; UPDATE r SET SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = %2, PERIOD_ID = 2;"
                                "INSERT INTO CS_BA SELECT * FROM r; DROP TABLE r;")
                            .arg(l->district)
                            .arg(l->school));
        c.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 50 AND SCHOOL_ID = ? AND PERIOD_ID = 2", {Variant(l->school)});
        c.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                  "CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, "
                  "PY_FORMS_CORRECTED) VALUES (50, 99, ?, ?, 2002, 2, 5050, 1, 0, 0, '2003-03-02 10:00:00', "
                  "'2003-03-01 09:00:00', 'No')",
                  {Variant(l->district), Variant(l->school)});
    }
    logOnAs(3, 99, 99203, 0);
    gParam().Username = QStringLiteral("Sunniva Okorafor");
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    w.menuItem("mnu_ALL_Export")->trigger();
    const QString log = statusText();
    const QString header = "Export Group: " + QString(kBasicAid.display);
    const QStringList lines = groupLines(log, header, {header}, "Export Group: ");
    ASSERT_FALSE(lines.isEmpty()) << log.toStdString();
    for (const auto& row : rows) {
        if (row.lea->district != 99203) continue;
        SCOPED_TRACE(row.lea->name);
        const QStringList mine = lines.filter("LEA: " + row.lea->code());
        ASSERT_EQ(mine.size(), 1) << log.toStdString();
        EXPECT_TRUE(mine.front().contains(row.holds ? QString("-- Number of Records Exported = 1")
                                                    : hasNo(*row.lea, kBasicAid) + ": the form is kept for "))
            << mine.front().toStdString();
    }
}

}  // namespace
}  // namespace pd::test
