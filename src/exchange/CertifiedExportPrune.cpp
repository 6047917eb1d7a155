// The pruning of the certified export's copy: the tables, status rows,
// program rows, notes and contacts the file does not carry, the charter
// schools' basic aid re-keyed, and the contact row of the logon's LEA.

#include "exchange/CertifiedExportRun.h"

#include "foundation/clsTableCols.h"

#include <QRegularExpression>

namespace pd::exchange::certexport {

namespace {

// Tables the file always keeps (upper case).
const QSet<QString> kKeepTables{"TRUV_FORM_NOTES", "OVM_LEAS", "QTV_TRUV_FORMS", "IMPORTCONTACTINFO",
                                "TRUVLEANOTES", "EXPORT_FILE_INFO", "LEA_FORMS_STATUS"};
// Auxiliary tables that never travel.
const QStringList kAuxiliary{"Program", "Program1", "OVM_BACKUP", "cboRocp", "cboDistrictLst", "cboCharterList",
                             "ovm",     "ovm1",     "ATT_CS_BG_EHS_SUMMARY", "ATT_CS_BG_U_SUMMARY",
                             "ATT_CS_RL_SUMMARY"};

std::vector<QString> tablesOf(db::Connection& c, const QString& type) {
    std::vector<QString> names;
    for (const auto& row : queryRows(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE "
                                                       "'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                                     {Variant(type)})
                               .rows)
        names.push_back(row[0].toString());
    return names;
}

// A table's CREATE statement with its column definitions in the given order
// (those it names; any other after them), its table constraints after them;
// "" when the statement is not of the plain form the program's schema and
// SQLite's ALTER TABLE ADD COLUMN write.
QString createdInOrder(const QString& sql, const QStringList& order) {
    // The statement without its comments, split at its top-level commas.
    QString text;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i) == QLatin1Char('\'')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0) return QString();
            text += sql.mid(i, end - i + 1);
            i = end;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0) break;
            i = end;
            text += QLatin1Char('\n');
        } else if (sql.mid(i, 2) == QLatin1String("/*") || sql.at(i) == QLatin1Char('"') || sql.at(i) == QLatin1Char('`') ||
                   sql.at(i) == QLatin1Char('[')) {
            return QString();
        } else {
            text += sql.at(i);
        }
    }
    const qsizetype open = text.indexOf(QLatin1Char('(')), close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return QString();
    QStringList parts;
    int depth = 0;
    qsizetype from = open + 1;
    bool quoted = false;
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted) continue;
        if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')')) --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << text.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    parts << text.mid(from, close - from).trimmed();
    static const QRegularExpression constraint(QStringLiteral("^(PRIMARY|UNIQUE|CHECK|FOREIGN|CONSTRAINT)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList columns, names, constraints;
    for (const QString& part : parts) {
        if (part.isEmpty()) return QString();
        if (constraint.match(part).hasMatch()) {
            constraints << part;
            continue;
        }
        columns << part;
        names << part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    }
    QStringList ordered;
    for (const QString& name : order)
        for (qsizetype c = 0; c < names.size(); ++c)
            if (names[c].compare(name, Qt::CaseInsensitive) == 0) ordered << columns[c];
    for (qsizetype c = 0; c < names.size(); ++c)
        if (!order.contains(names[c], Qt::CaseInsensitive)) ordered << columns[c];
    if (ordered.size() != columns.size()) return QString();
    return text.left(open + 1) + (ordered + constraints).join(QStringLiteral(", ")) + text.mid(close);
}

}  // namespace

void Export::putColumnsInSchemaOrder() {
    // The file's tables keep the schema's order of their columns, whatever
    // order the working database keeps them in (a column the opening added
    // to an earlier version's table stands last there), as a fresh
    // installation's file does.
    for (const QString& table : tablesOf(copy, QStringLiteral("table"))) {
        const QStringList stored = clsTableCols::columnsOn(copy, table);
        const QStringList ordered = inSchemaOrder(table, stored);
        if (ordered == stored) continue;
        const QString made = createdInOrder(
            copy.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {Variant(table)})
                .toString(),
            ordered);
        if (made.isEmpty()) continue;   // a table the program did not make: as it is stored
        QStringList quoted;
        for (const QString& c : ordered) quoted << db::detail::quoteIdent(c);
        const QString names = quoted.join(QStringLiteral(", "));
        const QString q = db::detail::quoteIdent(table);
        const QString moved = db::detail::quoteIdent(table + QStringLiteral("_as_stored"));
        QStringList others;   // its indexes and triggers
        for (const auto& row : queryRows(copy, QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN "
                                                              "('index', 'trigger') AND sql IS NOT NULL"),
                                         {Variant(table)})
                                   .rows)
            others << row[0].toString();
        db::Transaction t(copy);
        copy.execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
        copy.execute(QStringLiteral("ALTER TABLE ") + q + QStringLiteral(" RENAME TO ") + moved);
        copy.execute(made);
        copy.execute(QStringLiteral("INSERT INTO ") + q + QStringLiteral(" (") + names + QStringLiteral(") SELECT ") + names +
                     QStringLiteral(" FROM ") + moved);
        copy.execute(QStringLiteral("DROP TABLE ") + moved);
        for (const QString& sql : others) copy.execute(sql);
        copy.execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        t.commit();
    }
}

std::shared_ptr<db::MemoryDatabase> Export::prune() {
    // The prune's threads (PruneThreads says what each holds) are started by
    // its steps and all ended as it leaves, the readers of the copy before
    // the copy is closed.
    PruneThreads threads;
    step(QStringLiteral("Removing the tables the file does not carry"), [&] { pruneTables(); });
    step(QStringLiteral("Writing the export file information"), [&] { writeFileInformation(threads); });
    step(QStringLiteral("Removing the rows of LEAs not exported"), [&] {
        pruneProgramRows(threads);
        startCounting(threads);
    });
    step(QStringLiteral("Re-keying the charter schools' basic aid rows"), [&] { rekeyCharterBasicAid(); });
    step(QStringLiteral("Removing the notes and contacts outside the export"), [&] { startScope(threads); });
    step(QStringLiteral("Removing the notes and contacts outside the export"), [&] { pruneNotesAndContacts(); });
    step(QStringLiteral("Writing the contact row"), [&] { writeContactRow(threads); });
    // The file carries what the import's rule of its scope takes, the
    // contact row just written among it.
    step(QStringLiteral("Removing the notes and contacts outside the export"), [&] { pruneOutsideFileScope(threads); });
    step(QStringLiteral("Removing the rows of LEAs not exported"), [&] { finishCounting(threads); });
    // The pruned copy is compacted while the file's rows are finished; they
    // go in last, once written (and their readers of the copy closed).
    const auto compacted = step(QStringLiteral("Sealing the certified data file"), [&] { return compactCopy(); });
    step(QStringLiteral("Writing the export file information"), [&] {
        threads.fileRows.get();
        if (threads.recordRows.valid()) threads.recordRows.get();
    });
    step(QStringLiteral("Sealing the certified data file"), [&] { addFileRows(*compacted); });
    return compacted;
}

QSet<QString> Export::formNamesOf(const std::vector<std::int64_t>& forms) {
    db::Params params;
    const SqlResult names = queryRows(
        copy, QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NO IN ") + placeholders(forms, params),
        params);
    QSet<QString> formNames;
    for (const auto& row : names.rows) formNames.insert(row[0].toString().trimmed().toUpper());
    return formNames;
}

void Export::dropTablesOutside(const QSet<QString>& formNames, bool tell) {
    db::Transaction t(copy);
    for (const QString& view : tablesOf(copy, QStringLiteral("view")))
        copy.execute(QStringLiteral("DROP VIEW ") + db::detail::quoteIdent(view));
    for (const QString& table : tablesOf(copy, QStringLiteral("table"))) {
        const QString upper = table.toUpper();
        if (kKeepTables.contains(upper) || formNames.contains(upper)) continue;
        // A child table is kept with its form's table.
        if (const QString form = formtables::formOfChild(table); !form.isEmpty() && formNames.contains(form.toUpper()))
            continue;
        copy.execute(QStringLiteral("DROP TABLE ") + db::detail::quoteIdent(table));
        if (tell) progress();
    }
    t.commit();
}

void Export::pruneTables() {
    // Each id once, in the order the walk first met it.
    std::vector<std::int64_t> forms, counties, districts, schools;
    {
        // An id is most often the one before it (the pairs of a form follow
        // one another, and the LEAs of a district).
        struct Seen {
            std::unordered_set<std::int64_t> ids;
            std::optional<std::int64_t> last;
        } seenForms, seenCounties, seenDistricts, seenSchools;
        const auto once = [](Seen& seen, std::vector<std::int64_t>& ids, std::int64_t id) {
            if (seen.last == id) return;
            seen.last = id;
            if (seen.ids.insert(id).second) ids.push_back(id);
        };
        for (const Exported& e : exported) {
            once(seenForms, forms, e.formNo);
            once(seenCounties, counties, e.county);
            once(seenDistricts, districts, e.district);
            once(seenSchools, schools, e.school);
        }
    }
    const QSet<QString> formNames = formNamesOf(forms);
    if (formNames.isEmpty()) throw std::runtime_error("the form catalog holds none of the exported forms");
    dropTablesOutside(formNames, true);
    putColumnsInSchemaOrder();

    // Status rows: the rules of the logon group, with the logon's own ids. A
    // row goes when any rule takes it, whatever the order: the rules are
    // gathered and the rows go in one pass; each charter school's rule is a
    // pass of its own, however many there are.
    QStringList rules;
    db::Params ruleParams;
    const auto del = [&](const QString& where, const db::Params& p) {
        rules << QLatin1Char('(') + where + QLatin1Char(')');
        ruleParams.insert(ruleParams.end(), p.begin(), p.end());
    };
    const auto delNow = [&](const QString& where, const db::Params& p) {
        copy.execute(QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE ") + where, p);
        progress();
    };
    const QString kOtherForms = QStringLiteral(" AND FORM_NO NOT IN (100, 101, 102)");
    const auto scope = [&](db::Params& p) {
        QString w = QStringLiteral("FORM_NO NOT IN ") + placeholders(forms, p);
        w += QStringLiteral(" OR FISCAL_YEAR <> ? OR PERIOD_ID <> ? OR COUNTY_ID NOT IN ");
        p.emplace_back(year());
        p.emplace_back(period());
        return w + placeholders(counties, p);
    };
    const auto s1 = [&] { del(QStringLiteral("COUNTY_ID <> ?") + kOtherForms, {Variant(r.logon.countyId)}); };
    const auto s2 = [&] {
        db::Params p;
        const QString w = scope(p);
        del(w, p);
    };
    const auto s3 = [&] {
        del(QStringLiteral("NUM_RECORD IS NULL"), {});
        for (const auto& row : otherCharters.rows)
            delNow(QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"), {row[0], row[1]});
    };
    const auto s4 = [&] {
        db::Params p;
        const QString w = QStringLiteral("SCHOOL_DISTRICT_ID NOT IN ") + placeholders(districts, p);
        del(w, p);
    };
    const auto s5 = [&] {
        db::Params p;
        const QString w = QStringLiteral("SCHOOL_ID NOT IN ") + placeholders(schools, p);
        del(w, p);
    };
    const auto s6 = [&] { del(QStringLiteral("SCHOOL_DISTRICT_ID <> ?") + kOtherForms, {Variant(r.logon.districtId)}); };
    const auto s7 = [&] {
        del(QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID <> ?"),
            {Variant(r.logon.districtId), Variant(r.logon.schoolId)});
    };
    const auto s8 = [&] {
        db::Params p;
        QString w = scope(p) + QStringLiteral(" OR SCHOOL_DISTRICT_ID <> ? OR SCHOOL_ID <> ?");
        p.emplace_back(r.logon.districtId);
        p.emplace_back(r.logon.schoolId);
        del(w, p);
    };
    db::Transaction ts(copy);
    switch (group()) {
    case 2:
    case 7:
        s1(), s2(), s3();
        if (r.bSelected) s4(), s5();
        break;
    case 3:
        s2();
        if (r.session.bSelpaAu) s6();
        s4();
        if (r.bSelected) s5();
        break;
    case 5:
        s2(), s4(), s7();
        break;
    case 4:
        s8();
        break;
    default:
        break;
    }
    if (!rules.isEmpty()) delNow(rules.join(QStringLiteral(" OR ")), ruleParams);
    ts.commit();
}

db::Params Export::certifierContact() const {
    const QString email = r.session.UserEMail.trimmed().isEmpty() ? QString() : r.session.UserEMail;
    return {Variant(r.session.Username), Variant(phoneDisplay(r.session.UserPhone)),
            Variant(faxDisplay(r.session.UserFax)), Variant(email)};
}

void Export::startFindingRemovedRows(PruneThreads& threads) {
    // The rows each form table and child table keeps are those of the
    // export file information rows of its form group, each of its LEA for
    // its year and period, and its child tables with it: they are found on
    // reader threads, each on a connection of its own to the copy, from the
    // status rows that give those rows, while the rows are written; the
    // rows a table does not keep are then removed (pruneProgramRows). (A
    // table of two groups loses what either does not keep.)
    threads.finder = std::make_unique<RowFinder>();
    RowFinder* finder = threads.finder.get();
    std::vector<RowFinder::Prune>& prunes = finder->prunes;
    for (const QString& name : fileInfoGroups) {
        requireProgramIdentifier(name, QStringLiteral("form table"));
        // A district-wide form keeps the rows of every school of the district.
        const bool schoolPart = !rules::isDistrictWideForm(name);
        const auto pruneTable = [&](const QString& table, const QString& extraKeep, const db::Params& extra) {
            if (!hasTable(copy, table)) throw std::runtime_error(("the table " + table + " is missing").toStdString());
            prunes.push_back({name, schoolPart, db::detail::quoteIdent(table), extraKeep, extra, table, {}, {}, {}});
        };
        if (name.toUpper() == QStringLiteral("GATE") && group() == 2 && (!r.bSelected || r.session.UserGroup == 2)) {
            // A county office exporting all its LEAs, or its own programs, also
            // keeps the county's school-level rows of the year and period.
            pruneTable(name,
                       QStringLiteral(" AND NOT (FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_ID <> 0)"),
                       {Variant(year()), Variant(period()), Variant(r.session.CountyID)});
        } else {
            pruneTable(name, QString(), {});
        }
        for (const QString& child : formtables::childTables(name)) pruneTable(child, QString(), {});
    }
    // Each reader keeps the rows of the group it last read.
    const auto findRemoved = [this, f = finder](std::size_t at) {
        RowFinder::Prune& p = f->prunes[at];
        RowFinder::Reader reader;
        {
            const std::lock_guard<std::mutex> lock(f->readersLock);
            auto& idle = f->idle;
            const auto same = std::find_if(idle.begin(), idle.end(), [&](const RowFinder::Reader& x) { return x.group == p.group; });
            const auto take = same != idle.end() ? same : idle.empty() ? idle.end() : idle.begin();
            if (take != idle.end()) reader = std::move(*take), idle.erase(take);
        }
        try {
            if (!reader.c) {
                reader.c = std::make_unique<db::Connection>();
                reader.c->openFile(copyPath);
                readThroughMap(*reader.c);
                // The columns take the form tables' numeric affinity: an
                // index on columns of another affinity cannot serve the
                // comparisons below, and every row of a form table would
                // then scan the whole list. The index holds every column:
                // a row's test reads the index alone.
                reader.c->execute(QStringLiteral(
                    "CREATE TEMP TABLE keep_rows (FISCAL_YEAR NUMERIC, PERIOD_ID NUMERIC, COUNTY_ID NUMERIC, "
                    "SCHOOL_DISTRICT_ID NUMERIC, SCHOOL_ID NUMERIC)"));
                reader.c->execute(QStringLiteral("CREATE INDEX temp.keep_rows_lea ON keep_rows (SCHOOL_DISTRICT_ID, "
                                                 "COUNTY_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID)"));
            }
            db::Connection& c = *reader.c;
            if (reader.group != p.group || reader.group.isEmpty()) {
                // The LEAs, years and periods of the group's export file
                // information rows: those of the status rows that give them,
                // read form by form (the catalog first).
                c.execute(QStringLiteral("DELETE FROM temp.keep_rows"));
                c.execute(QStringLiteral("INSERT INTO temp.keep_rows SELECT s.FISCAL_YEAR, s.PERIOD_ID, s.COUNTY_ID, "
                                         "s.SCHOOL_DISTRICT_ID, CASE WHEN ?1 THEN s.SCHOOL_ID END FROM QTV_TRUV_FORMS f "
                                         "CROSS JOIN LEA_FORMS_STATUS s ON ") +
                              kFormOfStatus + QStringLiteral(" JOIN OVM_LEAS l ON ") + kLeaOfStatus +
                              QStringLiteral(" WHERE f.FORM_NAME = ?2 COLLATE BINARY"),
                          {Variant(p.schoolPart ? 1 : 0), Variant(p.group)});
                reader.group = p.group;
            }
            // Each row: its ids, whether it is of the year and period, and
            // whether it goes; the rows kept are counted as the log counts
            // them.
            const QString& t = p.table;
            db::Params params{Variant(year()), Variant(period())};
            params.insert(params.end(), p.extra.begin(), p.extra.end());
            const bool byDistrict = rules::FormRows::countsByDistrict(p.group, p.name);
            rules::eachIdRow(
                c,
                QStringLiteral("SELECT rowid, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, (FISCAL_YEAR = ? AND PERIOD_ID = "
                               "?) IS 1, (NOT EXISTS (SELECT 1 FROM temp.keep_rows k WHERE k.FISCAL_YEAR = ") +
                    t + QStringLiteral(".FISCAL_YEAR AND k.PERIOD_ID = ") + t +
                    QStringLiteral(".PERIOD_ID AND k.COUNTY_ID = ") + t + QStringLiteral(".COUNTY_ID AND k.SCHOOL_DISTRICT_ID = ") +
                    t + QStringLiteral(".SCHOOL_DISTRICT_ID AND (k.SCHOOL_ID IS NULL OR k.SCHOOL_ID = ") + t +
                    QStringLiteral(".SCHOOL_ID))") + p.extraKeep + QStringLiteral(") IS 1 FROM ") + t,
                params, [&](const rules::IdRow& row) {
                    if (*row[5] == 1)
                        p.removed.push_back(*row[0]);
                    else if (*row[4] == 1)
                        rules::FormRows::countRow(p.kept, byDistrict, row[1], row[2], byDistrict ? std::nullopt : row[3]);
                    return true;
                });
        } catch (...) {
            p.failed = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(f->readersLock);
        f->idle.push_back(std::move(reader));
    };
    finder->readers = std::make_unique<Workers>(prunes.size(), findRemoved);
}

void Export::pruneProgramRows(PruneThreads& threads) {
    RowFinder* finder = threads.finder.get();
    finder->readers->wait();
    db::Transaction t(copy);
    for (const RowFinder::Prune& p : finder->prunes) {
        if (p.failed) std::rethrow_exception(p.failed);
        Prepared remove(copy, QStringLiteral("DELETE FROM ") + p.table + QStringLiteral(" WHERE rowid = ?"));
        for (const std::int64_t rowid : p.removed) remove.run({Variant(rowid)});
        progress();
    }
    // The log's counts are the finders' where each table of an exported form
    // was pruned once, by that form's finder: what it kept is what the copy
    // holds.
    std::map<QString, std::vector<RowFinder::Prune*>> pruned;   // by upper-case table
    for (RowFinder::Prune& p : finder->prunes) pruned[p.name.toUpper()].push_back(&p);
    keptCounts.emplace();
    const QString* last = nullptr;   // the pairs of a form follow one another
    for (const Exported& e : exported) {
        if (last && *last == e.form) continue;
        last = &e.form;
        const QString form = e.form.toUpper();
        if (keptCounts->count(form)) continue;
        rules::FormRows::EveryLea& counts = (*keptCounts)[form];
        QStringList tables{e.form};
        tables << formtables::childTables(e.form);
        for (const QString& table : tables) {
            const auto found = pruned.find(table.toUpper());
            if (found == pruned.end() || found->second.size() != 1 || found->second.front()->group.toUpper() != form) {
                keptCounts.reset();
                break;
            }
            // A table's counts serve its group's form alone.
            rules::FormRows::EveryLea& kept = found->second.front()->kept;
            if (counts.bySchool.empty() && counts.byDistrict.empty()) {
                counts = std::move(kept);
                continue;
            }
            for (const auto& [lea, rows] : kept.bySchool) counts.bySchool[lea] += rows;
            for (const auto& [district, rows] : kept.byDistrict) counts.byDistrict[district] += rows;
        }
        if (!keptCounts) break;
    }
    threads.finder.reset();
    for (const QString& aux : kAuxiliary) copy.execute(QStringLiteral("DROP TABLE IF EXISTS ") + db::detail::quoteIdent(aux));
    t.commit();
}

void Export::startCounting(PruneThreads& threads) {
    if (keptCounts) {
        threads.counting = std::async(std::launch::async, [this] { return countedBody(*keptCounts); });
        return;
    }
    // The reader's snapshot is taken here, before the next step writes.
    auto reader = readerOfCopy();
    threads.counting = std::async(std::launch::async, [this, reader] {
        // Each form's rows counted for every LEA in one pass over its tables.
        rules::FormRows formRows(*reader);
        FormCounts byForm;
        for (const Exported& e : exported)
            if (const QString key = e.form.toUpper(); !byForm.count(key))
                byForm.emplace(key, formRows.ofEveryLea(e.form, Variant(year()), Variant(period()), true));
        reader->commitTrans();
        return countedBody(byForm);
    });
}

void Export::finishCounting(PruneThreads& threads) {
    if (threads.counting.valid()) body = threads.counting.get();
}

bool Export::rekeysCharters() const {
    return group() == 3 && !r.session.bSelpaAu && !charters.empty() && !countyOffice.empty();
}

bool Export::scopeReadBeforePruning() const {
    // The re-keying moves rows of the listed pairs.
    if (rekeysCharters()) return false;
    // Pruning keeps every row of a listed pair, unless a table serves two
    // groups: it loses what either does not keep.
    QSet<QString> tables;
    for (const QString& name : fileInfoGroups) {
        QStringList own{name.toUpper()};
        for (const QString& child : formtables::childTables(name)) own << child.toUpper();
        for (const QString& table : own)
            if (tables.contains(table)) return false;
        for (const QString& table : own) tables.insert(table);
    }
    return true;
}

void Export::startScope(PruneThreads& threads) {
    std::future<std::optional<std::set<rules::Lea>>>& listedScope = threads.listedScope;
    if (listedScope.valid()) return;   // read before the pruning
    // The listed pairs are read from the status rows that give the file's
    // rows, as those rows store them (the columns are declared alike), while
    // they are written (nothing moves them since); after the re-keying, from
    // the rows.
    if (rekeysCharters()) {
        auto reader = readerOfFile(threads);
        listedScope = std::async(std::launch::async, [reader] {
            auto leas = rules::listedScopeLeas(*reader);
            reader->commitTrans();
            return leas;
        });
        return;
    }
    // Many status rows are read in parts at once, by ranges of their rowids,
    // each part on a reader of its own (every reader's snapshot is the copy
    // as it stands here); the scope is every part's LEAs.
    const QString listed = QStringLiteral("SELECT f.FORM_NAME, s.FISCAL_YEAR, s.PERIOD_ID, s.COUNTY_ID, "
                                          "s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID FROM ") + kStatusRows;
    constexpr std::int64_t kRowsPerPart = 2048;
    const SqlResult span = queryRows(copy, QStringLiteral("SELECT min(rowid), max(rowid), count(*) FROM LEA_FORMS_STATUS"));
    const Variant first = span.rows.front()[0], last = span.rows.front()[1];
    const std::int64_t rows = span.rows.front()[2].toLong();
    QStringList partSql;
    if (rows < 2 * kRowsPerPart || first.isNull()) {
        partSql << listed;
    } else {
        // The first part has no lower bound and the last no upper one: the
        // bounds between them only share the rows out.
        const long double lo = first.toDouble(), hi = last.toDouble();
        const int n = static_cast<int>(std::min<std::int64_t>(4, rows / kRowsPerPart));
        QString below;   // the bound of the part before
        for (int i = 0; i < n; ++i) {
            QStringList where;
            if (!below.isEmpty()) where << QStringLiteral("s.rowid > ") + below;
            if (i + 1 < n) {
                below = QString::number(static_cast<qint64>(lo + (hi - lo) * (i + 1) / n));
                where << QStringLiteral("s.rowid <= ") + below;
            }
            partSql << listed + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        }
    }
    // The readers are opened at once, each on a thread of its own; each has
    // taken its snapshot before the next step writes.
    std::vector<std::future<std::shared_ptr<db::Connection>>> opening;
    for (qsizetype i = 0; i < partSql.size(); ++i)
        opening.push_back(std::async(std::launch::async, [this] { return readerOfCopy(); }));
    std::vector<std::pair<std::shared_ptr<db::Connection>, QString>> parts;
    for (qsizetype i = 0; i < partSql.size(); ++i) parts.emplace_back(opening[static_cast<std::size_t>(i)].get(), partSql[i]);
    // Each form table is counted once, by the first part that asks.
    listedScope = std::async(std::launch::async, [parts, shared = std::make_shared<rules::SharedEveryLea>()] {
        std::vector<std::future<std::optional<std::set<rules::Lea>>>> others;
        for (std::size_t i = 1; i < parts.size(); ++i)
            others.push_back(std::async(std::launch::async, [part = parts[i], shared] {
                auto leas = rules::listedScopeLeas(*part.first, part.second, shared.get());
                part.first->commitTrans();
                return leas;
            }));
        std::exception_ptr failed;
        std::optional<std::set<rules::Lea>> scope;
        try {
            scope = rules::listedScopeLeas(*parts.front().first, parts.front().second, shared.get());
            parts.front().first->commitTrans();
        } catch (...) {
            failed = std::current_exception();
        }
        for (auto& other : others) {
            try {
                auto leas = other.get();
                if (!leas) scope.reset();
                else if (scope) scope->merge(*leas);
            } catch (...) {
                if (!failed) failed = std::current_exception();
            }
        }
        if (failed) std::rethrow_exception(failed);
        return scope;
    });
}

QString Export::countedBody(const FormCounts& byForm) const {
    // The log is written again once, each count in its place (the walk left
    // the places in the order of the lines).
    QString counted;
    counted.reserve(body.size() + static_cast<qsizetype>(exported.size()) * 8);
    qsizetype from = 0;
    // The pairs of a form follow one another.
    const QString* countedForm = nullptr;
    const rules::FormRows::EveryLea* counts = nullptr;
    for (const Exported& e : exported) {
        if (!countedForm || *countedForm != e.form) {
            countedForm = &e.form;
            counts = &byForm.at(e.form.toUpper());
        }
        const long rows = counts->of({e.county, e.district, e.school});
        counted += QStringView(body).mid(from, e.countAt - from);
        counted += QString::number(rows);
        from = e.countAt;
    }
    counted += QStringView(body).mid(from);
    return counted;
}

void Export::rekeyCharterBasicAid() {
    // The charter schools and the county office's district, as read before
    // the record was begun.
    if (!rekeysCharters()) return;
    const Variant officeDistrict = countyOffice.rows.front()[0];
    db::Transaction t(copy);
    for (const auto& charter : charters.rows) {
        const db::Params where{Variant(r.logon.countyId), Variant(r.logon.districtId), charter[0]};
        const int moved =
            copy.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET SCHOOL_DISTRICT_ID = ? WHERE ") + kCharterBasicAidStatus,
                         {officeDistrict, where[0], where[1], where[2]});
        if (moved < 1) continue;
        if (hasTable(copy, QStringLiteral("CS_BA")))
            copy.execute(QStringLiteral("UPDATE CS_BA SET SCHOOL_DISTRICT_ID = ? WHERE COUNTY_ID = ? AND "
                                        "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                         {officeDistrict, where[0], where[1], where[2]});
        // The file's rows of the charter school are moved where they are
        // written (startFileRows).
        progress();
    }
    t.commit();
}

void Export::pruneNotesAndContacts() {
    const Variant c(r.logon.countyId), d(r.logon.districtId), s(r.logon.schoolId), y(year()), p(period());
    db::Transaction t(copy);
    for (const QString& table : {QStringLiteral("TruvLeaNotes"), QStringLiteral("ImportContactInfo")}) {
        if (!hasTable(copy, table)) throw std::runtime_error(("the table " + table + " is missing").toStdString());
        const QString del = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE NOT (");
        const QString yp = QStringLiteral(" AND FISCAL_YEAR = ? AND PERIOD_ID = ?)");
        switch (group()) {
        case 2:
            copy.execute(del + QStringLiteral("COUNTY_ID = ?") + yp, {c, y, p});
            break;
        case 3:
        case 5:   // a SELPA keeps its own district's rows, as a district does
            copy.execute(del + QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") + yp, {c, d, y, p});
            break;
        case 4:
            copy.execute(del + QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?") + yp,
                         {c, d, s, y, p});
            break;
        case 7:
            if (table == QStringLiteral("ImportContactInfo"))
                copy.execute(QStringLiteral("DELETE FROM ImportContactInfo"));
            else
                copy.execute(del + QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") + yp, {c, d, y, p});
            break;
        default:
            break;
        }
        progress();
    }
    t.commit();
}

void Export::pruneOutsideFileScope(PruneThreads& threads) {
    // The notes, answers and contacts the file carries are those of its scope,
    // by the rule the import bounds it with: of the year and period, of an LEA
    // whose forms the file holds or of one that certifies them (the logon's
    // own LEA among them).
    // The listed pairs' LEAs were read as the re-keying left the copy: the
    // notes and contacts pruned since are no part of them.
    auto scope = threads.listedScope.get();
    if (!scope) throw std::runtime_error("an LEA id of the file's status rows is not a whole number");
    rules::completeFileScope(*scope, copy, ownLea());
    db::Transaction t(copy);
    for (const QString& table : rules::scopedNoteTables()) {
        if (!hasTable(copy, table)) continue;
        const QString q = db::detail::quoteIdent(table);
        std::vector<db::Params> outside;
        rules::eachIdRow(copy,
                         QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, rowid, "
                                        "(FISCAL_YEAR = ? AND PERIOD_ID = ?) IS 1 FROM ") + q,
                         {Variant(year()), Variant(period())}, [&](const rules::IdRow& id) {
                             if (id[4] != 1 || !rules::withinFileScope(id, *scope))
                                 outside.push_back({Variant(static_cast<std::int64_t>(*id[3]))});
                             return true;
                         });
        Prepared drop(copy, QStringLiteral("DELETE FROM ") + q + QStringLiteral(" WHERE rowid = ?"));
        for (const db::Params& row : outside) drop.run(row);
        
        progress();
    }
    // The directory and the catalog served the file's rows, its scope and
    // the contact's names; the file carries neither.
    copy.execute(QStringLiteral("DROP TABLE OVM_LEAS"));
    copy.execute(QStringLiteral("DROP TABLE QTV_TRUV_FORMS"));
    t.commit();
}

std::optional<rules::Lea> Export::ownLea() const {
    if (group() == 7 || group() == 0) return std::nullopt;
    return rules::Lea{r.logon.countyId, r.logon.districtId, group() == 4 ? r.logon.schoolId : 0};
}

db::Params Export::ownInfoParams() const {
    return {Variant(r.session.Username), Variant(r.logon.countyId), Variant(r.logon.districtId),
            Variant(group() == 4 ? r.logon.schoolId : 0)};
}

void Export::writeContactRow(PruneThreads& threads) {
    db::Transaction t(copy);
    const auto done = [&] { t.commit(); };
    const std::optional<rules::Lea> own = ownLea();
    if (!own) return done();
    // The file names the logon's LEA as its own: the certifier of its forms.
    rules::writeOwnLea(copy, *own);
    const Variant c(r.logon.countyId), d(r.logon.districtId), y(year()), p(period());
    const Variant s(group() == 4 ? r.logon.schoolId : 0);
    // The user's own export file information row for the logon's LEA, latest
    // certification first: this export's rows, else the working database's
    // (read before the record was begun); where neither has one (an office
    // that certifies only other LEAs' forms), the certifier's contact of this
    // export with the LEA's names from the directory.
    SqlResult info = rekeysCharters() ? step(QStringLiteral("Writing the export file information"),
                                             [&] { return threads.fileOwnInfo.get(); })
                                      : ownFileInfoOfStatus();
    if (info.empty()) info = handover.ownInfo.get();
    if (info.empty()) {
        db::Params contact{c, d, s, y, storedTime};
        for (const Variant& v : certifierContact()) contact.push_back(v);
        info = queryRows(copy, QStringLiteral(
                             "SELECT ifnull((SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS l WHERE l.COUNTY_ID = ?1 AND "
                             "l.SCHOOL_DISTRICT_ID = ?2 AND l.SCHOOL_ID = ?3 ORDER BY l.FISCAL_YEAR = ?4 DESC, "
                             "l.FISCAL_YEAR DESC LIMIT 1), ''), ifnull((SELECT SCHOOL_NAME FROM OVM_LEAS l WHERE "
                             "l.COUNTY_ID = ?1 AND l.SCHOOL_DISTRICT_ID = ?2 AND l.SCHOOL_ID = ?3 ORDER BY "
                             "l.FISCAL_YEAR = ?4 DESC, l.FISCAL_YEAR DESC LIMIT 1), ''), ?5, ?6, ?7, ?8, ?9"),
                         contact);
    }

    const db::Params key{c, d, s, p, y};
    const QString where = QStringLiteral(
        " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? AND FISCAL_YEAR = ?");
    if (copy.scalar(QStringLiteral("SELECT COUNT(*) FROM ImportContactInfo") + where, key).toLong() == 0)
        copy.execute(QStringLiteral("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                                    "PERIOD_ID) VALUES (?,?,?,?,?)"),
                     {c, d, s, y, p});
    if (!info.empty()) {
        db::Params values = info.rows.front();
        values.insert(values.end(), key.begin(), key.end());
        copy.execute(QStringLiteral("UPDATE ImportContactInfo SET SCHOOL_DISTRICT_NAME = ?, SCHOOL_NAME = ?, "
                                    "CERTIFIED_DATE = ?, CONTACT = ?, PHONE = ?, FAX = ?, EMAIL = ?") + where,
                     values);
    }
    done();
}

}  // namespace pd::exchange::certexport
