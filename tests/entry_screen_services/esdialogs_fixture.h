/*
 * Gives each dialog test its own copy of a working database in a temporary folder, together with
 * the global state the dialogs read: district 99201, year 2002, period P-1. SetUp lays out the
 * folder, fills the context and then creates the shared ADO utility, whose connection the SQL
 * helpers use; TearDown destroys the two in reverse order. Message boxes are answered from a
 * script and recorded, so a test pushes its answers before the click and compares the texts
 * afterwards.
 */
#pragma once
// A working database with the demo county in a private program folder, the
// global session context and the shared connection on it, and scripted
// message boxes.

#include "TestSupport.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

namespace esd {

class DemoDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        pd::ui::MsgBoxScript::clear();
        layOutFromTemplate(dir.path());
        pd::createGlobalParam();
        pd::clsGlobalParam& g = pd::gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.PeriodText = "P-1";
        g.FiscalYearText = "FY 2002-03";
        g.CountyID = 99;
        g.CountyName = "Demo County";
        g.DistrictID = 99201;
        g.DistrictName = "Maple Run Elementary School District";
        g.DistrictType = "ELEMENTARY";
        g.UserGroup = 3;
        g.LogonUserGroup = 3;
        // Comes after BasePath is set, so that the utility finds the context already pointing at
        // this test's folder.
        pd::createGlobalAdoUtil();
        resetHandBack();
    }
    void TearDown() override {
        pd::destroyGlobalAdoUtil();
        pd::destroyGlobalParam();
        pd::ui::MsgBoxScript::clear();
        // Drops a region source that a test may have installed, since it would outlast the test.
        pd::setChosenLeaSelpaRegionSource({});
        resetHandBack();
    }
    // These variables are global to the process, so they are cleared before and after each test;
    // otherwise one dialog's result could satisfy the next test's checks.
    static void resetHandBack() {
        pd::gNewResCountyId = pd::gNewResDistrictId = pd::gNewSchoolId = 0;
        pd::gNewRecType = 0;
        pd::gNewSelpaDistId = pd::gNewSelpaDistSchoolId = pd::gNewSelpaAuId = 0;
        pd::gNewSelpaAuSchoolId = 0;
        pd::gCurrentTable.clear();
        pd::gNewRecMode = pd::gInfantTranType = pd::gInfantTrType = 0;
        pd::gCorrectionFormNo = pd::gCorrectionReasonCode = 0;
        pd::gCorrectionNote.clear();
    }
    // The program folder with a copy of a working database built once per run.
    static void layOutFromTemplate(const QString& root) {
        static pd::test::TempDir templateDir;
        // A static initialiser runs once, so the costly build happens on the first call and later
        // tests merely copy the file. templateDir is declared first because the lambda uses it.
        static const bool built = [] {
            pd::test::buildWorkingDb(templateDir.file("OVMLEA.db"));
            return true;
        }();
        (void)built;
        QDir r(root);
        // Data must exist before the copy below, as QFile::copy creates no folders.
        for (const char* sub : {"Data", "Import", "Export", "Help"}) r.mkpath(sub);
        QFile::copy(templateDir.file("OVMLEA.db"), r.filePath("Data/OVMLEA.db"));
    }
    static pd::db::Connection& conn() { return pd::gAdoUtil().Conn(); }
    static void exec(const QString& script) { conn().executeScript(script); }
    static int count(const QString& sql, const pd::db::Params& p = {}) {
        return conn().scalar(sql, p).toLong();
    }
    // Texts of the boxes shown since the last clear.
    static QStringList shownTexts() {
        QStringList out;
        for (const auto& b : pd::ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }
    static int exceptionBoxes() {
        int n = 0;
        for (const auto& b : pd::ui::MsgBoxScript::shown())
            if (b.title == QLatin1String("Exception")) ++n;
        return n;
    }
    // The rows of a set as "a|b|..." of the named columns, in order.
    static QStringList rows(pd::db::Recordset* rs, const QStringList& cols) {
        QStringList out;
        if (!rs || !rs->isOpen()) return out;
        if (rs->recordCount() == 0) return out;
        // Starts from the first row even if the set was already read through; an empty set has
        // returned above.
        rs->moveFirst();
        while (!rs->EOF()) {
            QStringList cells;
            for (const QString& c : cols) cells << pd::vb::strOrEmpty(rs->value(c));
            out << cells.join('|');
            rs->moveNext();
        }
        return out;
    }

    // As a member it outlives TearDown, so the folder object is still there when the ADO utility
    // is destroyed.
    pd::test::TempDir dir;
};

}  // namespace esd
