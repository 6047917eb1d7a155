/*
 * Keeps the values in one vector and builds the set operations from two steps, a membership test
 * on upper-cased text and an append that skips what the test finds. Union, Intersect and Subtract
 * fill a new list through AddUnique, so a text repeated in an operand appears once in the result,
 * and neither operand changes. Positions given by callers count from 1 and are shifted to the
 * vector's 0-based index in Item and setItem.
 */
#include "foundation/clsMyCollection.h"

namespace pd {

namespace {

// Membership form of a value: its text, upper-cased, untrimmed. Null has none.
bool memberKey(const Variant& v, QString* out) {
    if (v.isNull()) return false;
    *out = vb::str(v).toUpper();
    return true;
}

}  // namespace

void clsMyCollection::Add(const Variant& value) {
    m_items.push_back(value);
}

// The spelling added first stays: "ab" followed by "AB" leaves only "ab". Null is never found, so
// each Null is appended.
void clsMyCollection::AddUnique(const Variant& value) {
    if (!ContainData(value)) Add(value);
}

bool clsMyCollection::ContainData(const Variant& value) const {
    QString probe;
    if (!memberKey(value, &probe)) return false;
    const std::int32_t n = Count();
    for (std::int32_t i = 0; i < n; ++i) {
        QString element;
        if (memberKey(m_items[static_cast<std::size_t>(i)], &element) && element == probe)
            return true;
    }
    return false;
}

void clsMyCollection::removeAll() {
    m_items.clear();
}

QString clsMyCollection::Join(const QString& separator) const {
    if (Count() <= 0) return QString();
    // The empty list has returned by now, so front() has an element. Only this first element is
    // tested for Null.
    const Variant& first = m_items.front();
    if (first.isNull()) throw VbError(err::InvalidUseOfNull, standardErrorText(err::InvalidUseOfNull));
    QString result = vb::str(first);
    for (std::size_t i = 1; i < m_items.size(); ++i) {
        result += separator;
        result += vb::strOrEmpty(m_items[i]);
    }
    return result;
}

clsMyCollection clsMyCollection::Union(const clsMyCollection& other) const {
    clsMyCollection r;
    for (const Variant& v : m_items) r.AddUnique(v);
    for (const Variant& v : other.m_items) r.AddUnique(v);
    return r;
}

// Walks the other list, so order and spelling come from there: {"a", "b"} with {"B", "A"} gives
// "B", "A". Null values drop out.
clsMyCollection clsMyCollection::Intersect(const clsMyCollection& other) const {
    clsMyCollection r;
    for (const Variant& v : other.m_items)
        if (ContainData(v)) r.AddUnique(v);
    return r;
}

// Repeats within this list collapse too: {"a", "A", "b"} less {"b"} gives {"a"}. Null values stay.
clsMyCollection clsMyCollection::Subtract(const clsMyCollection& other) const {
    clsMyCollection r;
    for (const Variant& v : m_items)
        if (!other.ContainData(v)) r.AddUnique(v);
    return r;
}

bool clsMyCollection::SameData(const clsMyCollection& other) const {
    if (Count() != other.Count()) return false;
    for (const Variant& v : m_items)
        if (!other.ContainData(v)) return false;
    return true;
}

bool clsMyCollection::SameDataAndOrder(const clsMyCollection& other) const {
    if (Count() != other.Count()) return false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const vb::CmpResult c = vb::compare(m_items[i], other.m_items[i], false);
        // A comparison with Null on either side is no difference.
        if (c != vb::CmpResult::Equal && c != vb::CmpResult::Null) return false;
    }
    return true;
}

Variant clsMyCollection::Item(long position) const {
    // On an empty list position 1 gives Null, while position 0 passes this test and raises below.
    if (position > static_cast<long>(Count())) return Variant::null();
    if (position < 1)
        throw VbError(err::SubscriptOutOfRange, standardErrorText(err::SubscriptOutOfRange));
    return m_items[static_cast<std::size_t>(position - 1)];
}

void clsMyCollection::setItem(long position, const Variant& value) {
    // No gap is filled: position 10 on a list of three stores the value at position 4.
    if (position > static_cast<long>(Count())) {
        Add(value);
        return;
    }
    if (position < 1)
        throw VbError(err::SubscriptOutOfRange, standardErrorText(err::SubscriptOutOfRange));
    m_items[static_cast<std::size_t>(position - 1)] = value;
}

QStringList clsMyCollection::toStringList() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(m_items.size()));
    for (const Variant& v : m_items) out << vb::strOrEmpty(v);
    return out;
}

clsMyCollection clsMyCollection::fromStringList(const QStringList& list) {
    clsMyCollection c;
    for (const QString& s : list) c.Add(Variant(s));
    return c;
}

}  // namespace pd
