/*
 * Builds the SQL condition that a stored row must meet to travel with an export, and words the
 * reason for each row that fails it. The condition has up to three parts over the directory: the
 * row's own LEA and year, the open state for a form kept per school, and having the form. The list
 * of left out rows negates that very condition, so a sum filtered by it and the list beside it
 * complement each other. The directory's alias is l throughout, so a caller's row alias must be
 * another name.
 */
#include "foundation/CarriedRows.h"

#include "foundation/BlockGrantRows.h"
#include "foundation/FormHolders.h"
#include "platform/db/Recordset.h"

namespace pd::carriedrows {

namespace {

// The row's LEA in the directory of the row's year, as a join condition on
// OVM_LEAS l.
QString leaOfRow(const QString& formName, const QString& rowAlias) {
    // With the alias r, a form kept per school compares l.SCHOOL_ID with r.SCHOOL_ID; any other
    // form compares it with the constant 0, the district's own entry, whatever school the row
    // itself holds.
    const QString r = rowAlias + QLatin1Char('.');
    const QString school = formholders::keptPerSchool(formName) ? r + QStringLiteral("SCHOOL_ID") : QStringLiteral("0");
    return QStringLiteral("l.COUNTY_ID = ") + r + QStringLiteral("COUNTY_ID AND l.SCHOOL_DISTRICT_ID = ") + r +
           QStringLiteral("SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = ") + school + QStringLiteral(" AND l.FISCAL_YEAR = ") + r +
           QStringLiteral("FISCAL_YEAR");
}

// What an LEA of the directory must be to have the form's rows carried: for
// a form the rule holds to the LEAs that have it (heldToItsLeas), one that
// has the form.
QString holdsForm(db::Connection& conn, const QString& formName) {
    if (!heldToItsLeas(formName)) return QString();
    const formholders::Holders h = formholders::holdersOf(conn, formName, QStringLiteral("l."));
    // When the holders are not known the condition adds nothing, and the row is judged by its
    // directory entry alone. The "l." prefix given above must match the alias of the query this
    // text is put into.
    return h.known ? QStringLiteral(" AND ") + h.hasForm() : QString();
}

// The export walks the schools the main window lists, its open ones: a
// school's row of a form kept per school travels only under an open school.
QString isOpen(const QString& formName) {
    return formholders::keptPerSchool(formName) ? QStringLiteral(" AND l.STAT_TYPE = 'OPEN'") : QString();
}

}  // namespace

bool heldToItsLeas(const QString& formName) {
    return formholders::keptPerSchool(formName) || formholders::heldPerDistrict(formName);
}

QString carriedRowSql(db::Connection& conn, const QString& formName, const QString& rowAlias) {
    // EXISTS rather than a join: a row that matches several directory entries still counts once in
    // a sum.
    return QStringLiteral("EXISTS (SELECT 1 FROM OVM_LEAS l WHERE ") + leaOfRow(formName, rowAlias) + isOpen(formName) +
           holdsForm(conn, formName) + QLatin1Char(')');
}

QString notInDirectoryText(std::int64_t county, std::int64_t district, std::int64_t school, const Variant& year) {
    return QStringLiteral("the directory holds no LEA %1-%2-%3 in the fiscal year %4")
        .arg(county)
        .arg(district)
        .arg(school)
        .arg(vb::strOrEmpty(year));
}

QString notCarriedLeaText(db::Connection& conn, std::int64_t county, std::int64_t district, std::int64_t school,
                          const Variant& year) {
    const auto id = [](std::int64_t v) { return Variant(v); };
    // The comparison in ORDER BY yields 1 for an open entry and 0 for another, so with several
    // entries for the LEA an open one is read first.
    const Variant state = conn.scalar(QStringLiteral("SELECT STAT_TYPE FROM OVM_LEAS WHERE COUNTY_ID = ? AND "
                                                     "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? "
                                                     "ORDER BY STAT_TYPE = 'OPEN' DESC LIMIT 1"),
                                      {id(county), id(district), id(school), year});
    if (state.isNull() || state.isEmpty() || vb::strOrEmpty(state).trimmed() == QLatin1String("OPEN"))
        return notInDirectoryText(county, district, school, year);
    // The last two texts go in through one arg call, so a percent sign inside the first is not
    // taken for a place marker.
    return QStringLiteral("the directory holds LEA %1-%2-%3 in the fiscal year %4 as one that is not open (%5)")
        .arg(county)
        .arg(district)
        .arg(school)
        .arg(vb::strOrEmpty(year), vb::strOrEmpty(state).trimmed());
}

std::vector<SummedForm> formsSummedBy(const QString& worksheet) {
    // ATT_CS_RL feeds both worksheets, under A-21 here and under B-5 below, where it shares the
    // line with ATT_SD_BS; hence the lines are kept per worksheet and not per form.
    if (worksheet.compare(QLatin1String("BrlSdRlada"), Qt::CaseInsensitive) == 0)
        return {{"ATT_CS_RL", "A-21"},
                {"ATT_CS_BG_U", "A-22 to A-24"},
                {blockgrant::kCountyOfficeForm, blockgrant::kCountyOfficeLine}};
    if (worksheet.compare(QLatin1String("DistBTS"), Qt::CaseInsensitive) == 0)
        return {{"ATT_SD_BS", "B-5"}, {"ATT_CS_RL", "B-5"}};
    return {};
}

QString leftOutHeading(const QString& line, qsizetype rows) {
    // For the line A-25 and 2 rows the heading starts "A-25 leaves out 2 row(s)".
    return QStringLiteral("%1 leaves out %2 row(s) of the county that no certified export carries:").arg(line).arg(rows);
}

std::vector<RowNotCarried> rowsNotCarried(db::Connection& conn, const QString& formName, const Variant& county,
                                          const Variant& year, const Variant& period) {
    std::vector<RowNotCarried> rows;
    // The form's table is the catalog's own name of it.
    const Variant table = conn.scalar(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NAME = ? COLLATE NOCASE"),
                                      {Variant(formName)});
    // A table name cannot be bound as a parameter, so only a name read from the catalog goes into
    // the query below; a form the catalog lacks gives an empty list, not an error.
    if (table.isNull() || table.isEmpty()) return rows;
    // Serves only the wording of the reasons; the filter gets its own holders, with the alias
    // prefix, inside carriedRowSql.
    const formholders::Holders holders = formholders::holdersOf(conn, formName);
    const QString name = table.toString();
    const QString quoted = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    const bool perSchool = formholders::keptPerSchool(formName);
    db::Recordset rs;
    // The loop reads the columns by position: 0 to 2 the LEA, 3 the year, 4 its name, 5 whether
    // the directory holds it (open, for a school). Column 5 leaves out the test for having the
    // form, which is how the two reasons are told apart.
    rs.open(QStringLiteral("SELECT r.COUNTY_ID, r.SCHOOL_DISTRICT_ID, ") +
                (perSchool ? QStringLiteral("r.SCHOOL_ID") : QStringLiteral("0")) +
                QStringLiteral(", r.FISCAL_YEAR, (SELECT CASE WHEN l.SCHOOL_ID = 0 THEN l.SCHOOL_DISTRICT_NAME ELSE "
                               "l.SCHOOL_NAME END FROM OVM_LEAS l WHERE ") +
                leaOfRow(formName, QStringLiteral("r")) + QStringLiteral("), EXISTS (SELECT 1 FROM OVM_LEAS l WHERE ") +
                leaOfRow(formName, QStringLiteral("r")) + isOpen(formName) + QStringLiteral(") FROM ") + quoted +
                QStringLiteral(" r WHERE r.COUNTY_ID = ? AND r.FISCAL_YEAR = ? AND r.PERIOD_ID = ? AND NOT ") +
                carriedRowSql(conn, formName, QStringLiteral("r")) +
                QStringLiteral(" ORDER BY r.SCHOOL_DISTRICT_ID, r.SCHOOL_ID, r.rowid"),
            conn, {county, year, period});
    for (; !rs.EOF(); rs.moveNext()) {
        RowNotCarried row;
        row.table = name;
        row.county = rs.field(0).value().toLong();
        row.district = rs.field(1).value().toLong();
        row.school = rs.field(2).value().toLong();
        row.inDirectory = rs.field(5).value().toLong() != 0;
        // An open school without the form has 1 in column 5 and gets the "has no such form" text;
        // a closed school has 0 and gets the directory's reason, which ends without a full stop so
        // that the tail can complete the sentence.
        row.why = row.inDirectory
                      ? formholders::noSuchFormText(holders, vb::strOrEmpty(rs.field(0).value()),
                                                    vb::strOrEmpty(rs.field(1).value()), vb::strOrEmpty(rs.field(2).value()),
                                                    vb::strOrEmpty(rs.field(4).value()).trimmed())
                      : notCarriedLeaText(conn, row.county, row.district, row.school, rs.field(3).value()) +
                            QStringLiteral(", and no export carries its rows.");
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace pd::carriedrows
