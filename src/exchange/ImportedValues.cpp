#include "exchange/ImportedValues.h"

#include "entry_screen_services/FormTables.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/VariantDetail.h"
#include "platform/runtime/VbError.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace pd::exchange {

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

qsizetype firstNonUtf8Byte(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The length a lead byte gives and the bounds of its second byte
        // (no overlong form, no surrogate, nothing past U+10FFFF).
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) length = 3, low = 0xA0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) length = 3;
        else if (c == 0xED) length = 3, high = 0x9F;
        else if (c == 0xF0) length = 4, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        else if (c == 0xF4) length = 4, high = 0x8F;
        else return i;
        if (i + length > n || p[i + 1] < low || p[i + 1] > high) return i;
        for (int k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
        i += length;
    }
    return -1;
}

void SeenCells::see(db::StoredAs type, std::int64_t whole, double real, QByteArrayView text) {
    switch (type) {
    case db::StoredAs::Null:
        nulls = true;
        return;
    case db::StoredAs::Integer:
        integers = true;
        least = std::min(least, whole);
        most = std::max(most, whole);
        return;
    case db::StoredAs::Real:
        reals = true;
        if (!std::isfinite(real)) infinite = true;
        return;
    case db::StoredAs::Blob:
        blobs = true;
        return;
    case db::StoredAs::Text:
        texts = true;
        longestText = std::max(longestText, text.size());
        if (!beyondAscii && (text.contains('\0') || !isAsciiText(text))) beyondAscii = true;
        if (!notStoredDates && !isStoredDateText(text)) notStoredDates = true;
        return;
    }
}

namespace {

std::vector<db::FieldInfo> workingFields(db::Connection& working, const QString& table) {
    std::vector<db::FieldInfo> fields;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table) + QStringLiteral(" WHERE 1 <> 1"), working);
    for (int i = 0; i < rs.fieldCount(); ++i) fields.push_back(rs.fieldInfo(i));
    return fields;
}

// A whole number held by an id (a number or its digits), as text; "" for anything else.
QString idText(const Variant& v) {
    if (v.isNumeric() && v.type() != VarType::Boolean) {
        const double d = v.rawNumber();
        return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9e15 ? QString::number(static_cast<qint64>(d))
                                                                            : QString();
    }
    if (!v.isString()) return QString();
    bool ok = false;
    const qint64 n = v.rawString().trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QString leaKey(const Variant& county, const Variant& district, const Variant& school, const Variant& year) {
    return idText(county) + QLatin1Char('/') + idText(district) + QLatin1Char('/') + idText(school) + QLatin1Char('/') +
           idText(year);
}

}  // namespace

LeasWithoutForm::LeasWithoutForm(db::Connection& working, const QString& table, std::optional<std::int32_t> year) {
    const std::optional<formholders::Holders> held = formtables::rowsHeldTo(working, table);
    if (!held) return;
    m_holders = *held;
    db::Params p;
    QString sql = QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, SCHOOL_DISTRICT_NAME, "
                                 "SCHOOL_NAME, ") +
                  m_holders.undecided() + QStringLiteral(" FROM OVM_LEAS WHERE ") + m_holders.lacksForm();
    if (year) {
        sql += QStringLiteral(" AND FISCAL_YEAR = ?");
        p.push_back(Variant(*year));
    }
    db::Recordset rs;
    rs.open(sql, working, p);
    for (; !rs.EOF(); rs.moveNext()) {
        const bool own = idText(rs.field(2).value()) == QLatin1String("0");
        m_without.insert(leaKey(rs.field(0).value(), rs.field(1).value(), rs.field(2).value(), rs.field(3).value()),
                         {vb::strOrEmpty(rs.field(own ? 4 : 5).value()).trimmed(), rs.field(6).value().toLong() != 0});
    }
}

QString LeasWithoutForm::why(const Variant& county, const Variant& district, const Variant& school,
                             const Variant& year) const {
    if (m_without.isEmpty()) return QString();
    const auto at = m_without.constFind(leaKey(county, district, school, year));
    if (at == m_without.constEnd()) return QString();
    const QString c = idText(county), d = idText(district), s = idText(school);
    if (!at->undecided) return formholders::noSuchFormText(m_holders, c, d, s, at->name);
    return QStringLiteral("the LEA ") + c + QLatin1Char('-') + d + QLatin1Char('-') + s +
           (at->name.isEmpty() ? QString() : QStringLiteral(" (") + at->name + QLatin1Char(')')) +
           QStringLiteral(" may have no ") + m_holders.form + QStringLiteral(": the form is kept for ") + m_holders.words +
           QStringLiteral(", and the directory here leaves empty a fact of the LEA that decides it (an empty fact is no "
                          "proof either way).");
}

ImportedRowsChecker::ImportedRowsChecker(db::Connection& working, const QString& table, const ImportedRowsCheck& check)
    : m_table(table), m_check(check), m_fields(workingFields(working, table)), m_rules(working, table),
      m_key(db::Catalog(&working).rowKey(table)),
      // The rows of a form kept per school, and those of its child tables
      // kept by the main row's school, are of LEAs that have the form.
      m_withoutForm(working, table,
                    check.yearAndPeriod ? std::optional<std::int32_t>(check.yearAndPeriod->first) : std::nullopt) {
    if (check.windowWords) m_rules.sayInWindowWords();
}

QString eachImportedRowFault(db::Connection& file, db::Connection& working, const QString& table,
                             const ImportedRowsCheck& check, const std::function<bool(const RefusedRow&)>& refused) {
    return ImportedRowsChecker(working, table, check).eachFault(file, refused);
}

QString ImportedRowsChecker::eachFault(db::Connection& file, const std::function<bool(const RefusedRow&)>& refused) {
    const QString& table = m_table;
    const ImportedRowsCheck& check = m_check;
    SeenTable* const seen = check.seen;
    const QString quoted = db::detail::quoteIdent(table);
    const std::vector<db::FieldInfo>& fields = m_fields;
    FormValueRules& rules = m_rules;
    const QStringList& key = m_key;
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
    // measuring: positive, finite and well inside the width limit. A column
    // whose box differs from row to row is always measured, with its row.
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
        if (rules.hasChoices(f.name) || rules.boxVariesByRow(f.name)) continue;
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
    // The current row's values by column name, as its cells read.
    const RowValues rowValues = [&](const QString& name) {
        for (int c = 0; c < columns; ++c)
            if (st.columnName(c).compare(name, Qt::CaseInsensitive) == 0) return cell(c);
        return Variant::null();
    };
    // A row is named by its key, as the user finds it on the form; by its
    // place in the table when the table has no key.
    const auto rowNamed = [&] {
        QStringList named;
        for (const QString& k : key) named << k + QStringLiteral(" = ") + shortValueText(valueOf(k));
        return named.isEmpty() ? QStringLiteral("row ") + QString::number(rowNo)
                               : QStringLiteral("row with ") + named.join(QStringLiteral(", "));
    };
    while (!stopped && st.nextOrFailed(&failed)) {
        ++rowNo;
        if (!m_withoutForm.empty()) {
            const QString why = m_withoutForm.why(rowValues(QStringLiteral("COUNTY_ID")), rowValues(QStringLiteral("SCHOOL_DISTRICT_ID")),
                                                  rowValues(QStringLiteral("SCHOOL_ID")), rowValues(QStringLiteral("FISCAL_YEAR")));
            if (!why.isEmpty()) {
                // Its values are not read: the row does not go in, whatever they are.
                if (check.strayRowsLeftOut) continue;
                for (int c = 0; c < columns; ++c) row[static_cast<std::size_t>(c)] = cell(c);
                stopped = !refused(RefusedRow{.row = rowNamed(), .why = why, .value = valueOf, .strayLea = true});
                continue;
            }
        }
        // Each value is read only when it is not plainly within its column's
        // limits; a row is refused for its first value that does not fit.
        bool rowRefused = false;
        for (int i = 0; i < columns && !rowRefused; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const db::StoredAs type = st.storedAs(i);
            // The cell read once, for what was seen and for the limits.
            std::int64_t x = 0;
            double d = 0;
            QByteArrayView text;
            if (type == db::StoredAs::Integer) {
                x = st.int64At(i);
                d = static_cast<double>(x);
            } else if (type == db::StoredAs::Real) {
                d = st.doubleAt(i);
            } else if (type == db::StoredAs::Text) {
                text = st.textAt(i);
            }
            if (seen) seen->cells[at].see(type, x, d, text);
            if (!checked[at] || (type == db::StoredAs::Null && !recordKey[at])) continue;
            const db::FieldInfo& f = fields[static_cast<std::size_t>(fieldOf[at])];
            // A text is stored as its bytes are: one that is no UTF-8 would
            // be read, and stored, changed.
            if (type == db::StoredAs::Text && !isAsciiText(text)) {
                if (const qsizetype bad = firstNonUtf8Byte(text); bad >= 0) {
                    for (int c = 0; c < columns; ++c) row[static_cast<std::size_t>(c)] = cell(c);
                    rowRefused = true;
                    stopped = !refused(RefusedRow{
                        rowNamed(),
                        QStringLiteral("the text of ") + f.name + QStringLiteral(" is no UTF-8 text: its byte ") +
                            QString::number(bad + 1) + QStringLiteral(" (0x") +
                            QString::number(static_cast<unsigned char>(text[bad]), 16).toUpper().rightJustified(2, QLatin1Char('0')) +
                            QStringLiteral(") begins no character; it would be stored changed."),
                        rules.typedInBox(f.name, rowValues), valueOf});
                    continue;
                }
            }
            if (type == db::StoredAs::Integer || type == db::StoredAs::Real) {
                // A whole number of 32 bits is read as a Long, any other
                // number as a Double; a whole number has no decimals.
                const bool asLong = type == db::StoredAs::Integer && x >= std::numeric_limits<std::int32_t>::min() &&
                                    x <= std::numeric_limits<std::int32_t>::max();
                if ((asLong || f.type == db::adType::Double) && d >= 0 && d < plainBelow[at] &&
                    (!decimals[at] || (asLong && *decimals[at] >= 0) || !hasMoreDecimalsThan(Variant(d), *decimals[at])))
                    continue;
            } else if (type == db::StoredAs::Text && (plainTextUpTo[at] >= 0 || plainDates[at])) {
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
                                                             : rules.fault(f, row[at], rowValues);
            if (why.isEmpty()) continue;
            // The refused row is read whole: its message may name any value of it.
            for (int c = 0; c < columns; ++c) row[static_cast<std::size_t>(c)] = cell(c);
            rowRefused = true;
            stopped = !refused(RefusedRow{rowNamed(), why, rules.typedInBox(f.name, rowValues), valueOf});
        }
    }
    if (!stopped && failed) return QStringLiteral("the table ") + table + QStringLiteral(" cannot be read.");
    return QString();
}

QString ImportedRowsChecker::firstFault(db::Connection& file) {
    QString fault;
    const QString unread = eachFault(file, [&](const RefusedRow& row) {
        fault = m_table + QStringLiteral(", ") + row.row + QStringLiteral(": ") + row.why;
        return false;
    });
    return fault.isEmpty() ? unread : fault;
}

QStringList directoryGapsOf(db::Connection& file, db::Connection& working) {
    QStringList gaps;
    db::Recordset tables;
    tables.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), file);
    for (; !tables.EOF(); tables.moveNext()) {
        const QString table = tables.field(0).value().toString();
        // Only a table with a column whose answers are by kind reads the directory.
        QStringList byKind;
        db::Recordset columns;
        columns.open(QStringLiteral("SELECT name FROM pragma_table_info(?)"), file, {Variant(table)});
        for (; !columns.EOF(); columns.moveNext()) {
            const QString column = columns.field(0).value().toString();
            if (const std::optional<EntryBox> b = entryBoxOf(table, column); b && b->answersOfDistrictKind) byKind << column;
        }
        if (byKind.isEmpty() || !db::Catalog(&working).hasTable(table)) continue;
        const FormValueRules rules(working, table);
        const QString quoted = db::detail::quoteIdent(table);
        for (const QString& column : byKind) {
            db::Recordset districts;
            try {
                districts.open(QStringLiteral("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR FROM ") + quoted +
                                   QStringLiteral(" WHERE ") + db::detail::quoteIdent(column) + QStringLiteral(" IS NOT NULL"),
                               file);
            } catch (const VbError&) {
                continue;   // a table without the LEA's columns has no district to say anything of
            }
            for (; !districts.EOF(); districts.moveNext()) {
                const RowValues row = [&](const QString& name) {
                    return districts.hasField(name) ? districts.value(name) : Variant::null();
                };
                const QString gap = rules.directoryGap(column, row);
                if (!gap.isEmpty() && !gaps.contains(gap)) gaps << gap;
            }
        }
    }
    return gaps;
}

QString importedTableFault(db::Connection& file, db::Connection& working, const QString& table, SeenTable* seen) {
    return ImportedRowsChecker(working, table, {.seen = seen}).firstFault(file);
}

}  // namespace pd::exchange
