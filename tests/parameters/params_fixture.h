/*
 * Gives a test its own program folder, global parameters and open database connection, and takes
 * them down afterwards. SetUp creates each global before it uses it, and runs the table statements
 * last because they need the open connection. The conn and stored helpers go through that shared
 * connection, so they work only between SetUp and TearDown. Message boxes are counted from a
 * script cleared at both ends, which keeps the counts of one test out of the next.
 */
#pragma once
// The demo working database with the forecasting copies of the parameter
// tables made as the forecasting switch makes them, a county office logon of
// fiscal year 2002, and helpers to read the stored rows and the boxes.

#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/ModeDatabases.h"
#include "parameters/ValuePairWindow.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace pd::test {

inline void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class ParamsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.DistrictID = 10991;
        g.SchoolId = 0;
        g.UserGroup = g.LogonUserGroup = 2;
        g.CountyName = "Demo County";
        g.FiscalYearText = "FY 2002-03";
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        for (const QString& s : actualTableStatements()) conn().execute(s);
    }
    void TearDown() override {
        // The hook outlives a test, and a lambda left in it could refer to locals of a test that
        // has ended.
        params::ValuePairWindow::setOpenHook({});
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    static double stored(const QString& sql, const db::Params& params = {}) {
        return conn().scalar(sql, params).toDouble();
    }
    // Null when the page's box of that name is not a NumericBox.
    static ui::NumericBox* box(params::ValuePairWindow& w, const QString& name) {
        return qobject_cast<ui::NumericBox*>(w.page()->box(name));
    }
    static int boxesWith(const QString& text) {
        int n = 0;
        for (const auto& b : ui::MsgBoxScript::shown())
            if (b.text.contains(text)) ++n;
        return n;
    }
    static int exceptionBoxes() {
        int n = 0;
        for (const auto& b : ui::MsgBoxScript::shown())
            if (b.title == QStringLiteral("Exception")) ++n;
        return n;
    }

    TempDir dir;
};

}  // namespace pd::test
