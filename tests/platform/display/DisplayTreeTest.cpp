/*
 * Checks how display objects are linked into a tree and which events tell of it, in which order.
 * Objects come from make(), whose listeners write "name:type" to a shared log only when the object
 * itself is the target, so events bubbling up from children leave no extra entries. Most tests
 * build a tree, clear the log, make one change, and then compare the log and the links on both
 * sides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"

namespace {

using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::Sprite;
using platform::display::Stage;

class DisplayTree : public ::testing::Test {
protected:
    // Containers are made as Sprite, the default, and leaves as DisplayObject.
    template <class T = Sprite>
    std::shared_ptr<T> make(const std::string& name) {
        auto o = std::make_shared<T>();
        o->name = name;
        // The listener captures a raw pointer, because a shared one would make the object own
        // itself through its listener and never be freed.
        for (auto type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
            o->addEventListener(type, [this, raw = o.get()](Event& e) {
                if (e.target() == raw) log.push_back(raw->name + ":" + e.type());
            });
        return o;
    }
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(320, 480);
    std::vector<std::string> log;
};

TEST_F(DisplayTree, AddAddAtAndLookups) {
    auto p = make("p");
    auto a = make<DisplayObject>("a");
    auto b = make<DisplayObject>("b");
    auto c = make<DisplayObject>("c");
    p->addChild(a);
    p->addChildAt(b, 0);
    // An index past the end appends: the order goes from a to b, a and then b, a, c.
    p->addChildAt(c, 99);
    ASSERT_EQ(p->numChildren(), 3u);
    EXPECT_EQ(p->getChildAt(0), b);
    EXPECT_EQ(p->getChildAt(1), a);
    EXPECT_EQ(p->getChildAt(2), c);
    EXPECT_THROW((void)p->getChildAt(3), std::out_of_range);
    EXPECT_EQ(p->getChildByName("a"), a);
    EXPECT_EQ(p->getChildByName("none"), nullptr);
    EXPECT_EQ(p->getChildIndex(c.get()), 2);
    EXPECT_EQ(p->getChildIndex(p.get()), -1);
    EXPECT_EQ(a->parent(), p.get());
    // base() is the topmost ancestor; without a stage above it that is p, while stage() is null.
    EXPECT_EQ(a->base(), p.get());
    EXPECT_EQ(a->stage(), nullptr);

    p->addChildAt(a, 99);  // moving within the parent keeps one entry
    EXPECT_EQ(p->numChildren(), 3u);
    // With a taken out, only b and c remain, so 99 comes down to index 2.
    EXPECT_EQ(p->getChildIndex(a.get()), 2);
}

TEST_F(DisplayTree, AddedToStageReachesTheWholeSubtreeParentFirst) {
    auto p = make("p");
    auto c = make("c");
    auto g = make<DisplayObject>("g");
    c->addChild(g);
    p->addChild(c);
    // Off the stage only "added" is sent. The tree is built from the inside out, so g comes before
    // c.
    EXPECT_EQ(log, (std::vector<std::string>{"g:added", "c:added"}));
    log.clear();
    stage->addChild(p);
    // Only p gets a new parent, so "added" is sent once, while "addedToStage" goes to every object
    // in the subtree.
    EXPECT_EQ(log, (std::vector<std::string>{"p:added", "p:addedToStage", "c:addedToStage", "g:addedToStage"}));
    EXPECT_EQ(g->stage(), stage.get());
    EXPECT_EQ(g->base(), stage.get());
}

TEST_F(DisplayTree, AddedBubblesToTheParent) {
    auto p = make("p");
    std::vector<std::string> seenByParent;
    // The listeners from make() ignore events of other targets, so bubbling needs a listener of
    // its own here.
    p->addEventListener(Event::ADDED,
                        [&](Event& e) { seenByParent.push_back(static_cast<DisplayObject*>(e.target())->name); });
    p->addChild(make<DisplayObject>("x"));
    EXPECT_EQ(seenByParent, (std::vector<std::string>{"x"}));
}

TEST_F(DisplayTree, RemoveSendsRemovedThenRemovedFromStageWhileStillOnStage) {
    auto p = make("p");
    auto c = make<DisplayObject>("c");
    p->addChild(c);
    stage->addChild(p);
    Stage* seen = nullptr;
    // Reads the stage from inside the event, which shows that the link to it is cut only after the
    // listeners have run.
    c->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { seen = c->stage(); });
    log.clear();
    EXPECT_TRUE(stage->removeChild(p.get()));
    EXPECT_EQ(log, (std::vector<std::string>{"p:removed", "p:removedFromStage", "c:removedFromStage"}));
    EXPECT_EQ(seen, stage.get());
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);
    EXPECT_FALSE(stage->removeChild(p.get()));
}

TEST_F(DisplayTree, ReparentingRemovesFromTheOldParent) {
    auto a = make("a");
    auto b = make("b");
    auto c = make<DisplayObject>("c");
    stage->addChild(a);
    stage->addChild(b);
    a->addChild(c);
    log.clear();
    b->addChild(c);
    // The old parent is left completely, stage event included, before the new one is entered, even
    // though both are on the same stage.
    EXPECT_EQ(log, (std::vector<std::string>{"c:removed", "c:removedFromStage", "c:added", "c:addedToStage"}));
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(b->getChildIndex(c.get()), 0);
    EXPECT_EQ(c->parent(), b.get());
}

TEST_F(DisplayTree, ContainsIsTheObjectItselfOrAnyDescendant) {
    auto p = make("p");
    auto c = make("c");
    auto g = make<DisplayObject>("g");
    p->addChild(c);
    c->addChild(g);
    EXPECT_TRUE(p->contains(p.get()));
    EXPECT_TRUE(p->contains(g.get()));
    EXPECT_FALSE(c->contains(p.get()));
    EXPECT_FALSE(p->contains(nullptr));
}

TEST_F(DisplayTree, AnObjectCannotBeAddedToItselfOrItsDescendant) {
    auto p = make("p");
    auto c = make("c");
    p->addChild(c);
    stage->addChild(p);
    log.clear();
    // Each of these three calls is refused silently. The refusal has to come before p is taken
    // from its old parent, or p would end up off the stage with "p:removed" in the log.
    p->addChild(p);
    c->addChild(p);  // would make a cycle
    stage->addChild(stage);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->parent(), stage.get());
    EXPECT_EQ(c->numChildren(), 0u);
    EXPECT_EQ(c->stage(), stage.get());
}

TEST_F(DisplayTree, RemoveChildrenAndRemoveFromParentWithDispose) {
    auto p = make("p");
    auto a = make<DisplayObject>("a");
    auto b = make("b");
    p->addChild(a);
    p->addChild(b);
    b->addEventListener("custom", [](Event&) {});
    p->removeChildren(true);
    EXPECT_EQ(p->numChildren(), 0u);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(b->hasEventListener("custom"));  // disposed

    // Disposal is not final: a was disposed by removeChildren(true) and can still be added and
    // listened to again.
    p->addChild(a);
    a->addEventListener("custom", [](Event&) {});
    // Without the argument the object only leaves its parent and keeps its listeners.
    a->removeFromParent();
    EXPECT_TRUE(a->hasEventListener("custom"));
    a->removeFromParent(true);  // no parent: disposed all the same
    EXPECT_FALSE(a->hasEventListener("custom"));
}

TEST_F(DisplayTree, DisposeReleasesChildrenAndListeners) {
    auto p = make("p");
    auto c = make("c");
    auto g = make<DisplayObject>("g");
    c->addChild(g);
    p->addChild(c);
    g->addEventListener("custom", [](Event&) {});
    log.clear();
    p->dispose();
    EXPECT_EQ(p->numChildren(), 0u);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->numChildren(), 0u);
    EXPECT_EQ(g->parent(), nullptr);
    EXPECT_FALSE(g->hasEventListener("custom"));
    EXPECT_FALSE(p->hasEventListener(Event::ADDED));
    // Unlike removeChild, taking the tree apart with dispose() is not heard by the listeners from
    // make().
    EXPECT_TRUE(log.empty());
}

TEST_F(DisplayTree, DestroyedContainerLeavesItsChildrenWithoutAParent) {
    auto c = make<DisplayObject>("c");
    {
        // p has its only owner in this block. A child that outlives its container must have its
        // parent pointer cleared, or parent() and base() would follow a dangling one.
        auto p = make("p");
        p->addChild(c);
    }
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->base(), c.get());
}

TEST_F(DisplayTree, StageSize) {
    EXPECT_EQ(stage->stageWidth(), 320);
    EXPECT_EQ(stage->stageHeight(), 480);
    stage->setStageWidth(640);
    stage->setStageHeight(960);
    EXPECT_EQ(stage->stageWidth(), 640);
    EXPECT_EQ(stage->stageHeight(), 960);
    EXPECT_EQ(stage->stage(), stage.get());
}

}  // namespace
