/*
 * Checks playheads, completion events and voice lifetimes against a clock that the tests move by
 * hand. rig.step() advances that clock and pumps the device; rig.frame() also delivers queued
 * events, so a test can look at the moment between a sound's end and its event. Channels report
 * their position in milliseconds and the mixer counts the voices in use. Because no real time is
 * involved, positions can be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AudioTestSupport.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/SoundChannel.hpp"

namespace {

using audio_test::NullRig;
using platform::audio::Mixer;
using platform::audio::SoundChannel;

/// Counts "soundComplete" and notes whether any arrived while the device's pump was running.
struct CompletionProbe {
    explicit CompletionProbe(SoundChannel& channel) {
        // The listener holds the probe's address, so a probe must stay where it was built and
        // outlive any delivery; a copy would not receive the counts.
        channel.addEventListener(SoundChannel::SOUND_COMPLETE, [this](platform::events::Event&) {
            ++count;
            if (insidePump) duringPump = true;
        });
    }
    int count = 0;
    // Set by the test around a step; the listener only reads it.
    bool insidePump = false;
    bool duringPump = false;
};

TEST(Playhead, StartsWhereAskedAndFollowsTheManualClockExactly) {
    struct Case {
        int rate;
        double startMs;
        double stepMs;
        int steps;
        double expectMs;
    };
    // The expected position is the start plus steps times step length, such as 250 + 10 * 16 =
    // 410. None gets past 1000 ms of the 2000 ms sound, so the channel must still be playing.
    for (const Case& c : {
             Case{48000, 250, 16, 10, 410},
             Case{48000, 0, 1, 7, 7},
             Case{44100, 30, 10, 3, 60},
             Case{44100, 0, 1000.0 / 60, 60, 1000},  // steps that are not whole frames do not drift
             Case{22050, 500, 1000.0 / 30, 15, 1000},
         }) {
        NullRig rig(c.rate);
        auto sound = audio_test::constantSound(*rig.device, 2000, {0.1f}, c.rate);
        ASSERT_TRUE(sound);
        auto channel = sound->play(c.startMs);
        ASSERT_TRUE(channel);
        EXPECT_DOUBLE_EQ(channel->position(), c.startMs) << c.rate;
        for (int i = 0; i < c.steps; ++i) rig.frame(c.stepMs);
        // The tolerance only allows for the rounding of steps such as 1000 / 60; errors of a
        // fraction of a frame per step would exceed it.
        EXPECT_NEAR(channel->position(), c.expectMs, 1e-9) << c.rate << " Hz, step " << c.stepMs;
        EXPECT_TRUE(channel->isPlaying());
    }
}

TEST(Playhead, SoundCompleteComesOnceFromTheTaskQueueAfterThePumpThatSawTheEnd) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 100, {0.1f});
    auto channel = sound->play();
    CompletionProbe probe(*channel);

    for (int i = 0; i < 6; ++i) rig.frame(16);  // 96 ms
    EXPECT_EQ(probe.count, 0);
    EXPECT_TRUE(channel->isPlaying());

    probe.insidePump = true;
    // Uses step() rather than frame(), so that the event stays queued and the state before its
    // delivery can be checked.
    rig.step(16);  // 112 ms: the voice ends at 100
    probe.insidePump = false;
    EXPECT_EQ(probe.count, 0) << "not inside the pump";
    // The voice is already released although the event has not been delivered; the two do not wait
    // for each other.
    EXPECT_EQ(rig.device->mixer()->activeVoices(), 0u);
    EXPECT_FALSE(channel->isPlaying());
    rig.tasks.runPending();
    EXPECT_EQ(probe.count, 1);
    EXPECT_FALSE(probe.duringPump);
    // The playhead rests at the sound's length, not at the 112 ms the clock has reached.
    EXPECT_DOUBLE_EQ(channel->position(), 100);

    // Further pumps and queue runs must not send the event again.
    for (int i = 0; i < 5; ++i) rig.frame(16);
    EXPECT_EQ(probe.count, 1);
}

TEST(Playhead, StopFreesTheVoiceKeepsThePlayheadAndSendsNothing) {
    enum class When { WhilePlaying, AfterTheEndBeforeDelivery };
    for (const When when : {When::WhilePlaying, When::AfterTheEndBeforeDelivery}) {
        NullRig rig;
        auto sound = audio_test::constantSound(*rig.device, 100, {0.1f});
        auto channel = sound->play(10);
        CompletionProbe probe(*channel);
        if (when == When::WhilePlaying) {
            rig.frame(40);
            channel->stop();
            // Started at 10 and played for 40 ms.
            EXPECT_DOUBLE_EQ(channel->position(), 50);
        } else {
            // 10 + 200 ms is past the end, so the position is held at 100. With step() the event
            // is still undelivered when stop() is called, and stop() has to cancel it.
            rig.step(200);  // the end is seen and its event queued
            channel->stop();
            EXPECT_DOUBLE_EQ(channel->position(), 100);
        }
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_EQ(rig.device->mixer()->activeVoices(), 0u);
        const double stoppedAt = channel->position();
        // frame() runs the task queue, so an event that had survived the stop would arrive here.
        for (int i = 0; i < 10; ++i) rig.frame(16);
        EXPECT_EQ(probe.count, 0);
        EXPECT_DOUBLE_EQ(channel->position(), stoppedAt);
        channel->stop();  // a second stop does nothing
        EXPECT_EQ(probe.count, 0);
    }
}

TEST(Playhead, AStoppedVoiceIsSilentFromTheNextFrame) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 100, {0.5f});
    auto channel = sound->play();
    rig.device->setCapture(true);
    rig.step(10);
    channel->stop();
    rig.step(10);
    const auto& out = rig.device->captured();
    // Two steps of 480 stereo frames are 1920 samples; the left sample of frame n is at 2n.
    ASSERT_EQ(out.size(), std::size_t{1920});
    // The left side of frame 479, the last before the stop, and of frame 480, the first after it.
    EXPECT_FLOAT_EQ(out[std::size_t{958}], 0.5f);
    EXPECT_FLOAT_EQ(out[std::size_t{960}], 0.0f);
}

TEST(Playhead, NoChannelBeyondTheVoiceLimitUntilOneIsFree) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 100, {0.1f});
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i) {
        // The vector keeps the channels at hand so that one of them can be stopped below.
        channels.push_back(sound->play());
        ASSERT_TRUE(channels.back()) << i;
    }
    EXPECT_EQ(Mixer::kMaxVoices, 32u);
    EXPECT_EQ(sound->play(), nullptr);
    channels[7]->stop();
    // The returned channel is dropped at once, yet its voice goes on playing, which is why the
    // next play() is refused again.
    EXPECT_TRUE(sound->play());
    EXPECT_EQ(sound->play(), nullptr);

    // Voices that ended hold their place until the pump collects them.
    rig.clock.advance(200);
    EXPECT_EQ(sound->play(), nullptr);
    rig.device->pump();
    EXPECT_EQ(rig.device->mixer()->activeVoices(), 0u);
    EXPECT_TRUE(sound->play());
}

TEST(Playhead, APlayingChannelAndItsSoundLiveWhileItPlaysEvenWhenNobodyHoldsThem) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 50, {0.1f});
    std::weak_ptr<platform::audio::Sound> weakSound = sound;
    int completed = 0;
    std::weak_ptr<SoundChannel> weakChannel;
    {
        // The inner scope ends the test's own hold on the channel, and the reset after it the one
        // on the sound; from there only playback keeps them alive.
        auto channel = sound->play();
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](platform::events::Event&) { ++completed; });
        weakChannel = channel;
    }
    sound.reset();
    rig.frame(20);
    EXPECT_FALSE(weakChannel.expired());
    EXPECT_FALSE(weakSound.expired());
    // 60 ms in total passes the end at 50. Both objects must last until the event is delivered and
    // be gone when the frame returns.
    rig.frame(40);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(weakChannel.expired());
    EXPECT_TRUE(weakSound.expired());
}

TEST(Playhead, StartsBeyondTheEndOrBeforeZero) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 100, {0.1f});
    // A start past the end still yields a channel, which completes at the first pump. Completion
    // is not sent from within play(), so a probe attached afterwards misses nothing.
    auto late = sound->play(5000);
    CompletionProbe probe(*late);
    // A start this large does not fit any integer frame count, so it has to be limited before it
    // is converted.
    auto farOff = sound->play(1e300);
    CompletionProbe farOffProbe(*farOff);
    auto early = sound->play(-30);
    // NaN and negative starts both count as the beginning.
    EXPECT_DOUBLE_EQ(sound->play(NAN)->position(), 0);
    EXPECT_DOUBLE_EQ(early->position(), 0);
    rig.frame(1);
    EXPECT_EQ(probe.count, 1);
    EXPECT_EQ(farOffProbe.count, 1);
    EXPECT_DOUBLE_EQ(early->position(), 1);

    // A sound of no length is valid and behaves like a start at the end: it plays, then completes
    // at the next frame.
    auto empty = audio_test::constantSound(*rig.device, 0, {0.1f});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lengthMs(), 0);
    auto channel = empty->play();
    CompletionProbe emptyProbe(*channel);
    rig.frame(1);
    EXPECT_EQ(emptyProbe.count, 1);
}

TEST(Playhead, PauseHoldsEveryPlayheadAndResumeGoesOnFromThere) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 1000, {0.1f});
    auto channel = sound->play();
    rig.frame(30);
    // Moves the clock without a pump, so these 20 ms are still owed when pause() is called: 30 +
    // 20 = 50.
    rig.clock.advance(20);
    rig.device->pause();  // the 20 ms before the pause still play
    EXPECT_TRUE(rig.device->isPaused());
    rig.frame(500);
    EXPECT_DOUBLE_EQ(channel->position(), 50);
    rig.device->resume();
    // Only the 16 ms after resuming are added; the 500 ms spent paused are not caught up.
    rig.frame(16);
    EXPECT_DOUBLE_EQ(channel->position(), 66);
    EXPECT_FALSE(rig.device->isPaused());
}

TEST(Playhead, TheClockGoingBackPlaysNothing) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 1000, {0.1f});
    auto channel = sound->play();
    rig.frame(100);
    // The clock falls from 100 to 40, and the playhead must neither follow it back nor jump.
    rig.clock.set(40);
    rig.device->pump();
    EXPECT_DOUBLE_EQ(channel->position(), 100);
    // The clock now reads 50, still below its earlier 100, but time counts from the new reading of
    // 40, so these 10 ms play at once.
    rig.frame(10);
    EXPECT_DOUBLE_EQ(channel->position(), 110);
}

TEST(Playhead, ChannelsStopQuietlyWhenTheDeviceGoes) {
    NullRig rig;
    auto sound = audio_test::constantSound(*rig.device, 100, {0.1f});
    auto channel = sound->play();
    CompletionProbe probe(*channel);
    rig.frame(30);
    // Channel and sound outlive the device here, so their methods have to work without it:
    // position and volume stay usable and a new play() yields no channel.
    rig.device.reset();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->position(), 30);
    channel->setSoundTransform({0.5, 0});
    EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.5);
    channel->stop();
    // An event queued by the device's end would be delivered here and counted.
    rig.tasks.runPending();
    EXPECT_EQ(probe.count, 0);
    EXPECT_EQ(sound->play(), nullptr);
}

}  // namespace
