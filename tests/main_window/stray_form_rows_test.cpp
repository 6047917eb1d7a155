// Rows of a form stored under an LEA that has no such form (brought by an
// import, or kept after the directory changed the LEA: its charter type, its
// district's basic aid choice, a district mark), whatever the LEA's kind, the
// LEA's own school 0 included: the LEA's forms grid lists the form, a click on
// it names the rows in the words every export and import uses and counts each
// row it would remove, its child rows too; Yes removes them all, the status
// window's log says what went, and a form the LEA's list does not offer is no
// longer listed.

#include "navlea_fixture.h"

#include "foundation/FormHolders.h"
#include "foundation/frmStatus.h"
#include "main_window/RecordsetModel.h"
#include "platform/ui/MsgBox.h"

#include <QTextEdit>

using namespace pd;
using namespace pd::test;

namespace {

struct StrayCase {
    const char* what;
    const char* form;         // the catalog's FORM_NAME
    const char* table;        // its own table, as the schema names it
    int group;                // the logon's (and list's) kind of LEA
    int district, school;     // the LEA the rows stand under
    const char* name;         // the LEA's name in the grid
    // Rows of the demo, of any period, copied under the LEA into P-2: the
    // form's own table and each child table, by the demo's LEA.
    int fromDistrict, fromSchool;
    const char* child;        // a child table copied as well, or nullptr
    long rows;                // every row the removal takes
    bool offeredOtherwise;    // the LEA's forms list shows the form without the rows
    // The directory's change after the rows were typed (and any row planted
    // in P-1 to be copied), run first; or nullptr.
    const char* before = nullptr;
    bool childAlone = false;  // only the child table's rows are copied, the form's own row gone
};

const StrayCase kCases[] = {
    {"a unified block grant row under a county office charter school of type 1", "ATT_CS_BG_U", "ATT_CS_BG_U", 4, 10991,
     9900021, "Demo County Community Charter", 99203, 9900011, nullptr, 3, false},
    {"a charter basic aid row under a charter school of type 6 funded N", "CS_BA", "CS_BA", 4, 99203, 9900015,
     "Northstar Independent Charter", 99203, 9900011, nullptr, 1, true},
    {"basic aid choice rows under a district that did not choose basic aid", "ATT_SD_BS", "ATT_SD_BS", 3, 99201, 0,
     "Maple Run Elementary School District", 99202, 0, nullptr, 2, true},
    {"supplemental attendance rows under a district the directory does not mark for it", "ATT_SD_SUPP", "ATT_SD_SUPP", 3,
     99203, 0, "Willowbend Unified School District", 99202, 0, nullptr, 2, true},
    {"a high risk youth row under a district outside the program", "HIGHRISKYOUTH", "HighRiskYouth", 3, 99201, 0,
     "Maple Run Elementary School District", 10991, 0, nullptr, 1, true},
    {"a county office charter block grant row and its two ADA rows under the county office itself", "ATTCSBGCOE",
     "AttCsBgCoe", 2, 10991, 0, "Demo County Office of Education", 10991, 9900022, "AttCsBgCoeAda", 3, false},
    // The cases below change the directory; each LEA they change is one no
    // case above uses.
    {"the two ADA rows of a county office charter block grant alone, under a county office charter school whose "
     "district now fills in its basic aid",
     "ATTCSBGCOE", "AttCsBgCoe", 4, 10991, 9900021, "Demo County Community Charter", 10991, 9900022, "AttCsBgCoeAda", 2,
     false,
     "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 9900021",
     true},
    {"a cost pool row under a district that is no longer on a SELPA's list (its regions emptied), whose window opens "
     "for any LEA",
     "SECOSTPOOL", "SeCostPool", 3, 99202, 0, "Ridgecrest Union High School District", 99201, 0, nullptr, 1, false,
     "UPDATE OVM_LEAS SET SELPA_AU_REGION = NULL, SELPA_DISTRICTREGION = NULL WHERE SCHOOL_DISTRICT_ID = 99202 AND "
     "SCHOOL_ID = 0"},
    {"a ROC/P for handicapped persons row under an elementary district whose type the directory spells in small letters",
     "SE_SDCOE_ROCPH", "SE_SDCOE_ROCPH", 3, 99201, 0, "Maple Run Elementary School District", 99201, 0, nullptr, 1, true,
     "UPDATE OVM_LEAS SET DISTRICT_TYPE = 'Elementary' WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0;"
     "INSERT INTO SE_SDCOE_ROCPH (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, ADA_TOT) "
     "VALUES (99, 99201, 2002, 1, 0, 5)"},
};

class StrayFormRows : public NavLeaTest {
protected:
    db::Connection& c() { return gAdoUtil().Conn(); }

    // The demo's rows of the table under from, copied under the case's LEA into P-2.
    void copyRows(const QString& table, const StrayCase& k) {
        c().execute(QStringLiteral("DELETE FROM %1 WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = 2").arg(table),
                    {Variant(k.district), Variant(k.school)});
        c().executeScript(QStringLiteral("DROP TABLE IF EXISTS temp.r; CREATE TEMP TABLE r AS SELECT * FROM %1 WHERE "
                                         "SCHOOL_DISTRICT_ID = %2 AND SCHOOL_ID = %3 AND FISCAL_YEAR = 2002 AND PERIOD_ID = "
                                         "(SELECT MAX(PERIOD_ID) FROM %1 WHERE SCHOOL_DISTRICT_ID = %2 AND SCHOOL_ID = %3);"
                                         "UPDATE r SET SCHOOL_DISTRICT_ID = %4, SCHOOL_ID = %5, PERIOD_ID = 2;"
                                         "INSERT INTO %1 SELECT * FROM r; DROP TABLE r;")
                              .arg(table)
                              .arg(k.fromDistrict)
                              .arg(k.fromSchool)
                              .arg(k.district)
                              .arg(k.school));
    }

    long stored(const StrayCase& k) {
        long n = 0;
        for (const char* t : {k.childAlone ? nullptr : k.table, k.child})
            if (t)
                n += c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                               "FISCAL_YEAR = 2002 AND PERIOD_ID = 2")
                                    .arg(QString::fromLatin1(t)),
                                {Variant(k.district), Variant(k.school)})
                         .toLong();
        return n;
    }

    // The LEA's row of the LEA grid, made current.
    static void chooseLea(LeaTestMain& w, const StrayCase& k) {
        RecordsetModel* leas = w.dgLEAModel;
        int row = -1;
        for (int r = 0; leas && r < leas->rowCount(); ++r)
            if (leas->text(r, QStringLiteral("DISTRICT_ID")).toLong() == k.district &&
                leas->text(r, QStringLiteral("SCHOOL_ID")).toLong() == k.school)
                row = r;
        ASSERT_GE(row, 0) << "the LEA grid lists the LEA";
        w.dgLEA->selectRow(row);
        QApplication::processEvents();
        w.RefreshTopandBottomGrid(true);
        QApplication::processEvents();
    }

    // The case's rows planted, listed, asked about and removed.
    void walk(const StrayCase& k);
};

TEST_F(StrayFormRows, EachIsListedNamedCountedAndRemovedWithItsChildRowsAndTheLogSaysSo) {
    gParam().ReportPeriod = 2;
    gParam().PeriodText = "P-2";
    for (const StrayCase& k : kCases) {
        SCOPED_TRACE(k.what);
        walk(k);
    }
}

void StrayFormRows::walk(const StrayCase& k) {
    {
        if (k.before) c().executeScript(QString::fromLatin1(k.before));
        if (!k.childAlone) copyRows(QString::fromLatin1(k.table), k);
        if (k.child) copyRows(QString::fromLatin1(k.child), k);
        ASSERT_EQ(stored(k), k.rows);
        ASSERT_FALSE(formholders::leaHoldsForm(c(), k.form, 99, k.district, k.school, 2002));

        logOnAs(k.group, 99, k.district, k.school);
        gParam().SchoolName = k.school != 0 ? QString::fromLatin1(k.name) : QString();
        LeaTestMain w;
        w.show();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(chooseLea(w, k));
        const QString words = QStringLiteral("This entry screen is not applicable for %1:\nThe LEA 99-%2-%3 (%1) has no %4: "
                                             "the form is kept for ")
                                  .arg(QString::fromLatin1(k.name))
                                  .arg(k.district)
                                  .arg(k.school)
                                  .arg(formholders::holdersOf(c(), k.form).form);
        // Answered No, the rows stay; Yes removes every one of them.
        for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
            SCOPED_TRACE(answer == ui::Answer::Yes ? "Yes" : "No");
            const int row = formRow(w, k.form);
            ASSERT_GE(row, 0) << "the form is listed while rows of it are stored";
            ui::MsgBoxScript::clear();
            ui::MsgBoxScript::push(answer);
            w.formsModel()->setCurrentRow(row);
            w.dgFormsRowValue = static_cast<std::int16_t>(row);
            w.dgFormsColValue = -1;
            w.dgForms_Click();
            QApplication::processEvents();
            ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
            const QString text = ui::MsgBoxScript::shown().front().text;
            EXPECT_TRUE(text.startsWith(words)) << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral("\n%1 stored row(s) of it in P-2 go into no export. Remove them?").arg(k.rows)))
                << text.toStdString();
            EXPECT_EQ(stored(k), answer == ui::Answer::Yes ? 0 : k.rows);
        }
        // The removal's log names the LEA, the form and each table's rows.
        frmStatus* log = frmStatus::lastShown();
        ASSERT_NE(log, nullptr) << "the removal shows its log";
        const QString logText = log->txtStatus->toPlainText();
        EXPECT_TRUE(logText.startsWith("Stray Rows Removal.. Date & Time: ")) << logText.toStdString();
        EXPECT_TRUE(logText.contains(QStringLiteral("The LEA 99-%1-%2 (%3) has no ").arg(k.district).arg(k.school).arg(k.name)))
            << logText.toStdString();
        const QString counted = k.child ? QStringLiteral("Removed in P-2: %1 row(s) of %2, 2 row(s) of %3; %4 row(s) in all.")
                                              .arg(k.childAlone ? 0 : 1)
                                              .arg(QString::fromLatin1(k.form), QString::fromLatin1(k.child))
                                              .arg(k.rows)
                                        : QStringLiteral("Removed in P-2: %1 row(s) of %2; %1 row(s) in all.")
                                              .arg(k.rows)
                                              .arg(QString::fromLatin1(k.form));
        EXPECT_TRUE(logText.contains(counted)) << logText.toStdString();
        log->close();
        QApplication::processEvents();
        // Its status row holds no rows; the list offers the form only where
        // the LEA's kind lists it anyway.
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS s JOIN QTV_TRUV_FORMS f ON f.FORM_NO = s.FORM_NO WHERE "
                             "f.FORM_NAME = ? AND s.SCHOOL_DISTRICT_ID = ? AND s.SCHOOL_ID = ? AND s.PERIOD_ID = 2 AND "
                             "s.NUM_RECORD > 0",
                             {Variant(k.form), Variant(k.district), Variant(k.school)})
                      .toLong(),
                  0);
        ASSERT_NO_FATAL_FAILURE(chooseLea(w, k));
        EXPECT_EQ(formRow(w, k.form) >= 0, k.offeredOtherwise);
    }
}

}  // namespace
