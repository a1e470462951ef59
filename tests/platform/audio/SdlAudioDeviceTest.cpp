/*
 * Drives SdlAudioDevice on SDL's dummy driver, so the audio callback runs in real time without
 * sound hardware. The fixture opens a fresh 48 kHz device for each test, and pumpUntil then
 * alternates the device's pump with the task queue on the test thread until a listener's counter
 * or a playhead shows how far mixing has come. On top of that the tests close the device under a
 * playing voice, leave a stream to the feeder thread, and pause and resume. The last test opens
 * devices without the fixture, to check which rates are accepted.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "AudioTestSupport.hpp"
#include "platform/audio/SdlAudioDevice.hpp"
#include "platform/audio/SoundChannel.hpp"

namespace {

using platform::audio::SdlAudioDevice;
using platform::audio::SoundChannel;

class SdlAudioDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before open, since SDL reads the variable when its audio starts. The final 1
        // overwrites a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto opened = SdlAudioDevice::open(tasks_, 48000);
        ASSERT_TRUE(opened) << opened.error;
        device_ = std::move(opened.device);
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    }

    /// Pumps as frames would, in real time, until `done` or a generous bound.
    template <class Done>
    bool pumpUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the clock, so one that already holds returns true without
        // pumping, even past the limit.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            device_->pump();
            tasks_.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Declared before device_ and so destroyed after it: the device was opened on this queue.
    platform::events::TaskQueue tasks_;
    std::shared_ptr<SdlAudioDevice> device_;
};

TEST_F(SdlAudioDeviceTest, PlaysThroughTheCallbackToSoundCompleteAndCloses) {
    EXPECT_EQ(device_->sampleRate(), 48000);
    auto sound = audio_test::constantSound(*device_, 60, {0.25f, -0.25f});
    ASSERT_TRUE(sound);
    auto channel = sound->play(0, {0.5, 0.5});
    ASSERT_TRUE(channel);
    int completed = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](platform::events::Event&) { ++completed; });
    ASSERT_TRUE(pumpUntil([&] { return completed > 0; }));
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(channel->position(), 60);
    EXPECT_EQ(device_->mixer()->activeVoices(), 0u);

    auto playing = sound->play();
    ASSERT_TRUE(playing);
    // Drops the fixture's pointer while the channel is still held here, so the channel has to
    // answer isPlaying() after its device closed.
    device_.reset();  // closes while a voice plays
    EXPECT_FALSE(playing->isPlaying());
    // Whatever the closed device left in the queue must be able to run without it.
    tasks_.runPending();
}

TEST_F(SdlAudioDeviceTest, TheFeederKeepsAStreamGoingToItsEndAndStopsWithTheDevice) {
    // Nothing here tops the stream up: only the device's feeder thread does.
    const auto frames = std::size_t{48000} * 3 / 10;
    const auto bytes = audio_test::bytesOf(audio_test::constantFrames(frames, {0.25f, -0.25f}));
    const auto made = platform::audio::Sound::fromPcm(*device_, bytes, frames, platform::audio::SampleFormat::Float32,
                                                      2, 48000, platform::audio::Mp3Decode::Stream);
    ASSERT_TRUE(made) << made.error;
    ASSERT_TRUE(made.sound->streamed());
    auto channel = made.sound->play();
    ASSERT_TRUE(channel);
    int completed = 0;
    auto heard = channel->subscribe(SoundChannel::SOUND_COMPLETE, [&](platform::events::Event&) { ++completed; });
    ASSERT_TRUE(pumpUntil([&] { return completed > 0; }));
    EXPECT_DOUBLE_EQ(channel->position(), 300);

    auto playing = made.sound->play();
    // Waits until the playhead has moved, so the device closes while the stream is being mixed and
    // not before it began.
    ASSERT_TRUE(pumpUntil([&] { return playing->position() > 0; }));
    device_.reset();
    EXPECT_FALSE(playing->isPlaying());
}

TEST_F(SdlAudioDeviceTest, PauseStopsTheCallbackAndResumeStartsItAgain) {
    auto sound = audio_test::constantSound(*device_, 5000, {0.1f});
    auto channel = sound->play();
    ASSERT_TRUE(pumpUntil([&] { return channel->position() > 0; }));
    device_->pause();
    EXPECT_TRUE(device_->isPaused());
    // Read after pause(), so the exact comparison below leaves no room for a block mixed in
    // between. The 100 ms sleep gives a callback that still ran the time to move the playhead.
    const double held = channel->position();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    device_->pump();
    EXPECT_DOUBLE_EQ(channel->position(), held);
    device_->resume();
    ASSERT_TRUE(pumpUntil([&] { return channel->position() > held; }));
    channel->stop();
    EXPECT_EQ(device_->mixer()->activeVoices(), 0u);
}

TEST(SdlAudioDevice, OnlyTheTwoOutputRatesOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::events::TaskQueue tasks;
    // Zero, a rate below both accepted ones and a rate above them.
    for (const int rate : {0, 22050, 96000}) {
        const auto opened = SdlAudioDevice::open(tasks, rate);
        EXPECT_FALSE(opened) << rate;
        EXPECT_FALSE(opened.error.empty());
    }
    EXPECT_TRUE(SdlAudioDevice::open(tasks, 44100));
}

}  // namespace
