#pragma once
// A working database without data for the worksheet calculation tests: the
// tests write the Param, Preload and form rows they need, open the worksheet
// table's rows as the batch does, and call the server's Calculate.

#include "TestSupport.h"

#include "calculation_server/clsCalculate.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace pd::test {

using Cols = std::initializer_list<std::pair<const char*, Variant>>;

class WorksheetCalcTest : public ::testing::Test {
protected:
    static constexpr int kYear = 2002, kPeriod = 1, kCounty = 99, kDistrict = 99201;

    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        s_path = s_dir->file("OVMLEA.db");
        buildWorkingDb(s_path, false);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        conn.open(connectionStringFor(s_path));
        for (const char* t : cleared()) conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        server.setConnectionString(connectionStringFor(s_path));
    }
    void TearDown() override {
        rows.reset();
        conn.close();
    }
    // Tables emptied before every case.
    virtual std::vector<const char*> cleared() const { return {"Param", "Preload", "DistrictLimitK12"}; }

    // Inserts a row of table: the given columns (keys are added where not given
    // for a keyed table; Param takes only its fiscal year).
    void insert(const char* table, Cols cols, bool keyed = true) {
        QStringList names;
        db::Params values;
        auto has = [&](const char* n) {
            for (const auto& c : cols)
                if (QString::fromLatin1(c.first).compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
            return false;
        };
        auto put = [&](const char* n, const Variant& v) {
            names << QLatin1String(n);
            values.push_back(v);
        };
        if (!has("Fiscal_Year")) put("Fiscal_Year", Variant(kYear));
        if (keyed) {
            if (!has("Period_ID")) put("Period_ID", Variant(kPeriod));
            if (!has("County_ID")) put("County_ID", Variant(kCounty));
            if (!has("School_District_ID")) put("School_District_ID", Variant(kDistrict));
            if (!has("School_ID")) put("School_ID", Variant(0));
        }
        for (const auto& c : cols) put(c.first, c.second);
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(QLatin1String(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
    }
    void param(Cols cols) { insert("Param", cols, false); }
    // The directory's row of an LEA in kYear, open (a school: a charter
    // school), so that its rows of a form held to the LEAs that have it are
    // rows the certified export carries; these databases hold no catalog row
    // of such a form, so the directory's row alone decides. Once per LEA.
    void openInDirectory(int district, int school = 0) {
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                    "SCHOOL_ID, LEA_TYPE, CHARTER_ID, STAT_TYPE) VALUES (?, ?, ?, ?, ?, ?, 'OPEN')"),
                     {Variant(kYear), Variant(kCounty), Variant(district), Variant(school), Variant(school ? 4 : 3),
                      Variant(QString::fromLatin1(school ? "Y" : "N"))});
    }

    // The district's directory row of kYear, open and in the high risk youth
    // program, as a county office's directory marks the districts that run
    // it: what holds the district's high risk youth rows (school 0) to it, so
    // that the worksheet reads them (without a catalog row of the form the
    // directory's row alone decides; with one, the program's mark).
    void inHighRiskYouthProgram(int district = kDistrict) {
        openInDirectory(district);
        conn.execute(QStringLiteral("UPDATE OVM_LEAS SET HighRiskYouth = -1 WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND "
                                    "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0"),
                     {Variant(kYear), Variant(kCounty), Variant(district)});
    }

    // n key rows of the worksheet table (schools 0 .. n-1), opened as the
    // batch opens them; the first row is current.
    db::Recordset& worksheet(const char* table, int n = 1) {
        conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (int i = 0; i < n; ++i) insert(table, {{"School_ID", Variant(i)}});
        rows = std::make_unique<db::Recordset>();
        rows->open(QStringLiteral("SELECT * FROM %1 ORDER BY School_ID").arg(QLatin1String(table)), conn);
        rows->moveFirst();
        return *rows;
    }

    bool calculate(const char* table) { return calculateOn(table, *rows); }
    bool calculateOn(const char* table, db::Recordset& on) { return server.Calculate(QLatin1String(table), on, nullptr); }
    // Calculate that must fail for want of the named state parameter (Param)
    // or preload value (Preload) of kYear, and say so.
    void expectMissingParameter(const char* table, const char* parameter, const char* kind = "state parameter") {
        EXPECT_FALSE(calculate(table)) << table;
        EXPECT_EQ(server.LastFailure(), QStringLiteral("The %1 %2 has no value for fiscal year %3.")
                                            .arg(QLatin1String(kind), QLatin1String(parameter))
                                            .arg(kYear))
            << table;
    }
    void expectMissingPreload(const char* table, const char* column) {
        expectMissingParameter(table, column, "preload value");
    }
    // Calculate that must fail for want of the LEA's Preload row of the year.
    void expectNoPreloadRow(const char* table, int lea = kDistrict) {
        EXPECT_FALSE(calculate(table)) << table;
        EXPECT_EQ(server.LastFailure(),
                  QStringLiteral("The preload values (Preload) have no row for %1 in fiscal year %2.").arg(lea).arg(kYear))
            << table;
    }
    Variant value(const char* column) const { return rows->value(QLatin1String(column)); }
    double number(const char* column) const { return rows->value(QLatin1String(column)).toDouble(); }

    db::Connection conn;
    srv::calculation::clsCalculate server;
    std::unique_ptr<db::Recordset> rows;
    inline static std::unique_ptr<TempDir> s_dir;
    inline static QString s_path;
};

}  // namespace pd::test
