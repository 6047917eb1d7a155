// clsECheck: the rule interpreter, which decides one rule row of TABLE_EC for
// the row being checked and leaves its verdict in ecErrMsg / ecErrType.
#include "edit_check/clsECheck.h"

#include "foundation/ErrHandler.h"
#include "platform/runtime/Amounts.h"

namespace pd {

namespace {
const QString kSource = QStringLiteral("clsECheck");
// When the looked-up message equals this text exactly, checkError_RS drops it and uses the rule's
// own param8 as the message.
const QString kFreeHand = QStringLiteral("***Free Hand Error Message");

QString numberText(double v) { return vb::str(Variant(v)); }
}  // namespace

// A Null parameter raises InvalidUseOfNull instead of reading as empty text. The error leaves
// runKind, so checkError_RS sees a test that did not complete and counts it as a finding.
QString clsECheck::paramText(const Variant& v) {
    if (v.isNull()) throw VbError(err::InvalidUseOfNull, standardErrorText(err::InvalidUseOfNull));
    return vb::strOrEmpty(v);
}

// The rule's own cell for the report year, without surrounding blanks, so a cell that holds only
// blanks counts as empty for the Required kind.
QString clsECheck::ownText(const RuleRow& rule) {
    return vb::strOrEmpty(getData(rule.table, rule.field, Variant(GParam.ReportYear))).trimmed();
}

// The amount goes through text and toLong, as the line B cells and the constants do, so both sides
// of a comparison are converted alike.
double clsECheck::ownNumber(const RuleRow& rule) {
    return toLong(vb::strOrEmpty(getData(rule.table, rule.field, Variant(GParam.ReportYear))));
}

// Null raises an error, while Empty counts as 0. A number of 0 or less gives an empty text without
// a query, and so does a number that has no row.
QString clsECheck::getErrorMsg(const Variant& number) {
    return guardedValue<QString>(kSource, QStringLiteral("getErrorMsg"), [&]() -> QString {
        if (number.isNull()) throw VbError(err::InvalidUseOfNull, standardErrorText(err::InvalidUseOfNull));
        const double n = number.isEmpty() ? 0.0 : number.toDouble();
        if (n <= 0) return QString();
        db::Recordset rs;
        rs.open(QStringLiteral("Select ERROR_MSG, Remedy from ERROR_MSGS where Error_Msg_No = ?"),
                AdoUtil->Conn(), {Variant(n)});
        if (rs.recordCount() == 0) return QString();
        QString text = vb::strOrEmpty(rs.value(QStringLiteral("ERROR_MSG")));
        const QString remedy = vb::strOrEmpty(rs.value(QStringLiteral("Remedy")));
        // "Check the total" with the remedy "Enter it again" becomes "Check the total
        // REMEDY:Enter it again". A marker message that has a remedy no longer equals kFreeHand.
        if (!remedy.isEmpty()) text += QStringLiteral("  REMEDY:") + remedy;
        return text;
    }, QString());
}

// The test of one kind. Returns true when it finds something; known is false
// for a kind that is none of the kinds below.
bool clsECheck::runKind(const QString& kind, const RuleRow& rule, bool& known, QString& type,
                        bool& replaceP1, double& constant) {
    // The outputs get their defaults before any kind is tested, so a branch sets only what
    // differs: an error, with no #P1# to fill in.
    known = true;
    replaceP1 = false;
    type = QStringLiteral("E");
    auto formula = [&](const Variant& p) { return paramText(p).trimmed(); };
    auto cellNumber = [&](const Variant& p) { return toLong(numberText(ecGV(paramText(p)))); };
    // Amounts compare through the one rule of every check: noise never decides.
    constexpr vb::CmpResult Equal = vb::CmpResult::Equal, Less = vb::CmpResult::Less,
                            Greater = vb::CmpResult::Greater;

    if (kind == QLatin1String("Boolean_Formula_True"))
        return evaluateBoolean(formula(rule.param7));
    if (kind == QLatin1String("Boolean_Formula_True_Warning")) {
        type = QStringLiteral("W");
        return evaluateBoolean(formula(rule.param7));
    }
    // This kind reads param6, not param7, and turns the answer round: the finding is raised when
    // the formula is false.
    if (kind == QLatin1String("Boolean_Formula_True_Special")) {
        type = QStringLiteral("W");
        return !evaluateBoolean(formula(rule.param6));
    }
    if (kind == QLatin1String("Boolean_Formula_True_Special_Error"))
        return !evaluateBoolean(formula(rule.param6));
    if (kind == QLatin1String("Required")) return ownText(rule).isEmpty();
    // The kind is known but has no test here, so it never raises a finding. CheckVariance below is
    // treated the same way.
    if (kind == QLatin1String("NewValue/MissingValue")) return false;
    if (kind == QLatin1String("If_Equal_To_String_Then_Warning")) {
        type = QStringLiteral("W");
        // Without a text to compare with, the rule passes. paramText is not used here because it
        // would raise an error on Null.
        if (rule.param1.isNull()) return false;
        return ownText(rule) == vb::strOrEmpty(rule.param1).trimmed();
    }
    if (kind == QLatin1String("If_Equal_To_Value_Then_Warning")) {
        type = QStringLiteral("W");
        // The third argument is left Empty, whereas ownText and ownNumber pass the report year.
        const double own = getData(rule.table, rule.field, Variant()).toDouble();
        return CompareAmounts(own, rule.param1.toDouble()) == Equal;
    }
    if (kind == QLatin1String("If_Greater_Than_0_Then_Warning")) {
        type = QStringLiteral("W");
        return CompareAmounts(getData(rule.table, rule.field, Variant()).toDouble(), 0) == Greater;
    }
    if (kind == QLatin1String("If_LineA_=_No_Then_=_0")) {
        // The answer must be exactly "No": case and surrounding blanks count, as this kind does
        // not trim.
        const QString a = ecGS(paramText(rule.param1));
        return a == QLatin1String("No") && CompareAmounts(ownNumber(rule), 0) != Equal;
    }
    if (kind == QLatin1String("If_LineA_Then_LineB_Required")) {
        const QString a = ecGS(paramText(rule.param1)).trimmed();
        const QString b = ecGS(paramText(rule.param2)).trimmed();
        // The requirement runs one way: line B may be filled while line A is empty.
        return !a.isEmpty() && b.isEmpty();
    }
    if (kind == QLatin1String("Must_Be_Equal_To_FORMULA")) {
        const Variant v = evaluateValue(formula(rule.param7));
        // Null cannot be compared as an amount. FormulaFailure makes checkError_RS report the
        // formula and this reason in place of the rule's own message.
        if (v.isNull()) throw FormulaFailure(formula(rule.param7), QStringLiteral("the value is Null"));
        return CompareAmounts(toLong(vb::strOrEmpty(v)), ownNumber(rule)) != Equal;
    }
    if (kind == QLatin1String("Must_Be_Equal_To_LineB"))
        return CompareAmounts(ownNumber(rule), cellNumber(rule.param1)) != Equal;
    if (kind == QLatin1String("Must_Be_Equal_To_String")) {
        if (rule.param1.isNull()) return false;
        return ownText(rule) != vb::strOrEmpty(rule.param1).trimmed();
    }
    if (kind == QLatin1String("Must_Be_Equal_To_Value")) {
        // The constant is handed back so that checkError_RS can write it over #P1# in the message.
        replaceP1 = true;
        constant = toLong(paramText(rule.param1));
        return CompareAmounts(ownNumber(rule), constant) != Equal;
    }
    // Only a smaller own amount is a finding, so equality passes: with 10 on line B, 10 is
    // accepted and 9 is not.
    if (kind == QLatin1String("Must_Be_Greater_Than_LineB"))
        return CompareAmounts(ownNumber(rule), cellNumber(rule.param1)) == Less;
    if (kind == QLatin1String("Must_Be_Greater_Than_Value")) {
        replaceP1 = true;
        constant = toLong(paramText(rule.param1));
        return CompareAmounts(ownNumber(rule), constant) == Less;
    }
    // The mirror case: equality passes here too, and only a larger own amount is a finding.
    if (kind == QLatin1String("Must_Be_Less_Than_LineB"))
        return CompareAmounts(ownNumber(rule), cellNumber(rule.param1)) == Greater;
    if (kind == QLatin1String("Must_Be_Less_Than_Value")) {
        replaceP1 = true;
        constant = toLong(paramText(rule.param1));
        return CompareAmounts(ownNumber(rule), constant) == Greater;
    }
    if (kind == QLatin1String("CheckVariance")) return false;
    // An unknown kind is reported as a finding, so a misspelt rule shows up in the log instead of
    // passing unnoticed.
    known = false;
    return true;
}

QString clsECheck::checkRule(const RuleRow& rule) { return checkError_RS(rule); }

QString clsECheck::checkError_RS(const RuleRow& rule) {
    // Both verdict fields are cleared before any return. errorCheckTableField reads them after
    // each rule and would otherwise log the previous rule's finding again.
    m_errMsg.clear();
    m_errType.clear();
    const QString stored = vb::strOrEmpty(rule.errorCheck);
    const QString kind = stored.trimmed();
    if (kind.isEmpty()) return QString();

    bool found = false, known = true, replaceP1 = false;
    double constant = 0;
    QString type = QStringLiteral("E");
    QString failure;   // set when a formula could not be evaluated
    const bool completed = guarded(kSource, QStringLiteral("checkError_RS"), [&] {
        // Cleared inside the block, so that a repeated run of it would not keep the failure of an
        // earlier one.
        failure.clear();
        try {
            found = runKind(kind, rule, known, type, replaceP1, constant);
        } catch (const FormulaFailure& f) {
            // Caught inside the guarded block, so a formula failure does not make the block itself
            // count as failed.
            failure = QStringLiteral("The rule could not be evaluated. Formula: ") + f.formula() +
                      QStringLiteral("  Reason: ") + f.reason();
        }
    });
    if (!completed) found = true;   // going on after a failed test records the finding

    if (!failure.isEmpty()) {
        m_errMsg = failure;
        // A rule that could not be evaluated is an error even when its kind would give a warning.
        m_errType = QStringLiteral("E");
        return m_errMsg;
    }
    if (!found) return QString();

    QString message;
    if (!known) {
        message = stored + QStringLiteral(" *** Not Yet Implemented! ***");
        type = QStringLiteral("E");
    } else {
        message = getErrorMsg(rule.errorMsgNo);
        if (message == kFreeHand) message = vb::strOrEmpty(rule.param8);
        // With the constant 5, "Must be #P1#" becomes "Must be 5".
        if (replaceP1) message.replace(QStringLiteral("#P1#"), numberText(constant));
    }
    m_errMsg = message;
    m_errType = type;
    return message;
}

}  // namespace pd
