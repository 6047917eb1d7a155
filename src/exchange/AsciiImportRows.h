#pragma once
// The rows of an ASCII form file as the import reads them: a section's lines
// taken a block at a time, converted to their table's types, and the small
// pieces the file's check and its save share (a refusal of the file, the
// keys a record is found by, the key of bytes a value is compared by).
//
// Internal to the ASCII import's units (the reader, the rule stages, the
// writer); the import's interface is AsciiImport.h.

#include "exchange/AsciiImport.h"
#include "exchange/AsciiLine.h"
#include "foundation/clsMyCollection.h"
#include "platform/runtime/Variant.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pd::exchange::asciiimport {

inline const QString kCertKey = QStringLiteral("CERT_KEY");
inline const QString kDateMask = QStringLiteral("__/__/____");
inline const QString kLeaDirectory = QStringLiteral("OVM_LEAS");

// A refusal of the file: the reason goes into the message.
struct Refusal {
    QString reason;
};

[[noreturn]] inline void refuse(const QString& reason) { throw Refusal{reason}; }

inline bool same(const QString& a, const char* b) { return a == QLatin1String(b); }
inline bool sameAnyCase(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
inline bool inExact(const QString& t, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return same(t, n); });
}
inline bool inAnyCase(const QString& t, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return sameAnyCase(t, n); });
}

// Number-like columns whose digits the width rules limit.
inline bool isNumericType(int type) { return type == 131 || type == 14 || type == 5 || type == 4 || type == 6; }

inline QString lineText(int lineNo) { return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": "); }

// The columns a section's header names, matched by name, whatever order the
// file and the database keep them in: an item names a column by the label
// the export writes for it (asciiHeaderItems, of the form formNo) or by the
// column's own name, letters in any case; a label several columns share
// names them in the order the export writes them. A header that names a
// column the table lacks, names one twice or leaves one out is refused,
// naming it.
struct HeaderColumns {
    QStringList fileColumns;    // the column of each of the file's values, in the file's order
    QStringList itemsByColumn;  // the header's item of each column, in the table's stored order
};
HeaderColumns headerColumns(db::Connection& conn, const QString& table, std::int64_t formNo, const FormFileSection& sec);

// The form number whose labels a form's file is written with (0 when the
// catalog lacks the form).
std::int64_t formNoOfTable(db::Connection& conn, const QString& table);

// The values of a section's rows converted to its table's types, into t
// (the room of its rows before is kept); fileColumns names the column of
// each of the file's values (HeaderColumns).
void loadTable(db::Connection& conn, const QString& table, std::span<const FormFileLine> rows, bool keepCertKey,
               const QStringList& fileColumns, AsciiTable& t);

// Refuses the first row of a section that leaves empty a column of its
// record's key (keys: the columns the save finds a record by) that a record
// cannot be stored without, naming its line: the record could be neither
// found nor stored.
void refuseRowsWithoutKey(const AsciiTable& t, const QStringList& keys);

// The key columns a record is found by, in this order, when the table's key
// list names them.
extern const QStringList kRecordKeyOrder;
extern const QStringList kGroupKeyOrder;
QStringList keysIn(const clsMyCollection& pkeys, const QStringList& order);

// The tables whose rows keep the record key the file gives them.
bool keepsFileRecordKey(const QString& table);

// Appends a value to a key of bytes, so that two values give the same bytes
// exactly when their texts are the same (a whole number's text is its digits,
// so its binary form stands for it); foldCase compares texts in any case.
// Each value is marked with its kind and the length of its text, so no
// value's bytes run into the next one's.
void appendKeyValue(std::string& key, const Variant& v, bool foldCase);

// Rows converted and checked together: a block small enough to hold, large
// enough that the per-block statements do not count.
constexpr std::size_t kBlockRows = 2000;

// The row lines of a block, each read into the room of a line of the block
// before, so that a line's text and values take no memory of their own once
// the first block is read: room() is where the next line is read to, and
// take() counts it in.
class LineBlock {
public:
    FormFileLine& room() {
        if (m_used == m_lines.size()) m_lines.emplace_back();
        return m_lines[m_used];
    }
    void take() { ++m_used; }
    std::size_t size() const { return m_used; }
    bool empty() const { return m_used == 0; }
    void clear() { m_used = 0; }
    std::span<const FormFileLine> lines() const { return {m_lines.data(), m_used}; }

private:
    std::vector<FormFileLine> m_lines;
    std::size_t m_used = 0;
};

// The row lines of the reader's current section a block at a time, read on
// a thread of their own one block ahead of the block being checked or
// written. The reader is the thread's alone until the last block is taken
// (the section ended, or the reader failed: its error() says so), and again
// the caller's after it; an end before that (a refusal) stops the reading.
class SectionBlocks {
public:
    explicit SectionBlocks(FormFileReader& reader);
    ~SectionBlocks();
    SectionBlocks(const SectionBlocks&) = delete;
    SectionBlocks& operator=(const SectionBlocks&) = delete;

    struct Block {
        std::span<const FormFileLine> lines;
        bool last = false;  // no block follows: the reader is the caller's again
    };
    // The next block (the one taken before is let go); after the last, an
    // empty last block.
    Block next();

private:
    struct Shared;
    std::unique_ptr<Shared> m_shared;
};

// The file's bytes as a device, from disk or from memory.
struct AsciiSource {
    QFile file;
    QByteArray bytes;
    QBuffer buffer;
    QIODevice* open(const QString& path, const QByteArray& inMemory);
};

}  // namespace pd::exchange::asciiimport
