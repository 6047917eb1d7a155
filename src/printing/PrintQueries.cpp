/*
 * Builds the SQL and parameters that read a form's rows for printing together with directory rows
 * from OVM_LEAS. buildPrintQueries picks the statement by the form code in capitals and gets it
 * from leaFiltered, from selpaAllocation or from a text of its own. Table names are joined into
 * the text, so requirePlainTableName must run first; the keys travel as parameters, whose order
 * has to match the question marks. Computed columns stand before "*" under the name of the column
 * they replace in print. Nothing is opened here: the caller runs the statements.
 */
#include "printing/PrintQueries.h"

#include "platform/runtime/VbError.h"

#include <QRegularExpression>

namespace pd {

namespace {

// The LEA's rows of the form table T with the LEA's directory row of the same
// fiscal year. extra goes between the school clause and the directory's keys.
PrintQuery leaFiltered(const QString& head, const QString& t, const PrintKeys& k, const QString& extra = QString(),
                       const QString& tail = QString()) {
    // The two tables are joined by WHERE clauses alone, so a missing directory row leaves no rows
    // at all, even if the form has some. The print driver checks for that case when the result is
    // empty.
    PrintQuery q;
    q.sql = head + QStringLiteral(" FROM ") + t +
            QStringLiteral(", OVM_LEAS WHERE OVM_LEAS.SCHOOL_DISTRICT_ID = ? AND OVM_LEAS.COUNTY_ID = ? AND ") + t +
            QStringLiteral(".FISCAL_YEAR = ? AND ") + t + QStringLiteral(".COUNTY_ID = ? AND ") + t +
            QStringLiteral(".PERIOD_ID = ? AND ") + t + QStringLiteral(".SCHOOL_DISTRICT_ID = ? AND ") + t +
            QStringLiteral(".SCHOOL_ID = ?") + extra +
            QStringLiteral(" AND OVM_LEAS.SCHOOL_ID = ? AND OVM_LEAS.FISCAL_YEAR = ") + t +
            QStringLiteral(".FISCAL_YEAR") + tail;
    // The eight values fill the question marks by position: district and county for the directory,
    // then year, county, period, district and school for the form table, and the directory's
    // school last. extra stands between the seventh and eighth mark and tail after the eighth, so
    // neither may contain a question mark of its own unless this list changes too.
    q.params = {Variant(k.districtId), Variant(k.countyId), Variant(k.fiscalYear), Variant(k.countyId),
                Variant(k.periodId),   Variant(k.districtId), Variant(k.schoolId), Variant(k.schoolId)};
    return q;
}

// The two SELPA allocation forms: every allocation row of the county whose
// residence LEA is a SELPA of the same fiscal year. The columns named before
// "*" come first, so that a plain name reads the allocation table's column.
PrintQuery selpaAllocation(const QString& t, const QString& columns, const PrintKeys& k) {
    // The directory is joined on the district of residence, not on the row's own district, and an
    // allocation row without such a match is left out. The context's district and school are not
    // used, so the result is the same for every LEA of the county.
    PrintQuery q;
    q.sql = QStringLiteral("SELECT ") + t + QStringLiteral(".COUNTY_ID, OVM_LEAS.COUNTY_NAME, ") + t +
            QStringLiteral(".SCHOOL_DISTRICT_ID, ") + t + QStringLiteral(".SCHOOL_ID, OVM_LEAS.SCHOOL_DISTRICT_NAME, ") +
            t + QStringLiteral(".PERIOD_ID, ") + t + QStringLiteral(".FISCAL_YEAR, ") + t +
            QStringLiteral(".RES_SCHOOL_DISTRICT_ID, ") + t + QStringLiteral(".ResSchoolDistName, ") + columns +
            QStringLiteral(", * FROM OVM_LEAS INNER JOIN ") + t + QStringLiteral(" ON OVM_LEAS.SCHOOL_ID = ") + t +
            QStringLiteral(".SCHOOL_ID AND OVM_LEAS.SCHOOL_DISTRICT_ID = ") + t +
            QStringLiteral(".RES_SCHOOL_DISTRICT_ID AND OVM_LEAS.COUNTY_ID = ") + t +
            QStringLiteral(".COUNTY_ID AND OVM_LEAS.FISCAL_YEAR = ") + t + QStringLiteral(".FISCAL_YEAR WHERE ") + t +
            QStringLiteral(".COUNTY_ID = ? AND ") + t + QStringLiteral(".PERIOD_ID = ? AND ") + t +
            QStringLiteral(".FISCAL_YEAR = ? AND OVM_LEAS.LEA_TYPE = 5");
    q.params = {Variant(k.countyId), Variant(k.periodId), Variant(k.fiscalYear)};
    return q;
}

}  // namespace

void requirePlainTableName(const QString& table) {
    // A name starts with a letter or underscore and goes on with letters, digits and underscores:
    // "SelpaADAAlloc" passes, while "A B", "1A" and the empty text throw.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch())
        throw VbError(err::InvalidProcedureCall, QStringLiteral("Invalid form table name \"%1\"").arg(table));
}

PrintQueries buildPrintQueries(const QString& formName, const QString& table, const PrintKeys& k, bool summary,
                               std::int16_t blockGrantChoice) {
    PrintQueries out;
    out.formCode = formName.toUpper();
    out.table = table;
    // The check runs for every form, also for those whose statement names its table itself, so a
    // bad name throws before any SQL is put together.
    requirePlainTableName(table);
    const QString& code = out.formCode;
    const QString& t = out.table;

    if (code == QLatin1String("BRL_SD_CSP_NEW")) {
        // The form's one key row, with the LEA's directory row for the header.
        out.main.sql = QStringLiteral(
            "SELECT DISTINCT BRL_SD_CSP_NEW.SCHOOL_DISTRICT_ID, BRL_SD_CSP_NEW.PERIOD_ID, BRL_SD_CSP_NEW.FISCAL_YEAR, "
            "BRL_SD_CSP_NEW.COUNTY_ID, BRL_SD_CSP_NEW.SCHOOL_ID, OVM_LEAS.COUNTY_ID, OVM_LEAS.SCHOOL_DISTRICT_ID, "
            "OVM_LEAS.SCHOOL_ID, OVM_LEAS.COUNTY_NAME, OVM_LEAS.SCHOOL_DISTRICT_NAME, OVM_LEAS.SCHOOL_NAME, "
            "OVM_LEAS.CharterFundingType FROM BRL_SD_CSP_NEW LEFT JOIN OVM_LEAS ON OVM_LEAS.FISCAL_YEAR = "
            "BRL_SD_CSP_NEW.FISCAL_YEAR AND OVM_LEAS.COUNTY_ID = BRL_SD_CSP_NEW.COUNTY_ID AND "
            "OVM_LEAS.SCHOOL_DISTRICT_ID = BRL_SD_CSP_NEW.SCHOOL_DISTRICT_ID AND OVM_LEAS.SCHOOL_ID = "
            "BRL_SD_CSP_NEW.SCHOOL_ID WHERE BRL_SD_CSP_NEW.FISCAL_YEAR = ? AND BRL_SD_CSP_NEW.COUNTY_ID = ? AND "
            "BRL_SD_CSP_NEW.PERIOD_ID = ? AND BRL_SD_CSP_NEW.SCHOOL_DISTRICT_ID = ? AND BRL_SD_CSP_NEW.SCHOOL_ID = ?");
        // The LEFT JOIN keeps the form's row when the directory has none; the directory columns
        // are then Null. That is why the driver does not ask about a missing directory row for
        // this form.
        out.main.params = {Variant(k.fiscalYear), Variant(k.countyId), Variant(k.periodId), Variant(k.districtId),
                           Variant(k.schoolId)};
    } else if (code == QLatin1String("ROCPSCHOOL")) {
        // Every school row of the district, each with the directory row of the context's school.
        out.main.sql = QStringLiteral("SELECT * FROM ") + t +
                       QStringLiteral(", OVM_LEAS WHERE OVM_LEAS.SCHOOL_DISTRICT_ID = ? AND OVM_LEAS.COUNTY_ID = ? AND ") +
                       t + QStringLiteral(".FISCAL_YEAR = ? AND ") + t + QStringLiteral(".COUNTY_ID = ? AND ") + t +
                       QStringLiteral(".PERIOD_ID = ? AND ") + t +
                       QStringLiteral(".SCHOOL_DISTRICT_ID = ? AND OVM_LEAS.SCHOOL_ID = ? AND OVM_LEAS.FISCAL_YEAR = ") +
                       t + QStringLiteral(".FISCAL_YEAR");
        // Seven values, one fewer than in leaFiltered, because the form table's school is not
        // restricted. A district with four school rows gives four, all beside the same directory
        // row.
        out.main.params = {Variant(k.districtId), Variant(k.countyId), Variant(k.fiscalYear), Variant(k.countyId),
                           Variant(k.periodId),   Variant(k.districtId), Variant(k.schoolId)};
    } else if (code == QLatin1String("DISTSCHLLIMITK12")) {
        // Every school row of the district, each with its school's directory
        // row of the same fiscal year.
        out.main.sql = QStringLiteral(
            "SELECT * FROM DISTSCHLLIMITK12, OVM_LEAS WHERE DISTSCHLLIMITK12.SCHOOL_DISTRICT_ID = ? AND "
            "DISTSCHLLIMITK12.COUNTY_ID = ? AND DISTSCHLLIMITK12.FISCAL_YEAR = ? AND DISTSCHLLIMITK12.PERIOD_ID = ? "
            "AND DISTSCHLLIMITK12.SCHOOL_ID = OVM_LEAS.SCHOOL_ID AND OVM_LEAS.FISCAL_YEAR = "
            "DISTSCHLLIMITK12.FISCAL_YEAR");
        // The context's school plays no part here. A school row without a directory row of the
        // same year is left out.
        out.main.params = {Variant(k.districtId), Variant(k.countyId), Variant(k.fiscalYear), Variant(k.periodId)};
    } else if (code == QLatin1String("TAX")) {
        // The number becomes a text, 0 giving 'County' and anything else 'School District'. ORDER
        // BY 1 sorts by this first column, so the county rows come before the school district
        // rows, and within each the residence names decide.
        out.main = leaFiltered(QStringLiteral("SELECT IIf(") + t +
                                   QStringLiteral(".TaxType = 0, 'County', 'School District') AS TaxType, *"),
                               t, k, QString(), QStringLiteral(" ORDER BY 1, rescountyname, resschooldistname ASC"));
    } else if (code == QLatin1String("SENPSLCI") && summary) {
        // "+" of the form's own dialect yields Null with a Null part ("||"
        // does the same); "&" reads Null as empty (ifnull).
        out.main = leaFiltered(
            QStringLiteral(
                "SELECT IIf(%1.NpsNpaTypeID = 0, 'NPS', 'NPA') AS NpsNpaTypeID, "
                "IIf(%1.UserAddedNpsNpa = -1, ifnull(%1.code || char(13) || %1.Name, '') || ' (User Added)', "
                "%1.code || char(13) || %1.Name) AS Name, "
                "IIf(%1.UserAddedLCI = -1, ifnull(%1.LCIName, '') || ' (User Added)', %1.LCIName) || char(13) || "
                "%1.LCIAddress || char(13) || %1.LCICity || char(13) || %1.LCIState || '  ' || %1.LCIZip AS LCIName, *")
                .arg(t),
            t, k);
    } else if (code == QLatin1String("ATT_CS_BG_U")) {
        // The type number is written into the text, not bound, because leaFiltered has a fixed
        // parameter list. Type 1 gives the main rows, 11 the non-resident rows and 2 the
        // supplemental rows, which the driver hands to bindFurther.
        const QString type = QStringLiteral(" AND ") + t + QStringLiteral(".TYPE = %1");
        out.main = leaFiltered(QStringLiteral("SELECT *"), t, k, type.arg(1));
        out.type11 = leaFiltered(QStringLiteral("SELECT *"), t, k, type.arg(11));
        // 0 prints as 'No' and any other value as 'Yes'.
        out.type2 = leaFiltered(QStringLiteral("SELECT IIf(") + t + QStringLiteral(".Optionday = 0, 'No', 'Yes') AS CEASE, *"),
                                t, k, type.arg(2));
    } else if (code == QLatin1String("SELPAADAALLOC")) {
        // The statement names its own table whatever table was passed in, while out.table keeps
        // the passed name.
        out.main = selpaAllocation(QStringLiteral("SelpaADAAlloc"),
                                   QStringLiteral("SelpaADAAlloc.AttCOE, SelpaADAAlloc.AttCOEOP, SelpaADAAlloc.DistADA, "
                                                  "SelpaADAAlloc.ADAAdjust, SelpaADAAlloc.Total"),
                                   k);
    } else if (code == QLatin1String("SPEDTAXALLOC")) {
        out.main = selpaAllocation(QStringLiteral("SpEdTaxAlloc"), QStringLiteral("SpEdTaxAlloc.TaxPer"), k);
    } else if (code == QLatin1String("GATE")) {
        // Just the value 1 prints 'YES'; 0 or Null gives 'No'.
        out.main = leaFiltered(QStringLiteral("SELECT IIf(") + t +
                                   QStringLiteral(".GateParticipation = 1, 'YES', 'No') AS GateParticipation, *"),
                               t, k);
    } else if ((code == QLatin1String("ATTCSBGCOE") && blockGrantChoice == 1) || code == QLatin1String("ATT_CS_RL")) {
        // Just the value 1 prints 'Yes'; 0 or Null gives 'No'.
        out.main = leaFiltered(QStringLiteral("SELECT IIf(") + t + QStringLiteral(".OptionDay = 1, 'Yes', 'No') AS CEASE, *"),
                               t, k);
    } else if (code == QLatin1String("ATTCSBGCOE") && blockGrantChoice == 2) {
        // code and t are references to these two members, so they change as well. The branch is
        // already chosen by then, and the new table name is the one the query below reads and the
        // driver gets back.
        out.formCode = QStringLiteral("ATTCSBGCOEADA");
        out.table = QStringLiteral("ATTCSBGCOEADA");
        out.main = leaFiltered(QStringLiteral("SELECT *"), out.table, k);
    } else if (code == QLatin1String("ATT_SD_BS") || code == QLatin1String("ATT_SD_SUPP") ||
               code == QLatin1String("AECOE") || code == QLatin1String("ATTCOECCSE") ||
               code == QLatin1String("ATTCOECHCCSE")) {
        // The rows kept by district of residence, by county and district of residence.
        out.main = leaFiltered(QStringLiteral("SELECT *"), t, k, QString(),
                               QStringLiteral(" ORDER BY ") + t + QStringLiteral(".RES_COUNTY_ID, ") + t +
                                   QStringLiteral(".RES_SCHOOL_DISTRICT_ID"));
    } else {
        // The plain case for the remaining forms. SENPSLCI without the summary and ATTCSBGCOE with
        // a choice other than 1 or 2 also end here.
        out.main = leaFiltered(QStringLiteral("SELECT *"), t, k);
    }
    // Outside ATT_CS_BG_U type11 and type2 are still empty, which tells the driver that there are
    // no further pages.
    return out;
}

}  // namespace pd
