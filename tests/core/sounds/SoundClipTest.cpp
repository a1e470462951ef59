// Clips and channels on the null device and the manual clock: passes and loops, fades, pause and resume at the
// playhead, volume and pan, the platform refusing a playback, removal, and the random volume.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/SoundTestSupport.hpp"
#include "core/sounds/SoundClipChannel.hpp"
#include "core/sounds/SoundClipEvent.hpp"
#include "core/sounds/Utils.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::sounds::ISoundClipChannel;
using core::sounds::SoundClipChannel;
using core::sounds::SoundClipEvent;
using core::sounds::SoundClipParams;
using platform::events::Event;
using sounds_test::ClipRig;

// Builds a record at full volume with no random spread. The fades are in seconds, and a loop count
// of 0 means endless.
std::shared_ptr<SoundClipParams> record(std::uint32_t loops = 1, std::int32_t type = 0, double fadeIn = 0,
                                        double fadeOut = 0) {
    return std::make_shared<SoundClipParams>("clip", "", type, 1, 0, 35, "StealOldest", fadeIn, fadeOut, 0, 0, loops);
}

/// Counts what a channel reports: loop and completion callbacks and "sce.complete".
struct Reports {
    // The listener captures this object, so a Reports has to outlive the events of the channel it
    // watches. It is attached after play() has returned, and therefore misses whatever is sent
    // during play().
    void watch(const std::shared_ptr<ISoundClipChannel>& channel) {
        channel->addEventListener(SoundClipEvent::COMPLETE, [this](Event&) { ++completeEvents; });
    }
    ISoundClipChannel::Callback onLoop() {
        return [this] { ++loops; };
    }
    ISoundClipChannel::Callback onComplete() {
        return [this] { ++completions; };
    }
    int loops = 0;
    int completions = 0;
    int completeEvents = 0;
};

// Returns -1 when there is no playback, so that an ended channel can't pass for a silent one at 0.
double playbackVolume(const std::shared_ptr<ISoundClipChannel>& channel) {
    return channel->channel() ? channel->channel()->soundTransform().volume : -1;
}

class SoundClipTest : public ::testing::Test, protected ClipRig {};

TEST_F(SoundClipTest, ThreeLoopsPlayThreePassesWithALoopCallbackEachAndOneCompletion) {
    auto clip = this->clip(sounds_test::constantSound(device(), 100, {0.2f}), record(3));
    Reports reports;
    // A volume of -1 and a loop argument of -2 both take the record's value; the 0 starts the
    // sound at its beginning.
    auto channel = clip->play(-1, -2, 0, reports.onComplete(), reports.onLoop());
    reports.watch(channel);
    // The counter holds the passes still to come after the running one: three passes give 2.
    EXPECT_EQ(channel->numLoops(), 2);
    EXPECT_EQ(clip->numChannels(), 1);

    // One frame is 10 ms, so 15 frames end one pass of 100 ms and leave the second at 50 ms.
    frames(15);  // 150 ms: the second pass runs
    EXPECT_EQ(reports.loops, 1);
    EXPECT_EQ(channel->numLoops(), 1);
    EXPECT_NEAR(channel->position(), 50, 1e-9);
    frames(20);  // 350 ms
    // The last pass reports a loop as well, so three passes give three loop callbacks beside the
    // one completion.
    EXPECT_EQ(reports.loops, 3);
    EXPECT_EQ(reports.completions, 1);
    EXPECT_EQ(reports.completeEvents, 1);
    EXPECT_EQ(clip->numChannels(), 0);
    EXPECT_EQ(channel->channel(), nullptr);
    // Further frames show that the ended channel doesn't report a second time.
    frames(20);
    EXPECT_EQ(reports.completions, 1);
    EXPECT_EQ(reports.completeEvents, 1);
}

TEST_F(SoundClipTest, LoopCountsFromTheListAndTheArgument) {
    struct Case {
        std::uint32_t listLoops;
        std::int32_t type;
        std::int32_t argument;
        std::int32_t counter;
    };
    // A count from the list loses one for the pass that starts now, so 5 gives 4, and 0 gives the
    // endless -1. An argument other than -2 becomes the counter as it is, so 7 stays 7. Type 1
    // loops endlessly by default, even with a list count of 1, but an argument of 2 still wins.
    for (const Case& c : {Case{1, 0, -2, 0}, Case{0, 0, -2, -1}, Case{5, 0, -2, 4}, Case{1, 1, -2, -1},
                          Case{3, 1, 2, 2}, Case{1, 0, -1, -1}, Case{1, 0, 7, 7}}) {
        auto clip = this->clip(sounds_test::constantSound(device(), 100, {0.2f}), record(c.listLoops, c.type));
        auto channel = clip->play(-1, c.argument);
        EXPECT_EQ(channel->numLoops(), c.counter) << c.listLoops << " " << c.type << " " << c.argument;
        // Here -2 restores the default of the type and not the list's count: the case with 5 loops
        // goes to 0, not back to 4.
        channel->setNumLoops(-2);
        EXPECT_EQ(channel->numLoops(), c.type == 1 ? -1 : 0);
        clip->stop(true);
    }
}

TEST_F(SoundClipTest, AnEndlessLoopWithAFadeOutFadesOnStopAndEndsAtOnceOnAnImmediateStop) {
    for (const bool immediately : {false, true}) {
        auto clip = this->clip(sounds_test::constantSound(device(), 5000, {0.2f}), record(0, 0, 0, 2));
        Reports reports;
        auto channel = clip->play();
        reports.watch(channel);
        ASSERT_EQ(channel->numLoops(), -1);
        frames(10);
        clip->stop(immediately);
        // The clip drops the channel from its list at once in both cases, even while the channel
        // itself is still fading.
        EXPECT_EQ(clip->numChannels(), 0);
        if (immediately) {
            EXPECT_EQ(reports.completeEvents, 1);
            EXPECT_EQ(channel->channel(), nullptr);
            continue;
        }
        EXPECT_EQ(reports.completeEvents, 0);
        frames(100);  // 1 s into the 2 s fade
        ASSERT_NE(channel->channel(), nullptr);
        // Halfway through a quadratic ease-out a quarter of the volume is left, well below the
        // half that a linear fade would have.
        EXPECT_LT(playbackVolume(channel), 0.5);
        EXPECT_GT(playbackVolume(channel), 0.0);
        // These frames reach 1.98 s of the fade and the next three 2.01 s. The sound lasts 5 s, so
        // it is the fade that ends the channel and not the end of the pass.
        frames(98);
        EXPECT_EQ(reports.completeEvents, 0);
        frames(3);
        EXPECT_EQ(reports.completeEvents, 1);
        EXPECT_EQ(channel->channel(), nullptr);
    }
}

TEST_F(SoundClipTest, AnEndlessLoopFadingOutAfterAStopEndsWithItsPassInsteadOfLoopingOn) {
    auto clip = this->clip(sounds_test::constantSound(device(), 300, {0.2f}), record(0, 0, 0, 2));
    Reports reports;
    auto channel = clip->play(-1, -2, 0, reports.onComplete(), reports.onLoop());
    reports.watch(channel);
    // The stop comes at 200 ms of a 300 ms pass, so the 2 s fade cannot finish before the pass
    // does.
    frames(20);
    clip->stop();
    frames(9);
    EXPECT_EQ(reports.completeEvents, 0);
    frames(2);  // the pass ends at 300 ms
    EXPECT_EQ(reports.completeEvents, 1);
    // A stopped channel sends its complete event but doesn't call the completion callback, which
    // is kept for a sound that played to its end.
    EXPECT_EQ(reports.completions, 0);
    EXPECT_EQ(channel->channel(), nullptr);
    EXPECT_EQ(device().mixer()->activeVoices(), 0u);
}

TEST_F(SoundClipTest, TheLastPassFadesOutSoThatTheFadeEndsWithTheSound) {
    auto clip = this->clip(sounds_test::constantSound(device(), 5000, {0.2f}), record(1, 0, 0, 1));
    Reports reports;
    auto channel = clip->play(-1, -2, 0, reports.onComplete(), reports.onLoop());
    // The fade takes the last second of a 5 s sound, so at 3.99 s the volume must still be
    // untouched.
    frames(399);  // 3.99 s
    EXPECT_DOUBLE_EQ(playbackVolume(channel), 1);
    frames(3);  // the fade began at 4 s (a frame later when the engine's sum of steps falls just short)
    EXPECT_LT(playbackVolume(channel), 1);
    frames(48);  // 4.5 s: QuadOut has come 1 - 0.5² of the way down
    EXPECT_NEAR(playbackVolume(channel), 0.25, 0.03);
    // Brings the sound to 4.99 s, still audible and not complete; the next three frames pass its
    // end at 5 s.
    frames(49);
    EXPECT_GT(playbackVolume(channel), 0);
    EXPECT_EQ(reports.completions, 0);
    frames(3);
    // A single pass reports one loop too, together with its completion.
    EXPECT_EQ(reports.loops, 1);
    EXPECT_EQ(reports.completions, 1);
    EXPECT_EQ(clip->numChannels(), 0);
}

TEST_F(SoundClipTest, AFadeInRisesFromSilenceToTheFinalVolume) {
    auto clip = this->clip(sounds_test::constantSound(device(), 2000, {0.2f}), record(1, 0, 0.5));
    auto channel = clip->play(0.8);
    // The fade has to start from 0 inside play() itself, or the first frame would be heard at full
    // volume.
    EXPECT_DOUBLE_EQ(playbackVolume(channel), 0);
    frames(25);
    // Half of the 0.5 s fade has passed, yet the volume is already above half of 0.8, because the
    // rise is quicker at its start.
    EXPECT_GT(playbackVolume(channel), 0.4);
    EXPECT_LT(playbackVolume(channel), 0.8);
    frames(30);
    EXPECT_DOUBLE_EQ(playbackVolume(channel), 0.8);
}

TEST_F(SoundClipTest, PauseAt600MsAndResumeStartsAgainAt600MsWithTheLoopCounterKept) {
    auto clip = this->clip(sounds_test::constantSound(device(), 1000, {0.2f}), record(3));
    auto channel = clip->play();
    frames(60);
    ASSERT_EQ(channel->numLoops(), 2);
    clip->pause();
    // A pause gives up the platform playback and keeps only the position, so code that reads
    // channel() has to expect null while paused.
    EXPECT_EQ(channel->channel(), nullptr);
    EXPECT_DOUBLE_EQ(channel->position(), 600);
    // A second of clock time passes while paused and must not move the position.
    frames(100);
    EXPECT_DOUBLE_EQ(channel->position(), 600);
    clip->resume();
    ASSERT_NE(channel->channel(), nullptr);
    // The resumed sound is a new playback started at the kept 600 ms, and the pass counter doesn't
    // go down for it.
    EXPECT_DOUBLE_EQ(channel->channel()->position(), 600);
    EXPECT_EQ(channel->numLoops(), 2);
    frames(10);
    EXPECT_DOUBLE_EQ(channel->position(), 700);

    // Not paused: a resume does nothing, a forced one of a playing channel neither.
    const auto playback = channel->channel();
    clip->resume(true);
    // The pointer is compared because a restarted playback could sit at the same position and
    // still be a different object.
    EXPECT_EQ(channel->channel(), playback);
}

TEST_F(SoundClipTest, VolumeAndPanReachThePlaybackAndMuteSilencesIt) {
    auto clip = this->clip(sounds_test::constantSound(device(), 1000, {0.2f}), record());
    // Unlike the volume and loop arguments, the pan comes last, after the two callbacks.
    auto channel = clip->play(0.6, -2, 0, {}, {}, 0.25);
    ASSERT_NE(channel->channel(), nullptr);
    EXPECT_DOUBLE_EQ(channel->channel()->soundTransform().volume, 0.6);
    EXPECT_DOUBLE_EQ(channel->channel()->soundTransform().pan, 0.25);
    // Volumes are cut to at most 1, so 1.7 is kept as 1, and that is what unmuting brings back
    // below.
    channel->setVolume(1.7);
    EXPECT_DOUBLE_EQ(channel->volume(), 1);
    channel->mute();
    EXPECT_DOUBLE_EQ(playbackVolume(channel), 0);
    EXPECT_TRUE(channel->muted());
    channel->mute(false);
    EXPECT_DOUBLE_EQ(playbackVolume(channel), 1);
    clip->mute(true);
    EXPECT_DOUBLE_EQ(playbackVolume(channel), 0);
    clip->mute(false);
    // Setting the volume on the clip changes its record for later plays and also reaches the
    // channel already running.
    clip->setVolume(0.3);
    EXPECT_DOUBLE_EQ(clip->params()->volume(), 0.3);
    EXPECT_DOUBLE_EQ(playbackVolume(channel), 0.3);
    // Changes of volume and mute write a whole sound transform, so the pan has to be carried along
    // each time.
    EXPECT_DOUBLE_EQ(channel->channel()->soundTransform().pan, 0.25);

    // A pan of 0 takes the record's.
    auto panned =
        this->clip(sounds_test::constantSound(device(), 1000, {0.2f}),
                   std::make_shared<SoundClipParams>("p", "", 0, 1, 0, 35, "StealOldest", 0, 0, 0, 0, 1, -0.5));
    EXPECT_DOUBLE_EQ(panned->play()->channel()->soundTransform().pan, -0.5);
}

TEST_F(SoundClipTest, AClipWithThreeChannelsStopsThemAll) {
    auto clip = this->clip(sounds_test::constantSound(device(), 1000, {0.2f}), record());
    std::vector<std::shared_ptr<ISoundClipChannel>> channels{clip->play(), clip->play(), clip->play()};
    EXPECT_EQ(clip->numChannels(), 3);
    // The list is returned by reference: a caller that stops channels while walking over it would
    // see it change.
    EXPECT_EQ(&clip->channels(), &clip->channels());
    // The record has no fade-out, so a plain stop ends the three playbacks at once.
    clip->stop();
    EXPECT_EQ(clip->numChannels(), 0);
    for (const auto& channel : channels) EXPECT_EQ(channel->channel(), nullptr);
    EXPECT_EQ(device().mixer()->activeVoices(), 0u);
}

TEST_F(SoundClipTest, APlaybackThePlatformRefusesEndsTheChannelWhichIsStillGivenBack) {
    auto sound = sounds_test::constantSound(device(), 1000, {0.2f});
    std::vector<std::shared_ptr<platform::audio::SoundChannel>> taken;
    // Takes up every voice of the mixer, so that the next play is refused. The pointers are kept
    // so the playbacks can be stopped at the end.
    for (std::size_t i = 0; i < platform::audio::Mixer::kMaxVoices; ++i) taken.push_back(sound->play());
    auto clip = this->clip(sound, record());
    platform::trace::TraceCapture trace;
    Reports reports;
    clip->addEventListener(SoundClipEvent::COMPLETE, [&](Event&) { ++reports.completeEvents; });
    auto channel = clip->play();
    // The caller gets a channel object and not null, but one without playback that has already
    // left the clip's list.
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->channel(), nullptr);
    EXPECT_EQ(clip->numChannels(), 0);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"sound Failed to create channel clip"}));
    // A forced resume of the ended channel does nothing.
    channel->resume(true);
    EXPECT_EQ(channel->channel(), nullptr);
    for (auto& t : taken) t->stop();
}

TEST_F(SoundClipTest, RemovingAChannelThatIsNotInTheListIsLoggedAndChangesNothing) {
    auto clip = this->clip(sounds_test::constantSound(device(), 1000, {0.2f}), record());
    auto other = this->clip(sounds_test::constantSound(device(), 1000, {0.2f}), record());
    auto kept = clip->play();
    auto stranger = other->play();
    platform::trace::TraceCapture trace;
    // The channel is alive, but it belongs to the other clip, so the search through this clip's
    // list fails.
    clip->removeChannel(stranger);
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{"sound Cannot remove channel from sound  clip. Channel not found."}));
    EXPECT_EQ(clip->numChannels(), 1);
    clip->removeChannel(kept);
    EXPECT_EQ(clip->numChannels(), 0);
}

TEST_F(SoundClipTest, AVolumeCallOnAChannelFadingOutAfterAStopEndsIt) {
    auto clip = this->clip(sounds_test::constantSound(device(), 500, {0.2f}), record(0, 0, 0, 2));
    auto channel = clip->play();
    Reports reports;
    reports.watch(channel);
    frames(5);
    channel->stop();
    frames(5);
    ASSERT_NE(channel->channel(), nullptr);
    // At 100 ms neither the 500 ms pass nor the 2 s fade is over, so it must be this call that
    // ends the channel instead of changing its volume.
    channel->setVolume(0.5);
    EXPECT_EQ(reports.completeEvents, 1);
    EXPECT_EQ(channel->channel(), nullptr);
}

TEST_F(SoundClipTest, TheRandomVolumeLiesInItsRangeWithOneDrawInTenAtTheTop) {
    struct Case {
        double first;
        double second;
        double volume;
    };
    // volume 0.5, volumeRand 0.2: the range is [0.3, 0.7]
    for (const Case& c : {Case{0, 0.5, 0.3}, Case{0.25, 0.2, 0.4}, Case{0.999, 0.9, 0.6996}, Case{0.1, 0.95, 0.7},
                          Case{0, 0.91, 0.7}}) {
        sounds_test::ScriptedRandom random({c.first, c.second});
        auto clip = this->clip(sounds_test::constantSound(device(), 100, {0.2f}),
                               std::make_shared<SoundClipParams>("r", "", 0, 0.5, 0.2));
        auto channel = clip->play();
        EXPECT_NEAR(channel->volume(), c.volume, 1e-12) << c.first << " " << c.second;
        // Both numbers are drawn even if the second discards the first, so each such play uses up
        // two values of the sequence.
        EXPECT_EQ(random.drawn, 2);
        clip->stop(true);
    }
    // No spread: no draw at all.
    sounds_test::ScriptedRandom random;
    auto plain = this->clip(sounds_test::constantSound(device(), 100, {0.2f}), record());
    EXPECT_DOUBLE_EQ(plain->play(0.4)->volume(), 0.4);
    EXPECT_EQ(random.drawn, 0);
}

TEST_F(SoundClipTest, ARandomStartIsAUniformPointOfTheSound) {
    sounds_test::ScriptedRandom random({0.25});
    auto clip = this->clip(sounds_test::constantSound(device(), 800, {0.2f}), record());
    // A start of -1 asks for a random point: the draw of 0.25 times 800 ms gives 200 ms.
    auto channel = clip->play(-1, -2, -1);
    EXPECT_DOUBLE_EQ(channel->channel()->position(), 200);
}

TEST(SoundUtils, PanFromAPositionAcrossAWidth) {
    // The pan is x / width - 0.5, so 120 of 480 gives 0.25 - 0.5 = -0.25. The edges reach only
    // half of the full range of -1 to 1.
    EXPECT_DOUBLE_EQ(core::sounds::Utils::pan(120, 480), -0.25);
    EXPECT_DOUBLE_EQ(core::sounds::Utils::pan(0, 480), -0.5);
    EXPECT_DOUBLE_EQ(core::sounds::Utils::pan(480, 480), 0.5);
}

}  // namespace
