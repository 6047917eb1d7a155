#pragma once
// Pieces of clsEval shared by its reader and its function library.

#include "edit_check/clsEval.h"

#include <QString>

namespace pd {

// A token of the expression being read: a value, a reference to a memory
// variable (with its sign and increment marker) or an operator.
struct clsEval::Tok {
    enum Kind { Value, Ref, Op } kind = Value;
    enum Marker { None, PostInc, PostDec, PreInc, PreDec };
    Variant value;          // Value
    QString text;           // Ref: the variable's name; Op: the operator text
    Marker marker = None;   // Ref
    bool negate = false;    // Ref: a minus sign written before it
};

namespace evalfn {

// Error number of the language's own faults (syntax, arguments, functions).
constexpr int kExpressionFault = 1000;

[[noreturn]] void fault(const QString& description);

// The longest text a formula may produce (STRING, "&" and "+" of texts); a
// longer one raises "Out of string space" (14) instead of taking the memory.
constexpr qsizetype kMaxProducedText = qsizetype(1) << 20;
void requireTextLength(qsizetype length);

// The value's text form, as CStr gives it (Empty "", Null raises 94).
QString textOf(const Variant& v);

}  // namespace evalfn
}  // namespace pd
