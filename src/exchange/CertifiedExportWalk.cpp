// The walk of the certified export over its program and LEA pairs: each
// pair's status and rows decide whether it goes into the file, and the log
// says why.

#include "exchange/CertifiedExportRun.h"

namespace pd::exchange::certexport {

namespace {

// A status row as the walk needs it.
struct StatusRow {
    std::int64_t rowid;
    Variant numRecord;      // NUM_RECORD as read
    bool noCorrection;      // PY_FORMS_CORRECTED is "No"
    formstatus::CheckState state;  // how the form's status reads
    std::int64_t errors;           // 0 when its stored error count is 0, else 1
};

// A (form, county, district, school) key.
struct PairKey {
    std::int64_t form, county, district, school;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const noexcept {
        // Each id mixed in full: ids close together land far apart.
        std::uint64_t h = 0;
        for (const std::int64_t v : {k.form, k.county, k.district, k.school}) {
            std::uint64_t x = h ^ (static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ULL);
            x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
            x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
            h = x ^ (x >> 31);
        }
        return static_cast<std::size_t>(h);
    }
};

}  // namespace

void Export::walk() {
    QString currentGroup = r.programs.front().displayName;
    body = QStringLiteral("Export Group: ") + currentGroup + kCrLf;
    // The status rows of the LEAs' districts for the year and period, read in
    // one statement over the districts (rowid, NUM_RECORD, PY_FORMS_CORRECTED,
    // the form's check state as every reader of a status reads it, its error
    // count), by form and LEA. A form or school id stored as anything but a
    // whole number matches no pair.
    const QString statusSql = QStringLiteral("SELECT s.rowid, s.NUM_RECORD, s.PY_FORMS_CORRECTED, ") +
                              formstatus::checkStateSql(QStringLiteral("s.")) +
                              QStringLiteral(", CASE WHEN s.NUM_ERROR = 0 THEN 0 ELSE 1 END, s.FORM_NO, s.SCHOOL_ID, "
                                             "w.c, w.d FROM temp.walk_districts w CROSS JOIN LEA_FORMS_STATUS s ON "
                                             "s.COUNTY_ID = w.c AND s.SCHOOL_DISTRICT_ID = w.d WHERE s.FISCAL_YEAR = ? "
                                             "AND s.PERIOD_ID = ? AND typeof(s.FORM_NO) = 'integer' AND "
                                             "typeof(s.SCHOOL_ID) = 'integer'");
    // The LEAs' ids, what the applicability test reads of them and the start
    // of their log lines, read once for every program.
    struct Lea {
        std::int64_t county, district, school;
        PairFacts::Lea facts;
        QString line;
    };
    std::vector<Lea> leas;
    leas.reserve(r.leas.size());
    for (const ExportLea& lea : r.leas)
        leas.push_back({lea.county(), lea.district(), lea.school(), PairFacts::Lea(lea),
                        kTab + kTab + QStringLiteral("LEA: ") + lea.districtId});
    db::Transaction t(copy);
    std::unordered_map<PairKey, StatusRow, PairKeyHash> statusRows;
    statusRows.reserve(r.leas.size() * r.programs.size());
    {
        std::unordered_set<PairKey, PairKeyHash> districts;   // county and district of a key
        std::vector<db::Params> ids;
        for (const Lea& lea : leas)
            if (districts.insert({0, lea.county, lea.district, 0}).second)
                ids.push_back({Variant(lea.county), Variant(lea.district)});
        copy.execute(QStringLiteral("CREATE TEMP TABLE walk_districts (c INTEGER, d INTEGER)"));
        fillTable(copy, QStringLiteral("temp.walk_districts"), 2, ids);
        {
            db::Statement statusQuery(copy, statusSql);
            statusQuery.start();
            statusQuery.bindInt64(1, year());
            statusQuery.bindInt64(2, period());
            while (statusQuery.next()) {
                const bool noCorrection =
                    statusQuery.storedAs(2) != db::StoredAs::Null && statusQuery.textAt(2) == QByteArrayView("No");
                statusRows.emplace(
                    PairKey{statusQuery.int64At(5), statusQuery.int64At(7), statusQuery.int64At(8), statusQuery.int64At(6)},
                    StatusRow{statusQuery.int64At(0), statusQuery.raw(1), noCorrection,
                              formstatus::checkStateOf(Variant(statusQuery.int64At(3))), statusQuery.int64At(4)});
            }
        }
        copy.execute(QStringLiteral("DROP TABLE temp.walk_districts"));
    }
    db::Statement removeStatus(copy, QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE rowid = ?"));
    std::size_t walked = 0;
    for (const ExportProgram& p : r.programs) {
        if (p.displayName != currentGroup)
            body += kCrLf + kCrLf + QStringLiteral("Export Group: ") + p.displayName + kCrLf;
        const std::int64_t formNo = p.formNo.toLongLong();
        const PairFacts::Program program(p);
        const formstatus::CheckStep step = formstatus::checkStepOf(p.formName);
        for (std::size_t i = 0; i < r.leas.size(); ++i) {
            const ExportLea& lea = r.leas[i];
            const Lea& ids = leas[i];
            if (!PairFacts::applies(r, program, ids.facts)) continue;
            const auto status = statusRows.find({formNo, ids.county, ids.district, ids.school});
            QString message;
            bool remove = false;
            if (status == statusRows.end()) {
                message = QStringLiteral("-- No Records to Export.");
            } else {
                const StatusRow& row = status->second;
                // What the form's status says, in the words of the step its
                // window offers; empty when it passes.
                const QString refusal = row.numRecord.isNull()
                                            ? QStringLiteral("-- No Records to Export.")
                                            : formstatus::exportRefusal(row.state, static_cast<long>(row.errors), step);
                const bool passes = refusal.isEmpty();
                if (passes && r.bCorrections && row.noCorrection) {
                    message = QStringLiteral("-- No Corrections Reported.");
                    remove = true;
                } else if (passes) {
                    // The file carries only rows the import takes.
                    const QString refused = refusedValue(p, ids.county, ids.district, ids.school);
                    if (refused.isEmpty()) {
                        // The count is the file's, once its rows are pruned (countWrittenRows).
                        message = QStringLiteral("-- Number of Records Exported = ");
                        exported.push_back({formNo, ids.county, ids.district, ids.school, p.formName.trimmed()});
                    } else {
                        message = QStringLiteral("-- Export Failed: ") + refused;
                        remove = true;
                    }
                } else {
                    // Where a stored value blocks the check, the advice is to
                    // type a value its box takes.
                    const QString refused = row.state == formstatus::CheckState::NoRecords
                                                ? QString()
                                                : refusedValue(p, ids.county, ids.district, ids.school);
                    message = refused.isEmpty() ? refusal : QStringLiteral("-- Export Failed: ") + refused;
                    remove = true;
                }
                if (remove) {
                    removeStatus.start();
                    removeStatus.bindInt64(1, row.rowid);
                    removeStatus.run();
                    statusRows.erase(status);
                }
            }
            body += ids.line;
            if (lea.selpaRegion.size() == 4 && program.selpa)
                body += QStringLiteral("-") + lea.selpaRegion + kTab;
            else if (ids.school < 1)
                body += kTab + kTab;
            else
                body += QStringLiteral("-") + lea.schoolId + kTab;
            body += message;
            if (!exported.empty() && exported.back().countAt < 0) exported.back().countAt = body.size();
            body += kCrLf;
            // Often enough to keep the window alive, not once for every pair.
            if (++walked % kPairsPerProgress == 0) progress();
        }
        currentGroup = p.displayName;
    }
    t.commit();
    progress();
}

QString Export::refusedValue(const ExportProgram& program, std::int64_t county, std::int64_t district,
                             std::int64_t school) {
    const QString form = program.formName.trimmed();
    // Child rows go in with their form's row: without one, the import stores none of them.
    if (const QStringList children = rules::childTables(form); !children.isEmpty()) {
        if (!pairRows) pairRows = std::make_unique<rules::FormRows>(copy);
        const rules::Lea lea{county, district, school};
        if (pairRows->ofPair(form, Variant(year()), Variant(period()), lea, false) == 0) {
            // The first child table that holds rows of the LEA names them.
            for (const QString& child : children) {
                if (pairRows->ofTable(form, child, Variant(year()), Variant(period()), lea) == 0) continue;
                return QStringLiteral("the ") + childRowsCaptionOf(child) +
                       QStringLiteral(" rows stand without a row of the form itself, and no import stores them. ") +
                       refusalAdvice(false, formstatus::checkStepOf(form));
            }
        }
    }
    auto known = formFaults.find(form.toUpper());
    if (known == formFaults.end()) {
        FormFaults faults;
        QStringList tables{form};
        tables << rules::childTables(form);
        for (const QString& table : tables) {
            const QString stored = tableNamed(copy, table);
            if (stored.isEmpty()) continue;
            const bool byDistrict = table == form ? formtables::rowsSpanSchools(form) : !rules::childKeyedBySchool(table);
            // A row is named by the keys that tell it from the LEA's other rows.
            const QStringList keys = rowKeyBeyondLea(copy, stored);
            const QString unread = eachImportedRowFault(
                copy, copy, stored, {.yearAndPeriod = std::pair{year(), period()}, .windowWords = true},
                [&](const RefusedRow& row) {
                    const auto c = rules::idOf(row.value(QStringLiteral("COUNTY_ID")));
                    const auto d = rules::idOf(row.value(QStringLiteral("SCHOOL_DISTRICT_ID")));
                    const auto s = rules::idOf(row.value(QStringLiteral("SCHOOL_ID")));
                    if (!c || !d) return true;
                    // The row as its window shows it.
                    const QString named = rowInWindowWords(working, keys, row.value, rowWordsOf(form));
                    const QString why =
                        refusedValueWords({.table = stored, .row = named, .why = row.why, .inBox = row.inBox}, form) +
                        QLatin1Char(' ') + refusalAdvice(row.inBox, formstatus::checkStepOf(form));
                    if (byDistrict)
                        faults.byDistrict.emplace(std::pair{*c, *d}, why);
                    else if (s)
                        faults.bySchool.emplace(std::tuple{*c, *d, *s}, why);
                    return true;
                });
            if (!unread.isEmpty()) throw std::runtime_error(unread.toStdString());
        }
        known = formFaults.emplace(form.toUpper(), std::move(faults)).first;
    }
    const FormFaults& faults = known->second;
    if (const auto f = faults.bySchool.find({county, district, school}); f != faults.bySchool.end()) return f->second;
    if (const auto f = faults.byDistrict.find({county, district}); f != faults.byDistrict.end()) return f->second;
    return QString();
}

}  // namespace pd::exchange::certexport
