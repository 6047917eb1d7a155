#pragma once
// The rule stages of the ASCII import's check, and the one runner that runs
// them over a block of a section's rows (each table's rules declared in
// AsciiFormRules.h):
//   - the value stage (AsciiValueStage.cpp): the directory look-ups of a
//     row's county, district, school and district of residence;
//   - the width stage (AsciiWidthStage.cpp): each number against its box,
//     and the form rules of a row's columns (grades, types, periods);
//   - the row stage (AsciiRowStage.cpp): a row's year, period and county,
//     and the rules of a form's rows past their values (dates, the LEA open
//     in its SELPA's county, the nonpublic school of the directory, ...),
//     and the checks of a group form's further sections.
// The stages share the directory look-ups (AsciiLookups), whose answers are
// kept while they live, and what the pass remembers from row to row
// (AsciiPass), which a runner holds for its one pass. The ASCII import runs
// one pass over the blocks it reads; the ASCII export one over each LEA's
// stored rows.
//
// Internal to the ASCII import's and export's units.

#include "exchange/AsciiFormRules.h"
#include "exchange/AsciiImport.h"
#include "exchange/AsciiImportRows.h"
#include "exchange/ImportedValues.h"
#include "foundation/FormHolders.h"
#include "platform/db/Statement.h"
#include "platform/runtime/KeyBytesMap.h"

#include <QHash>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace pd::exchange::asciiimport {

// The directory look-ups of a check, whose answers are kept while they live
// (the directories do not change during an import or an export), and how a
// refusal names its row.
class AsciiLookups {
public:
    AsciiLookups(db::Connection& c, const AsciiImportScope& s) : conn(c), scope(s) {}
    AsciiLookups(const AsciiLookups&) = delete;
    AsciiLookups& operator=(const AsciiLookups&) = delete;

    db::Connection& conn;
    const AsciiImportScope& scope;
    // The keys of the columns as the header of the section being read names them.
    QStringList fileKeys;

    // The value check of a table, naming each column as the file does.
    FormValueRules valueRules(const QString& table, const AsciiTable& rows) const;

    bool found(db::Connection& c, const QString& where, const db::Params& p, const QString& table = kLeaDirectory);
    // In one query: -1 when no LEA meets the condition, else 1 when one of
    // them also meets flag, 0 when none does. The answer of found(where) is
    // kept with it.
    int foundFlagged(const QString& where, const QString& flag, const db::Params& p);
    // Whether an LEA meets the condition and holds value in the whole-number
    // column among: found(where AND among = value) answered from the values
    // of among of all the LEAs that meet the condition, read once for each
    // set of the condition's values (a file of many schools of a district
    // asks once for the district). The values are kept for the pass while
    // they are not too many; a set read is kept whole.
    bool foundAmong(const QString& where, const db::Params& p, const QString& among, std::int32_t value);

    Variant year() const { return Variant(scope.reportYear); }
    Variant county() const { return Variant(scope.countyId); }

    // Rows held in the database rather than read from a file are named by
    // these texts, a row's line number its index here ("" names none).
    const QStringList* rowNames = nullptr;
    QString lead(int lineNo) const;

    // The values of the look-up being made (its room kept).
    db::Params lookupValues;

    // What the check says in the import's log beside its counts, each once,
    // in the order met: a gap of the directory a value was held past.
    QStringList notes;
    void note(const QString& text) {
        if (!text.isEmpty() && !notes.contains(text)) notes << text;
    }

    void require(bool ok, int lineNo, const QString& what) {
        if (!ok) refuse(lead(lineNo) + what);
    }
    // The same with a message made only when it is given.
    template <typename Message>
        requires std::is_invocable_r_v<QString, Message>
    void require(bool ok, int lineNo, const Message& what) {
        if (!ok) refuse(lead(lineNo) + what());
    }

private:
    // A directory look-up: its table and condition (and the flag foundFlagged
    // reads), its statement made once, and its number, under which its
    // answers are kept.
    // (foundAmong: the column whose values it reads).
    struct Lookup {
        QString table, where, flag, among, sql;
        std::int32_t id = 0;
        std::unique_ptr<db::Statement> statement;  // foundAmong's, made on its first use
    };
    std::vector<std::unique_ptr<Lookup>> lookups;
    QHash<QString, std::vector<Lookup*>> lookupsByWhere;
    Lookup& lookup(const QString& table, const QString& where, const QString& flag, const QString& among = QString());
    std::array<Lookup*, 16> recentLookups{};  // the look-ups made last, the newest where next stands
    std::size_t nextRecent = 0;
    Lookup& madeLookup(const QString& table, const QString& where, const QString& flag, const QString& among);

    // The directory look-ups repeat over the rows of a file and over the
    // LEAs of an export: each answer is kept while the look-ups live, by the
    // look-up's number and its values, each with its type.
    KeyBytesMap answers;
    std::string key;  // the key of the look-up being made (its room kept)
    QByteArrayView keyOf(const Lookup& l, const db::Params& p);
    void remember(QByteArrayView k, int answer);
    KeyBytesMap amongRead;    // the sets of condition values read: where their values stand in amongSets
    std::vector<std::vector<std::int32_t>> amongSets;  // each set's values, in order
    std::size_t amongCount = 0;                        // the values of amongSets
};

// What a pass remembers from row to row: a pass is one file's first section
// at the import, one LEA's stored rows at the export, and starts with none
// of it.
struct AsciiPass {
    // The ids the value look-ups remember for the rows after (each 0 at
    // first): the district, the county and the district of residence.
    std::int32_t district = 0, resCounty = 0, resDistrict = 0;
    // Rows of each district of the class size penalty form: of grade S, of
    // another grade; and the line of the first of them.
    std::map<std::int64_t, std::pair<long, long>> grades;
    int firstGradeLine = 0;
};

// What a stage reads: the shared look-ups and the pass, by the names its
// rules use. A stage keeps nothing of its own.
class AsciiStage {
protected:
    AsciiStage(AsciiLookups& l, AsciiPass& p) : look(l), pass(p), conn(l.conn), scope(l.scope) {}

    AsciiLookups& look;
    AsciiPass& pass;
    db::Connection& conn;
    const AsciiImportScope& scope;

    bool found(db::Connection& c, const QString& where, const db::Params& p, const QString& table = kLeaDirectory) {
        return look.found(c, where, p, table);
    }
    int foundFlagged(const QString& where, const QString& flag, const db::Params& p) { return look.foundFlagged(where, flag, p); }
    bool foundAmong(const QString& where, const db::Params& p, const QString& among, std::int32_t value) {
        return look.foundAmong(where, p, among, value);
    }
    Variant year() const { return look.year(); }
    Variant county() const { return look.county(); }
    QString lead(int lineNo) const { return look.lead(lineNo); }
    template <typename Message>
    void require(bool ok, int lineNo, const Message& what) {
        look.require(ok, lineNo, what);
    }
    FormValueRules valueRules(const QString& table, const AsciiTable& rows) const { return look.valueRules(table, rows); }
    void note(const QString& text) { look.note(text); }
};

// The directory look-ups of a row's county, district, school and district of
// residence (file name t as the file gives it).
class AsciiValueStage : AsciiStage {
public:
    AsciiValueStage(AsciiLookups& l, AsciiPass& p) : AsciiStage(l, p) {}
    // Every looked-up value of a block's rows.
    void block(const QString& t, const AsciiTable& rows);

private:
    // Whether valueLookups looks at a column's values.
    static bool looksUp(const QString& column);
    // The look-ups of one stored value.
    void valueLookups(const QString& t, const AsciiRules& is, const QString& column, const Variant& value, int lineNo);
};

// Each number of a row against its box, and the form rules of a row's
// columns; the class size penalty form's grades over the whole section.
class AsciiWidthStage : AsciiStage {
public:
    AsciiWidthStage(AsciiLookups& l, AsciiPass& p) : AsciiStage(l, p) {}
    void widthRules(const QString& t, const AsciiTable& rows);
    // After the last row of the first section.
    void finishWidthRules(const QString& t);

private:
    static bool greater(const Variant& v, double than) { return !v.isNull() && v.toDouble() > than; }
    void cspValues(const AsciiTable& rows);
};

// A row's year, period and county, the rules of a form's rows past their
// values, and the checks of a group form's further sections.
class AsciiRowStage : AsciiStage {
public:
    AsciiRowStage(AsciiLookups& l, AsciiPass& p) : AsciiStage(l, p) {}
    void rowLookups(const QString& t, const AsciiTable& rows);
    // The checks of a further section of a group form.
    void furtherChecks(const QString& name, const AsciiTable& rows);

private:
    static Variant trimmedText(const Variant& v) { return v.isNull() ? v : Variant(vb::str(v).trimmed()); }
    void dateRule(const AsciiTable& t, std::size_t r, const char* column);
    void selpaLookup(const AsciiTable& t, std::size_t r);
    void directory(const char* table, const char* codeCol, const char* nameCol, const Variant& code, const Variant& name,
                   int lineNo);
    // The LEAs of the directory a table's rows are held to
    // (formtables::rowsHeldTo): the condition on OVM_LEAS of such an LEA of
    // the year by its county, district and school ("" where the rows are held
    // to none), and whom the form is kept for; read once a block.
    struct FormsLeas {
        QString where;
        formholders::Holders holders;
    };
    FormsLeas formsLeas(const QString& table);
    // A row of a form kept per school is of an LEA that has the form: one the
    // directory holds otherwise is refused, named.
    void formsLea(const FormsLeas& leas, const AsciiTable& t, std::size_t r);
};

// Runs every stage of the import's check over the blocks of one pass's
// rows, with the look-ups given (which may serve many passes).
class AsciiStageRunner {
public:
    explicit AsciiStageRunner(AsciiLookups& look)
        : m_look(look), m_values(look, m_pass), m_widths(look, m_pass), m_rows(look, m_pass) {}
    AsciiStageRunner(const AsciiStageRunner&) = delete;
    AsciiStageRunner& operator=(const AsciiStageRunner&) = delete;

    // The keys of the columns as the header of the section being read names them.
    void setFileKeys(const QStringList& keys) { m_look.fileKeys = keys; }
    // The rows of the form's own section (file name t as the file gives it).
    void block(const QString& t, const AsciiTable& rows);
    // After the last block of the form's own section.
    void finish(const QString& t);
    // The rows of a further section of a group form.
    void further(const QString& name, const AsciiTable& rows);

private:
    AsciiLookups& m_look;
    AsciiPass m_pass;
    AsciiValueStage m_values;
    AsciiWidthStage m_widths;
    AsciiRowStage m_rows;
};

}  // namespace pd::exchange::asciiimport
