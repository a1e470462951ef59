// Scratch vectors: lent empty, given back cleared, their room kept for the next scope, nesting and elements that
// use scratch vectors themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/containers/ScratchVector.hpp"

namespace {

using platform::containers::ScratchVector;

TEST(ScratchVector, TheNextScopeGetsTheRoomEmpty) {
    const int* room = nullptr;
    {
        ScratchVector<int> first;
        EXPECT_TRUE(first->empty());
        for (int i = 0; i < 100; ++i) first->push_back(i);
        room = first->data();
    }
    ScratchVector<int> second;
    EXPECT_TRUE(second->empty());
    EXPECT_GE(second->capacity(), 100U);
    EXPECT_EQ(second->data(), room) << "the same storage, not a new one";
}

TEST(ScratchVector, NestedScopesHaveVectorsOfTheirOwn) {
    ScratchVector<std::string> outer;
    outer->push_back("outer");
    {
        ScratchVector<std::string> inner;
        EXPECT_TRUE(inner->empty());
        EXPECT_NE(inner->data(), outer->data());
        inner->push_back("inner");
        ScratchVector<std::string> innermost;
        EXPECT_TRUE(innermost->empty());
    }
    EXPECT_EQ(*outer, (std::vector<std::string>{"outer"}));
}

/// Lends a scratch vector of its own kind while it is destroyed, when it holds something.
struct Lender {
    std::shared_ptr<int> held;
    ~Lender() {
        if (!held) return;
        ScratchVector<Lender> meanwhile;
        meanwhile->push_back(Lender{});
        meanwhile->push_back(Lender{});
    }
};

TEST(ScratchVector, ElementsGoWithTheScopeAndMayLendScratchVectorsThemselves) {
    auto value = std::make_shared<int>(1);
    std::weak_ptr<int> watch = value;
    {
        ScratchVector<Lender> lent;
        lent->reserve(4);
        lent->push_back(Lender{std::move(value)});
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    ScratchVector<Lender> again;
    EXPECT_TRUE(again->empty());
}

}  // namespace
