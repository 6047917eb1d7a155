#pragma once
// The certified import's merge, shared by the files that make it up:
// CertifiedImport.cpp runs it, CertifiedImportMerge.cpp writes a group's rows
// into the working database, CertifiedImportStatus.cpp writes the group's
// status row, note and the check dates that depend on it.

#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/CertifiedImportSetWisePlan.h"
#include "exchange/ImportedValues.h"

#include "foundation/clsGlobalParam.h"
#include "platform/db/Catalog.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace pd::exchange::merge {

using rules::idOf;

struct ImportedRow {
    QString group;
    Variant c, d, s, y, p;
};

// A column of the statement's current row as a row set reads it, for writing
// into another row: a date the database stores as it would store the date
// read is kept as its text.
Variant writtenValue(db::Statement& row, int i);

// How the rows of one table go from the file into the working database: the
// file's columns with their types (as a row set reads them), the working
// columns they are written to with those columns' types (as a row set takes
// a value), the key that finds a working row, and the statements.
struct TableCopy {
    struct Column {
        db::ColumnType fileType;
        bool fileTyped = false;
        db::ColumnType type;
        bool typed = false;
        int maxChars = 0;
        QString name;
    };
    std::vector<Column> columns;    // in the file's column order
    std::vector<int> key;           // file columns of the working table's key
    std::vector<int> lea;           // file columns of the LEA, year and period (-1: none)
    std::unique_ptr<db::Statement> exists, update, insert;
    // The update that leaves the key columns alone (for a row whose key
    // values are whole numbers of whole-number columns, written as they
    // are found) and the other columns it writes.
    std::unique_ptr<db::Statement> updateOthers;
    std::vector<int> others;

    // Whether the row's key values are whole numbers that the row set would
    // write unchanged, so that the working row's key already holds them.
    bool plainKey(const db::Statement& row) const;
    // The value of a file column as a row set reads it.
    Variant read(const db::Statement& row, int i) const;
    // The row's county, district, year, period and school as a row set reads them.
    db::Params leaOf(const db::Statement& row) const;
    // Binds the value of a file column at index: as read (copied false) or as
    // written into its working column (copied true). Values whose stored form
    // comes through unchanged are bound as they are.
    void bind(db::Statement& st, int index, const db::Statement& row, int i, bool copied) const;
    // What bind() knows of a cell to decide whether it goes in as stored.
    struct Cell {
        db::StoredAs storage;
        bool finite = true;        // a real
        std::int64_t whole = 0;    // an integer
        qsizetype bytes = 0;       // a text: its length,
        bool ascii = true;         // whether it is ASCII,
        bool storedDate = false;   // whether it is a date as stored
    };
    // Whether bind() binds the cell of file column i as it is stored.
    bool bindsAsStored(int i, const Cell& cell, bool copied) const;
    // Whether bind(..., copied true) writes every cell of the file column, as
    // seen, as it is stored (bindsAsStored of each kind of cell seen), so
    // that a statement copying the cells stores the same values.
    bool writesUnchanged(int i, const SeenCells& seen) const;
};

// A table of the working database named for a statement of the working
// connection: while the file is attached to it, a name without its schema
// would find the file's table where the working database has none.
inline QString workingTable(const QString& table) { return QStringLiteral("main.") + db::detail::quoteIdent(table); }

class Merge {
public:
    // With seen (what the checks saw of the file's values), the working
    // connection reads the file under kFileSchema, and groups whose values
    // allow it are merged set-wise.
    Merge(db::Connection& file, db::Connection& working, const ImportScope& scope, const QDateTime& when,
          const OverwriteQuestion& ask, const SeenValues* seen = nullptr)
        : m_file(file), m_working(working), m_scope(scope),
          m_when(db::detail::dateToStorage(DateValue::fromDateTime(when))), m_seen(seen), m_ask(ask),
          m_lookups(file, working) {
        m_catalog.setActiveConnection(&working);
    }

    MergeResult run();
    // Asks, before anything is written, the overwrite questions that run()
    // would ask, in its order: a question waits for a person, and no write
    // lock is to be held meanwhile. run() then takes their answers; a
    // question that comes up only once the merge writes (another program
    // wrote the row meanwhile) is asked then.
    void askFirst();

    // The status rows the merge stored, by their keys, and which of them are
    // to be checked again: the one change of a form's rows withdraws the
    // checks of the forms that read them, but theirs where they came whole.
    // Taken once, after run().
    ImportedForms::Stored importedKeys();

private:
    // The listed LEAs of a group of the file, in the list's order.
    struct Paragraph {
        QString group;
        std::vector<ImportedRow> leas;
    };
    // The file's groups, each paragraph of the log one group (its name in
    // any case) as the list comes.
    std::vector<Paragraph> paragraphs();
    // The listed LEAs of a paragraph to merge into table: each pair once,
    // however often the file lists it (merged holds the pairs merged so far).
    using MergedPairs = std::set<std::tuple<std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>>;
    static std::vector<ImportedRow> leasToMerge(Paragraph& paragraph, const QString& table, MergedPairs& merged);
    // The answer to the overwrite question of the paragraph being merged:
    // the one askFirst() got, else asked now.
    int overwriteAnswer(const QString& display);
    // The kind of WHERE clause, and its parameters, that select an LEA's rows
    // of a group (whereOf gives its text).
    RowsOf groupRows(const QString& table, const ImportedRow& lea, db::Params* params) const;
    // The text of each WHERE clause.
    static const QString& whereOf(RowsOf kind);
    // A statement kept in slot, prepared from sql() on its first use, bound
    // to the parameters and ready to step.
    template <typename Sql>
    db::Statement& use(std::unique_ptr<db::Statement>& slot, db::Connection& conn, const Sql& sql,
                       const db::Params& params) {
        if (!slot) slot = std::make_unique<db::Statement>(conn, sql());
        return slot->start(params);
    }
    // The statements over a table's rows, by the kind of their WHERE clause.
    struct TableStatements {
        std::unique_ptr<db::Statement> read[kRowsOfKinds], keys[kRowsOfKinds];
    };
    // A statement on the file or the working database, prepared on its first
    // use, bound to the parameters and ready to step.
    db::Statement& kept(db::Connection& conn, const QString& sql, const db::Params& params);
    // The file's rows of a table selected by a WHERE clause, in the order of
    // the working table's key, ready to step.
    db::Statement& readRows(const QString& table, RowsOf kind, const db::Params& params);
    void mergeRecord(const QString& table, db::Statement& row, bool firstRow, const QString& display);
    // Merges one listed LEA of a group row by row: its rows, child rows and
    // status row. firstRow is cleared once the LEA had rows.
    void mergePair(const QString& table, const ImportedRow& lea, bool& firstRow, const QString& display);
    // Merges the listed LEAs of a group (after its first, whose overwrite
    // question is answered) set-wise; false, having written nothing, where a
    // value or the tables' shape asks for the row-by-row merge.
    bool mergeSetWise(const QString& table, const std::vector<ImportedRow>& leas);
    // Whether the group's listed LEAs can go in set-wise, every value stored
    // as the row-by-row merge stores it: the plan's statements, or its reason.
    SetWisePlan planSetWise(const QString& table, const std::vector<ImportedRow>& leas);
    // Whether the exported status rows, as seen, give the values the
    // row-by-row merge writes when copied as they are stored, one row a key.
    bool statusWritesUnchanged(const SeenTable& seen);
    // The certificate number and row count of an LEA's merged rows of a group
    // (selected by the WHERE clause of kind with params), from the working
    // rows' record keys; from the exported certificate number where the rows
    // carry none.
    std::pair<std::int32_t, long> statusKeyAndCount(const QString& table, RowsOf kind, const db::Params& params,
                                                    const Variant& exportedCertificate);
    // The status rule of both merges: the certificate number and row count
    // of an LEA's count merged rows of a group. From the exported
    // certificate where the rows carry no record keys, from the key of the
    // one row (firstKey) of a group of one row, else overRows(): keyed over
    // the group's rows in order.
    std::pair<std::int32_t, long> keyAndCountOf(const QString& table, long count, const Variant& firstKey,
                                                const Variant& exportedCertificate,
                                                const std::function<std::pair<std::int32_t, long>()>& overRows);
    // Whether the merged form is to be checked again: a form, of whatever
    // edit-check type, whose LEA holds after the merge rows besides the
    // file's (its own rows that no file row wrote over, as a form of rows by
    // residence district or by school can hold), a set that no check saw.
    // Where the file's rows are all the LEA holds of the form (the rows it
    // held written over, or none held), the form is what its installation
    // checked and takes the exported check. written: the file's rows (the
    // form's and its child rows) written for the LEA; held(): the rows of the
    // form the LEA holds now. Whether the forms it reads changed under it is
    // the dependent forms' reset's to decide, after every group
    // (applyImportedForms over importedKeys).
    template <typename Held>
    static bool checksAgain(long written, const Held& held) {
        return held() != written;
    }
    // How many rows of the form (its table's and its child tables') the LEA
    // holds: its rows selected by the WHERE clause of kind with params, its
    // child rows as copyChildren selects them from lastLea.
    long heldRows(const QString& table, RowsOf kind, const db::Params& params, const db::Params& lastLea);
    // The WHERE clause (ChildBySchool or ChildByDistrict) and parameters that
    // select the child rows of a group's last row, whose LEA is lastLea.
    static RowsOf childRows(const QString& child, const db::Params& lastLea, db::Params* params);
    bool rowsKeyed(const QString& table);
    // Keeps the key of a merged LEA's status row of the group's table, as
    // checked again or with the exported check (importedKeys).
    void stored(const QString& table, const ImportedRow& lea, bool checkedAgain);
    // The form's note of a merged LEA, written over the working database's.
    void writeNote(const QString& table, const ImportedRow& lea);
    void copyChildren(const QString& table, const db::Params& lastLea);
    // Writes the status row of a merged LEA of a group: checked again, or
    // with the exported check (checksAgain).
    void writeStatus(const QString& table, const ImportedRow& lea, bool checkAgain);
    std::pair<std::int32_t, long> groupKeyAndCount(const QString& table, db::Recordset& rows);
    void copyLeaNotes();
    void copyContacts();
    void upsertByLea(const QString& table, db::Recordset& source, const QStringList& keys);

    // The rows of the file the merge does not store, each named in the log
    // with why, and their count, for the closing line (MergeResult::leftOut):
    // every road that leaves a row out goes through leaveOut.
    void leaveOut(QString& log, const QString& line);
    int m_leftOut = 0;
    // Why the merge takes no row of the file's notes, answers or contacts
    // (table) of these ids (county, district, school): its LEA outside the
    // file's scope; an answer row of an LEA neither of the logon's county nor
    // one whose status rows the file brings (whose forms the logon imports);
    // a contact row the logon's contact rule does not take (of the logon's
    // county, district or school; none for a county auditor). "" where it is
    // taken (a note goes in with its form's rows, writeNote).
    QString whyNotTaken(const QString& table, const rules::IdRow& id);
    // Each row of the file's notes, answers and contacts that the merge did
    // not store, in the tables' order, through leaveOut; a note of a pair
    // whose rows the user chose to keep as they were is the user's choice.
    void leaveOutUnstoredRows(QString& log);
    // The notes written and the pairs whose rows the user chose not to
    // overwrite: county, district, school and the form's table.
    using PairKey = std::tuple<qint64, qint64, qint64, QString>;
    std::set<PairKey> m_notesWritten, m_declined;
    void declined(const QString& table, const ImportedRow& lea);
    // The status rows of the file whose pair is accounted for (the user kept
    // its rows, or the pair is named as without rows): form, county,
    // district, school.
    using StatusKey = std::tuple<qint64, qint64, qint64, qint64>;
    std::set<StatusKey> m_statusAccounted;
    void accounted(const QString& table, const ImportedRow& lea);
    // Each status row of the file the merge did not write and no pair
    // accounts for, through leaveOut.
    void leaveOutUnwrittenStatusRows(QString& log);
    // The LEAs whose rows of a form table or child table (upper case) the
    // merge read to write them, by the WHERE clause that selected them: each
    // row of the file that none of them selects was not written.
    struct Taken {
        std::set<rules::Lea> schools;                      // School, ChildBySchool
        std::set<std::pair<qint64, qint64>> districts;     // District, ChildByDistrict, DistrictAndSchools
        std::set<qint64> schoolsOfCounty;                  // DistrictAndSchools: every school row of the county
        bool selects(qint64 c, qint64 d, qint64 s) const {
            return schools.count({c, d, s}) || districts.count({c, d}) || (s != 0 && schoolsOfCounty.count(c));
        }
    };
    std::map<QString, Taken> m_taken;
    // Keeps what a read of rows to write selected (params as whereOf(kind) takes them).
    void took(const QString& table, RowsOf kind, const db::Params& params);
    // The file's listed pairs and those the directory does not hold in the
    // year (whose rows no export would carry on): county, district, school
    // and the upper-case form table.
    std::set<PairKey> m_listed, m_outsideDirectory;
    // The key of a row's pair of the form (its table, any case): its school
    // for a form kept per school, else its district's (school 0).
    static PairKey pairOf(const QString& table, qint64 c, qint64 d, qint64 s);
    // Whether the directory holds the listed pair's LEA in the year as one
    // whose rows of the form the certified export carries (carriedrows).
    // (Asked of the forms whose rows are held to the LEAs that have them.)
    bool carriedOn(const QString& table, const ImportedRow& lea);
    // The listed pairs whose LEA the directory holds as one without the form
    // (LeasWithoutForm, as the acceptance checks read it): their rows are
    // left out by name, the rest of the file imported.
    std::set<PairKey> m_withoutForm;
    // The directory's LEAs without the form of a form table or child table,
    // read once for each table (by its name in upper case).
    std::map<QString, LeasWithoutForm> m_leasWithoutForm;
    // Why a row of the table under the LEA (the row's own ids) does not go in
    // because its LEA has no such form, without a full stop; "" where it has.
    QString withoutFormWhy(const QString& table, qint64 c, qint64 d, qint64 s);
    const LeasWithoutForm& leasWithoutForm(const QString& table);
    // Whether the merge takes the listed pair of a form whose rows are held
    // to the LEAs that have it: its LEA has the form here (m_withoutForm) and
    // the export would carry its rows on (carriedOn, m_outsideDirectory).
    // With record, a pair it does not take is kept for its rows' naming.
    bool takesHeldPair(const QString& table, const ImportedRow& lea, bool record);
    // Whether a file row of a pair the merge takes is of an LEA of its own
    // that has no such form here (a row of a form kept per district under a
    // school): it is not written. Asked of the forms kept per district.
    bool rowLacksForm(const QString& table, const db::Statement& row);
    // Whether the file holds a row of the table whose own LEA has no such form here.
    bool fileHoldsRowsWithoutForm(const QString& table);
    // Each row of the file's form tables and child tables (every table of
    // the file but its list, status rows, directory, catalog, notes and
    // contacts) that the merge did not write, with why, through leaveOut;
    // the rows of a pair the user chose to keep as they were are the user's
    // choice.
    void leaveOutUnwrittenFormRows(QString& log);
    // Whether the file holds rows of the form's table of the LEA (its school
    // given, else any of the district).
    bool fileHoldsRowsOf(const QString& form, qint64 c, qint64 d, std::optional<qint64> s);
    // Why the row of the table (of the form group, upper case) with these
    // ids was not written.
    QString whyNotWritten(const QString& table, const QString& group, qint64 c, qint64 d, qint64 s);
    // The LEAs of the file's status rows, read on the first answer row asked about.
    std::optional<std::set<rules::Lea>> m_declaredLeas;
    std::optional<rules::Certifier> m_certifier;
    // The columns that match a file's row with a working row: the table's
    // primary key, or its unique index where the table declares no primary key.
    const QStringList& keyColumns(const QString& table) {
        auto it = m_keys.find(table);
        if (it == m_keys.end()) {
            const QStringList keys = m_catalog.rowKey(table);
            if (keys.isEmpty())
                throw VbError(3251, QStringLiteral("The working database's table %1 has no primary key, by which the "
                                                   "import finds the row each of the file's rows replaces: a tool "
                                                   "rebuilt the table without it. Put back a copy of the working "
                                                   "database made before that, then import the file again.")
                                        .arg(table));
            it = m_keys.emplace(table, keys).first;
        }
        return it->second;
    }
    // The copy of a table's rows, worked out on a statement over the file's table.
    TableCopy& copyOf(const QString& table, const db::Statement& fileRows);
    // Whether the working table has a row with the file row's key values.
    bool hasRowLike(TableCopy& copy, db::Statement& row);
    // Writes the file's row over the working row of its key, or adds it;
    // true when it was there (found now, or as the caller found it).
    bool writeRowLike(const QString& table, db::Statement& row, std::optional<bool> known = std::nullopt);

    db::Connection& m_file;
    db::Connection& m_working;
    const ImportScope& m_scope;
    Variant m_when;   // the import's time as the database stores it
    const SeenValues* m_seen = nullptr;
    const OverwriteQuestion& m_ask;
    rules::Lookups m_lookups;
    db::Catalog m_catalog;
    int m_answer = 6;
    std::size_t m_paragraph = 0;           // the paragraph being merged
    std::map<std::size_t, int> m_answered;  // askFirst()'s answers, by paragraph
    int m_copied = 0, m_overwritten = 0;
    int m_totalCopied = 0, m_totalOverwritten = 0;
    int m_setWiseLeas = 0;
    QStringList m_rowByRow;   // why groups went row by row (MergeResult::rowByRow)
    std::optional<bool> m_statusUnchanged;   // statusWritesUnchanged's answer, once found
    // Whether two of the file's status rows have one key: read on a view of
    // the file in a thread of its own from the start of a set-wise merge
    // (startStatusKeysRead), else on the working connection when asked.
    db::Connection m_statusView;
    std::future<bool> m_statusKeysRead;
    void startStatusKeysRead();
    bool twoStatusRowsOneKey();
    // The merged LEAs' status rows (stored()), as exported and to be checked again.
    std::vector<formstatus::FormKey> m_asExported, m_checkedAgain;
    std::vector<ImportedRow> m_withoutRows;   // the group's listed pairs the file holds no rows of
    // The LEAs whose answers and contacts the file may bring, as its checks
    // found them, else found on the first such row (fileScope()).
    std::optional<std::set<rules::Lea>> m_fileScope;
    const std::set<rules::Lea>& fileScope() {
        if (!m_fileScope && m_seen && m_seen->fileScope) m_fileScope = m_seen->fileScope;
        if (!m_fileScope) m_fileScope = rules::fileScopeLeas(m_file, m_working).value_or(std::set<rules::Lea>{});
        return *m_fileScope;
    }
    std::map<QString, QStringList> m_keys;
    std::map<QString, TableCopy> m_copies;
    std::unordered_map<QString, std::unique_ptr<db::Statement>> m_statements, m_fileStatements;   // by their text
    std::map<QString, TableStatements> m_tables;
    std::unique_ptr<db::Statement> m_exportedRow, m_noteRead;
    // The listed LEAs of the last set-wise group (temp.import_leas, dropped
    // with it) and the rows it holds.
    std::shared_ptr<void> m_leaTable;
    std::vector<db::Params> m_leaRows;
    // The LEAs merged, by their group's table.
    std::map<QString, MergedPairs> m_merged;
    QHash<QString, bool> m_rowsKeyed;   // whether a table's rows carry record keys
    // The county, district, school and upper-case form name of the file's
    // notes of the year and period, read on the first note looked for.
    std::optional<std::set<std::tuple<qint64, qint64, qint64, QString>>> m_notes;
    bool m_anyNote = false;   // whether the file has a note of the year and period, once read
    clsGlobalParam m_context;
};

}  // namespace pd::exchange::merge
