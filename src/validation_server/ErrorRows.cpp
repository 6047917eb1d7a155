/*
 * Builds the in-memory row set in which rule procedures collect their findings, and runs those
 * procedures. A row is added with its line, caption and call context, then given its message, and
 * last the keys of the row under test, which also saves it. These steps act on the error set's
 * current row, so they must finish before the next row is added. When a trapped rule body fails,
 * the failure itself becomes one more row after those already found.
 */
#include "validation_server/ErrorRows.h"

#include "validation_server/modGeneralRoutines.h"

#include <exception>

namespace pd::srv::validation {

namespace {

db::FieldInfo integerField(const char* name) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = db::adType::Integer;
    return f;
}

db::FieldInfo textField(const char* name, int width) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = db::adType::VarWChar;
    f.definedSize = width;
    return f;
}

// Strips spaces only; tabs and other white space stay, unlike with QString::trimmed. A text of
// blanks gives an empty string, because the second loop stops at b.
QString trimmedBlanks(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

struct KeyPair {
    const char* errorField;
    const char* rowColumn;
};
// Both key copying functions walk this table, so a pair added here also needs its field in
// ValidationErrorRowFields.
constexpr KeyPair kKeys[] = {
    {"FiscalYear", "Fiscal_Year"},
    {"PeriodID", "Period_ID"},
    {"CountyID", "County_ID"},
    {"SchoolDistrictID", "School_District_ID"},
    {"School_ID", "School_ID"},
};

}  // namespace

const std::vector<db::FieldInfo>& ValidationErrorRowFields() {
    static const std::vector<db::FieldInfo> fields = {
        integerField("FiscalYear"),
        integerField("PeriodID"),
        integerField("CountyID"),
        integerField("SchoolDistrictID"),
        integerField("School_ID"),
        textField("Table_Name", 30),
        textField("FieldName", 255),
        textField("Where_Clause", 255),
        textField("Error_Check", 70),
        integerField("Form_No"),
        textField("Line_Name", 50),
        textField("Error_Msg", 255),
        textField("Error_Type", 10),
        textField("Where_Clause_Description", 255),
        integerField("Res_County_ID"),
        integerField("Res_School_District_ID"),
        textField("Line_Name2", 50),
        textField("Caption", 512),
        textField("Column_No", 10),
        textField("Caption2", 255),
    };
    return fields;
}

std::unique_ptr<db::Recordset> NewErrorRecordset() {
    return db::Recordset::fabricate(ValidationErrorRowFields());
}

void SetErrorField(db::Recordset& errors, const QString& field, const Variant& value) {
    db::Field f = errors.field(field);
    const int width = f.definedSize();
    // Only texts are cut, and only when the field states a width: a message of 300 characters
    // keeps its first 255 in Error_Msg. Other values go in unchanged.
    if (value.isString() && width > 0 && value.rawString().size() > width) {
        f.setValue(Variant(value.rawString().left(width)));
        return;
    }
    f.setValue(value);
}

void AddErrorRow(db::Recordset& errors, const QString& section, const QString& line, const QString& column,
                 const QString& errorType, const QString& fieldName, const QString& caption) {
    errors.addNew();
    const QString sec = trimmedBlanks(section);
    SetErrorField(errors, QStringLiteral("Line_Name"), Variant(sec + "-" + trimmedBlanks(line)));
    // The line number is padded to three places so that names sort as text in line order: "5"
    // gives "D-005" and "10" gives "D-010", whereas "D-10" would sort before "D-5".
    SetErrorField(errors, QStringLiteral("Line_Name2"), Variant(sec + "-" + (QStringLiteral("00") + line).right(3)));
    SetErrorField(errors, QStringLiteral("Column_No"), Variant(column));
    SetErrorField(errors, QStringLiteral("Caption"), Variant(caption));
    SetErrorField(errors, QStringLiteral("Error_Type"), Variant(errorType));
    SetErrorField(errors, QStringLiteral("Error_Check"), Variant(QStringLiteral(".")));
    SetErrorField(errors, QStringLiteral("Where_Clause"), Variant(CurrentWhereClause()));
    SetErrorField(errors, QStringLiteral("Where_Clause_Description"), Variant(CurrentWhereClause()));
    SetErrorField(errors, QStringLiteral("Form_No"), Variant(static_cast<int>(CurrentFormNo())));
    SetErrorField(errors, QStringLiteral("FieldName"), Variant(fieldName));
    SetErrorField(errors, QStringLiteral("Table_Name"), Variant(CurrentTableName()));
    // The row stays current after this save, and callers go on to set further fields on it.
    errors.update();
}

void CopyKeysToErrorRow(db::Recordset& CurrentValues, db::Recordset& errors) {
    for (const KeyPair& k : kKeys)
        errors.setValue(QString::fromLatin1(k.errorField), CurrentValues.value(QString::fromLatin1(k.rowColumn)));
    // Also saves what the caller set after AddErrorRow, such as Error_Msg.
    errors.update();
}

void CopyKeysIfPresent(db::Recordset& CurrentValues, db::Recordset& errors) {
    try {
        if (!CurrentValues.isOpen() || CurrentValues.BOF() || CurrentValues.EOF()) return;
        for (const KeyPair& k : kKeys) {
            const QString column = QString::fromLatin1(k.rowColumn);
            if (!CurrentValues.hasField(column)) continue;
            // The inner handler gives up a single key, the outer one the whole copy, so one
            // unusable value does not cost the row its other keys.
            try {
                errors.setValue(QString::fromLatin1(k.errorField), CurrentValues.value(column));
            } catch (const VbError&) {
                // A value the key field cannot hold stays out; the row is kept.
            }
        }
        errors.update();
    } catch (const VbError&) {
        // No current row to copy from (a deleted row): the keys stay empty.
    }
}

void AddUnexpectedErrorRow(db::Recordset& errors, db::Recordset& CurrentValues, const QString& fieldName,
                           const QString& description) {
    AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("E"),
                fieldName, QString());
    // The where clause stays the row's key clause (it is read back as one); the
    // failure's text goes into the message.
    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(kUnexpectedErrorMsg + QStringLiteral(": ") + description));
    CopyKeysIfPresent(CurrentValues, errors);
}

QString CurrentFailureDescription() {
    try {
        // Rethrows the exception in flight to sort it by type. Outside a catch block there is
        // none, and this statement would end the program.
        throw;
    } catch (const VbError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

std::unique_ptr<db::Recordset> RunRuleProcedure(db::Recordset& CurrentValues, const QString& unexpectedFieldName,
                                                const RuleBody& rules, const std::function<void()>& beforeTail) {
    // No handler surrounds the rules here, so the caller receives the original exception and the
    // rows found so far are lost.
    if (unexpectedFieldName.isEmpty()) {
        auto errors = NewErrorRecordset();
        rules(*errors);
        return errors;
    }
    std::unique_ptr<db::Recordset> errors;
    try {
        errors = NewErrorRecordset();
        rules(*errors);
    } catch (...) {
        const QString description = CurrentFailureDescription();
        // Runs before the keys are copied, so a procedure that moved through the caller's rows can
        // first go back to the caller's own row, and the failure row then carries that row's keys.
        if (beforeTail) beforeTail();
        // Without a usable error set there is nowhere to report to, so callers must be ready for a
        // null result.
        if (!errors || !errors->isOpen()) return nullptr;
        AddUnexpectedErrorRow(*errors, CurrentValues, unexpectedFieldName, description);
    }
    return errors;
}

}  // namespace pd::srv::validation
