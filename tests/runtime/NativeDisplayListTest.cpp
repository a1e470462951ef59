/*
 * Checks the native display list and its stage: which events a change sends and in what order,
 * what the parent and stage pointers say afterwards, and how the stage reports size, activation,
 * keys and touches. The tree tests name their sprites and let the fixture record list events in
 * one shared log. They clear it after the setup, make one change and compare the whole log, so an
 * extra or misplaced event fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/InputEvents.hpp"
#include "platform/runtime/NativeDisplayObject.hpp"
#include "platform/runtime/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace {

using platform::runtime::Event;
using platform::runtime::Keyboard;
using platform::runtime::KeyboardEvent;
using platform::runtime::ManualClock;
using platform::runtime::NativeDisplayObject;
using platform::runtime::NativeSprite;
using platform::runtime::NativeStage;
using platform::runtime::Runtime;
using platform::runtime::TouchEvent;

// Gives each test a new runtime, and with it an empty stage, on a clock the test sets by hand.
class NativeDisplayList : public ::testing::Test {
protected:
    NativeDisplayList() {
        Runtime::Services services;
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        services.clock = std::move(c);
        runtime = std::make_unique<Runtime>(std::move(services));
    }

    /// Records the four list events of `object` as "name:type".
    void watch(NativeDisplayObject& object) {
        // The name is read when the event arrives. The listener holds a plain reference to the
        // object, so it neither keeps the object alive nor may run after it is gone.
        for (auto type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
            object.addEventListener(type, [this, &object](Event& e) { log.push_back(object.name + ":" + e.type()); });
    }
    std::shared_ptr<NativeSprite> sprite(const std::string& name) {
        auto s = std::make_shared<NativeSprite>();
        s->name = name;
        // Watched from the start, so the logging listener comes before those a test adds and its
        // line precedes whatever they cause.
        watch(*s);
        return s;
    }

    ManualClock* clock = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> log;
    NativeStage& stage() { return runtime->stage(); }
};

TEST_F(NativeDisplayList, AddingASubtreeToTheStageSendsAddedThenAddedToStageParentFirst) {
    auto parent = sprite("p");
    auto child = sprite("c");
    auto grandchild = std::make_shared<NativeDisplayObject>();
    grandchild->name = "g";
    watch(*grandchild);
    child->addChild(grandchild);
    // `g` gets nothing here: "added" goes to the object being added and not to its descendants.
    parent->addChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"g:added", "c:added"}));  // off stage: no addedToStage
    EXPECT_EQ(grandchild->stage(), nullptr);

    log.clear();
    stage().addChild(parent);
    // "added" is sent once, for the top of the subtree, while "addedToStage" walks down to each
    // object in it.
    EXPECT_EQ(log, (std::vector<std::string>{"p:added", "p:addedToStage", "c:addedToStage", "g:addedToStage"}));
    EXPECT_EQ(grandchild->stage(), &stage());
    EXPECT_EQ(parent->parent(), &stage());
}

TEST_F(NativeDisplayList, RemovingASubtreeSendsRemovedThenRemovedFromStageChildrenFirst) {
    auto parent = sprite("p");
    auto child = sprite("c");
    parent->addChild(child);
    stage().addChild(parent);
    log.clear();
    EXPECT_TRUE(stage().removeChild(parent));
    // Leaving the stage runs the other way round from entering it: the child hears of it before
    // its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"p:removed", "c:removedFromStage", "p:removedFromStage"}));
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(parent->stage(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
    // Only the link to the stage is cut; the removed subtree stays whole.
    EXPECT_EQ(child->parent(), parent.get());
    // Already removed, so the second call reports false.
    EXPECT_FALSE(stage().removeChild(parent));
}

TEST_F(NativeDisplayList, ObjectIsOnTheStageWhileItsEventsRun) {
    auto s = std::make_shared<NativeSprite>();
    NativeStage* seenOnAdd = nullptr;
    NativeStage* seenOnRemove = nullptr;
    s->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { seenOnAdd = s->stage(); });
    // "removed" is sent before the stage pointer is cleared, so a listener can still reach the
    // stage to clean up after itself.
    s->addEventListener(Event::REMOVED, [&](Event&) { seenOnRemove = s->stage(); });
    stage().addChild(s);
    s->removeFromParent();
    EXPECT_EQ(seenOnAdd, &stage());
    EXPECT_EQ(seenOnRemove, &stage());
}

TEST_F(NativeDisplayList, ReparentingRemovesFromTheOldParentFirst) {
    auto a = sprite("a");
    auto b = sprite("b");
    auto child = sprite("c");
    stage().addChild(a);
    stage().addChild(b);
    a->addChild(child);
    log.clear();
    // The caller need not remove the child first. Although it stays on the same stage, it gets the
    // full leave and enter sequence, so listeners must cope with being run again.
    b->addChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"c:removed", "c:removedFromStage", "c:added", "c:addedToStage"}));
    EXPECT_FALSE(a->contains(child.get()));
    EXPECT_TRUE(b->contains(child.get()));
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_EQ(child->stage(), &stage());
}

TEST_F(NativeDisplayList, AddChildAtPlacesTheChildAndClampsTheIndex) {
    auto p = sprite("p");
    auto a = sprite("a");
    auto b = sprite("b");
    auto c = sprite("c");
    p->addChild(a);
    p->addChildAt(b, 0);
    // An index past the end appends: the order goes from a to b, a and then b, a, c.
    p->addChildAt(c, 99);
    ASSERT_EQ(p->numChildren(), 3u);
    EXPECT_EQ(p->children()[0], b);
    EXPECT_EQ(p->children()[1], a);
    EXPECT_EQ(p->children()[2], c);
    p->addChildAt(c, 0);  // moving within the same parent keeps one entry
    EXPECT_EQ(p->numChildren(), 3u);
    EXPECT_EQ(p->children()[0], c);
}

TEST_F(NativeDisplayList, ContainsCoversTheWholeSubtreeAndItself) {
    auto p = sprite("p");
    auto c = sprite("c");
    auto g = sprite("g");
    auto stranger = sprite("s");
    p->addChild(c);
    c->addChild(g);
    EXPECT_TRUE(p->contains(c.get()));
    EXPECT_TRUE(p->contains(g.get()));
    EXPECT_TRUE(p->contains(p.get()));
    EXPECT_FALSE(p->contains(stranger.get()));
    EXPECT_FALSE(c->contains(p.get()));
    // A null pointer is accepted and is simply not contained.
    EXPECT_FALSE(p->contains(nullptr));
}

TEST_F(NativeDisplayList, AnObjectCannotBeAddedToItselfOrItsDescendant) {
    auto p = sprite("p");
    auto c = sprite("c");
    p->addChild(c);
    stage().addChild(p);
    log.clear();
    // Both calls are refused without an event, and the refusal must come before `p` is detached:
    // it is still on the stage afterwards.
    p->addChild(p);
    c->addChild(p);  // would make a cycle
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->parent(), &stage());
    EXPECT_EQ(c->numChildren(), 0u);
    stage().removeChild(p);  // still a tree: this ends
    EXPECT_EQ(c->stage(), nullptr);
}

TEST_F(NativeDisplayList, ChildRemovedByASiblingsAddedToStageListenerStaysOffStage) {
    auto p = sprite("p");
    auto a = sprite("a");
    auto b = sprite("b");
    p->addChild(a);
    p->addChild(b);
    // Runs while the stage event is still being passed down, with `b` next in line. The walk must
    // notice that `b` has left the children before it gets there.
    a->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { p->removeChild(b); });
    log.clear();
    stage().addChild(p);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->stage(), nullptr);
    // `b` gets "removed" but no "removedFromStage", because it had not been told it was on the
    // stage.
    EXPECT_EQ(log, (std::vector<std::string>{"p:added", "p:addedToStage", "a:addedToStage", "b:removed"}));
}

TEST_F(NativeDisplayList, SpriteTakenOffStageByItsOwnAddedToStageListenerKeepsItsChildrenOff) {
    auto p = sprite("p");
    auto c = sprite("c");
    p->addChild(c);
    // `p` leaves from inside its own event, before its children have been visited, so the walk
    // must stop there.
    p->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { p->removeFromParent(); });
    log.clear();
    stage().addChild(p);
    EXPECT_EQ(p->stage(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);
    // No line for `c`: it neither entered the stage nor left it.
    EXPECT_EQ(log, (std::vector<std::string>{"p:added", "p:addedToStage", "p:removed", "p:removedFromStage"}));
}

TEST_F(NativeDisplayList, ChildrenOfADestroyedStageAreLeftOffStage) {
    auto p = sprite("p");
    auto c = sprite("c");
    p->addChild(c);
    stage().addChild(p);
    // The test still holds `p`, so a stage pointer left in the subtree would dangle. It has to be
    // cleared all the way down, while the link between `p` and `c` stays.
    runtime.reset();  // the stage goes with the runtime; `p` and `c` live on
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(p->stage(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);
    EXPECT_EQ(c->parent(), p.get());
}

TEST_F(NativeDisplayList, DestroyedParentLeavesItsChildrenWithoutAParent) {
    auto c = sprite("c");
    {
        auto p = sprite("p");
        // `p` goes at the closing brace while the test keeps `c` alive. The child's parent pointer
        // does not keep the parent, so the dying parent has to clear it.
        p->addChild(c);
    }
    EXPECT_EQ(c->parent(), nullptr);
    c->removeFromParent();  // no parent: nothing happens
}

TEST_F(NativeDisplayList, TextForms) {
    EXPECT_EQ(NativeDisplayObject().toString(), "[object NativeDisplayObject]");
    EXPECT_EQ(NativeSprite().toString(), "[object NativeSprite]");
    // The stage calls itself "Stage", without the prefix the other two carry.
    EXPECT_EQ(stage().toString(), "[object Stage]");
}

TEST_F(NativeDisplayList, StageSizeStartsAtZeroAndResizeIsSentOnlyOnChange) {
    EXPECT_EQ(stage().stageWidth(), 0);
    EXPECT_EQ(stage().stageHeight(), 0);
    // The stage is its own stage, so code that asks an object for its stage needs no special case
    // for the root.
    EXPECT_EQ(stage().stage(), &stage());
    int resizes = 0;
    stage().addEventListener(Event::RESIZE, [&](Event&) {
        ++resizes;
        EXPECT_EQ(stage().stageWidth(), 480);  // the new size is set before the event
    });
    stage().setSize(480, 800);
    // The same size again sends nothing. A change in one dimension is enough, as 800 to 801 shows
    // below.
    stage().setSize(480, 800);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage().stageHeight(), 800);
    stage().setSize(480, 801);
    EXPECT_EQ(resizes, 2);
    stage().setSize(480, 801);
    EXPECT_EQ(resizes, 2);
}

TEST_F(NativeDisplayList, NegativeSizesCountAsZero) {
    stage().setSize(10, 10);
    // Each dimension is raised to zero on its own.
    stage().setSize(-3, -4);
    EXPECT_EQ(stage().stageWidth(), 0);
    EXPECT_EQ(stage().stageHeight(), 0);
}

TEST_F(NativeDisplayList, ActivateAndDeactivateOnlyOnChange) {
    std::vector<std::string> seen;
    for (auto type : {Event::ACTIVATE, Event::DEACTIVATE})
        stage().addEventListener(type, [&](Event& e) { seen.push_back(e.type()); });
    // A new stage is already active, so the first setActive(true) is no change. Of the four calls,
    // two change the state and send an event.
    EXPECT_TRUE(stage().active());
    stage().setActive(true);
    stage().setActive(false);
    stage().setActive(false);
    stage().setActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(NativeDisplayList, SendKeyCarriesTheCodes) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
    stage().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        auto* k = e.as<KeyboardEvent>();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(e.target(), &stage());
        keys.emplace_back(k->keyCode, k->charCode);
    });
    stage().sendKey(KeyboardEvent::KEY_DOWN, Keyboard::BACK);
    stage().sendKey(KeyboardEvent::KEY_DOWN, 65, 'a');
    // Has no listener, so `keys` holds just the two key-down events.
    stage().sendKey(KeyboardEvent::KEY_UP, 65, 'a');
    // The key code and the character code travel separately: 'a' is 97 beside key code 65, and the
    // character defaults to 0 when left out.
    EXPECT_EQ(keys, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{16777238u, 0u}, {65u, 97u}}));
}

TEST_F(NativeDisplayList, SendTouchCarriesFingerPositionAndTheRuntimeTime) {
    std::vector<TouchEvent> touches;
    // Events are copied out, so they can be checked after sendTouch has returned.
    for (auto type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END})
        stage().addEventListener(type, [&](Event& e) { touches.push_back(*e.as<TouchEvent>()); });
    // sendTouch takes no time argument; the stamp comes from the runtime's clock, so the second
    // touch reads 1234.5 + 100 = 1334.5.
    clock->set(1234.5);
    stage().sendTouch(TouchEvent::TOUCH_BEGIN, 0, 10.5, 20);
    clock->advance(100);
    stage().sendTouch(TouchEvent::TOUCH_END, 2, 30, 40.25);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].type(), "touchBegin");
    EXPECT_EQ(touches[0].touchPointID, 0);
    EXPECT_DOUBLE_EQ(touches[0].stageX, 10.5);
    EXPECT_DOUBLE_EQ(touches[0].stageY, 20);
    // Whether a touch is primary is not passed in either: finger 0 is, finger 2 is not.
    EXPECT_TRUE(touches[0].isPrimaryTouchPoint);
    EXPECT_DOUBLE_EQ(touches[0].timestampMs, 1234.5);
    EXPECT_EQ(touches[1].type(), "touchEnd");
    EXPECT_EQ(touches[1].touchPointID, 2);
    EXPECT_FALSE(touches[1].isPrimaryTouchPoint);
    EXPECT_DOUBLE_EQ(touches[1].stageY, 40.25);
    EXPECT_DOUBLE_EQ(touches[1].timestampMs, 1334.5);
}

TEST(InputEvents, KeyCodesAndEventNames) {
    // The values are written out, so a changed constant fails here even if sender and listener
    // still agree with each other.
    EXPECT_EQ(Keyboard::BACK, 16777238u);
    EXPECT_EQ(Keyboard::MENU, 16777234u);
    EXPECT_EQ(Keyboard::SEARCH, 16777247u);
    EXPECT_EQ(KeyboardEvent::KEY_DOWN, "keyDown");
    EXPECT_EQ(KeyboardEvent::KEY_UP, "keyUp");
    EXPECT_EQ(TouchEvent::TOUCH_BEGIN, "touchBegin");
    EXPECT_EQ(TouchEvent::TOUCH_MOVE, "touchMove");
    EXPECT_EQ(TouchEvent::TOUCH_END, "touchEnd");
    EXPECT_EQ(TouchEvent::TOUCH_HOVER, "touchHover");
}

TEST(InputEvents, ClonesKeepTheirDataAndKind) {
    KeyboardEvent key{"keyDown", 13, 13};
    // Set after construction, so the clone has to carry the whole object and not just the
    // constructor arguments.
    key.shiftKey = true;
    auto keyCopy = key.clone();
    // clone() hands back the base event type; the cast succeeds only if the copy kept its kind.
    ASSERT_NE(keyCopy->as<KeyboardEvent>(), nullptr);
    EXPECT_EQ(keyCopy->as<KeyboardEvent>()->keyCode, 13u);
    EXPECT_TRUE(keyCopy->as<KeyboardEvent>()->shiftKey);
    EXPECT_TRUE(keyCopy->bubbles());

    TouchEvent touch{"touchMove", 3, 1, 2, false};
    touch.timestampMs = 7;
    auto touchCopy = touch.clone();
    ASSERT_NE(touchCopy->as<TouchEvent>(), nullptr);
    EXPECT_EQ(touchCopy->as<TouchEvent>()->touchPointID, 3);
    EXPECT_DOUBLE_EQ(touchCopy->as<TouchEvent>()->timestampMs, 7);
}

}  // namespace
