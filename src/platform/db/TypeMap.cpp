/*
 * Turns the type text of a column declaration into an ADO type code with a size, and sorts such
 * codes into broad kinds. columnTypeFromDecl answers from a per-thread table and asks typeOfDecl
 * for a text it does not find there. typeOfDecl compares the first word with the known type names
 * and leaves the rest to byAffinity, which looks for fragments anywhere in the text.
 */
#include "platform/db/TypeMap.h"

#include <QHash>
#include <QRegularExpression>

namespace pd::db {

namespace {

// Characters reported for a long text column.
constexpr int kLongTextSize = 536870910;
// The size of a text column declared without a usable length, and of one recognised only by its
// affinity.
constexpr int kDefaultTextSize = 255;

// SQLite's affinity rules for a declaration that names no known type.
ColumnType byAffinity(const QString& upper) {
    // The order of the tests decides when several fragments occur. INT comes first, as in SQLite,
    // so FLOATING POINT is an Integer because of the INT in POINT.
    if (upper.contains("INT")) return {adType::Integer, 0};
    if (upper.contains("CHAR") || upper.contains("CLOB") || upper.contains("TEXT"))
        return {adType::VarWChar, kDefaultTextSize};
    if (upper.isEmpty() || upper.contains("BLOB")) return {adType::LongVarBinary, 0};
    if (upper.contains("REAL") || upper.contains("FLOA") || upper.contains("DOUB"))
        return {adType::Double, 0};
    return {adType::Numeric, 0};
}

}  // namespace

namespace {

// For "text(50) collate nocase" the name is TEXT and the size 50; the whole declaration is put in
// upper case first, as the names below are.
ColumnType typeOfDecl(const QString& declared) {
    const QString upper = declared.trimmed().toUpper();
    // The type name is the first word, optionally followed by "(n)" or "(p, s)";
    // constraints and collations after it do not change the type.
    static const QRegularExpression re(
        R"(^([A-Z_][A-Z0-9_]*)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?)");
    const auto m = re.match(upper);
    // Reached by an empty declaration, or by one that does not begin with a letter or underscore.
    if (!m.hasMatch()) return byAffinity(upper);
    const QString name = m.captured(1);
    const bool hasSize = !m.captured(2).isEmpty();
    const int size = hasSize ? m.captured(2).toInt() : 0;

    // Whole names are compared and each stands in one test only, so the order of these tests is
    // free. They must all precede byAffinity, which would make SMALLINT, TINYINT and BIGINT plain
    // Integers.
    if (name == "SHORT" || name == "SMALLINT" || name == "INTEGER2") return {adType::SmallInt, 0};
    if (name == "LONG" || name == "INTEGER" || name == "INT" || name == "INTEGER4" ||
        name == "COUNTER" || name == "AUTOINCREMENT" || name == "IDENTITY" || name == "MEDIUMINT")
        return {adType::Integer, 0};
    if (name == "SINGLE" || name == "FLOAT4" || name == "IEEESINGLE") return {adType::Single, 0};
    if (name == "DOUBLE" || name == "FLOAT" || name == "FLOAT8" || name == "REAL" ||
        name == "NUMBER" || name == "IEEEDOUBLE")
        return {adType::Double, 0};
    if (name == "CURRENCY" || name == "MONEY") return {adType::Currency, 0};
    if (name == "DATETIME" || name == "DATE" || name == "TIME" || name == "TIMESTAMP")
        return {adType::Date, 0};
    if (name == "YESNO" || name == "BIT" || name == "BOOLEAN" || name == "LOGICAL" || name == "BOOL")
        return {adType::Boolean, 0};
    // Precision and scale are dropped: DECIMAL(10, 2) gives Numeric with size 0.
    if (name == "DECIMAL" || name == "NUMERIC" || name == "DEC") return {adType::Numeric, 0};
    if (name == "BYTE" || name == "TINYINT" || name == "INTEGER1") return {adType::UnsignedTinyInt, 0};
    if (name == "BIGINT") return {adType::BigInt, 0};
    if (name == "GUID" || name == "UNIQUEIDENTIFIER") return {adType::GUID, 0};
    // TEXT(0), or a length too large for an int (toInt then gives 0), falls back to the default
    // size.
    if (name == "TEXT" || name == "VARCHAR" || name == "CHAR" || name == "NVARCHAR" ||
        name == "NCHAR" || name == "CHARACTER" || name == "STRING" || name == "ALPHANUMERIC" ||
        name == "NTEXT" || name == "VARYING")
        return {adType::VarWChar, hasSize && size > 0 ? size : kDefaultTextSize};
    if (name == "MEMO" || name == "LONGTEXT" || name == "LONGCHAR" || name == "NOTE" || name == "CLOB")
        return {adType::LongVarWChar, kLongTextSize};
    // Unlike a text, a declared size of 0 is kept here.
    if (name == "BINARY" || name == "VARBINARY")
        return {adType::Binary, hasSize ? size : 510};
    if (name == "BLOB" || name == "IMAGE" || name == "LONGBINARY" || name == "OLEOBJECT" ||
        name == "GENERAL")
        return {adType::LongVarBinary, 0};
    // The parsed size is lost on this path: VARCHAR2(20) is no known name and becomes a VarWChar
    // of 255 through its CHAR.
    return byAffinity(upper);
}

}  // namespace

ColumnType columnTypeFromDecl(const QString& declared) {
    // A schema declares few distinct types: each is worked out once per thread.
    thread_local QHash<QString, ColumnType> known;
    const auto it = known.constFind(declared);
    if (it != known.constEnd()) return it.value();
    const ColumnType type = typeOfDecl(declared);
    // A full table drops nothing; further declarations are simply worked out on each call. The key
    // is the text as given, so "text" and "TEXT" take two places.
    if (known.size() < 1024) known.insert(declared, type);
    return type;
}

QString typeKind(int t) {
    switch (t) {
    case adType::SmallInt: case adType::Integer: case adType::Single: case adType::Double:
    case adType::Currency: case adType::Decimal: case adType::TinyInt:
    case adType::UnsignedTinyInt: case adType::UnsignedSmallInt: case adType::UnsignedInt:
    case adType::BigInt: case adType::UnsignedBigInt: case adType::Numeric:
        return QStringLiteral("NUMBER");
    case adType::Date: case adType::DBDate: case adType::DBTime: case adType::DBTimeStamp:
        return QStringLiteral("DATE");
    case adType::Char: case adType::WChar: case adType::VarChar: case adType::LongVarChar:
    case adType::VarWChar: case adType::LongVarWChar:
        return QStringLiteral("STRING");
    // Boolean, GUID and the binary types end here, as does any code not listed.
    default:
        return QStringLiteral("OTHER");
    }
}

}  // namespace pd::db
