#pragma once
// A program folder with the demo working database, a connection to it and an
// export request for a district user of the demo county (99, district 99201).

#include "TestSupport.h"

#include "exchange/CertifiedExport.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace pd::test {

// No box of any form: every value its column's type holds passes, for a test
// of what the imports do besides holding values to the forms' boxes.
inline std::optional<EntryBox> noEntryBoxes(const QString&, const QString&) { return std::nullopt; }

// The imports' entry boxes as a test declares them, for the object's lifetime.
struct ScopedEntryBoxes {
    explicit ScopedEntryBoxes(EntryBoxSource boxes) { setEntryBoxSource(std::move(boxes)); }
    ~ScopedEntryBoxes() { setEntryBoxSource({}); }
    ScopedEntryBoxes(const ScopedEntryBoxes&) = delete;
    ScopedEntryBoxes& operator=(const ScopedEntryBoxes&) = delete;
};

// Every row of a statement as text, its cells joined by "|" (Null as
// "<null>"), for comparing databases.
inline QStringList dumpRows(db::Connection& c, const QString& sql, const db::Params& params = {}) {
    QStringList out;
    for (const auto& row : exchange::queryRows(c, sql, params).rows) {
        QStringList cells;
        for (const Variant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : vb::strOrEmpty(v));
        out << cells.join('|');
    }
    return out;
}

class ExchangeTest : public ::testing::Test {
protected:
    TempDir root;
    db::Connection working;

    void SetUp() override {
        layOutProgramFolderFromCopy(root.path());
        working.open(connectionStringFor(dbPath()));
    }
    void TearDown() override { working.close(); }

    QString dbPath() const { return root.file("Data/OVMLEA.db"); }
    QString exportDir() const { return root.file("Export"); }

    long count(const QString& sql, const db::Params& p = {}) { return working.scalar(sql, p).toLong(); }

    // The stored rows of a table for the condition as an ASCII form file of
    // the table (named as the file names it) holds them, made by hand: a
    // header of the column names, then each row.
    QByteArray asciiFileOfRows(const QString& fileTable, const QString& table, const QString& where, const db::Params& p) {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where, working, p);
        QStringList header{fileTable};
        for (int i = 0; i < rs.fieldCount(); ++i) header << rs.fieldInfo(i).name;
        QByteArray out = header.join(QLatin1Char(',')).toLatin1() + "\r\n";
        for (; !rs.EOF(); rs.moveNext()) {
            QStringList values{fileTable};
            for (int i = 0; i < rs.fieldCount(); ++i) values << vb::strOrEmpty(rs.field(i).value());
            out += values.join(QLatin1Char(',')).toLatin1() + "\r\n";
        }
        return out;
    }

    // A new database at path, of the scripted schema, with the tables named
    // declared as the working database declares them (empty), open on f with
    // the working database attached as "w", for a test to make a file of.
    void openFileLikeWorking(db::Connection& f, const QString& path, const QStringList& tables) {
        QFile::remove(path);
        makeScriptedDb(path);
        f.open(connectionStringFor(path));
        f.execute("ATTACH ? AS w", {Variant(dbPath())});
        for (const QString& table : tables)
            f.execute(working.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                                     {Variant(table)})
                          .toString());
    }

    // A status row of form 21 for an LEA of county 99, 2002 P-1. A passing row
    // has records, no errors and an edit check after its last change.
    void status(int district, int school, const Variant& records, const Variant& errors, const QString& checked,
                const QString& modified, const QString& corrected = QStringLiteral("No"), int form = 21) {
        working.execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                        "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                        "LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, LAST_EXPORT_DATE, PY_FORMS_CORRECTED) "
                        "VALUES (?, 99, ?, ?, 2002, 1, 6699, ?, ?, 0, ?, ?, '2002-11-01 08:00:00', ?)",
                        {Variant(form), Variant(district), Variant(school), records, errors,
                         checked.isEmpty() ? Variant::null() : Variant(checked),
                         modified.isEmpty() ? Variant::null() : Variant(modified), Variant(corrected)});
    }

    // A passing status row of a form for an LEA of county 99 in 2002: checked
    // after its last change, with no errors.
    void passingStatus(int form, int district, int school, int period, long records = 1) {
        working.execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                        "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                        "LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_FORMS_CORRECTED) VALUES (?, 99, ?, ?, 2002, ?, "
                        "6699, ?, 0, 0, '2003-03-02 10:00:00', '2003-03-01 09:00:00', 'No')",
                        {Variant(form), Variant(district), Variant(school), Variant(period),
                         Variant(static_cast<std::int32_t>(records))});
    }

    static exchange::ExportLea lea(const QString& district, const QString& school = QStringLiteral("0000000"),
                                   const QString& type = QStringLiteral("3")) {
        exchange::ExportLea l;
        l.districtId = district;
        l.schoolId = school;
        l.countyId = QStringLiteral("99");
        l.corrected = QStringLiteral("No");
        l.leaType = type;
        return l;
    }
    static exchange::ExportProgram attSd() {
        return {QStringLiteral("School District Attendance"), QStringLiteral("21"), QStringLiteral("ATT_SD"),
                QStringLiteral("No"), QStringLiteral("3")};
    }

    exchange::CertifiedExportRequest districtRequest() {
        exchange::CertifiedExportRequest r;
        r.bSelected = true;
        r.session.LogonUserGroup = 3;
        r.session.UserGroup = 3;
        r.session.ReportYear = 2002;
        r.session.ReportPeriod = 1;
        r.session.CountyID = 99;
        r.session.DistrictID = 99201;
        r.session.Username = QStringLiteral("Ines O'Brathwick");
        r.session.UserPhone = QStringLiteral("8005550111");
        r.session.UserFax = QStringLiteral("8005550118");
        r.session.UserEMail = QStringLiteral("ibrathwick@maplerun.demo.example");
        r.logon = {99, 99201, 0};
        r.leas = {lea("99201")};
        r.programs = {attSd()};
        r.programFolder = root.path();
        r.exportTime = QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22));
        r.password = QStringLiteral("test password");
        r.limits = db::sealed::Limits::minimal();
        return r;
    }

    // The county office's export of one program for one LEA, 2002, in the period.
    exchange::CertifiedExportRequest countyOfficeRequest(int period, const exchange::ExportLea& one,
                                                         const exchange::ExportProgram& program) {
        exchange::CertifiedExportRequest r = districtRequest();
        r.session.ReportPeriod = period;
        r.session.LogonUserGroup = 2;
        r.session.UserGroup = 2;
        r.bSelected = false;
        r.logon = {99, 10991, 0};
        r.leas = {one};
        r.programs = {program};
        return r;
    }

    // The demo SELPA's logon (Corwin Ashdale, 99301), its All export of P-1;
    // no LEAs or programs yet.
    exchange::CertifiedExportRequest selpaRequest() {
        exchange::CertifiedExportRequest r = districtRequest();
        r.bSelected = false;
        r.session.LogonUserGroup = r.session.UserGroup = 5;
        r.session.DistrictID = 99301;
        r.session.Username = QStringLiteral("Corwin Ashdale");
        r.session.UserEMail = QStringLiteral("cashdale@selpa.demo.example");
        r.session.AURegion = QStringLiteral("9901");
        r.logon = {99, 99301, 0};
        r.leas.clear();
        r.programs.clear();
        return r;
    }

    // A district's file of form 93 alone (Willowbend, 99203, 2002 P-1, with
    // its answers): the form's one row is of a school of the district, which
    // a file of an earlier export leaves out.
    exchange::CertifiedExportResult exportWillowbendsForm93() {
        working.executeScript(
            "DELETE FROM DistSchlLimitK12;"
            "INSERT INTO DistSchlLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, CERT_KEY) "
            "VALUES (2002, 1, 99, 99203, 9900011, 1, 31);"
            "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, Qn1Comments) "
            "VALUES (99, 99203, 0, 2002, 1, 1, 'Willowbend answers');");
        passingStatus(93, 99203, 0, 1);
        auto r = districtRequest();
        r.logon = {99, 99203, 0};
        r.session.DistrictID = 99203;
        r.leas = {lea("99203")};
        r.programs = {{"Small School District Revenue Limit K-12", "93", "DISTSCHLLIMITK12", "No", "3"}};
        r.exportTime = QDateTime(QDate(2002, 12, 18), QTime(8, 0, 0));
        return exchange::runCertifiedExport(r, working);
    }

    static exchange::LogonIds LogonAt(std::int32_t county, std::int32_t district, std::int32_t school = 0) {
        return {county, district, school};
    }

    QStringList exportFolderEntries() const {
        return QDir(exportDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

}  // namespace pd::test
