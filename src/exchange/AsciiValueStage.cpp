/*
 * Turns the county, district, school and residence values of imported rows into queries on the LEA
 * directory, and refuses a row whose value finds no open match. block() picks the columns once and
 * hands their non-null values, row by row and in column order, to valueLookups(), where the form's
 * rules decide which queries apply. Some queries need an id accepted earlier, which is carried in
 * pass, so an id column has to come before the columns that depend on it. The parameter list in
 * look is scratch room shared by several look-ups.
 */
#include "exchange/AsciiImportStages.h"

#include "platform/db/Connection.h"

#include <QSet>

#include <vector>

// The value stage of the ASCII import's check: the directory look-ups of a
// row's county, district, school and district of residence.

namespace pd::exchange::asciiimport {

namespace {

// A key column's whole number; a refusal names the row as the look-ups name it.
std::int32_t asNumber(const Variant& v, int lineNo, const QString& column, const AsciiLookups& look) {
    // Variants that are not numeric are read as trimmed decimal text: " 012 " gives 12, while
    // "12.5" and an empty text are refused.
    if (v.isNumeric()) return v.toLong();
    bool ok = false;
    // For a null value ok stays false, so this 0 leads to the refusal and does not pass for an id.
    const std::int32_t n = v.isNull() ? 0 : v.toString().trimmed().toInt(&ok);
    if (!ok)
        refuse(look.lead(lineNo) + QStringLiteral("the value ") + quotedValue(v) + QStringLiteral(" of ") + column +
               QStringLiteral(" is not a number."));
    return n;
}

}  // namespace

void AsciiValueStage::block(const QString& t, const AsciiTable& rows) {
    const AsciiRules is = asciiRulesOf(t);
    // The indexes of the columns with a look-up are found once for the block, so the loop over the
    // rows compares no column names. They keep the file's column order, which valueLookups()
    // relies on.
    std::vector<std::size_t> looked;
    for (std::size_t i = 0; i < rows.fields.size(); ++i)
        if (rows.fields[i].name != kCertKey && looksUp(rows.fields[i].name)) looked.push_back(i);
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        for (const std::size_t i : looked) {
            const Variant& v = rows.rows[r][i];
            // A null value runs no look-up and leaves what pass remembers unchanged.
            if (v.isNull()) continue;
            valueLookups(t, is, rows.fields[i].name, v, rows.lineNos[r]);
        }
}

bool AsciiValueStage::looksUp(const QString& column) {
    static const QSet<QString> looked{"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "RES_COUNTY_ID", "RES_COUNTY_NAME",
                                      "RESCOUNTYNAME", "RES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_NAME",
                                      "RESSCHOOLDISTNAME"};
    // The second test lets a mixed-case heading such as ResCountyName find RESCOUNTYNAME.
    return looked.contains(column) || looked.contains(column.toUpper());
}


// The look-ups of one stored value (file name t as the file gives it).
// Their conditions are made once; each look-up's values are gathered in
// the room of the last one's.
void AsciiValueStage::valueLookups(const QString& t, const AsciiRules& is, const QString& column, const Variant& value,
                                   int lineNo) {
    const QString& col = column;
    // The logon county's look-ups of COUNTY_ID and SCHOOL_DISTRICT_ID are left out for forms whose
    // rules are selpaWide.
    const bool v1Tables = !is.selpaWide;
    static const QString open = QStringLiteral(" AND STAT_TYPE = 'OPEN'");
    // A reference to the shared list, not a copy: each assign() replaces the values of the look-up
    // before it, and their order must follow the question marks of the condition.
    db::Params& p = look.lookupValues;
    if (col == QLatin1String("COUNTY_ID") && v1Tables) {
        static const QString countyOffice = QStringLiteral("LEA_TYPE = 2 AND COUNTY_ID = ? AND FISCAL_YEAR = ?") + open;
        p.assign({county(), year()});
        require(found(conn, countyOffice, p), lineNo,
                QStringLiteral("the logon county's county office is not open in the fiscal year."));
    }
    if (col == QLatin1String("SCHOOL_DISTRICT_ID") && v1Tables) {
        const std::int32_t d = asNumber(value, lineNo, col, look);
        static const QString base = QStringLiteral("SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ?") + open;
        static const QString charterFlag = QStringLiteral("CS_BA_CHARTER_FILL_BY_DIST = -1");
        p.assign({Variant(d), year(), county()});
        // The message is handed over as a callable, so its text need not be put together for a row
        // that passes.
        const auto notOpen = [d] {
            return QStringLiteral("the district ") + QString::number(d) +
                   QStringLiteral(" is not an open LEA of the logon county for this form.");
        };
        // Whether the district is one that has the form (the supplemental
        // attendance's mark among them) is the rows' holders check's to say,
        // in the words every road uses (formholders); here it is to be open.
        const int lea = foundFlagged(base, charterFlag, p);
        require(lea >= 0, lineNo, notOpen);
        const bool fillsCharterForms = lea > 0;
        // A district that fills its charter school's forms still sends its
        // own: the district's entry screens of the form catalog, and the
        // charter's basic aid form it fills.
        static const QString districtForm = QStringLiteral("FORM_NAME = ? AND SCHD = 'Y'");
        static const QString catalog = QStringLiteral("QTV_TRUV_FORMS");
        // The catalog is asked only when the rules do not already name the form as the district's
        // own. Its values go in a list of their own, so p keeps the district, year and county.
        if (fillsCharterForms)
            require(is.districtsOwnForm || found(conn, districtForm, {Variant(t)}, catalog), lineNo,
                    QStringLiteral("the district fills its charter school's forms; this form is not one of its own."));
        // This look-up reuses the values assigned to p for the district above; an assign() put in
        // between would change what it asks. The district is remembered after the look-up for the
        // SCHOOL_ID column of the row.
        if (is.remembersDistrict) {
            require(found(conn, base, p), lineNo, notOpen);
            pass.district = d;
        }
        if (is.gateDistrict) pass.district = d;
    }
    if (col == QLatin1String("SCHOOL_ID")) {
        const std::int32_t s = asNumber(value, lineNo, col, look);
        const auto notOpen = [s] {
            return QStringLiteral("the school ") + QString::number(s) + QStringLiteral(" is not open in the logon county.");
        };
        // For logon group 3 the district comes from the logon's scope; for other groups it is the
        // one remembered from the SCHOOL_DISTRICT_ID column.
        const std::int32_t district = scope.logonUserGroup == 3 ? scope.districtId : pass.district;
        static const QString schoolId = QStringLiteral("SCHOOL_ID");
        if (is.schoolOfDistrict) {
            static const QString school = QStringLiteral("SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ?") + open;
            p.assign({Variant(district), year(), county()});
            // The condition has no question mark for the school: foundAmong() gets the column and
            // the number beside it, so the same condition and values serve the other schools of
            // the district too.
            require(foundAmong(school, p, schoolId, s), lineNo, notOpen);
        }
        // School 0 is passed over here, so a row for the district itself needs no charter school.
        if (is.gateDistrict && s != 0) {
            static const QString charterSchool = QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND "
                                                                "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?") + open;
            p.assign({year(), county(), Variant(district), Variant(s)});
            require(found(conn, charterSchool, p), lineNo, [s] {
                return QStringLiteral("the school ") + QString::number(s) +
                       QStringLiteral(" is not an open charter school of the district.");
            });
        }
        if (is.smallSchools) {
            // "+LEA_TYPE": the district's LEAs are read by the directory's
            // key, not through the index of the county's LEAs of a kind.
            static const auto kindOf = [](const char* kind) {
                // The lambda can use open without capturing it because open is static. The three
                // conditions built from it take the same values in the same order: year, county,
                // district.
                return QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND ") + QLatin1String(kind) +
                       QStringLiteral(" AND SCHOOL_DISTRICT_ID = ?") + open;
            };
            static const QString exceptionSchool = kindOf("+LEA_TYPE = 4 AND CHARTER_ID = 'N' AND EXCEPTION_SD_SCH_2501 = -1");
            static const QString selpa = kindOf("+LEA_TYPE = 5");
            static const QString school = kindOf("+LEA_TYPE = 4 AND CHARTER_ID = 'N'");
            // The exception rule wins over the others. Without it, a SELPA is looked up when the
            // form allocates by SELPA and the logon group is not 3; in the remaining cases it is a
            // school that is no charter.
            const QString& where = is.smallSchoolExceptions                     ? exceptionSchool
                                   : scope.logonUserGroup != 3 && is.selpaAllocation ? selpa
                                                                           : school;
            p.assign({year(), county(), Variant(pass.district)});
            require(foundAmong(where, p, schoolId, s), lineNo, notOpen);
        }
    }
    // The columns of the county and district of residence.
    if (!col.startsWith(QLatin1String("RES"), Qt::CaseInsensitive)) return;
    static const QString suppListed = QStringLiteral(" AND EXCEPTION_ATT_SUPP_LIST = -1");
    // Appended to the residence conditions below. It adds nothing unless the form is limited to
    // the districts on the supplemental attendance list.
    const QString suppList = is.suppDistricts ? suppListed : QString();
    if (col == QLatin1String("RES_COUNTY_ID") && is.residenceIds) {
        const std::int32_t rc = asNumber(value, lineNo, col, look);
        require(found(conn, QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ?") + open + suppList, {year(), Variant(rc)}),
                lineNo, QStringLiteral("the county of residence ") + QString::number(rc) + QStringLiteral(" has no open LEA."));
        // Kept for the later columns of the row: the county's name and the district of residence
        // are looked up within this county.
        pass.resCounty = rc;
    }
    if ((col == QLatin1String("RES_COUNTY_NAME") || sameAnyCase(col, "RESCOUNTYNAME")) && is.residenceNames) {
        // SCHOOL_ID = 0 limits the match to entries that are not a school's. The name must belong
        // to the county remembered from RES_COUNTY_ID, so a name that is right for another county
        // is refused.
        require(found(conn, QStringLiteral("SCHOOL_ID = 0 AND FISCAL_YEAR = ? AND COUNTY_ID = ? AND COUNTY_NAME = ?") + open + suppList,
                      {year(), Variant(pass.resCounty), Variant(vb::str(value))}),
                lineNo, QStringLiteral("the county of residence is not named \"") + vb::str(value) + QStringLiteral("\"."));
    }
    if (col == QLatin1String("RES_SCHOOL_DISTRICT_ID") && (is.residenceIds || is.selpaAllocation)) {
        const std::int32_t rd = asNumber(value, lineNo, col, look);
        bool ok;
        // With SELPA allocation the number is a SELPA (LEA_TYPE 5) of the logon county. Otherwise
        // it is a district of the county of residence, which has to be in pass by now.
        if (is.selpaAllocation)
            ok = found(conn, QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND LEA_TYPE = 5 AND SCHOOL_DISTRICT_ID = ?") + open,
                       {year(), county(), Variant(rd)});
        else
            ok = found(conn, QStringLiteral("SCHOOL_ID = 0 AND COUNTY_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_DISTRICT_ID = ?") + open + suppList,
                       {Variant(pass.resCounty), year(), Variant(rd)});
        require(ok, lineNo, QStringLiteral("the district of residence ") + QString::number(rd) + QStringLiteral(" is not open."));
        pass.resDistrict = rd;
    }
    if ((col == QLatin1String("RES_SCHOOL_DISTRICT_NAME") || sameAnyCase(col, "RESSCHOOLDISTNAME")) && is.residenceNames) {
        // Checks the name against the district id remembered just above, so the id column must
        // come first in the file.
        require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND FISCAL_YEAR = ? AND SCHOOL_DISTRICT_NAME = ?") + open + suppList,
                      {Variant(pass.resDistrict), year(), Variant(vb::str(value))}),
                lineNo, QStringLiteral("the district of residence is not named \"") + vb::str(value) + QStringLiteral("\"."));
    }
}

}  // namespace pd::exchange::asciiimport
