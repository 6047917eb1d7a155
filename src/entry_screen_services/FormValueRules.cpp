/*
 * Decides whether a value may stand in a column of a form's table and words the refusal for the
 * user. A FormValueRules is built for one table on the working connection; fault() then weighs the
 * column's type, the entry box of the column or of its row, and the kind of the row's district.
 * The boxes come from process-wide sources behind one mutex, and a generation counter tells each
 * FormValueRules when to drop the boxes it keeps. firstRefusedValue runs fault() over a recordset
 * and names the refused row; refusedValueWords and savedButNotChecked make the message from its
 * result.
 */
#include "entry_screen_services/FormValueRules.h"

#include "entry_screen_services/FormTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/VariantDetail.h"
#include "platform/runtime/VbError.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

namespace pd {

namespace {

// As function-local statics, this lock and the two holders of sources below are built at first
// use, so a registration that runs during static initialisation finds them ready.
QMutex& sourceLock() {
    static QMutex m;
    return m;
}
EntryBoxSource& source() {
    static EntryBoxSource s;
    return s;
}
std::vector<EntryBoxSource>& registeredSources() {
    static std::vector<EntryBoxSource> sources;
    return sources;
}
// Counts the sources set, so that an answer kept from one is not taken for another's.
std::atomic<unsigned> sourceGeneration{0};

bool isIntegral(double d) { return std::isfinite(d) && d == std::trunc(d); }

// The most digits and decimals a column takes in the box: a box the user
// types in takes its own; a box that only shows a computed value, and any
// column without a box, the type's digits and any decimals.
std::optional<int> widthIn(const db::FieldInfo& field, const std::optional<EntryBox>& box) {
    if (!isWidthLimitedColumn(field.type)) return std::nullopt;
    // A typed box that names no maxDigits falls through to the type's width, such as 15 digits for
    // a Double.
    if (box && box->typed && box->maxDigits) return *box->maxDigits;
    return typeWidth(field.type);
}
std::optional<int> decimalsIn(const db::FieldInfo& field, const std::optional<EntryBox>& box) {
    if (!isWidthLimitedColumn(field.type)) return std::nullopt;
    // No value means that any number of decimals passes: unlike the digits, the decimals have no
    // limit that comes from the type.
    return box && box->typed ? box->maxDecimals : std::nullopt;
}

}  // namespace

// 1e0 to 1e22 are exact doubles, the same values std::pow gives for them.
double powerOfTen(int n) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kCount = static_cast<int>(std::size(kPowers));
    // Exponents the list lacks, below 0 or above 22, go through std::pow.
    return n >= 0 && n < kCount ? kPowers[n] : std::pow(10.0, n);
}

QString shortValueText(const Variant& v) {
    QString text;
    if (v.isNumeric() && v.type() != VarType::Boolean && !std::isfinite(v.rawNumber()))
        text = std::isnan(v.rawNumber()) ? QStringLiteral("NaN") : v.rawNumber() < 0 ? QStringLiteral("-Infinity")
                                                                                      : QStringLiteral("Infinity");
    else
        text = vb::strOrEmpty(v);
    // A Double whose runtime text is another number is written exactly.
    if (v.type() == VarType::Double && std::isfinite(v.rawNumber()) && text.toDouble() != v.rawNumber()) {
        // The sum 0.1 + 0.2 reads "0.3" in 15 digits, which is another number, so it is written as
        // 0.30000000000000004. The shortest exact text of a double takes at most 24 characters, so
        // the buffer cannot run out.
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, v.rawNumber());
        text = QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer)).toUpper();
    }
    // The three dots count towards the limit, so a cut text is exactly kQuotedValueLength
    // characters long.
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
    // Whole-number columns are not among these, so widthIn and decimalsIn set no limit for them.
    return t == a::Numeric || t == a::Decimal || t == a::Double || t == a::Single || t == a::Currency;
}

// Takes blanks at both ends, one sign, and digits with at most one point. " -.5 " and "5." pass;
// "1e3", "1,000", "- 5" and a lone "." do not, the last because at least one digit is needed.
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
    // Only a number that the runtime wrote with an exponent is rewritten below; strings, Booleans
    // and numbers already in plain form keep their text.
    if (!v.isNumeric() || v.type() == VarType::Boolean || !text.contains(QLatin1Char('E'))) return text;
    const double d = v.rawNumber();
    if (!std::isfinite(d)) return text;
    // The runtime's 15 significant digits (7 for a Single), written out.
    const int significant = v.type() == VarType::Single ? 7 : 15;
    // For 1.5E-07 the exponent is -7 and the decimals are 14 + 7 = 21, which gives
    // 0.000000150000000000000 and, with its end zeros taken off, 0.00000015. For 1E+20 the
    // decimals would be negative and are held at 0.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(d))));
    const int decimals = std::max(0, significant - 1 - exponent);
    QString out = QString::number(d, 'f', decimals);
    // Zeros are taken off only where there is a point; without this test 100000000000000000000
    // would shrink to 1.
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0'))) out.chop(1);
        if (out.endsWith(QLatin1Char('.'))) out.chop(1);
    }
    return out;
}

// Gives the digits before the decimal point, cut towards zero and never rounded up: 99999.99 gives
// "99999". Null and empty count as "0". Strings, Booleans and numbers that are not finite go by
// their text, up to its first point.
QString plainIntegerPart(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    if (v.isNumeric() && v.type() != VarType::Boolean && std::isfinite(v.rawNumber())) {
        const double whole = std::trunc(v.rawNumber());
        const QString digits = QString::number(std::fabs(whole), 'f', 0);
        // The sign is read from the value and not from its whole part, so -0.5 gives "-0". A
        // caller that counts digits has to leave the minus sign out, as fault() does.
        return std::signbit(v.rawNumber()) ? QLatin1Char('-') + digits : digits;
    }
    const QString text = plainDecimalText(v);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// A number has more than n decimals only if neither its shortest exact text nor the runtime's
// rounded text keeps to n. With n = 2, 0.30000000000000004 passes, because the runtime's text is
// "0.3". Strings, Booleans and numbers that are not finite answer false.
bool hasMoreDecimalsThan(const Variant& number, int n) {
    if (!number.isNumeric() || number.type() == VarType::Boolean) return false;
    const double d = number.rawNumber();
    if (!std::isfinite(d)) return false;
    // A whole number has no decimals, however it is written.
    if (n >= 0 && d == std::trunc(d)) return false;
    // A Double that is the nearest one to a decimal k / 10^n of at most 15
    // digits has at most n places in both texts: the shortest text has no
    // more digits than that decimal, and the runtime's 15 significant digits
    // give that decimal again. Most numbers are settled here, without a text.
    if (number.type() != VarType::Single && n >= 0 && n <= 15) {
        static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double scale = kScale[n];
        // For 12.34 and n = 2, k is 1234, and 1234 / 100 gives the same double again, so the
        // number fits. For 12.345, k is a whole number whose hundredth is another double, and the
        // texts below decide.
        const double k = std::nearbyint(d * scale);
        if (std::fabs(k) < 1e15 && k / scale == d) return false;
    }
    // The shortest text that reads back as the same number.
    char buffer[64];
    // A Single is shortened as a float: 0.1 held in a Single and widened to a double would read
    // 0.10000000149011612 and seem to have 17 decimals.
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
    // A shortest text with an exponent is not judged here: "1e-07" has no point and would count as
    // having no decimals. The runtime's text, written out plainly, decides for it.
    if (shortest.find_first_of("eE") == std::string_view::npos && decimalsIn(shortest) <= n) return false;
    const QByteArray runtime = plainDecimalText(number).toLatin1();
    return decimalsIn(std::string_view(runtime.constData(), static_cast<std::size_t>(runtime.size()))) > n;
}

// A source set here answers alone: while it holds a function, entryBoxOf does not ask the
// registered ones. Setting an empty source lets them answer again.
void setEntryBoxSource(EntryBoxSource s) {
    QMutexLocker lock(&sourceLock());
    source() = std::move(s);
    ++sourceGeneration;
}

void registerEntryBoxes(EntryBoxSource s) {
    QMutexLocker lock(&sourceLock());
    // Sources are asked in the order they were registered and the first box found is taken, so an
    // earlier registration wins for a column that two of them know.
    registeredSources().push_back(std::move(s));
    ++sourceGeneration;
}

std::optional<EntryBox> entryBoxOf(const QString& table, const QString& column) {
    QMutexLocker lock(&sourceLock());
    // The source runs while the lock is held, and so do the registered ones below. QMutex is not
    // recursive by default, so a source must not call entryBoxOf or register another source, or
    // the thread would wait for itself.
    if (source()) return source()(table, column);
    for (const EntryBoxSource& registered : registeredSources())
        if (std::optional<EntryBox> box = registered(table, column)) return box;
    return std::nullopt;
}

bool entryTakesMinusSign(const QString& table, const QString& column) {
    const std::optional<EntryBox> box = entryBoxOf(table, column);
    // A column without a box takes a minus sign, since no window restricts it.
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

// Judges whole-number columns only. For such a column 2.5 and the text "2.50" are refused, while
// "2.00" passes because its value is whole. A text that is not a plain decimal, such as "1e1" or
// "abc", gets no answer here and is left to the conversion in fault().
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

namespace {

// A whole number held by a key value (a number or its digits), as text; ""
// for anything else.
QString wholeText(const Variant& v) {
    if (v.isNumeric() && v.type() != VarType::Boolean) {
        const double d = v.rawNumber();
        return std::isfinite(d) && std::trunc(d) == d ? QString::number(static_cast<qint64>(d)) : QString();
    }
    if (!v.isString()) return QString();
    bool ok = false;
    const qint64 n = v.rawString().trimmed().toLongLong(&ok);
    // The number is written anew, so that " 01", "1" and 1.0 all give "1" and build the same
    // directory key whichever type the column or the file holds.
    return ok ? QString::number(n) : QString();
}

}  // namespace

FormValueRules::FormValueRules(db::Connection& working, const QString& tableName)
    : m_table(tableName), m_entries(entryFieldsOf(working, tableName)) {
    // The directory is read here, on the working connection, where a box of
    // the table answers by the kind of the row's district: the checks of the
    // rows may run on another thread.
    bool byKind = false;
    for (const db::ColumnInfo& c : db::Catalog(&working).columns(tableName)) {
        const std::optional<EntryBox>& b = box(c.name);
        if (b && b->answersOfDistrictKind) byKind = true;
    }
    // Where no column's answers depend on the kind of district, the directory is not read and
    // m_districtKinds stays empty.
    if (!byKind) return;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, DISTRICT_TYPE FROM OVM_LEAS WHERE "
                           "SCHOOL_ID = 0 ORDER BY FISCAL_YEAR"),
            working);
    for (; !rs.EOF(); rs.moveNext()) {
        const QString district = wholeText(rs.field(0).value()) + QLatin1Char('/') + wholeText(rs.field(1).value());
        const Variant type = rs.field(3).value();
        const QString kind = type.isNull() ? QString() : type.toString().trimmed().toUpper();
        // Each row is kept under its year and again under the district alone. As the rows come in
        // order of year, the second entry ends with the latest one: rows of 2019 and 2020 for
        // county 1, district 500 leave 1/500/2019, 1/500/2020 and 1/500, the last with the kind of
        // 2020.
        m_districtKinds.insert(district + QLatin1Char('/') + wholeText(rs.field(2).value()), kind);
        m_districtKinds.insert(district, kind);
    }
}

// There are three outcomes to tell apart: a kind, an empty text (the directory has the district
// but no type for it) and no value (it has no such district). A row of the very year wins even
// when its type is empty; the latest year stands in only where that year has no row.
std::optional<QString> FormValueRules::districtKindOf(const RowValues& row) const {
    const QString district = wholeText(row(QStringLiteral("COUNTY_ID"))) + QLatin1Char('/') +
                             wholeText(row(QStringLiteral("SCHOOL_DISTRICT_ID")));
    const auto ofYear = m_districtKinds.constFind(district + QLatin1Char('/') + wholeText(row(QStringLiteral("FISCAL_YEAR"))));
    if (ofYear != m_districtKinds.constEnd()) return *ofYear;
    const auto latest = m_districtKinds.constFind(district);
    if (latest != m_districtKinds.constEnd()) return *latest;
    return std::nullopt;
}

// Needs a box that has answersOfDistrictKind; both callers test for it first. gap may be null and
// is written only on the fallback to the answers of every kind, so a caller that passes in an
// empty text sees from it whether the fallback was taken.
QStringList FormValueRules::answersOfRowsKind(const EntryBox& b, const RowValues& row, QString* gap) const {
    const std::optional<QString> kind = districtKindOf(row);
    if (kind && !kind->isEmpty()) {
        const QStringList ofKind = b.answersOfDistrictKind(*kind);
        if (!ofKind.isEmpty()) return ofKind;
    }
    // The directory tells no kind that has answers: the value is held to
    // those of every kind, and the directory's gap is said.
    if (gap) {
        const QString district = QStringLiteral("the district ") + wholeText(row(QStringLiteral("SCHOOL_DISTRICT_ID"))) +
                                 QStringLiteral(" of county ") + wholeText(row(QStringLiteral("COUNTY_ID")));
        *gap = !kind          ? QStringLiteral("the directory holds no row of ") + district
               : kind->isEmpty() ? QStringLiteral("the directory's row of ") + district + QStringLiteral(" has no DISTRICT_TYPE")
                                 : QStringLiteral("the directory gives ") + district + QStringLiteral(" the DISTRICT_TYPE ") +
                                       *kind + QStringLiteral(", for which the window offers no answers");
    }
    return b.answers;
}

bool FormValueRules::answersByDistrictKind(const QString& column) const {
    const std::optional<EntryBox>& b = box(column);
    return b && b->answersOfDistrictKind;
}

// Runs the same choice of answers as fault() but keeps only the gap, so that a value accepted on
// the wider list can still be reported with the reason. It is empty when the district's kind is
// known and has answers, or when no row is given.
QString FormValueRules::directoryGap(const QString& column, const RowValues& row) const {
    const std::optional<EntryBox>& b = box(column);
    if (!b || !b->answersOfDistrictKind || !row) return QString();
    QString gap;
    answersOfRowsKind(*b, row, &gap);
    if (gap.isEmpty()) return QString();
    return m_table + QStringLiteral(": ") + gap + QStringLiteral("; its rows' ") + column +
           QStringLiteral(" was held to the answers the window gives some kind of district (") +
           b->answers.join(QStringLiteral(", ")) + QStringLiteral(").");
}

bool FormValueRules::isEntry(const QString& column) const { return m_entries.contains(column); }

bool FormValueRules::hasChoices(const QString& column) const {
    // Goes by the box's general answers, not by those it gives for one kind of district.
    const std::optional<EntryBox>& b = box(column);
    return b && !b->answers.isEmpty();
}

// Finds a column's box through two caches: m_boxes by name and, in front of it, m_seen by the
// address of the name's text, which spares hashing the name for every value of a large table. The
// reference returned holds only until a later call adds a column or sees a new source. The caches
// change here without a lock, although the method is const, so one object serves one thread at a
// time.
const std::optional<EntryBox>& FormValueRules::box(const QString& column) const {
    // A source set or registered since the last call may give other boxes, so both caches are
    // emptied together; m_seen points into m_boxes and must not outlive its entries.
    if (m_boxesOf != sourceGeneration.load()) {
        m_boxes.clear();
        m_seen.fill(Seen{});
        m_boxesOf = sourceGeneration.load();
    }
    // A name asked again (the same column of the next row) is found by where
    // its text is held: the entry holds that text, so no other text is held
    // there while it is kept.
    Seen& seen = m_seen[(reinterpret_cast<std::uintptr_t>(column.constData()) >> 4) % m_seen.size()];
    if (seen.box && seen.name.constData() == column.constData() && seen.name.size() == column.size()) return *seen.box;
    auto known = m_boxes.constFind(column);
    if (known == m_boxes.constEnd()) {
        // A column without a box is kept too, as an empty optional, so the sources are not asked
        // about it again for every row.
        known = m_boxes.insert(column, entryBoxOf(m_table, column));
        m_seen.fill(Seen{});  // an insert may move the boxes kept
    }
    // Filled in only now, after a possible insert, so that the pointer is to the box where it
    // finally lies. Two names that fall in the same slot replace each other and are still found
    // through m_boxes.
    m_seen[(reinterpret_cast<std::uintptr_t>(column.constData()) >> 4) % m_seen.size()] = Seen{column, &*known};
    return *known;
}

std::optional<EntryBox> FormValueRules::boxIn(const QString& column, const RowValues& row) const {
    std::optional<EntryBox> own;
    // The reference may point into own, so the box is copied into the result before own goes out
    // of scope.
    return boxIn(column, row, own);
}

// own is the caller's storage for a box made for this one row. The reference returned points
// either into it or into the cache, so own has to live as long as the reference is used. Where
// inRow gives no box for the row, the column's box holds.
const std::optional<EntryBox>& FormValueRules::boxIn(const QString& column, const RowValues& row,
                                                     std::optional<EntryBox>& own) const {
    const std::optional<EntryBox>& b = box(column);
    if (b && b->inRow && row)
        if ((own = b->inRow(row))) return own;
    return b;
}

bool FormValueRules::boxVariesByRow(const QString& column) const {
    const std::optional<EntryBox>& b = box(column);
    return b && b->inRow;
}

std::optional<int> FormValueRules::widthLimit(const db::FieldInfo& field, const RowValues& row) const {
    return widthIn(field, boxIn(field.name, row));
}

std::optional<int> FormValueRules::decimalsLimit(const db::FieldInfo& field, const RowValues& row) const {
    return decimalsIn(field, boxIn(field.name, row));
}

// Pairs columns and keys by position and ignores the surplus of the longer list; keys set earlier
// are dropped. A key that is just the column's name is not kept, so that a message does not give
// the same name twice. The names are stored in upper case because valueIn looks them up that way.
void FormValueRules::setFileKeys(const QStringList& columns, const QStringList& keys) {
    m_fileKeys.clear();
    for (qsizetype i = 0; i < columns.size() && i < keys.size(); ++i)
        if (keys[i].trimmed().compare(columns[i], Qt::CaseInsensitive) != 0)
            m_fileKeys.insert(columns[i].toUpper(), keys[i].trimmed());
}

bool FormValueRules::typedInBox(const QString& column, const RowValues& row) const {
    const std::optional<EntryBox> b = boxIn(column, row);
    return b && b->typed;
}

QString FormValueRules::valueOf(const db::FieldInfo& field, const Variant& value, const RowValues& row) const {
    return valueIn(field, value, boxIn(field.name, row));
}

// Names a value by what the reader has in front of them. With line A-1, file key F12 and column X
// it says: line A-1 (the file's F12, X). Without a line it says: F12 (X). With m_windowWords and
// no file key the column's name is left out and only line A-1 remains.
QString FormValueRules::valueIn(const db::FieldInfo& field, const Variant& value, const std::optional<EntryBox>& b) const {
    const QString line = b ? b->line : QString();
    const QString key = m_fileKeys.value(field.name.toUpper());
    QString named;
    if (!line.isEmpty() && m_windowWords && key.isEmpty())
        named = QStringLiteral("line ") + line;
    else if (!line.isEmpty())
        named = QStringLiteral("line ") + line + QStringLiteral(" (") +
                (key.isEmpty() ? QString() : QStringLiteral("the file's ") + key + QStringLiteral(", ")) + field.name +
                QLatin1Char(')');
    else
        named = key.isEmpty() ? field.name : key + QStringLiteral(" (") + field.name + QLatin1Char(')');
    return QStringLiteral("the value ") + quotedValue(value) + QStringLiteral(" of ") + named;
}

// Returns the first reason why the value may not stand in the column, or an empty text when it
// may. The tests run from the type to the box: whole number, conversion, text length, date range,
// finite number, digits, decimals, minus sign, answers. Null and empty values pass. Without a row,
// the column's own box and its general answers are used.
QString FormValueRules::fault(const db::FieldInfo& field, const Variant& value, const RowValues& row) const {
    if (value.isNull() || value.isEmpty()) return QString();
    // The value's box: its row's, where the row is given (the column's own
    // box is not copied for each value).
    std::optional<EntryBox> rowsBox;
    const std::optional<EntryBox>& b = boxIn(field.name, row, rowsBox);
    const bool inBox = b && b->typed;
    const std::optional<int> limit = widthIn(field, b);
    const auto theValue = [&] { return valueIn(field, value, b); };
    // A whole-number column's box is said in its own words too.
    if (!fractionFault(field, value).isEmpty())
        return theValue() + (inBox ? QStringLiteral(" is not a whole number; its box takes whole numbers only.")
                                   : QStringLiteral(" is not a whole number."));
    // The fraction was tested on the value as given; most tests from here on read the converted
    // value, as the column would hold it.
    Variant typed;
    try {
        // A conversion that throws becomes a refusal in words, so one bad value does not end the
        // check of a whole table with an error.
        typed = db::detail::coerceTo(value, db::ColumnType{field.type, field.definedSize});
    } catch (const std::exception&) {
        return QStringLiteral("the value ") + quotedValue(value) + QStringLiteral(" does not fit the column ") + field.name +
               QLatin1Char('.');
    }
    // A definedSize of 0 sets no limit. The length is counted in QString's UTF-16 units, so a
    // character outside the basic plane counts as two.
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
    // A value of a box of answers is one of them: a number by its value, a
    // text as it is written.
    // Where the answers are those of the kind of the row's district, the
    // row's district gives them.
    const auto answersFault = [&]() -> QString {
        if (!b || typed.isNull()) return QString();
        const bool byKind = b->answersOfDistrictKind && row;
        QString gap;
        const QStringList answers = byKind ? answersOfRowsKind(*b, row, &gap) : b->answers;
        // A box without a list of answers takes any value that passed the other tests.
        if (answers.isEmpty()) return QString();
        const bool given = std::any_of(answers.begin(), answers.end(), [&](const QString& answer) {
            if (!typed.isString()) return typed.rawNumber() == answer.toDouble();
            return typed.rawString() == answer;
        });
        if (given) return QString();
        // The answers said are the row's: those its district's kind takes,
        // or those of every kind where the directory does not tell the kind.
        return theValue() + QStringLiteral(" is none of the answers its window gives (") +
               answers.join(QStringLiteral(", ")) +
               (gap.isEmpty() ? QString() : QStringLiteral(": those of every kind of district, as ") + gap) +
               QStringLiteral(").");
    };
    // Digits, decimals and sign mean nothing for other column types, so only the list of answers
    // is left to test for them.
    if (!isNumberColumn(field.type) || typed.isNull()) return answersFault();
    const double d = typed.rawNumber();
    if (!std::isfinite(d) || (value.isNumeric() && !std::isfinite(value.rawNumber())))
        return theValue() + QStringLiteral(" is not a finite number.");
    // Well inside the limit the text need not be made: only a value within a
    // rounding of the limit's power of ten, or above it, is measured.
    const bool clearlyFits = limit && std::fabs(d) < powerOfTen(*limit) * (1 - 1e-9);
    // With a limit of 5 the bound is 99999.9999. So 1234 is passed without making a text,
    // 99999.99995 is measured and passes with the 5 digits of "99999", and 100000 is refused with
    // 6.
    if (limit && isWidthLimitedColumn(field.type) && !clearlyFits) {
        const QString whole = plainIntegerPart(typed);
        const qsizetype digits = whole.size() - (whole.startsWith(QLatin1Char('-')) ? 1 : 0);
        if (digits > *limit) {
            // A limit of the box's own is said in the box's words.
            const bool ofBox = inBox && b->maxDigits && *b->maxDigits == *limit;
            return theValue() + QStringLiteral(" has more than ") + QString::number(*limit) +
                   QLatin1String(*limit == 1 ? " digit" : " digits") + QStringLiteral(" before its decimal point") +
                   (ofBox ? QStringLiteral("; its box takes ") + QString::number(*limit) + QStringLiteral(" at most.")
                          : QStringLiteral("."));
        }
    }
    // Only a typed box with maxDecimals gets here. For a limit of 0 the message says "not a whole
    // number", as "more than 0 digits" would read oddly.
    if (const std::optional<int> decimals = decimalsIn(field, b); decimals && hasMoreDecimalsThan(typed, *decimals))
        return theValue() + (*decimals == 0 ? QStringLiteral(" is not a whole number; its box takes whole numbers only.")
                                            : QStringLiteral(" has more than ") + QString::number(*decimals) +
                                                  QLatin1String(*decimals == 1 ? " digit" : " digits") +
                                                  QStringLiteral(" after its decimal point; its box takes ") +
                                                  QString::number(*decimals) + QStringLiteral(" at most."));
    // The sign is refused only in a column that TABLE_INFO lists as an entry and whose box takes
    // no minus sign; a computed column may be negative.
    if (d < 0 && isEntry(field.name) && b && !b->takesMinusSign)
        return theValue() + QStringLiteral(" is negative; its box takes no minus sign.");
    // The answers come last, so that a number with too many digits or a wrong sign is told that
    // reason and not the list of answers.
    return answersFault();
}

// A value typed in a box can be corrected there; any other value is renewed by saving the form.
// With CheckStep::Save the save is itself the check, so that advice ends after one step, while
// CheckSave gives: Save the form again, then Check/Save again.
QString refusalAdvice(bool inBox, formstatus::CheckStep step) {
    const QString again = step == formstatus::CheckStep::Save ? QStringLiteral(", then Save again.")
                                                               : QStringLiteral(", then Check/Save again.");
    if (inBox) return QStringLiteral("Type a value its box takes") + again;
    return step == formstatus::CheckStep::Save ? QStringLiteral("Save the form again.")
                                                : QStringLiteral("Save the form again") + again;
}

QStringList rowKeyBeyondLea(db::Connection& working, const QString& table) {
    QStringList keys;
    // The rows of such a form are told apart by their school first.
    if (formtables::rowsSpanSchools(table)) keys << QStringLiteral("SCHOOL_ID");
    for (const QString& k : db::Catalog(&working).rowKey(table))
        if (!QStringList{"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID"}.contains(
                k, Qt::CaseInsensitive))
            keys << k;
    // The columns of the LEA, year and period are left out because they do not tell rows of one
    // form apart. The school is the exception, put in front above for forms whose rows span
    // schools.
    return keys;
}

namespace {
// Unlike the box sources, this map and childCaptions have no lock, so registrations belong before
// any other thread names rows. Tables are stored in upper case, which makes the lookups ignore
// letter case.
QHash<QString, std::function<RowKeyWords()>>& rowWordsByTable() {
    static QHash<QString, std::function<RowKeyWords()>> byTable;
    return byTable;
}
}  // namespace

void registerRowWords(const QString& table, std::function<RowKeyWords()> words) {
    // A second registration for the same table replaces the first.
    rowWordsByTable().insert(table.toUpper(), std::move(words));
}

namespace {
QHash<QString, QString>& childCaptions() {
    static QHash<QString, QString> byTable;
    return byTable;
}
}  // namespace

void registerChildRowsCaption(const QString& table, const QString& caption) {
    childCaptions().insert(table.toUpper(), caption);
}

// A table without a caption is called by its own name.
QString childRowsCaptionOf(const QString& table) { return childCaptions().value(table.toUpper(), table); }

RowKeyWords rowWordsOf(const QString& table) {
    const auto known = rowWordsByTable().constFind(table.toUpper());
    // The registered function is called at each lookup to make the words. An unknown table, or one
    // registered with an empty function, gives an empty RowKeyWords, which rowInWindowWords tests
    // before use.
    return known == rowWordsByTable().constEnd() || !*known ? RowKeyWords{} : (*known)();
}

// Turns the row's keys into words, each by the first way that works: a name from the directory,
// the form's own words, then the bare column and value. A result might read: row of Hill School,
// LINE_NO = 3. It is empty when no key has anything to say, as for the LEA's only row.
QString rowInWindowWords(db::Connection& working, const QStringList& keys, const RowValues& row, const RowKeyWords& words) {
    const auto isKey = [&](const char* name) { return keys.contains(QString::fromLatin1(name), Qt::CaseInsensitive); };
    QStringList named;
    for (const QString& k : keys) {
        const Variant v = row(k);
        // The name of the district of residence already tells its county, so the county is not
        // named beside it.
        if (k.compare(QLatin1String("RES_COUNTY_ID"), Qt::CaseInsensitive) == 0 && isKey("RES_SCHOOL_DISTRICT_ID"))
            continue;
        if (k.compare(QLatin1String("SCHOOL_ID"), Qt::CaseInsensitive) == 0) {
            // A school's row by the school's name; the LEA's own (school 0) needs no words.
            if (!v.isNull() && !v.isEmpty() && v.toDouble() == 0) continue;
            const Variant name = working.scalar(
                QStringLiteral("SELECT SCHOOL_NAME FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                               "SCHOOL_ID = ? AND FISCAL_YEAR = ?"),
                {row(QStringLiteral("COUNTY_ID")), row(QStringLiteral("SCHOOL_DISTRICT_ID")), v, row(QStringLiteral("FISCAL_YEAR"))});
            if (!name.isNull() && !name.isEmpty() && !vb::strOrEmpty(name).trimmed().isEmpty()) {
                named << vb::strOrEmpty(name).trimmed();
                continue;
            }
        }
        if (k.compare(QLatin1String("RES_SCHOOL_DISTRICT_ID"), Qt::CaseInsensitive) == 0) {
            // Several rows may carry the district's name, one for each school. The lowest
            // SCHOOL_ID is taken, which is the district's own row where it has one with school 0.
            const Variant name = working.scalar(
                QStringLiteral("SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND "
                               "FISCAL_YEAR = ? ORDER BY SCHOOL_ID LIMIT 1"),
                {v, row(QStringLiteral("FISCAL_YEAR"))});
            if (!name.isNull() && !name.isEmpty() && !vb::strOrEmpty(name).trimmed().isEmpty()) {
                named << QStringLiteral("the district of residence ") + vb::strOrEmpty(name).trimmed();
                continue;
            }
        }
        if (words)
            if (const std::optional<QString> w = words(working, k, v, row)) {
                // An empty text from the form's words means that the key is to stay unsaid; no
                // value at all means that they do not know the key, and it falls through to the
                // plain form below.
                if (!w->isEmpty()) named << *w;
                continue;
            }
        named << k + QStringLiteral(" = ") + shortValueText(v);
    }
    return named.isEmpty() ? QString() : QStringLiteral("row of ") + named.join(QStringLiteral(", "));
}

// Walks the rows until a value is refused and returns that one with its row's words. A recordset
// that is closed or empty gives nothing. The caller's position in the recordset is put back at the
// end.
std::optional<RefusedStoredValue> firstRefusedValue(db::Connection& working, const QString& table, db::Recordset& rows,
                                                    const RowKeyWords& words) {
    if (!rows.isOpen() || rows.recordCount() <= 0) return std::nullopt;
    // Built once for all rows, since its constructor reads TABLE_INFO and, for some tables, the
    // whole directory of districts.
    FormValueRules rules(working, table);
    rules.sayInWindowWords();
    std::vector<db::FieldInfo> fields;
    for (int i = 0; i < rows.fieldCount(); ++i) fields.push_back(rows.fieldInfo(i));
    const long at = rows.absolutePosition();
    // A value is held to the box of its row.
    const RowValues row = [&rows](const QString& column) { return rows.hasField(column) ? rows.value(column) : Variant::null(); };
    std::optional<RefusedStoredValue> refused;
    for (rows.moveFirst(); !refused && !rows.EOF(); rows.moveNext())
        for (int i = 0; i < rows.fieldCount() && !refused; ++i) {
            const db::FieldInfo& field = fields[static_cast<std::size_t>(i)];
            // row reads the record the recordset stands on. The row must therefore be checked and
            // named inside the loop, because moveNext still runs after a refusal and row would
            // then read the next record.
            const QString why = rules.fault(field, rows.field(i).value(), row);
            if (why.isEmpty()) continue;
            // A row is named by the keys that tell it from the LEA's other
            // rows, looked up only for the row that is refused.
            refused = RefusedStoredValue{table, rowInWindowWords(working, rowKeyBeyondLea(working, table), row, words), why,
                                         rules.typedInBox(field.name, row)};
        }
    // A position that is not positive names no row to go back to, so the recordset then stays
    // where the walk ended.
    if (at > 0) rows.setAbsolutePosition(at);
    return refused;
}

QString refusedValueWords(const RefusedStoredValue& refused, const QString& formTable) {
    // The caption is added only for a child table, whose rows the user sees apart from the form's
    // main ones. For a child with the caption Transfers the text begins: Transfers row of LINE_NO
    // = 3: followed by the reason. Where the row has no words, the caption is left out with them.
    const QString row =
        refused.row.isEmpty()
            ? QString()
            : (refused.table.compare(formTable, Qt::CaseInsensitive) == 0 ? QString()
                                                                           : childRowsCaptionOf(refused.table) + QLatin1Char(' ')) +
                  refused.row + QStringLiteral(": ");
    return row + refused.why;
}

QString savedButNotChecked(const RefusedStoredValue& refused, const QString& formTable, formstatus::CheckStep step) {
    // Both openings say first that the data was saved, so that the refusal is not taken for a lost
    // entry. The reason follows, and the advice stands on a line of its own.
    const QString said = step == formstatus::CheckStep::Save
                             ? QStringLiteral("The data was saved, but it is not recorded as checked: ")
                             : QStringLiteral("The data was saved, but it has not passed the edit check process: ");
    return said + refusedValueWords(refused, formTable) + QStringLiteral("\r\n") + refusalAdvice(refused.inBox, step);
}

}  // namespace pd
