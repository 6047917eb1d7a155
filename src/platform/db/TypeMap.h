#pragma once
// Column types: the Jet type names used in the schema scripts (SHORT, LONG,
// SINGLE, DOUBLE, CURRENCY, DATETIME, TEXT(n), MEMO, YESNO, BYTE, COUNTER,
// DECIMAL, NUMERIC) and the ADO type codes and kinds the program reasons with.

#include <QString>

namespace pd::db {

namespace adType {
constexpr int SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7,
              Boolean = 11, Decimal = 14, TinyInt = 16, UnsignedTinyInt = 17, UnsignedSmallInt = 18,
              UnsignedInt = 19, BigInt = 20, UnsignedBigInt = 21, GUID = 72, Binary = 128, Char = 129,
              WChar = 130, Numeric = 131, DBDate = 133, DBTime = 134, DBTimeStamp = 135,
              VarChar = 200, LongVarChar = 201, VarWChar = 202, LongVarWChar = 203,
              VarBinary = 204, LongVarBinary = 205;
}

struct ColumnType {
    int adoType = adType::VarWChar;
    int definedSize = 0;  // characters, for TEXT(n)
};

// Maps a declared column type ("TEXT(50) COLLATE NOCASE", "LONG", "integer", "")
// to its ADO type code. Unknown or empty declarations map to the SQLite affinity
// (INTEGER -> Integer, REAL -> Double, TEXT -> VarWChar, BLOB -> LongVarBinary).
ColumnType columnTypeFromDecl(const QString& declared);

// "NUMBER", "DATE", "STRING" or "OTHER" for an ADO type code.
QString typeKind(int adoType);

}  // namespace pd::db
