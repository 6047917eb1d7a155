// The ASCII import: a file of stored rows imports back with the same rows and
// keys; malformed files are refused whole and change nothing; the overwrite
// question and its standing answers; the status rows it writes.
#include "ascii_fixture.h"
#include "exchange_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormWindowDecl.h"
#include "exchange/AsciiExport.h"
#include "exchange/AsciiLine.h"
#include "exchange/ImportedValues.h"
#include "exchange/frmImportAscii.h"
#include "foundation/frmMessageBox.h"
#include "foundation/frmStatus.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace pd::test {
namespace {

using exchange::checkAsciiFormFile;
using exchange::saveAsciiFormFile;

const QString kAttSdWhere = QStringLiteral(" FROM ATT_SD WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1 ");

QString quotedValue(const QString& v) {
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\r')) && !v.contains(QLatin1Char('\n')))
        return v;
    return QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

class AsciiImport : public AsciiSession {
protected:
    // The stored rows as an ASCII form file writes them.
    QByteArray fileOf(const QString& table, const QString& where) {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT *") + where + QStringLiteral(" ORDER BY SCHOOL_DISTRICT_ID"), conn());
        QStringList header{table};
        for (int i = 0; i < rs.fieldCount(); ++i) header << rs.fieldInfo(i).name;
        QByteArray out = header.join(QLatin1Char(',')).toLatin1() + "\r\n";
        for (; !rs.EOF(); rs.moveNext()) {
            QStringList values{table};
            for (int i = 0; i < rs.fieldCount(); ++i) values << quotedValue(vb::strOrEmpty(rs.field(i).value()));
            out += values.join(QLatin1Char(',')).toLatin1() + "\r\n";
        }
        return out;
    }
    exchange::AsciiSaveResult import(const QByteArray& bytes, exchange::AsciiOverwriteQuestion ask = {}) {
        const exchange::AsciiCheckResult checked = checkAsciiFormFile(conn(), bytes, scope);
        EXPECT_TRUE(checked.accepted) << checked.reason.toStdString();
        return saveAsciiFormFile(conn(), checked, scope, ask ? ask : [](const QString&, const QString&) { return 1; });
    }
};

TEST_F(AsciiImport, StoredRowsImportBackWithTheSameRowsKeysAndStatus) {
    // A first import gives the stored rows their record keys.
    ASSERT_TRUE(import(fileOf(QStringLiteral("ATT_SD"), kAttSdWhere)).saved);
    const QStringList before = rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID"));
    ASSERT_EQ(before.size(), 3);
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);

    const exchange::AsciiSaveResult r = import(file);
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.copied, 3);
    EXPECT_EQ(r.overwritten, 0);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_TRUE(r.groupLog.startsWith(QStringLiteral("Import Group: School District Attendance\r\n\tNumber of Records Skipped     = 0\r\n")));
    const QStringList after = rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID"));
    EXPECT_EQ(after.join("\n").toStdString(), before.join("\n").toStdString());

    // Each district's status row holds its one row and their group key.
    const QStringList status = rowsOf(QStringLiteral(
        "SELECT SCHOOL_DISTRICT_ID, NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE IS NULL FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 "
        "AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND COUNTY_ID = 99 AND SCHOOL_ID = 0 ORDER BY SCHOOL_DISTRICT_ID"));
    EXPECT_EQ(status, (QStringList{"99201|1|0|1", "99202|1|0|1", "99203|1|0|1"}));
    const Variant key = conn().scalar(QStringLiteral(
        "SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 1"));
    const Variant rowKey = conn().scalar(QStringLiteral("SELECT CERT_KEY") + kAttSdWhere + QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201"));
    EXPECT_EQ(key.toLong(), certkey::crc(QString::number(rowKey.toLong())));
}

// An attendance import clears the check results of the imported districts'
// other forms of the period that hold records, and of nothing else.
TEST_F(AsciiImport, ImportedDistrictsLoseTheCheckResultsOfTheirOtherForms) {
    const QString insert = QStringLiteral(
        "INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
        "NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) VALUES (?, 99, ?, 0, 2002, ?, ?, 3, 2, '2002-10-01 00:00:00')");
    const struct {
        int form, district, period, records;
        const char* after;  // NUM_ERROR, NUM_WARNING, whether checked
    } cases[] = {
        {110, 99201, 1, 1, "||0"},  // an imported district's form with records: no counts, no check
        {95, 99203, 1, 4, "||0"},
        {112, 99202, 1, 0, "||0"},    // no records: nothing to read, no check kept either
        {110, 99201, 2, 1, "3|2|1"},  // another period
        {111, 99299, 1, 1, "3|2|1"},  // a district not in the file
    };
    for (const auto& c : cases)
        conn().execute(insert, {Variant(c.form), Variant(c.district), Variant(c.period), Variant(c.records)});
    ASSERT_TRUE(import(fileOf(QStringLiteral("ATT_SD"), kAttSdWhere)).saved);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE IS NOT NULL FROM LEA_FORMS_STATUS "
                                        "WHERE FORM_NO = %1 AND SCHOOL_DISTRICT_ID = %2 AND PERIOD_ID = %3")
                             .arg(c.form)
                             .arg(c.district)
                             .arg(c.period)),
                  QStringList{QString::fromLatin1(c.after)});
    }
}

// A form whose Save calculation the program does not know is not stored
// as a file that computes nothing: the import names the form and writes
// nothing.
TEST_F(AsciiImport, AFormWhoseSaveCalculationIsNotKnownIsRefusedByName) {
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);
    const QString statusRows = QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND PERIOD_ID = 1");
    const Variant statusBefore = conn().scalar(statusRows);
    unregisterSaveCalculation(QStringLiteral("ATT_SD"));
    struct Again {
        ~Again() { registerSaveCalculation(QStringLiteral("ATT_SD"), SaveCalculation::None); }
    } again;
    const exchange::AsciiCheckResult checked = checkAsciiFormFile(conn(), file, scope);
    ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
    const exchange::AsciiSaveResult r = saveAsciiFormFile(conn(), checked, scope, {});
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains(QStringLiteral("School District Attendance (ATT_SD)"))) << r.message.toStdString();
    EXPECT_EQ(r.copied, 0);
    EXPECT_TRUE(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere).isEmpty());
    EXPECT_EQ(conn().scalar(statusRows).toLong(), statusBefore.toLong());
}

// A form whose Save runs on the calculation server, when the server does
// not compute the row: the file is refused by the row's line and the form's
// name, and nothing of it is written, the status rows included.
TEST_F(AsciiImport, ARowTheFormsSaveCalculationCannotComputeRefusesTheFile) {
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    const QStringList before = rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID"));
    const QString statusRows = QStringLiteral("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND PERIOD_ID = 1 ORDER BY 1, 2, 3");
    const QStringList statusBefore = rowsOf(statusRows);
    FormWindowServices& services = formWindowServices();
    struct Restore {
        FormWindowServices& s;
        decltype(FormWindowServices::calculate) calculate = s.calculate;
        ~Restore() {
            s.calculate = calculate;
            registerSaveCalculation(QStringLiteral("ATT_SD"), SaveCalculation::None);
        }
    } restore{services};
    int calls = 0;
    services.calculate = [&](const QString&, db::Recordset&) { return ++calls > 1 ? false : true; };
    registerSaveCalculation(QStringLiteral("ATT_SD"), SaveCalculation::Server);

    const exchange::AsciiCheckResult checked = checkAsciiFormFile(conn(), file, scope);
    ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
    const exchange::AsciiSaveResult r = saveAsciiFormFile(conn(), checked, scope, [](const QString&, const QString&) { return 1; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains(QStringLiteral("Line 3: the totals of the row could not be computed as the Save of School "
                                                  "District Attendance (ATT_SD) computes them.")))
        << r.message.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID")), before);
    EXPECT_EQ(rowsOf(statusRows), statusBefore);
}

TEST_F(AsciiImport, AFileWrittenByTheExportImportsBack) {
    ASSERT_TRUE(import(fileOf(QStringLiteral("ATT_SD"), kAttSdWhere)).saved);  // the rows get their record keys
    const QStringList before = rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID"));
    exchange::AsciiExportRequest request;
    request.program = {"School District Attendance", "21", "ATT_SD", "No", "3"};
    for (const char* d : {"99201", "99202", "99203"})
        request.leas.push_back({d, "0000000", QString(), QString(), "99", "No", "3", QString(), QString()});
    request.reportYear = 2002;
    request.reportPeriod = 1;
    request.path = dir.file(QStringLiteral("School District Attendance.txt"));
    ASSERT_TRUE(exchange::writeAsciiFormFile(request, conn()).completed);
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);

    QFile f(request.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const exchange::AsciiSaveResult r = import(f.readAll());
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.copied, 3);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID")), before);
}

TEST_F(AsciiImport, OverwriteQuestionAndStandingAnswers) {
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    QStringList asked;
    auto answers = [&](std::vector<int> replies) {
        return [&asked, replies, i = std::size_t(0)](const QString& message, const QString& caption) mutable {
            asked << message;
            EXPECT_EQ(caption, QStringLiteral("Importing ASCII File - School District Attendance"));
            return replies.at(i++);
        };
    };
    // No, then Yes: the first record is kept, the second and third asked one by one.
    exchange::AsciiSaveResult r = import(file, answers({7, 6, 1}));
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(asked.size(), 3);
    // The question names the form and the LEA in words.
    EXPECT_EQ(asked.front(), QStringLiteral("School District Attendance: the record of Maple Run Elementary School District "
                                            "(99201) already exists. Do you want to Overwrite?"));
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.overwritten, 2);

    // No to All at the first question: nothing further is asked or written.
    asked.clear();
    r = import(file, answers({2}));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_EQ(r.copied + r.overwritten, 0);
}

// Under a shutdown nobody answers the overwrite question: every answer goes
// on with the import (No and No to All still write the new rows), so the
// import is abandoned at its first question and writes nothing, a new row
// neither, and asks no second time.
TEST_F(AsciiImport, UnderAShutdownTheOverwriteQuestionAbandonsTheImportAtOnce) {
    const QString where = kAttSdWhere + QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID");
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    // The last record of the file is a new one.
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere +
                   QStringLiteral("AND SCHOOL_DISTRICT_ID = (SELECT max(SCHOOL_DISTRICT_ID)") + kAttSdWhere + QStringLiteral(")"));
    const QStringList before = rowsOf(QStringLiteral("SELECT *") + where);
    MessageBoxScript::clear();
    ui::setUnattended(true);
    const exchange::AsciiSaveResult r = import(file, [](const QString& m, const QString& c) { return MessageBox(m, c); });
    ui::setUnattended(false);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + where), before) << "the import wrote rows nobody chose";
    ASSERT_EQ(MessageBoxScript::shown().size(), 1u) << "asked again after nobody answered";
    EXPECT_EQ(MessageBoxScript::shown().front().answer, msgAnswer::None);
}

// A form kept per district of residence names it too; the other keys of a
// record (the class size penalty's grade and sizes) follow by name.
TEST_F(AsciiImport, TheOverwriteQuestionNamesTheDistrictOfResidenceAndTheOtherKeys) {
    const struct {
        const char* table;
        int period;
        const char* where;
        const char* question;
    } cases[] = {
        {"ATT_SD_BS", 1, "SCHOOL_DISTRICT_ID = 99202 AND RES_SCHOOL_DISTRICT_ID = 99201",
         "Basic Aid Choice Attendance: the record of Ridgecrest Union High School District (99202) for the district of "
         "residence Maple Run Elementary School District (99201) already exists. Do you want to Overwrite?"},
        {"BRL_SD_CSP_NEW", 2, "GRADE = 'O' AND FULL_PERIOD = 1",
         "Class Size Penalty: the record of Willowbend Unified School District (99203) (GRADE O, FULL_PERIOD 1, "
         "AVG_CLASS_ENROLL_SIZE 30, FRACTION_IN_SESSION 0.5) already exists. Do you want to Overwrite?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        scope.reportPeriod = c.period;
        const QString where = QStringLiteral(" FROM ") + QLatin1String(c.table) +
                              QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ") +
                              QString::number(c.period) + QStringLiteral(" AND ") + QLatin1String(c.where) + QLatin1Char(' ');
        QStringList asked;
        const exchange::AsciiSaveResult r = import(fileOf(QString::fromLatin1(c.table), where), [&](const QString& m, const QString&) {
            asked << m;
            return 7;
        });
        ASSERT_TRUE(r.saved) << r.message.toStdString();
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(c.question)});
    }
}

TEST_F(AsciiImport, AnOverwriteReplacesTheWholeRecordAndRecomputesItsKey) {
    QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere + QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201"));
    // Empty the first value column and spoil the file's CERT_KEY.
    QList<QByteArray> lines = file.split('\n');
    QList<QByteArray> values = lines[1].split(',');
    values[6] = "";
    lines[1] = values.join(',');
    file = lines.join('\n');
    ASSERT_TRUE(import(file).saved);
    const QStringList stored = rowsOf(QStringLiteral("SELECT ELEM_REGSCHL_KINDER IS NULL") + kAttSdWhere +
                                      QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201"));
    EXPECT_EQ(stored, QStringList{"1"});
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT *") + kAttSdWhere + QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201"), conn());
    EXPECT_EQ(rs.field(QStringLiteral("CERT_KEY")).value().toLong(),
              certkey::crc(certkey::recordText(QStringLiteral("ATT_SD"), rs, certkey::columnsOf(QStringLiteral("ATT_SD")))));
}

// However a file spells a number, the record key stored with the row is the
// one the program works out over the stored row.
TEST_F(AsciiImport, RecordKeysHoldForEverySpellingOfANumber) {
    // Negative numbers too: the spellings, not the box, are under test.
    const test::ScopedEntryBoxes none(test::noEntryBoxes);
    const QString where = kAttSdWhere + QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201");
    const QByteArray stored = fileOf(QStringLiteral("ATT_SD"), where);
    for (const char* value : {"12.5", "12.50", "007", "-0", "0", "-0.5", ".5", "5.", " 12.5 ", "+12", "0.0001234",
                              "0.00001", "1.12345678901234567", "1234567.12345678", "1234567", "0.1", "-3.25"}) {
        SCOPED_TRACE(value);
        QList<QByteArray> lines = stored.split('\n');
        QList<QByteArray> values = lines[1].split(',');
        values[6] = value;   // ELEM_REGSCHL_KINDER
        values.last() = "";  // CERT_KEY, worked out on import
        lines[1] = values.join(',') + '\r';
        const exchange::AsciiSaveResult r = import(lines.join('\n'));
        ASSERT_TRUE(r.saved) << r.message.toStdString();
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT *") + where, conn());
        EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("ELEM_REGSCHL_KINDER")).value().toDouble(), QString::fromLatin1(value).trimmed().toDouble());
        EXPECT_EQ(rs.field(QStringLiteral("CERT_KEY")).value().toLong(),
                  certkey::crc(certkey::recordText(QStringLiteral("ATT_SD"), rs, certkey::columnsOf(QStringLiteral("ATT_SD")))));
    }
}

// Each malformed file is refused with a reason, and the database is unchanged.
TEST_F(AsciiImport, MalformedFilesAreRefusedWholeAndChangeNothing) {
    const QByteArray good = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    const QList<QByteArray> lines = good.split('\n');
    auto withLine = [&](int index, const QByteArray& line) {
        QList<QByteArray> l = lines;
        l[index] = line + "\r";
        return l.join('\n');
    };
    auto replaced = [&](int index, const QByteArray& from, const QByteArray& to) {
        QByteArray l = lines[index];
        l.replace(from, to);
        return withLine(index, l.chopped(1));
    };
    QByteArray truncated = lines[2].chopped(1);
    truncated.truncate(truncated.lastIndexOf(','));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"empty file", QByteArray(), "empty"},
        {"header without comma", withLine(0, "ATT_SD"), "header"},
        {"unknown form", replaced(0, "ATT_SD,", "NO_SUCH_FORM,"), "not a table"},
        {"part of a form", replaced(0, "ATT_SD,", "AttCsBgCoeAda,"), "part of a form"},
        {"one value too many", withLine(1, lines[1].chopped(1) + ",7"), "values"},
        {"truncated line", withLine(2, truncated), "values"},
        {"blank row line", withLine(2, "ATT_SD,  "), "blank"},
        {"unknown LEA", replaced(1, ",99201,", ",99777,"), "district 99777"},
        {"closed LEA", replaced(1, ",99201,", ",99204,"), "district 99204"},
        {"other period", replaced(1, "ATT_SD,2002,1,", "ATT_SD,2002,2,"), "period"},
        {"other county", replaced(1, ",99,99201,", ",98,99201,"), "county"},
        {"letters in a number", replaced(1, ",99201,0,", ",99201,0,abc"), "does not fit"},
        {"unclosed quoted value", good + "ATT_SD,\"2002,1\r\n", "not closed"},
        {"text after a closing quote", withLine(1, "ATT_SD,\"2002\"x"), "quoted value"},
        // the file saved again as UTF-8 text by an editor
        {"a byte-order mark", "\xEF\xBB\xBF" + good, "Line 1: the file begins with a byte-order mark (the bytes EF BB BF"},
        {"a blank line between rows", withLine(2, ""), "Line 3"},
        // the header names the columns
        {"a label the table lacks", replaced(0, ",ELEM_REGSCHL_KINDER,", ",ELEM_REGSCHL_KINDERGARTEN,"),
         "Line 1: the header of ATT_SD names a column \"ELEM_REGSCHL_KINDERGARTEN\" (item 6) that the table ATT_SD does not have"},
        {"a label given twice", replaced(0, ",ELEM_REGSCHL_GRADE1TO3,", ",elem_regschl_kinder,"),
         "Line 1: the header of ATT_SD names the column \"elem_regschl_kinder\" again (item 7; item 6 named it first)"},
        {"a label missing", replaced(0, ",CERT_KEY", ""), "Line 1: the header of ATT_SD does not name the column CERT_KEY"},
        // a record is found by its whole key
        {"an empty school", replaced(2, ",99,99202,0,", ",99,99202,,"),
         "Line 3: the row gives no SCHOOL_ID (column 5), which the key of a record of ATT_SD holds"},
    };
    const QStringList before = rowsOf(QStringLiteral("SELECT *") + kAttSdWhere);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), c.bytes, scope);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.reason), Qt::CaseInsensitive)) << r.reason.toStdString();
        EXPECT_FALSE(saveAsciiFormFile(conn(), r, scope, {}).saved);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere), before);
}

// A form whose table the database keys by a unique index, not a primary
// key, keeps its record's key in every row too: a row that leaves a column
// of it empty is refused by its line, before anything is written.
TEST_F(AsciiImport, ARowWithoutAColumnOfAUniqueIndexKeyIsRefusedByItsLine) {
    const QString where = QStringLiteral(" FROM DistSchlLimitK12 WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1 ");
    const QByteArray good = fileOf(QStringLiteral("DistSchlLimitK12"), where);
    ASSERT_GE(good.count('\n'), 2);
    const QList<QByteArray> header = good.left(good.indexOf('\r')).split(',');
    const QStringList before = rowsOf(QStringLiteral("SELECT *") + where);
    const struct {
        const char* column;
        const char* reason;
    } cases[] = {
        {"SCHOOL_ID", "Line 2: the row gives no SCHOOL_ID (column 5), which the key of a record of DistSchlLimitK12 holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        QList<QByteArray> lines = good.split('\n');
        QList<QByteArray> values = lines[1].split(',');
        values[header.indexOf(QByteArray(c.column))] = QByteArray();
        lines[1] = values.join(',');
        const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), lines.join('\n'), scope);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.reason))) << r.reason.toStdString();
        EXPECT_FALSE(saveAsciiFormFile(conn(), r, scope, {}).saved);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + where), before);
}

// The header's labels name the columns of the values below them, in
// whatever order the file gives them; blank lines that end the file (an
// editor's) are no rows.
TEST_F(AsciiImport, TheHeadersLabelsNameTheColumnsInAnyOrderAndBlankLinesEndingTheFileAreNoRows) {
    ASSERT_TRUE(import(fileOf(QStringLiteral("ATT_SD"), kAttSdWhere)).saved);
    const QString order = QStringLiteral("ORDER BY SCHOOL_DISTRICT_ID");
    const QStringList stored = rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + order);
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    // Two columns' places swapped in every line (their labels with them),
    // the school and the kindergarten ADA.
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray& l : lines) {
        QList<QByteArray> values = l.split(',');
        if (values.size() > 6) std::swap(values[5], values[6]);
        l = values.join(',');
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"labels in another order", lines.join('\n')},
        {"a blank line at the end", file + "\r\n"},
        {"blank lines at the end", file + "\r\n  \r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(QStringLiteral("DELETE") + kAttSdWhere);
        const exchange::AsciiSaveResult r = import(c.bytes);
        ASSERT_TRUE(r.saved) << r.message.toStdString();
        EXPECT_EQ(r.copied, 3);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere + order), stored);
    }
}

TEST_F(AsciiImport, AWriteThatFailsLeavesTheDatabaseAsItWas) {
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);
    const QStringList status = rowsOf(QStringLiteral("SELECT * FROM LEA_FORMS_STATUS ORDER BY 1, 2, 3, 4, 5, 6"));
    // The database refuses the last row.
    conn().execute(QStringLiteral("CREATE TRIGGER refuse_last BEFORE INSERT ON ATT_SD WHEN NEW.SCHOOL_DISTRICT_ID = 99203 "
                                  "BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: ATT_SD.COUNTY_ID'); END"));
    const exchange::AsciiSaveResult r = import(file);
    EXPECT_FALSE(r.saved);
    // The window shows the message: what failed and what to do, and the
    // database's reason on its second line; no statement reaches it.
    EXPECT_EQ(r.message.toStdString(), "The ASCII data file could not be imported; nothing was written. The working "
                                       "database did not accept the file's rows. Import the file again; if it fails "
                                       "again, report the reason below.\r\nUNIQUE constraint failed: ATT_SD.COUNTY_ID");
    for (const char* technical : {"INSERT", "UPDATE", "SELECT", "VALUES", "WHERE"})
        EXPECT_FALSE(r.message.contains(QLatin1String(technical), Qt::CaseInsensitive)) << technical;
    EXPECT_EQ(r.copied + r.overwritten + r.skipped, 0);
    EXPECT_TRUE(r.groupLog.isEmpty());
    EXPECT_TRUE(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere).isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM LEA_FORMS_STATUS ORDER BY 1, 2, 3, 4, 5, 6")), status);
}

// A form whose rows keep the record keys the file gives them has each key
// checked with the other values, before any question is asked: a key its
// column cannot hold refuses the file. A form that computes its rows' keys
// does not look at the file's.
TEST_F(AsciiImport, TheFilesRecordKeysAreCheckedWhereTheRowsKeepThem) {
    const auto withKey = [&](const QString& table, const QString& where, const QByteArray& key) {
        QByteArray file = fileOf(table, where);
        QList<QByteArray> lines = file.split('\n');
        const qsizetype keyColumn = lines[0].trimmed().toUpper().split(',').indexOf("CERT_KEY");
        EXPECT_GE(keyColumn, 0);
        QList<QByteArray> values = lines[1].split(',');
        values[keyColumn] = key;
        lines[1] = values.join(',');
        return lines.join('\n');
    };
    // The block grant rows of P-2 keep theirs.
    exchange::AsciiImportScope p2 = scope;
    p2.reportPeriod = 2;
    const QString blockGrant = QStringLiteral(" FROM ATT_CS_BG_U WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2 ");
    ASSERT_TRUE(checkAsciiFormFile(conn(), withKey(QStringLiteral("ATT_CS_BG_U"), blockGrant, "4711"), p2).accepted);
    for (const QByteArray& key : {QByteArray("1e5"), QByteArray("99999999999"), QByteArray("x")}) {
        SCOPED_TRACE(key.toStdString());
        const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), withKey(QStringLiteral("ATT_CS_BG_U"), blockGrant, key), p2);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.reason.startsWith(QStringLiteral("Line 2: "))) << r.reason.toStdString();
        EXPECT_TRUE(r.reason.contains(QStringLiteral("CERT_KEY"))) << r.reason.toStdString();
    }
    // The district attendance computes its keys: the file's is not read.
    const QByteArray attendance = withKey(QStringLiteral("ATT_SD"), kAttSdWhere + QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201"), "1e5");
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);
    const exchange::AsciiSaveResult saved = import(attendance);
    EXPECT_TRUE(saved.saved) << saved.message.toStdString();
    EXPECT_EQ(saved.copied, 1);
}

TEST_F(AsciiImport, NumbersAreTakenInPlainDecimalOnlyAndMeasuredByTheirBoxesDigits) {
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    // The kindergarten box takes 7 digits, 2 decimals and no minus sign, the
    // grades 1 to 3 box 7 digits and a minus sign; the total only shows what
    // the calculation computes.
    setEntryBoxSource([](const QString&, const QString& column) -> std::optional<EntryBox> {
        if (column == QLatin1String("ELEM_REGSCHL_KINDER")) return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 2};
        if (column == QLatin1String("ELEM_REGSCHL_GRADE1TO3")) return EntryBox{.maxDigits = 7};
        if (column == QLatin1String("ELEM_ADA_TOT")) return EntryBox{.maxDigits = 7, .takesMinusSign = false, .typed = false};
        return std::nullopt;
    });
    auto fileWith = [&](const char* column, const QByteArray& value) {
        QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere + QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201"));
        QList<QByteArray> lines = file.split('\n');
        const qsizetype at = lines[0].split(',').indexOf(QByteArray(column));
        EXPECT_GT(at, 0);
        QList<QByteArray> values = lines[1].split(',');
        values[at] = value;
        lines[1] = values.join(',');
        return lines.join('\n');
    };
    const struct {
        const char* column;
        const char* value;
        const char* refusal;  // "" when accepted
    } cases[] = {
        {"ELEM_REGSCHL_KINDER", "1234567.99", ""},
        {"ELEM_REGSCHL_KINDER", " 12.5 ", ""},
        {"ELEM_REGSCHL_KINDER", "+12", ""},
        {"ELEM_REGSCHL_KINDER", "", ""},
        {"ELEM_REGSCHL_KINDER", "12345678.5", "Line 2: the value \"12345678.5\" of ELEM_REGSCHL_KINDER has more than 7 digits"},
        {"ELEM_REGSCHL_KINDER", "1e308", "Line 2: the value \"1e308\" in column 6 does not fit"},
        // A long value is named cut short.
        {"ELEM_REGSCHL_KINDER", "12345678901234567890123456789012345678901234567890x",
         "Line 2: the value \"1234567890123456789012345678901234567...\" in column 6 does not fit"},
        {"ELEM_REGSCHL_KINDER", "1E+3", "plain decimal"},
        {"ELEM_REGSCHL_KINDER", "99999999999999999999", "more than 7 digits"},
        {"ELEM_REGSCHL_KINDER", "&H10", "plain decimal"},
        {"ELEM_REGSCHL_KINDER", "inf", "plain decimal"},
        {"ELEM_REGSCHL_KINDER", "nan", "plain decimal"},
        {"ELEM_REGSCHL_KINDER", "-5000", "Line 2: the value \"-5000\" of ELEM_REGSCHL_KINDER is negative; its box takes no minus sign."},
        // The minus sign is no digit.
        {"ELEM_REGSCHL_GRADE1TO3", "-1234567", ""},
        {"ELEM_REGSCHL_GRADE1TO3", "-12345678", "of ELEM_REGSCHL_GRADE1TO3 has more than 7 digits"},
        // No more decimals than the box takes.
        {"ELEM_REGSCHL_KINDER", "820.55", ""},
        {"ELEM_REGSCHL_KINDER", "820.500", ""},
        {"ELEM_REGSCHL_KINDER", "820.555",
         "Line 2: the value \"820.555\" of ELEM_REGSCHL_KINDER has more than 2 digits after its decimal point; its box "
         "takes 2 at most."},
        // A computed total takes what its type holds, whatever its box shows.
        {"ELEM_ADA_TOT", "10001721.06", ""},
        {"ELEM_ADA_TOT", "999999999999999", ""},
        {"ELEM_ADA_TOT", "1000000000000000", "of ELEM_ADA_TOT has more than 15 digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value);
        const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), fileWith(c.column, c.value), scope);
        EXPECT_EQ(r.accepted, *c.refusal == 0) << r.reason.toStdString();
        if (*c.refusal) {
            EXPECT_TRUE(r.reason.contains(QLatin1String(c.refusal))) << r.reason.toStdString();
        }
    }
}

// A refusal names the value by its form's line and by the file's own key
// of its column (its header item), in the box's own words.
TEST_F(AsciiImport, ARefusedValueIsNamedByItsFormsLineAndTheFilesOwnColumnKey) {
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    setEntryBoxSource([](const QString&, const QString& column) -> std::optional<EntryBox> {
        if (column != QLatin1String("ELEM_REGSCHL_KINDER")) return std::nullopt;
        return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 0, .line = QStringLiteral("A-1")};
    });
    QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere + QStringLiteral("AND SCHOOL_DISTRICT_ID = 99201"));
    QList<QByteArray> lines = file.split('\n');
    QList<QByteArray> header = lines[0].split(',');
    const qsizetype at = header.indexOf(QByteArray("ELEM_REGSCHL_KINDER"));
    ASSERT_GT(at, 0);
    header[at] = "A-1-E";
    lines[0] = header.join(',');
    QList<QByteArray> values = lines[1].split(',');
    values[at] = "820.5";
    lines[1] = values.join(',');
    const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), lines.join('\n'), scope);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.reason.toStdString(), "Line 2: the value \"820.5\" of line A-1 (the file's A-1-E, ELEM_REGSCHL_KINDER) is "
                                      "not a whole number; its box takes whole numbers only.");
}

// Rows the save would write under another table, over another row or over
// one of their own are refused by the check, naming the line: nothing is
// asked and nothing written.
TEST_F(AsciiImport, RowsOfAnotherTableRoundedKeysAndRepeatedRecordsAreRefused) {
    const QByteArray good = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    const QList<QByteArray> lines = good.split('\n');
    ASSERT_GE(lines.size(), 4);
    auto withLine = [&](int index, const QByteArray& line) {
        QList<QByteArray> l = lines;
        l[index] = line;
        return l.join('\n');
    };
    auto replaced = [&](int index, const QByteArray& from, const QByteArray& to) {
        return withLine(index, QByteArray(lines[index]).replace(from, to));
    };
    auto lineWithYear = [&](int index, const QByteArray& year) {
        QList<QByteArray> values = lines[index].split(',');
        values[1] = year;   // FISCAL_YEAR
        return values.join(',');
    };
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"a row of another table", replaced(2, "ATT_SD,", "ATT_SD_BS,"),
         "Line 3, column 1: the row names the table \"ATT_SD_BS\", not ATT_SD of its section."},
        {"a fraction in a key", withLine(1, lineWithYear(1, "2002.5")),
         "Line 2: the value \"2002.5\" of FISCAL_YEAR is not a whole number."},
        {"a record twice", good + lines[2] + "\n",
         "Line 5: the record of FISCAL_YEAR = 2002, PERIOD_ID = 1, COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99202, "
         "SCHOOL_ID = 0 is given again; line 3 gave it first."},
        {"a record twice, its year written otherwise", good + lineWithYear(1, "2002.0") + "\n", "line 2 gave it first."},
    };
    const QStringList before = rowsOf(QStringLiteral("SELECT *") + kAttSdWhere);
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), c.bytes, scope);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.reason))) << r.reason.toStdString();
        EXPECT_FALSE(saveAsciiFormFile(conn(), r, scope, [&](const QString&, const QString&) { return ++asked, 1; }).saved);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere), before);
    // The table's name in another letter case is its own.
    EXPECT_TRUE(checkAsciiFormFile(conn(), replaced(2, "ATT_SD,", "att_sd,"), scope).accepted);
}

// A record is the same record however its key values are written: a text in
// another case, a number with leading or trailing zeros. Records whose keys
// differ in any value are each their own.
TEST_F(AsciiImport, ARecordGivenTwiceIsFoundHoweverItsKeyIsWritten) {
    scope.reportPeriod = 2;
    auto row = [&](const char* grade, const char* size, const char* fraction) {
        return line(QStringLiteral("BRL_SD_CSP_NEW"), {{"COUNTY_ID", "99"}, {"SCHOOL_DISTRICT_ID", "99201"},
                                                       {"FISCAL_YEAR", "2002"}, {"PERIOD_ID", "2"}, {"SCHOOL_ID", "0"},
                                                       {"GRADE", grade}, {"FULL_PERIOD", "0"},
                                                       {"AVG_CLASS_ENROLL_SIZE", size}, {"FRACTION_IN_SESSION", fraction}});
    };
    const QByteArray first = header(QStringLiteral("BRL_SD_CSP_NEW")) + row("F", "7", "2");
    const struct {
        const char* name;
        QByteArray again;
        bool repeated;
    } cases[] = {
        {"the grade in lower case", row("f", "7", "2"), true},
        {"the class size with a leading zero", row("F", "07", "2"), true},
        {"the fraction with trailing zeros", row("F", "7", "2.00"), true},
        {"another class size", row("F", "8", "2"), false},
        {"another fraction", row("F", "7", "2.5"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), first + c.again, scope);
        if (c.repeated) {
            EXPECT_FALSE(r.accepted);
            EXPECT_TRUE(r.reason.contains(QLatin1String("is given again; line 2 gave it first."))) << r.reason.toStdString();
        } else {
            EXPECT_TRUE(r.accepted) << r.reason.toStdString();
        }
    }
    // Far apart, in other blocks of rows, among thousands of other records.
    QByteArray many = first;
    for (int i = 8; i < 3008; ++i) many += row("F", QByteArray::number(i).constData(), "2");
    const exchange::AsciiCheckResult distinct = checkAsciiFormFile(conn(), many, scope);
    EXPECT_TRUE(distinct.accepted) << distinct.reason.toStdString();
    const exchange::AsciiCheckResult again = checkAsciiFormFile(conn(), many + row("f", "7", "2.0") + row("F", "9", "2"), scope);
    EXPECT_FALSE(again.accepted);
    EXPECT_TRUE(again.reason.startsWith(QStringLiteral("Line 3003: "))) << again.reason.toStdString();
    EXPECT_TRUE(again.reason.contains(QLatin1String("is given again; line 2 gave it first."))) << again.reason.toStdString();
}

TEST_F(AsciiImport, CountsOfLargeFilesAreFullNumbers) {
    // 33,000 records of the class size penalty of P-2, the first of them
    // stored: "No to All" at the first question skips them all without writing.
    scope.reportPeriod = 2;
    conn().execute(QStringLiteral("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                  "GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION) VALUES (2002, 2, 99, 99201, 0, "
                                  "'F', 0, 1, 2)"));
    const QStringList before = rowsOf(QStringLiteral("SELECT * FROM BRL_SD_CSP_NEW ORDER BY 1, 2, 3, 4, 5, 6, 7, 8"));
    QByteArray file = header(QStringLiteral("BRL_SD_CSP_NEW"));
    for (int i = 1; i <= 33000; ++i)
        file += line(QStringLiteral("BRL_SD_CSP_NEW"), {{"COUNTY_ID", "99"}, {"SCHOOL_DISTRICT_ID", "99201"},
                                                        {"FISCAL_YEAR", "2002"}, {"PERIOD_ID", "2"}, {"SCHOOL_ID", "0"},
                                                        {"GRADE", "F"}, {"FULL_PERIOD", "0"},
                                                        {"AVG_CLASS_ENROLL_SIZE", QString::number(i)},
                                                        {"FRACTION_IN_SESSION", "2"}});
    const exchange::AsciiCheckResult checked = checkAsciiFormFile(conn(), file, scope);
    ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
    EXPECT_EQ(checked.main.rows, 33000);
    EXPECT_EQ(checked.lines, 33001);
    const exchange::AsciiSaveResult r = saveAsciiFormFile(conn(), checked, scope, [](const QString&, const QString&) { return 2; });
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.skipped, 33000);
    EXPECT_TRUE(r.groupLog.contains(QStringLiteral("Number of Records Skipped     = 33000"))) << r.groupLog.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM BRL_SD_CSP_NEW ORDER BY 1, 2, 3, 4, 5, 6, 7, 8")), before);
}

// A file of many blocks of rows, read a block ahead of the one checked or
// written: it is refused at the fault a reading line by line meets first
// (a block's lines are measured before its values are read, a fault of the
// text before the values of the lines up to it), whatever block it stands
// in; a file that ends with a whole block, or whose second reading fails,
// is handled as any other.
TEST_F(AsciiImport, AFileOfManyBlocksIsRefusedAtItsFirstFaultInFileOrder) {
    scope.reportPeriod = 2;
    conn().execute(QStringLiteral("DELETE FROM BRL_SD_CSP_NEW"));
    const QString table = QStringLiteral("BRL_SD_CSP_NEW");
    // Row i (line i + 1) of a file of n rows; faults by row.
    const auto fileOf = [&](int n, const std::map<int, QByteArray>& faults) {
        QByteArray file = header(table);
        for (int i = 1; i <= n; ++i) {
            const auto fault = faults.find(i);
            file += fault != faults.end() ? fault->second
                                          : "BRL_SD_CSP_NEW,2002,2,99,99201,0,F,0," + QByteArray::number(i) + ",,2,\r\n";
        }
        return file;
    };
    const QByteArray badValue = "BRL_SD_CSP_NEW,2002,2,99,99201,0,F,0,1,abc,2,\r\n";
    const QByteArray shortLine = "BRL_SD_CSP_NEW,2002,2,99,99201,0,F,0,1,,2\r\n";
    const QByteArray unclosed = "BRL_SD_CSP_NEW,\"2002,2,99,99201,0,F,0,1,,2,\r\n";
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;  // "" when the file passes
    } cases[] = {
        {"whole blocks", fileOf(4000, {}), ""},
        {"a block and a part", fileOf(4500, {}), ""},
        {"a value of the first block before a short line of the second", fileOf(4500, {{9, badValue}, {2600, shortLine}}),
         "Line 10: the value"},
        {"a short line after a value of the same block", fileOf(4500, {{2100, badValue}, {2600, shortLine}}),
         "Line 2601 holds 10 values"},
        {"a text fault after a value of the same block", fileOf(4500, {{4300, badValue}, {4400, unclosed}}), "not closed"},
        {"a value of the last block", fileOf(4500, {{4400, badValue}}), "Line 4401: the value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::AsciiCheckResult r = checkAsciiFormFile(conn(), c.bytes, scope);
        if (*c.reason) {
            EXPECT_FALSE(r.accepted);
            EXPECT_TRUE(r.reason.startsWith(QLatin1String(c.reason)) || r.reason.contains(QLatin1String(c.reason)))
                << r.reason.toStdString();
            EXPECT_FALSE(saveAsciiFormFile(conn(), r, scope, {}).saved);
            EXPECT_EQ(conn().scalar(stored).toLong(), 0);
            continue;
        }
        ASSERT_TRUE(r.accepted) << r.reason.toStdString();
        const exchange::AsciiSaveResult saved = saveAsciiFormFile(conn(), r, scope, {});
        ASSERT_TRUE(saved.saved) << saved.message.toStdString();
        EXPECT_EQ(saved.copied, r.main.rows);
        EXPECT_EQ(conn().scalar(stored).toLong(), r.main.rows);
        conn().execute(QStringLiteral("DELETE FROM BRL_SD_CSP_NEW"));
    }

    // The second reading meets a fault of the text in its second block: nothing is written.
    const QString path = writeFile(QStringLiteral("classes.txt"), fileOf(4500, {}));
    const exchange::AsciiCheckResult checked = checkAsciiFormFile(conn(), path, scope);
    ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
    writeFile(QStringLiteral("classes.txt"), fileOf(4500, {{3000, unclosed}}));
    const exchange::AsciiSaveResult r = saveAsciiFormFile(conn(), checked, scope, {});
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains(QStringLiteral("not closed"))) << r.message.toStdString();
    EXPECT_EQ(conn().scalar(stored).toLong(), 0);
}

TEST_F(AsciiImport, AFileChangedAfterItsCheckIsNotWritten) {
    const QString path = writeFile(QStringLiteral("attendance.txt"), fileOf(QStringLiteral("ATT_SD"), kAttSdWhere));
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);
    const exchange::AsciiCheckResult checked = checkAsciiFormFile(conn(), path, scope);
    ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
    writeFile(QStringLiteral("attendance.txt"), header(QStringLiteral("ATT_SD")));
    const exchange::AsciiSaveResult r = saveAsciiFormFile(conn(), checked, scope, {});
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains(QStringLiteral("changed"))) << r.message.toStdString();
    EXPECT_TRUE(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere).isEmpty());
}

TEST_F(AsciiImport, TheWindowImportsAFileAndShowsTheLog) {
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);
    const QString path = writeFile(QStringLiteral("attendance.txt"), file);

    frmImportAscii w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Importing ASCII Data"));
    ui::FileDialogScript::push(QString());  // cancelled: nothing happens
    w.cmdAction->click();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.txtFile->text().isEmpty());

    ui::FileDialogScript::push(writeFile(QStringLiteral(".hidden.txt"), file));  // a hidden file
    ui::MsgBoxScript::push(ui::Answer::OK);
    w.cmdAction->click();
    ASSERT_FALSE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(ui::MsgBoxScript::shown().back().text, QStringLiteral("Import file is not available"));

    ui::FileDialogScript::push(path);
    w.cmdAction->click();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT SCHOOL_DISTRICT_ID") + kAttSdWhere + QStringLiteral("ORDER BY 1")),
              (QStringList{"99201", "99202", "99203"}));
    ASSERT_NE(frmStatus::lastShown(), nullptr);
    const QString log = frmStatus::lastShown()->txtStatus->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Import Date & Time: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Number of Records Copied      = 3")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("Import Operation Completed.")));
}

// Another program holding the database: the import asks to try again; Cancel
// writes nothing and says nothing more, and a later import goes through.
TEST_F(AsciiImport, ABusyDatabaseAsksToTryAgain) {
    const QByteArray file = fileOf(QStringLiteral("ATT_SD"), kAttSdWhere);
    conn().execute(QStringLiteral("DELETE") + kAttSdWhere);
    const QString path = writeFile(QStringLiteral("attendance.txt"), file);
    OtherWriter other(conn().filePath());
    ASSERT_TRUE(other.holding());
    gAdoUtil().OpenConn();   // with the short busy timeout

    frmImportAscii w;
    ui::MsgBoxScript::clear();
    ui::FileDialogScript::push(path);
    ui::MsgBoxScript::pushMany({ui::Answer::Retry, ui::Answer::Cancel});
    w.cmdAction->click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    for (const ui::ShownBox& box : ui::MsgBoxScript::shown()) {
        EXPECT_EQ(box.text, QStringLiteral("The database is in use by another program. Try again?"));
        EXPECT_EQ(box.style & 0xF, ui::mb::RetryCancel);
    }
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(rowsOf(QStringLiteral("SELECT *") + kAttSdWhere).isEmpty());

    other.release();
    ui::MsgBoxScript::clear();
    ui::FileDialogScript::push(path);
    w.cmdAction->click();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT SCHOOL_DISTRICT_ID") + kAttSdWhere + QStringLiteral("ORDER BY 1")),
              (QStringList{"99201", "99202", "99203"}));
}

}  // namespace
}  // namespace pd::test
