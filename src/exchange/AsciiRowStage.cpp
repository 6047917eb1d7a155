/*
 * Checks the rows of a parsed table against the fiscal year, period and county of the logon and
 * against the LEA directory and other reference tables. rowLookups takes a block of a form's own
 * table and picks the rules to apply from asciiRulesOf, while furtherChecks takes a further
 * section and also runs the value rules on it. Both prepare the form-holder condition once with
 * formsLeas and then test each row with formsLea. Rows are taken in file order and the checks of a
 * row in a fixed order, so the reason reported is that of the first rule broken. A missing value
 * passes some of these checks and fails others, which each check states for itself.
 */
#include "exchange/AsciiImportStages.h"

#include "entry_screen_services/FormTables.h"
#include "foundation/FormHolders.h"
#include "exchange/SqlRows.h"
#include "platform/db/Connection.h"

// The row stage of the ASCII import's check: a row's year, period and
// county, the rules of a form's rows past their values, and the checks of a
// group form's further sections.

namespace pd::exchange::asciiimport {

// Lets null and real date values pass, then judges the rest by their text: either the text equals
// kDateMask or vb::parseDate must read it. The parsed date is dropped, as only its validity counts
// here.
void AsciiRowStage::dateRule(const AsciiTable& t, std::size_t r, const char* column) {
    const Variant v = t.value(r, QString::fromLatin1(column));
    if (v.isNull() || v.isDate()) return;
    DateValue d;
    const QString text = vb::str(v);
    require(text == kDateMask || vb::parseDate(text, &d), t.lineNos[r],
            QString::fromLatin1(column) + QStringLiteral(" holds no valid date."));
}


// The county is tested twice: COUNTY_ID is the row's own, while the directory's AU_COUNTY must
// equal the row's SELPALOCATION. The fiscal year comes from year() and not from the row.
void AsciiRowStage::selpaLookup(const AsciiTable& t, std::size_t r) {
    require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' "
                                       "AND COUNTY_ID = ? AND AU_COUNTY = ?"),
                  {t.value(r, "SCHOOL_DISTRICT_ID"), t.value(r, "SCHOOL_ID"), year(), t.value(r, "COUNTY_ID"),
                   t.value(r, "SELPALOCATION")}),
            t.lineNos[r], QStringLiteral("the LEA is not open in the SELPA's county."));
}


// Code and name must stand together in one directory row, both trimmed first, so a known code
// under another name is refused. A directory table that tableNamed does not find refuses the row
// too, and the && keeps the look-up from running with an empty table name. The message names the
// table as the caller gave it.
void AsciiRowStage::directory(const char* table, const char* codeCol, const char* nameCol, const Variant& code, const Variant& name, int lineNo) {
    const QString stored = tableNamed(conn, QString::fromLatin1(table));
    require(!stored.isEmpty() && found(conn, QString::fromLatin1(codeCol) + QStringLiteral(" = ? AND ") + QString::fromLatin1(nameCol) +
                                                 QStringLiteral(" = ?"),
                                       {trimmedText(code), trimmedText(name)}, stored),
            lineNo, vb::strOrEmpty(code) + QStringLiteral(" is not in the directory ") + QString::fromLatin1(table) + QLatin1Char('.'));
}


void AsciiRowStage::rowLookups(const QString& t, const AsciiTable& rows) {
    // The columns and the rules of the table, found once for the block.
    const int periodAt = rows.index(QStringLiteral("PERIOD_ID")), yearAt = rows.index(QStringLiteral("FISCAL_YEAR")),
              countyAt = rows.index(QStringLiteral("COUNTY_ID"));
    // Gives cell something to refer to when the table lacks a column; it has to outlive every
    // reference cell returns.
    const Variant none = Variant::null();
    // An absent column has index -1 and reads as null, so the checks below that let null pass also
    // let a table without that column pass.
    const auto cell = [&](std::size_t r, int at) -> const Variant& {
        return at < 0 ? none : rows.rows[r][static_cast<std::size_t>(at)];
    };
    const AsciiRules is = asciiRulesOf(t);
    const bool ofLogonCounty = !is.selpaWide;
    const bool dated = is.datedRows;
    const bool approved = is.approvedRows;
    // Tables with none of these rules leave each row early, after the checks common to all forms.
    const bool rowRules = dated || approved || is.rowLookups != RowLookups::None;
    // A row of a form kept per school is of an LEA that has the form, as its child rows are.
    const FormsLeas leas = formsLeas(t);
    // A row of a form kept per district whose rows name no school stands
    // under the district itself (school 0), where its window keeps it.
    const int schoolAt = formtables::keepsStatusBySchool(t) || formtables::rowsSpanSchools(t)
                             ? -1
                             : rows.index(QStringLiteral("SCHOOL_ID"));
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const int ln = rows.lineNos[r];
        // Skipped when schoolAt is -1: the form is kept per school, its rows span schools, or it
        // has no SCHOOL_ID column. Otherwise null and 0 pass, and a row with school 12 is refused.
        if (schoolAt >= 0) {
            const Variant& school = cell(r, schoolAt);
            require(school.isNull() || school.toLong() == 0, ln,
                    QStringLiteral("the form is kept per district, and its rows stand under the district (school 0), "
                                   "not under the school ") +
                        vb::strOrEmpty(school).trimmed() + QLatin1Char('.'));
        }
        const Variant& period = cell(r, periodAt);
        const Variant& fy = cell(r, yearAt);
        // Null passes here, but a value that is present must match. With a logon of year 2020 and
        // period 1, a row with a null period and year 2020 passes, and one with year 2019 is
        // refused whatever its period. furtherChecks is stricter and refuses null.
        require(!(!period.isNull() && period.toLong() != scope.reportPeriod) && !(!fy.isNull() && fy.toLong() != scope.reportYear),
                ln, QStringLiteral("the row is not of the fiscal year and period of the logon."));
        // Forms that are SELPA-wide may hold rows of other counties, so the county test is left
        // out for them.
        if (ofLogonCounty) {
            const Variant& c = cell(r, countyAt);
            require(c.isNull() || c.toLong() == scope.countyId, ln, QStringLiteral("the row is not of the logon county."));
        }
        // Stands before the early exit, since it applies to forms without row rules too; it
        // returns at once when the form is not tied to holders.
        formsLea(leas, rows, r);
        if (!rowRules) continue;
        // The branches exclude one another. A table with dated rows gets only the DATER check,
        // even if asciiRulesOf also names approved rows or a look-up for it.
        if (dated) dateRule(rows, r, "DATER");
        else if (approved) dateRule(rows, r, "DATERAPPROVED");
        else if (is.rowLookups == RowLookups::CostPool) {
            dateRule(rows, r, "StudentBirthDate");
            dateRule(rows, r, "StudentPlacementDate");
            selpaLookup(rows, r);
            directory("OVMNPS", "NPSCODE", "NPSNAME", rows.value(r, "LICENSENUMBER"), rows.value(r, "NAME"), ln);
            // A null USERADDED is refused just as a nonzero one is; only a plain 0 passes.
            const Variant added = rows.value(r, "USERADDED");
            require(!added.isNull() && added.toLong() == 0, ln, QStringLiteral("the school was added by a user."));
        } else if (is.rowLookups == RowLookups::NonpublicPlaces) {
            selpaLookup(rows, r);
            // Type 0 is looked up in one directory; type 1 must be found in two, by its own code
            // and name and by its LCI licence and name. A null or other type gets no directory
            // look-up here.
            const Variant type = rows.value(r, "NPSNPATYPEID");
            if (!type.isNull() && type.toLong() == 0)
                directory("OVMNPS", "NPSCODE", "NPSNAME", rows.value(r, "CODE"), rows.value(r, "NAME"), ln);
            else if (!type.isNull() && type.toLong() == 1) {
                directory("OVMNPA", "NPACODE", "NPANAME", rows.value(r, "CODE"), rows.value(r, "NAME"), ln);
                directory("OVMLCI", "LCILICENSENUMBER", "LCINAME", rows.value(r, "LCILicenseNumber"), rows.value(r, "LCIName"), ln);
            }
        } else if (is.rowLookups == RowLookups::InfantProgram) {
            // The flag is compared with exactly -1, the stored form of true here, so a directory
            // row holding 1 would not match.
            require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' "
                                               "AND COUNTY_ID = ? AND LEA_TYPE = 5 AND INFANTPROGRAM = -1"),
                          {rows.value(r, "SCHOOL_DISTRICT_ID"), rows.value(r, "SCHOOL_ID"), year(), rows.value(r, "COUNTY_ID")}),
                    ln, QStringLiteral("the LEA is not an open SELPA of the infant program."));
        } else if (is.rowLookups == RowLookups::RocpMembers) {
            // Two look-ups tie the row together: ROP must be open under its name, then the member
            // district's directory row must carry that same ROP in its ROCP column. Neither binds
            // a county.
            require(found(conn, QStringLiteral("LEA_TYPE = 6 AND SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                               "FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                          {trimmedText(rows.value(r, "ROPNAME")), rows.value(r, "ROP"), year()}),
                    ln, QStringLiteral("the ROC/P is not open under that name."));
            require(found(conn, QStringLiteral("SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ? AND ROCP = ? AND "
                                               "FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                          {trimmedText(rows.value(r, "ROPDISTNAME")), rows.value(r, "ROP_DISTRICT"), rows.value(r, "ROP"), year()}),
                    ln, QStringLiteral("the member district is not open in the ROC/P."));
        } else if (is.rowLookups == RowLookups::ResidenceSelpa) {
            // The district number is the one of residence, but county and school are the row's own
            // COUNTY_ID and SCHOOL_ID. The parameters follow the order of the placeholders, not
            // that of the columns in the file.
            require(found(conn, QStringLiteral("LEA_TYPE = 5 AND SCHOOL_DISTRICT_NAME = ? AND COUNTY_ID = ? AND SCHOOL_ID = ? AND "
                                               "SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                          {trimmedText(rows.value(r, "RESSCHOOLDISTNAME")), rows.value(r, "COUNTY_ID"), rows.value(r, "SCHOOL_ID"),
                           rows.value(r, "RES_SCHOOL_DISTRICT_ID"), year()}),
                    ln, QStringLiteral("the SELPA of residence is not open under that name."));
        }
    }
}

namespace {
// An LEA of the directory in the fiscal year.
const QString kLea = QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ?");
}  // namespace

// Returns an empty condition when rowsHeldTo gives no holders for the table, which formsLea takes
// as nothing to check. Callers make it once per block so that the holders are not worked out again
// for each row.
AsciiRowStage::FormsLeas AsciiRowStage::formsLeas(const QString& table) {
    FormsLeas leas;
    const std::optional<formholders::Holders> holders = formtables::rowsHeldTo(conn, table);
    if (!holders) return leas;
    // formsLea binds the same four values to kLea alone and to this longer condition, so the text
    // from hasForm must bring no placeholder of its own.
    leas.where = kLea + QStringLiteral(" AND ") + holders->hasForm();
    leas.holders = *holders;
    return leas;
}

// Refuses a row whose LEA is in the directory for the year but does not have the form. It asks
// first whether the LEA exists at all, then whether it also meets the holders' condition.
void AsciiRowStage::formsLea(const FormsLeas& leas, const AsciiTable& t, std::size_t r) {
    if (leas.where.isEmpty()) return;
    const QString& lea = kLea;
    // The order has to follow the placeholders of kLea: county, district, school, year.
    const db::Params p{t.value(r, "COUNTY_ID"), t.value(r, "SCHOOL_DISTRICT_ID"), t.value(r, "SCHOOL_ID"), year()};
    // An LEA the directory does not hold is refused as not open, after.
    if (!found(conn, lea, p) || found(conn, leas.where, p)) return;
    // Reached only when the row is about to be refused; the query serves to put the LEA's name in
    // the message.
    db::Recordset named;
    named.open(QStringLiteral("SELECT SCHOOL_DISTRICT_NAME, SCHOOL_NAME FROM OVM_LEAS WHERE ") + lea, conn, p);
    const QString school = vb::strOrEmpty(t.value(r, "SCHOOL_ID"));
    // School 0 stands for the district itself, so the message then takes the district's name
    // instead of a school's.
    const bool own = school.trimmed() == QLatin1String("0");
    const QString name = named.EOF() ? QString()
                                     : vb::strOrEmpty(named.value(own ? QStringLiteral("SCHOOL_DISTRICT_NAME")
                                                                      : QStringLiteral("SCHOOL_NAME")))
                                           .trimmed();
    refuse(lead(t.lineNos[r]) + formholders::noSuchFormText(leas.holders, vb::strOrEmpty(t.value(r, "COUNTY_ID")),
                                                            vb::strOrEmpty(t.value(r, "SCHOOL_DISTRICT_ID")), school, name));
}

// The checks of a further section of a group form.
void AsciiRowStage::furtherChecks(const QString& name, const AsciiTable& rows) {
    // Each row passes the logon, form-holder, transfer or allocation, LEA and residence checks
    // before its single values are judged.
    const AsciiRules is = asciiRulesOf(name);
    // The rows of a child table of a form kept per school are each a school's.
    const FormsLeas leas = formsLeas(name);
    const bool allocation = is.further == FurtherRows::Allocation;
    const bool transfer = is.further == FurtherRows::Transfer;
    // Appended to the conditions below, it adds one placeholder at their end, which is why year()
    // is the last parameter of each.
    const QString open = QStringLiteral(" AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'");
    const FormValueRules values = valueRules(name, rows);
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const int ln = rows.lineNos[r];
        const Variant p = rows.value(r, "PERIOD_ID"), y = rows.value(r, "FISCAL_YEAR"), c = rows.value(r, "COUNTY_ID");
        // Unlike in rowLookups, a null period or year is refused, as is a null county below.
        require(!p.isNull() && !y.isNull() && p.toLong() == scope.reportPeriod && y.toLong() == scope.reportYear, ln,
                QStringLiteral("the row is not of the fiscal year and period of the logon."));
        if (!is.selpaWide)
            require(!c.isNull() && c.toLong() == scope.countyId, ln, QStringLiteral("the row is not of the logon county."));
        formsLea(leas, rows, r);
        if (transfer) {
            // The transfer's direction is one its window offers, before its SELPAs are looked up.
            if (const int type = rows.index(QStringLiteral("TrType")); type >= 0)
                if (const QString fault = values.fault(rows.fields[static_cast<std::size_t>(type)],
                                                       rows.rows[r][static_cast<std::size_t>(type)]);
                    !fault.isEmpty())
                    refuse(lead(ln) + fault);
            require(found(conn, QStringLiteral("LEA_TYPE = 5 AND SCHOOL_DISTRICT_NAME = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                          {trimmedText(rows.value(r, "SELPAAUNAME")), rows.value(r, "SelpaAuSchoolId"), rows.value(r, "SelpaAU"), year()}),
                    ln, QStringLiteral("the SELPA administrative unit is not open under that name."));
            // No LEA type is asked for here, in contrast to the administrative unit above, which
            // must be of type 5.
            require(found(conn, QStringLiteral("SCHOOL_DISTRICT_NAME = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                          {trimmedText(rows.value(r, "SELPADISTRICTNAME")), rows.value(r, "SelpaDistSchoolId"),
                           rows.value(r, "SelpaDist"), year()}),
                    ln, QStringLiteral("the SELPA district is not open under that name."));
        }
        if (allocation)
            require(found(conn, QStringLiteral("SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ? AND ALLOCATIONPROGRAM = -1") + open,
                          {rows.value(r, "SelpaAUDistSchoolId"), rows.value(r, "SelpaAUDist"), year()}),
                    ln, QStringLiteral("the allocation's district does not take part in the allocation program."));
        require(found(conn, QStringLiteral("COUNTY_ID = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                      {c, rows.value(r, "SCHOOL_ID"), rows.value(r, "SCHOOL_DISTRICT_ID"), year()}),
                ln, QStringLiteral("the row's LEA is not open."));
        // No school is bound, so one open directory row of the residence district is enough.
        if (is.further == FurtherRows::OfResidence)
            require(found(conn, QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                          {rows.value(r, "RES_COUNTY_ID"), rows.value(r, "RES_SCHOOL_DISTRICT_ID"), year()}),
                    ln, QStringLiteral("the district of residence is not open."));
        // Only number columns and columns with a list of choices are judged, and kCertKey is
        // passed over. Free text goes unchecked in this loop.
        for (std::size_t i = 0; i < rows.fields.size(); ++i) {
            const db::FieldInfo& f = rows.fields[i];
            if (f.name == kCertKey || !(isNumberColumn(f.type) || values.hasChoices(f.name))) continue;
            const QString fault = values.fault(f, rows.rows[r][i]);
            if (!fault.isEmpty()) refuse(lead(ln) + fault);
        }
    }
}

}  // namespace pd::exchange::asciiimport
