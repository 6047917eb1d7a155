#pragma once
// An ordered list of values (in practice texts) with positions 1..Count, an
// add-if-absent and set operations. Membership compares texts upper-cased, with
// no trimming; Null never matches. SameDataAndOrder compares with letter case.

#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pd {

class clsMyCollection {
public:
    void Add(const Variant& value);
    void AddUnique(const Variant& value);
    bool ContainData(const Variant& value) const;
    void removeAll();
    QString Join(const QString& separator) const;   // raises 94 for a Null first element
    clsMyCollection Union(const clsMyCollection& other) const;
    clsMyCollection Intersect(const clsMyCollection& other) const;
    clsMyCollection Subtract(const clsMyCollection& other) const;
    bool SameData(const clsMyCollection& other) const;
    bool SameDataAndOrder(const clsMyCollection& other) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    Variant Item(long position) const;               // Null past the end; raises 9 below 1
    void setItem(long position, const Variant& value); // appends past the end
    std::int32_t i1() const { return 1; }
    std::int32_t i2() const { return Count(); }

    // Convenience for C++ callers.
    QStringList toStringList() const;
    static clsMyCollection fromStringList(const QStringList& list);

private:
    std::vector<Variant> m_items;
};

}  // namespace pd
