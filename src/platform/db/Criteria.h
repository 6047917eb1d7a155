#pragma once
// Row criteria of the record set's Filter and Find (internal to the database
// layer): "FIELD op value" terms joined by AND / OR with parentheses. Operators
// =, <>, <, >, <=, >=, LIKE (wildcards * or % for any run, ? or _ for one
// character), IS [NOT] NULL; values are numbers, 'text' ('' for a quote),
// #date#, Null, True and False. Text compares without regard to letter case.

#include "platform/runtime/Variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pd::db::detail {

// Ordering used by Filter, Find and Sort: numbers, dates and Booleans by value,
// texts ignoring case, a numeric text against a number by value. Neither side
// may be Null.
int compareValues(const Variant& a, const Variant& b);

// Wildcard match ignoring case.
bool likeMatch(const QString& text, const QString& pattern);

struct CriteriaNode;

class Criteria {
public:
    // fieldIndex gives the column of a name (-1 when unknown); fieldType its
    // ADO type code. Raises VbError for a malformed text or an unknown field.
    static std::shared_ptr<const Criteria> parse(const QString& text,
                                                 const std::function<int(const QString&)>& fieldIndex,
                                                 const std::function<int(int)>& fieldType);
    bool matches(const std::vector<Variant>& row) const;
    ~Criteria();

private:
    Criteria() = default;
    std::unique_ptr<CriteriaNode> m_root;
};

}  // namespace pd::db::detail
