/*
 * Gives each test a new program session in which message boxes, report previews and, after
 * useFakes, server calls are caught for inspection. A test sets the switches and rows of one
 * FakeServers object, calls the client function and then reads back the recorded arguments and
 * counts. The fake servers are made anew for each request and keep only a reference to that
 * object, so the records outlast them. Without useFakes the factories stay empty and the loader
 * works on the build's libraries. Much of the state is process-wide, so TearDown has to undo what
 * SetUp and the tests installed.
 */
#pragma once
// A working database of the demo county with its server configuration, the
// build's server libraries, fake validation and calculation servers for the
// counting and failure rules, and the error report caught instead of shown.

#include "TestSupport.h"

#include "edit_check/ErrorLog.h"
#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pd::test {

// One error row as the validation server returns it.
struct ErrRow {
    // The defaults fit the context that ClientTest::SetUp prepares (year 2002, period 2, county
    // 99, district 99201), so a test names only the fields it is about.
    QString type = QStringLiteral("E");
    QString field = QStringLiteral("FIELD_A");
    QString where = QStringLiteral("w1");
    QString line = QStringLiteral("A-1");
    QString line2 = QStringLiteral("A-001");
    QString column = QStringLiteral("A");
    QString message = QStringLiteral("message");
    QString table = QStringLiteral("ATT_SD");
    // The keys are Variants, not numbers, so that a row can also carry a null.
    Variant year = Variant(2002), period = Variant(2), county = Variant(99), district = Variant(99201),
            school = Variant(0);
    // The district of residence, 99202, differs from the reporting district, 99201, so a mix-up of
    // the two columns becomes visible.
    Variant formNo = Variant(21), resCounty = Variant(99), resDistrict = Variant(99202);
};

// What the fake servers saw, and what they do.
struct FakeServers {
    // Both counters go up on entry, so a call that then returns no row set or throws is counted
    // too.
    int validateCalls = 0;
    int calculateCalls = 0;
    // Written by the factories before they decide whether to hand out a server, so it holds the
    // last identifier asked for even when the answer was null.
    QString classId;
    QString connectionString;
    QString tableName;
    // Written by Validate only, and only when parameters were passed. Otherwise it keeps the
    // values of an earlier call, so check hadParams first.
    srv::ParamCollection params;
    bool hadParams = false;
    bool noValidateServer = false;
    bool noCalculateServer = false;
    // Makes Validate return a null pointer. That is a different case from an empty errors list,
    // which gives a row set without rows.
    bool returnNoErrorSet = false;
    std::vector<ErrRow> errors;
    // The calculation's work on the rows, its answer, and whether it throws
    // after the work.
    std::function<void(db::Recordset&)> calculateEdit;
    // Has no effect while calculateThrows is set, because the exception comes first.
    bool calculateAnswer = true;
    QString calculateFailure;   // the server's reason for a false answer
    bool calculateThrows = false;
};

// The error rows as a disconnected, in-memory row set (built over conn).
inline std::unique_ptr<db::Recordset> errorSet(db::Connection& conn, const std::vector<ErrRow>& rows) {
    // The table is rebuilt on each call, so it holds the rows of this call only. The insert below
    // names no columns: its twenty values must stay in the order of this definition.
    conn.executeScript(QStringLiteral(
        "DROP TABLE IF EXISTS FakeErrorRows;"
        "CREATE TABLE FakeErrorRows (FiscalYear LONG, PeriodID LONG, CountyID LONG, SchoolDistrictID LONG, "
        "School_ID LONG, Table_Name TEXT(30), FieldName TEXT(255), Where_Clause TEXT(255), "
        "Error_Check TEXT(70), Form_No LONG, Line_Name TEXT(50), Error_Msg TEXT(255), Error_Type TEXT(10), "
        "Where_Clause_Description TEXT(255), Res_County_ID LONG, Res_School_District_ID LONG, "
        "Line_Name2 TEXT(50), Caption TEXT(512), Column_No TEXT(10), Caption2 TEXT(255))"));
    // Some columns are derived from others: where "w1" gives the description "desc w1", and field
    // "FIELD_A" gives the caption "Caption of FIELD_A".
    for (const ErrRow& r : rows)
        conn.execute(QStringLiteral("INSERT INTO FakeErrorRows VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {r.year, r.period, r.county, r.district, r.school, Variant(r.table), Variant(r.field),
                      Variant(r.where), Variant(QStringLiteral("Range")), r.formNo, Variant(r.line),
                      Variant(r.message), Variant(r.type), Variant(QStringLiteral("desc ") + r.where), r.resCounty,
                      r.resDistrict, Variant(r.line2), Variant(QStringLiteral("Caption of ") + r.field),
                      Variant(r.column), Variant(QString())});
    auto rs = std::make_unique<db::Recordset>();
    // Ordering by rowid returns the rows in the order of the vector.
    rs->open(QStringLiteral("SELECT * FROM FakeErrorRows ORDER BY rowid"), conn);
    // Once disconnected, the set no longer depends on the table, which the next call drops.
    rs->disconnect();
    return rs;
}

// Records what the client passes in and answers with the rows of FakeServers::errors. It must not
// outlive the FakeServers object it refers to.
class FakeValidate : public srv::_clsValidate {
public:
    explicit FakeValidate(FakeServers& s) : m_s(s) {}
    void setConnectionString(const QString& cs) override { m_s.connectionString = cs; }
    QString ConnectionString() const override { return m_s.connectionString; }
    // A call here marks the test as failed but lets it run on. The getter below returns a null
    // text.
    void setPYConnectionString(const QString&) override { ADD_FAILURE() << "PYConnectionString set"; }
    QString PYConnectionString() const override { return QString(); }
    std::unique_ptr<db::Recordset> Validate(const QString& TableName, db::Recordset&,
                                            const srv::ParamCollection* Params) override {
        ++m_s.validateCalls;
        m_s.tableName = TableName;
        m_s.hadParams = Params != nullptr;
        if (Params) m_s.params = *Params;
        if (m_s.returnNoErrorSet) return nullptr;
        // The rows are built over the shared connection, so the global ado utility must still
        // exist when this runs.
        return errorSet(gAdoUtil().Conn(), m_s.errors);
    }
private:
    FakeServers& m_s;
};

// Runs the test's own calculateEdit on the rows it is given, which lets one class play both a
// working and a failing server.
class FakeCalculate : public srv::_clsCalculate {
public:
    explicit FakeCalculate(FakeServers& s) : m_s(s) {}
    void setConnectionString(const QString& cs) override { m_s.connectionString = cs; }
    QString ConnectionString() const override { return m_s.connectionString; }
    void setPYConnectionString(const QString&) override { ADD_FAILURE() << "PYConnectionString set"; }
    QString PYConnectionString() const override { return QString(); }
    // The order matters: the edit comes first, then the exception, then the answer. A failing call
    // has thus already changed the rows, and the client has something to undo.
    bool Calculate(const QString& TableName, db::Recordset& rows, const srv::ParamCollection* Params) override {
        ++m_s.calculateCalls;
        m_s.tableName = TableName;
        m_s.hadParams = Params != nullptr;
        if (m_s.calculateEdit) m_s.calculateEdit(rows);
        // The client shows this error as "Error 3021: No current record".
        if (m_s.calculateThrows) throw VbError(3021, QStringLiteral("No current record"));
        return m_s.calculateAnswer;
    }
    // An empty text means that the server gives no reason; the client then shows its general
    // sentence.
    QString LastFailure() const override { return m_s.calculateFailure; }
private:
    FakeServers& m_s;
};

// The working database under a program folder, the shared connection, the
// session context of a demo district in P-2, the loader on the build's
// libraries, and reports caught by the preview hook.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list of shown boxes is shared by the whole process, so leftovers of an earlier test
        // would spoil the counts.
        ui::MsgBoxScript::clear();
        openProgramSession(dir.path(), true);
        gParam().ReportYear = 2002;
        gParam().ReportPeriod = 2;
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        // Empty factories send requests for a server to the component loader, which the line above
        // has pointed at the build's libraries.
        setServerFactories({}, {});
        // With 0 the report layer behaves as if no printer were installed, whatever the machine
        // has. TearDown passes -1 to end the override.
        report::setPrinterInstalledOverride(0);
        // The hook keeps a pointer to this fixture, so TearDown must remove it before the fixture
        // is destroyed.
        rptErrorLog::setPreviewHook([this](rptErrorLog& r) { onPreview(r); });
        gValidationProgID.clear();
        gCalculationProgID.clear();

        // This context is an object separate from gParam(). Year and period are set in both and
        // have to agree.
        window.ReportYear = 2002;
        window.ReportPeriod = 2;
        window.CountyID = 99;
        window.DistrictID = 99201;
        // School 0 stands for the district as a whole.
        window.SchoolId = 0;
        window.FormNo = 21;
        window.formname = QStringLiteral("ATT_SD");
        window.FormDisplayTitle = QStringLiteral("School District Attendance Report");
        window.PeriodText = QStringLiteral("P-2");
        window.FiscalYearText = QStringLiteral("FY 2002-03");
    }

    void TearDown() override {
        rptErrorLog::setPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        // The factories from useFakes also point into this fixture and must not stay behind for
        // the next test.
        setServerFactories({}, {});
        restoreLibraryDir();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    // Every server call goes to the fakes.
    void useFakes() {
        // Both factories write into the same fake object, so one record covers validation and
        // calculation alike. A null answer plays a server that cannot be created.
        setServerFactories(
            [this](const QString& id) -> std::unique_ptr<srv::_clsValidate> {
                fake.classId = id;
                if (fake.noValidateServer) return nullptr;
                return std::make_unique<FakeValidate>(fake);
            },
            [this](const QString& id) -> std::unique_ptr<srv::_clsCalculate> {
                fake.classId = id;
                if (fake.noCalculateServer) return nullptr;
                return std::make_unique<FakeCalculate>(fake);
            });
        // SetUp leaves the identifiers empty. They are set directly here, so no configuration rows
        // are needed, but a later ComponentStatus overwrites them.
        gValidationProgID = QStringLiteral("Fake.clsValidate");
        gCalculationProgID = QStringLiteral("Fake.clsCalculate");
    }

    // A form's rows: one ATT_SD-like row per value.
    std::unique_ptr<db::Recordset> formRows(const std::vector<double>& values) {
        db::Connection& c = gAdoUtil().Conn();
        c.executeScript(QStringLiteral(
            "DROP TABLE IF EXISTS FakeForm;"
            "CREATE TABLE FakeForm (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, "
            "SCHOOL_ID LONG, LINE_NO LONG, AMOUNT DOUBLE, TOTAL DOUBLE, "
            "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LINE_NO))"));
        int line = 0;
        for (double v : values)
            c.execute(QStringLiteral("INSERT INTO FakeForm VALUES (2002, 2, 99, 99201, 0, ?, ?, NULL)"),
                      {Variant(++line), Variant(v)});
        // Unlike the set from errorSet, this one is not disconnected. A second call drops and
        // rebuilds the table beneath it, so keep to one set at a time.
        auto rs = gAdoUtil().getNewRecordSet();
        rs->open(QStringLiteral("SELECT * FROM FakeForm ORDER BY LINE_NO"), c);
        return rs;
    }

    // The Error_LOG rows, ordered, as "table|field|type|where" texts.
    QStringList logRows(const QString& extraWhere = QString()) {
        db::Recordset rs;
        // The extra text is placed between the table and the ordering, so it has to be a complete
        // WHERE clause. A row from seedLog has no Where_Clause and reads as "ATT_SD|DISTRICT|E|".
        rs.open(QStringLiteral("SELECT * FROM Error_LOG ") + extraWhere + QStringLiteral(" ORDER BY rowid"),
                gAdoUtil().Conn());
        QStringList out;
        // An empty log returns here, before moveFirst is called on a set without rows.
        if (rs.recordCount() == 0) return out;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext())
            out << vb::strOrEmpty(rs.value("Table_Name")) + "|" + vb::strOrEmpty(rs.value("Field_Name")) + "|" +
                       vb::strOrEmpty(rs.value("Error_Type")) + "|" + vb::strOrEmpty(rs.value("Where_Clause"));
        return out;
    }

    long logCount() { return gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Error_LOG")).toLong(); }

    // A row of an earlier check: table, LEA, year and period.
    void seedLog(const QString& table, int district, int school, int period, const QString& field) {
        // Year 2002, county 99 and type E are fixed; the other scope columns come from the
        // arguments. The field name serves as a label by which a test recognises the row in
        // logRows.
        gAdoUtil().Conn().execute(
            QStringLiteral("INSERT INTO Error_LOG (Fiscal_Year, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                           "Table_Name, Field_Name, Error_Type) VALUES (2002, ?, 99, ?, ?, ?, ?, 'E')"),
            {Variant(period), Variant(district), Variant(school), Variant(table), Variant(field)});
    }

    // Counts boxes, not occurrences: a box that holds the text twice adds 1.
    int boxesWith(const QString& text) const {
        int n = 0;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown())
            if (b.text.contains(text)) ++n;
        return n;
    }

    // Stands in for the preview window. It is virtual, and the hook calls it through the fixture,
    // so a derived test class can react differently. The counter covers all previews of a test,
    // while the lists keep only the last one.
    virtual void onPreview(rptErrorLog& r) {
        ++previews;
        previewTexts.clear();
        previewWhere.clear();
        // A report may come without a data source or with an empty one; previewWhere then stays
        // empty.
        db::Recordset* rows = r.dataSource();
        if (rows && rows->recordCount() > 0)
            for (rows->moveFirst(); !rows->EOF(); rows->moveNext())
                previewWhere << vb::strOrEmpty(rows->value("Where_Clause")) + "/" +
                                    vb::strOrEmpty(rows->value("Line_Name2"));
        lastPreviewPages = r.renderToPdf(dir.file(QStringLiteral("preview.pdf")));
        // The texts exist only once the report has been rendered, so this follows renderToPdf.
        previewTexts = r.layout().drawnTexts();
        // Here -1 means that no override cursor was active during the preview. The initial -2
        // means that there was no preview at all.
        previewCursor = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
    }

    TempDir dir;
    clsGlobalParam window;
    FakeServers fake;
    int previews = 0;
    int lastPreviewPages = 0;
    int previewCursor = -2;
    QStringList previewTexts;
    QStringList previewWhere;
};

}  // namespace pd::test
