/*
 * Gives each test a freshly built database and a session pointing at one district's row in it.
 * SetUp clears process-wide state, writes the tables over a short-lived connection, fills in the
 * session context and only then creates the shared connection, through which the starting rows are
 * inserted. The static helpers use that shared connection too, so they work only between its
 * creation and TearDown. TearDown first checks the message boxes shown, then dismantles the
 * session, engines before the connection.
 */
#pragma once
// A private working database holding the cell map, the rule, message and log
// tables and a few tiny form tables, the session context and the shared
// connection on it. Tests add the rules they need before they make an engine.

#include "TestSupport.h"

#include "edit_check/CustomFunctions.h"
#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsECheck.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace enginetest {

// Form tables: a district form (keys year, period, county, district, school),
// a parameter table keyed by the year alone, the cost pool (a text key) and
// the two tables the drop rules of forms 95 and 100 read.
inline const char* kFormTables = R"(
CREATE TABLE HighRiskYouth (
    FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL,
    AMT DOUBLE, CNT DOUBLE, NAME TEXT(20), FLAG TEXT(5), EMPTYF DOUBLE, ZERO DOUBLE, TOTAL DOUBLE, TRIPLE DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID));
CREATE TABLE PARAM (FISCAL_YEAR LONG NOT NULL PRIMARY KEY, RATE DOUBLE);
CREATE TABLE SeCostPool (
    FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, SelpaLocation LONG NOT NULL,
    LicenseNumber TEXT(20) NOT NULL, name TEXT(40), AMT DOUBLE, TotalNonPubSinglePlace DOUBLE,
    StudentPlacementDate DATETIME,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SelpaLocation,
                 LicenseNumber));
CREATE TABLE RocpSchool (
    FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG,
    ROP LONG, ROP_DISTRICT LONG, TotalGrades9to12ADASmallHighSchool DOUBLE);
CREATE TABLE InfantFunding (
    FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, AMT DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID));
)";

// Googletest makes a new object of this class for each test, so every test has its own directory
// and database file and can alter rows freely.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Boxes, custom functions, the log viewer and the engine snapshot are shared by the whole
        // process, so they are reset here as well as in TearDown.
        pd::ui::MsgBoxScript::clear();
        pd::CustomFunctions::clear();
        pd::setErrorLogViewer(nullptr);
        pd::EngineSnapshot::resetShared();

        // Opening a file for writing does not create its folder, so this comes first.
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        // Only the base path is handed to the session below, so the shared connection has to
        // arrive at this same file from it.
        const QString file = dir.path() + QStringLiteral("/Data/OVMLEA.db");
        {
            // The block ends this connection before the shared one is created on the same file.
            pd::db::Connection c;
            QFile(file).open(QIODevice::WriteOnly);
            c.open(pd::test::connectionStringFor(file));
            for (const char* script : {"030_table_info.sql", "110_edit_check.sql"}) {
                QFile f(pd::test::sourceDir() + QStringLiteral("/db/schema/") + QLatin1String(script));
                // A failed ASSERT leaves SetUp at once, and googletest then skips the test body.
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script;
                c.executeScript(QString::fromUtf8(f.readAll()));
            }
            c.executeScript(QString::fromLatin1(kFormTables));
            c.close();
        }
        pd::createGlobalParam();
        // A reference, so the assignments below change the shared session context itself.
        pd::clsGlobalParam& g = pd::gParam();
        g.BasePath = dir.path();
        // Year, period, county, district and school together form the key of the row holding AMT
        // 10. row() writes the last three as constants, so a change here needs one there.
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99201;
        g.SchoolId = 0;
        g.UserGroup = 3;
        // The session's form number differs from the page number 49 that cell references use for
        // the same table.
        g.FormNo = 61;
        g.formname = QStringLiteral("HighRiskYouth");
        pd::createGlobalAdoUtil();

        // The messages.
        exec("INSERT INTO ERROR_MSGS VALUES (1, 'Amount is wrong', 'Enter the right amount')");
        exec("INSERT INTO ERROR_MSGS VALUES (2, 'Must be #P1# and not less than #P1#', '')");
        // Messages 3 and 4 differ only in the remedy, which decides whether a rule's own text
        // replaces the marker.
        exec("INSERT INTO ERROR_MSGS VALUES (3, '***Free Hand Error Message', NULL)");
        exec("INSERT INTO ERROR_MSGS VALUES (4, '***Free Hand Error Message', 'Call us')");

        // The cell map of form 49 (HighRiskYouth) and of form 1 (PARAM).
        cell("HighRiskYouth", "AMT", 49, 1, "A", "A-1", "Amount");
        cell("HighRiskYouth", "CNT", 49, 2, "A", "A-2", "Count");
        cell("HighRiskYouth", "NAME", 49, 3, "A", "A-3", "Name");
        cell("HighRiskYouth", "FLAG", 49, 4, "A", "A-4", "Flag");
        cell("HighRiskYouth", "EMPTYF", 49, 5, "A", "A-5", "Empty");
        cell("HighRiskYouth", "ZERO", 49, 6, "A", "A-6", "Zero");
        // A computed cell: its formula gives 10 + 4 = 14 for the current row. row() leaves TOTAL
        // and TRIPLE unset, so both start as Null. The line number is fractional, which is why
        // cell() takes a double.
        cell("HighRiskYouth", "TOTAL", 49, 21.01, "B", "A-21.01", "Total", "49:1:A + 49:2:A", 2);
        cell("HighRiskYouth", "TRIPLE", 49, 22, "A", "A-22", "Triple", "49:2:A * 3", 1);
        cell("PARAM", "RATE", 1, 5, "A", "L-5", "Rate");
        cell("SeCostPool", "AMT", 100, 1, "A", "C-1", "Cost");
        cell("InfantFunding", "AMT", 102, 1, "A", "I-1", "Infants");

        // The LEA's row now, and in the periods the prefixes read.
        row(2002, 2, 10, 4, "ABC", "No");
        // Each period has an amount of its own, so a value read from the wrong period shows up in
        // the result.
        row(2001, 2, 20);
        row(2001, 3, 30);
        row(2001, 1, 40);
        row(2002, 1, 50);
        // Another district, same year and period.
        exec("INSERT INTO HighRiskYouth (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, AMT) "
             "VALUES (2002, 2, 99, 99202, 0, 999)");
        exec("INSERT INTO PARAM VALUES (2002, 0.0475)");
        exec("INSERT INTO PARAM VALUES (2001, 0.04)");
    }

    void TearDown() override {
        // Must run before the boxes are cleared below. A test that expects an exception box queues
        // another answer, such as Ignore, to stay clear of this failure.
        for (const auto& b : pd::ui::MsgBoxScript::shown())
            if (b.title == QLatin1String("Exception") && b.answer == pd::ui::Answer::Abort)
                ADD_FAILURE() << "unexpected error box: " << b.text.toStdString();
        // Engines go first, while the connection and the session context still exist.
        pd::destroySessionEngines();
        pd::setErrorLogViewer(nullptr);
        pd::CustomFunctions::clear();
        pd::EngineSnapshot::resetShared();
        pd::destroyGlobalAdoUtil();
        pd::destroyGlobalParam();
        pd::ui::MsgBoxScript::clear();
    }

    static pd::db::Connection& conn() { return pd::gAdoUtil().Conn(); }
    static void exec(const QString& sql, const pd::db::Params& p = {}) { conn().execute(sql, p); }
    static pd::Variant scalar(const QString& sql, const pd::db::Params& p = {}) {
        return conn().scalar(sql, p);
    }

    static void cell(const QString& table, const QString& field, int page, double line, const QString& col,
                     const QString& lineName, const QString& caption, const QString& formula = QString(),
                     int order = 0) {
        // An omitted formula is a null QString and is stored as NULL; an empty but non-null string
        // would be stored as text.
        exec("INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, "
             "CT_Fields, LINE_ORDER) VALUES (?,?,?,?,?,?,?,?,?)",
             {pd::Variant(table), pd::Variant(field), pd::Variant(page), pd::Variant(line), pd::Variant(col),
              pd::Variant(lineName), pd::Variant(caption),
              formula.isNull() ? pd::Variant::null() : pd::Variant(formula), pd::Variant(order)});
    }

    static void row(int year, int period, double amt, pd::Variant cnt = pd::Variant::null(),
                    pd::Variant name = pd::Variant::null(), pd::Variant flag = pd::Variant::null()) {
        // EMPTYF is NULL and ZERO is 0 in every row made here, which the tests use to tell a
        // missing value from a zero.
        exec("INSERT INTO HighRiskYouth (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, AMT, CNT, "
             "NAME, FLAG, EMPTYF, ZERO) VALUES (?,?,99,99201,0,?,?,?,?,NULL,0)",
             {pd::Variant(year), pd::Variant(period), pd::Variant(amt), cnt, name, flag});
    }

    // A rule row of TABLE_EC.
    static void rule(const QString& table, const QString& field, int order, const QString& kind,
                     const pd::Variant& p1 = pd::Variant::null(), int msgNo = 1,
                     const pd::Variant& p7 = pd::Variant::null(), const pd::Variant& p6 = pd::Variant::null(),
                     const pd::Variant& p2 = pd::Variant::null(), const pd::Variant& p8 = pd::Variant::null()) {
        // Arguments arrive in the order p1, message number, p7, p6, p2, p8 and are put back in
        // column order here.
        exec("INSERT INTO TABLE_EC (Table_Name, Field_Name, Check_Order, Error_Check, Param1, Param2, Param6, "
             "Param7, Param8, Error_Msg_No) VALUES (?,?,?,?,?,?,?,?,?,?)",
             {pd::Variant(table), pd::Variant(field), pd::Variant(order), pd::Variant(kind), p1, p2, p6, p7, p8,
              pd::Variant(msgNo)});
    }

    // Counts boxes since the script was last cleared. An empty procedure counts every exception
    // box, otherwise only those whose text contains the name.
    static int exceptionBoxes(const QString& procedure = QString()) {
        int n = 0;
        for (const auto& b : pd::ui::MsgBoxScript::shown())
            if (b.title == QLatin1String("Exception") && (procedure.isEmpty() || b.text.contains(procedure))) ++n;
        return n;
    }

    // Outlives TearDown, so the shared connection is gone before the directory object is
    // destroyed.
    pd::test::TempDir dir;
};

}  // namespace enginetest
