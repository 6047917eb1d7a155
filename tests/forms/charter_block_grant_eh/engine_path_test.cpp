// The form windows' table-driven path: Save computes the calculated cells
// from the cell map's formulas over the stored row, in the save's one
// transaction; Check/Save then checks the stored rows with the engine and
// records the counts. Driven on a window without pages over the demo
// elementary/high block grant row of Harbor Lights (99201/9900013, P-2).
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/clsECheck.h"
#include "entry_screen_services/FormWindow.h"
#include "forms/EntryBoxes.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

using namespace pd;

namespace {

constexpr int kSchool = 9900013;

class BareWindow : public FormWindow {
public:
    BareWindow() : FormWindow(decl()) { Form_Load(); }
    static FormWindowDecl decl() {
        FormWindowDecl d;
        d.table = QStringLiteral("ATT_CS_BG_EHS");
        d.moduleName = QStringLiteral("frmATT_CS_BG_EHS");
        d.tableDriven = true;
        return d;
    }
    // Stores the row with one column changed, as a save of the pages would.
    bool store(const QString& column, double value) {
        return storeRowChange(QStringLiteral("test"),
                              [&](db::Recordset& rs) { rs.setValue(column, Variant(value)); });
    }
};

class EnginePathTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99201;
        g.SchoolId = kSchool;
        g.UserGroup = 3;
        g.formname = "ATT_CS_BG_EHS";
        g.FormNo = 43;
        // Each case starts from the demo rows as never saved from the window.
        gAdoUtil().Conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 43");
        EngineSnapshot::resetShared();
        installCustCalc();
        setErrorLogViewer([this](db::Recordset& rows, const clsGlobalParam&) { findings = rows.recordCount(); });
    }
    void TearDown() override {
        setErrorLogViewer(nullptr);
        CustomFunctions::clear();
        EngineSnapshot::resetShared();
        test::ProgramFolderTest::TearDown();
    }
    static Variant stored(const QString& column) {
        return gAdoUtil().Conn().scalar("SELECT " + column +
                                            " FROM ATT_CS_BG_EHS WHERE PERIOD_ID = 2 AND SCHOOL_ID = ?",
                                        {Variant(kSchool)});
    }
    static Variant status(const QString& column) {
        return gAdoUtil().Conn().scalar("SELECT " + column +
                                            " FROM LEA_FORMS_STATUS WHERE FORM_NO = 43 AND PERIOD_ID = 2 "
                                            "AND SCHOOL_ID = ?",
                                        {Variant(kSchool)});
    }
    QStringList boxTexts() const {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    long findings = -1;
};

}  // namespace

TEST_F(EnginePathTest, SaveComputesTheCellsFromTheStoredRowInOneTransaction) {
    BareWindow w;
    ASSERT_TRUE(w.hasRow());
    // A-17 Elementary: A-1 + A-3 + A-5 + A-7 + A-11 + A-13 + A-15.
    ASSERT_TRUE(w.store("ELEM_KINDER", 50));
    EXPECT_DOUBLE_EQ(stored("ELEM_KINDER").toDouble(), 50);
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT").toDouble(), 50 + 120.25 + 95.5 + 60 + 2.5);
    EXPECT_DOUBLE_EQ(w.rows()->value("ELEM_ADA_TOT").toDouble(), 328.25);
    EXPECT_FALSE(stored("CERT_KEY").isNull());
    EXPECT_EQ(status("NUM_RECORD").toLong(), 1);
    EXPECT_TRUE(status("LAST_EDIT_CHECK_DATE").isNull());   // a Save is no check
}

TEST_F(EnginePathTest, AFormulaWithoutValueStoresNothing) {
    gAdoUtil().Conn().execute("UPDATE TABLE_INFO SET CT_Fields = '43:1:A +' WHERE table_name = 'ATT_CS_BG_EHS' "
                              "AND field_name = 'ELEM_ADA_TOT'");
    EngineSnapshot::resetShared();
    ui::MsgBoxScript::pushMany({ui::Answer::Ignore, ui::Answer::Ignore, ui::Answer::Ignore});
    BareWindow w;
    EXPECT_FALSE(w.store("ELEM_KINDER", 50));
    EXPECT_DOUBLE_EQ(stored("ELEM_KINDER").toDouble(), 40.5);   // the first write was rolled back
    EXPECT_TRUE(status("NUM_RECORD").isEmpty());
    EXPECT_TRUE(boxTexts().join('|').contains("could not be calculated")) << boxTexts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(w.rows()->value("ELEM_KINDER").toDouble(), 40.5);   // the set mirrors the table again
}

TEST_F(EnginePathTest, CheckSaveChecksTheStoredRowsAndRecordsTheCounts) {
    BareWindow w;
    // The days of a P-2 form are not checked: the form passes.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_TRUE(boxTexts().contains("The data has passed the edit check process"));
    EXPECT_EQ(status("NUM_ERROR").toLong(), 0);
    EXPECT_FALSE(status("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::compare(status("LAST_EDIT_CHECK_DATE"), status("LAST_MODIFIED_DATE")), vb::CmpResult::Equal);

    // Annual: a school without days fails the days check; the finding is
    // logged on D-1 and counted in the status row.
    gAdoUtil().Conn().execute("UPDATE ATT_CS_BG_EHS SET NumberOfSchDayST = 0, ANumberOfSchDayMT = 0, "
                              "BNumberOfSchDayMT = 0 WHERE PERIOD_ID = 3 AND SCHOOL_ID = ?",
                              {Variant(kSchool)});
    gParam().ReportPeriod = 3;
    BareWindow annual;
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(annual.CheckSave());
    EXPECT_GE(findings, 1);
    const Variant errors = gAdoUtil().Conn().scalar(
        "SELECT NUM_ERROR FROM LEA_FORMS_STATUS WHERE FORM_NO = 43 AND PERIOD_ID = 3 AND SCHOOL_ID = ?",
        {Variant(kSchool)});
    EXPECT_GE(errors.toLong(), 1);
    const Variant logged = gAdoUtil().Conn().scalar(
        "SELECT Error_Msg FROM Error_LOG WHERE Table_Name = 'ATT_CS_BG_EHS' AND Field_Name = 'NumberOfSchDayST' "
        "AND PERIOD_ID = 3");
    EXPECT_EQ(vb::strOrEmpty(logged),
              QStringLiteral("Number of school days cannot equal zero nor exceed the number of days in a year"));
}

// The result of the engine's check shows only once its counts are in the
// status row (read from a second connection, as after a crash with the box
// open): "passed" in P-2, the findings in Annual.
TEST_F(EnginePathTest, CheckSaveShowsItsResultOnceTheCountsAreStored) {
    gAdoUtil().Conn().execute("UPDATE ATT_CS_BG_EHS SET NumberOfSchDayST = 0, ANumberOfSchDayMT = 0, "
                              "BNumberOfSchDayMT = 0 WHERE PERIOD_ID = 3 AND SCHOOL_ID = ?",
                              {Variant(kSchool)});
    for (int period : {2, 3}) {
        SCOPED_TRACE(period);
        gParam().ReportPeriod = period;
        const QString sql = "SELECT NUM_ERROR || '|' || LAST_EDIT_CHECK_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = 43 "
                            "AND PERIOD_ID = ? AND SCHOOL_ID = ?";
        QStringList seen;
        const auto look = [&] {
            db::Connection other;
            other.openFile(gAdoUtil().Conn().filePath());
            seen << vb::strOrEmpty(other.scalar(sql, {Variant(period), Variant(kSchool)}));
        };
        setErrorLogViewer([&](db::Recordset&, const clsGlobalParam&) { look(); });
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox& b) {
            if (b.text == "The data has passed the edit check process") look();
        });
        BareWindow w;
        EXPECT_TRUE(w.CheckSave());
        ui::MsgBoxScript::setWhenShown({});
        const QString now = vb::strOrEmpty(gAdoUtil().Conn().scalar(sql, {Variant(period), Variant(kSchool)}));
        EXPECT_FALSE(now.isEmpty());
        EXPECT_EQ(now.startsWith("0|"), period == 2) << now.toStdString();
        EXPECT_EQ(seen, QStringList{now});
    }
}

TEST_F(EnginePathTest, TheSessionEngineGetsTheWindowsContextAndRowsForTheCallOnly) {
    clsECheck engine;
    engine.setAdoUtil(gAdoUtil());
    engine.GParam.SchoolId = 0;
    engine.GParam.formname = "ATT_SD";
    setCurrentECheck(&engine);
    BareWindow w;
    EXPECT_TRUE(w.store("ELEM_KINDER", 50));
    EXPECT_TRUE(w.CheckSave());
    setCurrentECheck(nullptr);
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT").toDouble(), 328.25);
    EXPECT_EQ(engine.GParam.SchoolId, 0);
    EXPECT_EQ(engine.GParam.formname, "ATT_SD");
    EXPECT_EQ(engine.ecCurrRS, nullptr);
}

// A value stored before its box took fewer decimals: the engine's check does
// not run and the form is not recorded as checked; a value the box takes
// checks as before.
TEST_F(EnginePathTest, CheckSaveNamesAStoredValueItsBoxDoesNotTake) {
    setEntryBoxSource(formEntryBox);
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    const struct {
        double stored;
        const char* shown;
    } cases[] = {
        {0.125, "The data was saved, but it has not passed the edit check process: the value \"0.125\" of line C-5 "
                 "has more than 2 digits after its decimal point; its box takes 2 at most.\r\nType a value "
                 "its box takes, then Check/Save again."},
        {0, "The data has passed the edit check process"},   // the demo's value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        gAdoUtil().Conn().execute("UPDATE ATT_CS_BG_EHS SET AG1to3ADA = ? WHERE PERIOD_ID = 2 AND SCHOOL_ID = ?",
                                  {Variant(c.stored), Variant(kSchool)});
        ui::MsgBoxScript::clear();
        findings = -1;
        BareWindow w;
        EXPECT_TRUE(w.CheckSave());
        EXPECT_EQ(boxTexts(), QStringList{c.shown});
        const bool refused = c.stored != 0;
        EXPECT_EQ(status("LAST_EDIT_CHECK_DATE").isNull(), refused);
        EXPECT_FALSE(status("LAST_MODIFIED_DATE").isNull());   // saved either way
        EXPECT_EQ(findings, -1);   // the form passed: no findings to show
    }
}
