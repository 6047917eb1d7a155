/*
 * Pins down clsMyCollection, an ordered list of Variants with positions counted from 1. Membership
 * and the set operations ignore case, while SameDataAndOrder does not. Null gets special treatment
 * throughout: it is never found, it joins as nothing unless it comes first, and it counts as no
 * difference in an ordered comparison.
 */
#include "foundation/clsMyCollection.h"

#include <gtest/gtest.h>

using pd::clsMyCollection;
using pd::Variant;

namespace {

clsMyCollection of(std::initializer_list<const char*> items) {
    clsMyCollection c;
    for (const char* s : items) c.Add(Variant(s));
    return c;
}

QStringList texts(const clsMyCollection& c) { return c.toStringList(); }

// Returns 0 when nothing was thrown. An exception of another type passes through and fails the
// test.
int errorNumberOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const pd::VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(Collection, NewAndEmptiedCollectionsBehaveAlike) {
    clsMyCollection fresh;
    clsMyCollection emptied = of({"A", "B"});
    emptied.removeAll();
    for (const clsMyCollection* c : {&fresh, &emptied}) {
        EXPECT_EQ(c->Count(), 0);
        // With i1 at 1 and i2 at 0, a loop from i1 to i2 runs zero times on an empty collection.
        EXPECT_EQ(c->i1(), 1);
        EXPECT_EQ(c->i2(), 0);
        EXPECT_EQ(c->Join(","), QString());
        EXPECT_TRUE(c->Item(1).isNull());
        EXPECT_FALSE(c->ContainData(Variant("")));
        EXPECT_EQ(c->Union(fresh).Count(), 0);
        EXPECT_EQ(c->Intersect(fresh).Count(), 0);
        EXPECT_EQ(c->Subtract(fresh).Count(), 0);
        EXPECT_TRUE(c->SameData(fresh));
        EXPECT_TRUE(c->SameDataAndOrder(fresh));
    }
    emptied.Add(Variant("X"));
    EXPECT_EQ(texts(emptied), QStringList({"X"}));
}

TEST(Collection, MembershipIgnoresCaseButNotBlanksAndNeverMatchesNull) {
    clsMyCollection c;
    c.Add(Variant("ABC"));
    c.AddUnique(Variant("abc"));
    EXPECT_EQ(c.Count(), 1);
    c.AddUnique(Variant(" abc"));
    EXPECT_EQ(c.Count(), 2);

    c.Add(Variant(5));
    EXPECT_TRUE(c.ContainData(Variant("5")));   // a number matches its own text

    c.Add(Variant::null());
    EXPECT_FALSE(c.ContainData(Variant::null()));
    c.AddUnique(Variant::null());               // Null is never "present"
    // The five are "ABC", " abc", 5 and two Nulls: AddUnique added the second Null because a Null
    // never matches one already there.
    EXPECT_EQ(c.Count(), 5);
}

TEST(Collection, ItemReadAndWriteByPosition) {
    clsMyCollection c = of({"A", "B", "C"});
    EXPECT_EQ(c.Item(2).toString(), "B");
    EXPECT_TRUE(c.Item(4).isNull());
    // Reading past the end gives Null, but position 0 is an error for reading and writing alike.
    EXPECT_EQ(errorNumberOf([&] { c.Item(0); }), pd::err::SubscriptOutOfRange);
    EXPECT_EQ(errorNumberOf([&] { c.setItem(0, Variant("Z")); }), pd::err::SubscriptOutOfRange);

    c.setItem(2, Variant("b"));
    c.setItem(10, Variant("D"));   // far past the end: appended as element 4
    EXPECT_EQ(texts(c), QStringList({"A", "b", "C", "D"}));

    // Elements are copies.
    Variant v = c.Item(1);
    v = Variant("changed");
    EXPECT_EQ(c.Item(1).toString(), "A");
}

TEST(Collection, Join) {
    EXPECT_EQ(of({"FISCAL_YEAR", "PERIOD_ID"}).Join(","), "FISCAL_YEAR,PERIOD_ID");
    EXPECT_EQ(of({"ONLY"}).Join(","), "ONLY");
    EXPECT_EQ(of({"a", "b", "c"}).Join(", "), "a, b, c");

    clsMyCollection laterNull = of({"A"});
    laterNull.Add(Variant::null());
    laterNull.Add(Variant("C"));
    // A later Null leaves an empty place between separators, whereas a Null in first position
    // raises an error, so the order of elements decides whether Join succeeds.
    EXPECT_EQ(laterNull.Join(","), "A,,C");

    clsMyCollection firstNull;
    firstNull.Add(Variant::null());
    firstNull.Add(Variant("B"));
    EXPECT_EQ(errorNumberOf([&] { firstNull.Join(","); }), pd::err::InvalidUseOfNull);
}

TEST(Collection, SetOperationsKeepOrderAndDropDuplicates) {
    const clsMyCollection ab = of({"A", "b"});
    const clsMyCollection bca = of({"B", "c", "a"});

    // The result walks the argument, not the object: "B" matches "b", "c" has no match, "a"
    // matches "A".
    EXPECT_EQ(texts(ab.Intersect(bca)), QStringList({"B", "a"}));   // the other's order and case
    // "b" goes because it matches "B", and the second "A" goes as a duplicate.
    EXPECT_EQ(texts(of({"A", "b", "A"}).Subtract(of({"B"}))), QStringList({"A"}));
    // "X" repeats "x", "a" repeats "A" and "Y" repeats "y"; the first spelling met is the one
    // kept.
    EXPECT_EQ(texts(of({"x", "A", "X"}).Union(of({"a", "y", "Y", "z"}))),
              QStringList({"x", "A", "y", "z"}));

    // Neither operand changes.
    EXPECT_EQ(texts(ab), QStringList({"A", "b"}));
    EXPECT_EQ(texts(bca), QStringList({"B", "c", "a"}));
}

TEST(Collection, Comparisons) {
    // Both sides have three elements and the same distinct values, so how often each value occurs
    // does not matter. The next line fails because two elements meet three.
    EXPECT_TRUE(of({"A", "A", "B"}).SameData(of({"a", "b", "b"})));
    EXPECT_FALSE(of({"A", "B"}).SameData(of({"A", "B", "B"})));
    EXPECT_FALSE(of({"A", "C"}).SameData(of({"A", "B"})));

    EXPECT_TRUE(of({"A", "B"}).SameDataAndOrder(of({"A", "B"})));
    EXPECT_FALSE(of({"A"}).SameDataAndOrder(of({"a"})));
    EXPECT_FALSE(of({"A", "B"}).SameDataAndOrder(of({"B", "A"})));

    clsMyCollection withNull = of({"A"});
    withNull.Add(Variant::null());
    EXPECT_TRUE(withNull.SameDataAndOrder(of({"A", "anything"})));   // Null is no difference
}
