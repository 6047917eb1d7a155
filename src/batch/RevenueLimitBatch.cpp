/*
 * Computes a county's revenue limit worksheets LEA by LEA for one year and period and builds a log
 * of the run. DistrictProcess and CountyProcess walk a fixed step list; a step normally goes
 * through computeStep to Base_Revenue, which loads or adds the LEA's row, has m_calc fill it and
 * stores it with its keys. Rows gather in the transaction held by m_storing, and a step that reads
 * a table stored in the same run waits in m_deferred until finishDeferred has committed it. The
 * cost-pool step updates existing claims instead, and DeleteWorksheets removes the period's rows.
 */
#include "batch/RevenueLimitBatch.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/CarriedRows.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Amounts.h"
#include "platform/runtime/VbError.h"
#include "server_interfaces/ServerRoutines.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace pd::batch {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The pages the write-ahead log may grow to during a run before it is copied
// into the database file (a county of 500 LEAs stays below it).
constexpr int kRunCheckpointPages = 40000;

}  // namespace

// The order is part of the logic: FundsTr names BrlSdRlada as the table it reads, so it has to
// stand after it, or runLeasStoring could not know yet whether that worksheet failed or was just
// stored. The list is a constant static because m_deferred and summedRows keep pointers to its
// entries.
const std::vector<BatchStep>& DistrictSteps() {
    static const std::vector<BatchStep> steps = {
        {"Processing [School District Meals for Needy Pupil]", "DistMeals", 67, nullptr, 1000, "5 %"},
        {"Processing [School District Local Revenue]", "DistLoRev", 122, nullptr, 1500, "15 %"},
        {"Processing [School District Revenue Limit ADA]", "BrlSdRlada", 62, nullptr, 1750, "25 %"},
        {"Processing [School District PERS and PERS Safety Personnel]", "PersSfty", 68, nullptr, 2600, "35 %"},
        {"Processing [School District Beginning Teachers Salary]", "DistBTS", 76, nullptr, 2800, "45 %"},
        {"Processing [School District Supplemental Instruction]", "SuppIns", 63, nullptr, 4000, "55 %"},
        {"Processing [High Risk Youth Education and Public Safety Program]", "HighRiskYouthBP", 213, "HighRiskYouth",
         7720, "65 %"},
        {"Processing [GATE Calculation]", "GateProcess", 56, "Gate", 7720, "75 %"},
        {"Processing [School District Community Day School Funding]", "CdsSd", 73, nullptr, 3500, "85 %"},
        {"Processing [County Office Funds Transfer]", "FundsTr", 70, nullptr, 3600, "87%", "BrlSdRlada"},
        {"Processing [School District Adult Education]", "AeSd", 35, nullptr, 3700, "89%"},
        {"Processing [Charter School Revenue Limit Adjustment Report]", "CharterRevenueAdj", 5, nullptr, 3800, "91%"},
    };
    return steps;
}

// CtyCDS is the one step with a last field (districtRows): it totals the districts' CdsSd rows, so
// runLeasStoring has those rows checked by districtsNotCurrent before computing it. An entry with
// a null table takes the cost-pool branch.
const std::vector<BatchStep>& CountySteps() {
    // The cost-pool step carries no worksheet table: its claims are updated in place.
    static const std::vector<BatchStep> steps = {
        {"Processing [County Office Begining Teachers Salary]", "CtyBTS", 16, nullptr, 1000, "5 %"},
        {"Processing [County Community Day School Funding]", "CtyCDS", 15, nullptr, 1500, "15 %", nullptr, "CdsSd"},
        {"Processing [County Supplemental Instructional Hours]", "CtySuppIns", 17, nullptr, 2000, "25 %"},
        {"Processing [County PERS]", "CtyPersSfty", 13, nullptr, 4000, "35 %"},
        {"Processing [County Office Local Revenue]", "CtyLocRev", 14, nullptr, 6000, "45 %"},
        {"Processing [SELPA Extraordinary Cost Pool]", nullptr, 100, nullptr, 7550, "55 %"},
        {"Processing [High Risk Youth Education and Public Safety Program]", "HighRiskYouthBP", 213, "HighRiskYouth",
         7600, "65 %"},
        {"Processing [GATE Calculation]", "GateProcess", 56, "Gate", 7720, "75 %"},
        {"Processing [County Special Schools and Classes Report]", "CtySpClass", 9, nullptr, 7750, "79 %"},
    };
    return steps;
}

namespace {

// Table names cannot be bound as statement parameters and are put into the SQL text, so this check
// against both step lists decides which names may get there. Letter case is ignored, and the
// cost-pool entry is passed over because its table is null.
bool isStepTable(const QString& table) {
    for (const auto* steps : {&DistrictSteps(), &CountySteps()})
        for (const BatchStep& s : *steps)
            if (s.table && table.compare(QLatin1String(s.table), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

RevenueLimitBatch::RevenueLimitBatch(db::Connection& conn, BatchContext ctx) : m_conn(conn), m_ctx(ctx) {}

// The C locale keeps the month abbreviation in English whatever the user's own locale is.
QString RevenueLimitBatch::LogHeading(const QString& title) {
    const QDateTime now = QDateTime::currentDateTime();
    return title + QStringLiteral(" - Batch Process.. Date & Time:  ") +
           QLocale::c().toString(now, QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
}

void RevenueLimitBatch::show(const QString& batchName, const QString& percent, int barWidth) {
    // The texts are copied into p before push_back: runLeasStoring passes the percent of
    // m_history's last entry by reference, and growing the vector could move that entry away.
    BatchProgress p{batchName, m_status, percent, barWidth};
    m_history.push_back(p);
    if (onProgress) onProgress(p);
}

// Lists the open LEAs of one type in the context's county and year, as id and name pairs.
// SCHOOL_ID = 0 picks the LEA's own row and not those of its schools. The order by name is the
// order of the log, with the id settling equal names. districtsNotCurrent takes its districts from
// here as well.
std::vector<std::pair<std::int32_t, QString>> RevenueLimitBatch::Leas(int leaType) const {
    QString sql = QStringLiteral(
        "SELECT school_district_id, school_district_name FROM ovm_leas WHERE LEA_TYPE = ? AND stat_type = 'OPEN' "
        "AND COUNTY_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_ID = 0");
    db::Params params{Variant(leaType), Variant(m_ctx.countyId), Variant(m_ctx.reportYear)};
    // In a district run group 2 gets the whole county, while another group is held to the district
    // of its own context. The added placeholder stands last in the text, so its value is pushed
    // last.
    if (leaType == 3 && m_ctx.userGroup != 2) {
        sql += QStringLiteral(" AND school_district_id = ?");
        params.push_back(Variant(m_ctx.districtId));
    }
    sql += QStringLiteral(" ORDER BY school_district_name, school_district_id");
    db::Recordset rs;
    rs.open(sql, m_conn, params);
    std::vector<std::pair<std::int32_t, QString>> out;
    if (!(rs.BOF() && rs.EOF()))
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext())
            out.emplace_back(rs.value("school_district_id").toLong(), vb::strOrEmpty(rs.value("school_district_name")));
    return out;
}

// Tells whether an LEA has source rows for a step that is computed just where such rows exist. The
// first call for a table reads the ids of all its LEAs in one query; later calls in the run look
// them up in m_presentLeas, which runLeas clears so that a new run sees new rows.
bool RevenueLimitBatch::hasPresenceRows(const char* table, std::int32_t districtId) {
    auto [leas, added] = m_presentLeas.try_emplace(table);
    if (added) {
        // table is one of the step list's own names.
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT DISTINCT school_district_id FROM %1 WHERE COUNTY_ID = ? AND fiscal_year = ? "
                               "AND period_id = ?")
                    .arg(QLatin1String(table)),
                m_conn, {Variant(m_ctx.countyId), Variant(m_ctx.reportYear), Variant(m_ctx.reportPeriod)});
        if (!(rs.BOF() && rs.EOF()))
            for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
                const Variant id = rs.value("school_district_id");
                if (id.isNumeric()) leas->second.insert(id.rawNumber());
            }
    }
    // Ids are kept as doubles, which hold each 32-bit integer exactly, so the lookup by equality
    // cannot miss through rounding.
    return leas->second.count(static_cast<double>(districtId)) > 0;
}

// The LEA type chooses both the LEAs and the steps: 3 takes DistrictSteps, 2 takes CountySteps.
RevenueLimitBatch::Outcome RevenueLimitBatch::DistrictProcess() { return runLeas(3, QStringLiteral("District Revenue Limits")); }

RevenueLimitBatch::Outcome RevenueLimitBatch::CountyProcess() { return runLeas(2, QStringLiteral("County Revenue Limits")); }

// Opens the run's transaction when none is open, so it can be called before each step that stores.
// The first call of a run may also relax the connection's flush settings; commitStored(true) puts
// them back, which is why each way out of a run has to reach it.
void RevenueLimitBatch::beginStoring() {
    if (m_storing) return;
    // A negative m_syncBefore means that no setting is waiting to be restored; without this test a
    // second call would save the lowered level as the original. SQLite does not let the
    // synchronous level change inside a transaction, so this is done before m_storing is created.
    if (m_syncBefore < 0 && !m_conn.inTransaction()) {
        // With a write-ahead log each commit stays whole without being flushed
        // at once; the run's commits are flushed together when it ends.
        if (m_conn.scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare(QLatin1String("wal"),
                                                                                    Qt::CaseInsensitive) == 0) {
            const long level = m_conn.scalar(QStringLiteral("PRAGMA synchronous")).toLong();
            // SQLite's levels are 0 OFF, 1 NORMAL, 2 FULL and 3 EXTRA. FULL and EXTRA are lowered;
            // a connection already at 0 or 1 keeps its level, and m_syncBefore stays negative.
            if (level > 1) {
                m_conn.execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
                m_syncBefore = static_cast<int>(level);
                // Nor is the log copied into the file (and both flushed) every
                // few LEAs: the log of a whole county is copied once at the end.
                m_autoCheckpointBefore = static_cast<int>(m_conn.scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toLong());
                // With SQLite's usual 1000 pages the limit is raised to 40000 and 1000 is
                // remembered. A value of 0 (automatic checkpoints off) or one of 40000 and above
                // is left alone, and -1 tells commitStored that there is nothing to restore.
                if (m_autoCheckpointBefore > 0 && m_autoCheckpointBefore < kRunCheckpointPages)
                    m_conn.scalar(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(kRunCheckpointPages));
                else
                    m_autoCheckpointBefore = -1;
            }
        }
    }
    m_storing = std::make_unique<db::Transaction>(m_conn);
}

// Commits what the run has stored so far and returns an empty text, or a line for the log when the
// commit fails; a failed commit is reported and not thrown. Clearing m_storedSinceCommit lets
// steps that read those tables be computed from now on. With last set, the connection's settings
// are restored too.
QString RevenueLimitBatch::commitStored(bool last) {
    m_storedSinceCommit.clear();
    QString failed;
    if (m_storing) {
        // Moving the transaction out empties m_storing even when the commit throws, so the next
        // beginStoring opens a new one instead of going on with the failed one.
        auto storing = std::move(m_storing);
        try {
            storing->commit();
        } catch (const std::exception&) {
            failed = QStringLiteral("The worksheets computed since the last save could not be stored.");
        }
    }
    // The level is restored before the checkpoint, which therefore runs under the original
    // setting. PASSIVE copies what it can without waiting for other readers or writers. An error
    // here does not reach the returned text, since the worksheets are already committed, and both
    // members go back to -1 so that the next run reads the settings anew.
    if (last && m_syncBefore >= 0 && !m_conn.inTransaction()) {
        // The setting as it was, and the log flushed to the disk.
        try {
            m_conn.execute(QStringLiteral("PRAGMA synchronous = %1").arg(m_syncBefore));
            if (m_autoCheckpointBefore > 0)
                m_conn.scalar(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(m_autoCheckpointBefore));
            m_conn.scalar(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (const std::exception&) {
        }
        m_syncBefore = -1;
        m_autoCheckpointBefore = -1;
    }
    return failed;
}

// Clears what an earlier run left behind and makes sure that an exception still ends in a commit
// and in restored settings. The log lines, failures, waiting steps and presence lists all belong
// to a single run.
RevenueLimitBatch::Outcome RevenueLimitBatch::runLeas(int leaType, const QString& title) {
    m_deferred.clear();
    m_leaLines.clear();
    m_failures.clear();
    m_presentLeas.clear();
    try {
        return runLeasStoring(leaType, title);
    } catch (...) {
        // What was stored before the failure is kept, with the worksheets
        // waiting for it when they can still be computed.
        try {
            // finishDeferred takes the waiting steps out of m_deferred before it computes them, so
            // a failure among them cannot start them again. If it throws, commitStored(true) still
            // closes the run.
            finishDeferred();
        } catch (...) {
            commitStored(true);
        }
        // Rethrows the exception that ended the run, not one caught by the inner block.
        throw;
    }
}

// Ends the run's storing in two rounds: the first commit makes the stored rows readable for the
// server, then the waiting steps are computed in a new transaction that the second commit closes.
// With nothing waiting, the first commit is already the last. Returns the text of the first commit
// that failed, or an empty one.
QString RevenueLimitBatch::finishDeferred() {
    const std::vector<DeferredStep> waiting = std::exchange(m_deferred, {});
    const QString failed = commitStored(waiting.empty());
    if (waiting.empty()) return failed;
    // Without their stored worksheets the waiting ones would be computed from
    // older rows: they are left as they are.
    if (failed.isEmpty()) {
        // The lea index leads back to the LEA's own entry in m_leaLines, so a late failure is
        // logged under the LEA it belongs to and not at the end.
        for (const DeferredStep& d : waiting) {
            beginStoring();
            computeStep(*d.step, d.districtId, d.leaName, m_leaLines[d.lea]);
        }
    }
    const QString last = commitStored(true);
    return failed.isEmpty() ? last : failed;
}

// Finds the districts whose stored row no longer matches what the calculation gives now. Each row
// is recomputed in memory, compared with its stored values and dropped again, so nothing is
// written. An empty list means that all rows are current. A district adds one line at most, which
// lets the caller use the list's size as the number of districts.
QStringList RevenueLimitBatch::districtsNotCurrent(const QString& table) {
    QStringList lacking;
    if (!isStepTable(table)) return {QStringLiteral("%1 is no worksheet of the batch.").arg(table)};
    for (const auto& [id, name] : Leas(3)) {
        const QString lea = QStringLiteral("%1 (%2): ").arg(name).arg(id);
        bool stored = false;
        // For a missing row this hands back a new one holding just its keys, and stored tells the
        // two cases apart.
        auto rows = worksheetRows(table, id, &stored);
        if (!stored) {
            // Why the district run stored none: its worksheet as it computes
            // now, on a row that is never stored.
            const bool computes = m_calc && m_calc(table, *rows, nullptr);
            const QString why = !computes && m_calc && m_why ? m_why() : QString();
            rows->cancelBatch();
            lacking << lea + QStringLiteral("no %1 row of the period; ").arg(table) +
                           (computes ? QStringLiteral("run the district batch.")
                                     : QStringLiteral("its %1 cannot be computed: ").arg(table) +
                                           (why.isEmpty() ? QStringLiteral("the calculation failed.") : why));
            continue;
        }
        // The row's cells by place (its columns are the table's, each named once).
        std::vector<Variant> before;
        before.reserve(static_cast<std::size_t>(rows->fieldCount()));
        for (int i = 0; i < rows->fieldCount(); ++i) before.push_back(rows->cell(i));
        // m_calc writes into the same row, so after this call the stored values are left in the
        // copy taken above.
        const bool computed = m_calc && m_calc(table, *rows, nullptr);
        if (!computed) {
            const QString why = m_calc && m_why ? m_why() : QString();
            lacking << lea + QStringLiteral("its %1 cannot be computed now").arg(table) +
                           (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why);
        } else {
            for (int i = 0; i < rows->fieldCount(); ++i) {
                const QString& column = rows->fieldInfo(i).name;
                // Base_Revenue sets the key through SetCertKeysInRs after the calculation. It is
                // no result of m_calc and says nothing about changed sources.
                if (column.compare(QLatin1String("CERT_KEY"), Qt::CaseInsensitive) == 0) continue;
                const Variant now = rows->cell(i);
                const Variant& was = before[static_cast<std::size_t>(i)];
                const bool wasEmpty = was.isNull() || was.isEmpty(), nowEmpty = now.isNull() || now.isEmpty();
                // Null and empty count as the same, but an empty cell against a 0 is a difference:
                // a stored null that now computes to 0 marks the row as out of date. Two filled
                // cells are compared as amounts.
                const bool same = wasEmpty || nowEmpty ? wasEmpty == nowEmpty
                                                       : CompareAmounts(was, now) == vb::CmpResult::Equal;
                if (!same) {
                    lacking << lea + QStringLiteral("its stored %1 was computed before its sources changed (%2); "
                                                    "run the district batch.")
                                         .arg(table, column);
                    // The first differing column is enough to name, and stopping here keeps it to
                    // one line for the district.
                    break;
                }
            }
        }
        rows->cancelBatch();
    }
    return lacking;
}

// Runs one step for one LEA and keeps the books: a failure adds its reason to the LEA's log lines
// and an entry to m_failures, a success notes the table in m_storedSinceCommit. Callers open the
// transaction with beginStoring first. The user group is passed on for DistLoRev alone, where it
// can select the typed amounts instead of the calculation; other tables get 0.
bool RevenueLimitBatch::computeStep(const BatchStep& step, std::int32_t districtId, const QString& leaName,
                                    QString& lines) {
    const QString table = QString::fromLatin1(step.table);
    const int group = table == QLatin1String("DistLoRev") ? m_ctx.userGroup : 0;
    if (Base_Revenue(table, districtId, step.formNo, group) == WorksheetResult::Failed) {
        lines += QStringLiteral("\t\t") + table + QStringLiteral(": the calculation failed; the stored worksheet was kept.") +
                 kCrLf;
        if (!m_lastFailure.isEmpty()) lines += QStringLiteral("\t\t\t") + m_lastFailure + kCrLf;
        m_failures << leaName + QStringLiteral(": ") + table;
        return false;
    }
    m_storedSinceCommit << table;
    return true;
}

RevenueLimitBatch::Outcome RevenueLimitBatch::runLeasStoring(int leaType, const QString& title) {
    // m_log is filled at the very end, so after NoServer, an abort or an exception it stays empty.
    m_log.clear();
    m_history.clear();
    // The server is looked for once: without it nothing is computed.
    if (!m_calc) return Outcome::NoServer;
    // Runs the waiting steps and the last commit. A commit that failed becomes a line after the
    // LEAs' lines.
    auto logFinish = [&] {
        const QString failed = finishDeferred();
        if (!failed.isEmpty()) m_leaLines.push_back(QStringLiteral("\t\t") + failed + kCrLf);
    };
    const auto& steps = leaType == 3 ? DistrictSteps() : CountySteps();
    const auto leas = Leas(leaType);
    // The steps computed for an LEA whose line sums the county's rows of a form.
    std::vector<const BatchStep*> summedRows;
    // Each LEA's updates of the progress display: two before its steps, one
    // before and one after each step and two at its end.
    m_history.reserve(leas.size() * (2 * steps.size() + 4));
    for (const auto& [id, name] : leas) {
        QStringList failedHere;
        m_status = name;
        show(QString(), QStringLiteral("0 %"), 100);
        show(QStringLiteral("Loading required data..."), QStringLiteral("0 %"), 100);
        m_leaLines.push_back(QStringLiteral("\tLEA - ") + name + kCrLf);
        // The reference holds for this LEA's whole pass, because the next entry is appended when
        // the next LEA begins; finishDeferred changes entries but adds none.
        QString& lines = m_leaLines.back();
        pump();
        // The branches are tried in order: the cost pool, a source that failed for this LEA,
        // district rows that are out of date, then the calculation. Where the presence table has
        // no rows for the LEA, the step is passed over without a log line or a failure.
        for (const BatchStep& step : steps) {
            const QString title = QString::fromLatin1(step.title);
            // A step starts with the percent and bar width of the entry before it and moves to its
            // own once it is done.
            show(title, m_history.back().percent, m_history.back().barWidth);
            if (!step.table) {
                beginStoring();
                lines += QStringLiteral("\t\t") + CostPoolClaims() + kCrLf;
            } else if (step.reads && failedHere.contains(QLatin1String(step.reads), Qt::CaseInsensitive)) {
                // What it reads of this LEA was not computed: nothing is stored from it.
                const QString table = QString::fromLatin1(step.table);
                lines += QStringLiteral("\t\t") + table + QStringLiteral(": not computed, ") +
                         QLatin1String(step.reads) +
                         QStringLiteral(" failed; the stored worksheet was kept.") + kCrLf;
                // A step left out counts as failed for this LEA, so a later step that reads its
                // table is left out too.
                failedHere << table;
                m_failures << name + QStringLiteral(": ") + table;
            } else if (QStringList lacking;
                       step.districtRows &&
                       !(lacking = districtsNotCurrent(QString::fromLatin1(step.districtRows))).isEmpty()) {
                // A county total of the districts' rows is computed from every
                // district's current row, or not at all.
                const QString table = QString::fromLatin1(step.table);
                lines += QStringLiteral("\t\t") + table + QStringLiteral(": not computed, the ") +
                         QLatin1String(step.districtRows) +
                         QStringLiteral(" is not current for %1 district(s); the stored worksheet was kept.")
                             .arg(lacking.size()) +
                         kCrLf;
                for (const QString& l : lacking) lines += QStringLiteral("\t\t\t") + l + kCrLf;
                failedHere << table;
                m_failures << name + QStringLiteral(": ") + table;
            } else if (!step.presenceTable || hasPresenceRows(step.presenceTable, id)) {
                // The server reads what is committed: a worksheet that reads
                // one stored in this run waits until the run's rows are
                // committed, and is computed then.
                if (step.reads && m_storedSinceCommit.contains(QLatin1String(step.reads), Qt::CaseInsensitive)) {
                    // m_storedSinceCommit holds table names for the whole run, not per LEA. Once
                    // BrlSdRlada is stored for a first district, FundsTr waits for that district
                    // and for the later ones, and all of them are computed after the last LEA. The
                    // index saved is that of the LEA's log entry.
                    m_deferred.push_back({m_leaLines.size() - 1, name, &step, id});
                } else {
                    beginStoring();
                    // A success enters the step in summedRows once, however many LEAs compute it,
                    // so the rows its sums leave out are listed a single time for the county.
                    if (!computeStep(step, id, name, lines))
                        failedHere << QString::fromLatin1(step.table);
                    else if (!carriedrows::formsSummedBy(QLatin1String(step.table)).empty() &&
                             std::find(summedRows.begin(), summedRows.end(), &step) == summedRows.end())
                        summedRows.push_back(&step);
                }
            }
            // Asked after each step, so an abort takes effect between two worksheets and not
            // within one.
            if (aborted()) {
                // What was computed before the abort is kept.
                finishDeferred();
                return Outcome::Aborted;
            }
            show(title, QString::fromLatin1(step.percent), step.barWidth);
            pump();
        }
        if (leaType == 2) show(QStringLiteral("Completed"), QStringLiteral("99 %"), 7650);
        show(QStringLiteral("Completed"), QStringLiteral("100 %"), 7750);
        pump();
    }
    // This has to come before the lists below: the waiting steps can still add failures, and the
    // rows left out are looked up with the whole run stored.
    logFinish();
    // An abort first seen here finds the worksheets already stored; it just ends the run without a
    // log.
    if (aborted()) return Outcome::Aborted;
    // The rows of the county that a computed line's sum leaves out, by name.
    for (const BatchStep* step : summedRows)
        for (const carriedrows::SummedForm& sum : carriedrows::formsSummedBy(QLatin1String(step->table))) {
            const std::vector<carriedrows::RowNotCarried> left =
                carriedrows::rowsNotCarried(m_conn, QString::fromLatin1(sum.form), Variant(m_ctx.countyId),
                                            Variant(m_ctx.reportYear), Variant(m_ctx.reportPeriod));
            // A form with no row left out gets no heading.
            if (left.empty()) continue;
            m_leaLines.push_back(kCrLf + QStringLiteral("\t") + QLatin1String(step->table) + QLatin1Char(' ') +
                                 carriedrows::leftOutHeading(QLatin1String(sum.lines), static_cast<qsizetype>(left.size())) +
                                 kCrLf);
            for (const carriedrows::RowNotCarried& row : left)
                m_leaLines.back() += QStringLiteral("\t\t") + row.named() + kCrLf;
        }
    if (!m_failures.isEmpty()) {
        m_leaLines.push_back(kCrLf + QStringLiteral("\tCalculations that failed (%1):").arg(m_failures.size()) + kCrLf);
        for (const QString& f : m_failures) m_leaLines.back() += QStringLiteral("\t\t") + f + kCrLf;
    }
    // A run with failures does not end as if every worksheet was computed.
    m_log = LogHeading(title) + kCrLf + kCrLf + m_leaLines.join(QString()) + kCrLf + kCrLf +
            (m_failures.isEmpty()
                 ? QStringLiteral("Operation Completed.")
                 : QStringLiteral("Operation Completed with %1 failed calculation(s): their worksheets were not "
                                  "stored.")
                       .arg(m_failures.size())) +
            kCrLf;
    // Completed means that the run reached its end, not that each calculation succeeded; the
    // failures are told by the log.
    return Outcome::Completed;
}

// Loads the LEA's row of a table for the context's year and period, or adds one in memory when
// there is none, and leaves the recordset on it. Nothing is written until the caller stores the
// batch; cancelBatch drops a new row together with computed values. The table name goes into the
// SQL text, so callers check it with isStepTable first.
std::unique_ptr<db::Recordset> RevenueLimitBatch::worksheetRows(const QString& table, std::int32_t districtId,
                                                                bool* stored) {
    // The same text for a table each time: the connection finds its kept
    // statement by the text it is handed without reading it again.
    static QHash<QString, QString> readTexts;
    auto text = readTexts.constFind(table);
    if (text == readTexts.constEnd())
        text = readTexts.insert(table, QStringLiteral("SELECT * FROM %1 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                                                      "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND COUNTY_ID = ?")
                                           .arg(table));
    auto rs = std::make_unique<db::Recordset>();
    rs->open(text.value(), m_conn,
             {Variant(m_ctx.reportYear), Variant(m_ctx.reportPeriod), Variant(districtId), Variant(m_ctx.countyId)});
    const bool found = !(rs->BOF() && rs->EOF());
    if (stored) *stored = found;
    if (!found) {
        // The five keys set here are the five the statement above selects by, so once stored the
        // row is found by the next run instead of being added twice.
        rs->addNew();
        rs->setValue(QLatin1String("FISCAL_YEAR"), Variant(m_ctx.reportYear));
        rs->setValue(QLatin1String("PERIOD_ID"), Variant(m_ctx.reportPeriod));
        rs->setValue(QLatin1String("SCHOOL_DISTRICT_ID"), Variant(districtId));
        rs->setValue(QLatin1String("SCHOOL_ID"), Variant(0));
        rs->setValue(QLatin1String("COUNTY_ID"), Variant(m_ctx.countyId));
        rs->update();
    }
    rs->moveFirst();
    return rs;
}

namespace {

const char* const kLocalPropertyTaxes = "Local Property Taxes";
const char* const kMiscFunds = "Miscellaneous Funds 50%";
const char* const kTotalCharterInLieu = "Total Charter Schools in Lieu Taxes";

}  // namespace

QString notANumberText(const QString& caption, const QString& text) {
    return QStringLiteral("%1: \"%2\" is not a number. The box takes a number with \".\" as its decimal point and "
                          "\",\" only between groups of three digits before it (1,234,567.50). Nothing was computed.")
        .arg(caption, text.trimmed());
}

// Turns the text of a box into a whole amount. A blank box is 0, and halves round to the even
// neighbour: 1,234.50 gives 1234 and 1,235.50 gives 1236. The limit is the 32-bit range after
// rounding: 2147483647.4 still rounds to 2147483647, while 2147483647.5 would round to 2147483648
// and is refused with the same text as a non-number.
Variant localRevenueAmount(const QString& caption, const QString& text) {
    if (text.trimmed().isEmpty()) return Variant(0);
    double v = 0;
    if (!vb::shownNumber(text, &v) || std::fabs(v) >= 2147483647.5)
        throw VbError(err::TypeMismatch, notANumberText(caption, text));
    return Variant(static_cast<std::int32_t>(vb::roundHalfEven(v, 0)));
}

// Tries the three boxes with the same conversion that storeLocalRevenue uses, so both accept the
// same texts. Returns the message for the first box refused, or an empty text when all can be
// stored.
QString LocalRevenueBoxes::refusal() const {
    const std::pair<const char*, const QString*> boxes[] = {
        {kLocalPropertyTaxes, &localPropertyTaxes}, {kMiscFunds, &miscFunds}, {kTotalCharterInLieu, &totalCharterInLieu}};
    for (const auto& [caption, text] : boxes) {
        try {
            localRevenueAmount(QLatin1String(caption), *text);
        } catch (const VbError& e) {
            return e.description();
        }
    }
    return QString();
}

// Fills the DistLoRev row from the typed boxes instead of m_calc. A box that cannot be converted
// throws before anything is written; Base_Revenue turns that into a failed worksheet with the
// box's message as its reason.
void RevenueLimitBatch::storeLocalRevenue(db::Recordset& rows, std::int32_t districtId) {
    Variant comm(0);
    if (m_cell) {
        // The one amount here that is not typed. It stays 0 when there is no m_cell or the cell
        // gives no value, so the sums below have a number to add.
        const Variant v = m_cell(QStringLiteral("92:12:A"), m_ctx, districtId);
        if (!v.isNull() && !v.isEmpty()) comm = v;
    }
    rows.setValue("LoPropTax", localRevenueAmount(QLatin1String(kLocalPropertyTaxes), m_boxes.localPropertyTaxes));
    rows.setValue("MiscFund", localRevenueAmount(QLatin1String(kMiscFunds), m_boxes.miscFunds));
    rows.setValue("CommReFund", comm);
    // The totals read the row back, so the amounts have to be set first. With 1000, 200 and 50 the
    // subtotal is 1250, and a Total of 300 makes TotLocRev 1550.
    rows.setValue("LocSubTotal",
                  vb::add(vb::add(rows.value("LoPropTax"), rows.value("MiscFund")), rows.value("CommReFund")));
    // Set to 0 explicitly so that an existing row does not keep older amounts in these columns
    // beside the new totals.
    for (const char* c : {"ChartBg", "ChartBgUR", "ChartBgUNR", "ChartBgC"}) rows.setValue(QLatin1String(c), Variant(0));
    rows.setValue("Total", localRevenueAmount(QLatin1String(kTotalCharterInLieu), m_boxes.totalCharterInLieu));
    rows.setValue("TotLocRev", vb::add(rows.value("LocSubTotal"), rows.value("Total")));
}

// Computes and stores one worksheet row. Exceptions derived from std::exception end as Failed, so
// one worksheet does not stop the run, and the stored row stays as it was. m_lastFailure carries
// the reason where there is one.
RevenueLimitBatch::WorksheetResult RevenueLimitBatch::Base_Revenue(const QString& MyTable, std::int32_t lngdistId,
                                                                   int Intfrmno, int LogUserGroup) {
    m_lastFailure.clear();
    // Only the batch's own worksheet tables reach a statement.
    if (!isStepTable(MyTable)) return WorksheetResult::Failed;
    try {
        auto rows = worksheetRows(MyTable, lngdistId);
        // 122 is the form number of DistLoRev in DistrictSteps. For group 3 its amounts come from
        // the boxes; for other groups it is calculated like the rest.
        if (Intfrmno == 122 && LogUserGroup == 3) {
            storeLocalRevenue(*rows, lngdistId);
        } else {
            srv::ParamCollection params;
            // This table alone gets a parameter, the kind of user; the others are calculated with
            // a null collection.
            const bool youth = vb::upperCase(MyTable) == QLatin1String("HIGHRISKYOUTHBP");
            if (youth)
                params.insert(QStringLiteral("UserGroup"),
                              Variant(m_ctx.userGroup == 3 ? QStringLiteral("SchoolDistrict") : QStringLiteral("County")));
            if (!m_calc || !m_calc(MyTable, *rows, youth ? &params : nullptr)) {
                if (m_calc && m_why) m_lastFailure = m_why();
                rows->cancelBatch();
                return WorksheetResult::Failed;
            }
        }
        // The row (a new row included), its computed columns and its keys in
        // one transaction, or under a savepoint of the run's transaction.
        std::optional<db::Savepoint> part;
        // Inside the run's transaction the savepoint confines a failure while storing to this
        // worksheet, so the rows stored before it remain. Outside one, the update stands by
        // itself.
        if (m_conn.inTransaction()) part.emplace(m_conn);
        // The keys follow the row's values, so they are set after the calculation and before the
        // write.
        SetCertKeysInRs(MyTable, *rows, false);
        rows->updateBatchAndClose(&m_conn);   // the row is not read again
        if (part) part->release();
        return WorksheetResult::Computed;
    } catch (const VbError& e) {
        m_lastFailure = e.description();
        return WorksheetResult::Failed;
    } catch (const std::exception&) {
        // No text is taken from these exceptions: m_lastFailure stays empty, and computeStep logs
        // the failure without a reason line.
        return WorksheetResult::Failed;
    }
}

// Sets the threshold of a claim to the larger of the two amounts and the excess cost to the
// placement total less that threshold. With 30000 and 25000 the threshold is 30000; a total of
// 42000 gives 12000, and one of 20000 gives -10000, as the result is not cut off at 0. Empty
// amounts count as 0.
void fillCostPoolWorksheet(db::Recordset& claim, const Variant& smallSelpa, const Variant& otherSelpas) {
    auto number = [](const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); };
    claim.setValue("ThreSmallSELPA", smallSelpa);
    claim.setValue("ThreSmallOtherSELPA", otherSelpas);
    const Variant thre = number(smallSelpa) > number(otherSelpas) ? smallSelpa : otherSelpas;
    claim.setValue("Thre", Variant(number(thre)));
    claim.setValue("ExcessCost", Variant(number(claim.value("TotalNonPubSinglePlace")) - number(thre)));
}

// Applies the year's thresholds to the county's claims and returns the line for the log. It works
// in two passes: the first fills and keys the claims in memory to learn which LEAs change, the
// second stores just those LEAs. Without claims, parameters or a threshold value it returns early
// and changes no claim.
QString RevenueLimitBatch::CostPoolClaims() {
    upgradeWorkingDatabase(m_conn);   // a file that was open before its upgrade
    db::Recordset claims;
    claims.open(QStringLiteral("SELECT * FROM SeCostPool WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? "
                               "ORDER BY school_district_id, school_id"),
                m_conn, {Variant(m_ctx.countyId), Variant(m_ctx.reportYear), Variant(m_ctx.reportPeriod)});
    if (claims.BOF() && claims.EOF()) return QStringLiteral("Cost pool: no claims for the year and period.");
    const long count = claims.recordCount();
    db::Recordset param;
    param.open(QStringLiteral("SELECT ThreSELPa, OtherSELPAs FROM Param WHERE FISCAL_YEAR = ?"), m_conn,
               {Variant(m_ctx.reportYear)});
    if (param.BOF() && param.EOF())
        return QStringLiteral("Cost pool: %1 claim(s) left unchanged, no state parameters for the year.").arg(count);
    const Variant small = param.value("ThreSELPa");
    const Variant other = param.value("OtherSELPAs");
    // A threshold the year has no value for is no 0: the claims keep what they hold.
    for (const auto& [column, value] : {std::pair{"ThreSELPa", small}, std::pair{"OtherSELPAs", other}})
        if (value.isNull() || value.isEmpty())
            return QStringLiteral("Cost pool: %1 claim(s) left unchanged. ").arg(count) +
                   srv::missingParameterText(QLatin1String(column), Variant(m_ctx.reportYear));
    // The LEAs whose claims change: a claim's key follows its values. The
    // claims are filled and keyed here only to find them; each LEA's are
    // written inside the change of its form.
    std::set<std::pair<std::int32_t, std::int32_t>> changed;
    for (claims.moveFirst(); !claims.EOF(); claims.moveNext()) {
        // Read before the claim is filled, since SetCertKeysInRs replaces the key in the same row.
        const Variant before = claims.value(QStringLiteral("CERT_KEY"));
        fillCostPoolWorksheet(claims, small, other);
        SetCertKeysInRs(QStringLiteral("SeCostPool"), claims, true);
        const Variant after = claims.value(QStringLiteral("CERT_KEY"));
        // A claim without a key counts as changed. The set holds an LEA once, so three changed
        // claims of one LEA lead to a single save that writes all its claims.
        if (before.isNull() || before.isEmpty() || before.toLong() != after.toLong())
            changed.insert({static_cast<std::int32_t>(claims.value(QStringLiteral("SCHOOL_DISTRICT_ID")).toLong()),
                            static_cast<std::int32_t>(claims.value(QStringLiteral("SCHOOL_ID")).toLong())});
    }
    // Drops the values of the first pass, so that the claims are written through
    // storeCostPoolClaims alone.
    claims.cancelBatch();
    // Every LEA's change or none: under a savepoint of the run's transaction,
    // or in a transaction of the step's own.
    std::optional<db::Savepoint> part;
    std::optional<db::Transaction> own;
    if (m_conn.inTransaction()) part.emplace(m_conn);
    else own.emplace(m_conn);
    for (const auto& [district, school] : changed) storeCostPoolClaims(district, school, small, other);
    if (part) part->release();
    if (own) own->commit();
    // The number is that of all claims read, including those whose values were already right.
    return QStringLiteral("Cost pool: threshold set on %1 claim(s).").arg(count);
}

// Stores the claims of one LEA as a change of its form, with a context made for that LEA because
// m_ctx describes the run. It throws when the form catalogue gives no number; CostPoolClaims lets
// that pass, so neither its savepoint nor its own transaction is completed.
void RevenueLimitBatch::storeCostPoolClaims(std::int32_t districtId, std::int32_t schoolId, const Variant& smallSelpa,
                                            const Variant& otherSelpas) {
    const QString table = QStringLiteral("SeCostPool");
    clsGlobalParam ctx;
    ctx.FormNo = m_conn.scalar(QStringLiteral("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = ?"),
                               {Variant(table.toUpper())})
                     .toLong();
    if (ctx.FormNo == 0) throw VbError(err::DatabaseError, QStringLiteral("The form catalogue has no SeCostPool form."));
    ctx.CountyID = m_ctx.countyId;
    ctx.DistrictID = districtId;
    ctx.SchoolId = schoolId;
    ctx.ReportYear = m_ctx.reportYear;
    ctx.ReportPeriod = m_ctx.reportPeriod;
    FormChange change;
    change.table = table;
    // Reads the claims again on the connection it is handed and fills them with the same function
    // as the first pass, so the values stored are those the change was found by. It captures the
    // locals by reference and must not be kept beyond this call.
    change.writeRows = [&](db::Connection& conn) {
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM SeCostPool WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                 "SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                  conn,
                  {Variant(ctx.CountyID), Variant(districtId), Variant(schoolId), Variant(ctx.ReportYear),
                   Variant(ctx.ReportPeriod)});
        for (rows.moveFirst(); !rows.EOF(); rows.moveNext()) fillCostPoolWorksheet(rows, smallSelpa, otherSelpas);
        SetCertKeysInRs(table, rows, false);
        rows.updateBatch(&conn);
        return true;
    };
    // Recorded as a save without a check: the certificate and count of the
    // LEA's claims as stored.
    applyFormChange(m_conn, ctx, change);
}

// Deletes the worksheets of the context's county, year and period and returns the number of rows
// removed. The tables come from the form catalogue's district or county flag, narrowed to the
// batch's own tables. All deletes share one transaction, so a failure does not leave some tables
// cleared and others not.
long RevenueLimitBatch::DeleteWorksheets(bool districtType) {
    std::vector<QString> tables;
    {
        // The block closes this recordset before the deletes begin.
        db::Recordset rs;
        rs.open(districtType ? QStringLiteral("SELECT FORM_NAME FROM qtv_truv_forms WHERE schd = 'S'")
                             : QStringLiteral("SELECT FORM_NAME FROM qtv_truv_forms WHERE coe = 'S'"),
                m_conn);
        if (!(rs.BOF() && rs.EOF()))
            for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
                const QString name = vb::strOrEmpty(rs.value("FORM_NAME"));
                const QString upper = name.toUpper();
                if (upper == QLatin1String("SENPSLCIESTIMATEREPORT") ||
                    upper == QLatin1String("SENPSLCIESTIMATEREPORTSUMMARY2"))
                    continue;
                // Only a worksheet table the batch computes reaches a statement.
                if (isStepTable(name)) tables.push_back(name);
            }
    }
    QString leas;
    db::Params leaParams;
    // The same limit as in Leas: outside group 2 a district run touches its own district alone.
    // The other branch does not ask for open LEAs, so worksheets of LEAs that are not open are
    // deleted too.
    if (districtType && m_ctx.userGroup != 2) {
        leas = QStringLiteral("SCHOOL_DISTRICT_ID = ?");
        leaParams = {Variant(m_ctx.districtId)};
    } else {
        leas = QStringLiteral("SCHOOL_DISTRICT_ID IN (SELECT school_district_id FROM ovm_leas WHERE LEA_TYPE = ? "
                              "AND COUNTY_ID = ? AND FISCAL_YEAR = ?)");
        leaParams = {Variant(districtType ? 3 : 2), Variant(m_ctx.countyId), Variant(m_ctx.reportYear)};
    }
    long deleted = 0;
    db::Transaction tx(m_conn);
    for (const QString& table : tables) {
        // Values are bound by position: county, year and period first, then those of the LEA
        // condition, which stands last in the statement. That makes four values for a single
        // district and six for the subquery.
        db::Params params{Variant(m_ctx.countyId), Variant(m_ctx.reportYear), Variant(m_ctx.reportPeriod)};
        params.insert(params.end(), leaParams.begin(), leaParams.end());
        deleted += m_conn.execute(
            QStringLiteral("DELETE FROM %1 WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND %2")
                .arg(table, leas),
            params);
    }
    tx.commit();
    return deleted;
}

}  // namespace pd::batch
