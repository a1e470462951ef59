/*
 * Exercises event dispatch between display objects: reuse of pooled events, bubbling along the
 * parent chain, the two ways to stop an event, and listeners that change the tree or the listener
 * list while an event is under way. The fixture links stage, parent and child, and its recorder
 * appends "listener<target" to a shared log, so a test compares the whole order of calls at once.
 * The pool tests expect the event given back last to be the next one handed out, which is why each
 * returns whatever it takes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Stage.hpp"

namespace {

using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::EventDispatcher;
using platform::display::Sprite;
using platform::display::Stage;

TEST(DisplayEvent, PoolHandsBackTheSameObjectWithFreshFields) {
    auto first = Event::fromPool("one", true, 7);
    Sprite s;
    // Stopping the event and giving it a target dirties the fields that the second fromPool must
    // reset; without this the later checks would pass on an event that was never reset.
    s.addEventListener("one", [](Event& e) { e.stopImmediatePropagation(); });
    s.dispatchEvent(*first);
    EXPECT_TRUE(first->stopsPropagation());
    // The address is taken before the move, which leaves `first` empty.
    Event* const address = first.get();
    Event::toPool(std::move(first));

    auto again = Event::fromPool("two", false, std::string("data"));
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(again->type(), "two");
    EXPECT_FALSE(again->bubbles());
    ASSERT_NE(again->dataAs<std::string>(), nullptr);
    EXPECT_EQ(*again->dataAs<std::string>(), "data");
    // The first use held the int 7; asking for an int now gives null, so neither the old value nor
    // a conversion gets through.
    EXPECT_EQ(again->dataAs<int>(), nullptr);
    EXPECT_EQ(again->target(), nullptr);
    EXPECT_EQ(again->currentTarget(), nullptr);
    EXPECT_FALSE(again->stopsPropagation());
    EXPECT_FALSE(again->stopsImmediatePropagation());
    Event::toPool(std::move(again));
    Event::toPool(nullptr);  // ignored
    // Had the null been stored, it would come out here in place of the known address.
    auto fresh = Event::fromPool("three");
    EXPECT_EQ(fresh.get(), address);
    EXPECT_FALSE(fresh->data().has_value());
    Event::toPool(std::move(fresh));
}

class Bubbling : public ::testing::Test {
protected:
    Bubbling() {
        parent->name = "parent";
        child->name = "child";
        stage->name = "stage";
        stage->addChild(parent);
        parent->addChild(child);
    }
    // Logs one entry per call, such as "parent<child" when parent hears an event sent by child.
    // The object is captured by reference, so it must outlive its dispatches; its name is read
    // only when the event arrives.
    void record(DisplayObject& object, const std::string& type = "tap") {
        object.addEventListener(type, [this, &object](Event& e) {
            // The cast gives null for a missing target or one that is no display object, which is
            // logged as "?".
            auto* target = dynamic_cast<DisplayObject*>(e.target());
            log.push_back(object.name + "<" + (target ? target->name : "?"));
            EXPECT_EQ(e.currentTarget(), &object);
        });
    }
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(320, 480);
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> child = std::make_shared<Sprite>();
    std::vector<std::string> log;
};

TEST_F(Bubbling, BubblesFromTheTargetToTheStage) {
    record(*stage);
    record(*parent);
    record(*child);
    Event e{"tap", true};
    child->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"child<child", "parent<child", "stage<child"}));
}

TEST_F(Bubbling, NonBubblingEventsStayAtTheTarget) {
    record(*parent);
    record(*child);
    child->dispatchEventWith("tap");
    EXPECT_EQ(log, (std::vector<std::string>{"child<child"}));
}

TEST_F(Bubbling, ChainIsFixedBeforeTheFirstListener) {
    auto elsewhere = std::make_shared<Sprite>();
    elsewhere->name = "elsewhere";
    record(*elsewhere);
    record(*parent);
    record(*stage);
    // The move takes child out of parent while the event is still at child. If parents were looked
    // up step by step, the log would hold "elsewhere<child" and miss parent and stage.
    child->addEventListener("tap", [&](Event&) { elsewhere->addChild(child); });
    child->dispatchEventWith("tap", true);
    EXPECT_EQ(child->parent(), elsewhere.get());
    EXPECT_EQ(log, (std::vector<std::string>{"parent<child", "stage<child"}));
}

TEST_F(Bubbling, ListenerThatDropsAnAncestorDoesNotFreeItMidChain) {
    // A popup closing from its button's event: the parent leaves the tree and loses its last owner
    // while the event is still on its way up.
    record(*parent);
    record(*stage);
    // Removal drops the stage's hold on parent and the reset drops the fixture's, so only the
    // running dispatch can keep it alive until its turn has passed. The reset must come second, as
    // the removal is called through the same pointer.
    child->addEventListener("tap", [&](Event&) {
        parent->removeFromParent(true);
        parent.reset();
    });
    std::shared_ptr<Sprite> keepChild = child;
    child->dispatchEventWith("tap", true);
    EXPECT_EQ(parent, nullptr);
    // The disposed parent has no listeners left; the stage was still on the fixed chain.
    EXPECT_EQ(log, (std::vector<std::string>{"stage<child"}));
}

TEST_F(Bubbling, VisitedListLetsSeveralTargetsReachAnAncestorOnce) {
    auto sibling = std::make_shared<Sprite>();
    sibling->name = "sibling";
    parent->addChild(sibling);
    record(*child);
    record(*sibling);
    record(*parent);
    record(*stage);
    // The list carries over from one dispatch to the next: the first leaves child, parent and
    // stage in it, so the second calls only sibling. Without it the log would have six entries
    // instead of four.
    std::vector<const EventDispatcher*> visited;
    Event first{"tap", true};
    child->dispatchEvent(first, visited);
    Event second{"tap", true};
    sibling->dispatchEvent(second, visited);
    EXPECT_EQ(log, (std::vector<std::string>{"child<child", "parent<child", "stage<child", "sibling<sibling"}));
}

TEST_F(Bubbling, StopPropagationFinishesTheLevelStopImmediateEndsAtOnce) {
    struct Case {
        bool immediate;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{false, {"child<child", "child-2"}}, Case{true, {"child<child"}}}) {
        // Both cases share the fixture, so listeners and log entries of the first would otherwise
        // show up in the second.
        child->removeEventListeners();
        parent->removeEventListeners();
        log.clear();
        record(*child);
        child->addEventListener("tap", [immediate = c.immediate](Event& e) {
            if (immediate)
                e.stopImmediatePropagation();
            else
                e.stopPropagation();
        });
        // Registered after the stopping listener on the same object, this one tells the two ways
        // apart: it still runs after stopPropagation, but not after stopImmediatePropagation.
        child->addEventListener("tap", [&](Event&) { log.emplace_back("child-2"); });
        record(*parent);
        child->dispatchEventWith("tap", true);
        EXPECT_EQ(log, c.expected) << (c.immediate ? "immediate" : "propagation");
    }
}

TEST_F(Bubbling, DispatchEventWithPassesTheDataAndReturnsTheEventToThePool) {
    Event* seen = nullptr;
    int value = 0;
    child->addEventListener("tap", [&](Event& e) {
        seen = &e;
        value = *e.dataAs<int>();
    });
    child->dispatchEventWith("tap", false, 42);
    EXPECT_EQ(value, 42);
    auto pooled = Event::fromPool("x");
    // The event was back in the pool before dispatchEventWith returned; `seen` is only compared
    // here, never read through.
    EXPECT_EQ(pooled.get(), seen);
    Event::toPool(std::move(pooled));
}

TEST_F(Bubbling, ListenerAddedDuringDispatchWaitsAndRemovedIsSkipped) {
    // Declared ahead of the first listener, which captures it by reference and so sees the id
    // assigned further down.
    platform::display::ListenerId second = 0;
    child->addEventListener("tap", [&](Event&) {
        log.emplace_back("1");
        child->removeEventListener(second);
        child->addEventListener("tap", [&](Event&) { log.emplace_back("late"); });
    });
    second = child->addEventListener("tap", [&](Event&) { log.emplace_back("2"); });
    child->dispatchEventWith("tap");
    // "2" was removed before its turn, and "late" was added after the dispatch had begun.
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
    EXPECT_TRUE(child->hasEventListener("tap"));
}

TEST_F(Bubbling, RedispatchFromAListenerKeepsTheOuterTarget) {
    auto other = std::make_shared<Sprite>();
    other->name = "other";
    record(*other);
    // The same event object is sent again in the middle of its own dispatch. The inner call makes
    // other the target, and child must be the target again when the outer one goes on to parent.
    child->addEventListener("tap", [&](Event& e) { other->dispatchEvent(e); });
    record(*parent);
    Event e{"tap", true};
    child->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"other<other", "parent<child"}));
}

// Lent data is reached like held data while the event is sent; copies of the event hold their own, and the
// pooled event forgets it when it is given back.
TEST_F(Bubbling, LentDataIsFoundDuringTheDispatchCopiedWithTheEventAndForgottenByThePool) {
    struct Payload {
        std::string text;
        int n;
    };
    auto lent = std::make_unique<Payload>(Payload{"lent", 3});
    std::unique_ptr<Event> copy;
    Event* seen = nullptr;
    child->addEventListener("tap", [&](Event& e) {
        seen = &e;
        ASSERT_NE(e.dataAs<Payload>(), nullptr);
        EXPECT_EQ(e.dataAs<Payload>(), lent.get());  // no copy was made for the dispatch
        EXPECT_EQ(e.dataAs<std::string>(), nullptr);
        // Lent data is reachable through dataAs but does not count as held, so data() stays empty.
        EXPECT_FALSE(e.data().has_value());
        copy = std::make_unique<Event>(e);
    });
    child->dispatchEventLending("tap", false, *lent);
    ASSERT_NE(seen, nullptr);
    // Destroying the original shows that the copy has its own payload; a copied pointer would
    // dangle from here on.
    lent.reset();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->dataAs<Payload>(), nullptr);
    EXPECT_EQ(copy->dataAs<Payload>()->text, "lent");
    EXPECT_EQ(copy->dataAs<Payload>()->n, 3);
    Event assigned{"other"};
    assigned = *copy;
    EXPECT_EQ(assigned.dataAs<Payload>()->text, "lent");

    auto pooled = Event::fromPool("x", false, 5);
    // This is the event that carried the loan, so the null below shows that the lent pointer was
    // dropped and not merely hidden by a new object.
    EXPECT_EQ(pooled.get(), seen);
    EXPECT_EQ(pooled->dataAs<Payload>(), nullptr);
    ASSERT_NE(pooled->dataAs<int>(), nullptr);
    EXPECT_EQ(*pooled->dataAs<int>(), 5);
    Event::toPool(std::move(pooled));
}

}  // namespace
