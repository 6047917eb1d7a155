#pragma once
// A private program folder whose working database holds the schema (no demo
// data) plus the small form tables a test declares, the global session context
// and the shared connection on it, and scripted message boxes.

#include "TestSupport.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace entryfw {

// A district-attendance-like table, a table of every value kind, and the
// charter basic aid table; the two form tables stand in for the working
// database's own.
inline const char* kFormTables = R"(
DROP TABLE IF EXISTS ATT_SD;
CREATE TABLE ATT_SD (
    FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL DEFAULT 0,
    ELEM_X DOUBLE, HIGH_X DOUBLE, CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID));
CREATE TABLE KINDS (
    ID LONG NOT NULL PRIMARY KEY, NAME TEXT(20), AMT DOUBLE, RATE SINGLE, CUR CURRENCY,
    STAMP DATETIME, FLAG YESNO, CERT_KEY LONG, SMALL SHORT);
DROP TABLE IF EXISTS CS_BA;
CREATE TABLE CS_BA (
    FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL, AMT DOUBLE, CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
                 RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID));
)";

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        pd::ui::MsgBoxScript::clear();
        pd::test::layOutProgramFolder(dir.path(), false);
        pd::createGlobalParam();
        pd::clsGlobalParam& g = pd::gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.DistrictID = 99201;
        g.SchoolId = 0;
        g.UserGroup = 3;
        g.LogonUserGroup = 3;
        g.FormNo = 21;
        g.formname = "ATT_SD";
        pd::createGlobalAdoUtil();
        conn().executeScript(QString::fromLatin1(kFormTables));
    }
    void TearDown() override {
        pd::destroyGlobalAdoUtil();
        pd::destroyGlobalParam();
        pd::ui::MsgBoxScript::clear();
    }
    static pd::db::Connection& conn() { return pd::gAdoUtil().Conn(); }
    static void exec(const QString& sql, const pd::db::Params& p = {}) { conn().execute(sql, p); }
    static pd::Variant scalar(const QString& sql, const pd::db::Params& p = {}) {
        return conn().scalar(sql, p);
    }
    static std::unique_ptr<pd::db::Recordset> read(const QString& sql) {
        auto rs = std::make_unique<pd::db::Recordset>();
        rs->open(sql, conn());
        rs->disconnect();
        return rs;
    }
    // A context for the district 99201 of county 99, P-1 2002-03, form 21.
    static pd::clsGlobalParam districtContext() {
        pd::clsGlobalParam c;
        pd::gParam().CopyTo(c);
        return c;
    }
    static int exceptionBoxes() {
        int n = 0;
        for (const auto& b : pd::ui::MsgBoxScript::shown()) n += b.title == QLatin1String("Exception");
        return n;
    }
    pd::test::TempDir dir;
};

}  // namespace entryfw
