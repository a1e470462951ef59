#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "support/SkeletonTestData.hpp"
#include "platform/skeleton/Armature.hpp"

using namespace platform;
using platform::skeleton::Armature;

namespace {

constexpr double kPi = std::numbers::pi;

/// An armature of the example library whose slots show plain sprites (no textures needed).
class ArmatureTest : public ::testing::Test {
protected:
    std::shared_ptr<const skeleton::SkeletonData> library = skeleton_test::example();
    std::vector<std::string> events;

    std::shared_ptr<Armature> make(const char* name = "flag") {
        const skeleton::ArmatureData& data = *library->armature(name);
        std::vector<std::vector<Armature::SlotDisplay>> displays(data.slots.size());
        for (std::size_t s = 0; s < data.slots.size(); ++s) {
            for (const auto& d : data.slots[s].displays) {
                auto sprite = std::make_shared<display::Sprite>();
                sprite->name = d.image;
                displays[s].push_back(Armature::SlotDisplay{sprite, d.transform, geom::Point{1, 2}});
            }
        }
        auto a = std::make_shared<Armature>(library, data, std::move(displays));
        for (auto type : {Armature::LOOP_COMPLETE, Armature::COMPLETE}) {
            a->display()->addEventListener(
                type, [this](display::Event& e) { events.push_back(e.type() + ":" + *e.dataAs<std::string>()); });
        }
        return a;
    }
    static double rotationOf(const Armature& a, const char* bone) { return a.getBone(bone)->local.rotation; }
};

TEST_F(ArmatureTest, KeyframesInterpolateLinearlyEasedAndAlongTheShortestTurn) {
    auto a = make();
    ASSERT_TRUE(a->play("normal"));
    a->advanceTime(0.25);  // linear from 0 to 30 degrees over 0.5 s
    EXPECT_NEAR(rotationOf(*a, "tip"), kPi / 12, 1e-12);

    ASSERT_TRUE(a->play("intro"));  // pole y offset 20 -> 0 with quadratic ease-out
    EXPECT_DOUBLE_EQ(a->getBone("pole")->local.y, 20);
    a->advanceTime(0.25);
    EXPECT_DOUBLE_EQ(a->getBone("pole")->local.y, 20 - 20 * 0.75);
    EXPECT_DOUBLE_EQ(a->getSlot("flagImage")->alpha, 0.5);

    ASSERT_TRUE(a->play("wave"));  // 170 to -170 degrees goes through 180, not through 0
    a->advanceTime(0.5);
    EXPECT_NEAR(std::abs(rotationOf(*a, "tip")), kPi, 1e-9);
    a->advanceTime(0.25);
    EXPECT_NEAR(rotationOf(*a, "tip"), 185 * kPi / 180, 1e-9);
}

TEST_F(ArmatureTest, DisplayIndexStepsAndColourBlends) {
    auto a = make();
    a->play("wave");
    const auto* slot = a->getSlot("flagImage");
    EXPECT_EQ(slot->displayIndex, 0);
    EXPECT_EQ(slot->color, 0xFF0000U);
    a->advanceTime(0.49);
    EXPECT_EQ(slot->displayIndex, 0);
    a->advanceTime(0.02);
    EXPECT_EQ(slot->displayIndex, 1);
    EXPECT_EQ(slot->currentDisplay()->name, "flagBlue");
    // The sprite shows the blue flag in the red one's place in the draw order.
    ASSERT_EQ(a->display()->numChildren(), 2U);
    EXPECT_EQ(a->display()->getChildAt(0)->name, "pole");
    EXPECT_EQ(a->display()->getChildAt(1)->name, "flagBlue");
    a->advanceTime(0.24);  // t = 0.75: a quarter red, three quarters blue
    EXPECT_EQ(slot->color, (0x40U << 16) | 0xBFU);
}

TEST_F(ArmatureTest, BoneWorldTransformsNestAndMirror) {
    auto a = make();
    // Setup pose: root at (100, 50), pole 10 to its right, tip 40 above the pole.
    const auto& tip = a->getBone("tip")->world;
    EXPECT_DOUBLE_EQ(tip.tx, 110);
    EXPECT_DOUBLE_EQ(tip.ty, 10);
    // The flag picture sits 10 to the right of the tip, its pivot where the slot data put it.
    const auto& flag = a->getSlot("flagImage")->currentDisplay();
    EXPECT_DOUBLE_EQ(flag->x, 120);
    EXPECT_DOUBLE_EQ(flag->y, 10);
    EXPECT_EQ(flag->pivotX, 1);

    // Half a turn of the tip: the (now blue) picture points left of it.
    a->play("wave");
    a->advanceTime(0.5);
    const auto& blue = a->getSlot("flagImage")->currentDisplay();
    EXPECT_NEAR(blue->x, 110 - 10, 1e-9);
    EXPECT_NEAR(blue->y, 10, 1e-9);
    EXPECT_NEAR(std::abs(blue->rotation), kPi, 1e-9);
}

TEST(ArmatureMirrorTest, NegativeScaleMirrorsTheChildren) {
    const auto parsed = skeleton::SkeletonParser::parse(R"({"armatures":[{"name":"m","bones":[
        {"name":"root","scaleX":-1},
        {"name":"arm","parent":"root","x":10,"rotation":90},
        {"name":"hand","parent":"arm","x":5}],
        "slots":[{"name":"s","bone":"hand"}]}]})");
    ASSERT_TRUE(parsed) << parsed.error;
    auto sprite = std::make_shared<display::Sprite>();
    Armature a(parsed.data, *parsed.data->armature("m"));
    EXPECT_TRUE(a.replaceDisplay("s", sprite));
    const auto& arm = a.getBone("arm")->world;
    EXPECT_DOUBLE_EQ(arm.tx, -10);  // mirrored to the left
    const auto& hand = a.getBone("hand")->world;
    EXPECT_NEAR(hand.tx, -10, 1e-12);  // the arm turned a quarter (mirrored: still downward)
    EXPECT_NEAR(hand.ty, 5, 1e-12);
    // The display keeps the mirror as a negative x scale and the turn as rotation.
    EXPECT_NEAR(sprite->x, -10, 1e-12);
    EXPECT_NEAR(sprite->y, 5, 1e-12);
    EXPECT_NEAR(sprite->scaleX, -1, 1e-12);
    EXPECT_NEAR(sprite->scaleY, 1, 1e-12);
    EXPECT_NEAR(sprite->rotation, -kPi / 2, 1e-12);
    EXPECT_EQ(sprite->skewX, 0);
}

TEST_F(ArmatureTest, LoopCountsAndTheOrderOfLoopCompleteAndComplete) {
    struct Case {
        const char* animation;
        int playTimes;
        std::vector<double> steps;
        std::vector<std::string> expected;
        bool completed;
    };
    const std::vector<Case> cases{
        {"wave",
         -1,
         {0.5, 0.6, 1.0, 1.0, 5.0},  // its own count: 3
         {"loopComplete:wave", "loopComplete:wave", "loopComplete:wave", "complete:wave"},
         true},
        {"wave", 2, {2.5}, {"loopComplete:wave", "loopComplete:wave", "complete:wave"}, true},
        {"normal", -1, {0.9, 0.2, 2.0}, {"loopComplete:normal", "loopComplete:normal", "loopComplete:normal"}, false},
        {"intro", 1, {0.4}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        events.clear();
        auto a = make();
        a->play(c.animation, c.playTimes);
        for (double s : c.steps) a->advanceTime(s);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(a->isCompleted(), c.completed);
        EXPECT_EQ(a->isPlaying(), !c.completed);
    }
}

TEST_F(ArmatureTest, PlayByNameRestartsFromTheBeginning) {
    auto a = make();
    a->play("wave");
    a->advanceTime(1.5);
    events.clear();
    a->play("wave");
    EXPECT_EQ(a->getSlot("flagImage")->displayIndex, 0);
    EXPECT_NEAR(rotationOf(*a, "tip"), 170 * kPi / 180, 1e-12);
    a->advanceTime(2.5);  // counted from the restart: two plays, not three
    EXPECT_EQ(events, (std::vector<std::string>{"loopComplete:wave", "loopComplete:wave"}));
    EXPECT_FALSE(a->play("missing"));
    EXPECT_EQ(a->lastAnimationName(), "wave");
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(ArmatureTest, StopHoldsThePose) {
    auto a = make();
    a->play("normal");
    a->advanceTime(0.25);
    a->stop();
    a->advanceTime(0.25);
    EXPECT_NEAR(rotationOf(*a, "tip"), kPi / 12, 1e-12);
}

TEST_F(ArmatureTest, AListenerMayPlayAnotherAnimationOrDisposeTheArmature) {
    auto a = make();
    a->display()->addEventListener(Armature::LOOP_COMPLETE, [&](display::Event&) { a->play("normal"); });
    a->play("wave");
    a->advanceTime(2.5);  // two plays end in this advance, but the first switches to "normal"
    EXPECT_EQ(events, std::vector<std::string>{"loopComplete:wave"});
    EXPECT_EQ(a->lastAnimationName(), "normal");

    events.clear();
    auto b = make();
    b->display()->addEventListener(Armature::LOOP_COMPLETE, [&](display::Event&) { b->dispose(); });
    b->play("intro");
    b->advanceTime(1);
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(b->display()->numChildren(), 0U);
}

TEST_F(ArmatureTest, AListenerMayDropTheLastReferenceDuringAnAdvanceOrAPlay) {
    struct Case {
        const char* what;
        const char* animation;
        std::string_view type;  // the event whose listener lets go
        double step;
    };
    const Case cases[] = {
        {"on loopComplete, more plays due", "wave", Armature::LOOP_COMPLETE, 2.5},
        {"on loopComplete of an endless animation", "normal", Armature::LOOP_COMPLETE, 3.5},
        {"on complete", "intro", Armature::COMPLETE, 1},
        {"on a display's removed", "wave", display::Event::REMOVED, 0.75},
        {"on a display's added", "wave", display::Event::ADDED, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = make();
        const std::weak_ptr<Armature> watch = a;
        a->play(c.animation);
        const auto drop = [&a](display::Event&) { a.reset(); };
        if (c.type == display::Event::REMOVED || c.type == display::Event::ADDED) {
            for (const auto& d : a->getSlot("flagImage")->displays) d.object->addEventListener(c.type, drop);
        } else {
            a->display()->addEventListener(c.type, drop);
        }
        Armature* raw = a.get();
        raw->advanceTime(c.step);  // the direct call, with nobody else holding it
        EXPECT_EQ(a, nullptr);
        EXPECT_TRUE(watch.expired());  // gone once the advance returned
    }

    // The same from play: "wave" shows the blue flag at its end; restarting shows the red one again.
    auto a = make();
    a->play("wave", 1);
    a->advanceTime(1);
    a->getSlot("flagImage")->displays[0].object->addEventListener(display::Event::ADDED, [&a](display::Event&) {
        a.reset();
    });
    const std::weak_ptr<Armature> watch = a;
    a.get()->play("wave");
    EXPECT_TRUE(watch.expired());
}

TEST_F(ArmatureTest, ADisplaySwapTouchesOnlyTheChangedSlotAndKeepsTheGamesOwnChildren) {
    std::vector<std::string> heard;  // outlives the armature, whose disposal is heard too
    auto a = make();
    display::Sprite& sprite = *a->display();
    auto below = std::make_shared<display::Sprite>();
    below->name = "below";
    auto above = std::make_shared<display::Sprite>();
    above->name = "above";
    sprite.addChildAt(below, 0);
    sprite.addChild(above);
    std::vector<std::shared_ptr<display::DisplayObject>> watched{below, above};
    for (const auto& slot : a->slots())
        for (const auto& d : slot.displays) watched.push_back(d.object);
    for (const auto& o : watched)
        for (auto type : {display::Event::ADDED, display::Event::REMOVED})
            o->addEventListener(type, [&heard, raw = o.get()](display::Event& e) {
                if (e.target() == raw) heard.push_back(raw->name + ":" + e.type());
            });
    const auto names = [&sprite] {
        std::string out;
        for (const auto& child : sprite.children()) out += (out.empty() ? "" : " ") + child->name;
        return out;
    };
    ASSERT_EQ(names(), "below pole flagRed above");

    a->play("wave");
    a->advanceTime(0.5);  // red to blue
    EXPECT_EQ(heard, (std::vector<std::string>{"flagRed:removed", "flagBlue:added"}));
    EXPECT_EQ(names(), "below pole flagBlue above");

    heard.clear();
    a->advanceTime(0.6);  // the second play begins with red again
    EXPECT_EQ(heard, (std::vector<std::string>{"flagBlue:removed", "flagRed:added"}));
    EXPECT_EQ(names(), "below pole flagRed above");

    // A slot that showed nothing takes its place above the slots under it and below the game's child.
    heard.clear();
    auto list = std::make_shared<display::Sprite>();
    list->name = "list";
    EXPECT_TRUE(a->replaceDisplay("content", list));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(names(), "below pole flagRed list above");

    // A replaced display takes the old one's place.
    sprite.removeChild(below.get());
    a->replaceDisplay("poleImage", below);
    EXPECT_EQ(names(), "below flagRed list above");
}

TEST_F(ArmatureTest, FadeBlendsFromThePreviousPose) {
    auto a = make();
    a->play("intro");  // pole y offset starts at 20
    a->play("close", -1, 0.5);
    EXPECT_DOUBLE_EQ(a->getBone("pole")->local.y, 20);
    a->advanceTime(0.25);
    EXPECT_DOUBLE_EQ(a->getBone("pole")->local.y, 10);
    a->advanceTime(0.25);
    EXPECT_DOUBLE_EQ(a->getBone("pole")->local.y, 0);
}

TEST_F(ArmatureTest, AReplacedDisplayMovesWithItsBone) {
    auto a = make();
    auto list = std::make_shared<display::Sprite>();
    list->pivotX = 3;
    EXPECT_TRUE(a->replaceDisplay("holder", list));  // the bone's slot "content" showed nothing
    EXPECT_EQ(a->display()->getChildAt(a->display()->numChildren() - 1), list);
    EXPECT_DOUBLE_EQ(list->x, 80);
    EXPECT_DOUBLE_EQ(list->y, 55);
    EXPECT_EQ(list->pivotX, 3);  // the caller's pivot stays

    auto other = std::make_shared<display::Sprite>();
    EXPECT_TRUE(a->replaceDisplay("poleImage", other));
    EXPECT_EQ(a->display()->getChildAt(0), other);
    a->play("intro");
    EXPECT_DOUBLE_EQ(other->y, 70);  // the pole's bone moved 20 down
    EXPECT_FALSE(a->replaceDisplay("nothing", other));

    // A replaced display keeps its own alpha while the slot's alpha animates.
    auto label = std::make_shared<display::Sprite>();
    label->alpha = 0.7;
    EXPECT_TRUE(a->replaceDisplay("flagImage", label));
    a->play("intro");
    a->advanceTime(0.25);
    EXPECT_EQ(label->alpha, 0.7);
    EXPECT_DOUBLE_EQ(a->getSlot("flagImage")->alpha, 0.5);
}

TEST_F(ArmatureTest, DisposeLeavesItInert) {
    auto parent = std::make_shared<display::Sprite>();
    auto a = make();
    parent->addChild(a->display());
    a->play("normal");
    a->dispose();
    EXPECT_EQ(parent->numChildren(), 0U);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(a->play("normal"));
    a->advanceTime(1);
    EXPECT_TRUE(events.empty());
}

}  // namespace

namespace {

TEST(ArmaturePlacementTest, TheDisplayTransformEqualsTheSlotTransform) {
    // Mirrored, turned, and non-uniformly scaled under a turned child (which needs skew).
    const char* cases[] = {
        R"({"name":"root","x":5,"y":7,"scaleX":-0.33,"scaleY":0.33},{"name":"b","parent":"root","rotation":30})",
        R"({"name":"root","scaleX":2,"scaleY":1},{"name":"b","parent":"root","x":3,"rotation":45})",
        R"({"name":"root","scaleX":-1,"scaleY":-2,"rotation":10},{"name":"b","parent":"root","rotation":-80,"scaleX":0.5})",
    };
    for (const char* bones : cases) {
        SCOPED_TRACE(bones);
        const auto parsed = skeleton::SkeletonParser::parse(std::string(R"({"armatures":[{"name":"p","bones":[)") +
                                                            bones + R"(],"slots":[{"name":"s","bone":"b"}]}]})");
        ASSERT_TRUE(parsed) << parsed.error;
        Armature a(parsed.data, *parsed.data->armature("p"));
        auto sprite = std::make_shared<display::Sprite>();
        ASSERT_TRUE(a.replaceDisplay("s", sprite));
        const geom::Matrix expected = a.getSlot("s")->world;
        const geom::Matrix shown = sprite->transformationMatrix();
        EXPECT_NEAR(shown.a, expected.a, 1e-9);
        EXPECT_NEAR(shown.b, expected.b, 1e-9);
        EXPECT_NEAR(shown.c, expected.c, 1e-9);
        EXPECT_NEAR(shown.d, expected.d, 1e-9);
        EXPECT_NEAR(shown.tx, expected.tx, 1e-9);
        EXPECT_NEAR(shown.ty, expected.ty, 1e-9);
    }
}

}  // namespace
