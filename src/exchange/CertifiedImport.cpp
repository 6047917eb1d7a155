// The merge of an accepted certified data file into the working database:
// the run over the file's groups and its log. The catalog look-ups are in
// CertifiedImportCatalog.cpp, the rows written in CertifiedImportMerge.cpp,
// the status rows in CertifiedImportStatus.cpp.

#include "exchange/CertifiedImport.h"

#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormTables.h"
#include "exchange/CertifiedImportMerge.h"
#include "exchange/SqlRows.h"

#include "foundation/WaitMessage.h"
#include "platform/db/AttachedView.h"
#include "platform/runtime/Clock.h"

#include <QLocale>

#include <algorithm>

namespace pd::exchange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

namespace merge {

MergeResult Merge::run() {
    MergeResult result;
    if (m_seen) startStatusKeysRead();
    // Every row the file brings has a table to go into, or nothing is
    // written (the acceptance checks refuse such a file first).
    if (const QString missing = rules::workingTableMissingForRows(m_file, m_working); !missing.isEmpty())
        throw VbError(err::ItemNotFound, rules::missingWorkingTableText(missing));
    QString log;
    std::vector<Paragraph> groups = paragraphs();
    for (m_paragraph = 0; m_paragraph < groups.size(); ++m_paragraph) {
        Paragraph& paragraph = groups[m_paragraph];
        const QString display = m_lookups.displayName(paragraph.group);
        const QString table = m_lookups.groupTable(paragraph.group);
        if (!table.isEmpty()) {
            for (const ImportedRow& lea : paragraph.leas)
                if (const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s); c && d && s)
                    m_listed.insert(pairOf(table, *c, *d, *s));
            std::vector<ImportedRow> leas = leasToMerge(paragraph, table, m_merged[table]);
            // A pair of a form held to the LEAs that have it (the forms of
            // the county office's charter schools) whose LEA the directory
            // does not hold in the year is not merged: no figure would add
            // its rows and no export carry them on (its rows are named below).
            // So is a pair whose LEA the directory holds as one without the
            // form (a district that no longer chose basic aid, a charter
            // school whose charter type changed).
            const bool held = formtables::rowsHeldTo(m_working, table).has_value();
            std::erase_if(leas, [&](const ImportedRow& lea) { return held && !takesHeldPair(table, lea, true); });
            // Row by row up to the group's first row, which may ask whether to
            // overwrite; the answer then holds for the group's other LEAs.
            bool firstRow = true;
            std::size_t next = 0;
            while (next < leas.size() && firstRow) mergePair(table, leas[next++], firstRow, display);
            if (next < leas.size() && (m_answer == 6 || m_answer == 1)) {
                const std::vector<ImportedRow> rest(std::make_move_iterator(leas.begin() + static_cast<std::ptrdiff_t>(next)),
                                                    std::make_move_iterator(leas.end()));
                reportProgress(QStringLiteral("Importing ") + display);
                if (!m_seen || !mergeSetWise(table, rest))
                    for (const ImportedRow& lea : rest) mergePair(table, lea, firstRow, display);
            } else {
                // The user chose to keep the group's rows as they are.
                for (; next < leas.size(); ++next) declined(table, leas[next]);
            }
        }
        log += QStringLiteral("Import Group: ") + display + kCrLf;
        // A pair the file lists without any of its rows (an earlier export
        // left them out) is not imported; the rest of the file is.
        for (const ImportedRow& lea : m_withoutRows) {
            accounted(table, lea);
            const auto s = idOf(lea.s);
            // Its status row.
            leaveOut(log, QStringLiteral("\tLEA: ") + vb::strOrEmpty(lea.d) +
                              (s && *s == 0 ? QString() : QStringLiteral("-") + vb::strOrEmpty(lea.s)) +
                              QStringLiteral(" -- Not Imported: the file holds none of its rows."));
        }
        m_withoutRows.clear();
        if (m_copied == 0 && m_overwritten == 0) log += QStringLiteral("\tProgram Skipped.") + kCrLf;
        log += QStringLiteral("\tNumber of Records Copied = %1").arg(m_copied) + kCrLf;
        log += QStringLiteral("\tNumber of Records Overwritten = %1").arg(m_overwritten) + kCrLf + kCrLf;
        m_totalCopied += m_copied;
        m_totalOverwritten += m_overwritten;
        m_copied = m_overwritten = 0;
    }

    copyLeaNotes();
    copyContacts();
    // The form rows, notes, answers and contacts the merge did not take are
    // not imported, each by name; the rest of the file is.
    leaveOutUnwrittenFormRows(log);
    leaveOutUnwrittenStatusRows(log);
    leaveOutUnstoredRows(log);
    for (const QString& gap : directoryGapsOf(m_file, m_working)) log += gap + kCrLf;
    result.ok = true;
    result.log = log;
    result.leftOut = m_leftOut;
    result.copied = m_totalCopied;
    result.overwritten = m_totalOverwritten;
    result.setWiseLeas = m_setWiseLeas;
    result.rowByRow = m_rowByRow;
    return result;
}

std::vector<Merge::Paragraph> Merge::paragraphs() {
    std::vector<Paragraph> out;
    db::Statement list(m_file, QStringLiteral("SELECT FORM_GROUP_NAME, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                              "FISCAL_YEAR, PERIOD_ID FROM EXPORT_FILE_INFO ORDER BY FORM_GROUP_NAME, "
                                              "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID"));
    list.start();
    // The group's text as the row before stored it: a row of the same text
    // is of the same paragraph.
    std::optional<QByteArray> lastText;
    while (list.next()) {
        if (!(lastText && list.storedAs(0) == db::StoredAs::Text && list.textAt(0) == *lastText)) {
            const Variant groupValue = list.value(0);
            const QString group = groupValue.isNull() ? QString() : groupValue.toString();
            if (out.empty() || (group != out.back().group && group.toUpper() != out.back().group.toUpper()))
                out.push_back({group, {}});
            if (list.storedAs(0) == db::StoredAs::Text) lastText = list.textAt(0).toByteArray();
            else lastText.reset();
        }
        out.back().leas.push_back({QString(), list.value(1), list.value(2), list.value(3), list.value(4), list.value(5)});
    }
    return out;
}

std::vector<ImportedRow> Merge::leasToMerge(Paragraph& paragraph, const QString& table, MergedPairs& merged) {
    std::vector<ImportedRow> leas;
    leas.reserve(paragraph.leas.size());
    for (ImportedRow& lea : paragraph.leas) {
        lea.group = table;
        if (merged.insert({idOf(lea.c), idOf(lea.d), idOf(lea.s)}).second) leas.push_back(std::move(lea));
    }
    return leas;
}

void Merge::askFirst() {
    // As run() goes: a group's question comes at its first row (of its first
    // listed LEA that has rows) where the working database holds that row,
    // while the answers so far leave questions to ask; an answer holds on.
    std::vector<Paragraph> groups = paragraphs();
    std::map<QString, MergedPairs> merged;
    int answer = m_answer;
    m_answered.clear();
    for (std::size_t at = 0; at < groups.size(); ++at) {
        const QString table = m_lookups.groupTable(groups[at].group);
        if (table.isEmpty()) continue;
        const bool held = formtables::rowsHeldTo(m_working, table).has_value();
        for (const ImportedRow& lea : leasToMerge(groups[at], table, merged[table])) {
            // A pair the merge leaves out asks nothing.
            if (held && !takesHeldPair(table, lea, false)) continue;
            db::Params params;
            const RowsOf kind = groupRows(table, lea, &params);
            db::Statement& source = readRows(table, kind, params);
            if (!source.next()) {
                source.finish();
                continue;
            }
            const bool exists = hasRowLike(copyOf(table, source), source);
            source.finish();
            if (exists && (answer == 6 || answer == 7)) {
                answer = m_ask(QStringLiteral("Record for ") + m_lookups.displayName(groups[at].group) +
                                   QStringLiteral(" already exists, Overwrite?"),
                               QStringLiteral("Import"));
                m_answered[at] = answer;
            }
            break;
        }
    }
}

int Merge::overwriteAnswer(const QString& display) {
    if (const auto given = m_answered.find(m_paragraph); given != m_answered.end()) return given->second;
    return m_ask(QStringLiteral("Record for ") + display + QStringLiteral(" already exists, Overwrite?"), QStringLiteral("Import"));
}

void Merge::mergePair(const QString& table, const ImportedRow& lea, bool& firstRow, const QString& display) {
    reportProgress(QStringLiteral("Importing ") + display);
    db::Params params;
    const RowsOf kind = groupRows(table, lea, &params);
    db::Statement& source = readRows(table, kind, params);
    // A row of the pair whose own LEA has no such form here is not written
    // (it is named after the merge): a basic aid choice row under a school.
    bool more = source.next();
    while (more && rowLacksForm(table, source)) more = source.next();
    if (!more) {
        m_withoutRows.push_back(lea);
        return;
    }

    // The rows written for the LEA are counted as the group's log counts them.
    const int writtenBefore = m_copied + m_overwritten;
    // The LEA of the group's last row: its child rows are copied.
    db::Params lastLea;
    do {
        if (rowLacksForm(table, source)) continue;
        mergeRecord(table, source, firstRow, display);
        firstRow = false;
        lastLea = copyOf(table, source).leaOf(source);
    } while (source.next());
    source.finish();
    if (m_answer != 6 && m_answer != 1) {
        declined(table, lea);
        return;
    }
    copyChildren(table, lastLea);
    took(table, kind, params);
    const long written = m_copied + m_overwritten - writtenBefore;
    const bool again = checksAgain(written, [&] { return heldRows(table, kind, params, lastLea); });
    writeStatus(table, lea, again);
    stored(table, lea, again);
}

}  // namespace merge

namespace {

// The merge reads and writes much of the working database in one transaction.
// While it runs, the working connection's page cache is made large enough to
// hold that database and the file together, so that no page is read twice and
// no changed page is written out before the commit; the setting is given back
// afterwards.
class MergeCache {
public:
    explicit MergeCache(db::Connection& working, db::Connection& file) : m_working(working) {
        try {
            m_before = working.scalar(QStringLiteral("PRAGMA cache_size")).toLong();
            const auto bytes = [](db::Connection& c) {
                return static_cast<double>(c.scalar(QStringLiteral("PRAGMA page_count")).toLong()) *
                       static_cast<double>(c.scalar(QStringLiteral("PRAGMA page_size")).toLong());
            };
            const double pageSize = static_cast<double>(working.scalar(QStringLiteral("PRAGMA page_size")).toLong());
            const double before = m_before < 0 ? -1024.0 * static_cast<double>(m_before)
                                               : static_cast<double>(m_before) * pageSize;
            constexpr double kMost = 1024.0 * 1024 * 1024;   // 1 GiB
            const double wanted = std::min(kMost, 2 * (bytes(working) + bytes(file)) + 8.0 * 1024 * 1024);
            if (wanted > before) {
                working.executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(static_cast<qint64>(wanted / 1024)));
                m_raised = true;
            }
        } catch (const std::exception&) {
            // The merge runs with the cache as it is.
        }
    }
    ~MergeCache() {
        if (!m_raised) return;
        try {
            m_working.executeScript(QStringLiteral("PRAGMA cache_size = %1").arg(m_before));
        } catch (const std::exception&) {
        }
    }
    MergeCache(const MergeCache&) = delete;
    MergeCache& operator=(const MergeCache&) = delete;

private:
    db::Connection& m_working;
    long m_before = 0;
    bool m_raised = false;
};

}  // namespace

namespace {

// The file's bytes attached to the working connection, for the set-wise
// merge to read (nothing writes to the file while it merges): attached
// outside the merge's transaction, detached after it ends. Where it cannot be
// attached the merge goes row by row.
class AttachedFile {
public:
    AttachedFile(db::Connection& working, db::Connection& file, bool wanted) : m_working(working) {
        if (!wanted || working.inTransaction()) return;
        try {
            db::attachViewOf(working, file, merge::kFileSchema);
            m_attached = true;
        } catch (const std::exception&) {
        }
    }
    ~AttachedFile() {
        if (!m_attached) return;
        try {
            m_working.detach(merge::kFileSchema);
        } catch (const std::exception&) {
        }
    }
    AttachedFile(const AttachedFile&) = delete;
    AttachedFile& operator=(const AttachedFile&) = delete;
    bool attached() const { return m_attached; }

private:
    db::Connection& m_working;
    bool m_attached = false;
};

}  // namespace

MergeResult mergeCertifiedFile(db::Connection& file, db::Connection& working, const ImportScope& scope,
                               const QDateTime& importTime, const OverwriteQuestion& ask, const SeenValues* seen) {
    MergeResult result;
    try {
        const MergeCache cache(working, file);
        const AttachedFile attached(working, file, seen != nullptr);
        // The stored dates take the second the log shows (the clock's one rule).
        merge::Merge merge(file, working, scope, toWholeSecond(importTime), ask, attached.attached() ? seen : nullptr);
        // The questions wait for a person: asked before the write lock is taken.
        merge.askFirst();
        db::Transaction transaction(working);
        applyImportedForms(working, {.write = [&](db::Connection&) {
                                         result = merge.run();
                                         return merge.importedKeys();
                                     }});
        transaction.commit();
    } catch (const VbError& e) {
        result = MergeResult{};
        result.full = db::isDatabaseFull(e);
        result.busy = db::isDatabaseBusy(e) || result.full;
        result.error = QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
        result.reason = failureForUser(e);
        result.toDo = whatToDoAfter(e, QStringLiteral("import the file again"));
        result.technical = db::databaseReason(e);
    } catch (const std::exception& e) {
        result = MergeResult{};
        result.error = QString::fromUtf8(e.what());
        result.reason = failureForUser(e);
        result.toDo = whatToDoAfter(e, QStringLiteral("import the file again"));
        result.technical = db::databaseReason(e);
    }
    return result;
}

QString importLogText(const QDateTime& importTime, const QString& chosenName, const QString& mergeLog, int leftOut) {
    const QLocale c = QLocale::c();
    const QDateTime t = toWholeSecond(importTime);
    return QStringLiteral("Import Date & Time: ") + c.toString(t.date(), QStringLiteral("MMM-dd-yyyy")) +
           QStringLiteral("  ") + c.toString(t.time(), QStringLiteral("HH:mm:ss")) + kCrLf + kCrLf +
           QStringLiteral("Certified Data FileName: ") + chosenName + kCrLf + kCrLf + mergeLog + kCrLf +
           QStringLiteral("Import Operation Completed") +
           (leftOut == 0 ? QStringLiteral(".")
                         : QStringLiteral(": imported; %1 %2 left out: see the log.")
                               .arg(leftOut)
                               .arg(leftOut == 1 ? QStringLiteral("row") : QStringLiteral("rows")));
}

QString importCriteriaText() {
    return QStringLiteral("The file selected for import failed due to one or more of the following import criteria: ") +
           kCrLf + QStringLiteral("1. Invalid LEA / Charter / Period has been selected") + kCrLf +
           QStringLiteral("2. Insufficient information in the import file") + kCrLf +
           QStringLiteral("3. Corrupted Data in the import file") + kCrLf;
}

}  // namespace pd::exchange