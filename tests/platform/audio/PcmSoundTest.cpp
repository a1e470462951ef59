/*
 * Checks that raw PCM given to Sound::fromPcm comes out as interleaved stereo floats at the
 * device's rate, with its length, level and timing kept. Constant signals show the level, single
 * clicks show that no moment shifts, and the remaining tests cover surplus and unusable input. The
 * sounds are never played: the tests read the converted samples straight from the finished sound.
 * Each result is checked before its sound is used, since a refused input yields an error text and
 * no sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "AudioTestSupport.hpp"

namespace {

using audio_test::NullRig;
using platform::audio::SampleFormat;
using platform::audio::Sound;

/// Half a second of constant PCM, left 0.5 and right -0.25 (mono: 0.5), in the given encoding.
std::vector<std::uint8_t> halfSecond(SampleFormat format, int channels, int rate) {
    // Half a second stays a whole number of frames at the even rates used here, for instance 11025
    // at 22050 Hz.
    const auto frames = static_cast<std::size_t>(rate / 2);
    if (format == SampleFormat::Int16) {
        // Full scale is 32768, so 16384 stands for 0.5 and -8192 for -0.25, the same levels as in
        // the float branch.
        std::vector<std::int16_t> values =
            channels == 1 ? std::vector<std::int16_t>{16384} : std::vector<std::int16_t>{16384, -8192};
        std::vector<std::int16_t> samples;
        for (std::size_t i = 0; i < frames; ++i) samples.insert(samples.end(), values.begin(), values.end());
        return audio_test::bytesOf(samples);
    }
    return audio_test::bytesOf(audio_test::constantFrames(
        frames, channels == 1 ? std::vector<float>{0.5f} : std::vector<float>{0.5f, -0.25f}));
}

// The loops cover 24 combinations, including the ones where source and device rates are equal and
// nothing needs resampling.
TEST(PcmSound, EveryEncodingBecomesStereoFloatAtTheMixerRateKeepingItsLengthAndLevels) {
    for (const int deviceRate : {48000, 44100}) {
        for (const SampleFormat format : {SampleFormat::Int16, SampleFormat::Float32}) {
            for (const int channels : {1, 2}) {
                for (const int rate : {22050, 44100, 48000}) {
                    SCOPED_TRACE(testing::Message() << "device " << deviceRate << ", "
                                                    << (format == SampleFormat::Int16 ? "int16" : "float") << ", "
                                                    << channels << " ch, " << rate << " Hz");
                    NullRig rig(deviceRate);
                    const auto bytes = halfSecond(format, channels, rate);
                    const auto made =
                        Sound::fromPcm(*rig.device, bytes, static_cast<std::size_t>(rate / 2), format, channels, rate);
                    ASSERT_TRUE(made) << made.error;
                    const Sound& sound = *made.sound;
                    EXPECT_EQ(sound.state(), Sound::State::Ready);
                    EXPECT_EQ(sound.sampleRate(), deviceRate);
                    // Exact, not approximate: 24000 frames at 48000 Hz and 22050 at 44100 Hz,
                    // whatever the source rate was.
                    EXPECT_EQ(sound.frames(), static_cast<std::size_t>(deviceRate / 2));
                    EXPECT_DOUBLE_EQ(sound.lengthMs(), 500);
                    // Away from the edges the level comes through; SDL's resampler ripples by about 0.1 %.
                    const auto samples = sound.samples();
                    // Mono input is expected on both sides at its own level. Stereo has different
                    // values and signs left and right, so swapped or mixed sides are noticed.
                    const double right = channels == 1 ? 0.5 : -0.25;
                    double worst = 0;
                    // Leaves out a twentieth at either end, where the constant signal starts and
                    // stops abruptly: for 24000 frames, 1200 to 22799 are checked.
                    for (std::size_t frame = sound.frames() / 20; frame < sound.frames() * 19 / 20; ++frame) {
                        worst = std::max(
                            {worst, std::abs(samples[frame * 2] - 0.5), std::abs(samples[frame * 2 + 1] - right)});
                    }
                    EXPECT_LT(worst, 2e-3);
                }
            }
        }
    }
}

// SDL's stream resampler drifts when fed piece by piece and holds back its last frames at a flush:
// clicks at the first, middle and last source frame must come out where the rate ratio puts them.
TEST(PcmSound, ResamplingKeepsEveryMomentInPlaceToTheLastFrame) {
    struct Case {
        int source;
        int device;
    };
    for (const Case& c : {Case{22050, 48000}, Case{44100, 48000}, Case{48000, 44100}, Case{11025, 44100}}) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.device);
        NullRig rig(c.device);
        // Three seconds give a drift time to build up before the last click.
        const auto frames = static_cast<std::size_t>(c.source) * 3;  // 3 s
        std::vector<float> samples(frames, 0.0f);
        // A click is a single full-scale frame in silence, so its peak marks one exact moment in
        // the output.
        for (const std::size_t at : {std::size_t{0}, frames / 2, frames - 1}) samples[at] = 1.0f;
        const auto made =
            Sound::fromPcm(*rig.device, audio_test::bytesOf(samples), frames, SampleFormat::Float32, 1, c.source);
        ASSERT_TRUE(made) << made.error;
        const auto out = made.sound->samples();
        const double ratio = static_cast<double>(c.device) / c.source;
        for (const std::size_t at : {std::size_t{0}, frames / 2, frames - 1}) {
            // From 22050 to 48000 the last of 66150 frames, number 66149, belongs at output frame
            // 143997.8.
            const double expected = static_cast<double>(at) * ratio;
            // The loudest output frame within 8 frames of where the click belongs.
            const auto from = static_cast<std::size_t>(std::max(0.0, expected - 8));
            // The end is exclusive, so adding 9 includes the eighth frame after the click. For the
            // last click the sound's own end cuts the window short.
            const std::size_t to = std::min(made.sound->frames(), static_cast<std::size_t>(expected + 9));
            std::size_t loudest = from;
            for (std::size_t i = from; i < to; ++i) {
                if (std::abs(out[i * 2]) > std::abs(out[loudest * 2])) loudest = i;
            }
            // One frame of tolerance, as the exact place usually falls between two output frames.
            EXPECT_NEAR(static_cast<double>(loudest), expected, 1.0) << "click at source frame " << at;
            // Rules out a lost click: in a silent window the search would simply stay at its first
            // frame. The sign counts too, so an inverted click fails.
            EXPECT_GT(out[loudest * 2], 0.5f) << "click at source frame " << at;
        }
    }
}

TEST(PcmSound, OnlyTheGivenFramesAreTakenAndExtraBytesAreIgnored) {
    NullRig rig;
    // 480 mono float frames are 1920 bytes, twice what the 240 requested frames need.
    auto bytes = audio_test::bytesOf(audio_test::constantFrames(480, {0.5f}));
    bytes.push_back(0x7f);  // a stray byte past the frames
    const auto made = Sound::fromPcm(*rig.device, bytes, 240, SampleFormat::Float32, 1, 48000);
    ASSERT_TRUE(made) << made.error;
    EXPECT_EQ(made.sound->frames(), 240u);
    // 240 frames at 48000 Hz are 5 ms.
    EXPECT_DOUBLE_EQ(made.sound->lengthMs(), 5);
}

TEST(PcmSound, BadInputGivesAnErrorAndNoSound) {
    struct Case {
        const char* what;
        std::size_t bytes;
        std::size_t frames;
        SampleFormat format;
        int channels;
        int rate;
    };
    // Apart from the fault in its name, a case is kept valid, so that the refusal has one cause:
    // three channels get 600 bytes, exactly 100 frames of 3 samples of 2 bytes. The size cases
    // need 400 bytes against 399 given, and 800 for float against 400.
    for (const Case& c : {
             Case{"no channels", 400, 100, SampleFormat::Int16, 0, 44100},
             Case{"three channels", 600, 100, SampleFormat::Int16, 3, 44100},
             Case{"rate 0", 400, 100, SampleFormat::Int16, 2, 0},
             Case{"negative rate", 400, 100, SampleFormat::Int16, 2, -8000},
             Case{"absurd rate", 400, 100, SampleFormat::Int16, 2, 10'000'000},
             Case{"fewer bytes than frames", 399, 100, SampleFormat::Int16, 2, 44100},
             Case{"float frames need 4 bytes a sample", 400, 100, SampleFormat::Float32, 2, 44100},
             Case{"frame count that would overflow", 400, SIZE_MAX / 2, SampleFormat::Float32, 2, 44100},
         }) {
        NullRig rig;
        const std::vector<std::uint8_t> bytes(c.bytes, 0);
        // The frame count reaches fromPcm unchecked, so the huge one has to be refused there
        // before any size computed from it is relied on.
        const auto made = Sound::fromPcm(*rig.device, bytes, c.frames, c.format, c.channels, c.rate);
        EXPECT_FALSE(made) << c.what;
        EXPECT_FALSE(made.error.empty()) << c.what;
    }
}

}  // namespace
