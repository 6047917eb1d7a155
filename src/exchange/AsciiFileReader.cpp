#include "exchange/AsciiImport.h"
#include "entry_screen_services/FormTables.h"

#include "exchange/AsciiExport.h"
#include "exchange/AsciiImportRows.h"
#include "exchange/AsciiImportStages.h"
#include "exchange/AsciiLine.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/WorkingDatabaseCheck.h"
#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/KeyBytesMap.h"
#include "platform/runtime/VbError.h"

#include <charconv>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <cmath>
#include <functional>
#include <memory>

// The ASCII import's reading of the file: each section's rows a block at a
// time, converted to their table's types, a record given twice refused, and
// every block handed to the rule stages (AsciiImportStages.h).

namespace pd::exchange::asciiimport {

namespace {

// The number a text of nothing but an optional minus sign, digits and at most
// one point stands for; false for any other text (blanks, a plus sign, grouping
// commas), which goes the general way. The value is the one the general
// conversion reads from the same digits.
bool plainNumber(QStringView text, double* out) {
    const qsizetype n = text.size();
    if (n == 0 || n > 64) return false;
    char digits[64];
    qsizetype point = -1, count = 0;
    std::int64_t mantissa = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count <= 15) mantissa = mantissa * 10 + (c - u'0');
        } else if (c == u'.' && point < 0) {
            point = i;
        } else if (!(c == u'-' && i == 0)) {
            return false;
        }
        digits[i] = static_cast<char>(c);
    }
    if (count == 0) return false;
    const bool negative = text.at(0) == QLatin1Char('-');
    const qsizetype decimals = point < 0 ? 0 : n - point - 1;
    if (count <= 15 && decimals <= 22) {
        // Both the digits and the power of ten are exact doubles: their
        // quotient is the correctly rounded value, as the general reading gives.
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double value = static_cast<double>(mantissa) / kTens[decimals];
        *out = negative ? -value : value;
        return true;
    }
    const auto res = std::from_chars(digits, digits + n, *out, std::chars_format::general);
    return res.ec == std::errc() && res.ptr == digits + n && std::isfinite(*out);
}

}  // namespace

std::int64_t formNoOfTable(db::Connection& conn, const QString& table) {
    const Variant no = conn.scalar(QStringLiteral("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"), {Variant(table)});
    return no.isNull() || no.isEmpty() ? 0 : static_cast<std::int64_t>(no.toDouble());
}

HeaderColumns headerColumns(db::Connection& conn, const QString& table, std::int64_t formNo, const FormFileSection& sec) {
    QStringList columns;
    const QStringList items = asciiHeaderItems(conn, table, formNo, &columns);
    const QString lead = lineText(sec.headerLine) + QStringLiteral("the header of ") + sec.name;
    // The item of the file that named each column (-1: none yet); of the
    // columns a label names, the first not yet named is taken.
    std::vector<int> itemOf(static_cast<std::size_t>(columns.size()), -1);
    HeaderColumns h;
    for (qsizetype i = 0; i < sec.items.size(); ++i) {
        const QString item = sec.items[i].trimmed();
        qsizetype found = -1, named = -1;
        for (const bool byLabel : {true, false}) {
            for (qsizetype c = 0; c < columns.size() && found < 0; ++c) {
                if ((byLabel ? items[c].trimmed() : columns[c]).compare(item, Qt::CaseInsensitive) != 0) continue;
                if (itemOf[static_cast<std::size_t>(c)] < 0) found = c;
                else if (named < 0) named = c;
            }
            if (found >= 0 || named >= 0) break;
        }
        if (found < 0 && named >= 0)
            refuse(lead + QStringLiteral(" names the column ") + quotedValue(Variant(item)) + QStringLiteral(" again (item ") +
                   QString::number(i + 1) + QStringLiteral("; item ") +
                   QString::number(itemOf[static_cast<std::size_t>(named)] + 1) +
                   QStringLiteral(" named it first): each column is named once."));
        if (found < 0)
            refuse(lead + QStringLiteral(" names a column ") + quotedValue(Variant(item)) + QStringLiteral(" (item ") +
                   QString::number(i + 1) + QStringLiteral(") that the table ") + table +
                   QStringLiteral(" does not have: the file is of another table, or of another version of it."));
        itemOf[static_cast<std::size_t>(found)] = static_cast<int>(i);
        h.fileColumns << columns[found];
    }
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (itemOf[static_cast<std::size_t>(c)] < 0)
            refuse(lead + QStringLiteral(" does not name the column ") + columns[c] +
                   (items[c].trimmed() != columns[c] ? QStringLiteral(" (its label ") + quotedValue(Variant(items[c].trimmed())) + QLatin1Char(')')
                                           : QString()) +
                   QStringLiteral(" of the table ") + table +
                   QStringLiteral(": the file is of another version of the table, or its header was changed."));
    for (const QString& stored : clsTableCols::columnsOn(conn, table)) {
        const qsizetype c = columns.indexOf(stored);
        h.itemsByColumn << (c < 0 ? QString() : sec.items[itemOf[static_cast<std::size_t>(c)]].trimmed());
    }
    return h;
}

// The values of a section's rows converted to its table's types, into t
// (the room of its rows before is kept).
void loadTable(db::Connection& conn, const QString& table, std::span<const FormFileLine> rows, bool keepCertKey,
               const QStringList& fileColumns, AsciiTable& t) {
    t.table = table;
    t.fields.clear();
    {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE 1 <> 1"), conn);
        for (int i = 0; i < rs.fieldCount(); ++i) t.fields.push_back(rs.fieldInfo(i));
    }
    const std::size_t width = t.fields.size();
    // The columns a record cannot be stored without.
    QStringList required;
    for (const auto& row : queryRows(conn, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE \"notnull\""),
                                     {Variant(table)})
                               .rows)
        required << row[0].toString();
    std::vector<db::ColumnType> types;
    std::vector<char> numbers, dates, texts, certKey;
    t.filePos.assign(width, -1);
    t.notNull.assign(width, 0);
    for (std::size_t i = 0; i < width; ++i) {
        const db::FieldInfo& f = t.fields[i];
        types.push_back(db::ColumnType{f.type, f.definedSize});
        texts.push_back(db::typeKind(f.type) == QLatin1String("STRING"));
        numbers.push_back(isNumberColumn(f.type));
        dates.push_back(db::typeKind(f.type) == QLatin1String("DATE"));
        certKey.push_back(f.name == kCertKey);
        t.notNull[i] = f.name != kCertKey && required.contains(f.name, Qt::CaseInsensitive);
        for (qsizetype p = 0; p < fileColumns.size() && t.filePos[i] < 0; ++p)
            if (fileColumns[p].compare(f.name, Qt::CaseInsensitive) == 0) t.filePos[i] = static_cast<int>(p);
    }
    t.rows.resize(rows.size());
    t.lineNos.resize(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const FormFileLine& r = rows[k];
        std::vector<Variant>& values = t.rows[k];
        values.assign(width, Variant::null());
        for (std::size_t i = 0; i < width; ++i) {
            const int at = t.filePos[i];
            const QStringView text = at >= 0 && at < r.count() ? r.value(static_cast<std::size_t>(at)) : QStringView();
            if (text.isEmpty() || (dates[i] && text == kDateMask)) continue;  // nothing, or the empty date mask
            if (!keepCertKey && certKey[i]) continue;
            double number = 0;
            const bool plain = numbers[i] && plainNumber(text, &number);
            const QString written = plain ? QString() : text.toString();
            // A number is written in plain decimal digits: an exponent or a
            // hexadecimal form would pass a width measured on its text.
            if (numbers[i] && !plain && !isPlainDecimalText(written))
                refuse(lineText(r.lineNo) + QStringLiteral("the value ") + quotedValue(Variant(written)) + QStringLiteral(" in column ") +
                       QString::number(at + 1) + QStringLiteral(" does not fit the column ") + t.fields[i].name +
                       QStringLiteral(" of ") + table + QStringLiteral(": numbers are written in plain decimal digits."));
            // A whole-number column would round a fraction (a key among
            // them, which then names another row).
            if (numbers[i] && !certKey[i])
                if (const QString fraction = fractionFault(t.fields[i], plain ? Variant(number) : Variant(written));
                    !fraction.isEmpty())
                    refuse(lineText(r.lineNo) + fraction);
            try {
                // A decimal or double column holds the number as it is.
                if (plain && (types[i].adoType == db::adType::Decimal || types[i].adoType == db::adType::Numeric))
                    values[i] = Variant::decimal(number);
                else if (plain && types[i].adoType == db::adType::Double)
                    values[i] = Variant(number);
                else
                    values[i] = plain ? db::detail::coerceTo(Variant(number), types[i]) : db::detail::coerceTo(Variant(written), types[i]);
                if (texts[i] && types[i].definedSize > 0 && values[i].isString() &&
                    values[i].rawString().size() > types[i].definedSize)
                    throw VbError(err::Overflow, QString());
            } catch (const VbError&) {
                refuse(lineText(r.lineNo) + QStringLiteral("the value ") + quotedValue(Variant(text.toString())) +
                       QStringLiteral(" does not fit the column ") +
                       t.fields[i].name + QStringLiteral(" of ") + table + QLatin1Char('.'));
            }
        }
        t.lineNos[k] = r.lineNo;
    }
}

void refuseRowsWithoutKey(const AsciiTable& t, const QStringList& keys) {
    // The record's key as the save finds a record by it, whichever of a
    // primary key or a unique index the database keeps it by.
    std::vector<char> needed(t.fields.size(), 0);
    for (std::size_t i = 0; i < t.fields.size(); ++i)
        needed[i] = t.notNull[i] && keys.contains(t.fields[i].name, Qt::CaseInsensitive);
    for (std::size_t k = 0; k < t.rows.size(); ++k)
        for (std::size_t i = 0; i < t.fields.size(); ++i)
            if (needed[i] && t.rows[k][i].isNull())
                refuse(lineText(t.lineNos[k]) + QStringLiteral("the row gives no ") + t.fields[i].name +
                       QStringLiteral(" (column ") + QString::number(t.filePos[i] + 1) +
                       QStringLiteral("), which the key of a record of ") + t.table +
                       QStringLiteral(" holds: a row names its record with every column of the key."));
}

const QStringList kRecordKeyOrder{
    "FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID",
    "ROP", "ROP_DISTRICT", "TYPE", "FORM_NO", "SelpaLocation", "LCILicenseNumber", "Code", "NpsNpaTypeID", "LicenseNumber",
    "GRADE", "FULL_PERIOD", "AVG_CLASS_ENROLL_SIZE", "FRACTION_IN_SESSION"};
const QStringList kGroupKeyOrder{"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                 "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID", "SelpaAUDist", "SelpaAUDistSchoolId", "SelpaAU",
                                 "SelpaAuSchoolId", "SelpaDist", "SelpaDistSchoolId", "TrType"};
QStringList keysIn(const clsMyCollection& pkeys, const QStringList& order) {
    QStringList keys;
    for (const QString& k : order)
        for (int i = 1; i <= pkeys.Count(); ++i)
            if (pkeys.Item(i).toString().compare(k, Qt::CaseInsensitive) == 0) keys << k;
    return keys;
}

// The tables whose rows keep the record key the file gives them.
bool keepsFileRecordKey(const QString& table) { return asciiRulesOf(table).keepsFileRecordKey; }

void appendKeyValue(std::string& key, const Variant& v, bool foldCase) {
    const auto appendNumber = [&](std::uint64_t n) {
        do {
            key += static_cast<char>((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
            n >>= 7;
        } while (n != 0);
    };
    const auto appendText = [&](char kind, QStringView text) {
        key += kind;
        appendNumber(static_cast<std::uint64_t>(text.size()));
        key.append(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    };
    switch (v.type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: {
        const std::int64_t n = static_cast<std::int64_t>(v.toLong());
        key += 'n';
        appendNumber((static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63));
        return;
    }
    case VarType::String: {
        const QString& text = v.rawString();
        if (!foldCase) return appendText('s', text);
        // Upper case as the runtime makes it; an ASCII text in place.
        const qsizetype n = text.size();
        const QChar* in = text.constData();
        bool ascii = true;
        for (qsizetype i = 0; i < n && ascii; ++i) ascii = in[i].unicode() < 128;
        if (!ascii) return appendText('s', vb::upperCase(text));
        key += 's';
        appendNumber(static_cast<std::uint64_t>(n));
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = in[i].unicode();
            const char16_t u = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
            key.append(reinterpret_cast<const char*>(&u), sizeof u);
        }
        return;
    }
    default:
        appendText('t', vb::strOrEmpty(v));
        return;
    }
}

// Two blocks: the worker fills one while the caller holds the other.
struct SectionBlocks::Shared {
    explicit Shared(FormFileReader& r) : reader(r) {}
    FormFileReader& reader;
    std::mutex lock;
    std::condition_variable changed;
    LineBlock blocks[2];
    bool full[2] = {false, false};  // filled and not yet let go by the caller
    bool ended[2] = {false, false}; // the block is the section's last
    std::exception_ptr failure;     // what stopped the reading (the last block carries it)
    bool stop = false;              // the caller ends before the last block
    int taken = -1;                 // the block the caller holds
    int nextFull = 0;               // the block the caller takes next
    std::thread worker;

    void read() {
        for (int b = 0;; b = 1 - b) {
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return stop || !full[b]; });
                if (stop) return;
            }
            LineBlock& block = blocks[b];
            block.clear();
            bool last = false;
            try {
                while (block.size() < kBlockRows) {
                    if (!reader.nextRow(&block.room())) {
                        last = true;
                        break;
                    }
                    block.take();
                }
            } catch (...) {
                std::lock_guard<std::mutex> hold(lock);
                failure = std::current_exception();
                last = true;
            }
            {
                std::lock_guard<std::mutex> hold(lock);
                full[b] = true;
                ended[b] = last;
            }
            changed.notify_all();
            if (last) return;
        }
    }
};

SectionBlocks::SectionBlocks(FormFileReader& reader) : m_shared(std::make_unique<Shared>(reader)) {
    m_shared->worker = std::thread([s = m_shared.get()] { s->read(); });
}

SectionBlocks::~SectionBlocks() {
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->stop = true;
    }
    m_shared->changed.notify_all();
    if (m_shared->worker.joinable()) m_shared->worker.join();
}

SectionBlocks::Block SectionBlocks::next() {
    Shared& s = *m_shared;
    std::unique_lock<std::mutex> hold(s.lock);
    if (s.taken >= 0) {
        if (s.ended[s.taken]) return Block{{}, true};  // after the last block
        s.full[s.taken] = false;
        s.taken = -1;
        s.changed.notify_all();
    }
    const int b = s.nextFull;
    s.changed.wait(hold, [&] { return s.full[b]; });
    s.taken = b;
    s.nextFull = 1 - b;
    const bool last = s.ended[b];
    if (last) {
        hold.unlock();
        s.worker.join();  // the reader is the caller's again
        if (s.failure) std::rethrow_exception(s.failure);
    }
    return Block{s.blocks[b].lines(), last};
}

QIODevice* AsciiSource::open(const QString& path, const QByteArray& inMemory) {
    if (!path.isEmpty()) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) refuse(QStringLiteral("The file could not be read: ") + file.errorString());
        return &file;
    }
    bytes = inMemory;
    buffer.setBuffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return &buffer;
}

namespace {

// The rows of a section by the key the save finds a record by: a record
// given twice refuses the file, naming both lines (the save would write the
// later over the earlier and count both). Values compare as the database
// compares them: numbers by value, texts in any case; a row with an empty
// key value finds no record and is no repeat.
class RepeatedRecords {
public:
    explicit RepeatedRecords(QStringList keys) : m_keys(std::move(keys)) {}
    void add(const AsciiTable& t) {
        if (m_keys.isEmpty()) return;
        if (m_index.empty())
            for (const QString& c : m_keys) m_index.push_back(t.index(c));
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            m_key.clear();
            bool complete = true;
            for (const int i : m_index) {
                const Variant& v = i < 0 ? Variant::null() : t.rows[r][static_cast<std::size_t>(i)];
                if (v.isNull() || v.isEmpty()) {
                    complete = false;
                    break;
                }
                appendKeyValue(m_key, v, true);
            }
            if (!complete) continue;
            const auto [firstLine, added] = m_lines.tryEmplace(QByteArrayView(m_key.data(), m_key.size()), t.lineNos[r]);
            if (added) continue;
            QStringList named;
            for (std::size_t k = 0; k < m_index.size(); ++k)
                named << m_keys[static_cast<qsizetype>(k)] + QStringLiteral(" = ") +
                             shortValueText(t.rows[r][static_cast<std::size_t>(m_index[k])]);
            refuse(lineText(t.lineNos[r]) + QStringLiteral("the record of ") + named.join(QStringLiteral(", ")) +
                   QStringLiteral(" is given again; line ") + QString::number(firstLine) +
                   QStringLiteral(" gave it first."));
        }
    }

private:
    QStringList m_keys;
    std::vector<int> m_index;
    KeyBytesMap m_lines;
    std::string m_key;
};

// Holds one read of the working database open while it lives, so that the
// check's look-ups, one or more a row, read one state of the database
// instead of each taking and letting go its read lock (system calls and a
// look at the write-ahead log each time). Only with a write-ahead log: there
// a reader keeps no other program from writing. It writes nothing.
class HeldRead {
public:
    explicit HeldRead(db::Connection& conn) {
        if (vb::strOrEmpty(conn.scalar(QStringLiteral("PRAGMA journal_mode"))).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return;
        m_read = std::make_unique<db::Statement>(conn, QStringLiteral("SELECT 1 FROM sqlite_schema"), db::Params{});
        m_read->next();
    }
    ~HeldRead() {
        if (m_read) m_read->finish();
    }
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;

private:
    std::unique_ptr<db::Statement> m_read;
};

AsciiCheckResult checkSource(db::Connection& conn, const QString& path, const QByteArray& bytes,
                             const AsciiImportScope& scope, const AsciiProgress& progress) {
    AsciiCheckResult result;
    try {
        const HeldRead held(conn);
        AsciiSource source;
        FormFileReader reader(source.open(path, bytes));
        if (!reader.start()) refuse(reader.error());
        long long lines = 1;
        auto readFault = [&] {
            if (!reader.error().isEmpty()) refuse(reader.error());
        };
        const QString t = reader.section().name;
        const AsciiRules is = asciiRulesOf(t);
        if (is.partOfForm)
            refuse(QStringLiteral("Line 1: ") + t + QStringLiteral(" is a part of a form, not a form of its own."));
        const QString table = tableNamed(conn, t);
        const int columns = table.isEmpty() ? 0 : static_cast<int>(clsTableCols::columnsOn(conn, table).size());
        if (table.isEmpty() || !isProgramIdentifier(table) || columns <= 0)
            refuse(QStringLiteral("Line 1: the table ") + t + QStringLiteral(" is not a table of the working database."));

        // A header names the columns: the key columns by their names. A
        // whole number where it names one is a row's value, and the line a
        // row: the file's header line is missing, and its first row would be
        // read as the header.
        const auto headerFault = [&](const FormFileSection& sec, const QString& of) {
            static const char* const kKeys[] = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};
            // Where the export writes them: in the schema's order.
            const QStringList names = inSchemaOrder(of, clsTableCols::columnsOn(conn, of));
            for (const char* key : kKeys) {
                qsizetype at = -1;
                for (qsizetype i = 0; i < names.size() && at < 0; ++i)
                    if (names[i].compare(QLatin1String(key), Qt::CaseInsensitive) == 0) at = i;
                if (at < 0 || at >= sec.items.size()) continue;
                bool number = false;
                sec.items[at].trimmed().toLongLong(&number);
                if (number)
                    refuse(QStringLiteral("Line ") + QString::number(sec.headerLine) + QStringLiteral(": the line holds the value ") +
                           sec.items[at].trimmed() + QStringLiteral(" where the header of ") + sec.name +
                           QStringLiteral(" names its column ") + QLatin1String(key) +
                           QStringLiteral(": it is a row, and the section's header line is missing."));
            }
        };
        headerFault(reader.section(), table);
        // The file's labels are those of the form's own page, its further tables' too.
        const std::int64_t formNo = formNoOfTable(conn, table);
        const HeaderColumns mainHeader = headerColumns(conn, table, formNo, reader.section());

        AsciiLookups look(conn, scope);
        AsciiStageRunner check(look);
        check.setFileKeys(mainHeader.itemsByColumn);
        // Reads the current section's rows a block at a time; each block is
        // converted to the table's types and handed to checkBlock.
        // The record keys a section's rows are read with are those the save
        // keeps, so that the save converts no value the check has not.
        const clsTableCols cols;
        auto readSection = [&](const QString& name, const QString& into, int width, bool keepCertKey,
                               const QStringList& fileColumns, const QStringList& keys, const std::function<void(const FormFileLine&)>& eachLine,
                               const std::function<void(const AsciiTable&)>& checkBlock) {
            long long n = 0;
            RepeatedRecords repeats(keys);
            AsciiTable rows;
            SectionBlocks blocks(reader);
            for (;;) {
                const SectionBlocks::Block block = blocks.next();
                for (const FormFileLine& row : block.lines) {
                    ++lines;
                    ++n;
                    if (const QString fault = rowShapeFault(row.lineNo, row.blank, row.count(), name, width); !fault.isEmpty())
                        refuse(fault);
                    // A row belongs to the table its section's header names.
                    if (row.named && row.leadingName().trimmed().compare(name, Qt::CaseInsensitive) != 0)
                        refuse(QStringLiteral("Line ") + QString::number(row.lineNo) +
                               QStringLiteral(", column 1: the row names the table ") +
                               quotedValue(Variant(row.leadingName().toString())) + QStringLiteral(", not ") + name +
                               QStringLiteral(" of its section."));
                    if (eachLine) eachLine(row);
                }
                // A fault of the text refuses the file before the lines read up to it are checked.
                if (block.last) readFault();
                if (!block.lines.empty()) {
                    loadTable(conn, into, block.lines, keepCertKey, fileColumns, rows);
                    repeats.add(rows);
                    checkBlock(rows);
                    refuseRowsWithoutKey(rows, keys);
                    if (progress) progress(lines, 0);
                }
                if (block.last) break;
            }
            return n;
        };

        result.main.table = table;
        result.main.rows = readSection(
            t, table, columns, keepsFileRecordKey(table), mainHeader.fileColumns, keysIn(cols.getPKeys(table), kRecordKeyOrder),
            [&](const FormFileLine& row) {
                if (is.notForCountyAuditor && scope.logonUserGroup == 7)
                    refuse(lineText(row.lineNo) + QStringLiteral("a County Auditor does not import this form."));
            },
            [&](const AsciiTable& rows) { check.block(t, rows); });
        check.finish(t);
        if (reader.section().endedByEnd) ++lines;

        // A form of one table: what follows its "End" line is not read.
        const QStringList expected = formtables::childTables(t);
        int next = 0;
        while (!expected.isEmpty() && reader.nextSection()) {
            const FormFileSection& sec = reader.section();
            ++lines;
            int at = -1;
            for (int e = next; e < expected.size(); ++e)
                if (sec.name.compare(expected[e], Qt::CaseInsensitive) == 0) at = e;
            if (at < 0)
                refuse(QStringLiteral("Line ") + QString::number(sec.headerLine) + QStringLiteral(": the section ") + sec.name +
                       QStringLiteral(" is not a further table of ") + t + QLatin1Char('.'));
            next = at + 1;
            const QString further = tableNamed(conn, expected[at]);
            const int furtherColumns = further.isEmpty() ? 0 : static_cast<int>(clsTableCols::columnsOn(conn, further).size());
            if (further.isEmpty() || furtherColumns <= 0)
                refuse(QStringLiteral("Line ") + QString::number(sec.headerLine) + QStringLiteral(": the table ") + sec.name +
                       QStringLiteral(" is not a table of the working database."));
            headerFault(sec, further);
            const HeaderColumns furtherHeader = headerColumns(conn, further, formNo, sec);
            const QString name = sec.name;
            const int headerLine = sec.headerLine;
            check.setFileKeys(furtherHeader.itemsByColumn);
            const long long n = readSection(name, further, furtherColumns, false, furtherHeader.fileColumns,
                                            keysIn(cols.getPKeys(further), kGroupKeyOrder), {},
                                            [&](const AsciiTable& rows) { check.further(expected[at], rows); });
            if (n == 0)
                refuse(QStringLiteral("Line ") + QString::number(headerLine) + QStringLiteral(": the section ") + name +
                       QStringLiteral(" has no rows."));
            if (reader.section().endedByEnd) ++lines;
            result.further.push_back({further, n});
        }
        // Nothing follows the form's last table: lines after it would be
        // neither written nor named.
        if (const int after = reader.nextLineWithText(); after > 0)
            refuse(QStringLiteral("Line ") + QString::number(after) + QStringLiteral(": the file goes on after the last table of ") +
                   t + QStringLiteral(" (") + (expected.isEmpty() ? QStringLiteral("a form of one table, ended by its \"End\" line")
                                                                   : QStringLiteral("ended by an \"End\" line or a blank line")) +
                   QStringLiteral("), and the import reads none of what follows: remove those lines, or import them as a "
                                  "file of their own."));
        readFault();
        result.digest = reader.finish();
        result.lines = lines;
        result.notes = look.notes;
        result.path = path;
        result.bytes = bytes;
        result.accepted = true;
    } catch (const Refusal& r) {
        result = AsciiCheckResult{};
        result.reason = r.reason;
    } catch (const VbError& e) {
        result = AsciiCheckResult{};
        result.reason = failureForUser(e);
    }
    return result;
}

}  // namespace

}  // namespace pd::exchange::asciiimport

namespace pd::exchange {

using namespace asciiimport;

int AsciiTable::index(const QString& column) const {
    // Names the way the table spells them are found without folding case (a
    // table's column names differ in more than case).
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == column) return static_cast<int>(i);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(column, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

Variant AsciiTable::value(std::size_t row, const QString& column) const {
    const int i = index(column);
    return i < 0 ? Variant::null() : rows[row][static_cast<std::size_t>(i)];
}

AsciiCheckResult checkAsciiFormFile(db::Connection& conn, const QString& path, const AsciiImportScope& scope,
                                    const AsciiProgress& progress) {
    return checkSource(conn, path, QByteArray(), scope, progress);
}

AsciiCheckResult checkAsciiFormFile(db::Connection& conn, const QByteArray& bytes, const AsciiImportScope& scope,
                                    const AsciiProgress& progress) {
    return checkSource(conn, QString(), bytes, scope, progress);
}

}  // namespace pd::exchange
