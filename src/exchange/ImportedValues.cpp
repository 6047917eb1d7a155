#include "exchange/ImportedValues.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/VariantDetail.h"
#include "platform/runtime/VbError.h"

#include <QDate>
#include <QMutex>


#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <iterator>
#include <limits>
#include <optional>

namespace pd::exchange {

namespace {

// 10^n, for the exponents a width limit takes; 1e0 to 1e22 are exact doubles,
// the same values std::pow gives for them.
double powerOfTen(int n) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kCount = static_cast<int>(std::size(kPowers));
    return n >= 0 && n < kCount ? kPowers[n] : std::pow(10.0, n);
}

bool sameAnyCase(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
QMutex& sourceLock() {
    static QMutex m;
    return m;
}
EntryBoxSource& source() {
    static EntryBoxSource s;
    return s;
}
// Counts the sources set, so that an answer kept from one is not taken for another's.
std::atomic<unsigned> sourceGeneration{0};

bool isIntegral(double d) { return std::isfinite(d) && d == std::trunc(d); }

// Whether a width limit is the typed-in box's own digits.
bool isEntryLimit(const std::optional<EntryBox>& box, std::optional<int> limit) {
    return box && box->typed && box->maxDigits && limit && *box->maxDigits == *limit;
}

}  // namespace

QString shortValueText(const Variant& v) {
    QString text;
    if (v.isNumeric() && v.type() != VarType::Boolean && !std::isfinite(v.rawNumber()))
        text = std::isnan(v.rawNumber()) ? QStringLiteral("NaN") : v.rawNumber() < 0 ? QStringLiteral("-Infinity")
                                                                                      : QStringLiteral("Infinity");
    else
        text = vb::strOrEmpty(v);
    // A Double whose runtime text is another number is written exactly.
    if (v.type() == VarType::Double && std::isfinite(v.rawNumber()) && text.toDouble() != v.rawNumber()) {
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, v.rawNumber());
        text = QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer)).toUpper();
    }
    if (text.size() > kQuotedValueLength) text = text.left(kQuotedValueLength - 3) + QStringLiteral("...");
    return text;
}

QString quotedValue(const Variant& v) { return QLatin1Char('"') + shortValueText(v) + QLatin1Char('"'); }

bool isNumberColumn(int t) {
    namespace a = db::adType;
    switch (t) {
    case a::SmallInt: case a::Integer: case a::Single: case a::Double: case a::Currency: case a::Decimal: case a::TinyInt:
    case a::UnsignedTinyInt: case a::UnsignedSmallInt: case a::UnsignedInt: case a::BigInt: case a::UnsignedBigInt:
    case a::Numeric:
        return true;
    default:
        return false;
    }
}

bool isWidthLimitedColumn(int t) {
    namespace a = db::adType;
    return t == a::Numeric || t == a::Decimal || t == a::Double || t == a::Single || t == a::Currency;
}

bool isPlainDecimalText(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    qsizetype end = n;
    while (end > i && text.at(end - 1) == QLatin1Char(' ')) --end;
    if (i < end && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) ++i;
    int digits = 0;
    bool point = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

QString plainDecimalText(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QString();
    const QString text = vb::str(v);
    if (!v.isNumeric() || v.type() == VarType::Boolean || !text.contains(QLatin1Char('E'))) return text;
    const double d = v.rawNumber();
    if (!std::isfinite(d)) return text;
    // The runtime's 15 significant digits (7 for a Single), written out.
    const int significant = v.type() == VarType::Single ? 7 : 15;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(d))));
    const int decimals = std::max(0, significant - 1 - exponent);
    QString out = QString::number(d, 'f', decimals);
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0'))) out.chop(1);
        if (out.endsWith(QLatin1Char('.'))) out.chop(1);
    }
    return out;
}

QString plainIntegerPart(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    if (v.isNumeric() && v.type() != VarType::Boolean && std::isfinite(v.rawNumber())) {
        const double whole = std::trunc(v.rawNumber());
        const QString digits = QString::number(std::fabs(whole), 'f', 0);
        return std::signbit(v.rawNumber()) ? QLatin1Char('-') + digits : digits;
    }
    const QString text = plainDecimalText(v);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

bool hasMoreDecimalsThan(const Variant& number, int n) {
    if (!number.isNumeric() || number.type() == VarType::Boolean) return false;
    const double d = number.rawNumber();
    if (!std::isfinite(d)) return false;
    // The shortest text that reads back as the same number.
    char buffer[64];
    const auto written = number.type() == VarType::Single
                             ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d))
                             : std::to_chars(buffer, buffer + sizeof buffer, d);
    const auto decimalsIn = [](std::string_view text) {
        const std::size_t point = text.find('.');
        if (point == std::string_view::npos) return 0;
        std::size_t end = text.find_first_of("eE", point);
        if (end == std::string_view::npos) end = text.size();
        int decimals = static_cast<int>(end - point - 1);
        // An exponent moves the point.
        if (end < text.size()) decimals -= std::atoi(text.data() + end + 1);
        return std::max(decimals, 0);
    };
    const std::string_view shortest(buffer, static_cast<std::size_t>(written.ptr - buffer));
    if (shortest.find_first_of("eE") == std::string_view::npos && decimalsIn(shortest) <= n) return false;
    const QByteArray runtime = plainDecimalText(number).toLatin1();
    return decimalsIn(std::string_view(runtime.constData(), static_cast<std::size_t>(runtime.size()))) > n;
}

void setEntryBoxSource(EntryBoxSource s) {
    QMutexLocker lock(&sourceLock());
    source() = std::move(s);
    ++sourceGeneration;
}

std::optional<EntryBox> entryBoxOf(const QString& table, const QString& column) {
    QMutexLocker lock(&sourceLock());
    if (!source()) return std::nullopt;
    return source()(table, column);
}

bool entryTakesMinusSign(const QString& table, const QString& column) {
    const std::optional<EntryBox> box = entryBoxOf(table, column);
    return !box || box->takesMinusSign;
}

bool isWholeNumberColumn(int t) {
    namespace a = db::adType;
    return t == a::SmallInt || t == a::Integer || t == a::TinyInt || t == a::UnsignedTinyInt ||
           t == a::UnsignedSmallInt || t == a::UnsignedInt || t == a::BigInt || t == a::UnsignedBigInt;
}

std::optional<int> typeWidth(int t) {
    namespace a = db::adType;
    switch (t) {
    case a::Double: case a::Currency: return 15;
    case a::Single: return 7;
    case a::Decimal: case a::Numeric: return 28;
    default: return std::nullopt;
    }
}

QString fractionFault(const db::FieldInfo& field, const Variant& value) {
    if (!isWholeNumberColumn(field.type) || value.isNull() || value.isEmpty()) return QString();
    double d = 0;
    if (value.isNumeric() && value.type() != VarType::Boolean)
        d = value.rawNumber();
    else if (value.isString() && isPlainDecimalText(value.rawString()))
        d = value.rawString().trimmed().toDouble();
    else
        return QString();
    if (!std::isfinite(d) || isIntegral(d)) return QString();
    return QStringLiteral("the value ") + quotedValue(value) + QStringLiteral(" of ") + field.name +
           QStringLiteral(" is not a whole number.");
}

QSet<QString> entryFieldsOf(db::Connection& working, const QString& table) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT field_name FROM TABLE_INFO WHERE LINE_ORDER >= 1 AND CT_Fields IS NULL AND "
                           "table_name = ?"),
            working, {Variant(table)});
    QSet<QString> names;
    for (; !rs.EOF(); rs.moveNext())
        if (!rs.field(0).value().isNull()) names.insert(rs.field(0).value().toString());
    return names;
}

ImportedValueRules::ImportedValueRules(db::Connection& working, const QString& tableName)
    : m_table(tableName), m_entries(entryFieldsOf(working, tableName)) {
    // The certification questions window answers each question Yes (1) or No (0).
    if (sameAnyCase(m_table, "TruvLeaNotes"))
        for (const char* q : {"QN1", "QN2", "QN3", "QN4"}) m_choices.insert(QString::fromLatin1(q), {0, 1});
}

bool ImportedValueRules::isEntry(const QString& column) const { return m_entries.contains(column); }

bool ImportedValueRules::hasChoices(const QString& column) const { return m_choices.contains(column.toUpper()); }

const std::optional<EntryBox>& ImportedValueRules::box(const QString& column) const {
    if (m_boxesOf != sourceGeneration.load()) {
        m_boxes.clear();
        m_boxesOf = sourceGeneration.load();
    }
    auto known = m_boxes.constFind(column);
    if (known == m_boxes.constEnd()) known = m_boxes.insert(column, entryBoxOf(m_table, column));
    return *known;
}

std::optional<int> ImportedValueRules::widthLimit(const db::FieldInfo& field) const {
    if (!isWidthLimitedColumn(field.type)) return std::nullopt;
    // A box the user types in takes its own digits; a box that only shows a
    // computed value, and any column without a box, the type's.
    const std::optional<EntryBox>& b = box(field.name);
    if (b && b->typed && b->maxDigits) return *b->maxDigits;
    return typeWidth(field.type);
}

std::optional<int> ImportedValueRules::decimalsLimit(const db::FieldInfo& field) const {
    if (!isWidthLimitedColumn(field.type)) return std::nullopt;
    const std::optional<EntryBox>& b = box(field.name);
    return b && b->typed ? b->maxDecimals : std::nullopt;
}

void ImportedValueRules::setFileKeys(const QStringList& columns, const QStringList& keys) {
    m_fileKeys.clear();
    for (qsizetype i = 0; i < columns.size() && i < keys.size(); ++i)
        if (keys[i].trimmed().compare(columns[i], Qt::CaseInsensitive) != 0)
            m_fileKeys.insert(columns[i].toUpper(), keys[i].trimmed());
}

bool ImportedValueRules::typedInBox(const QString& column) const {
    const std::optional<EntryBox>& b = box(column);
    return b && b->typed;
}

QString ImportedValueRules::valueOf(const db::FieldInfo& field, const Variant& value) const {
    const std::optional<EntryBox>& b = box(field.name);
    const QString line = b ? b->line : QString();
    const QString key = m_fileKeys.value(field.name.toUpper());
    QString named;
    if (!line.isEmpty())
        named = QStringLiteral("line ") + line + QStringLiteral(" (") +
                (key.isEmpty() ? QString() : QStringLiteral("the file's ") + key + QStringLiteral(", ")) + field.name +
                QLatin1Char(')');
    else
        named = key.isEmpty() ? field.name : key + QStringLiteral(" (") + field.name + QLatin1Char(')');
    return QStringLiteral("the value ") + quotedValue(value) + QStringLiteral(" of ") + named;
}

QString ImportedValueRules::fault(const db::FieldInfo& field, const Variant& value, std::optional<int> limit) const {
    if (value.isNull() || value.isEmpty()) return QString();
    const auto theValue = [&] { return valueOf(field, value); };
    if (!fractionFault(field, value).isEmpty()) return theValue() + QStringLiteral(" is not a whole number.");
    Variant typed;
    try {
        typed = db::detail::coerceTo(value, db::ColumnType{field.type, field.definedSize});
    } catch (const std::exception&) {
        return QStringLiteral("the value ") + quotedValue(value) + QStringLiteral(" does not fit the column ") + field.name +
               QLatin1Char('.');
    }
    if (db::typeKind(field.type) == QLatin1String("STRING") && field.definedSize > 0 && typed.isString() &&
        typed.rawString().size() > field.definedSize)
        return QStringLiteral("the text ") + quotedValue(value) + QStringLiteral(" of ") + field.name +
               QStringLiteral(" is longer than its ") + QString::number(field.definedSize) + QStringLiteral(" characters.");
    if (typed.isDate()) {
        const double serial = typed.toDate().serial;
        if (serial < vb::detail::kMinDateSerial || serial > vb::detail::kMaxDateSerial)
            return QStringLiteral("the date ") + quotedValue(value) + QStringLiteral(" of ") + field.name +
                   QStringLiteral(" is outside the dates the program holds (1/1/100 to 12/31/9999).");
    }
    if (!isNumberColumn(field.type) || typed.isNull()) return QString();
    const double d = typed.rawNumber();
    if (!std::isfinite(d) || (value.isNumeric() && !std::isfinite(value.rawNumber())))
        return theValue() + QStringLiteral(" is not a finite number.");
    // Well inside the limit the text need not be made: only a value within a
    // rounding of the limit's power of ten, or above it, is measured.
    const bool clearlyFits = limit && std::fabs(d) < powerOfTen(*limit) * (1 - 1e-9);
    if (limit && isWidthLimitedColumn(field.type) && !clearlyFits) {
        const QString whole = plainIntegerPart(typed);
        const qsizetype digits = whole.size() - (whole.startsWith(QLatin1Char('-')) ? 1 : 0);
        if (digits > *limit) {
            // A limit of the box's own is said in the box's words.
            const std::optional<EntryBox>& b = box(field.name);
            const bool ofBox = isEntryLimit(b, limit);
            return theValue() + QStringLiteral(" has more than ") + QString::number(*limit) +
                   QLatin1String(*limit == 1 ? " digit" : " digits") + QStringLiteral(" before its decimal point") +
                   (ofBox ? QStringLiteral("; its box takes ") + QString::number(*limit) + QStringLiteral(" at most.")
                          : QStringLiteral("."));
        }
    }
    if (const std::optional<int> decimals = decimalsLimit(field); decimals && hasMoreDecimalsThan(typed, *decimals))
        return theValue() + (*decimals == 0 ? QStringLiteral(" is not a whole number; its box takes whole numbers only.")
                                            : QStringLiteral(" has more than ") + QString::number(*decimals) +
                                                  QLatin1String(*decimals == 1 ? " digit" : " digits") +
                                                  QStringLiteral(" after its decimal point; its box takes ") +
                                                  QString::number(*decimals) + QStringLiteral(" at most."));
    if (d < 0 && isEntry(field.name) && !entryTakesMinusSign(m_table, field.name))
        return theValue() + QStringLiteral(" is negative; its box takes no minus sign.");
    if (const auto choices = m_choices.constFind(field.name.toUpper()); choices != m_choices.constEnd()) {
        const bool chosen = std::any_of(choices->begin(), choices->end(), [&](int c) { return d == c; });
        if (!chosen) {
            QStringList answers;
            for (int c : *choices) answers << QString::number(c);
            return theValue() + QStringLiteral(" is none of the answers its window gives (") +
                   answers.join(QStringLiteral(", ")) + QStringLiteral(").");
        }
    }
    return QString();
}

QString ImportedValueRules::fault(const db::FieldInfo& field, const Variant& value) const {
    return fault(field, value, widthLimit(field));
}

bool isStoredDateText(QByteArrayView text) {
    if (text.size() != 19) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    int fields[6] = {};
    static const int starts[6] = {0, 5, 8, 11, 14, 17};
    static const int widths[6] = {4, 2, 2, 2, 2, 2};
    for (int f = 0; f < 6; ++f)
        for (int i = starts[f]; i < starts[f] + widths[f]; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            fields[f] = fields[f] * 10 + (p[i] - '0');
        }
    if (p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    return fields[0] >= 1000 && QDate(fields[0], fields[1], fields[2]).isValid() && fields[3] <= 23 &&
           fields[4] <= 59 && fields[5] <= 59;
}

bool isAsciiText(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

void SeenCells::see(db::StoredAs type, const db::Statement& row, int i) {
    switch (type) {
    case db::StoredAs::Null:
        nulls = true;
        return;
    case db::StoredAs::Integer: {
        integers = true;
        const std::int64_t x = row.int64At(i);
        least = std::min(least, x);
        most = std::max(most, x);
        return;
    }
    case db::StoredAs::Real:
        reals = true;
        if (!std::isfinite(row.doubleAt(i))) infinite = true;
        return;
    case db::StoredAs::Blob:
        blobs = true;
        return;
    case db::StoredAs::Text: {
        texts = true;
        const QByteArrayView text = row.textAt(i);
        longestText = std::max(longestText, text.size());
        if (!beyondAscii && (text.contains('\0') || !isAsciiText(text))) beyondAscii = true;
        if (!notStoredDates && !isStoredDateText(text)) notStoredDates = true;
        return;
    }
    }
}

QString eachImportedRowFault(db::Connection& file, db::Connection& working, const QString& table,
                             const ImportedRowsCheck& check, const std::function<bool(const RefusedRow&)>& refused) {
    SeenTable* const seen = check.seen;
    const QString quoted = db::detail::quoteIdent(table);
    std::vector<db::FieldInfo> fields;
    {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1 <> 1"), working);
        for (int i = 0; i < rs.fieldCount(); ++i) fields.push_back(rs.fieldInfo(i));
    }
    ImportedValueRules rules(working, table);
    const QStringList key = db::Catalog(&working).rowKey(table);
    std::optional<db::Statement> prepared;
    try {
        if (check.yearAndPeriod)
            prepared.emplace(file, QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                             db::Params{Variant(check.yearAndPeriod->first), Variant(check.yearAndPeriod->second)});
        else
            prepared.emplace(file, QStringLiteral("SELECT * FROM ") + quoted);
    } catch (const VbError&) {
        return QStringLiteral("the table ") + table + QStringLiteral(" cannot be read.");
    }
    db::Statement& st = *prepared;
    const int columns = st.columnCount();
    // The working column of each of the file's columns, by name (-1: none).
    std::vector<int> fieldOf(static_cast<std::size_t>(columns), -1);
    for (int i = 0; i < columns; ++i) {
        const QString name = st.columnName(i);
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (fields[f].name.compare(name, Qt::CaseInsensitive) == 0) fieldOf[static_cast<std::size_t>(i)] = static_cast<int>(f);
    }
    std::vector<Variant> row(static_cast<std::size_t>(columns));
    const auto valueOf = [&](const QString& name) {
        for (int i = 0; i < columns; ++i) {
            const int f = fieldOf[static_cast<std::size_t>(i)];
            if (f >= 0 && fields[static_cast<std::size_t>(f)].name.compare(name, Qt::CaseInsensitive) == 0)
                return row[static_cast<std::size_t>(i)];
        }
        return Variant::null();
    };
    // A column the working table does not have is not checked. The record
    // key is checked as the whole number of 32 bits the save computes, and a
    // saved row always has one.
    std::vector<char> checked(static_cast<std::size_t>(columns)), recordKey(static_cast<std::size_t>(columns));
    // Each column's width limit, found once.
    std::vector<std::optional<int>> limits(static_cast<std::size_t>(columns)), decimals(limits.size());
    // Below its bound a number of a whole-number or double column needs no
    // measuring: positive, finite and well inside the width limit.
    std::vector<double> plainBelow(static_cast<std::size_t>(columns), -1.0);
    // Nor does a text of ASCII within a text column's size (in bytes; -1: not
    // a text column), or a date as the database stores one in a date column.
    std::vector<qsizetype> plainTextUpTo(static_cast<std::size_t>(columns), -1);
    std::vector<char> plainDates(static_cast<std::size_t>(columns), 0);
    for (int i = 0; i < columns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (fieldOf[at] < 0) continue;
        const db::FieldInfo& f = fields[static_cast<std::size_t>(fieldOf[at])];
        checked[at] = 1;
        recordKey[at] = f.name.compare(QLatin1String("CERT_KEY"), Qt::CaseInsensitive) == 0;
        limits[at] = rules.widthLimit(f);
        decimals[at] = rules.decimalsLimit(f);
        if (rules.hasChoices(f.name)) continue;
        namespace a = db::adType;
        if (db::typeKind(f.type) == QLatin1String("STRING"))
            plainTextUpTo[at] = f.definedSize > 0 ? f.definedSize : std::numeric_limits<qsizetype>::max();
        else if (f.type == a::Date || f.type == a::DBDate || f.type == a::DBTime || f.type == a::DBTimeStamp)
            plainDates[at] = 1;
        if (f.type == db::adType::Integer)
            plainBelow[at] = std::numeric_limits<double>::infinity();
        else if (f.type == db::adType::SmallInt)
            plainBelow[at] = 32768;
        else if (f.type == db::adType::Double)
            plainBelow[at] = limits[at] ? powerOfTen(*limits[at]) * (1 - 1e-9) : std::numeric_limits<double>::infinity();
    }
    if (seen) {
        seen->columns.clear();
        for (int i = 0; i < columns; ++i) seen->columns << st.columnName(i);
        seen->cells.assign(static_cast<std::size_t>(columns), SeenCells{});
    }
    bool stopped = false;
    long rowNo = 0;
    bool failed = false;
    auto cell = [&](int i) -> Variant {
        // Binary data is named by its size; a whole number no Double holds
        // exactly stays its digits; any other cell as the statement reads it.
        if (st.storedAs(i) == db::StoredAs::Blob) return Variant(QStringLiteral("(binary data of %1 bytes)").arg(st.bytesAt(i)));
        if (st.storedAs(i) == db::StoredAs::Integer) {
            const std::int64_t x = st.int64At(i);
            constexpr std::int64_t kExact = std::int64_t{1} << 53;
            if (x > kExact || x < -kExact) return Variant(QString::number(x));
        }
        return st.raw(i);
    };
    while (!stopped && st.nextOrFailed(&failed)) {
        ++rowNo;
        // Each value is read only when it is not plainly within its column's
        // limits; a row is refused for its first value that does not fit.
        bool rowRefused = false;
        for (int i = 0; i < columns && !rowRefused; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const db::StoredAs type = st.storedAs(i);
            if (seen) seen->cells[at].see(type, st, i);
            if (!checked[at] || (type == db::StoredAs::Null && !recordKey[at])) continue;
            const db::FieldInfo& f = fields[static_cast<std::size_t>(fieldOf[at])];
            if (type == db::StoredAs::Integer || type == db::StoredAs::Real) {
                // A whole number of 32 bits is read as a Long, any other
                // number as a Double.
                const std::int64_t x = type == db::StoredAs::Integer ? st.int64At(i) : 0;
                const bool asLong = type == db::StoredAs::Integer && x >= std::numeric_limits<std::int32_t>::min() &&
                                    x <= std::numeric_limits<std::int32_t>::max();
                const double d = type == db::StoredAs::Integer ? static_cast<double>(x) : st.doubleAt(i);
                if ((asLong || f.type == db::adType::Double) && d >= 0 && d < plainBelow[at] &&
                    (!decimals[at] || !hasMoreDecimalsThan(Variant(d), *decimals[at])))
                    continue;
            } else if (type == db::StoredAs::Text && (plainTextUpTo[at] >= 0 || plainDates[at])) {
                const QByteArrayView text = st.textAt(i);
                if (plainDates[at] ? isStoredDateText(text)
                                   : text.size() <= plainTextUpTo[at] && isAsciiText(text))
                    continue;
            }
            row[at] = cell(i);
            // No window stores binary data: it is no text, number or date;
            // nor does one store a date as a number.
            const bool numberAsDate = plainDates[at] && (type == db::StoredAs::Integer || type == db::StoredAs::Real);
            const QString why = numberAsDate ? QStringLiteral("the value ") + quotedValue(row[at]) + QStringLiteral(" of ") +
                                                   f.name + QStringLiteral(" is a number, not a date.")
                                : type == db::StoredAs::Null ? QStringLiteral("the row has no record key (") + f.name +
                                                                 QStringLiteral(" is empty).")
                                : type == db::StoredAs::Blob ? QStringLiteral("the value ") + quotedValue(row[at]) +
                                                                   QStringLiteral(" of ") + f.name +
                                                                   QStringLiteral(" is not a value of its column.")
                                                             : rules.fault(f, row[at], limits[at]);
            if (why.isEmpty()) continue;
            // The refused row is read whole: its message may name any value of it.
            for (int c = 0; c < columns; ++c) row[static_cast<std::size_t>(c)] = cell(c);
            // The row is named by its key, as the user finds it on the form;
            // by its place in the table when the table has no key.
            QStringList named;
            for (const QString& k : key) named << k + QStringLiteral(" = ") + shortValueText(valueOf(k));
            rowRefused = true;
            stopped = !refused(RefusedRow{named.isEmpty() ? QStringLiteral("row ") + QString::number(rowNo)
                                                          : QStringLiteral("row with ") + named.join(QStringLiteral(", ")),
                                          why, rules.typedInBox(f.name), valueOf});
        }
    }
    if (!stopped && failed) return QStringLiteral("the table ") + table + QStringLiteral(" cannot be read.");
    return QString();
}

QString importedTableFault(db::Connection& file, db::Connection& working, const QString& table, SeenTable* seen) {
    QString fault;
    const QString unread = eachImportedRowFault(file, working, table, {.seen = seen},
                                                [&](const RefusedRow& row) {
                                                    fault = table + QStringLiteral(", ") + row.row + QStringLiteral(": ") + row.why;
                                                    return false;
                                                });
    return fault.isEmpty() ? unread : fault;
}

}  // namespace pd::exchange
