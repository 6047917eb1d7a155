// The map of byte keys: keys are told apart by every byte (length, embedded
// NULs, prefixes), a key kept stays found however far the table grows, a
// second value under a kept key is refused, and clear forgets everything.
#include "platform/runtime/KeyBytesMap.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <string>

namespace pd {
namespace {

QByteArrayView view(const std::string& s) { return QByteArrayView(s.data(), static_cast<qsizetype>(s.size())); }

TEST(KeyBytesMap, KeysDifferingInAnyByteAreKeptApart) {
    KeyBytesMap map;
    EXPECT_EQ(map.find(QByteArrayView("a")), nullptr);   // an empty map finds nothing
    const std::string keys[] = {std::string(), std::string("a"), std::string("ab"), std::string("a\0", 2),
                                std::string("\0a", 2), std::string("b"), std::string("ba")};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(i);
        const auto [kept, added] = map.tryEmplace(view(keys[i]), static_cast<std::int32_t>(i) + 10);
        EXPECT_TRUE(added);
        EXPECT_EQ(kept, static_cast<std::int32_t>(i) + 10);
    }
    EXPECT_EQ(map.size(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(i);
        const std::int32_t* found = map.find(view(keys[i]));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, static_cast<std::int32_t>(i) + 10);
    }
    EXPECT_EQ(map.find(QByteArrayView("abc")), nullptr);
    EXPECT_EQ(map.find(view(std::string("\0", 1))), nullptr);

    // A kept key keeps its first value.
    const auto [kept, added] = map.tryEmplace(QByteArrayView("ab"), 99);
    EXPECT_FALSE(added);
    EXPECT_EQ(kept, 12);
    EXPECT_EQ(*map.find(QByteArrayView("ab")), 12);
    EXPECT_EQ(map.size(), std::size(keys));
}

TEST(KeyBytesMap, EveryKeyIsFoundAfterTheTableGrowsAndNoneAfterClear) {
    KeyBytesMap map;
    constexpr int n = 50000;   // many times the first table's slots
    const auto keyOf = [](int i) { return "key-" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7), '\0'); };
    for (int i = 0; i < n; ++i) ASSERT_TRUE(map.tryEmplace(view(keyOf(i)), i).second) << i;
    EXPECT_EQ(map.size(), static_cast<std::size_t>(n));
    int missing = 0, wrong = 0;
    for (int i = 0; i < n; ++i) {
        const std::int32_t* found = map.find(view(keyOf(i)));
        if (!found) ++missing;
        else if (*found != i) ++wrong;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(map.find(view(keyOf(n))), nullptr);

    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.find(view(keyOf(1))), nullptr);
    EXPECT_TRUE(map.tryEmplace(view(keyOf(1)), 7).second);
    EXPECT_EQ(*map.find(view(keyOf(1))), 7);
}

}  // namespace
}  // namespace pd
