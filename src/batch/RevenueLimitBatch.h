#pragma once
// The revenue-limit batch without its window: the district batch (twelve
// worksheets per open school district), the county batch (the county office's
// worksheets and the cost-pool claims) and the computation of one worksheet
// row. The window drives it and shows its progress; tests call it directly.
//
// The batch works on a context of its own (county, district, user group,
// report year and period), so the session's context is never changed by a run.
// The calculation server is checked once before a run; a worksheet whose
// calculation fails keeps its stored row and the run log names it with the
// reason (a state parameter missing for the year names the parameter); a later
// worksheet of the same LEA that reads a failed one is not computed either.
// The run goes on with the next LEA and its log ends with the failures (and
// its last line says how many there were). A county office worksheet that
// adds the districts' rows of a district worksheet (BatchStep::districtRows)
// is computed only when every open district's stored row is what its sources
// give now; otherwise the log names each district it lacks and why.
//
// A run stores its worksheets in one transaction, each worksheet under a
// savepoint of it (a failed save undoes only its own row). The calculation
// server reads what is committed, so a step whose worksheet reads one stored
// earlier in the run (the funds transfer reads the revenue limit ADA) waits:
// when the run ends, or is aborted, its rows are committed and the waiting
// steps of every LEA computed and committed in a second transaction. With a
// write-ahead log the run's commits are flushed to the disk, and the log
// copied into the database file, together when it ends.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pd::batch {

struct BatchContext {
    std::int32_t countyId = 0;
    std::int32_t districtId = 0;   // the user's district (any group but the county office)
    std::int32_t userGroup = 0;    // 2 county office, 3 school district
    std::int32_t reportYear = 0;
    std::int32_t reportPeriod = 0;
};

// One update of the progress display.
struct BatchProgress {
    QString batchName;   // lblBatchName
    QString status;      // lblStatus: the LEA
    QString percent;     // lblPercent
    int barWidth = 0;    // Shape1's width in twips
};

// The three local revenue boxes a district user types, as the boxes show
// them ("1,250,000", "(500.00)"); an empty box counts 0.
struct LocalRevenueBoxes {
    QString localPropertyTaxes;
    QString miscFunds;
    QString totalCharterInLieu;

    // The message that refuses a run, naming the first box whose text is not
    // wholly a number; empty when every box reads.
    QString refusal() const;
};
// The cost pool worksheet of one claim row from the state's two thresholds:
// the necessary small SELPA threshold and the other SELPAs' threshold as they
// are, the threshold that applies (the larger; the other SELPAs' one when
// they are equal) and the excess cost, the claim's cost less that threshold
// (negative below it). An empty value counts 0.
void fillCostPoolWorksheet(db::Recordset& claim, const Variant& smallSelpa, const Variant& otherSelpas);

// The box's caption and its text as a whole number (a half to the even
// neighbour; empty is 0); raises, naming the box, when the text is no number.
Variant localRevenueAmount(const QString& caption, const QString& text);
// The refusal of a box whose text is no number.
QString notANumberText(const QString& caption, const QString& text);

// One step of a batch: the text shown, the worksheet table, its form number,
// the form whose rows must exist for the step to run (empty: always), the
// progress after it, a worksheet of the batch that its calculation reads
// (none: null), and for a county office worksheet the district worksheet whose
// rows of every district of the county it sums (none: null).
struct BatchStep {
    const char* title;
    const char* table;
    int formNo;
    const char* presenceTable;
    int barWidth;
    const char* percent;
    const char* reads = nullptr;
    const char* districtRows = nullptr;
};

const std::vector<BatchStep>& DistrictSteps();
const std::vector<BatchStep>& CountySteps();

class RevenueLimitBatch {
public:
    using Calculator =
        std::function<bool(const QString& table, db::Recordset& rows, const srv::ParamCollection* params)>;
    // The value of a cell of the cell map for an LEA of the context.
    using CellEvaluator = std::function<Variant(const QString& cell, const BatchContext& ctx, std::int32_t districtId)>;

    RevenueLimitBatch(db::Connection& conn, BatchContext ctx);

    // Why the calculator's last call answered false (the server's own text,
    // such as a state parameter missing for the year); empty when it gives none.
    using FailureReason = std::function<QString()>;

    // The calculation server, or none when it cannot be created.
    void setCalculator(Calculator calc, FailureReason why = {}) {
        m_calc = std::move(calc);
        m_why = std::move(why);
    }
    void setCellEvaluator(CellEvaluator eval) { m_cell = std::move(eval); }
    void setLocalRevenueBoxes(const LocalRevenueBoxes& boxes) { m_boxes = boxes; }

    std::function<void(const BatchProgress&)> onProgress;
    std::function<void()> processEvents;
    std::function<bool()> abortRequested;

    enum class Outcome { Completed, Aborted, NoServer };
    Outcome DistrictProcess();
    Outcome CountyProcess();

    enum class WorksheetResult { Computed, Failed };
    // Computes and stores one worksheet row of an LEA (school 0): the row is
    // found or added in memory, filled, keyed and saved in one transaction. A
    // failed calculation stores nothing; lastFailure() then says why, when the
    // server or the failure gave a reason. logUserGroup 3 with DistLoRev stores
    // the typed local revenue instead of calculating.
    WorksheetResult Base_Revenue(const QString& MyTable, std::int32_t lngdistId, int Intfrmno,
                                 int LogUserGroup);
    // Fills the worksheet of the county's cost-pool claims of the report year
    // and period (fillCostPoolWorksheet); never adds a claim. Without a Param
    // row of the year, or with a threshold it leaves empty, the claims are left
    // as they are and the line names the missing threshold. The claims are the
    // cost pool form's rows: the form of each LEA whose claims the run changes
    // is recorded as a save without a check records it. Returns the log line.
    QString CostPoolClaims();
    const QString& lastFailure() const { return m_lastFailure; }

    // The open LEAs of the report year, in the order of their names: the
    // county's districts (type 3) for a county office user, else only the
    // user's district; county offices (type 2).
    std::vector<std::pair<std::int32_t, QString>> Leas(int leaType) const;

    // Deletes the computed worksheet rows that the form catalog flags for the
    // district batch (SCHD 'S') or the county batch (COE 'S'): the rows of the
    // report year and period of the LEAs the user may compute (a district
    // user's own district; a county office user's districts or county
    // offices). Returns the number of rows deleted; one transaction.
    long DeleteWorksheets(bool districtType);

    const QString& log() const { return m_log; }
    const std::vector<BatchProgress>& progressHistory() const { return m_history; }
    const BatchContext& context() const { return m_ctx; }

    static QString LogHeading(const QString& title);

private:
    Outcome runLeas(int leaType, const QString& title);
    Outcome runLeasStoring(int leaType, const QString& title);
    // Whether the LEA has rows of the table for the run's year and period. The
    // table is read once per run: the batch stores no row of it.
    bool hasPresenceRows(const char* table, std::int32_t districtId);
    void show(const QString& batchName, const QString& percent, int barWidth);
    bool aborted() const { return abortRequested && abortRequested(); }
    void pump() {
        if (processEvents) processEvents();
    }
    // The LEA's worksheet row of the run's year and period (school 0), a new
    // row in memory when none is stored; stored, when given, says which.
    std::unique_ptr<db::Recordset> worksheetRows(const QString& table, std::int32_t districtId, bool* stored = nullptr);
    // The LEA's cost pool claims filled with the thresholds and stored in one
    // change of its form, recorded as a save without a check records it: the
    // claims' group key and count and the time in the status row, the counts
    // of the last check kept (so the form is to be checked again), and the
    // checks of the forms that read it withdrawn.
    void storeCostPoolClaims(std::int32_t districtId, std::int32_t schoolId, const Variant& smallSelpa,
                             const Variant& otherSelpas);
    // The run's open transaction: begun before the first save, committed by
    // commitStored (which answers the log line of a failed commit, else "");
    // the last commit of a run also flushes the run's commits to the disk.
    void beginStoring();
    QString commitStored(bool last);
    void storeLocalRevenue(db::Recordset& rows, std::int32_t districtId);
    // Computes and stores the step's worksheet of the LEA; a failure adds its
    // line (and the server's reason) to the LEA's lines of the log and the LEA
    // to the run's failures, and answers false.
    bool computeStep(const BatchStep& step, std::int32_t districtId, const QString& leaName, QString& lines);
    // The districts of the county whose stored row of the district worksheet
    // is not what its sources give now, one text each: no row for the year
    // and period, a calculation that fails now (with its reason), or figures
    // that differ from those it computes now (stored before a source
    // changed). The row is computed in memory and nothing is stored.
    QStringList districtsNotCurrent(const QString& table);
    // Commits the run's rows, then computes the steps that waited for them and
    // commits those (the last commit of the run). Answers the log line of a
    // failed commit, else "".
    QString finishDeferred();

    // A step whose worksheet reads one stored earlier in the run: computed
    // once that one is committed, its failure logged under its LEA.
    struct DeferredStep {
        qsizetype lea;   // index into m_leaLines
        QString leaName;
        const BatchStep* step;
        std::int32_t districtId;
    };

    db::Connection& m_conn;
    BatchContext m_ctx;
    Calculator m_calc;
    FailureReason m_why;
    QString m_lastFailure;
    CellEvaluator m_cell;
    LocalRevenueBoxes m_boxes;
    QString m_log;
    QString m_status;
    std::vector<BatchProgress> m_history;
    std::unique_ptr<db::Transaction> m_storing;
    int m_syncBefore = -1;   // the connection's synchronous level while a run lowers it
    int m_autoCheckpointBefore = -1;   // its log's checkpoint size while a run raises it
    QStringList m_storedSinceCommit;
    std::vector<DeferredStep> m_deferred;
    QStringList m_leaLines;   // the run log's lines, one entry for each LEA
    QStringList m_failures;   // "LEA: table" of each failed worksheet, in the order computed
    std::map<std::string, std::set<double>> m_presentLeas;   // by table, the LEAs with rows in this run
};

}  // namespace pd::batch
