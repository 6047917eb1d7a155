/*
 * Holds the numbers and coded answers of imported rows to the limits of their form, refusing the
 * row at fault by its line number. widthRules() takes a block of rows: it counts the grades of a
 * class size form, applies the rules that tie columns together, then checks each number or choice
 * column against the value rules. For class size forms it ends with cspValues(), which checks text
 * lengths and the period. The grade counts stay in pass, and finishWidthRules() judges them, so it
 * must run after the last block has been counted.
 */
#include "exchange/AsciiImportStages.h"

#include "platform/db/Connection.h"


// The width stage of the ASCII import's check: each number of a row against
// its box, and the form rules of a row's columns.

namespace pd::exchange::asciiimport {

void AsciiWidthStage::widthRules(const QString& t, const AsciiTable& rows) {
    const AsciiRules is = asciiRulesOf(t);
    const std::size_t n = rows.rows.size();
    if (is.classSize) {
        for (std::size_t r = 0; r < n; ++r) {
            const QString g = vb::strOrEmpty(rows.value(r, "GRADE"));
            const Variant full = rows.value(r, "FULL_PERIOD");
            // The grade and the period are held to their choices with the row's other values.
            require(!full.isNull(), rows.lineNos[r], QStringLiteral("FULL_PERIOD is empty."));
            // Counts the rows for each district, grade S in first and other grades in second. Rows
            // without a district share the key 0. Two S rows and one F row of a district give the
            // pair (2, 1).
            auto& c = pass.grades[rows.value(r, "SCHOOL_DISTRICT_ID").isNull() ? 0 : rows.value(r, "SCHOOL_DISTRICT_ID").toDouble()];
            (g == QLatin1String("S") ? c.first : c.second)++;
            // Zero stands for "not set yet". The line number is kept for the message of
            // finishWidthRules(), which has no rows at hand.
            if (pass.firstGradeLine == 0) pass.firstGradeLine = rows.lineNos[r];
        }
    }
    const bool general = !is.ownWidthRules;
    const bool special = is.noEmptyNumber;
    const FormValueRules values = valueRules(t, rows);
    // The number columns the rules read and the columns of a box of answers
    // (CERT_KEY is the import's own).
    std::vector<std::size_t> numberColumns;
    // A column that is not a number is still taken in when it has a fixed set of answers, since
    // the value rules check those as well.
    for (std::size_t i = 0; i < rows.fields.size(); ++i)
        if (rows.fields[i].name != kCertKey && (isNumberColumn(rows.fields[i].type) || values.hasChoices(rows.fields[i].name)))
            numberColumns.push_back(i);
    for (std::size_t r = 0; r < n; ++r) {
        const int ln = rows.lineNos[r];
        // A value is held to the box of its row.
        const RowValues row = [&rows, r](const QString& column) { return rows.value(r, column); };
        if (general && is.taxType) {
            const Variant type = rows.value(r, "TAXTYPE");
            // Only the first two characters of the district of residence count, the county part of
            // the code. TAXTYPE 1 with a code beginning 10 is refused, and so is TAXTYPE 0 with
            // one beginning 19. An empty TAXTYPE skips both tests.
            const QString rd = vb::strOrEmpty(rows.value(r, "RES_SCHOOL_DISTRICT_ID")).left(2);
            if (!type.isNull()) {
                require(!(type.toDouble() == 1 && rd == QLatin1String("10")), ln,
                        QStringLiteral("TAXTYPE 1 names a district of residence beginning with 10."));
                require(!(type.toDouble() == 0 && rd != QLatin1String("10")), ln,
                        QStringLiteral("TAXTYPE 0 names a district of residence not beginning with 10."));
            }
        }
        if (general && is.typeAndForm) {
            const Variant type = rows.value(r, "TYPE"), form = rows.value(r, "FORM_NO");
            require(!type.isNull(), ln, QStringLiteral("TYPE is empty."));
            require(!form.isNull() && (form.toDouble() == 43 || form.toDouble() == 45), ln,
                    QStringLiteral("FORM_NO is neither 43 nor 45."));
        }
        // A row with a school number above 0 on such a form may not hold a count above 0 in the
        // three columns below. In return it is let off the rule against empty numbers further
        // down.
        const bool gateSchoolRow = is.gateSchoolRows && greater(rows.value(r, "SCHOOL_ID"), 0);
        if (gateSchoolRow)
            for (const char* c : {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER", "TOT"})
                require(!greater(rows.value(r, QString::fromLatin1(c)), 0), ln,
                        QStringLiteral("a school's row of the form holds ") + QString::fromLatin1(c) + QLatin1Char('.'));
        for (const std::size_t i : numberColumns) {
            const db::FieldInfo& f = rows.fields[i];
            const Variant& v = rows.rows[r][i];
            // The tables of their own width rules take no empty number.
            if (!general && special && !gateSchoolRow && isNumericType(f.type) && v.isNull())
                refuse(lead(ln) + QStringLiteral("the number ") + f.name + QStringLiteral(" is empty."));
            if (!general && is.annualTotal && isNumericType(f.type) && f.name == QLatin1String("EXP_TOT") &&
                values.isEntry(f.name)) {
                // EXP_TOT is accepted only when PERIOD_ID is 3; a missing period is refused like a
                // wrong one.
                const Variant p = rows.value(r, "PERIOD_ID");
                require(!p.isNull() && p.toLong() == 3, ln, QStringLiteral("EXP_TOT is given outside the Annual period."));
            }
            // An empty text means that the value fits. The row is passed along because the limit
            // of one column can depend on the values of others.
            const QString fault = values.fault(f, v, row);
            if (!fault.isEmpty()) refuse(lead(ln) + fault);
            // A value held to the answers of every kind of district: the log says why.
            if (!v.isNull() && values.answersByDistrictKind(f.name)) note(values.directoryGap(f.name, row));
        }
    }
    // Runs for the whole block once the checks above are done, as it reads columns by name and not
    // through numberColumns.
    if (is.classSize) cspValues(rows);
}

// After the last row of the first section.
void AsciiWidthStage::finishWidthRules(const QString& t) {
    if (!asciiRulesOf(t).classSize) return;
    // A district that sent grade S rows and nothing else, such as the pair (3, 0), must be an open
    // LEA of type 3 marked as small. One row of another grade, as in (3, 1), is enough to skip the
    // look-up.
    for (const auto& [district, c] : pass.grades)
        if (c.first > 0 && c.second == 0)
            require(found(conn, QStringLiteral("LEA_TYPE = 3 AND SMALL_DISTRICT = -1 AND SCHOOL_DISTRICT_ID = ? AND "
                                               "FISCAL_YEAR = ? AND COUNTY_ID = ? AND STAT_TYPE = 'OPEN'"),
                          {Variant(static_cast<double>(district)), year(), county()}),
                    pass.firstGradeLine, QStringLiteral("only an open small district may send rows of grade S alone."));
}

void AsciiWidthStage::cspValues(const AsciiTable& rows) {
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const int ln = rows.lineNos[r];
        const QString g = vb::strOrEmpty(rows.value(r, "GRADE"));
        // Measures the text without surrounding blanks, so the limits below count characters and
        // not the size of the number. "1234.56" has 7 and fits grade F, while other grades allow
        // 2.
        const auto len = [&](const char* c) { return vb::strOrEmpty(rows.value(r, QString::fromLatin1(c))).trimmed().size(); };
        require(len("AVG_CLASS_ENROLL_SIZE") <= (g == QLatin1String("F") ? 7 : 2), ln,
                QStringLiteral("AVG_CLASS_ENROLL_SIZE is too long."));
        // School 0 passes for the other grades, as it stands for the district's own row.
        if (g != QLatin1String("S"))
            require(!greater(rows.value(r, "SCHOOL_ID"), 0), ln, QStringLiteral("only rows of grade S name a school."));
        require(len("NO_CLASSES_SIZE") <= 4, ln, QStringLiteral("NO_CLASSES_SIZE is too long."));
        const QString fraction = vb::strOrEmpty(rows.value(r, "FRACTION_IN_SESSION")).trimmed();
        const qsizetype dot = fraction.indexOf(QLatin1Char('.'));
        const Variant full = rows.value(r, "FULL_PERIOD");
        if (g != QLatin1String("F") && !fraction.isEmpty()) {
            const double whole = (dot < 0 ? fraction : fraction.left(dot)).toDouble();
            // The digits after the point are read as a number of their own: "0.25" gives whole 0
            // and decimals 25. Only whether decimals is above 0 matters, not its size.
            const double decimals = dot < 0 ? 0 : fraction.mid(dot + 1).toDouble();
            if (!full.isNull() && full.toLong() == 1)
                require(!(dot >= 0 && whole > 0), ln, QStringLiteral("FRACTION_IN_SESSION is above 1 for a full period."));
            else if (!full.isNull() && full.toLong() == 0)
                require(!(dot >= 0 && (whole > 1 || decimals > 0)) && !(dot < 0 && whole > 1), ln,
                        QStringLiteral("FRACTION_IN_SESSION is above 1."));
        } else if (g == QLatin1String("F")) {
            // For grade F the limit covers the part before the point: "1234567.25" has 7
            // characters there and passes.
            require((dot < 0 ? fraction : fraction.left(dot)).size() <= 7, ln, QStringLiteral("FRACTION_IN_SESSION is too long."));
        }
        const Variant p = rows.value(r, "PERIOD_ID");
        require(!p.isNull() && p.toLong() == 2, ln, QStringLiteral("the form is reported in P-2 only."));
    }
}

}  // namespace pd::exchange::asciiimport
