// Check/Save over a working database whose rows hold a value stored before
// its box took fewer decimals (an earlier import): the window saves what the
// user typed, names the value by its form's line and what its box takes, and
// does not record the form as checked; a value the box takes checks as
// before. The forms' boxes are the program's own (the source the imports and
// the exports read), the windows the real ones, driven by clicks.
#include "UserClick.h"
#include "form_window_fixture.h"

#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormValueRules.h"
#include "forms/EntryBoxes.h"
#include "forms/class_size_penalty/frmBRL_SD_CSP_NEW.h"
#include "forms/county_office_attendance/frmAttCoe.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "forms/district_county_revenue_limit/frmDistrictRevenueLimitK12.h"

#include <QPushButton>

namespace pd {
namespace {

// The LEA and form of a case, a box the user types, and whether the form's
// Save records it as checked (it has no Check/Save of its own).
struct FormCase {
    const char* table;
    int formNo;
    int district;
    const char* typedColumn;
    bool checkedAtSave = false;
};
constexpr FormCase kDistrictAttendance{"ATT_SD", 21, 99201, "ELEM_ADA_IND_STUDY"};
constexpr FormCase kCountyOfficeAttendance{"AttCoe", 26, 10991, "CountySchoolTuitionFundElementary"};
constexpr FormCase kDistrictRevenueLimit{"DistrictLimitK12", 92, 99201, "AverageDailyAttendanceADA", true};

// A stored value and what Check/Save says of it (null: it checks as before).
struct StoredCase {
    const char* column;
    double stored;
    const char* refusal;
};

class StoredValuesCheck : public test::FormWindowTest<FormWindow> {
protected:
    StoredValuesCheck() : FormWindowTest(test::FormWindowSetup{.period = 1}) {}

    void SetUp() override {
        FormWindowTest::SetUp();
        setEntryBoxSource(formEntryBox);   // as the program wires it at start-up
    }
    void TearDown() override {
        setEntryBoxSource({});
        FormWindowTest::TearDown();
    }

    static void useForm(const FormCase& f) {
        clsGlobalParam& g = gParam();
        g.DistrictID = f.district;
        g.SchoolId = 0;
        g.formname = QString::fromLatin1(f.table).toUpper();
        g.FormNo = f.formNo;
        if (f.formNo == 92) {
            g.DistrictName = "Maple Run Elementary School District";
            g.FormDisplayName = "District Revenue Limit K-12";
        } else if (f.formNo == 21) {
            g.DistrictName = "Maple Run Elementary School District";
            g.FormDisplayName = "School District Attendance";
            g.GradeEditLow = 0;
            g.GradeEditHigh = 8;
        } else {
            g.DistrictName = "Demo County Office of Education";
            g.FormDisplayName = "County Office Attendance";
            g.DistrictType = "Elem";
        }
    }

    static QString where(const FormCase& f) {
        return QStringLiteral(" WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 "
                              "AND PERIOD_ID = 1")
            .arg(f.district);
    }
    static Variant stored(const FormCase& f, const char* column) {
        return conn().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + f.table + where(f));
    }
    static formstatus::CheckState state(const FormCase& f) {
        return formstatus::checkStateOf(conn().scalar(
            "SELECT " + formstatus::checkStateSql() + " FROM LEA_FORMS_STATUS" + where(f) + " AND FORM_NO = ?",
            {Variant(f.formNo)}));
    }
    static formstatus::FormKey key(const FormCase& f) { return {f.formNo, 99, f.district, 0, 2002, 1}; }

    // The value as an earlier import stored it, the form checked before; the
    // window opened, a box typed, Check/Save (or the Save that checks)
    // clicked.
    template <class Window>
    void checkSaveOver(const FormCase& f, const StoredCase& c) {
        SCOPED_TRACE(std::string(f.table) + "." + c.column + " = " + std::to_string(c.stored));
        ui::MsgBoxScript::clear();
        conn().execute(QStringLiteral("UPDATE ") + f.table + QStringLiteral(" SET ") + c.column + QStringLiteral(" = ?") +
                           where(f),
                       {Variant(c.stored)});
        setStatusRow(f.formNo, f.district, 0, 1, "1, 0, 0, '2003-01-15 10:00:00', '2003-01-10 09:00:00'");
        ASSERT_EQ(state(f), formstatus::CheckState::Checked);
        useForm(f);
        Window& w = open<Window>();
        type(QString::fromLatin1(f.typedColumn), "13");
        QPushButton* button = f.checkedAtSave ? w.cmdRecalculate : w.cmdEditCheck;
        test::userClick(button, button->rect().center());

        // The typed box is saved either way, and the stored value stays as it was.
        EXPECT_DOUBLE_EQ(stored(f, f.typedColumn).toDouble(), 13.0);
        EXPECT_DOUBLE_EQ(stored(f, c.column).toDouble(), c.stored);
        EXPECT_FALSE(w.bDirty());
        const QStringList shown = boxTexts();
        if (!c.refusal) {
            EXPECT_FALSE(shown.join('\n').contains("its box takes")) << shown.join('\n').toStdString();
            EXPECT_EQ(state(f), formstatus::CheckState::Checked);
            return;
        }
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_EQ(shown[0].toStdString(), c.refusal);
        EXPECT_FALSE(shown.contains(passedEditCheckText()));
        EXPECT_EQ(state(f), formstatus::CheckState::ChangedSinceCheck);
        EXPECT_FALSE(formstatus::passedCheck(conn(), key(f)));
        EXPECT_EQ(findingsShown, 0);
    }
};

// A form checked at its Save is not recorded as checked either; its refusal
// asks for a Save.
TEST_F(StoredValuesCheck, ASaveThatChecksNamesAValueItsBoxNoLongerTakes) {
    const StoredCase cases[] = {
        {"ADAAdjustment", -1.5,
         "The data was saved, but it is not recorded as checked: the value \"-1.5\" of line A-3 is "
         "negative; its box takes no minus sign.\r\nType a value its box takes, then Save again."},
        {"ADAAdjustment", 1.5, nullptr},
    };
    for (const StoredCase& c : cases) checkSaveOver<frmDistrictRevenueLimitK12>(kDistrictRevenueLimit, c);
    EXPECT_TRUE(formstatus::passedCheck(conn(), key(kDistrictRevenueLimit)));
}

TEST_F(StoredValuesCheck, DistrictAttendanceNamesAValueItsBoxNoLongerTakes) {
    const StoredCase cases[] = {
        {"ELEM_SUMMERSCHL_GRADE7TO12", 820.555,
         "The data was saved, but it has not passed the edit check process: the value \"820.555\" of line C-2 "
         "has more than 2 digits after its decimal point; its box takes 2 at most.\r\n"
         "Type a value its box takes, then Check/Save again."},
        {"ELEM_SUMMERSCHL_GRADE7TO12", 820.55, nullptr},
    };
    for (const StoredCase& c : cases) checkSaveOver<frmATT_SD>(kDistrictAttendance, c);
    // The value the box takes checks as before: "passed".
    EXPECT_TRUE(boxTexts().contains(passedEditCheckText())) << boxTexts().join('\n').toStdString();
    EXPECT_TRUE(formstatus::passedCheck(conn(), key(kDistrictAttendance)));
}

TEST_F(StoredValuesCheck, CountyOfficeAttendanceNamesAValueItsBoxNoLongerTakes) {
    const StoredCase cases[] = {
        {"Th7hourADAElementary", 2150.5,
         "The data was saved, but it has not passed the edit check process: the value \"2150.5\" of line A-17 "
         "is not a whole number; its box takes whole numbers only.\r\n"
         "Type a value its box takes, then Check/Save again."},
        {"Grades712RemedialInstructionElementary", 5200.5,
         "The data was saved, but it has not passed the edit check process: the value \"5200.5\" of line C-2 "
         "is not a whole number; its box takes whole numbers only.\r\n"
         "Type a value its box takes, then Check/Save again."},
        {"Grades712RemedialInstructionElementary", 5200, nullptr},
    };
    // Each case starts from the demo's row with the one value changed.
    for (const StoredCase& c : cases) {
        conn().execute("UPDATE AttCoe SET Th7hourADAElementary = 2150, Grades712RemedialInstructionElementary = 0" +
                       where(kCountyOfficeAttendance));
        checkSaveOver<frmAttCoe>(kCountyOfficeAttendance, c);
    }
}

// A value of the form's child rows (the adult education allocation of the
// county office's attendance) holds the form's check back as its own do.
TEST_F(StoredValuesCheck, CountyOfficeAttendanceNamesAValueOfItsAllocationItsBoxNoLongerTakes) {
    const FormCase& f = kCountyOfficeAttendance;
    conn().execute("UPDATE AttCoe SET Th7hourADAElementary = 2150, Grades712RemedialInstructionElementary = 0" +
                   where(f));
    conn().execute("UPDATE AeCoe SET ADA = 1.555" + where(f) + " AND RES_SCHOOL_DISTRICT_ID = 99201");
    setStatusRow(f.formNo, f.district, 0, 1, "1, 0, 0, '2003-01-15 10:00:00', '2003-01-10 09:00:00'");
    useForm(f);
    frmAttCoe& w = open<frmAttCoe>();
    ui::MsgBoxScript::clear();
    type(QString::fromLatin1(f.typedColumn), "13");
    test::userClick(w.cmdEditCheck, w.cmdEditCheck->rect().center());
    EXPECT_DOUBLE_EQ(stored(f, f.typedColumn).toDouble(), 13.0);
    const QStringList shown = boxTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].contains("\"1.555\"")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("has more than 2 digits after its decimal point")) << shown[0].toStdString();
    EXPECT_EQ(state(f), formstatus::CheckState::ChangedSinceCheck);
    EXPECT_FALSE(formstatus::passedCheck(conn(), key(f)));
}

// The class size penalty window records its form as checked at every save:
// a stored row holding a value its box does not take keeps it unchecked. A
// value is held to the box of its row's grade (FRACTION_IN_SESSION is a K-3
// row's fraction, line A-3, and the grades 4-8 row's teachers, line B-2); the
// user saves the other tab's row.
TEST_F(StoredValuesCheck, TheClassSizePenaltySaveNamesAValueItsBoxNoLongerTakes) {
    const FormCase f{"BRL_SD_CSP_NEW", 24, 99203, "", true};
    const struct {
        const char* what;
        const char* stored;   // the row as an earlier import stored it
        const char* refusal;  // null: the save records the form as checked
    } cases[] = {
        {"fraction", "'K', 1, 25, 2.5, 1",
         "The data was saved, but it is not recorded as checked: row of Kindergarten, Less than Full Second Period, "
         "Average Class Enrollment Size 25, Fraction of period in session 1: the value \"2.5\" of line A-2 is not "
         "a whole number; its box takes whole numbers only.\r\nType a value its box takes, then Save again."},
        {"decimals", "'O', 0, 30, 3, 0.555",
         "The data was saved, but it is not recorded as checked: row of Grades 1-3, Full Second Period, "
         "Average Class Enrollment Size 30, Fraction of period in session 0.555: the value \"0.555\" of line A-3 "
         "has more than 2 digits after its decimal point; its box takes 2 at most.\r\nType a "
         "value its box takes, then Save again."},
        {"digits of a fraction", "'K', 1, 25, 2, 62.5",
         "The data was saved, but it is not recorded as checked: row of Kindergarten, Less than Full Second Period, "
         "Average Class Enrollment Size 25, Fraction of period in session 62.5: the value \"62.5\" of line A-3 "
         "has more than 1 digit before its decimal point; its box takes 1 at most.\r\nType a "
         "value its box takes, then Save again."},
        {"decimals of the teachers", "'F', 0, 1840, 0, 62.55",
         "The data was saved, but it is not recorded as checked: row of Grades 4-8, Full Second Period, "
         "Total number of pupils enrolled 1840, Total number of full-time equivalent classroom teachers 62.55: the value \"62.55\" of line B-2 "
         "has more than 1 digit after its decimal point; its box takes 1 at most.\r\nType a "
         "value its box takes, then Save again."},
        {"taken", "'K', 1, 25, 2, 1", nullptr},
        {"teachers taken", "'F', 0, 1840, 0, 62.5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::MsgBoxScript::clear();
        conn().execute("DELETE FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = 99203 AND PERIOD_ID = 1");
        conn().execute(QStringLiteral("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                      "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
                                      "FRACTION_IN_SESSION) VALUES (2002, 1, 99, 99203, 0, ") +
                       c.stored + QStringLiteral(")"));
        setStatusRow(f.formNo, f.district, 0, 1, "1, 0, 0, '2003-01-15 10:00:00', '2003-01-10 09:00:00'");
        clsGlobalParam& g = gParam();
        g.DistrictID = f.district;
        g.SchoolId = 0;
        g.LogonUserGroup = 3;
        g.UserGroup = 3;
        g.formname = "BRL_SD_CSP_NEW";
        g.FormNo = f.formNo;
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
        frmBRL_SD_CSP_NEW w;
        w.show();
        test::pump();
        ui::MsgBoxScript::clear();   // what the window says on opening
        // The row the user saves, on the tab the stored row does not stand on.
        const bool storedF = QString::fromLatin1(c.stored).startsWith(QLatin1String("'F'"));
        if (storedF) {
            // A grades 1-3 row of the full period.
            w.cboGrade->setCurrentIndex(1);
            w.cboGrade_Click();
            w.cboFullPeriod->setCurrentIndex(0);
            w.cboFullPeriod_Click();
            ui::MsgBoxScript::clear();   // "Click Add New to add a new record"
            test::userClick(w.cmdAddNew, w.cmdAddNew->rect().center());
            type(w.txtAVG_CLASS_ENROLL_SIZE, "24");
            type(w.txt_NO_CLASSES_SIZE, "3");
            test::userClick(w.cmdSave, w.cmdSave->rect().center());
        } else {
            // The grades 4-8 row.
            w.SSTabGrade->setCurrentIndex(1);
            w.SSTabGrade_Click();
            type(w.txt_NO_PUPILS_ENROLL, "120");
            type(w.txt_NO_FULLTIME_TEACHERS, "4");
            test::userClick(w.cmdSave2, w.cmdSave2->rect().center());
        }
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = 99203 AND "
                                               "PERIOD_ID = 1 AND ") +
                                (storedF ? QStringLiteral("GRADE = 'O' AND AVG_CLASS_ENROLL_SIZE = 24")
                                         : QStringLiteral("GRADE = 'F' AND AVG_CLASS_ENROLL_SIZE = 120")))
                      .toLong(),
                  1);
        const QStringList shown = boxTexts();
        if (!c.refusal) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
            EXPECT_EQ(state(f), formstatus::CheckState::Checked);
            continue;
        }
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_EQ(shown[0].toStdString(), c.refusal);
        EXPECT_NE(state(f), formstatus::CheckState::Checked);
    }
}

}  // namespace
}  // namespace pd
