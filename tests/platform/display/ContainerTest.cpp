/*
 * Checks how containers order their children, pass events down the tree and combine drawing state
 * from parent to child. Most ordering tests build a sprite whose children have one-letter names,
 * change it, and compare the names joined into a string. The event tests record who heard what,
 * and in which order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Stage.hpp"

namespace {

using platform::display::BlendMode;
using platform::display::ColorFilter;
using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::Quad;
using platform::display::RenderState;
using platform::display::Sprite;
using platform::geom::Matrix;

// Joins the child names from first to last, so an order can be compared as one string such as
// "bcad".
std::string names(const Sprite& s) {
    std::string out;
    for (const auto& c : s.children()) out += c->name;
    return out;
}

// Makes one child per character, in order, so "abcd" gives four children with a at index 0. The
// sprite itself stays unnamed.
std::shared_ptr<Sprite> withChildren(const std::string& childNames) {
    auto s = std::make_shared<Sprite>();
    for (char n : childNames) {
        auto c = std::make_shared<DisplayObject>();
        c->name = std::string(1, n);
        s->addChild(c);
    }
    return s;
}

TEST(Container, ReorderingChildren) {
    auto s = withChildren("abcd");
    // The index is the child's place after the move: taking a out of "abcd" leaves "bcd", and
    // putting it in at 2 gives "bcad".
    EXPECT_TRUE(s->setChildIndex(s->getChildAt(0).get(), 2));
    EXPECT_EQ(names(*s), "bcad");
    EXPECT_TRUE(s->setChildIndex(s->getChildAt(0).get(), 99));  // clamped to the last
    EXPECT_EQ(names(*s), "cadb");
    Sprite other;
    // An object that is not a child is refused with false and leaves the order alone.
    EXPECT_FALSE(s->setChildIndex(&other, 0));

    s->swapChildren(s->getChildByName("c").get(), s->getChildByName("b").get());
    EXPECT_EQ(names(*s), "badc");
    s->swapChildren(s->getChildByName("a").get(), &other);  // not a child: nothing
    EXPECT_EQ(names(*s), "badc");

    // The returned pointer keeps the removed child alive, so its name and its cleared parent can
    // still be read. An index past the end gives null instead of an error.
    const auto removed = s->removeChildAt(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->name, "a");
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(s->removeChildAt(9), nullptr);
    EXPECT_EQ(names(*s), "bdc");
}

TEST(Container, SortIsStable) {
    auto s = withChildren("dAbaCB");
    const auto lowerOf = [](const DisplayObject& o) { return static_cast<char>(std::tolower(o.name[0])); };
    // Compares lower-cased names, so A and a are equal, as are b and B. An unstable sort could
    // swap them, and the exact string below would then fail.
    s->sortChildren([&](const DisplayObject& l, const DisplayObject& r) { return lowerOf(l) < lowerOf(r); });
    EXPECT_EQ(names(*s), "AabBCd");  // equal keys keep their order
}

TEST(Container, MovingAChildWithinItsParentSendsNothing) {
    auto s = withChildren("ab");
    int events = 0;
    for (auto type : {Event::ADDED, Event::REMOVED})
        s->getChildAt(0)->addEventListener(type, [&](Event&) { ++events; });
    // Adding a child its parent already holds moves it to the end. It never leaves the parent, so
    // neither the added nor the removed event is due.
    s->addChild(s->getChildAt(0));
    EXPECT_EQ(names(*s), "ba");
    EXPECT_EQ(events, 0);
}

TEST(Container, FlattenSendsTheNoticeToTheWholeSubtree) {
    auto root = withChildren("ab");
    auto inner = withChildren("c");
    inner->name = "i";
    root->addChild(inner);
    std::vector<std::string> heard;
    // Records a notice only where the listening object is itself the target, so an event that
    // arrives from another object is not counted twice. The unnamed root is recorded as "root".
    const auto listen = [&](DisplayObject& o) {
        o.addEventListener(Event::FLATTEN, [&heard, &o](Event& e) {
            if (e.target() == &o) heard.push_back(o.name.empty() ? "root" : o.name);
        });
    };
    listen(*root);
    for (const auto& c : root->children()) listen(*c);
    // The loop above covers only direct children, so the grandchild c needs its own listener.
    listen(*inner->getChildAt(0));
    root->flatten();
    EXPECT_TRUE(root->isFlattened());
    // Each parent hears the notice before its children, and siblings hear it in child order.
    EXPECT_EQ(heard, (std::vector<std::string>{"root", "a", "b", "i", "c"}));
    root->unflatten();
    EXPECT_FALSE(root->isFlattened());
}

TEST(Container, ChildStateComposesMatrixAlphaBlendAndFilter) {
    RenderState parent;
    parent.matrix.translate(100, 0);
    parent.alpha = 0.5;
    parent.blendMode = BlendMode::Add;
    parent.filter = ColorFilter::black();

    Quad child(10, 10);
    child.x = 5;
    child.scaleX = 2;
    child.alpha = 0.5;
    // The point (1, 1) is first scaled and moved by the child to (7, 1), then shifted by the
    // parent to (107, 1). The other order would give 207. Alphas multiply: 0.5 * 0.5 = 0.25. A
    // child without a filter takes its parent's.
    RenderState s = parent.forChild(child);
    EXPECT_EQ(s.matrix.transformPoint({1, 1}), (platform::geom::Point{107, 1}));  // own transform first
    EXPECT_DOUBLE_EQ(s.alpha, 0.25);
    EXPECT_EQ(s.blendMode, BlendMode::Add);  // Auto inherits
    EXPECT_EQ(s.filter, ColorFilter::black());

    child.blendMode = BlendMode::Multiply;
    child.filter = ColorFilter::tint(0x123456);
    // A blend mode or filter set on the child replaces the inherited one; the two filters are not
    // combined.
    s = parent.forChild(child);
    EXPECT_EQ(s.blendMode, BlendMode::Multiply);
    EXPECT_EQ(s.filter, ColorFilter::tint(0x123456));
}

TEST(Container, VisibleAreaNeedsVisibilityAlphaAndScale) {
    Quad q(10, 10);
    EXPECT_TRUE(q.hasVisibleArea());
    q.alpha = 0;
    EXPECT_FALSE(q.hasVisibleArea());
    q.alpha = 1;
    q.scaleY = 0;
    EXPECT_FALSE(q.hasVisibleArea());
    // A negative scale mirrors the quad but still covers an area; only a scale of zero leaves
    // nothing to draw.
    q.scaleY = -1;
    EXPECT_TRUE(q.hasVisibleArea());
    q.visible = false;
    EXPECT_FALSE(q.hasVisibleArea());
    // Made visible again first, so that disposal is the only reason left for the next check to be
    // false.
    q.visible = true;
    q.dispose();
    EXPECT_FALSE(q.hasVisibleArea());
    EXPECT_TRUE(q.isDisposed());
}

}  // namespace

namespace {

// Covers a broadcast whose own listener changes the tree. The receivers are gathered before the
// first listener runs, so a child added on the way has to wait for the next broadcast.
TEST(Broadcast, EnterFrameReachesEveryListenerDepthFirstAndReceiversAreFixedFirst) {
    using platform::display::DisplayObject;
    using platform::display::Event;
    using platform::display::Quad;
    using platform::display::Sprite;
    auto root = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    auto late = std::make_shared<Quad>(1, 1);
    root->name = "root";
    inner->name = "inner";
    leaf->name = "leaf";
    late->name = "late";
    root->addChild(inner);
    inner->addChild(leaf);
    std::vector<std::string> heard;
    // The casts give the list a single pointer type. The listeners hold raw pointers, which stay
    // valid because the shared pointers above last until the end of the test.
    for (DisplayObject* o : {static_cast<DisplayObject*>(root.get()), static_cast<DisplayObject*>(leaf.get()),
                             static_cast<DisplayObject*>(late.get())})
        o->addEventListener(Event::ENTER_FRAME, [&heard, o](Event& e) {
            heard.push_back(o->name);
            EXPECT_FALSE(e.bubbles());
        });
    // The root's listener adds a listening child: it hears the next broadcast, not this one.
    root->addEventListener(Event::ENTER_FRAME, [&](Event&) { root->addChild(late); });
    root->broadcastEventWith(Event::ENTER_FRAME);
    EXPECT_EQ(heard, (std::vector<std::string>{"root", "leaf"}));  // inner does not listen
    heard.clear();
    // The root's listener adds late again here, but late is already the last child, so the order
    // stays the same and it is heard once.
    root->broadcastEventWith(Event::ENTER_FRAME);
    EXPECT_EQ(heard, (std::vector<std::string>{"root", "leaf", "late"}));
}

}  // namespace
