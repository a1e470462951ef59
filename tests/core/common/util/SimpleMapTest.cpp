/*
 * Pins down a map from text keys to values that keeps the order of insertion: put appends a new
 * key or overwrites a present one in place, and remove closes the gap it leaves. Both answer
 * whether the key was there before the call. A missing key reads as the value type's default, 0 or
 * null here, so only find tells absence from a stored default.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/SimpleMap.hpp"

namespace {

// Reads the keys by position, so comparing the result checks their order as well as their
// presence.
std::vector<std::string> keysOf(const core::common::SimpleMap<int>& map) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(map.getKeysCount()));
    for (int i = 0; i < map.getKeysCount(); ++i) out.push_back(map.getKeyAt(i));
    return out;
}

}  // namespace

TEST(SimpleMap, PutOfPresentKeyReturnsTrueAndKeepsItsPlace) {
    core::common::SimpleMap<int> map;
    EXPECT_FALSE(map.put("a", 1));
    EXPECT_FALSE(map.put("b", 2));
    EXPECT_FALSE(map.put("c", 3));
    EXPECT_TRUE(map.put("a", 10));
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(map.get("a"), 10);
    EXPECT_EQ(map.getKeysCount(), 3);
}

TEST(SimpleMap, MissingKeyAndStoredNullBothReadAsNull) {
    core::common::SimpleMap<std::shared_ptr<int>> map;
    map.put("null", nullptr);
    EXPECT_EQ(map.get("null"), nullptr);
    EXPECT_EQ(map.get("missing"), nullptr);
    EXPECT_NE(map.find("null"), nullptr);  // present, though null
    EXPECT_EQ(map.find("missing"), nullptr);
}

TEST(SimpleMap, KeysAreExactTexts) {
    core::common::SimpleMap<int> map;
    map.put("Key", 1);
    EXPECT_EQ(map.get("key"), 0);
    EXPECT_EQ(map.get("Key "), 0);
    EXPECT_FALSE(map.put("key", 2));
    EXPECT_EQ(map.getKeysCount(), 2);
}

TEST(SimpleMap, RemoveMovesLaterPairsUp) {
    core::common::SimpleMap<int> map;
    map.put("a", 1);
    map.put("b", 2);
    map.put("c", 3);
    EXPECT_FALSE(map.remove("x"));
    EXPECT_TRUE(map.remove("a"));
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"b", "c"}));
    // Values must shift together with their keys, or position 0 would pair "b" with the removed 1.
    EXPECT_EQ(map.getValueAt(0), 2);
    EXPECT_EQ(map.get("a"), 0);
    EXPECT_FALSE(map.remove("a"));
}

TEST(SimpleMap, GetKeyAtOutsideTheCountThrows) {
    core::common::SimpleMap<int> map;
    map.put("a", 1);
    EXPECT_THROW((void)map.getKeyAt(1), std::out_of_range);
    EXPECT_THROW((void)map.getKeyAt(-1), std::out_of_range);
}

TEST(SimpleMap, ClearEmptiesBothLists) {
    core::common::SimpleMap<int> map;
    map.put("a", 1);
    map.clear();
    EXPECT_EQ(map.getKeysCount(), 0);
    EXPECT_EQ(map.get("a"), 0);
    EXPECT_FALSE(map.put("a", 2));
}
