/*
 * Pins down the display tree: which events are sent as objects are added, moved and removed, what
 * the stage reports about size, activity, keys and touches, and how bounds pass through nested
 * transforms. The event tests build a Runtime with a hand-driven clock, put sprites on its stage
 * and compare one shared log of strings. Where set-up sends events of its own, a test clears the
 * log first, so that only the step under test is compared. The bounds tests need no Runtime: they
 * use free-standing trees and measure one object in the space of another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/InputEvents.hpp"
#include "platform/native/NativeBitmapFilter.hpp"
#include "platform/native/NativeDisplayObject.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeSimpleButton.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/native/NativeTextField.hpp"
#include "platform/runtime/Runtime.hpp"

namespace {

using platform::events::Event;
using platform::events::Keyboard;
using platform::events::KeyboardEvent;
using platform::events::TouchEvent;
using platform::native::NativeColorMatrixFilter;
using platform::native::NativeDisplayObject;
using platform::native::NativeGraphics;
using platform::native::NativeRectangle;
using platform::native::NativeShape;
using platform::native::NativeSimpleButton;
using platform::native::NativeSprite;
using platform::native::NativeStage;
using platform::native::NativeTextField;
using platform::runtime::Runtime;
using platform::time::ManualClock;

// GoogleTest builds a new fixture for each test, so the log, the clock and the stage never carry
// over from one test to the next.
class NativeDisplayList : public ::testing::Test {
protected:
    NativeDisplayList() {
        Runtime::Services services;
        auto c = std::make_unique<ManualClock>();
        // The plain pointer has to be taken before the move, which leaves `c` null.
        clock = c.get();
        services.clock = std::move(c);
        runtime = std::make_unique<Runtime>(std::move(services));
    }

    /// Records the four list events of `object` as "name:type".
    void watch(NativeDisplayObject& object) {
        // The object is held by reference and its name is read when an event fires, not when the
        // listener is added.
        for (auto type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
            object.addEventListener(type, [this, &object](Event& e) { log.push_back(object.name + ":" + e.type()); });
    }
    std::shared_ptr<NativeSprite> sprite(const std::string& name) {
        auto s = std::make_shared<NativeSprite>();
        s->name = name;
        watch(*s);
        return s;
    }

    // Not owned here: the clock was handed over with the services, so this pointer must not be
    // used once the runtime is gone.
    ManualClock* clock = nullptr;
    std::unique_ptr<Runtime> runtime;
    // One list for all watched objects, so the order between different objects can be compared
    // too.
    std::vector<std::string> log;
    // Asks the runtime on each call, so it must not be called after a test has reset `runtime`.
    NativeStage& stage() { return runtime->stage(); }
};

TEST_F(NativeDisplayList, AddingASubtreeToTheStageSendsAddedThenAddedToStageParentFirst) {
    auto parent = sprite("p");
    auto child = sprite("c");
    auto grandchild = std::make_shared<NativeDisplayObject>();
    grandchild->name = "g";
    watch(*grandchild);
    child->addChild(grandchild);
    parent->addChild(child);
    // Each object logs only its own event: had the grandchild's `added` also reached the listeners
    // on `child`, there would be a second "c:added" here.
    EXPECT_EQ(log, (std::vector<std::string>{"g:added", "c:added"}));  // off stage: no addedToStage
    EXPECT_EQ(grandchild->stage(), nullptr);

    log.clear();
    stage().addChild(parent);
    // Only the top of the subtree gets `added`, since the links below it already existed.
    // `addedToStage` then goes down the tree, each parent before its child.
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
    // `removed` comes first and only for the top object; `removedFromStage` then climbs from the
    // deepest object up, the reverse of the order used for adding.
    EXPECT_EQ(log, (std::vector<std::string>{"p:removed", "c:removedFromStage", "p:removedFromStage"}));
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(parent->stage(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
    // Only the link between the stage and `parent` is cut. The subtree stays whole and can be
    // added again as it is.
    EXPECT_EQ(child->parent(), parent.get());
    // The object is no longer a child, and the return value tells the caller that nothing was
    // removed.
    EXPECT_FALSE(stage().removeChild(parent));
}

TEST_F(NativeDisplayList, ObjectIsOnTheStageWhileItsEventsRun) {
    auto s = std::make_shared<NativeSprite>();
    NativeStage* seenOnAdd = nullptr;
    NativeStage* seenOnRemove = nullptr;
    s->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { seenOnAdd = s->stage(); });
    // `removed` has to be sent before the stage pointer is cleared, so that a listener can still
    // reach the stage it is about to leave.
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
    b->addChild(child);
    // Old and new parent are on the same stage, yet the child leaves it completely and enters
    // again: both removal events are sent before either of the adding ones.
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
    // The list holds two entries at this point, so index 99 is cut down to 2 and the child goes to
    // the end.
    p->addChildAt(c, 99);
    ASSERT_EQ(p->numChildren(), 3u);
    EXPECT_EQ(p->children()[0], b);
    EXPECT_EQ(p->children()[1], a);
    EXPECT_EQ(p->children()[2], c);
    // `c` goes from place 2 to place 0, and the other two move up by one.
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
    // The search only goes down the tree: a child does not contain its parent.
    EXPECT_FALSE(c->contains(p.get()));
    EXPECT_FALSE(p->contains(nullptr));
}

TEST_F(NativeDisplayList, AnObjectCannotBeAddedToItselfOrItsDescendant) {
    auto p = sprite("p");
    auto c = sprite("c");
    p->addChild(c);
    stage().addChild(p);
    log.clear();
    // Both calls are refused without an event and without touching a parent. The refusal has to
    // come before the object is taken from its old parent, or `p` would end up off the stage.
    p->addChild(p);
    c->addChild(p);  // would make a cycle
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->parent(), &stage());
    EXPECT_EQ(c->numChildren(), 0u);
    // With `p` inside `c` inside `p`, the walk that tells a subtree it has left the stage would
    // never reach a last object.
    stage().removeChild(p);  // still a tree: this ends
    EXPECT_EQ(c->stage(), nullptr);
}

TEST_F(NativeDisplayList, ChildRemovedByASiblingsAddedToStageListenerStaysOffStage) {
    auto p = sprite("p");
    auto a = sprite("a");
    auto b = sprite("b");
    p->addChild(a);
    p->addChild(b);
    // Runs while `addedToStage` is being handed down through the children of `p`. `a` comes before
    // `b`, so the list shrinks in the middle of the walk, and the walk must neither step past its
    // end nor visit `b`.
    a->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { p->removeChild(b); });
    log.clear();
    stage().addChild(p);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->stage(), nullptr);
    // `b` gets `removed` but no `removedFromStage`, because it had not been told of the stage yet.
    EXPECT_EQ(log, (std::vector<std::string>{"p:added", "p:addedToStage", "a:addedToStage", "b:removed"}));
}

TEST_F(NativeDisplayList, SpriteTakenOffStageByItsOwnAddedToStageListenerKeepsItsChildrenOff) {
    auto p = sprite("p");
    auto c = sprite("c");
    p->addChild(c);
    // Runs before the children have had their turn. When it returns, `p` is off the stage again,
    // so the walk has to notice this and stop instead of passing the old stage on to `c`.
    p->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { p->removeFromParent(); });
    log.clear();
    stage().addChild(p);
    EXPECT_EQ(p->stage(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);
    // `c` hears nothing at all: it never reached the stage, so it has nothing to leave either.
    EXPECT_EQ(log, (std::vector<std::string>{"p:added", "p:addedToStage", "p:removed", "p:removedFromStage"}));
}

TEST_F(NativeDisplayList, ChildrenOfADestroyedStageAreLeftOffStage) {
    auto p = sprite("p");
    auto c = sprite("c");
    p->addChild(c);
    stage().addChild(p);
    runtime.reset();  // the stage goes with the runtime; `p` and `c` live on
    // The test still holds `p` and `c`, so the dying stage has to clear their pointers to it;
    // otherwise both would point at freed memory. The link between `p` and `c` has nothing to do
    // with the stage and stays.
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(p->stage(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);
    EXPECT_EQ(c->parent(), p.get());
}

TEST_F(NativeDisplayList, DestroyedParentLeavesItsChildrenWithoutAParent) {
    auto c = sprite("c");
    {
        auto p = sprite("p");
        p->addChild(c);
    }
    // The block above held the last reference to `p`. A child does not keep its parent alive, so
    // the parent has to clear this pointer when it is destroyed.
    EXPECT_EQ(c->parent(), nullptr);
    c->removeFromParent();  // no parent: nothing happens
}

TEST_F(NativeDisplayList, TextForms) {
    EXPECT_EQ(NativeDisplayObject().toString(), "[object NativeDisplayObject]");
    EXPECT_EQ(NativeSprite().toString(), "[object NativeSprite]");
    // The one text here that differs from the class name: the stage leaves out the prefix.
    EXPECT_EQ(stage().toString(), "[object Stage]");
    EXPECT_EQ(NativeShape().toString(), "[object NativeShape]");
    EXPECT_EQ(NativeTextField().toString(), "[object NativeTextField]");
    EXPECT_EQ(NativeSimpleButton().toString(), "[object NativeSimpleButton]");
    EXPECT_EQ(NativeColorMatrixFilter().toString(), "[object NativeColorMatrixFilter]");
}

TEST_F(NativeDisplayList, StageSizeStartsAtZeroAndResizeIsSentOnlyOnChange) {
    EXPECT_EQ(stage().stageWidth(), 0);
    EXPECT_EQ(stage().stageHeight(), 0);
    EXPECT_EQ(stage().stage(), &stage());
    int resizes = 0;
    stage().addEventListener(Event::RESIZE, [&](Event&) {
        ++resizes;
        EXPECT_EQ(stage().stageWidth(), 480);  // the new size is set before the event
    });
    stage().setSize(480, 800);
    // Same size again, so no event: the count stays at 1.
    stage().setSize(480, 800);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage().stageHeight(), 800);
    // A change in one of the two sizes is enough.
    stage().setSize(480, 801);
    EXPECT_EQ(resizes, 2);
    stage().setSize(480, 801);
    EXPECT_EQ(resizes, 2);
}

TEST_F(NativeDisplayList, NegativeSizesCountAsZero) {
    stage().setSize(10, 10);
    // Each size is raised to 0 on its own; neither the old 10 nor the negative number is kept.
    stage().setSize(-3, -4);
    EXPECT_EQ(stage().stageWidth(), 0);
    EXPECT_EQ(stage().stageHeight(), 0);
}

TEST_F(NativeDisplayList, ActivateAndDeactivateOnlyOnChange) {
    std::vector<std::string> seen;
    for (auto type : {Event::ACTIVATE, Event::DEACTIVATE})
        stage().addEventListener(type, [&](Event& e) { seen.push_back(e.type()); });
    EXPECT_TRUE(stage().active());
    // The stage starts out active, so this call changes nothing. Of the four calls only the second
    // and the fourth switch the state, which gives the two events expected below.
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
        // Inside a lambda ASSERT_NE leaves only the lambda, not the test. It guards the pointer
        // used further down.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(e.target(), &stage());
        keys.emplace_back(k->keyCode, k->charCode);
    });
    stage().sendKey(KeyboardEvent::KEY_DOWN, Keyboard::BACK);
    stage().sendKey(KeyboardEvent::KEY_DOWN, 65, 'a');
    // No listener is registered for this type, so it must not show up in `keys`.
    stage().sendKey(KeyboardEvent::KEY_UP, 65, 'a');
    // Without a third argument the character code is 0, as for the first key; 'a' arrives as 97.
    EXPECT_EQ(keys, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{16777238u, 0u}, {65u, 97u}}));
}

TEST_F(NativeDisplayList, SendTouchCarriesFingerPositionAndTheRuntimeTime) {
    // Holds copies of the events, so their fields can be checked after sendTouch() has returned.
    std::vector<TouchEvent> touches;
    for (auto type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END})
        stage().addEventListener(type, [&](Event& e) { touches.push_back(*e.as<TouchEvent>()); });
    // The touch calls take no time argument. The stamp comes from the runtime's clock: 1234.5 for
    // the first, and 1234.5 + 100 = 1334.5 for the second.
    clock->set(1234.5);
    stage().sendTouch(TouchEvent::TOUCH_BEGIN, 0, 10.5, 20);
    clock->advance(100);
    stage().sendTouch(TouchEvent::TOUCH_END, 2, 30, 40.25);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].type(), "touchBegin");
    EXPECT_EQ(touches[0].touchPointID, 0);
    EXPECT_DOUBLE_EQ(touches[0].stageX, 10.5);
    EXPECT_DOUBLE_EQ(touches[0].stageY, 20);
    // Finger 0 counts as the primary one; finger 2 below does not, although it is the only one in
    // its event.
    EXPECT_TRUE(touches[0].isPrimaryTouchPoint);
    EXPECT_DOUBLE_EQ(touches[0].timestampMs, 1234.5);
    EXPECT_EQ(touches[1].type(), "touchEnd");
    EXPECT_EQ(touches[1].touchPointID, 2);
    EXPECT_FALSE(touches[1].isPrimaryTouchPoint);
    EXPECT_DOUBLE_EQ(touches[1].stageY, 40.25);
    EXPECT_DOUBLE_EQ(touches[1].timestampMs, 1334.5);
}

// Builds a shape with one rectangle. The fill has to begin first, because a rectangle records the
// fill that is current when it is drawn.
std::shared_ptr<NativeShape> shapeWith(double x, double y, double w, double h) {
    auto shape = std::make_shared<NativeShape>();
    shape->graphics.beginFill(0xFFFFFF);
    shape->graphics.drawRect(x, y, w, h);
    return shape;
}

// Compares with a small tolerance, since sines and cosines of most angles are not exact in a
// double. `what` names the table row in a failure message.
void expectNear(const NativeRectangle& actual, const NativeRectangle& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-9) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-9) << what;
}

// The content is scaled and turned about its own origin first and moved by x and y last. For the
// quarter turn, (x, y) goes to (-y, x): x from 10 to 40 and y from 20 to 60 become -60 to -20 and
// 10 to 40, and adding 100 gives the box 40, 10, 40 x 30.
TEST(NativeBounds, OwnTransformCarriesTheContentIntoTheParentsSpace) {
    struct Row {
        const char* name;
        double x, y, scaleX, scaleY, rotation;
        NativeRectangle inParent;
    };
    // Sine and cosine of 45 degrees. A corner goes to ((x - y) * half, (x + y) * half); over the
    // four corners x - y runs from -50 to 20 and x + y from 30 to 100, so both sides are 70 *
    // half.
    const double half = std::sqrt(0.5);
    // Content: the rectangle 10, 20, 30 x 40.
    for (const Row& row : {
             Row{"placed", 5, 6, 1, 1, 0, {15, 26, 30, 40}},
             Row{"scaled", 0, 0, 2, 0.5, 0, {20, 10, 60, 20}},
             Row{"mirrored", 0, 0, -1, 1, 0, {-40, 20, 30, 40}},
             Row{"quarter turn", 100, 0, 1, 1, 90, {40, 10, 40, 30}},
             Row{"half turn", 0, 0, 1, 1, -180, {-40, -60, 30, 40}},
             Row{"three quarters", 0, 0, 1, 1, 270, {20, -40, 40, 30}},
             Row{"eighth turn", 0, 0, 1, 1, 45, {-50 * half, 30 * half, 70 * half, 70 * half}},
             Row{"flat", 3, 4, 0, 1, 0, {3, 24, 0, 40}},
         }) {
        auto shape = shapeWith(10, 20, 30, 40);
        shape->x = row.x;
        shape->y = row.y;
        shape->scaleX = row.scaleX;
        shape->scaleY = row.scaleY;
        shape->rotation = row.rotation;
        NativeSprite parent;
        parent.addChild(shape);
        expectNear(shape->getBounds(&parent), row.inParent, row.name);
        // There is a value to dereference because the shape has drawn a rectangle.
        expectNear(*shape->transformedContentBounds(), row.inParent, row.name);
        // Width and height are measured in the parent's space, after the transform: the quarter
        // turn reports 40 for content that is 30 wide.
        EXPECT_NEAR(shape->width(), row.inParent.width, 1e-9) << row.name;
        EXPECT_NEAR(shape->height(), row.inParent.height, 1e-9) << row.name;
        // Its own space ignores its transform.
        EXPECT_EQ(shape->getBounds(shape.get()), (NativeRectangle{10, 20, 30, 40})) << row.name;
        // A null target means the object's own space.
        EXPECT_EQ(shape->getBounds(nullptr), (NativeRectangle{10, 20, 30, 40})) << row.name;
    }
}

// root > outer (x 100, scale 2) > inner (y 5, rotation 90) > shape (0, 0, 10 x 20), and root > sibling (x 50, scale
// 0.5).
class NativeBoundsTree : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the objects already exist here
    // although they are declared further down.
    NativeBoundsTree() {
        outer->x = 100;
        outer->scaleX = outer->scaleY = 2;
        inner->y = 5;
        inner->rotation = 90;
        sibling->x = 50;
        sibling->scaleX = sibling->scaleY = 0.5;
        root->addChild(outer);
        outer->addChild(inner);
        inner->addChild(shape);
        root->addChild(sibling);
    }
    std::shared_ptr<NativeSprite> root = std::make_shared<NativeSprite>();
    std::shared_ptr<NativeSprite> outer = std::make_shared<NativeSprite>();
    std::shared_ptr<NativeSprite> inner = std::make_shared<NativeSprite>();
    std::shared_ptr<NativeShape> shape = shapeWith(0, 0, 10, 20);
    std::shared_ptr<NativeSprite> sibling = std::make_shared<NativeSprite>();
};

// The way from one object to another goes up to the common ancestor and back down through inverted
// transforms. For the sibling: (60 - 50) / 0.5 = 20 and 10 / 0.5 = 20 for the corner, 40 / 0.5 =
// 80 and 20 / 0.5 = 40 for the size.
TEST_F(NativeBoundsTree, BoundsBetweenAnyTwoObjectsOfTheTree) {
    // In inner: (0, 0, 10, 20) turns to (-20, 0, 20, 10); outer adds y 5; root scales by 2 and adds x 100.
    EXPECT_EQ(shape->getBounds(inner.get()), (NativeRectangle{0, 0, 10, 20}));
    EXPECT_EQ(shape->getBounds(outer.get()), (NativeRectangle{-20, 5, 20, 10}));
    // -20 * 2 + 100 = 60 and 5 * 2 = 10; the size doubles.
    EXPECT_EQ(shape->getBounds(root.get()), (NativeRectangle{60, 10, 40, 20}));
    // Into a sibling branch: root's 60..100 x 10..30 seen from x 50, scale 0.5.
    EXPECT_EQ(shape->getBounds(sibling.get()), (NativeRectangle{20, 20, 80, 40}));
    // Upwards from below: root's rectangle in the shape's space.
    EXPECT_EQ(root->getBounds(shape.get()), (NativeRectangle{0, 0, 10, 20}));
    // A container's own bounds are its children's.
    EXPECT_EQ(outer->getBounds(nullptr), (NativeRectangle{-20, 5, 20, 10}));
    // The content is 20 wide, and width() applies the object's own scale of 2 to it.
    EXPECT_EQ(outer->width(), 40);
    EXPECT_EQ(outer->height(), 20);
}

TEST_F(NativeBoundsTree, SeparateTreesMeetInTheSpaceOfTheirRoots) {
    auto lone = shapeWith(0, 0, 4, 4);
    lone->x = 60;
    lone->y = 10;
    // Without a common ancestor the outermost spaces of the two trees are taken as one, and the x
    // and y of `lone` count there. Its box 60..64 x 10..14 becomes -20..-18 x 5..7 in `outer` and
    // -20..-18 x 0..2 in `inner`. Undoing the quarter turn, (x, y) to (y, -x), gives 0..2 x
    // 18..20.
    EXPECT_EQ(lone->getBounds(shape.get()), (NativeRectangle{0, 18, 2, 2}));
    EXPECT_EQ(shape->getBounds(lone.get()), (NativeRectangle{0, 0, 40, 20}));
}

// A scale of 0 has no inverse, so nothing can be mapped into that space. The answer must be all
// zeros, not infinities or NaN from a division by zero.
TEST_F(NativeBoundsTree, ATargetScaledFlatGivesAnEmptyRectangle) {
    sibling->scaleX = 0;
    EXPECT_EQ(shape->getBounds(sibling.get()), NativeRectangle{});
}

TEST(NativeBounds, ContainersUniteTheChildrenThatDrawSomething) {
    NativeSprite sprite;
    EXPECT_FALSE(sprite.contentBounds().has_value());
    EXPECT_EQ(sprite.width(), 0);
    auto a = shapeWith(0, 0, 10, 10);
    auto b = shapeWith(0, 0, 10, 10);
    b->x = 30;
    b->y = -5;
    // Placed far away so that it would stretch the box visibly if it counted.
    auto empty = std::make_shared<NativeSprite>();
    empty->x = 500;
    empty->y = 500;
    sprite.addChild(a);
    sprite.addChild(empty);
    sprite.addChild(b);
    // x covers 0 to 10 and 30 to 40, y covers 0 to 10 and -5 to 5. Together that is 0 to 40 by -5
    // to 10, with the empty sprite at 500 left out.
    EXPECT_EQ(sprite.getBounds(nullptr), (NativeRectangle{0, -5, 40, 15}));
    // Something that draws nothing sits as a point at its origin.
    EXPECT_EQ(empty->getBounds(&sprite), (NativeRectangle{500, 500, 0, 0}));
    EXPECT_EQ(empty->getBounds(nullptr), NativeRectangle{});
}

TEST(NativeBounds, SettingWidthOrHeightChangesThatScale) {
    auto shape = shapeWith(-5, 0, 50, 20);
    // The content is 50 wide, so the scale becomes 100 / 50 = 2; that it starts at -5 does not
    // matter.
    shape->setWidth(100);
    EXPECT_EQ(shape->scaleX, 2);
    EXPECT_EQ(shape->scaleY, 1);
    EXPECT_EQ(shape->width(), 100);
    shape->scaleY = -1;  // a mirrored axis stays mirrored
    // 60 / 20 = 3, and the sign of the old scale is kept.
    shape->setHeight(60);
    EXPECT_EQ(shape->scaleY, -3);
    EXPECT_EQ(shape->height(), 60);

    auto turned = shapeWith(0, 0, 50, 20);
    turned->rotation = 90;  // the width now comes from the height: scaleX cannot reach it
    turned->setWidth(100);
    EXPECT_EQ(turned->scaleX, 1);
    EXPECT_EQ(turned->width(), 20);

    auto tilted = shapeWith(0, 0, 50, 20);
    tilted->rotation = 30;
    // The width is 50 * cos 30 * scaleX + 20 * sin 30, about 43.3 * scaleX + 10, so scaleX has to
    // become about 1.617. Multiplying it by the plain ratio 80 / 53.3 would end near 75, because
    // the part from the height does not grow with scaleX.
    tilted->setWidth(80);
    EXPECT_NEAR(tilted->width(), 80, 1e-9);

    NativeSprite nothing;
    // Without content no scale can give a width of 10, so the scale stays; nor may the NaN below
    // get into the transform.
    nothing.setWidth(10);
    nothing.setHeight(std::nan(""));
    EXPECT_EQ(nothing.scaleX, 1);
    EXPECT_EQ(nothing.scaleY, 1);
}

TEST(NativeGraphicsRecord, RectanglesKeepTheirFillAndMakeTheShapesBounds) {
    NativeShape shape;
    EXPECT_FALSE(shape.contentBounds().has_value());
    // Drawn before any fill: recorded as unfilled, with colour 0 and alpha 1.
    shape.graphics.drawRect(0, 0, 5, 5);
    shape.graphics.beginFill(0xFF0000, 0.5);
    // From 20 back to 10 and from 10 up to -10: stored as 10, -10 with the positive size 10 x 20.
    shape.graphics.drawRect(20, 10, -10, -20);  // a negative size reaches left and up
    shape.graphics.endFill();
    shape.graphics.drawRect(0, 0, 1, 1);
    EXPECT_EQ(shape.graphics.rects(),
              (std::vector<NativeGraphics::Rect>{
                  {0, 0, 5, 5, false, 0, 1}, {10, -10, 10, 20, true, 0xFF0000, 0.5}, {0, 0, 1, 1, false, 0, 1}}));
    // Unfilled rectangles count too: without them the box would start at x 10 instead of 0.
    EXPECT_EQ(shape.getBounds(nullptr), (NativeRectangle{0, -10, 20, 20}));
    shape.graphics.clear();
    EXPECT_TRUE(shape.graphics.rects().empty());
    EXPECT_FALSE(shape.contentBounds().has_value());
}

TEST(NativeTextFieldMetrics, TextSizeCountsCodePointsAndLines) {
    struct Row {
        const char* text;
        double cells;
        double lines;
    };
    // "\r\n" is one line break, and a lone "\r" or "\n" is one as well. A break at the end opens
    // another line, while empty text has none. The row with accents has 5 code points but 9 bytes
    // in UTF-8, so counting bytes would fail it.
    for (const Row& row : {Row{"", 0, 0}, Row{"Play", 4, 1}, Row{"ab\ncde", 3, 2}, Row{"a\r\nb\rc", 1, 3},
                           Row{"\u00c9t\u00e9 \u2603", 5, 1}, Row{"a\n", 1, 2}}) {
        NativeTextField field;
        field.text = row.text;
        EXPECT_EQ(field.textWidth(), row.cells * NativeTextField::kCharWidth) << row.text;
        EXPECT_EQ(field.textHeight(), row.lines * NativeTextField::kLineHeight) << row.text;
    }
}

TEST(NativeTextFieldMetrics, TheBoxIsTheBoundsAndItsSizeIsSetDirectly) {
    NativeTextField field;
    field.text = "a long text that is wider than the box";
    // The box is 100 x 100 from the start, and the length of the text does not change it.
    EXPECT_EQ(field.getBounds(nullptr), (NativeRectangle{0, 0, 100, 100}));
    field.setWidth(40);
    EXPECT_EQ(field.scaleX, 1);
    EXPECT_EQ(field.width(), 40);
    field.scaleY = 2;
    // Unlike a shape, a field changes its box and leaves its scale alone. The asked height is the
    // one seen from outside, so with a scale of 2 the box becomes 30 / 2 = 15.
    field.setHeight(30);
    EXPECT_EQ(field.scaleY, 2);
    EXPECT_EQ(field.getBounds(nullptr), (NativeRectangle{0, 0, 40, 15}));
    EXPECT_EQ(field.height(), 30);
}

TEST(NativeSimpleButtonBounds, TheUpStateGivesTheBounds) {
    NativeSimpleButton button;
    EXPECT_EQ(button.width(), 0);
    auto up = std::make_shared<NativeTextField>();
    up->x = 5;
    up->setWidth(50);
    up->setHeight(20);
    button.upState = up;
    // The other three states are made much larger, so that the box would show it if one of them
    // were counted.
    button.overState = shapeWith(0, 0, 500, 500);
    button.downState = shapeWith(0, 0, 500, 500);
    button.hitTestState = shapeWith(0, 0, 500, 500);
    EXPECT_EQ(button.getBounds(nullptr), (NativeRectangle{5, 0, 50, 20}));
    button.scaleX = 2;
    EXPECT_EQ(button.width(), 100);
    EXPECT_EQ(up->parent(), nullptr);  // states are not children
}

TEST(NativeSimpleButtonBounds, AnUpStateHoldingTheButtonDoesNotRecurseForever) {
    auto button = std::make_shared<NativeSimpleButton>();
    auto up = std::make_shared<NativeSprite>();
    up->addChild(shapeWith(0, 0, 8, 8));
    // Now the bounds of `up` ask the button, and the button asks `up`. The inner request has to
    // add nothing, which leaves only the 8 x 8 shape.
    up->addChild(button);
    button->upState = up;
    EXPECT_EQ(button->getBounds(nullptr), (NativeRectangle{0, 0, 8, 8}));
    button->upState.reset();  // break the ownership cycle
}

TEST(InputEvents, KeyCodesAndEventNames) {
    // Written out as numbers, so that a changed constant fails here.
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
    key.shiftKey = true;
    // clone() hands back the base type. A clone that copied only the Event part would make
    // as<KeyboardEvent>() return null and lose the key data.
    auto keyCopy = key.clone();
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
