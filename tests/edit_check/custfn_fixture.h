#pragma once
// A working database built from db/schema, the session context of one LEA and
// the custom functions behind the engine's seam. Tests put rows into the tables
// a function reads (put), cell-map rows for the cells it reads (cell), then
// evaluate its token through an engine: truth() as a rule formula, value() as
// a computed-cell formula.

#include "TestSupport.h"

#include "edit_check/CustomFunctions.h"
#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/clsECheck.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace custfntest {

using Values = std::vector<std::pair<const char*, pd::Variant>>;

// Worksheet cells the functions read only through the cell map: a worksheet
// table of plain columns C1 to C40, and a table keyed by the fiscal year alone
// for the cells of form 1.
inline const char* kSheets = R"(
CREATE TABLE CellSheet (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG,
    C1 DOUBLE, C2 DOUBLE, C3 DOUBLE, C4 DOUBLE, C5 DOUBLE, C6 DOUBLE, C7 DOUBLE, C8 DOUBLE, C9 DOUBLE, C10 DOUBLE, C11 DOUBLE, C12 DOUBLE, C13 DOUBLE, C14 DOUBLE, C15 DOUBLE, C16 DOUBLE, C17 DOUBLE, C18 DOUBLE, C19 DOUBLE, C20 DOUBLE, C21 DOUBLE, C22 DOUBLE, C23 DOUBLE, C24 DOUBLE, C25 DOUBLE, C26 DOUBLE, C27 DOUBLE, C28 DOUBLE, C29 DOUBLE, C30 DOUBLE, C31 DOUBLE, C32 DOUBLE, C33 DOUBLE, C34 DOUBLE, C35 DOUBLE, C36 DOUBLE, C37 DOUBLE, C38 DOUBLE, C39 DOUBLE, C40 DOUBLE);
CREATE TABLE YearSheet (FISCAL_YEAR LONG, C1 DOUBLE, C2 DOUBLE, C3 DOUBLE, C4 DOUBLE, C5 DOUBLE);
)";

inline constexpr int kCounty = 19;
inline constexpr int kDistrict = 10199;
inline constexpr int kYear = 2002;

class CustFnTest : public ::testing::Test {
public:
    // Cell-map rows were added since the engines' metadata was loaded.
    static bool& mapChanged() {
        static bool changed = true;
        return changed;
    }

protected:
    void SetUp() override {
        pd::ui::MsgBoxScript::clear();
        pd::CustomFunctions::clear();
        pd::EngineSnapshot::resetShared();
        mapChanged() = true;

        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        const QString file = dir.path() + QStringLiteral("/Data/OVMLEA.db");
        ASSERT_TRUE(QFile::copy(templateDb(), file));
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        pd::createGlobalParam();
        pd::clsGlobalParam& g = pd::gParam();
        g.BasePath = dir.path();
        g.ReportYear = kYear;
        g.ReportPeriod = 3;
        g.CountyID = kCounty;
        g.DistrictID = kDistrict;
        g.SchoolId = 0;
        g.UserGroup = 3;
        g.FormNo = 61;
        pd::createGlobalAdoUtil();
        pd::installCustCalc();
    }

    void TearDown() override {
        for (const auto& b : pd::ui::MsgBoxScript::shown())
            if (b.title == QLatin1String("Exception") && b.answer == pd::ui::Answer::Abort)
                ADD_FAILURE() << "unexpected error box: " << b.text.toStdString();
        pd::CustomFunctions::clear();
        pd::EngineSnapshot::resetShared();
        pd::destroyGlobalAdoUtil();
        pd::destroyGlobalParam();
        pd::ui::MsgBoxScript::clear();
    }

    static pd::db::Connection& conn() { return pd::gAdoUtil().Conn(); }
    static void exec(const QString& sql, const pd::db::Params& p = {}) { conn().execute(sql, p); }

    // A charter school as its own user sees it: the context's school, which
    // the engine's key filter reads.
    static void charterSchool(int school) {
        pd::gParam().SchoolId = school;
        pd::gParam().UserGroup = 4;
    }
    // The working database every test starts from, built once: db/schema and
    // the plain worksheet tables.
    static QString templateDb() {
        static pd::test::TempDir folder;
        static const QString path = [] {
            const QString file = folder.file(QStringLiteral("template.db"));
            pd::test::buildWorkingDb(file, false);
            pd::db::Connection c;
            c.open(pd::test::connectionStringFor(file));
            c.executeScript(QString::fromLatin1(kSheets));
            c.close();
            return file;
        }();
        return path;
    }

    static void period(int p) { pd::gParam().ReportPeriod = p; }
    // The keys of a charter block grant record beyond the school's: its
    // district of residence, record type and form.
    static Values blockGrant(int type, Values more = {}, int residence = kDistrict) {
        more.push_back({"RES_COUNTY_ID", pd::Variant(kCounty)});
        more.push_back({"RES_SCHOOL_DISTRICT_ID", pd::Variant(residence)});
        more.push_back({"TYPE", pd::Variant(type)});
        bool form = false;
        for (const auto& [c, v] : more) form = form || QLatin1String(c) == QLatin1String("FORM_NO");
        if (!form) more.push_back({"FORM_NO", pd::Variant(45)});
        return more;
    }

    // A row of the table with the context's keys (FISCAL_YEAR, PERIOD_ID,
    // COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID), any of which the values may
    // override, and the given columns.
    static void put(const char* table, const Values& values, bool withSchool = true) {
        const pd::clsGlobalParam& g = pd::gParam();
        Values all = {{"FISCAL_YEAR", pd::Variant(g.ReportYear)},
                      {"PERIOD_ID", pd::Variant(g.ReportPeriod)},
                      {"COUNTY_ID", pd::Variant(g.CountyID)},
                      {"SCHOOL_DISTRICT_ID", pd::Variant(g.DistrictID)}};
        if (withSchool) all.push_back({"SCHOOL_ID", pd::Variant(g.SchoolId)});
        for (const auto& [col, v] : values) {
            bool replaced = false;
            for (auto& [c, old] : all)
                if (QString::fromLatin1(c).compare(QLatin1String(col), Qt::CaseInsensitive) == 0) {
                    old = v;
                    replaced = true;
                }
            if (!replaced) all.push_back({col, v});
        }
        QStringList cols, marks;
        pd::db::Params params;
        for (const auto& [c, v] : all) {
            cols << QLatin1String(c);
            marks << QStringLiteral("?");
            params.push_back(v);
        }
        exec(QStringLiteral("INSERT INTO ") + QLatin1String(table) + QStringLiteral(" (") + cols.join(',') +
                 QStringLiteral(") VALUES (") + marks.join(',') + QStringLiteral(")"),
             params);
    }

    // A cell-map row: page, line and column name the table's field.
    static void cell(const char* table, const char* field, int page, double line, const char* col = "A") {
        mapChanged() = true;
        exec("INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No) VALUES (?,?,?,?,?)",
             {pd::Variant(table), pd::Variant(field), pd::Variant(page), pd::Variant(line), pd::Variant(col)});
    }

    static void reloadMetadata() {
        if (!mapChanged()) return;
        pd::EngineSnapshot::resetShared();
        mapChanged() = false;
    }

    // The token as a rule formula and as a computed-cell formula, each on a
    // fresh engine that sees the cell-map rows added so far.
    static bool truth(const QString& token) {
        reloadMetadata();
        pd::clsECheck engine;
        return engine.EvaluateBooleanFormula(token);
    }
    static pd::Variant value(const QString& token) {
        reloadMetadata();
        pd::clsECheck engine;
        return engine.EvaluateCTFields(token);
    }
    static double number(const QString& token) { return value(token).toDouble(); }
    // The function's own result, as the dispatcher hands it to the engine.
    static pd::Variant raw(const QString& token) {
        reloadMetadata();
        pd::clsCustCalc calc;
        return calc.Calc(token);
    }

    static int exceptionBoxes(const QString& procedure = QString()) {
        int n = 0;
        for (const auto& b : pd::ui::MsgBoxScript::shown())
            if (b.title == QLatin1String("Exception") &&
                (procedure.isEmpty() || b.text.contains(QStringLiteral("Procedure: ") + procedure)))
                ++n;
        return n;
    }

    pd::test::TempDir dir;
};

}  // namespace custfntest
