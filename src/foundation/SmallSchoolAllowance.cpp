/*
 * Adds up a district's small school allowances, once over its elementary and once over its high
 * school form, the two runs differing only in the Kind they are given. For each school on the form
 * a run checks that it is open, chooses its ADA, and hands the staff count, ADA, prior add-on and
 * COLA to allowanceOf, which works without the database. Both runs share one Reads, so the Preload
 * row and the COLA are fetched once at most. A missing rate raises and ends the whole call, while
 * an empty staff count or form ADA counts as 0.
 */
#include "foundation/SmallSchoolAllowance.h"

#include "foundation/ParameterTexts.h"
#include "foundation/PreloadReader.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/HeldDisplay.h"
#include "platform/runtime/VbError.h"

#include <optional>

namespace pd::smallschool {

// The texts are positional, in Kind's field order: two of them swapped would still compile and
// read another table or column.
const Kind kElementary = {"BrlSdNses",  "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", "PYAnnSsADA", "PYAnnCerTech",
                          "PYSsAnnADA", "SsElemAllow",     &bands::elementary};
const Kind kHigh = {"BrlSdNshs",   "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", "PYAnnSsHADA", "PYAnnCerTechH",
                    "PYSsAnnADAH", "SsHighAllow",     &bands::high};

namespace {

bool empty(const Variant& v) { return v.isNull() || v.isEmpty(); }
Variant zeroIfEmpty(const Variant& v) { return empty(v) ? Variant(0) : v; }
QString textOf(const Variant& v) { return empty(v) ? QString() : vb::strOrEmpty(v); }

// The district's reads of one call: its Preload row and the COLA, each read
// once and only when a school needs it; a value left empty raises by name.
class Reads {
public:
    // Keeps references to the connection and the keys, so both must outlive it.
    Reads(db::Connection& conn, const DistrictKeys& keys) : m_conn(conn), m_keys(keys) {}

    Variant preload(const char* column) {
        // The first call opens the rows; later ones read other columns of the same first row, as
        // the cursor is not moved.
        if (!m_preload) {
            const preload::Keys k{m_keys.fiscalYear, m_keys.period, m_keys.county, m_keys.district, Variant(0)};
            const preload::OwnRowsRead read = preload::ownRows(k, preload::Owner::Lea);
            m_preload.emplace();
            m_preload->open(read.sql, m_conn, read.params);
            if (m_preload->EOF()) throw VbError(5, preload::noRowText(k, preload::Owner::Lea));
        }
        const Variant v = m_preload->value(QLatin1String(column));
        // The chosen row is final: a column empty in it raises, even if another period's row holds
        // a value.
        if (empty(v))
            throw VbError(5, missingParameterText(QLatin1String(column), m_keys.fiscalYear,
                                                  QStringLiteral("preload value")));
        return v;
    }

    Variant cola() {
        if (!m_cola) {
            m_cola = m_conn.scalar(QStringLiteral("SELECT COLA FROM Param WHERE FISCAL_YEAR = ?"), {m_keys.fiscalYear});
            if (empty(*m_cola)) throw VbError(5, missingParameterText(QStringLiteral("COLA"), m_keys.fiscalYear));
        }
        return *m_cola;
    }

private:
    db::Connection& m_conn;
    const DistrictKeys& m_keys;
    std::optional<db::Recordset> m_preload;
    std::optional<Variant> m_cola;
};

// The ADA a school on the form is funded on (districtAllowances).
Variant adaForFunding(db::Connection& conn, Reads& reads, const Kind& kind, const DistrictKeys& keys,
                      db::Recordset& school) {
    db::Recordset sheet;
    sheet.open(QStringLiteral("SELECT * FROM %1 WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? AND "
                              "School_District_ID = ? AND School_ID = ?")
                   .arg(QLatin1String(kind.worksheet)),
               conn, {keys.fiscalYear, keys.period, keys.county, keys.district, school.value(QStringLiteral("School_ID"))});
    const Variant current = school.value(QLatin1String(kind.formAda));
    if (!sheet.EOF()) {
        // Case and outer spaces do not matter. An answer other than YES, such as "No", skips both
        // returns and ends at the prior year's ADA.
        const QString answer = textOf(sheet.value(QLatin1String(kAnswerColumn))).trimmed().toUpper();
        if (answer == QLatin1String("YES")) return current;
        if (answer.isEmpty()) {
            // Without an answer, equal stored figures mean the current year was used: with 38.5 in
            // both columns the form's ADA is taken, even if the form now says 40. An empty
            // ADAforFunding decides nothing, so the prior year's ADA is used.
            const Variant used = sheet.value(QStringLiteral("ADAforFunding"));
            if (!empty(used) && vb::compare(used, sheet.value(QStringLiteral("SsADA"))) == vb::CmpResult::Equal)
                return current;
        }
    }
    return reads.preload(kind.priorAda);
}

Variant allowancesOfForm(db::Connection& conn, Reads& reads, const Kind& kind, const DistrictKeys& keys) {
    db::Recordset schools;
    schools.open(QStringLiteral("SELECT * FROM %1 WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? "
                                "AND School_District_ID = ? ORDER BY School_ID")
                     .arg(QLatin1String(kind.form)),
                 conn, {keys.fiscalYear, keys.period, keys.county, keys.district});
    Variant total(0);
    for (; !schools.EOF(); schools.moveNext()) {
        // Called only for its error; the name is dropped. A school that is not open stops the sum
        // before its ADA is chosen.
        openSchoolName(conn, keys.fiscalYear, keys.county, schools.value(QStringLiteral("School_ID")));
        const Variant ada = adaForFunding(conn, reads, kind, keys, schools);
        const Variant priorAddOn = reads.preload(kind.priorAddOn);
        const Variant cola = reads.cola();
        const Allowance a = allowanceOf(kind, schools.value(QStringLiteral("NumberOfTeacher")), ada, priorAddOn, cola);
        total = vb::add(total, zeroIfEmpty(a.total));
    }
    return total;
}

}  // namespace

Variant bandAmount(std::span<const bands::StaffBand> table, const Variant& staff, const Variant& ada) {
    // Null and Empty part here: Null gives 0 at once, while Empty goes through the lookup as 0. In
    // the high school table an empty staff count with ADA 12 falls in the band for 0 to 2 staff
    // and gives 83140; in the elementary table, which starts at 1, it gives 0.
    if (staff.isNull() || ada.isNull()) return Variant(std::int32_t(0));
    const double count = staff.isEmpty() ? 0.0 : staff.toDouble();
    const double a = ada.isEmpty() ? 0.0 : ada.toDouble();
    return Variant(bands::staffAmount(table, count, a).value_or(0));
}

Allowance allowanceOf(const Kind& kind, const Variant& staff, const Variant& adaForFunding, const Variant& priorAddOn,
                      const Variant& cola) {
    Allowance a;
    a.allow = bandAmount(kind.bands(), staff, adaForFunding);
    a.priorAddOn = priorAddOn;
    a.cola = cola;
    a.proration = vb::mul(a.priorAddOn, a.cola);                          // A-9, a rate per ADA
    // A-10 is an amount: held in cents as it prints (the rate A-9 keeps its decimals).
    const Variant addOn = vb::mul(zeroIfEmpty(adaForFunding), a.proration);
    // With a prior add-on of 2.5 and a COLA of 0.03, A-9 is 0.075; times an ADA of 50.55 that is
    // 3.79125, held as 3.79. A Null product stays Null in the line but counts 0 in the total.
    a.addOn = addOn.isNull() ? addOn : Variant(vb::roundAsShown(addOn.toDouble(), 2));
    a.total = vb::add(zeroIfEmpty(a.allow), zeroIfEmpty(a.addOn));
    return a;
}

std::pair<Variant, Variant> districtAllowances(db::Connection& conn, const DistrictKeys& keys) {
    Reads reads(conn, keys);
    Variant elementary = allowancesOfForm(conn, reads, kElementary, keys);
    Variant high = allowancesOfForm(conn, reads, kHigh, keys);
    return {std::move(elementary), std::move(high)};
}

QString openSchoolName(db::Connection& conn, const Variant& fiscalYear, const Variant& county, const Variant& school) {
    // A school may have rows under several districts; the order keeps the pick the same from call
    // to call.
    const Variant name = conn.scalar(QStringLiteral("SELECT School_Name FROM OVM_Leas WHERE Fiscal_Year = ? AND "
                                                    "County_ID = ? AND Charter_ID = 'N' AND Stat_Type = 'OPEN' AND "
                                                    "School_ID = ? ORDER BY School_District_ID"),
                                     {fiscalYear, county, school});
    // A row whose name is empty raises the same error as no row.
    if (empty(name))
        throw VbError(err::NoCurrentRecord,
                      QStringLiteral("The school ") + textOf(school) + QStringLiteral(" has no open row in the LEA directory"));
    return textOf(name);
}

}  // namespace pd::smallschool
