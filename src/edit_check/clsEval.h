#pragma once
// clsEval: the calculator language of rule and calculation formulas.
//
// One call of EvalExpr reads a formula text (numbers, "text" and #date#
// literals, the constants TRUE FALSE NOW DATE TIME CURDIR, ranked operators,
// NOT, unary minus, memory variables with := += -= *= /= \= ^= &= and ++/--,
// statements separated by ";", comments after "'", and 30 functions) and gives
// its value. It never throws: a failure sets Error() and ErrDescription() and
// the call returns Empty (or, when only a nested part failed, the value it got,
// with the description "Error In Expression"). Callers that must not take a
// failed formula for a real value test Error() after every call.
//
// Memory variables belong to the object and keep their values from call to call
// until ClearMemVars. One object serves one caller at a time.

#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace pd {

class EvalArg;
// A list of trailing values: each element is a value or itself a list.
using EvalList = std::vector<EvalArg>;
// A two-dimensional list, rows of columns.
using EvalTable = std::vector<std::vector<Variant>>;

// One element of a trailing-value list: a plain value or a nested list.
class EvalArg {
public:
    EvalArg() = default;
    EvalArg(const Variant& v) : m_value(v) {}
    template <typename T,
              std::enable_if_t<std::is_constructible_v<Variant, T&&>
                                   && !std::is_same_v<std::decay_t<T>, EvalArg>
                                   && !std::is_same_v<std::decay_t<T>, Variant>,
                               int> = 0>
    EvalArg(T&& v) : m_value(std::forward<T>(v))
    {
    }
    EvalArg(EvalList items) : m_isList(true), m_items(std::move(items)) {}

    static EvalArg list(EvalList items) { return EvalArg(std::move(items)); }

    bool isList() const { return m_isList; }
    const Variant& value() const { return m_value; }
    const EvalList& items() const { return m_items; }

private:
    Variant m_value;
    bool m_isList = false;
    EvalList m_items;
};

class clsEval {
public:
    clsEval();

    // Evaluates one formula text. Trailing values (read only when there are at
    // least two) set memory variables first: from index 1 on, name then value;
    // an element that is a list is read the same way from its own index 1.
    Variant EvalExpr(const QString& sExpression, const EvalList& aParArr = {});

    void ClearMemVars();
    // On: a formula that used a comparison, an operator word other than MOD or
    // NOT gives the Boolean (value <> 0).
    void ReturnBoolean(bool bBoolean) { m_returnBoolean = bBoolean; }
    bool Error() const { return m_error; }
    const QString& ErrDescription() const { return m_errDescription; }

    // Each row (name, value): the variable named by the upper-cased text of
    // column 0 gets column 1; rows that cannot be read are skipped.
    void VarNamesAndValues(const EvalTable& aArray);
    // n rows of (name, value, Empty) in creation order; one row of Empty with none.
    EvalTable VarNamesAndValues() const;
    // Values in creation order; empty with no variable.
    QVector<Variant> VarValues() const;
    // Names in creation order; throws VbError 9 when there is no variable.
    QStringList VarNames() const;
    // Reads the list as the trailing values of EvalExpr; throws VbError 9 for a
    // name without a value.
    void VarAndVal1D(const EvalList& aArray);
    // name0, value0, name1, value1, ...; one pair of Empty with no variable.
    QVector<Variant> VarAndVal1D() const;

    // List and text utilities.
    static void aAdd(QVector<Variant>& aDynamicArray, const Variant& vWhatToAdd = Variant());
    static void aDel(QVector<Variant>& aDynamicArray, std::int32_t lBegin, std::int32_t lHowManyToDelete);
    static QString FixSize(const QString& sString, std::int32_t& lNewLen, const QString& sAppendChr);
    static QString Token(const QString& sSearchString, std::int16_t iFirstDeliInStr, const QString& sDelimiters,
                         std::int16_t& lStartPos);
    static std::int32_t CountChr(const QString& sStr2Count, const QString& sChrs, std::int32_t& lStartPos);
    static std::int32_t aFind(const QVector<Variant>& aArray, const Variant& vValue);
    static std::int32_t tUbound(const QVector<Variant>& aArray);
    static Variant InLine(Variant& vVariable, const Variant& vValue);

    // The comparison rule of the language (numbers below texts, case-sensitive
    // texts, Empty as 0 or ""); Null on either side gives CmpResult::Null.
    static vb::CmpResult compareValues(const Variant& a, const Variant& b);

private:
    struct Tok;
    struct Frame;
    struct Outcome {
        Variant value;
        bool failed = false;
        QString description;
    };

    Outcome evaluate(const QString& text, const EvalList* trailing);
    Variant evalNested(const QString& text);
    void read(Frame& f);
    void endStatement(Frame& f, int end);
    Variant runTokens(QVector<Tok>& toks);
    Variant resolve(const Tok& t, const Variant& other);
    Variant currentValueOf(const Tok& t) const;
    Variant apply(const QString& op, const Variant& l, const Variant& r, const QString& target);

    // The functions.
    bool isFunction(const QString& name) const;
    Variant callFunction(const QString& name, const QString& args);
    struct ArgList {
        QStringList complete;   // the arguments whose quotes and brackets close
        bool openTail = false;  // a last argument that does not close follows
    };
    static ArgList splitArgs(const QString& args);
    static QString takeArg(const ArgList& args, int k, bool required, const QString& name);

    // Memory variables.
    int varIndex(const QString& name) const;
    Variant varValue(const QString& name) const;
    void setVar(const QString& name, const Variant& value);
    void loadList(const EvalList& a);

    bool m_returnBoolean = false;
    bool m_error = false;
    QString m_errDescription;
    QChar m_decimalSeparator;
    QVector<Variant> m_functions;
    QStringList m_varNames;
    QVector<Variant> m_varValues;
    bool* m_nestedFailed = nullptr;   // the flag of the evaluation now reading
    int m_depth = 0;                  // evaluations now running (nesting)
};

}  // namespace pd
