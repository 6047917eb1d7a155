// The walk of the certified export over its program and LEA pairs: each
// pair's status and rows decide whether it goes into the file, and the log
// says why.

#include "exchange/CertifiedExportRun.h"

#include <tuple>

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
        return rules::hashIds({k.form, k.county, k.district, k.school});
    }
};

}  // namespace

Export::FormRead Export::readFormValues(db::Connection& c, const QString& form, const QStringList& children) const {
    FormRead read;
    QStringList tables{form};
    tables << children;
    for (const QString& table : tables) {
        const QString stored = tableNamed(c, table);
        if (stored.isEmpty()) continue;
        TableRead& t = read.tables.emplace_back();
        t.stored = stored;
        t.byDistrict = table == form ? formtables::rowsSpanSchools(form) : !rules::childKeyedBySchool(table);
        t.keys = rowKeyBeyondLea(c, stored);
        QStringList columns;
        for (const auto& row : queryRows(c, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {Variant(stored)}).rows)
            columns << row[0].toString();
        read.unread = eachImportedRowFault(
            c, c, stored, {.yearAndPeriod = std::pair{year(), period()}, .windowWords = true},
            [&](const RefusedRow& row) {
                RefusedCopy& copied = t.rows.emplace_back();
                for (const QString& column : columns) copied.values.insert(column.toUpper(), row.value(column));
                copied.why = row.why;
                copied.inBox = row.inBox;
                copied.strayLea = row.strayLea;
                return true;
            });
        if (!read.unread.isEmpty()) break;
    }
    return read;
}

std::vector<std::int64_t> Export::walk(db::Connection* guard) {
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
    // Each program's form, its values read by the checkers in the walk's order.
    std::map<QString, FormCheck> formChecks;   // by upper-case form table
    std::vector<FormCheck*> toRead;
    for (const ExportProgram& p : r.programs) {
        const QString formTable = p.formName.trimmed();
        const auto [check, made] = formChecks.try_emplace(formTable.toUpper(), formTable);
        if (made) toRead.push_back(&check->second);
    }
    // The checkers: threads that read the forms in the walk's order, each
    // form on a connection of its own to the database the walk reads, while
    // the walk reads the status rows and its pairs.
    // A checker's connection reads its next form as well (the idle ones
    // close once the checkers are done).
    std::mutex idleLock;
    std::vector<std::unique_ptr<db::Connection>> idle;
    Workers checkers(toRead.size(), [&](std::size_t at) {
        FormCheck& check = *toRead[at];
        std::unique_ptr<db::Connection> c;
        {
            const std::lock_guard<std::mutex> lock(idleLock);
            if (!idle.empty()) c = std::move(idle.back()), idle.pop_back();
        }
        try {
            if (!c) {
                c = std::make_unique<db::Connection>();
                c->openFile(walkPath);
                readThroughMap(*c);
            }
            check.reading.set_value(readFormValues(*c, check.form, check.children));
        } catch (...) {
            check.reading.set_exception(std::current_exception());
            return;
        }
        const std::lock_guard<std::mutex> lock(idleLock);
        idle.push_back(std::move(c));
    });
    // Each status row in the slot of its form and LEA: a program's form and an
    // LEA each have their slot, found once, and a pair's status row is read
    // by the two. A status row of a form or LEA no pair names has no slot.
    std::unordered_map<PairKey, std::size_t, PairKeyHash> leaSlots;   // county, district and school of a key
    std::vector<std::size_t> leaSlotOf;   // by LEA
    leaSlotOf.reserve(leas.size());
    for (const Lea& lea : leas)
        leaSlotOf.push_back(leaSlots.emplace(PairKey{0, lea.county, lea.district, lea.school}, leaSlots.size()).first->second);
    std::map<std::int64_t, std::size_t> formSlots;
    for (const ExportProgram& p : r.programs) formSlots.emplace(p.formNo.toLongLong(), formSlots.size());
    std::vector<std::optional<StatusRow>> statusRows(formSlots.size() * leaSlots.size());
    const auto slotOf = [&](std::size_t form, std::size_t lea) { return form * leaSlots.size() + lea; };
    // The walk reads on a connection of its own; what it removes from the
    // copy is removed once the copy is made.
    db::Connection own;
    if (!guard) {
        own.openFile(walkPath);
        readThroughMap(own);
    }
    db::Connection& reader = guard ? *guard : own;
    // The threads the walk starts, each ended before it returns: the
    // checkers (above), and the readers of the status rows of the districts
    // beyond the first part (below), each on a connection of its own to the
    // database the walk reads.
    {
        std::unordered_set<PairKey, PairKeyHash> districts;   // county and district of a key
        std::vector<db::Params> ids;
        for (const Lea& lea : leas)
            if (districts.insert({0, lea.county, lea.district, 0}).second)
                ids.push_back({Variant(lea.county), Variant(lea.district)});
        // The status rows of some districts, read on a connection: each
        // district's rows go to slots of their own.
        const auto readStatus = [&](db::Connection& c, const std::vector<db::Params>& part) {
            c.execute(QStringLiteral("CREATE TEMP TABLE walk_districts (c INTEGER, d INTEGER)"));
            fillTable(c, QStringLiteral("temp.walk_districts"), 2, part);
            {
                db::Statement statusQuery(c, statusSql);
                statusQuery.start();
                statusQuery.bindInt64(1, year());
                statusQuery.bindInt64(2, period());
                while (statusQuery.next()) {
                    const auto form = formSlots.find(statusQuery.int64At(5));
                    if (form == formSlots.end()) continue;
                    const auto lea =
                        leaSlots.find({0, statusQuery.int64At(7), statusQuery.int64At(8), statusQuery.int64At(6)});
                    if (lea == leaSlots.end()) continue;
                    std::optional<StatusRow>& slot = statusRows[slotOf(form->second, lea->second)];
                    if (slot) continue;
                    const bool noCorrection = statusQuery.storedAs(2) != db::StoredAs::Null &&
                                              statusQuery.textAt(2) == QByteArrayView("No");
                    slot = StatusRow{statusQuery.int64At(0), statusQuery.raw(1), noCorrection,
                                     formstatus::checkStateOf(Variant(statusQuery.int64At(3))),
                                     statusQuery.int64At(4)};
                }
            }
            c.execute(QStringLiteral("DROP TABLE temp.walk_districts"));
        };
        // Many districts are read in parts at once, a part for every so many
        // districts (four at most), each but the first on a connection and
        // thread of its own.
        constexpr std::size_t kDistrictsPerPart = 256;
        const std::size_t parts = std::clamp<std::size_t>(ids.size() / kDistrictsPerPart, 1, 4);
        const std::size_t perPart = (ids.size() + parts - 1) / parts;
        std::vector<std::vector<db::Params>> others;
        for (std::size_t at = perPart; at < ids.size(); at += perPart)
            others.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(at),
                                ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), at + perPart)));
        ids.resize(std::min(ids.size(), perPart));
        std::vector<std::future<void>> reading;
        for (const std::vector<db::Params>& part : others)
            reading.push_back(std::async(std::launch::async, [&, &part = part] {
                db::Connection c;
                c.openFile(walkPath);
                readThroughMap(c);
                readStatus(c, part);
            }));
        std::exception_ptr failed;
        try {
            readStatus(reader, ids);
        } catch (...) {
            failed = std::current_exception();
        }
        for (std::future<void>& part : reading) {
            try {
                part.get();
            } catch (...) {
                if (!failed) failed = std::current_exception();
            }
        }
        if (failed) std::rethrow_exception(failed);
    }
    // What the applicability test reads of each program, its catalog row read
    // once, and whether the form's own rows are held to the LEAs that have it
    // (formtables::rowsHeldTo): a pair the test does not take, of an LEA
    // without the form that holds rows of it all the same, is named.
    std::vector<PairFacts::Program> programFacts;
    std::vector<bool> ownRowsHeld;
    programFacts.reserve(r.programs.size());
    for (const ExportProgram& p : r.programs) {
        programFacts.emplace_back(p, reader, year());
        ownRowsHeld.push_back(formtables::rowsHeldTo(reader, p.formName.trimmed()).has_value());
    }
    // Counts the pairs' rows; its statements go before the reader.
    auto pairRows = std::make_unique<rules::FormRows>(reader);
    std::vector<std::int64_t> removed;   // the status rows that leave the copy
    // The LEAs of each form (upper case) whose rows of the logon's county,
    // year and period no export carries (carriedrows::rowsNotCarried), each
    // with its first such row: whatever the lists offer, none of their rows
    // goes into the file, and each is named, by its pair's line or after the
    // form's pairs.
    std::map<QString, std::map<rules::Lea, carriedrows::RowNotCarried>> notCarried;
    std::set<QString> namedForms;   // the forms whose rows no pair names are named (upper case)
    std::size_t walked = 0;
    std::optional<std::chrono::steady_clock::time_point> reported;   // the walk's last report
    for (std::size_t at = 0; at < r.programs.size(); ++at) {
        const ExportProgram& p = r.programs[at];
        if (p.displayName != currentGroup)
            body += kCrLf + kCrLf + QStringLiteral("Export Group: ") + p.displayName + kCrLf;
        const std::int64_t formNo = p.formNo.toLongLong();
        const std::size_t formSlot = formSlots.at(formNo);
        const QString formTable = p.formName.trimmed();
        FormCheck& check = formChecks.at(formTable.toUpper());
        const PairFacts::Program& program = programFacts[at];
        const formstatus::CheckStep step = formstatus::checkStepOf(p.formName);
        auto strays = notCarried.find(formTable.toUpper());
        if (strays == notCarried.end()) {
            strays = notCarried.emplace(formTable.toUpper(), std::map<rules::Lea, carriedrows::RowNotCarried>{}).first;
            // Of an LEA the directory holds, only the rows of a form held to
            // the LEAs that have it (a district files the charter basic aid
            // of its charter schools).
            for (carriedrows::RowNotCarried& row :
                 carriedrows::rowsNotCarried(reader, formTable, Variant(r.logon.countyId), Variant(year()), Variant(period())))
                if (!row.inDirectory || ownRowsHeld[at])
                    strays->second.try_emplace(rules::Lea{row.county, row.district, row.school}, std::move(row));
        }
        std::set<rules::Lea> namedByPairs;   // the LEAs of strays whose pairs' lines name them
        for (std::size_t i = 0; i < r.leas.size(); ++i) {
            const ExportLea& lea = r.leas[i];
            const Lea& ids = leas[i];
            std::optional<StatusRow>& status = statusRows[slotOf(formSlot, leaSlotOf[i])];
            QString message;
            bool remove = false;
            const QString* lacks = notHeld.empty() ? nullptr : &notHeld[at * r.leas.size() + i];
            // Rows of the LEA that no export carries: its line names them.
            const auto stray = strays->second.find(rules::Lea{ids.county, ids.district, ids.school});
            const carriedrows::RowNotCarried* notCarriedRow = stray == strays->second.end() ? nullptr : &stray->second;
            if (notCarriedRow) namedByPairs.insert(stray->first);
            if (lacks && !lacks->isEmpty() && PairFacts::applies(r, program, ids.facts)) {
                // An LEA that may not hold the form sends none of it; a pair
                // the person chose is named, and so is one that holds rows.
                const Variant* count = status ? &status->numRecord : nullptr;
                const bool holdsRows = count && !count->isNull() && (!count->isNumeric() || count->rawNumber() > 0);
                if (status) {
                    removed.push_back(status->rowid);
                    status.reset();
                }
                if (!r.bSelected && !holdsRows && !notCarriedRow) continue;
                message = QStringLiteral("-- Not Exported: ") + *lacks;
            } else if (!PairFacts::applies(r, program, ids.facts)) {
                // Rows stored under an LEA without the form (by an earlier
                // import) go into no file, and the log says so; so does a
                // pair the person chose.
                const QString refused = ownRowsHeld[at] && status
                                            ? refusedValue(check, *pairRows, ids.county, ids.district, ids.school)
                                            : QString();
                if (!refused.isEmpty()) {
                    message = QStringLiteral("-- Export Failed: ") + refused;
                    removed.push_back(status->rowid);
                    status.reset();
                } else if (notCarriedRow) {
                    message = QStringLiteral("-- Export Failed: ") + notCarriedRow->named();
                    if (status) removed.push_back(status->rowid), status.reset();
                } else if (r.bSelected) {
                    message = QStringLiteral("-- Not Exported: the export of this logon takes no ") + p.displayName +
                              QStringLiteral(" (form ") + p.formNo.trimmed() + QStringLiteral(") of this LEA.");
                } else {
                    continue;
                }
            } else if (notCarriedRow) {
                // The rule of the rows that travel leaves them out, whatever
                // the form's status says: named as the import would name
                // them, where its check refuses them.
                const QString refused = refusedValue(check, *pairRows, ids.county, ids.district, ids.school);
                message = QStringLiteral("-- Export Failed: ") + (refused.isEmpty() ? notCarriedRow->named() : refused);
                if (status) removed.push_back(status->rowid), status.reset();
            } else if (!status) {
                message = QStringLiteral("-- No Records to Export.");
            } else {
                const StatusRow& row = *status;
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
                    const QString refused = refusedValue(check, *pairRows, ids.county, ids.district, ids.school);
                    if (refused.isEmpty()) {
                        // The count is the file's, once its rows are pruned (startCounting).
                        message = QStringLiteral("-- Number of Records Exported = ");
                        exported.push_back({formNo, ids.county, ids.district, ids.school, formTable});
                    } else {
                        message = QStringLiteral("-- Export Failed: ") + refused;
                        remove = true;
                    }
                } else {
                    // Where a stored value blocks the check, the advice is to
                    // type a value its box takes.
                    const QString refused = row.state == formstatus::CheckState::NoRecords
                                                ? QString()
                                                : refusedValue(check, *pairRows, ids.county, ids.district, ids.school);
                    message = refused.isEmpty() ? refusal : QStringLiteral("-- Export Failed: ") + refused;
                    remove = true;
                }
                if (remove) {
                    removed.push_back(row.rowid);
                    status.reset();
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
            if (++walked % kPairsPerProgress == 0 &&
                (!reported || std::chrono::steady_clock::now() - *reported >= kWalkProgressEvery)) {
                progress();
                reported = std::chrono::steady_clock::now();
            }
        }
        // The rows of the form in the logon's scope that no export carries
        // and no pair's line named leave with their status rows; an All
        // export names them (a Selected one leaves out every LEA not chosen).
        if (namedForms.insert(formTable.toUpper()).second)
            body += rowsNoPairNamed(reader, strays->second, namedByPairs, formNo, removed);
        currentGroup = p.displayName;
    }
    checkers.finish();
    idle.clear();
    pairRows.reset();
    return removed;
}

QString Export::rowsNoPairNamed(db::Connection& reader, const std::map<rules::Lea, carriedrows::RowNotCarried>& strays,
                                const std::set<rules::Lea>& namedByPairs, std::int64_t formNo,
                                std::vector<std::int64_t>& removed) const {
    QString lines;
    for (const auto& [ids, row] : strays) {
        if (namedByPairs.count(ids)) continue;
        if ((group() == 3 || group() == 4) && row.district != r.logon.districtId) continue;
        if (group() == 4 && row.school != r.logon.schoolId) continue;
        // Its status row goes into no file either.
        for (const auto& status :
             queryRows(reader,
                       QStringLiteral("SELECT rowid FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = ? AND "
                                      "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                       {Variant(formNo), Variant(row.county), Variant(row.district), Variant(row.school), Variant(year()),
                        Variant(period())})
                 .rows)
            removed.push_back(static_cast<std::int64_t>(status[0].toDouble()));
        if (r.bSelected) continue;
        lines += kTab + kTab + QStringLiteral("LEA: ") + QString::number(row.district) +
                 (row.school == 0 ? kTab + kTab
                                  : QStringLiteral("-") + QStringLiteral("%1").arg(row.school, 7, 10, QLatin1Char('0')) + kTab) +
                 QStringLiteral("-- Export Failed: ") + row.named() + kCrLf;
    }
    return lines;
}

QString Export::refusedValue(FormCheck& check, rules::FormRows& pairRows, std::int64_t county, std::int64_t district,
                             std::int64_t school) {
    const QString& form = check.form;
    // Child rows go in with their form's row: without one, the import stores none of them.
    if (const QStringList& children = check.children; !children.isEmpty()) {
        const rules::Lea lea{county, district, school};
        if (pairRows.ofPair(form, Variant(year()), Variant(period()), lea, false) == 0) {
            // The first child table that holds rows of the LEA names them.
            for (const QString& child : children) {
                if (pairRows.ofTable(form, child, Variant(year()), Variant(period()), lea) == 0) continue;
                return QStringLiteral("the ") + childRowsCaptionOf(child) +
                       QStringLiteral(" rows stand without a row of the form itself, and no import stores them. ") +
                       refusalAdvice(false, formstatus::checkStepOf(form));
            }
        }
    }
    if (!check.faults) {
        // What the checker read, the rows named as their window shows them.
        const FormRead read = check.read.get();
        FormFaults faults;
        // The rows of an LEA without the form, by LEA: their names by table
        // (the form's own first, then its child tables), and why.
        using StrayKey = std::tuple<bool, std::int64_t, std::int64_t, std::int64_t>;
        struct StrayOf {
            std::vector<std::pair<QString, QStringList>> tables;
            QString why;
        };
        std::map<StrayKey, StrayOf> strayRows;
        for (const TableRead& table : read.tables) {
            for (const RefusedCopy& row : table.rows) {
                const RowValues value = [&row](const QString& name) {
                    return row.values.value(name.toUpper(), Variant::null());
                };
                const auto c = rules::idOf(value(QStringLiteral("COUNTY_ID")));
                const auto d = rules::idOf(value(QStringLiteral("SCHOOL_DISTRICT_ID")));
                const auto s = rules::idOf(value(QStringLiteral("SCHOOL_ID")));
                if (!c || !d) continue;
                const QString named = rowInWindowWords(working, table.keys, value, rowWordsOf(form));
                if (row.strayLea) {
                    // A row under an LEA without the form is no value to mend:
                    // no window of the LEA opens the form. Each such row of
                    // the LEA is named, in one sentence.
                    StrayOf& of = strayRows[StrayKey{table.byDistrict, *c, *d, table.byDistrict ? 0 : s.value_or(0)}];
                    if (of.tables.empty() || of.tables.back().first != table.stored) of.tables.push_back({table.stored, {}});
                    if (!named.isEmpty()) of.tables.back().second << named;
                    of.why = row.why;
                    continue;
                }
                const QString why =
                    refusedValueWords({.table = table.stored, .row = named, .why = row.why, .inBox = row.inBox}, form) +
                    QLatin1Char(' ') + refusalAdvice(row.inBox, formstatus::checkStepOf(form));
                if (table.byDistrict)
                    faults.byDistrict.emplace(std::pair{*c, *d}, why);
                else if (s)
                    faults.bySchool.emplace(std::tuple{*c, *d, *s}, why);
            }
        }
        for (const auto& [key, of] : strayRows) {
            const auto& [byDistrict, c, d, s] = key;
            // Every row of the LEA, those of the child tables by their caption.
            QStringList named;
            for (const auto& [stored, names] : of.tables)
                if (!names.isEmpty())
                    named << (stored.compare(form, Qt::CaseInsensitive) == 0 ? QString()
                                                                               : childRowsCaptionOf(stored) + QLatin1Char(' ')) +
                                 names.join(QStringLiteral("; "));
            const QString why =
                refusedValueWords({.table = form, .row = named.join(QStringLiteral("; ")), .why = of.why, .inBox = false},
                                  form) +
                QStringLiteral(" No export carries its rows.");
            if (byDistrict)
                faults.byDistrict.emplace(std::pair{c, d}, why);
            else
                faults.bySchool.emplace(std::tuple{c, d, s}, why);
        }
        if (!read.unread.isEmpty()) throw std::runtime_error(read.unread.toStdString());
        check.faults = std::move(faults);
    }
    const FormFaults& faults = *check.faults;
    if (const auto f = faults.bySchool.find({county, district, school}); f != faults.bySchool.end()) return f->second;
    if (const auto f = faults.byDistrict.find({county, district}); f != faults.byDistrict.end()) return f->second;
    return QString();
}

}  // namespace pd::exchange::certexport
