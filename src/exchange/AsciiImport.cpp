#include "exchange/AsciiImport.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/SaveCalculation.h"
#include "entry_screen_services/KeyClauses.h"
#include "exchange/AsciiLine.h"
#include "exchange/ImportedValues.h"
#include "foundation/clsGlobalParam.h"
#include "exchange/SqlRows.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/KeyBytesMap.h"
#include "platform/runtime/VbError.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <map>
#include <memory>
#include <unordered_map>
#include <optional>
#include <set>
#include <span>
#include <tuple>

namespace pd::exchange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCertKey = QStringLiteral("CERT_KEY");
const QString kDateMask = QStringLiteral("__/__/____");
const QString kLeaDirectory = QStringLiteral("OVM_LEAS");

// A refusal of the file: the reason goes into the message.
struct Refusal {
    QString reason;
};

[[noreturn]] void refuse(const QString& reason) { throw Refusal{reason}; }

bool same(const QString& a, const char* b) { return a == QLatin1String(b); }
bool sameAnyCase(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool inExact(const QString& t, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return same(t, n); });
}
bool inAnyCase(const QString& t, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return sameAnyCase(t, n); });
}

// Number-like columns whose digits the width rules limit.
bool isNumericType(int type) {
    return type == 131 || type == 14 || type == 5 || type == 4 || type == 6;
}

QString lineText(int lineNo) { return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": "); }

std::int32_t asNumber(const Variant& v, int lineNo, const QString& column) {
    if (v.isNumeric()) return v.toLong();
    bool ok = false;
    const std::int32_t n = v.isNull() ? 0 : v.toString().trimmed().toInt(&ok);
    if (!ok)
        refuse(lineText(lineNo) + QStringLiteral("the value ") + quotedValue(v) + QStringLiteral(" of ") + column +
               QStringLiteral(" is not a number."));
    return n;
}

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

// The values of a section's rows converted to its table's types, into t
// (the room of its rows before is kept).
void loadTable(db::Connection& conn, const QString& table, std::span<const FormFileLine> rows, bool keepCertKey, AsciiTable& t) {
    t.table = table;
    t.fields.clear();
    {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE 1 <> 1"), conn);
        for (int i = 0; i < rs.fieldCount(); ++i) t.fields.push_back(rs.fieldInfo(i));
    }
    const std::size_t width = t.fields.size();
    std::vector<db::ColumnType> types;
    std::vector<char> numbers, dates, texts, certKey;
    for (const db::FieldInfo& f : t.fields) {
        types.push_back(db::ColumnType{f.type, f.definedSize});
        texts.push_back(db::typeKind(f.type) == QLatin1String("STRING"));
        numbers.push_back(isNumberColumn(f.type));
        dates.push_back(db::typeKind(f.type) == QLatin1String("DATE"));
        certKey.push_back(f.name == kCertKey);
    }
    t.rows.resize(rows.size());
    t.lineNos.resize(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const FormFileLine& r = rows[k];
        std::vector<Variant>& values = t.rows[k];
        values.assign(width, Variant::null());
        const std::size_t given = std::min(width, r.values.size());
        for (std::size_t i = 0; i < given; ++i) {
            const QStringView text = r.value(i);
            if (text.isEmpty()) continue;
            if (!keepCertKey && certKey[i]) continue;
            if (dates[i] && text == kDateMask) continue;  // the empty date mask
            double number = 0;
            const bool plain = numbers[i] && plainNumber(text, &number);
            const QString written = plain ? QString() : text.toString();
            // A number is written in plain decimal digits: an exponent or a
            // hexadecimal form would pass a width measured on its text.
            if (numbers[i] && !plain && !isPlainDecimalText(written))
                refuse(lineText(r.lineNo) + QStringLiteral("the value ") + quotedValue(Variant(written)) + QStringLiteral(" in column ") +
                       QString::number(i + 1) + QStringLiteral(" does not fit the column ") + t.fields[i].name +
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

// The key columns a record is found by, in this order, when the table's key
// list names them.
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
bool keepsFileRecordKey(const QString& table) {
    return inExact(table.toUpper(), {"ATT_CS_BG_U", "ATT_CS_RL", "ATTCSBGCOE", "SCICS"});
}

// Appends a value to a key of bytes, so that two values give the same bytes
// exactly when their texts are the same (a whole number's text is its digits,
// so its binary form stands for it); foldCase compares texts in any case.
// Each value is marked with its kind and the length of its text, so no
// value's bytes run into the next one's.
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

// ----- the check -----

class Checker {
public:
    Checker(db::Connection& c, const AsciiImportScope& s, const AsciiProgress& p) : conn(c), scope(s), progress(p) {}

    db::Connection& conn;
    const AsciiImportScope& scope;
    const AsciiProgress& progress;
    std::int32_t rememberedDistrict = 0, rememberedResCounty = 0, rememberedResDistrict = 0;
    // The keys of the columns as the header of the section being read names them.
    QStringList fileKeys;

    // The value check of a table, naming each column as the file does.
    ImportedValueRules valueRules(const QString& table, const AsciiTable& rows) const {
        ImportedValueRules values(conn, table);
        QStringList columns;
        for (const db::FieldInfo& f : rows.fields) columns << f.name;
        values.setFileKeys(columns, fileKeys);
        return values;
    }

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
    Lookup& lookup(const QString& table, const QString& where, const QString& flag, const QString& among = QString()) {
        // A condition made once is found by where its text is held: a look-up
        // holds its texts, so no other text is held there while it lives.
        const auto held = [](const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); };
        Lookup*& recent = recentLookups[(reinterpret_cast<std::uintptr_t>(where.constData()) >> 4) % recentLookups.size()];
        if (recent && held(recent->where, where) && held(recent->table, table) && held(recent->flag, flag) &&
            held(recent->among, among))
            return *recent;
        recent = &madeLookup(table, where, flag, among);
        return *recent;
    }
    std::array<Lookup*, 16> recentLookups{};
    Lookup& madeLookup(const QString& table, const QString& where, const QString& flag, const QString& among) {
        std::vector<Lookup*>& same = lookupsByWhere[where];
        for (Lookup* l : same)
            if (l->table == table && l->flag == flag && l->among == among) return *l;
        auto l = std::make_unique<Lookup>();
        l->table = table;
        l->where = where;
        l->flag = flag;
        l->among = among;
        const QString from = QStringLiteral(" FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE ") + where;
        if (!among.isEmpty()) l->sql = QStringLiteral("SELECT DISTINCT ") + among + from;
        else if (!flag.isEmpty()) l->sql = QStringLiteral("SELECT MAX(COALESCE(") + flag + QStringLiteral(", 0))") + from;
        else l->sql = QStringLiteral("SELECT 1") + from + QStringLiteral(" LIMIT 1");
        l->id = static_cast<std::int32_t>(lookups.size());
        same.push_back(l.get());
        lookups.push_back(std::move(l));
        return *lookups.back();
    }

    // The directory look-ups repeat over the rows of a file: each answer is
    // kept for the pass (the directories do not change during it), by the
    // look-up's number and its values, each with its type.
    KeyBytesMap answers;
    std::string key;  // the key of the look-up being made (its room kept)
    QByteArrayView keyOf(const Lookup& l, const db::Params& p) {
        key.assign(reinterpret_cast<const char*>(&l.id), sizeof l.id);
        for (const Variant& v : p) {
            key += static_cast<char>(v.varType());
            appendKeyValue(key, v, false);
        }
        return QByteArrayView(key.data(), static_cast<qsizetype>(key.size()));
    }
    void remember(QByteArrayView k, int answer) {
        if (answers.size() > 100000) answers.clear();
        answers.tryEmplace(k, answer);
    }

    bool found(db::Connection& c, const QString& where, const db::Params& p, const QString& table = kLeaDirectory) {
        const Lookup& l = lookup(table, where, QString());
        if (const std::int32_t* hit = answers.find(keyOf(l, p))) return *hit != 0;
        const Variant v = c.scalar(l.sql, p);
        const bool yes = !v.isEmpty() && !v.isNull();
        remember(keyOf(l, p), yes ? 1 : 0);
        return yes;
    }

    // In one query: -1 when no LEA meets the condition, else 1 when one of
    // them also meets flag, 0 when none does. The answer of found(where) is
    // kept with it.
    int foundFlagged(const QString& where, const QString& flag, const db::Params& p) {
        const Lookup& l = lookup(kLeaDirectory, where, flag);
        if (const std::int32_t* hit = answers.find(keyOf(l, p))) return *hit;
        const Variant v = conn.scalar(l.sql, p);
        const int answer = v.isEmpty() || v.isNull() ? -1 : v.toLong() != 0 ? 1 : 0;
        remember(keyOf(l, p), answer);
        remember(keyOf(lookup(kLeaDirectory, where, QString()), p), answer >= 0 ? 1 : 0);
        return answer;
    }

    // Whether an LEA meets the condition and holds value in the whole-number
    // column among: found(where AND among = value) answered from the values
    // of among of all the LEAs that meet the condition, read once for each
    // set of the condition's values (a file of many schools of a district
    // asks once for the district). The values are kept for the pass while
    // they are not too many; a set read is kept whole.
    bool foundAmong(const QString& where, const db::Params& p, const QString& among, std::int32_t value) {
        Lookup& l = lookup(kLeaDirectory, where, QString(), among);
        const QByteArrayView set = keyOf(l, p);
        if (!amongRead.find(set)) {
            if (amongValues.size() > 200000) {
                amongValues.clear();
                amongRead.clear();
            }
            amongRead.tryEmplace(set, 1);
            if (!l.statement) l.statement = std::make_unique<db::Statement>(conn, l.sql, p);
            else l.statement->start(p);
            const std::size_t setLength = key.size();
            while (l.statement->next()) {
                std::int64_t n = 0;
                const db::StoredAs stored = l.statement->storedAs(0);
                if (stored == db::StoredAs::Integer) {
                    n = l.statement->int64At(0);
                } else if (stored == db::StoredAs::Real) {
                    // A whole number stored as a real compares equal to it.
                    const double d = l.statement->doubleAt(0);
                    if (!(std::floor(d) == d && std::fabs(d) < 9e15)) continue;
                    n = static_cast<std::int64_t>(d);
                } else {
                    continue;  // no text or binary value equals a number of a whole-number column
                }
                if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) continue;
                key.resize(setLength);
                appendKeyValue(key, Variant(static_cast<int>(n)), false);
                amongValues.tryEmplace(QByteArrayView(key.data(), static_cast<qsizetype>(key.size())), 1);
            }
            l.statement->finish();
            keyOf(l, p);
        }
        appendKeyValue(key, Variant(static_cast<int>(value)), false);
        return amongValues.find(QByteArrayView(key.data(), static_cast<qsizetype>(key.size()))) != nullptr;
    }
    KeyBytesMap amongRead;    // the sets of condition values read
    KeyBytesMap amongValues;  // each set's values

    Variant year() const { return Variant(scope.reportYear); }
    Variant county() const { return Variant(scope.countyId); }

    // Rows held in the database rather than read from a file are named by
    // these texts, a row's line number its index here ("" names none).
    const QStringList* rowNames = nullptr;
    QString lead(int lineNo) const {
        if (!rowNames) return lineText(lineNo);
        const QString& name = rowNames->at(lineNo);
        return name.isEmpty() ? QString() : name + QStringLiteral(": ");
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

    // What valueLookups asks of the table (file name t as the file gives
    // it), worked out once per table.
    struct TableRules {
        bool namesLogonLeas = false;  // the rows name the logon county's LEAs
        bool supp = false, basicAid = false, gate = false, districtsOwnForm = false, remembersDistrict = false;
        bool schoolOfDistrict = false, smallSchool = false, smallSchoolExceptions = false, selpa = false;
        bool resAnyCase = false, resNamesAnyCase = false, resExact = false;
    };
    QString rulesTable;
    bool rulesMade = false;
    TableRules rules;
    const TableRules& rulesOf(const QString& t) {
        if (rulesMade && t == rulesTable) return rules;
        rulesMade = true;
        rulesTable = t;
        TableRules& r = rules;
        r.namesLogonLeas =
            !inAnyCase(t, {"SENPSLCI", "SECOSTPOOL", "INFANTFUNDING", "INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER"});
        r.supp = same(t, "ATT_SD_SUPP");
        r.basicAid = same(t, "ATT_SD_BS");
        r.gate = sameAnyCase(t, "GATE");
        // A district that fills its charter school's forms still sends its
        // own: the district's entry screens of the form catalog, and the
        // charter's basic aid form it fills.
        r.districtsOwnForm = inExact(t, {"ATT_SD", "CS_BA", "BRL_SD_CSP_NEW", "SE_SDCOE_ROCPH", "GATE_ALL",
                                         "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA"}) ||
                             !vb::strOrEmpty(conn.scalar(QStringLiteral("SELECT 1 FROM QTV_TRUV_FORMS WHERE FORM_NAME = ? "
                                                                        "AND SCHD = 'Y' LIMIT 1"),
                                                         {Variant(t)}))
                                  .isEmpty();
        r.remembersDistrict = inExact(t, {"ATT_CS_RL", "ATT_CS_BG_U", "SELPAADAALLOC", "BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA",
                                          "BRL_SD_NSCHS_ADA", "GATE_ALL", "SPEDTAXALLOC", "EDS_CS"}) ||
                              inAnyCase(t, {"SCICS", "ATTCSBGCOE"});
        r.schoolOfDistrict = inExact(t, {"ATT_CS_RL", "ATT_CS_BG_U", "EDS_CS"}) || inAnyCase(t, {"SCICS", "ATTCSBGCOE"});
        r.smallSchool = inExact(t, {"BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSCHS_ADA", "SELPAADAALLOC", "SPEDTAXALLOC"});
        r.smallSchoolExceptions = inExact(t, {"BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA"});
        r.selpa = inExact(t, {"SELPAADAALLOC", "SPEDTAXALLOC"});
        r.resAnyCase = inAnyCase(t, {"AECOE", "ATT_CS_BG_U", "BASICAID", "TAXMISC", "TAX", "ATTCOECCSE", "ATTCOECHCCSE"});
        r.resNamesAnyCase = inAnyCase(t, {"AECOE", "TAXMISC", "TAX", "ATTCOECCSE", "ATTCOECHCCSE"});
        r.resExact = inExact(t, {"ATT_SD_BS", "ATT_SD_SUPP", "CS_BA"});
        return r;
    }

    // Whether valueLookups looks at a column's values.
    static bool looksUp(const QString& column) {
        static const QSet<QString> looked{"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "RES_COUNTY_ID", "RES_COUNTY_NAME",
                                          "RESCOUNTYNAME", "RES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_NAME",
                                          "RESSCHOOLDISTNAME"};
        return looked.contains(column) || looked.contains(column.toUpper());
    }

    // The look-ups of one stored value (file name t as the file gives it).
    // Their conditions are made once; each look-up's values are gathered in
    // the room of the last one's.
    void valueLookups(const QString& t, const QString& column, const Variant& value, int lineNo) {
        if (!looksUp(column)) return;
        const QString& col = column;
        const TableRules& is = rulesOf(t);
        const bool v1Tables = is.namesLogonLeas;
        static const QString open = QStringLiteral(" AND STAT_TYPE = 'OPEN'");
        db::Params& p = lookupValues;
        if (col == QLatin1String("COUNTY_ID") && v1Tables) {
            static const QString countyOffice = QStringLiteral("LEA_TYPE = 2 AND COUNTY_ID = ? AND FISCAL_YEAR = ?") + open;
            p.assign({county(), year()});
            require(found(conn, countyOffice, p), lineNo,
                    QStringLiteral("the logon county's county office is not open in the fiscal year."));
        }
        if (col == QLatin1String("SCHOOL_DISTRICT_ID") && v1Tables) {
            const std::int32_t d = asNumber(value, lineNo, col);
            static const QString base = QStringLiteral("SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ?") + open;
            static const QString supp = base + QStringLiteral(" AND EXCEPTION_ATT_SUPP = -1");
            static const QString fillsCharter = base + QStringLiteral(" AND CS_BA_CHARTER_FILL_BY_DIST = -1");
            static const QString charterFlag = QStringLiteral("CS_BA_CHARTER_FILL_BY_DIST = -1");
            static const QString basicAid = base + QStringLiteral(" AND IS_BASIC_AID_CHOICE = -1");
            p.assign({Variant(d), year(), county()});
            const auto notOpen = [d] {
                return QStringLiteral("the district ") + QString::number(d) +
                       QStringLiteral(" is not an open LEA of the logon county for this form.");
            };
            bool fillsCharterForms;
            if (is.supp) {
                require(found(conn, supp, p), lineNo, notOpen);
                fillsCharterForms = found(conn, fillsCharter, p);
            } else {
                const int lea = foundFlagged(base, charterFlag, p);
                require(lea >= 0, lineNo, notOpen);
                fillsCharterForms = lea > 0;
            }
            if (fillsCharterForms)
                require(is.districtsOwnForm, lineNo,
                        QStringLiteral("the district fills its charter school's forms; this form is not one of its own."));
            if (is.basicAid) require(found(conn, basicAid, p), lineNo, notOpen);
            if (is.remembersDistrict) {
                require(found(conn, base, p), lineNo, notOpen);
                rememberedDistrict = d;
            }
            if (is.gate) rememberedDistrict = d;
        }
        if (col == QLatin1String("SCHOOL_ID")) {
            const std::int32_t s = asNumber(value, lineNo, col);
            const auto notOpen = [s] {
                return QStringLiteral("the school ") + QString::number(s) + QStringLiteral(" is not open in the logon county.");
            };
            const std::int32_t district = scope.logonUserGroup == 3 ? scope.districtId : rememberedDistrict;
            static const QString schoolId = QStringLiteral("SCHOOL_ID");
            if (is.schoolOfDistrict) {
                static const QString school = QStringLiteral("SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ?") + open;
                p.assign({Variant(district), year(), county()});
                require(foundAmong(school, p, schoolId, s), lineNo, notOpen);
            }
            if (is.gate && s != 0) {
                static const QString charterSchool = QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND "
                                                                    "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?") + open;
                p.assign({year(), county(), Variant(district), Variant(s)});
                require(found(conn, charterSchool, p), lineNo, [s] {
                    return QStringLiteral("the school ") + QString::number(s) +
                           QStringLiteral(" is not an open charter school of the district.");
                });
            }
            if (is.smallSchool) {
                // "+LEA_TYPE": the district's LEAs are read by the directory's
                // key, not through the index of the county's LEAs of a kind.
                static const auto kindOf = [](const char* kind) {
                    return QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND ") + QLatin1String(kind) +
                           QStringLiteral(" AND SCHOOL_DISTRICT_ID = ?") + open;
                };
                static const QString exceptionSchool = kindOf("+LEA_TYPE = 4 AND CHARTER_ID = 'N' AND EXCEPTION_SD_SCH_2501 = -1");
                static const QString selpa = kindOf("+LEA_TYPE = 5");
                static const QString school = kindOf("+LEA_TYPE = 4 AND CHARTER_ID = 'N'");
                const QString& where = is.smallSchoolExceptions                     ? exceptionSchool
                                       : scope.logonUserGroup != 3 && is.selpa ? selpa
                                                                               : school;
                p.assign({year(), county(), Variant(rememberedDistrict)});
                require(foundAmong(where, p, schoolId, s), lineNo, notOpen);
            }
        }
        // The columns of the county and district of residence.
        if (!col.startsWith(QLatin1String("RES"), Qt::CaseInsensitive)) return;
        const bool resAnyCase = is.resAnyCase;
        const bool resNamesAnyCase = is.resNamesAnyCase;
        const bool resExact = is.resExact;
        static const QString suppListed = QStringLiteral(" AND EXCEPTION_ATT_SUPP_LIST = -1");
        const QString suppList = is.supp ? suppListed : QString();
        if (col == QLatin1String("RES_COUNTY_ID") && (resAnyCase || resExact)) {
            const std::int32_t rc = asNumber(value, lineNo, col);
            require(found(conn, QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ?") + open + suppList, {year(), Variant(rc)}),
                    lineNo, QStringLiteral("the county of residence ") + QString::number(rc) + QStringLiteral(" has no open LEA."));
            rememberedResCounty = rc;
        }
        if ((col == QLatin1String("RES_COUNTY_NAME") || sameAnyCase(col, "RESCOUNTYNAME")) && (resNamesAnyCase || resExact)) {
            require(found(conn, QStringLiteral("SCHOOL_ID = 0 AND FISCAL_YEAR = ? AND COUNTY_ID = ? AND COUNTY_NAME = ?") + open + suppList,
                          {year(), Variant(rememberedResCounty), Variant(vb::str(value))}),
                    lineNo, QStringLiteral("the county of residence is not named \"") + vb::str(value) + QStringLiteral("\"."));
        }
        if (col == QLatin1String("RES_SCHOOL_DISTRICT_ID") && (resAnyCase || resExact || is.selpa)) {
            const std::int32_t rd = asNumber(value, lineNo, col);
            bool ok;
            if (is.selpa)
                ok = found(conn, QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND LEA_TYPE = 5 AND SCHOOL_DISTRICT_ID = ?") + open,
                           {year(), county(), Variant(rd)});
            else
                ok = found(conn, QStringLiteral("SCHOOL_ID = 0 AND COUNTY_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_DISTRICT_ID = ?") + open + suppList,
                           {Variant(rememberedResCounty), year(), Variant(rd)});
            require(ok, lineNo, QStringLiteral("the district of residence ") + QString::number(rd) + QStringLiteral(" is not open."));
            rememberedResDistrict = rd;
        }
        if ((col == QLatin1String("RES_SCHOOL_DISTRICT_NAME") || sameAnyCase(col, "RESSCHOOLDISTNAME")) && (resNamesAnyCase || resExact)) {
            require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND FISCAL_YEAR = ? AND SCHOOL_DISTRICT_NAME = ?") + open + suppList,
                          {Variant(rememberedResDistrict), year(), Variant(vb::str(value))}),
                    lineNo, QStringLiteral("the district of residence is not named \"") + vb::str(value) + QStringLiteral("\"."));
        }
    }
    db::Params lookupValues;  // the values of the look-up being made

    static Variant trimmedText(const Variant& v) { return v.isNull() ? v : Variant(vb::str(v).trimmed()); }

    void dateRule(const AsciiTable& t, std::size_t r, const char* column) {
        const Variant v = t.value(r, QString::fromLatin1(column));
        if (v.isNull() || v.isDate()) return;
        DateValue d;
        const QString text = vb::str(v);
        require(text == kDateMask || vb::parseDate(text, &d), t.lineNos[r],
                QString::fromLatin1(column) + QStringLiteral(" holds no valid date."));
    }

    void selpaLookup(const AsciiTable& t, std::size_t r) {
        require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' "
                                           "AND COUNTY_ID = ? AND AU_COUNTY = ?"),
                      {t.value(r, "SCHOOL_DISTRICT_ID"), t.value(r, "SCHOOL_ID"), year(), t.value(r, "COUNTY_ID"),
                       t.value(r, "SELPALOCATION")}),
                t.lineNos[r], QStringLiteral("the LEA is not open in the SELPA's county."));
    }

    void directory(const char* table, const char* codeCol, const char* nameCol, const Variant& code, const Variant& name, int lineNo) {
        const QString stored = tableNamed(conn, QString::fromLatin1(table));
        require(!stored.isEmpty() && found(conn, QString::fromLatin1(codeCol) + QStringLiteral(" = ? AND ") + QString::fromLatin1(nameCol) +
                                                     QStringLiteral(" = ?"),
                                           {trimmedText(code), trimmedText(name)}, stored),
                lineNo, vb::strOrEmpty(code) + QStringLiteral(" is not in the directory ") + QString::fromLatin1(table) + QLatin1Char('.'));
    }

    // The tables whose rows rowLookups holds to the date rule for DATER, and
    // for DATERAPPROVED.
    static bool datedRows(const QString& t) { return inAnyCase(t, {"ATT_CS_BG_U", "ATT_CS_RL", "ATTCSBGCOE"}); }
    static bool approvedRows(const QString& t) { return sameAnyCase(t, "BRL_SD_NSCHS"); }
    // Whether rowLookups holds the table's rows to rules of their own, past
    // their fiscal year, period and county.
    static bool hasRowRules(const QString& t) {
        return datedRows(t) || approvedRows(t) ||
               inAnyCase(t, {"SECOSTPOOL", "SENPSLCI", "INFANTFUNDING", "ROCPDISTRICT", "SELPAADAALLOC", "SPEDTAXALLOC"});
    }

    void rowLookups(const QString& t, const AsciiTable& rows) {
        // The columns and the rules of the table, found once for the block.
        const int periodAt = rows.index(QStringLiteral("PERIOD_ID")), yearAt = rows.index(QStringLiteral("FISCAL_YEAR")),
                  countyAt = rows.index(QStringLiteral("COUNTY_ID"));
        const Variant none = Variant::null();
        const auto cell = [&](std::size_t r, int at) -> const Variant& {
            return at < 0 ? none : rows.rows[r][static_cast<std::size_t>(at)];
        };
        const bool ofLogonCounty = !inAnyCase(t, {"SENPSLCI", "SECOSTPOOL", "INFANTFUNDING"});
        const bool dated = datedRows(t);
        const bool approved = approvedRows(t);
        const bool rowRules = hasRowRules(t);
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const int ln = rows.lineNos[r];
            const Variant& period = cell(r, periodAt);
            const Variant& fy = cell(r, yearAt);
            require(!(!period.isNull() && period.toLong() != scope.reportPeriod) && !(!fy.isNull() && fy.toLong() != scope.reportYear),
                    ln, QStringLiteral("the row is not of the fiscal year and period of the logon."));
            if (ofLogonCounty) {
                const Variant& c = cell(r, countyAt);
                require(c.isNull() || c.toLong() == scope.countyId, ln, QStringLiteral("the row is not of the logon county."));
            }
            if (!rowRules) continue;
            if (dated) dateRule(rows, r, "DATER");
            else if (approved) dateRule(rows, r, "DATERAPPROVED");
            else if (sameAnyCase(t, "SECOSTPOOL")) {
                dateRule(rows, r, "StudentBirthDate");
                dateRule(rows, r, "StudentPlacementDate");
                selpaLookup(rows, r);
                directory("OVMNPS", "NPSCODE", "NPSNAME", rows.value(r, "LICENSENUMBER"), rows.value(r, "NAME"), ln);
                const Variant added = rows.value(r, "USERADDED");
                require(!added.isNull() && added.toLong() == 0, ln, QStringLiteral("the school was added by a user."));
            } else if (sameAnyCase(t, "SENPSLCI")) {
                selpaLookup(rows, r);
                const Variant type = rows.value(r, "NPSNPATYPEID");
                if (!type.isNull() && type.toLong() == 0)
                    directory("OVMNPS", "NPSCODE", "NPSNAME", rows.value(r, "CODE"), rows.value(r, "NAME"), ln);
                else if (!type.isNull() && type.toLong() == 1) {
                    directory("OVMNPA", "NPACODE", "NPANAME", rows.value(r, "CODE"), rows.value(r, "NAME"), ln);
                    directory("OVMLCI", "LCILICENSENUMBER", "LCINAME", rows.value(r, "LCILicenseNumber"), rows.value(r, "LCIName"), ln);
                }
            } else if (sameAnyCase(t, "INFANTFUNDING")) {
                require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' "
                                                   "AND COUNTY_ID = ? AND LEA_TYPE = 5 AND INFANTPROGRAM = -1"),
                              {rows.value(r, "SCHOOL_DISTRICT_ID"), rows.value(r, "SCHOOL_ID"), year(), rows.value(r, "COUNTY_ID")}),
                        ln, QStringLiteral("the LEA is not an open SELPA of the infant program."));
            } else if (sameAnyCase(t, "ROCPDISTRICT")) {
                require(found(conn, QStringLiteral("LEA_TYPE = 6 AND SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                                   "FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                              {trimmedText(rows.value(r, "ROPNAME")), rows.value(r, "ROP"), year()}),
                        ln, QStringLiteral("the ROC/P is not open under that name."));
                require(found(conn, QStringLiteral("SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ? AND ROCP = ? AND "
                                                   "FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                              {trimmedText(rows.value(r, "ROPDISTNAME")), rows.value(r, "ROP_DISTRICT"), rows.value(r, "ROP"), year()}),
                        ln, QStringLiteral("the member district is not open in the ROC/P."));
            } else if (inAnyCase(t, {"SELPAADAALLOC", "SPEDTAXALLOC"})) {
                require(found(conn, QStringLiteral("LEA_TYPE = 5 AND SCHOOL_DISTRICT_NAME = ? AND COUNTY_ID = ? AND SCHOOL_ID = ? AND "
                                                   "SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                              {trimmedText(rows.value(r, "RESSCHOOLDISTNAME")), rows.value(r, "COUNTY_ID"), rows.value(r, "SCHOOL_ID"),
                               rows.value(r, "RES_SCHOOL_DISTRICT_ID"), year()}),
                        ln, QStringLiteral("the SELPA of residence is not open under that name."));
            }
        }
    }

    Variant numberOrRefuse(const AsciiTable& t, std::size_t r, const QString& column) {
        const Variant v = t.value(r, column);
        if (v.isNull()) refuse(lineText(t.lineNos[r]) + column + QStringLiteral(" is empty."));
        return v;
    }

    static bool greater(const Variant& v, double than) { return !v.isNull() && v.toDouble() > than; }

    void widthRules(const QString& t, const AsciiTable& rows) {
        const std::size_t n = rows.rows.size();
        if (same(t, "BRL_SD_CSP_NEW")) {
            for (std::size_t r = 0; r < n; ++r) {
                const QString g = vb::strOrEmpty(rows.value(r, "GRADE"));
                const Variant full = rows.value(r, "FULL_PERIOD");
                // K kindergarten and O grades 1-3 (the grades K-3 rows), F the
                // grades 4-8 row, S an excluded small school.
                require(inExact(g, {"K", "O", "F", "S"}), rows.lineNos[r], QStringLiteral("GRADE is none of K, O, F and S."));
                require(!full.isNull() && (full.toDouble() == 0 || full.toDouble() == 1), rows.lineNos[r],
                        QStringLiteral("FULL_PERIOD is neither 0 nor 1."));
                auto& c = grades[rows.value(r, "SCHOOL_DISTRICT_ID").isNull() ? 0 : rows.value(r, "SCHOOL_DISTRICT_ID").toDouble()];
                (g == QLatin1String("S") ? c.first : c.second)++;
                if (firstGradeLine == 0) firstGradeLine = rows.lineNos[r];
            }
        }
        const bool general = !inExact(t, {"GATE_ALL", "SE_SDCOE_ROCPH", "BRL_SD_CSP_NEW"}) &&
                             !inAnyCase(t, {"BASICAID", "DISTRICTLIMITK12", "COUNTYREVENUELIMITFORMO", "SENPSLCI", "SECOSTPOOL",
                                            "INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER"});
        const bool special = same(t, "SE_SDCOE_ROCPH") || inAnyCase(t, {"BASICAID", "GATE_ALL", "DISTRICTLIMITK12", "COUNTYREVENUELIMITFORMO"});
        const ImportedValueRules values = valueRules(t, rows);
        // The number columns the rules read (CERT_KEY is the import's own).
        std::vector<std::size_t> numberColumns;
        for (std::size_t i = 0; i < rows.fields.size(); ++i)
            if (rows.fields[i].name != kCertKey && isNumberColumn(rows.fields[i].type)) numberColumns.push_back(i);
        for (std::size_t r = 0; r < n; ++r) {
            const int ln = rows.lineNos[r];
            // A value is held to the box of its row.
            const RowValues row = [&rows, r](const QString& column) { return rows.value(r, column); };
            if (general && sameAnyCase(t, "TAX")) {
                const Variant type = rows.value(r, "TAXTYPE");
                const QString rd = vb::strOrEmpty(rows.value(r, "RES_SCHOOL_DISTRICT_ID")).left(2);
                if (!type.isNull()) {
                    require(type.toDouble() == 0 || type.toDouble() == 1, ln, QStringLiteral("TAXTYPE is neither 0 nor 1."));
                    require(!(type.toDouble() == 1 && rd == QLatin1String("10")), ln,
                            QStringLiteral("TAXTYPE 1 names a district of residence beginning with 10."));
                    require(!(type.toDouble() == 0 && rd != QLatin1String("10")), ln,
                            QStringLiteral("TAXTYPE 0 names a district of residence not beginning with 10."));
                }
            }
            if (general && sameAnyCase(t, "ATT_CS_BG_U")) {
                const Variant type = rows.value(r, "TYPE"), form = rows.value(r, "FORM_NO");
                require(!type.isNull() && (type.toDouble() == 1 || type.toDouble() == 2 || type.toDouble() == 11), ln,
                        QStringLiteral("TYPE is none of 1, 2 and 11."));
                require(!form.isNull() && (form.toDouble() == 43 || form.toDouble() == 45), ln,
                        QStringLiteral("FORM_NO is neither 43 nor 45."));
            }
            const bool gateSchoolRow = sameAnyCase(t, "GATE_ALL") && greater(rows.value(r, "SCHOOL_ID"), 0);
            if (gateSchoolRow)
                for (const char* c : {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER", "TOT"})
                    require(!greater(rows.value(r, QString::fromLatin1(c)), 0), ln,
                            QStringLiteral("a school's row of the form holds ") + QString::fromLatin1(c) + QLatin1Char('.'));
            for (const std::size_t i : numberColumns) {
                const db::FieldInfo& f = rows.fields[i];
                const Variant& v = rows.rows[r][i];
                // The tables of their own width rules take no empty number.
                if (!general && special && !gateSchoolRow && isNumericType(f.type) && v.isNull())
                    refuse(lineText(ln) + QStringLiteral("the number ") + f.name + QStringLiteral(" is empty."));
                if (!general && same(t, "SE_SDCOE_ROCPH") && isNumericType(f.type) && f.name == QLatin1String("EXP_TOT") &&
                    values.isEntry(f.name)) {
                    const Variant p = rows.value(r, "PERIOD_ID");
                    require(!p.isNull() && p.toLong() == 3, ln, QStringLiteral("EXP_TOT is given outside the Annual period."));
                }
                const QString fault = values.fault(f, v, row);
                if (!fault.isEmpty()) refuse(lineText(ln) + fault);
            }
            if (general && same(t, "EDS_CS")) {
                const Variant p = rows.value(r, "PERIOD_ID");
                require(!p.isNull() && (p.toLong() == 1 || p.toLong() == 2), ln, QStringLiteral("the form is reported in P-1 and P-2 only."));
            }
        }
        if (same(t, "BRL_SD_CSP_NEW")) cspValues(rows);
    }

    // Rows of each district of the class size penalty form: of grade S, of another grade.
    std::map<std::int64_t, std::pair<long, long>> grades;
    int firstGradeLine = 0;

    // After the last row of the first section.
    void finishWidthRules(const QString& t) {
        if (!same(t, "BRL_SD_CSP_NEW")) return;
        for (const auto& [district, c] : grades)
            if (c.first > 0 && c.second == 0)
                require(found(conn, QStringLiteral("LEA_TYPE = 3 AND SMALL_DISTRICT = -1 AND SCHOOL_DISTRICT_ID = ? AND "
                                                   "FISCAL_YEAR = ? AND COUNTY_ID = ? AND STAT_TYPE = 'OPEN'"),
                              {Variant(static_cast<double>(district)), year(), county()}),
                        firstGradeLine, QStringLiteral("only an open small district may send rows of grade S alone."));
    }

    void cspValues(const AsciiTable& rows) {
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const int ln = rows.lineNos[r];
            const QString g = vb::strOrEmpty(rows.value(r, "GRADE"));
            const auto len = [&](const char* c) { return vb::strOrEmpty(rows.value(r, QString::fromLatin1(c))).trimmed().size(); };
            require(len("AVG_CLASS_ENROLL_SIZE") <= (g == QLatin1String("F") ? 7 : 2), ln,
                    QStringLiteral("AVG_CLASS_ENROLL_SIZE is too long."));
            if (g != QLatin1String("S"))
                require(!greater(rows.value(r, "SCHOOL_ID"), 0), ln, QStringLiteral("only rows of grade S name a school."));
            require(len("NO_CLASSES_SIZE") <= 4, ln, QStringLiteral("NO_CLASSES_SIZE is too long."));
            const QString fraction = vb::strOrEmpty(rows.value(r, "FRACTION_IN_SESSION")).trimmed();
            const qsizetype dot = fraction.indexOf(QLatin1Char('.'));
            const Variant full = rows.value(r, "FULL_PERIOD");
            if (g != QLatin1String("F") && !fraction.isEmpty()) {
                const double whole = (dot < 0 ? fraction : fraction.left(dot)).toDouble();
                const double decimals = dot < 0 ? 0 : fraction.mid(dot + 1).toDouble();
                if (!full.isNull() && full.toLong() == 1)
                    require(!(dot >= 0 && whole > 0), ln, QStringLiteral("FRACTION_IN_SESSION is above 1 for a full period."));
                else if (!full.isNull() && full.toLong() == 0)
                    require(!(dot >= 0 && (whole > 1 || decimals > 0)) && !(dot < 0 && whole > 1), ln,
                            QStringLiteral("FRACTION_IN_SESSION is above 1."));
            } else if (g == QLatin1String("F")) {
                require((dot < 0 ? fraction : fraction.left(dot)).size() <= 7, ln, QStringLiteral("FRACTION_IN_SESSION is too long."));
            }
            const Variant p = rows.value(r, "PERIOD_ID");
            require(!p.isNull() && p.toLong() == 2, ln, QStringLiteral("the form is reported in P-2 only."));
        }
    }

    // The checks of a further section of a group form.
    void furtherChecks(const QString& name, const AsciiTable& rows) {
        const bool allocation = sameAnyCase(name, "InfantFundingAllocation");
        const bool transfer = sameAnyCase(name, "InfantFundingTransfer");
        const QString open = QStringLiteral(" AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'");
        const ImportedValueRules values = valueRules(name, rows);
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const int ln = rows.lineNos[r];
            const Variant p = rows.value(r, "PERIOD_ID"), y = rows.value(r, "FISCAL_YEAR"), c = rows.value(r, "COUNTY_ID");
            require(!p.isNull() && !y.isNull() && p.toLong() == scope.reportPeriod && y.toLong() == scope.reportYear, ln,
                    QStringLiteral("the row is not of the fiscal year and period of the logon."));
            if (!allocation && !transfer)
                require(!c.isNull() && c.toLong() == scope.countyId, ln, QStringLiteral("the row is not of the logon county."));
            if (transfer) {
                const Variant type = rows.value(r, "TrType");
                require(type.isNull() || type.toLong() == 1 || type.toLong() == 2, ln,
                        QStringLiteral("the transfer type TrType is neither 1 nor 2."));
                require(found(conn, QStringLiteral("LEA_TYPE = 5 AND SCHOOL_DISTRICT_NAME = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                              {trimmedText(rows.value(r, "SELPAAUNAME")), rows.value(r, "SelpaAuSchoolId"), rows.value(r, "SelpaAU"), year()}),
                        ln, QStringLiteral("the SELPA administrative unit is not open under that name."));
                require(found(conn, QStringLiteral("SCHOOL_DISTRICT_NAME = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                              {trimmedText(rows.value(r, "SELPADISTRICTNAME")), rows.value(r, "SelpaDistSchoolId"),
                               rows.value(r, "SelpaDist"), year()}),
                        ln, QStringLiteral("the SELPA district is not open under that name."));
            }
            if (allocation)
                require(found(conn, QStringLiteral("SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ? AND ALLOCATIONPROGRAM = -1") + open,
                              {rows.value(r, "SelpaAUDistSchoolId"), rows.value(r, "SelpaAUDist"), year()}),
                        ln, QStringLiteral("the allocation's district does not take part in the allocation program."));
            require(found(conn, QStringLiteral("COUNTY_ID = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                          {c, rows.value(r, "SCHOOL_ID"), rows.value(r, "SCHOOL_DISTRICT_ID"), year()}),
                    ln, QStringLiteral("the row's LEA is not open."));
            if (sameAnyCase(name, "AttCsBgCoeAda") || sameAnyCase(name, "AeCoe"))
                require(found(conn, QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                              {rows.value(r, "RES_COUNTY_ID"), rows.value(r, "RES_SCHOOL_DISTRICT_ID"), year()}),
                        ln, QStringLiteral("the district of residence is not open."));
            for (std::size_t i = 0; i < rows.fields.size(); ++i) {
                const db::FieldInfo& f = rows.fields[i];
                if (f.name == kCertKey || !isNumberColumn(f.type)) continue;
                const QString fault = values.fault(f, rows.rows[r][i]);
                if (!fault.isEmpty()) refuse(lineText(ln) + fault);
            }
        }
    }
};

}  // namespace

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

QStringList asciiGroupSections(const QString& mainTable) {
    const QString t = mainTable.toUpper();
    if (t == QLatin1String("INFANTFUNDING"))
        return {QStringLiteral("InfantFundingAllocation"), QStringLiteral("InfantFundingTransfer")};
    if (t == QLatin1String("ATTCSBGCOE")) return {QStringLiteral("AttCsBgCoeAda")};
    if (t == QLatin1String("ATTCOE")) return {QStringLiteral("AeCoe")};
    return {};
}

namespace {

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

// The file's bytes as a device, from disk or from memory.
struct AsciiSource {
    QFile file;
    QByteArray bytes;
    QBuffer buffer;
    QIODevice* open(const QString& path, const QByteArray& inMemory) {
        if (!path.isEmpty()) {
            file.setFileName(path);
            if (!file.open(QIODevice::ReadOnly))
                refuse(QStringLiteral("The file could not be read: ") + file.errorString());
            return &file;
        }
        bytes = inMemory;
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return &buffer;
    }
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
        if (inAnyCase(t, {"INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER", "ROCPSCHOOLADA", "ATTCSBGCOEADA"}))
            refuse(QStringLiteral("Line 1: ") + t + QStringLiteral(" is a part of a form, not a form of its own."));
        const QString table = tableNamed(conn, t);
        const int columns = table.isEmpty() ? 0 : static_cast<int>(clsTableCols::columnsOn(conn, table).size());
        if (table.isEmpty() || !isProgramIdentifier(table) || columns <= 0)
            refuse(QStringLiteral("Line 1: the table ") + t + QStringLiteral(" is not a table of the working database."));

        Checker check(conn, scope, progress);
        check.fileKeys = reader.section().items;
        // Reads the current section's rows a block at a time; each block is
        // converted to the table's types and handed to checkBlock.
        // The record keys a section's rows are read with are those the save
        // keeps, so that the save converts no value the check has not.
        const clsTableCols cols;
        auto readSection = [&](const QString& name, const QString& into, int width, bool keepCertKey,
                               const QStringList& keys, const std::function<void(const FormFileLine&)>& eachLine,
                               const std::function<void(const AsciiTable&)>& checkBlock) {
            long long n = 0;
            LineBlock block;
            RepeatedRecords repeats(keys);
            AsciiTable rows;
            auto flush = [&] {
                if (block.empty()) return;
                loadTable(conn, into, block.lines(), keepCertKey, rows);
                repeats.add(rows);
                checkBlock(rows);
                block.clear();
                if (progress) progress(lines, 0);
            };
            for (;;) {
                FormFileLine& row = block.room();
                if (!reader.nextRow(&row)) break;
                ++lines;
                ++n;
                if (const QString fault = rowShapeFault(row.lineNo, row.blank, row.count(), name, width); !fault.isEmpty())
                    refuse(fault);
                // A row belongs to the table its section's header names.
                if (row.named && row.leadingName().trimmed().compare(name, Qt::CaseInsensitive) != 0)
                    refuse(QStringLiteral("Line ") + QString::number(row.lineNo) + QStringLiteral(", column 1: the row names the table ") +
                           quotedValue(Variant(row.leadingName().toString())) + QStringLiteral(", not ") + name +
                           QStringLiteral(" of its section."));
                if (eachLine) eachLine(row);
                block.take();
                if (block.size() >= kBlockRows) flush();
            }
            readFault();
            flush();
            return n;
        };

        result.main.table = table;
        result.main.rows = readSection(
            t, table, columns, keepsFileRecordKey(table), keysIn(cols.getPKeys(table), kRecordKeyOrder),
            [&](const FormFileLine& row) {
                if (sameAnyCase(t, "SPEDTAXALLOC") && scope.logonUserGroup == 7)
                    refuse(lineText(row.lineNo) + QStringLiteral("a County Auditor does not import this form."));
            },
            [&](const AsciiTable& rows) {
                std::vector<std::size_t> looked;
                for (std::size_t i = 0; i < rows.fields.size(); ++i)
                    if (rows.fields[i].name != kCertKey && Checker::looksUp(rows.fields[i].name)) looked.push_back(i);
                for (std::size_t r = 0; r < rows.rows.size(); ++r)
                    for (const std::size_t i : looked) {
                        const Variant& v = rows.rows[r][i];
                        if (v.isNull()) continue;
                        check.valueLookups(t, rows.fields[i].name, v, rows.lineNos[r]);
                    }
                check.widthRules(t, rows);
                check.rowLookups(t, rows);
            });
        check.finishWidthRules(t);
        if (reader.section().endedByEnd) ++lines;

        // A form of one table: what follows its "End" line is not read.
        const QStringList expected = asciiGroupSections(t);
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
            const QString name = sec.name;
            const int headerLine = sec.headerLine;
            check.fileKeys = sec.items;
            const long long n = readSection(name, further, furtherColumns, false,
                                            keysIn(cols.getPKeys(further), kGroupKeyOrder), {},
                                            [&](const AsciiTable& rows) { check.furtherChecks(expected[at], rows); });
            if (n == 0)
                refuse(QStringLiteral("Line ") + QString::number(headerLine) + QStringLiteral(": the section ") + name +
                       QStringLiteral(" has no rows."));
            if (reader.section().endedByEnd) ++lines;
            result.further.push_back({further, n});
        }
        readFault();
        result.digest = reader.finish();
        result.lines = lines;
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

AsciiCheckResult checkAsciiFormFile(db::Connection& conn, const QString& path, const AsciiImportScope& scope,
                                    const AsciiProgress& progress) {
    return checkSource(conn, path, QByteArray(), scope, progress);
}

AsciiCheckResult checkAsciiFormFile(db::Connection& conn, const QByteArray& bytes, const AsciiImportScope& scope,
                                    const AsciiProgress& progress) {
    return checkSource(conn, QString(), bytes, scope, progress);
}

// ----- the save -----

namespace {

const std::set<int> kSchoolInLeaClause{41, 43, 45, 48, 49, 50, 55, 100, 101, 102};
const std::set<int> kSchoolStatusRows{41, 43, 45, 47, 48, 49, 50, 55, 100, 101, 102};

// Whether the runtime writes the number a text stands for (a Double or a
// Decimal) as that very text: a minus sign only before a value other than
// zero, no leading zero, no trailing zero after the point, at most 15
// significant digits and no more than three zeros between the point and the
// first of them (smaller numbers are written with an exponent).
bool numberPrintsAsWritten(QStringView text) {
    const qsizetype n = text.size();
    const auto digit = [&](qsizetype i) { return text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); };
    qsizetype i = n > 0 && text.at(0) == QLatin1Char('-') ? 1 : 0;
    const qsizetype whole = i;
    while (i < n && digit(i)) ++i;
    const qsizetype wholeDigits = i - whole;
    if (wholeDigits == 0 || wholeDigits > 15 || (wholeDigits > 1 && text.at(whole) == QLatin1Char('0'))) return false;
    if (i == n) return !(whole == 1 && text.at(1) == QLatin1Char('0'));  // "-0" is written "0"
    if (text.at(i) != QLatin1Char('.')) return false;
    const qsizetype fraction = ++i;
    while (i < n && digit(i)) ++i;
    if (i != n || i == fraction || text.at(n - 1) == QLatin1Char('0')) return false;
    if (text.at(whole) != QLatin1Char('0')) return wholeDigits + (n - fraction) <= 15;
    qsizetype zeros = 0;
    while (text.at(fraction + zeros) == QLatin1Char('0')) ++zeros;
    return zeros <= 3 && n - fraction - zeros <= 15;
}

// Finds, removes and writes the rows of one table by their key. Its statements
// are made once for the whole save and kept prepared by the connection. The
// certificate key of a row is the checksum of its values' texts in the
// table's column order, worked out here from the row itself; CS_BA, whose key
// reads the directory, and a table whose columns the set does not all hold
// go through a record set opened once.
// The calculation a form's Save runs, to run on each row the import writes;
// formNo names the form to the table-driven engine.
struct RowCalculation {
    SaveCalculation how = SaveCalculation::None;
    int formNo = 0;
};

class TableWriter {
public:
    TableWriter(db::Connection& conn, const QString& table, const QStringList& keys, bool keepCertKey,
                RowCalculation calculation = {})
        : m_conn(conn), m_table(table), m_keys(keys), m_keepCertKey(keepCertKey), m_calculation(calculation) {
        QString where;
        for (const QString& c : keys)
            where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + quotedProgramName(c) + QStringLiteral(" = ?");
        const QString qt = quotedProgramName(table);
        m_existsSql = QStringLiteral("SELECT 1 FROM ") + qt + QStringLiteral(" WHERE ") + where + QStringLiteral(" LIMIT 1");
        QString leaWhere;
        for (const char* c : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID"}) {
            qsizetype at = keys.size() - 1;
            while (at >= 0 && keys[at].compare(QLatin1String(c), Qt::CaseInsensitive) != 0) --at;
            if (at < 0) {
                m_leaKeys.clear();
                break;
            }
            m_leaKeys.push_back(static_cast<int>(at));
            leaWhere += (leaWhere.isEmpty() ? QString() : QStringLiteral(" AND ")) + quotedProgramName(keys[at]) + QStringLiteral(" = ?");
        }
        if (!m_leaKeys.empty())
            m_leaSql = QStringLiteral("SELECT 1 FROM ") + qt + QStringLiteral(" WHERE ") + leaWhere + QStringLiteral(" LIMIT 1");
        m_deleteSql = QStringLiteral("DELETE FROM ") + qt + QStringLiteral(" WHERE ") + where;
        m_rs.open(QStringLiteral("SELECT * FROM ") + qt + QStringLiteral(" WHERE 1 <> 1"), conn);
        QStringList names, marks;
        for (int i = 0; i < m_rs.fieldCount(); ++i) {
            const QString name = m_rs.fieldInfo(i).name;
            names << quotedProgramName(name);
            marks << QStringLiteral("?");
            if (name == kCertKey) m_certKey = i;
        }
        m_insertSql = QStringLiteral("INSERT INTO ") + qt + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        for (int i = 0; i < m_rs.fieldCount(); ++i)
            m_types.push_back(db::ColumnType{m_rs.fieldInfo(i).type, m_rs.fieldInfo(i).definedSize});
        // The fields of the key's texts, in the order of the table's columns.
        const QStringList columns = certkey::columnsOf(table.toUpper());
        bool inOrder = m_rs.fieldCount() == columns.size();
        for (int i = 0; inOrder && i < columns.size(); ++i) inOrder = m_rs.fieldInfo(i).name == columns[i];
        m_direct = m_certKey >= 0 && table.compare(QLatin1String("CS_BA"), Qt::CaseInsensitive) != 0;
        for (int i = 0; m_direct && i < columns.size(); ++i) {
            if (columns[i] == kCertKey) continue;
            const int field = inOrder ? i : m_rs.fieldIndex(columns[i]);
            m_direct = field >= 0;
            m_keyText.push_back(field);
        }
    }

    // The row's key values, in the order of the keys.
    const db::Params& keyParams(const AsciiTable& t, std::size_t r) {
        if (m_keyIndex.empty())
            for (const QString& c : m_keys) m_keyIndex.push_back(t.index(c));
        m_params.clear();
        for (int i : m_keyIndex) m_params.push_back(i < 0 ? Variant::null() : t.rows[r][static_cast<std::size_t>(i)]);
        return m_params;
    }

    // Whether a stored record has the row's key. A row whose LEA (year,
    // period, county and district) had no row in the table when the save
    // first came to it has none: the rows of the file written since are of
    // other keys (the check refused a key given twice), so that LEA is asked
    // once, not each of its rows.
    bool exists(const AsciiTable& t, std::size_t r) {
        const db::Params& key = keyParams(t, r);
        if (!m_leaKeys.empty()) {
            m_leaKey.clear();
            m_leaParams.clear();
            for (const int k : m_leaKeys) {
                const Variant& v = key[static_cast<std::size_t>(k)];
                m_leaKey += static_cast<char>(v.varType());
                appendKeyValue(m_leaKey, v, false);
                m_leaParams.push_back(v);
            }
            const QByteArrayView lea(m_leaKey.data(), static_cast<qsizetype>(m_leaKey.size()));
            const std::int32_t* known = m_leaStored.find(lea);
            std::int32_t stored = known ? *known : 0;
            if (!known) {
                const Variant any = m_conn.scalar(m_leaSql, m_leaParams);
                stored = !any.isEmpty() && !any.isNull() ? 1 : 0;
                m_leaStored.tryEmplace(lea, stored);
            }
            if (stored == 0) return false;
        }
        const Variant v = m_conn.scalar(m_existsSql, key);
        return !v.isEmpty() && !v.isNull();
    }

    // The record of the overwrite question in words: its LEA and its
    // district of residence by name and number, then its other key values
    // ("GRADE K"). The year, period and county are the logon's.
    QString shown(const AsciiTable& t, std::size_t r) {
        const Variant year = t.value(r, QStringLiteral("FISCAL_YEAR"));
        const Variant county = t.value(r, QStringLiteral("COUNTY_ID"));
        const Variant district = t.value(r, QStringLiteral("SCHOOL_DISTRICT_ID"));
        const Variant school = t.value(r, QStringLiteral("SCHOOL_ID"));
        const bool ofSchool = !school.isNull() && school.toLong() != 0;
        QString text = leaInWords(year, county, district, ofSchool ? school : Variant(0));
        const int resDistrict = t.index(QStringLiteral("RES_SCHOOL_DISTRICT_ID"));
        if (resDistrict >= 0 && m_keys.contains(QStringLiteral("RES_SCHOOL_DISTRICT_ID"))) {
            const Variant resCounty = t.value(r, QStringLiteral("RES_COUNTY_ID"));
            text += QStringLiteral(" for the district of residence ") +
                    leaInWords(year, resCounty.isNull() ? county : resCounty, t.rows[r][static_cast<std::size_t>(resDistrict)],
                               Variant(0));
            if (!resCounty.isNull() && !county.isNull() && resCounty.toLong() != county.toLong())
                text += QStringLiteral(" of county ") + vb::strOrEmpty(resCounty);
        }
        QStringList others;
        for (const QString& c : m_keys) {
            if (inExact(c, {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                            "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID"}))
                continue;
            others << c + QLatin1Char(' ') + shortValueText(t.value(r, c));
        }
        if (!others.isEmpty()) text += QStringLiteral(" (") + others.join(QStringLiteral(", ")) + QLatin1Char(')');
        return text;
    }

    // Deletes the stored record (when there is one) and inserts the row whole;
    // CERT_KEY from the file (when the table keeps it and the file gives one)
    // or computed over the row. written are the row's values as the file
    // wrote them.
    // A form whose window's Save computes its totals has them computed here
    // by the same calculation, whatever the file says, before the row is
    // keyed and stored: the calculation server's over the row as the file
    // gives it; the table-driven engine's over the row stored as the file
    // gives it (its formulas read the stored cells), inside the import's
    // transaction, for the row's own keys. A calculation that does not run
    // refuses the file by the row's line.
    void write(const AsciiTable& t, std::size_t r, bool stored, const FormFileLine& written) {
        const bool keepCertKey = m_keepCertKey && m_certKey >= 0 && !t.rows[r][static_cast<std::size_t>(m_certKey)].isNull();
        if (stored) m_conn.execute(m_deleteSql, keyParams(t, r));
        if (m_direct && m_calculation.how == SaveCalculation::None) {
            // The values as the record set would hold them.
            m_params.clear();
            for (std::size_t i = 0; i < m_types.size(); ++i)
                m_params.push_back(static_cast<int>(i) == m_certKey && !keepCertKey
                                       ? Variant::null()
                                       : db::detail::coerceTo(t.rows[r][i], m_types[i]));
            if (!keepCertKey) {
                m_text.resize(0);
                for (const int f : m_keyText) {
                    const Variant& v = m_params[static_cast<std::size_t>(f)];
                    // A number written as the runtime writes it is taken as written.
                    if ((v.type() == VarType::Double || v.type() == VarType::Decimal) && f < written.count() &&
                        numberPrintsAsWritten(written.value(static_cast<std::size_t>(f))))
                        m_text += written.value(static_cast<std::size_t>(f));
                    else
                        vb::appendStrOrEmpty(m_text, v);
                }
                m_params[static_cast<std::size_t>(m_certKey)] =
                    db::detail::coerceTo(Variant(certkey::crc(m_text)), m_types[static_cast<std::size_t>(m_certKey)]);
            }
            m_conn.execute(m_insertSql, m_params);
            return;
        }
        m_rs.addNew();
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            if (static_cast<int>(i) == m_certKey && !keepCertKey) continue;
            m_rs.setCell(static_cast<int>(i), t.rows[r][i]);
        }
        m_rs.update();
        if (m_calculation.how == SaveCalculation::Engine) {
            insertCurrentRow();
            const bool computed = calculateStoredRowWithEngine(rowContext(t, r), m_rs, m_conn);
            m_conn.execute(m_deleteSql, keyParams(t, r));
            if (!computed) refuseUncomputed(written);
            if (m_rs.editMode() != db::EditMode::None) m_rs.update();
        } else if (m_calculation.how == SaveCalculation::Server) {
            if (!calculateOnServer(m_table, m_rs)) refuseUncomputed(written);
            if (m_rs.editMode() != db::EditMode::None) m_rs.update();
        }
        if (!keepCertKey) certkey::setKeys(m_table.toUpper(), m_rs, true);
        insertCurrentRow();
        m_rs.cancelBatch();
    }

private:
    // Inserts the record set's current row as it stands.
    void insertCurrentRow() {
        m_params.clear();
        for (int i = 0; i < m_rs.fieldCount(); ++i) m_params.push_back(m_rs.cell(i));
        m_conn.execute(m_insertSql, m_params);
    }
    [[noreturn]] void refuseUncomputed(const FormFileLine& written) {
        m_rs.cancelBatch();
        throw VbError(err::InvalidProcedureCall,
                      lineText(written.lineNo) + QStringLiteral("the totals of the row could not be computed."));
    }
    // The engine's context of a row: its own keys and its form.
    clsGlobalParam rowContext(const AsciiTable& t, std::size_t r) const {
        const auto number = [&](const char* column) {
            const Variant v = t.value(r, QLatin1String(column));
            return v.isNull() || v.isEmpty() ? std::int32_t(0) : static_cast<std::int32_t>(v.toLong());
        };
        clsGlobalParam ctx;
        ctx.formname = m_table;
        ctx.FormNo = m_calculation.formNo;
        ctx.ReportYear = number("FISCAL_YEAR");
        ctx.ReportPeriod = number("PERIOD_ID");
        ctx.CountyID = number("COUNTY_ID");
        ctx.DistrictID = number("SCHOOL_DISTRICT_ID");
        ctx.SchoolId = number("SCHOOL_ID");
        return ctx;
    }

    // An LEA by its directory name and its number: "Maple Run Elementary
    // (99201)", a school "Fernhill Elementary (9900031) of Willowbend Unified
    // (99203)"; its number alone when the directory has no name for it.
    QString leaInWords(const Variant& year, const Variant& county, const Variant& district, const Variant& school) {
        const auto named = [](const QString& name, const Variant& id) {
            return name.isEmpty() ? vb::strOrEmpty(id) : name + QStringLiteral(" (") + vb::strOrEmpty(id) + QLatin1Char(')');
        };
        const QString districtText = named(nameOf(year, county, district, Variant(0), "SCHOOL_DISTRICT_NAME"), district);
        if (school.isNull() || school.toLong() == 0) return districtText;
        return named(nameOf(year, county, district, school, "SCHOOL_NAME"), school) + QStringLiteral(" of ") + districtText;
    }
    // The directory's name of the LEA, "" without one; each asked once.
    QString nameOf(const Variant& year, const Variant& county, const Variant& district, const Variant& school,
                   const char* column) {
        const QString key = vb::strOrEmpty(year) + QLatin1Char('|') + vb::strOrEmpty(county) + QLatin1Char('|') +
                            vb::strOrEmpty(district) + QLatin1Char('|') + vb::strOrEmpty(school) + QLatin1Char('|') +
                            QLatin1String(column);
        auto known = m_names.constFind(key);
        if (known == m_names.constEnd()) {
            const Variant name = m_conn.scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                                                   QStringLiteral(" FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND "
                                                                  "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? LIMIT 1"),
                                               {year, county, district, school});
            known = m_names.insert(key, vb::strOrEmpty(name).trimmed());
        }
        return *known;
    }
    QHash<QString, QString> m_names;   // the directory's names asked

    db::Connection& m_conn;
    QString m_table;
    QStringList m_keys;
    bool m_keepCertKey;
    RowCalculation m_calculation;
    int m_certKey = -1;
    QString m_existsSql, m_deleteSql, m_insertSql;
    std::vector<int> m_leaKeys;  // where the LEA's columns stand among the keys (none: the keys do not name an LEA)
    QString m_leaSql;            // whether the table holds a row of an LEA
    KeyBytesMap m_leaStored;     // the LEAs asked: whether the table held a row of theirs
    std::string m_leaKey;
    db::Params m_leaParams;
    db::Recordset m_rs;
    std::vector<int> m_keyIndex;
    db::Params m_params;
    std::vector<db::ColumnType> m_types;
    bool m_direct = false;       // the key's texts are read from the row itself
    std::vector<int> m_keyText;  // the fields of the key's texts, in order
    QString m_text;
};

std::int16_t saturate(long n) { return static_cast<std::int16_t>(std::min<long>(n, 32767)); }

struct Lea {
    Variant year, period, county, district, school;
};

// The columns a group key reads: the sort columns and CERT_KEY.
QString groupKeyColumns(const QString& sortOrder) {
    QString columns;
    for (const QString& c : sortColumns(sortOrder).split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns += quotedProgramName(c.trimmed()) + QStringLiteral(", ");
    return columns + quotedProgramName(kCertKey);
}

// The query of the given columns of table's rows of an LEA (school compared when withSchool).
QString leaRowsQuery(const QString& table, const QString& columns, bool withSchool) {
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + quotedProgramName(table) +
           QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") +
           (withSchool ? QStringLiteral(" AND SCHOOL_ID = ?") : QString());
}

// The rows of an LEA that the query (of leaRowsQuery) reads.
std::unique_ptr<db::Recordset> leaRows(db::Connection& conn, const QString& query, const Lea& lea, bool withSchool) {
    auto rs = std::make_unique<db::Recordset>();
    db::Params p{lea.year, lea.period, lea.county, lea.district};
    if (withSchool) p.push_back(lea.school);
    rs->open(query, conn, p);
    return rs;
}

// The group key of an LEA's rows (of leaRows); a single row needs no sorting:
// its key is the checksum of its own record key.
std::int32_t leaGroupKey(db::Recordset& rs, const QString& sort) {
    if (rs.recordCount() == 1) {
        const Variant key = rs.value(kCertKey);
        if (!key.isNull() && !key.isEmpty()) return certkey::crc(QString::number(key.toLong()));
    }
    return certkey::groupKey(rs, sort);
}

// What a failed save tells the user first, and what it asks them to do again.
const QString kSaveFailed = QStringLiteral("The ASCII data file could not be imported; nothing was written.");
const QString kImportAgain = QStringLiteral("import the file again");

}  // namespace

AsciiSaveResult saveAsciiFormFile(db::Connection& conn, const AsciiCheckResult& checked, const AsciiImportScope& scope,
                                  const AsciiOverwriteQuestion& ask, const AsciiProgress& progress) {
    AsciiSaveResult result;
    if (!checked.accepted) {
        result.message = QStringLiteral("The file has not passed its checks.");
        return result;
    }
    const QString table = checked.main.table;
    long long skipped = 0, copied = 0, overwritten = 0;
    try {
        db::Recordset form;
        form.open(QStringLiteral("SELECT FORM_NO, FORM_DISPLAY_NAME FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"), conn, {Variant(table)});
        if (form.EOF()) throw VbError(3021, QStringLiteral("The form ") + table + QStringLiteral(" is not in the form catalog."));
        const int formNo = form.field(0).value().toLong();
        const QString display = vb::strOrEmpty(form.field(1).value());
        const clsTableCols cols;
        const QStringList keys = keysIn(cols.getPKeys(table), kRecordKeyOrder);
        if (keys.isEmpty()) throw VbError(3021, QStringLiteral("The table ") + table + QStringLiteral(" has no key columns."));
        const bool wide = keepsFileRecordKey(table);
        const long long total = checked.main.rows;

        // The file is read again from its start; the digest at the end tells
        // whether these are the bytes the check read.
        AsciiSource source;
        QIODevice* device = nullptr;
        try {
            device = source.open(checked.path, checked.bytes);
        } catch (const Refusal& r) {
            throw VbError(75, r.reason);
        }
        FormFileReader reader(device);
        if (!reader.start()) throw VbError(75, reader.error());
        // Reads the current section's rows a block at a time, with their
        // values converted (the file's CERT_KEY kept where the rows keep it).
        auto eachBlock = [&](const QString& into, bool keepCertKey,
                             const std::function<void(const AsciiTable&, std::span<const FormFileLine>)>& write) {
            LineBlock block;
            AsciiTable rows;
            auto flush = [&] {
                if (block.empty()) return;
                loadTable(conn, into, block.lines(), keepCertKey, rows);
                write(rows, block.lines());
                block.clear();
            };
            while (reader.nextRow(&block.room())) {
                block.take();
                if (block.size() >= kBlockRows) flush();
            }
            if (!reader.error().isEmpty()) throw VbError(75, reader.error());
            flush();
        };

        // A large file touches many pages of the table in its one
        // transaction: a page cache of 64 MB for the import spares rereading them.
        struct PageCache {
            db::Connection& c;
            Variant before;
            explicit PageCache(db::Connection& conn) : c(conn), before(conn.scalar(QStringLiteral("PRAGMA cache_size"))) {
                c.execute(QStringLiteral("PRAGMA cache_size = -65536"));
            }
            ~PageCache() {
                try {
                    c.execute(QStringLiteral("PRAGMA cache_size = ") + QString::number(before.toLong()));
                } catch (...) {
                }
            }
        } pageCache(conn);
        db::Transaction trans(conn);
        int standing = 0;
        std::vector<Lea> written;
        KeyBytesMap writtenKeys;  // the LEAs of written, by their values' texts
        std::string leaKey;
        long long done = 0;
        TableWriter mainWriter(conn, table, keys, wide, {saveCalculationOf(table).value_or(SaveCalculation::None), formNo});
        const bool schoolInLea = kSchoolInLeaClause.count(formNo) > 0;
        eachBlock(table, wide, [&](const AsciiTable& main, std::span<const FormFileLine> lines) {
            const int leaColumns[] = {main.index(QStringLiteral("FISCAL_YEAR")), main.index(QStringLiteral("PERIOD_ID")),
                                      main.index(QStringLiteral("COUNTY_ID")), main.index(QStringLiteral("SCHOOL_DISTRICT_ID")),
                                      main.index(QStringLiteral("SCHOOL_ID"))};
            for (std::size_t r = 0; r < main.rows.size(); ++r) {
                const bool there = mainWriter.exists(main, r);
                bool write;
                if (there) {
                    if (standing != 1 && standing != 2) {
                        standing = ask ? ask(display + QStringLiteral(": the record of ") + mainWriter.shown(main, r) +
                                                 QStringLiteral(" already exists. Do you want to Overwrite?"),
                                             QStringLiteral("Importing ASCII File - ") + display)
                                       : 7;
                    }
                    write = standing == 6 || standing == 1;
                    (write ? overwritten : skipped)++;
                } else {
                    write = standing != 2;
                    (write ? copied : skipped)++;
                }
                if (write) {
                    mainWriter.write(main, r, there, lines[r]);
                    const auto cell = [&](int i) { return i < 0 ? Variant::null() : main.rows[r][static_cast<std::size_t>(i)]; };
                    Lea l{cell(leaColumns[0]), cell(leaColumns[1]), cell(leaColumns[2]), cell(leaColumns[3]), cell(leaColumns[4])};
                    if (l.school.isNull()) l.school = Variant(0);
                    leaKey.clear();
                    for (const Variant* v : {&l.year, &l.period, &l.county, &l.district})
                        appendKeyValue(leaKey, v->isNull() ? Variant(QString()) : *v, false);
                    if (schoolInLea) appendKeyValue(leaKey, l.school, false);
                    if (writtenKeys.tryEmplace(QByteArrayView(leaKey.data(), static_cast<qsizetype>(leaKey.size())), 0).second)
                        written.push_back(l);
                }
                if (progress && (++done % 256 == 0 || done == total)) progress(done, total);
            }
        });

        const bool nothingWritten = copied == 0 && overwritten == 0;
        const QStringList expected = asciiGroupSections(table);
        std::size_t nextFurther = 0;
        while (nextFurther < checked.further.size() && reader.nextSection()) {
            const AsciiSection& further = checked.further[nextFurther];
            if (reader.section().name.compare(further.table, Qt::CaseInsensitive) != 0) continue;
            ++nextFurther;
            if (nothingWritten) {
                skipped += further.rows;
                continue;
            }
            const QStringList fkeys = keysIn(cols.getPKeys(further.table), kGroupKeyOrder);
            if (fkeys.isEmpty()) throw VbError(3021, QStringLiteral("The table ") + further.table + QStringLiteral(" has no key columns."));
            TableWriter writer(conn, further.table, fkeys, false);
            eachBlock(further.table, false, [&](const AsciiTable& rows, std::span<const FormFileLine> lines) {
                for (std::size_t r = 0; r < rows.rows.size(); ++r) {
                    // Each row is found and replaced by its own key.
                    const bool stored = writer.exists(rows, r);
                    (stored ? overwritten : copied)++;
                    writer.write(rows, r, stored, lines[r]);
                }
            });
        }
        if (!reader.error().isEmpty()) throw VbError(75, reader.error());
        if (nextFurther < checked.further.size() || reader.finish() != checked.digest)
            throw VbError(75, QStringLiteral("The file changed after it was checked."));

        // The status row of every LEA written: its rows' key and count, or for
        // a group form the key and count over all its tables.
        const QStringList group = asciiGroupSections(table);
        clsGlobalParam sortCtx;
        const QDateTime now = QDateTime::currentDateTime();
        // The sort orders of the keys and the group's tables, the same for every LEA.
        // Only the columns a group key reads are read.
        const QString mainSort = GetSortOrder(sortCtx, table.toUpper());
        const bool mainWithSchool = kSchoolInLeaClause.count(formNo) > 0;
        const QString mainQuery = leaRowsQuery(table, groupKeyColumns(mainSort), mainWithSchool);
        struct GroupTable {
            QString sort, query;
        };
        std::vector<GroupTable> groupTables;
        for (const QString& g : group) {
            const QString gt = tableNamed(conn, g);
            const QString sort = GetSortOrder(sortCtx, g.toUpper());
            if (!gt.isEmpty()) groupTables.push_back({sort, leaRowsQuery(gt, groupKeyColumns(sort), formNo != 26)});
        }
        for (const Lea& lea : written) {
            auto rs = leaRows(conn, mainQuery, lea, mainWithSchool);
            std::int32_t key = leaGroupKey(*rs, mainSort);
            long count = rs->recordCount();
            if (!group.isEmpty()) {
                QString keyText = key != 0 ? QString::number(key) : QString();
                for (const GroupTable& g : groupTables) {
                    auto grs = leaRows(conn, g.query, lea, formNo != 26);
                    if (grs->recordCount() == 0) continue;
                    const std::int32_t gk = leaGroupKey(*grs, g.sort);
                    count += grs->recordCount();
                    if (gk != 0) keyText += QString::number(gk);
                }
                key = certkey::crc(keyText);
            }
            clsGlobalParam ctx;
            ctx.FormNo = formNo;
            ctx.CountyID = lea.county.toLong();
            ctx.DistrictID = lea.district.toLong();
            ctx.SchoolId = kSchoolStatusRows.count(formNo) ? lea.school.toLong() : 0;
            ctx.ReportPeriod = lea.period.toLong();
            ctx.ReportYear = lea.year.toLong();
            ctx.CertKey = key;
            ctx.NumRecord = saturate(count);
            ctx.NumError = 0;
            ctx.NumWarning = 0;
            ctx.EditCheckDate = DateValue{};
            ctx.LastModifiedDate = DateValue::fromDateTime(now);
            // The status row, through the change service; it withdraws the checks of the forms that read this one.
            FormChange change;
            change.table = table;
            change.recorded = FormChange::Recorded::CheckWithdrawn;
            change.certificate = [&ctx](db::Connection&, clsGlobalParam& c) { c.NumRecord = ctx.NumRecord; return ctx.CertKey; };
            applyFormChange(conn, ctx, change);
        }
        trans.commit();
        result.saved = true;
        result.skipped = skipped;
        result.copied = copied;
        result.overwritten = overwritten;
        // A file without rows writes nothing and reports no import group.
        if (total == 0) return result;
        result.groupLog = QStringLiteral("Import Group: ") + display + kCrLf + QLatin1Char('\t') +
                          QStringLiteral("Number of Records Skipped     = ") + QString::number(result.skipped) + kCrLf +
                          QLatin1Char('\t') + QStringLiteral("Number of Records Copied      = ") +
                          QString::number(result.copied) + kCrLf + QLatin1Char('\t') +
                          QStringLiteral("Number of Records Overwritten = ") + QString::number(result.overwritten) + kCrLf +
                          kCrLf;
    } catch (const Refusal& r) {
        // A value the second reading cannot take (the check read the same
        // values): the transaction is gone, nothing was written.
        result = AsciiSaveResult{};
        result.message = failureBoxText(kSaveFailed, VbError(75, r.reason), kImportAgain);
    } catch (const std::exception& e) {
        result = AsciiSaveResult{};
        result.full = db::isDatabaseFull(e);
        result.busy = db::isDatabaseBusy(e) || result.full;
        result.message = failureBoxText(kSaveFailed, e, kImportAgain);
    }
    return result;
}

struct AsciiRowRules::Held {
    Held(db::Connection& c, const AsciiImportScope& s) : scope(s), check(c, scope, progress) {}
    AsciiImportScope scope;
    AsciiProgress progress;
    Checker check;
};

AsciiRowRules::AsciiRowRules(db::Connection& conn, const QString& table, std::int32_t reportYear, std::int32_t reportPeriod)
    : m_table(table) {
    if (!Checker::hasRowRules(table)) return;
    AsciiImportScope scope;
    scope.reportYear = reportYear;
    scope.reportPeriod = reportPeriod;
    m_held = std::make_unique<Held>(conn, scope);
    const QString stored = tableNamed(conn, table);
    m_keys = rowKeyBeyondLea(conn, stored.isEmpty() ? table : stored);
}

AsciiRowRules::~AsciiRowRules() = default;

bool AsciiRowRules::any() const { return m_held != nullptr; }

QString AsciiRowRules::fault(std::int32_t countyId, const std::vector<db::FieldInfo>& fields,
                             std::vector<std::vector<Variant>> rows) {
    if (!m_held || rows.empty()) return QString();
    AsciiTable t;
    t.table = m_table;
    t.fields = fields;
    t.rows = std::move(rows);
    QStringList names;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        t.lineNos.push_back(static_cast<int>(r));
        QStringList named;
        for (const QString& k : m_keys) named << k + QStringLiteral(" = ") + shortValueText(t.value(r, k));
        names << (named.isEmpty() ? QString() : QStringLiteral("the row with ") + named.join(QStringLiteral(", ")));
    }
    Checker& check = m_held->check;
    m_held->scope.countyId = countyId;
    // The names live only for this call.
    struct Named {
        Checker& check;
        ~Named() { check.rowNames = nullptr; }
    } named{check};
    check.rowNames = &names;
    try {
        check.rowLookups(m_table, t);
    } catch (const Refusal& refused) {
        return refused.reason;
    }
    return QString();
}

QString asciiImportLog(const QString& dateText, const QString& timeText, const QString& fileName, const QString& groupLog) {
    return QStringLiteral("Import Date & Time: ") + dateText + QStringLiteral("  ") + timeText + kCrLf + kCrLf +
           QStringLiteral("ASCII Data FileName: ") + fileName + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + groupLog + kCrLf +
           QStringLiteral("Import Operation Completed.");
}

}  // namespace pd::exchange
