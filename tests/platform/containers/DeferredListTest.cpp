// The deferred list on its own: handles, release of removed values, nesting, exceptions and its own destruction.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/containers/DeferredList.hpp"

namespace {

using platform::containers::DeferredList;
using Names = std::vector<std::string>;
using List = DeferredList<std::string>;

// Collects the names one walk visits, in order. The callback returns nothing, which lets the walk
// run to its end.
Names walk(List& list) {
    Names seen;
    list.forEach([&](const std::string& name) { seen.push_back(name); });
    return seen;
}

TEST(DeferredList, HandlesNameTheirEntryAndNothingOnceItLeft) {
    List list;
    const auto a = list.add("a");
    const auto b = list.add("b");
    EXPECT_TRUE(a);
    EXPECT_NE(a, b);
    // A handle survives the trip through its plain id, so an id can be stored and turned back into
    // an equal handle.
    EXPECT_EQ(List::Handle::fromId(a.id()), a);
    EXPECT_TRUE(list.has(a));
    EXPECT_EQ(*list.find(b), "b");

    EXPECT_TRUE(list.remove(a));
    // Removing twice is harmless and reported: the second call finds nothing and returns false.
    EXPECT_FALSE(list.remove(a));
    EXPECT_FALSE(list.has(a));
    EXPECT_EQ(list.find(a), nullptr);
    const auto c = list.add("c");  // may take the slot of "a": the old handle still names nothing
    EXPECT_FALSE(list.has(a));
    EXPECT_TRUE(list.has(c));
    // A default handle names no entry, so it can stand for "none".
    EXPECT_FALSE(list.has(List::Handle{}));
    EXPECT_FALSE(list.has(List::Handle::fromId(0xffff'ffff'0000'0000ULL | 7)));  // never handed out
    EXPECT_EQ(list.size(), 2U);
    EXPECT_EQ(walk(list), (Names{"b", "c"}));
}

// Removes every index not divisible by 3, which leaves 0, 3, ... 99, 34 entries, and then adds ten
// more behind them. The 44 names must come out in order of addition, so new entries may not fill
// the gaps in the middle of the walk order.
TEST(DeferredList, KeepsTheOrderOfAdditionThroughManyRemovalsOutsideAWalk) {
    List list;
    std::vector<List::Handle> handles;
    for (int i = 0; i < 100; ++i) handles.push_back(list.add(std::to_string(i)));
    Names expected;
    for (int i = 0; i < 100; ++i) {
        if (i % 3 != 0) {
            list.remove(handles[static_cast<std::size_t>(i)]);
        } else {
            expected.push_back(std::to_string(i));
        }
    }
    for (int i = 100; i < 110; ++i) {
        list.add(std::to_string(i));
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(walk(list), expected);
    EXPECT_EQ(list.size(), expected.size());
    // heldCount() counts removed entries not yet compacted as well. Outside a walk none may be
    // left over, so it equals size().
    EXPECT_EQ(list.heldCount(), expected.size());
}

TEST(DeferredList, AWalkIsBoundToTheEntriesPresentAtItsStart) {
    List list;
    list.add("a");
    const auto b = list.add("b");
    list.add("c");
    Names seen;
    // While "a" is visited, "d" is added and "b" removed. This walk skips "b" at once but does not
    // reach "d", which waits for the next walk.
    list.forEach([&](const std::string& name) {
        seen.push_back(name);
        if (name == "a") {
            list.add("d");
            list.remove(b);
        }
    });
    EXPECT_EQ(seen, (Names{"a", "c"}));
    EXPECT_EQ(walk(list), (Names{"a", "c", "d"}));
}

TEST(DeferredList, ReturningFalseEndsTheWalk) {
    List list;
    for (const char* name : {"a", "b", "c"}) list.add(name);
    Names seen;
    list.forEach([&](const std::string& name) {
        seen.push_back(name);
        // False on "b" ends the walk after that entry has been visited, so "b" is still seen and
        // "c" is not.
        return name != "b";
    });
    EXPECT_EQ(seen, (Names{"a", "b"}));
}

// A removed value lives on until the outermost walk ends; outside a walk it goes at once.
TEST(DeferredList, ARemovedValueStaysAliveWhileItRunsAndGoesAtCompaction) {
    using Call = std::function<void()>;
    DeferredList<Call> list;
    // The closure added below holds a copy of state. Once the local pointer is reset, that copy is
    // the only owner, so watch expires exactly when the list releases the closure.
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> watch = state;
    // Declared ahead and captured by reference, because the handle exists only after add() has
    // returned and the closure needs it when it runs.
    DeferredList<Call>::Handle self;
    self = list.add([&list, &self, state] {
        list.remove(self);
        ++*state;  // the closure is still there after removing itself
    });
    state.reset();
    bool aliveAfterTheWalkInside = false;
    // Runs second, after the first entry has removed itself. If the nested walk compacted at its
    // end, the first closure would be released here and watch would have expired.
    list.add([&] {
        DeferredList<Call>& l = list;
        l.forEach([](Call&) {});  // a nested walk ends: no compaction yet
        aliveAfterTheWalkInside = !watch.expired();
    });
    list.forEach([](Call& call) { call(); });
    EXPECT_TRUE(aliveAfterTheWalkInside);
    EXPECT_TRUE(watch.expired()) << "released when the outermost walk ended";
    // Only the second entry is left; the first removed itself.
    EXPECT_EQ(list.size(), 1U);

    auto other = std::make_shared<int>(0);
    watch = other;
    const auto h = list.add([other] {});
    other.reset();
    list.remove(h);
    EXPECT_TRUE(watch.expired()) << "outside a walk the value goes at once";
}

// The outer walk visits "a" and starts an inner one, which removes "b" at its own "a". Both walks
// then skip "b", which gives a, inner a, inner c, c.
TEST(DeferredList, NestedWalksCompactOnlyWhenTheOutermostEnds) {
    List list;
    list.add("a");
    const auto b = list.add("b");
    list.add("c");
    Names seen;
    int depth = 0;
    list.forEach([&](const std::string& name) {
        seen.push_back(name);
        if (name == "a" && depth++ == 0) {
            list.forEach([&](const std::string& inner) {
                seen.push_back("inner " + inner);
                if (inner == "a") list.remove(b);
            });
            // The inner walk is over but the outer one is not: "b" is still held, while size()
            // already leaves it out.
            EXPECT_EQ(list.heldCount(), 3U);
            EXPECT_EQ(list.size(), 2U);
        }
    });
    EXPECT_EQ(seen, (Names{"a", "inner a", "inner c", "c"}));
    EXPECT_EQ(list.heldCount(), 2U);
    EXPECT_FALSE(list.walking());
}

// "b" removes "c" and then throws. The end of the walk has to run during unwinding as well: a list
// that still counted itself as walking would never compact again and would keep "c".
TEST(DeferredList, AThrowingCallbackStillLetsCompactionRun) {
    List list;
    list.add("a");
    list.add("b");
    const auto c = list.add("c");
    EXPECT_THROW(list.forEach([&](const std::string& name) {
        if (name == "b") {
            list.remove(c);
            throw std::runtime_error("failed");
        }
    }),
                 std::runtime_error);
    EXPECT_FALSE(list.walking());
    EXPECT_EQ(list.heldCount(), 2U);
    list.add("d");
    EXPECT_EQ(walk(list), (Names{"a", "b", "d"}));
}

TEST(DeferredList, ClearDuringAWalkSkipsTheRestAndOutsideEmptiesAtOnce) {
    List list;
    for (const char* name : {"a", "b", "c"}) list.add(name);
    Names seen;
    list.forEach([&](const std::string& name) {
        seen.push_back(name);
        if (name == "a") {
            // Everything present is removed, so the walk stops after "a". "d" comes after the
            // clear and survives it, but like any entry added during a walk it is not seen until
            // the next.
            list.clear();
            list.add("d");
        }
    });
    EXPECT_EQ(seen, (Names{"a"}));
    EXPECT_EQ(walk(list), (Names{"d"}));
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.heldCount(), 0U);
    EXPECT_EQ(walk(list), Names{});
}

// A value whose destructor reaches back into the list finds it consistent.
struct Reentrant {
    // Null marks a plain value whose destructor does nothing.
    DeferredList<Reentrant>* list = nullptr;
    DeferredList<Reentrant>::Handle other;
    Reentrant(DeferredList<Reentrant>* l, DeferredList<Reentrant>::Handle o) : list(l), other(o) {}
    // Empties the source, so the temporaries left behind by moves are destroyed quietly and only
    // the value that ends up in the list reaches back into it.
    Reentrant(Reentrant&& from) noexcept : list(std::exchange(from.list, nullptr)), other(from.other) {}
    Reentrant& operator=(Reentrant&&) = delete;
    ~Reentrant() {
        if (list != nullptr) {
            // Both calls change the list while it is releasing this very value. The added value
            // has a null list, so its own destruction ends the chain.
            list->remove(other);
            list->add(Reentrant{nullptr, {}});
        }
    }
};

TEST(DeferredList, AReleasedValueMayUseTheListFromItsDestructor) {
    DeferredList<Reentrant> list;
    const auto victim = list.add(Reentrant{nullptr, {}});
    const auto first = list.add(Reentrant{&list, victim});
    // Releasing first runs its destructor, which removes victim and adds a plain value. Of the two
    // entries none is left, and the new one makes the size 1.
    list.remove(first);  // outside a walk
    EXPECT_FALSE(list.has(victim));
    EXPECT_EQ(list.size(), 1U);

    // An empty handle as the other entry, so its destructor's remove() finds nothing and only the
    // add counts.
    const auto second = list.add(Reentrant{&list, {}});
    list.forEach([&](DeferredList<Reentrant>::Handle h, Reentrant&) {
        if (h == second) list.remove(second);  // released at compaction, which then sees an add
    });
    // The plain value from before and the one added while second was being released.
    EXPECT_EQ(list.size(), 2U);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(DeferredList, ACallbackMayDestroyTheList) {
    using Call = std::function<void()>;
    auto list = std::make_unique<DeferredList<Call>>();
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> watch = state;
    Names seen;
    list->add([&seen] { seen.emplace_back("a"); });
    list->add([&list, &seen, state, &watch] {
        // Destroys the list from inside one of its own callbacks. The closure still uses its
        // captures after this, so the walk has to keep it alive until the call is over.
        list.reset();
        seen.emplace_back(watch.expired() ? "b: gone" : "b: alive");  // its closure outlives the list
        ++*state;
    });
    list->add([&seen] { seen.emplace_back("c"); });
    state.reset();
    // The walk is started through a plain pointer, because the unique_ptr becomes empty in the
    // middle of it. raw dangles afterwards, so only the returned bool tells whether the list is
    // still there.
    DeferredList<Call>* raw = list.get();
    const bool listSurvived = raw->forEach([](Call& call) { call(); });
    EXPECT_FALSE(listSurvived);
    EXPECT_EQ(seen, (Names{"a", "b: alive"}));
    EXPECT_TRUE(watch.expired()) << "released when the walk ended";
}

// A single entry that calls itself through a nested walk: its first call starts the inner walk,
// and the second, inside that walk, destroys the list. Both forEach calls must report false, and
// the first call still has to write innerSurvived after the list is gone.
TEST(DeferredList, ANestedWalkSeesTheListDestroyedToo) {
    using Call = std::function<void()>;
    auto list = std::make_unique<DeferredList<Call>>();
    DeferredList<Call>* raw = list.get();
    bool innerSurvived = true;
    bool nestedOnce = false;
    list->add([&] {
        if (nestedOnce) {
            list.reset();
            return;
        }
        nestedOnce = true;
        innerSurvived = raw->forEach([](Call& call) { call(); });
    });
    const bool outerSurvived = raw->forEach([](Call& call) { call(); });
    EXPECT_FALSE(innerSurvived);
    EXPECT_FALSE(outerSurvived);
}

/// Destroys the list that holds it when it is destroyed itself (only the last of its moved copies does).
struct ListBreaker {
    // Points to the unique_ptr that holds the list, or is null for a value that does nothing when
    // destroyed.
    std::unique_ptr<DeferredList<ListBreaker>>* owner = nullptr;
    explicit ListBreaker(std::unique_ptr<DeferredList<ListBreaker>>* o) : owner(o) {}
    ListBreaker(ListBreaker&& other) noexcept : owner(std::exchange(other.owner, nullptr)) {}
    // Moves the owner over like the constructor does. The value assigned to gives up its former
    // owner without resetting it.
    ListBreaker& operator=(ListBreaker&& other) noexcept {
        owner = std::exchange(other.owner, nullptr);
        return *this;
    }
    ListBreaker(const ListBreaker&) = delete;
    ListBreaker& operator=(const ListBreaker&) = delete;
    ~ListBreaker() {
        // The second test matters when the list is already on its way out: unique_ptr::reset()
        // empties the pointer before it deletes, so a breaker destroyed along with the list does
        // not reset it again.
        if (owner != nullptr && *owner) owner->reset();
    }
};

TEST(DeferredList, AValueReleasedByCompactionMayDestroyTheList) {
    auto list = std::make_unique<DeferredList<ListBreaker>>();
    DeferredList<ListBreaker>* raw = list.get();
    // Plain values before and after the breaker, so that compaction still has an entry to deal
    // with once the list is gone.
    raw->add(ListBreaker(nullptr));
    const auto breaker = raw->add(ListBreaker(&list));
    raw->add(ListBreaker(nullptr));
    // Removed during the walk, released by the compaction at its end, which must leave the list alone then.
    raw->forEach([&](DeferredList<ListBreaker>::Handle h, ListBreaker&) {
        if (h == breaker) raw->remove(breaker);
    });
    // The breaker's destructor ran reset() on this very pointer, so null here shows that the value
    // was released by the end of the walk.
    EXPECT_EQ(list, nullptr);
}

TEST(DeferredList, CompactionAfterCompactionReleasesEachRemovedValue) {
    // The room of one compaction serves the next: each round's removed values still go, and only they.
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    DeferredList<std::shared_ptr<int>> list;
    // The list's copy becomes the only owner after the reset below, so watch follows the one entry
    // that has to outlast all rounds.
    const auto keeper = list.add(alive);
    alive.reset();
    for (int round = 0; round < 3; ++round) {
        std::vector<DeferredList<std::shared_ptr<int>>::Handle> added;
        // 4, 5 and then 6 values, so each round needs more room than the one before it.
        for (int i = 0; i < 4 + round; ++i) added.push_back(list.add(std::make_shared<int>(i)));
        std::vector<std::weak_ptr<int>> removed;
        list.forEach([&](DeferredList<std::shared_ptr<int>>::Handle h, std::shared_ptr<int>& value) {
            if (h != keeper) {
                // Kept as a weak_ptr, which does not prolong the value's life; a shared copy here
                // would make the check after the walk fail.
                removed.push_back(value);
                list.remove(h);
            }
        });
        for (const auto& gone : removed) EXPECT_TRUE(gone.expired()) << "round " << round;
        EXPECT_EQ(list.size(), 1U);
        EXPECT_EQ(list.heldCount(), 1U);
    }
    EXPECT_FALSE(watch.expired());
}

}  // namespace
