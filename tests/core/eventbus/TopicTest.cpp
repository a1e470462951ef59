/*
 * Checks the text key that a Topic derives from strings, numbers, a bool, objects and null, and
 * that topics are compared by that key alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/eventbus/Topic.hpp"

namespace {

using core::eventbus::Topic;

// Shows that a type with a toString() method can serve as a topic, its result becoming the key.
struct Named {
    std::string name;
    [[nodiscard]] std::string toString() const { return "[object " + name + "]"; }
};

// none tells an absent topic from an empty text; both have the empty key.
struct KeyCase {
    const char* name;
    Topic topic;
    std::string key;
    bool none;
};

class TopicKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TopicKeyTest, KeyFollowsTheTextForm) {
    EXPECT_EQ(GetParam().topic.key(), GetParam().key);
    EXPECT_EQ(GetParam().topic.isNone(), GetParam().none);
}

const Named kPanel{"Panel"};
const std::shared_ptr<Named> kNullObject;

// Whole doubles lose their fraction (5.0 gives "5"), and small exponents carry no padding zero
// (1e-7, not 1e-07). Null text and null object pointers count as no topic.
INSTANTIATE_TEST_SUITE_P(
    Values, TopicKeyTest,
    ::testing::Values(KeyCase{"None", Topic{}, "", true}, KeyCase{"Null", Topic{nullptr}, "", true},
                      KeyCase{"NullText", Topic{static_cast<const char*>(nullptr)}, "", true},
                      KeyCase{"EmptyText", Topic{""}, "", false},
                      KeyCase{"Text", Topic{"localization_manager"}, "localization_manager", false},
                      KeyCase{"Int", Topic{5}, "5", false}, KeyCase{"NegativeInt", Topic{-3}, "-3", false},
                      KeyCase{"WholeDouble", Topic{5.0}, "5", false}, KeyCase{"Fraction", Topic{0.1}, "0.1", false},
                      KeyCase{"Tiny", Topic{1e-7}, "1e-7", false}, KeyCase{"Bool", Topic{true}, "true", false},
                      KeyCase{"Object", Topic{kPanel}, "[object Panel]", false},
                      KeyCase{"ObjectPointer", Topic{&kPanel}, "[object Panel]", false},
                      KeyCase{"NullObject", Topic{kNullObject}, "", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Topic{} and Topic{""} differ in isNone() but are equal, since both keys are empty.
TEST(TopicTest, EqualWhenKeysAreEqual) {
    EXPECT_EQ(Topic{}, Topic{""});
    EXPECT_EQ(Topic{5}, Topic{"5"});
    EXPECT_FALSE(Topic{5} == Topic{"5.0"});
}

}  // namespace
