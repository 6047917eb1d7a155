/*
 * Sets the global parameters to one district, year and period, then lets each case insert class
 * rows under those same keys. The keys stand both as globals in SetUp and as literals in the
 * INSERT, so the two must change together.
 */
#pragma once
// The demo unified district's P-2 class size penalty form, emptied of its
// demo rows: each case adds the class rows it needs.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace pd::test {

class ClassSizeDistrictTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99203;
        g.SchoolId = 0;
        g.LogonUserGroup = 3;
        g.UserGroup = 3;
        g.formname = "BRL_SD_CSP_NEW";
        g.FormNo = 24;
        // A span of 0 to 12 opens every tab; window cases narrow it before opening.
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
        removeSmallSchoolDemoRows(conn());
    }
    void TearDown() override {
        test::ProgramFolderTest::TearDown();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    // Class rows of the district's P-2 form.
    struct ClassRow {
        // K is kindergarten, O grades 1-3, F grades 4-8.
        const char* grade;
        // Reads inverted: 0 means full period, 1 less than full.
        int full;
        // An F row holds pupils in size and teachers in fraction: 300 and 12.5 print 24.0.
        double size, classes, fraction;
    };
    // Writes past the window, so CERT_KEY stays empty and no check is recorded, as after an
    // import.
    static void addRows(const std::vector<ClassRow>& rows) {
        for (const ClassRow& r : rows)
            conn().execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                           "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION) "
                           "VALUES (2002, 2, 99, 99203, 0, ?, ?, ?, ?, ?)",
                           {Variant(QString::fromLatin1(r.grade)), Variant(r.full), Variant(r.size),
                            Variant(r.classes), Variant(r.fraction)});
    }
};

}  // namespace pd::test
