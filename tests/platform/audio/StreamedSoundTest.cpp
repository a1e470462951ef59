// Long sounds streamed a slice at a time: the same frames as the sound decoded whole from any start, which
// sounds stream, a mixer that waits for a stream that is behind, a stream whose file is cut short, and the caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AudioTestSupport.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "support/SilentMp3.hpp"

namespace {

using audio_test::NullRig;
using platform::audio::Mp3Decode;
using platform::audio::SampleFormat;
using platform::audio::Sound;
using platform::audio::SoundResult;

/// What a play of `sound` from `startMs` mixes, frame by frame of 16 ms, to its completion.
std::vector<float> playToTheEnd(NullRig& rig, Sound& sound, double startMs, double& endMs) {
    // The capture is emptied and switched on before the play starts, so the result holds the
    // frames of this play from its first one and nothing of an earlier play on the same rig.
    rig.device->clearCaptured();
    rig.device->setCapture(true);
    auto channel = sound.play(startMs);
    EXPECT_TRUE(channel);
    if (!channel) return {};
    bool complete = false;
    auto heard = channel->subscribe(platform::audio::SoundChannel::SOUND_COMPLETE,
                                    [&](platform::events::Event&) { complete = true; });
    // 2000 frames of 16 ms are 32 s of sound, four times the longest source used here, so a play
    // that never completes fails the test instead of hanging it.
    for (int i = 0; i < 2000 && !complete; ++i) rig.frame(16);
    EXPECT_TRUE(complete) << "the play from " << startMs << " ms never completed";
    endMs = channel->position();
    rig.device->setCapture(false);
    return rig.device->captured();
}

// Largest absolute gap between samples at the same index. It stops at the end of the shorter
// vector: {0.1, 0.5} against {0.1, 0.2, 0.9} gives 0.3 and the 0.9 is not looked at. Callers
// therefore compare the sizes first. Two empty vectors give 0.
double worstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, static_cast<double>(std::abs(a[i] - b[i])));
    return worst;
}

// One sound that can be built in either decoding mode. make takes the rig so that the whole and
// the streamed version can live on separate devices.
struct Source {
    const char* what;
    std::function<SoundResult(NullRig&, Mp3Decode)> make;
    double tolerance;  // the decoder's rounding after a seek; PCM streams are exact
};

std::vector<Source> sources() {
    // A fixed seed, so a failure comes back with the same noise on the next run.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> value(-20000, 20000);
    // 7 s of stereo at 22050 Hz: 22050 * 7 * 2 = 308700 samples. The lambdas below copy the bytes,
    // because these locals are gone by the time make is called.
    std::vector<std::int16_t> noise(std::size_t{22050} * 7 * 2);
    for (auto& sample : noise) sample = static_cast<std::int16_t>(value(random));
    const auto noiseBytes = audio_test::bytesOf(noise);
    const auto glide = audio_test::readFixture("glide_8s_stereo_44k.mp3");
    return {
        {"an MP3 glide at 44.1 kHz",
         [glide](NullRig& rig, Mp3Decode mode) { return Sound::fromMp3(*rig.device, glide, mode); }, 1e-5},
        {"16-bit noise at 22.05 kHz",
         [noiseBytes](NullRig& rig, Mp3Decode mode) {
             // A frame is two 16-bit samples, 4 bytes, so 617400 bytes make 154350 frames.
             return Sound::fromPcm(*rig.device, noiseBytes, noiseBytes.size() / 4, SampleFormat::Int16, 2, 22050, mode);
         },
         0},
    };
}

// Plays each source twice from the same start, decoded whole on one rig and streamed on the other,
// and compares what the two mixers put out. Separate rigs keep the two captures apart.
TEST(StreamedSound, GivesTheFramesOfTheSoundDecodedWholeFromAnyStart) {
    for (const Source& source : sources()) {
        NullRig wholeRig;
        NullRig streamRig;
        const auto whole = source.make(wholeRig, Mp3Decode::Now);
        const auto stream = source.make(streamRig, Mp3Decode::Stream);
        ASSERT_TRUE(whole) << whole.error;
        ASSERT_TRUE(stream) << stream.error;
        ASSERT_FALSE(whole.sound->streamed());
        ASSERT_TRUE(stream.sound->streamed());
        ASSERT_EQ(stream.sound->frames(), whole.sound->frames()) << source.what;
        const double length = whole.sound->lengthMs();
        // The start, two points inside and one 20 ms before the end. 1234.5 ms falls between two
        // frames at both source rates (27220.725 frames at 22050 Hz), so both ways have to round
        // or interpolate it alike.
        for (const double startMs : {0.0, 600.0, 1234.5, length - 20}) {
            SCOPED_TRACE(testing::Message() << source.what << " from " << startMs << " ms");
            double wholeEnd = 0;
            double streamEnd = 0;
            const auto expected = playToTheEnd(wholeRig, *whole.sound, startMs, wholeEnd);
            const auto got = playToTheEnd(streamRig, *stream.sound, startMs, streamEnd);
            // worstDifference ignores a longer tail, so a stream that ends early or late has to be
            // caught here.
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_LE(worstDifference(got, expected), source.tolerance);
            // The final position is measured from the start of the sound, not of the play, so it
            // is the full length for all four starts.
            EXPECT_DOUBLE_EQ(streamEnd, length);
            EXPECT_DOUBLE_EQ(wholeEnd, length);
        }
        EXPECT_TRUE(stream.sound->decodeError().empty()) << stream.sound->decodeError();
    }
}

// In Auto mode the 1 s and 5 s files decode whole and the 8 s glide streams. The other modes
// override the length: Now decodes even the 60 s file whole, and Stream streams even the 1 s one.
TEST(StreamedSound, LongSoundsStreamAndShortOnesDecodeWhole) {
    struct Case {
        const char* file;
        Mp3Decode mode;
        bool streams;
    };
    for (const Case& c : {
             Case{"tone_1s_stereo_44k.mp3", Mp3Decode::Auto, false},
             Case{"tone_5s_stereo_44k.mp3", Mp3Decode::Auto, false},
             Case{"glide_8s_stereo_44k.mp3", Mp3Decode::Auto, true},
             Case{"glide_8s_stereo_44k.mp3", Mp3Decode::Sliced, true},
             Case{"glide_8s_stereo_44k.mp3", Mp3Decode::Now, false},
             Case{"tone_60s_mono_44k.mp3", Mp3Decode::Now, false},
             Case{"tone_1s_stereo_44k.mp3", Mp3Decode::Stream, true},
         }) {
        SCOPED_TRACE(testing::Message() << c.file << " mode " << static_cast<int>(c.mode));
        NullRig rig;
        const auto made = Sound::fromMp3(*rig.device, audio_test::readFixture(c.file), c.mode);
        ASSERT_TRUE(made) << made.error;
        EXPECT_EQ(made.sound->streamed(), c.streams);
        if (c.streams) {
            // A streamed sound is ready and knows its length as soon as it is made, although it
            // keeps no decoded samples to hand out.
            EXPECT_EQ(made.sound->state(), Sound::State::Ready);
            EXPECT_GT(made.sound->lengthMs(), 0);
            EXPECT_TRUE(made.sound->samples().empty());
        }
    }
}

TEST(StreamedSound, TheMixerWaitsForAStreamThatIsBehindAndThenGoesOn) {
    // As on the audio thread, when the feeder has not run yet: the voice keeps its playhead and adds nothing.
    NullRig rig;
    const auto made =
        Sound::fromMp3(*rig.device, audio_test::readFixture("glide_8s_stereo_44k.mp3"), Mp3Decode::Stream);
    ASSERT_TRUE(made) << made.error;
    auto channel = made.sound->play(500);
    ASSERT_TRUE(channel);
    auto& mixer = *rig.device->mixer();
    // 1024 stereo frames. The mixer is called directly here, without rig.frame(), so that the test
    // alone decides when the streams are refilled.
    std::vector<float> block(2048, 0.0f);
    mixer.mix(block.data(), 1024);
    // The playhead must not move while the stream has nothing to give; otherwise the start of the
    // sound would be skipped once the data came.
    EXPECT_DOUBLE_EQ(channel->position(), 500);
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; }));
    // Does the feeder's part by hand, so the next block finds decoded frames.
    mixer.refillStreams();
    mixer.mix(block.data(), 1024);
    // 1024 frames at the mixer's 48 kHz are 21.33 ms, so the playhead stands at about 521.33 ms:
    // the block mixed in vain left no trace in it.
    EXPECT_DOUBLE_EQ(channel->position(), 500 + 1024 * 1000.0 / 48000);
    EXPECT_GT(*std::max_element(block.begin(), block.end()), 0.1f);
    EXPECT_TRUE(channel->isPlaying());
}

TEST(StreamedSound, AStreamWhoseFileIsCutShortEndsThereWithItsErrorOnce) {
    NullRig rig;
    auto bytes = audio_test::readFixture("glide_8s_stereo_44k.mp3");
    // Cuts the data in the middle, which in this file is near 4 s of its 8. The check below allows
    // 300 ms either way.
    bytes.resize(bytes.size() / 2);
    const auto made = Sound::fromMp3(*rig.device, bytes, Mp3Decode::Stream);
    ASSERT_TRUE(made) << made.error;
    Sound& sound = *made.sound;
    // The tag still announces the whole 8 s.
    EXPECT_DOUBLE_EQ(sound.lengthMs(), 8000);
    int errors = 0;
    auto heard = sound.subscribe(Sound::IO_ERROR, [&](platform::events::Event&) { ++errors; });
    // The second pass runs into the same cut. The counter is shared by both passes, so it shows
    // that the error event is not sent again.
    for (int pass = 0; pass < 2; ++pass) {
        double endMs = 0;
        playToTheEnd(rig, sound, 0, endMs);
        EXPECT_NEAR(endMs, 4000, 300) << "the pass ends where the data does, without waiting";
        // One more frame after completion, so that an error event sent late still gets counted.
        rig.frame(16);
    }
    EXPECT_EQ(errors, 1);
    EXPECT_NE(sound.decodeError().find("bad MP3 data: the stream ends at"), std::string::npos) << sound.decodeError();
    EXPECT_NE(sound.decodeError().find("of the 8000 ms it announces"), std::string::npos) << sound.decodeError();
}

TEST(StreamedSound, SoundsOverTheCapsAreRefused) {
    // One byte over the size cap. The content is all zeros, and the size has to be refused before
    // anything complains that it is no MP3.
    std::vector<std::uint8_t> oversized(Sound::kMaxSourceBytes + 1, 0);
    // 960 s, past the limit of 900 s named in the expected error.
    const auto sixteenMinutes = silent_mp3::make(16 * 60);
    // A tag announcing a second, over 70 s of frames: decoding it whole must stop at the cap.
    const auto lying = silent_mp3::make(70, 32, false, 38);
    struct Case {
        const char* what;
        std::function<SoundResult(NullRig&)> make;
        const char* error;
    };
    // Each case names the part of the message it expects, so a source refused for some other
    // reason fails the test too. The lambdas that capture by reference rely on the byte vectors
    // above outliving this list.
    const std::vector<Case> cases = {
        {"an MP3 file over the size cap", [&](NullRig& rig) { return Sound::fromMp3(*rig.device, oversized); },
         "over the cap"},
        {"an MP3 of 16 minutes", [&](NullRig& rig) { return Sound::fromMp3(*rig.device, sixteenMinutes); },
         "longer than the 900 s"},
        {"an MP3 decoding to more than it announced",
         [&](NullRig& rig) { return Sound::fromMp3(*rig.device, lying, Mp3Decode::Now); }, "more than the 60 s"},
        {"PCM of 17 minutes at 1 kHz",
         [](NullRig& rig) {
             // At 1 kHz mono, 17 minutes take just 2,040,000 bytes and 1,020,000 frames. The low
             // rate reaches the 900 s limit with little data, which keeps this case apart from the
             // size cap.
             const std::vector<std::uint8_t> pcm(std::size_t{17} * 60 * 1000 * 2, 0);
             return Sound::fromPcm(*rig.device, pcm, pcm.size() / 2, SampleFormat::Int16, 1, 1000);
         },
         "longer than the 900 s"},
        {"PCM over the size cap",
         [](NullRig& rig) {
             // Four bytes more are one whole stereo frame, so the frame count passed below still
             // fits the data.
             const std::vector<std::uint8_t> pcm(Sound::kMaxSourceBytes + 4, 0);
             return Sound::fromPcm(*rig.device, pcm, pcm.size() / 4, SampleFormat::Int16, 2, 48000);
         },
         "over the cap"},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so that a refused sound cannot affect the next one.
        NullRig rig;
        const auto made = c.make(rig);
        EXPECT_FALSE(made) << c.what;
        EXPECT_NE(made.error.find(c.error), std::string::npos) << c.what << ": " << made.error;
    }
    // Streamed, it plays the second it announces and no more.
    NullRig rig;
    // The same bytes that are refused when decoded whole are accepted here, because a stream goes
    // by the announced length.
    const auto streamed = Sound::fromMp3(*rig.device, lying, Mp3Decode::Stream);
    ASSERT_TRUE(streamed) << streamed.error;
    // 38 frames of 1152 samples at 44100 Hz are about 992.7 ms, the second that the tag announces.
    EXPECT_NEAR(streamed.sound->lengthMs(), 38 * 1152 * 1000.0 / 44100, 30);
}

}  // namespace
