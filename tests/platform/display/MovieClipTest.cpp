/*
 * Checks how movie clips turn elapsed seconds into frames, and how a juggler passes time on to the
 * objects added to it. A clip finds its frame from the durations of its frames, sends COMPLETE
 * when the last one has run out, and then loops or stays there. The juggler holds its objects
 * weakly and must cope with being changed from inside an advance. No real clock is involved: the
 * tests pass each time step by hand, so the expected frames can be worked out from the sums.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FakeTexture.hpp"
#include "platform/display/Juggler.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"

namespace {

using display_test::FakeTexture;
using platform::display::Event;
using platform::display::IAnimatable;
using platform::display::Juggler;
using platform::display::MovieClip;
using platform::display::Stage;
using platform::display::Texture;

// An n of 0 gives an empty list, which the clip's constructor refuses; a negative n must not be
// passed, as the cast would turn it into a huge size.
std::vector<std::shared_ptr<Texture>> frames(int n) {
    std::vector<std::shared_ptr<Texture>> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(FakeTexture::make(10, 10));
    return out;
}

TEST(MovieClip, StepsThroughFramesAndCompletesEachLoop) {
    const auto textures = frames(3);
    auto clip = std::make_shared<MovieClip>(textures, 10);  // 0.1 s a frame
    clip->initialize();
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.3);

    clip->advanceTime(0.05);
    EXPECT_EQ(clip->currentFrame(), 0u);
    clip->advanceTime(0.06);
    // The clip is at 0.05 + 0.06 = 0.11 s, and frame 1 lasts from 0.1 to 0.2 s.
    EXPECT_EQ(clip->currentFrame(), 1u);
    EXPECT_EQ(clip->texture(), textures[1]);
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 2u);
    EXPECT_EQ(completes, 0);
    clip->advanceTime(0.1);  // 0.31: the last frame has had its time
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 0u);  // looped
    EXPECT_NEAR(clip->currentTime(), 0.01, 1e-9);

    clip->loop = false;
    // From 0.01 s this reaches 0.31 s, past the total of 0.3, so the clip completes again but no
    // longer wraps round.
    clip->advanceTime(0.3);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(clip->currentFrame(), 2u);  // stays on the last frame
    EXPECT_TRUE(clip->isComplete());
    // A finished clip that does not loop must not send COMPLETE a second time.
    clip->advanceTime(1);
    EXPECT_EQ(completes, 2);
}

TEST(MovieClip, FrameDurationsFpsAndStop) {
    auto clip = std::make_shared<MovieClip>(frames(2), 10);
    clip->setFrameDuration(0, 0.5);
    clip->addFrame(FakeTexture::make(10, 10), 0.2);
    // The frames now last 0.5, 0.1 and 0.2 s.
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.8);
    clip->advanceTime(0.45);
    EXPECT_EQ(clip->currentFrame(), 0u);
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 1u);
    // The individual durations are scaled as well, to 0.25, 0.05 and 0.1 s, rather than being
    // reset to 1/20 s.
    clip->setFps(20);  // every frame takes half as long
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.4);
    // Stopping also rewinds, and time passed in while stopped is not counted.
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 0u);
    clip->advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 0u);
    clip->play();
    clip->setCurrentFrame(2);
    // Jumping to a frame sets the time to its start: 0.25 + 0.05 s.
    EXPECT_DOUBLE_EQ(clip->currentTime(), 0.3);

    EXPECT_THROW(MovieClip({}, 10), std::invalid_argument);
    EXPECT_THROW(MovieClip(frames(1), 0), std::invalid_argument);
    auto single = MovieClip(frames(1), 5);
    EXPECT_THROW(single.removeFrameAt(0), std::invalid_argument);
}

TEST(MovieClip, ACompleteListenerThatJumpsIsObeyed) {
    auto clip = std::make_shared<MovieClip>(frames(3), 10);
    clip->addEventListener(Event::COMPLETE, [&](Event&) { clip->setCurrentFrame(1); });
    // This passes the end by 0.05 s. Wrapping after the event regardless of the listener would put
    // the clip at 0.05 s, in frame 0, and undo the jump.
    clip->advanceTime(0.35);
    EXPECT_EQ(clip->currentFrame(), 1u);
}

TEST(MovieClip, JoinsTheStageJugglerWhileOnStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto clip = std::make_shared<MovieClip>(frames(2), 10);
    clip->initialize();
    EXPECT_FALSE(stage->juggler().contains(clip.get()));
    stage->addChild(clip);
    EXPECT_TRUE(stage->juggler().contains(clip.get()));
    stage->juggler().advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 1u);
    clip->removeFromParent();
    EXPECT_FALSE(stage->juggler().contains(clip.get()));
    // Another 0.1 s would take the clip from 0.15 to 0.25 s and loop it to frame 0, so staying at
    // frame 1 shows that it no longer gets any time.
    stage->juggler().advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 1u);
}

// Records its advances and can run an action on the juggler from inside one.
struct Probe : IAnimatable {
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> action;
    Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void advanceTime(double /*seconds*/) override {
        log->push_back(name);
        // The action is taken out before it is called, so it runs once only and stays alive during
        // its own call.
        if (action) std::exchange(action, nullptr)();
    }
};

TEST(Juggler, AddedDuringAnAdvanceRunNextTimeRemovedAreSkipped) {
    Juggler juggler;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    auto c = std::make_shared<Probe>(&log, "c");
    juggler.add(a);
    juggler.add(b);
    juggler.add(a);  // once only
    // b is removed before its turn and c joins behind, so neither runs in this advance.
    a->action = [&] {
        juggler.remove(b.get());
        juggler.add(c);
    };
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_DOUBLE_EQ(juggler.elapsedTime(), 0.2);

    // Removed and added back in one advance: runs from the next one, once.
    log.clear();
    // a has already run when c puts it back, so it must not run twice now; it rejoins behind c,
    // which turns the order round.
    c->action = [&] {
        juggler.remove(a.get());
        juggler.add(a);
    };
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    log.clear();
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));

    log.clear();
    // a is now last, so both have run by the time the purge empties the juggler.
    a->action = [&] { juggler.purge(); };
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
    EXPECT_FALSE(juggler.contains(c.get()));
    log.clear();
    juggler.advanceTime(0.1);
    EXPECT_TRUE(log.empty());
}

TEST(Juggler, HoldsWeaklyAndADeadObjectLeaves) {
    Juggler juggler;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    juggler.add(a);
    juggler.add(b);
    // Kept only for comparing addresses; the object is freed on the next line, and contains() must
    // say no even before an advance has cleared the entry.
    const IAnimatable* gone = a.get();
    a.reset();
    EXPECT_FALSE(juggler.contains(gone));
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    b->action = [&] { b.reset(); };  // dies inside its own advance: the juggler kept it alive meanwhile
    juggler.advanceTime(0.1);
    // Finds b gone: the two entries in the log come from the advance before the action was set and
    // the one that ran it.
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b"}));
}

}  // namespace
