#pragma once
// Shared checks of the expression evaluator's tests: one row is a formula, the
// value it must give (kind and value) and the failure it must record.

#include "edit_check/clsEval.h"

#include <gtest/gtest.h>

#include <string>

namespace evaltest {

struct Row {
    const char* expr;
    pd::Variant expected;
    const char* error = nullptr;   // nullptr: the call must succeed
};

inline std::string show(const pd::Variant& v)
{
    if (v.isNull()) return "Null";
    return "type " + std::to_string(v.varType()) + " '" + pd::vb::strOrEmpty(v).toStdString() + "'";
}

// Checks one row on the given evaluator.
inline void check(pd::clsEval& ev, const Row& row)
{
    const pd::Variant got = ev.EvalExpr(QString::fromUtf8(row.expr));
    SCOPED_TRACE(std::string("expression: ") + row.expr);
    EXPECT_EQ(got.varType(), row.expected.varType()) << "got " << show(got) << ", want " << show(row.expected);
    EXPECT_TRUE(got.sameAs(row.expected)) << "got " << show(got) << ", want " << show(row.expected);
    if (row.error) {
        EXPECT_TRUE(ev.Error());
        EXPECT_EQ(ev.ErrDescription().toStdString(), std::string(row.error));
    } else {
        EXPECT_FALSE(ev.Error()) << ev.ErrDescription().toStdString();
        EXPECT_TRUE(ev.ErrDescription().isEmpty());
    }
}

inline pd::Variant date(int y, int m, int d)
{
    return pd::Variant(QDate(y, m, d));
}

inline pd::Variant i16(int v)
{
    return pd::Variant(static_cast<std::int16_t>(v));
}

inline pd::Variant text(const char* s)
{
    return pd::Variant(QString::fromUtf8(s));
}

}  // namespace evaltest
