// The converter fed piece by piece and started in the middle, against one conversion in one go; and what the
// rate filter does to a tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "AudioTestSupport.hpp"
#include "platform/audio/PcmConverter.hpp"

namespace {

using platform::audio::PcmConverter;
using platform::audio::SampleFormat;

// Frames per second on the way in and on the way out.
struct Rates {
    int source;
    int target;
};

// Common pairs, one with a rate far from any other (its phases are interpolated), and one without resampling.
const Rates kRates[] = {{44100, 48000}, {22050, 48000}, {48000, 44100}, {11025, 44100},
                        {96000, 48000}, {44101, 48000}, {48000, 48000}};

/// Noise in both encodings: `frames` frames of `channels` samples.
std::vector<std::uint8_t> noise(SampleFormat format, int channels, std::size_t frames, unsigned seed) {
    // A fixed seed gives the same noise on each run, so a mismatch can be reproduced.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-0.8f, 0.8f);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (float& sample : samples) sample = value(random);
    if (format == SampleFormat::Float32) return audio_test::bytesOf(samples);
    std::vector<std::int16_t> ints(samples.size());
    // The values stay within 0.8, so the largest product is about 26214 and fits an int16 without
    // overflow.
    for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<std::int16_t>(samples[i] * 32767);
    return audio_test::bytesOf(ints);
}

/// Converts `bytes` from source frame `first` on, starting at output frame `start`, in pieces of random size.
std::vector<float> convert(PcmConverter& converter, const std::vector<std::uint8_t>& bytes, std::size_t frameBytes,
                           std::uint64_t start, unsigned seed) {
    // Has to come before the first put(): the same converter has already finished an earlier
    // conversion, and this clears it for a new start.
    converter.restartAt(start);
    std::mt19937 random(seed);
    // Pieces of 1 to 3000 frames put the boundaries at irregular places, single frames included.
    std::uniform_int_distribution<std::size_t> piece(1, 3000);
    std::vector<float> out;
    const std::size_t frames = bytes.size() / frameBytes;
    // The converter itself names the source frame it needs first for this output frame; feeding
    // from anywhere else would shift the result.
    for (auto at = static_cast<std::size_t>(converter.firstSourceFrame(start)); at < frames;) {
        // The last piece is cut to what is left, so the loop ends exactly at the final frame and
        // put() is handed whole frames.
        const std::size_t count = std::min(piece(random), frames - at);
        EXPECT_TRUE(converter.put(bytes.data() + at * frameBytes, count * frameBytes));
        at += count;
        // Taken in odd amounts too, as a ring takes them.
        std::vector<float> some(std::min<std::size_t>(converter.available(), piece(random)) * 2);
        // take() counts stereo frames, hence the halving and doubling. The buffer is trimmed to
        // what it really delivered, so no unused zeros enter the output.
        some.resize(converter.take(some.data(), some.size() / 2) * 2);
        out.insert(out.end(), some.begin(), some.end());
    }
    // finish() tells the converter that no more input follows; only then can takeAll() collect the
    // frames up to the very end.
    converter.finish();
    converter.takeAll(out);
    return out;
}

TEST(PcmConverter, PiecesAndLaterStartsGiveTheSamplesOfOneConversionToTheBit) {
    for (const Rates rates : kRates) {
        for (const SampleFormat format : {SampleFormat::Int16, SampleFormat::Float32}) {
            for (const int channels : {1, 2}) {
                SCOPED_TRACE(testing::Message()
                             << rates.source << " -> " << rates.target << ", "
                             << (format == SampleFormat::Int16 ? "int16" : "float") << ", " << channels << " ch");
                const std::size_t frames = 20000;
                const std::size_t frameBytes = platform::audio::bytesPerSample(format) * channels;
                const auto bytes = noise(format, channels, frames, 11);
                auto created = PcmConverter::create(format, channels, rates.source, rates.target);
                ASSERT_TRUE(created.converter) << created.error;
                PcmConverter& converter = *created.converter;

                std::vector<float> whole;
                // The reference: all input in a single put(), on the same converter that the
                // pieces go through later.
                ASSERT_TRUE(converter.put(bytes.data(), bytes.size()));
                converter.finish();
                converter.takeAll(whole);
                const std::uint64_t length = converter.outputFrames(frames);
                ASSERT_EQ(whole.size(), length * 2);
                // The length is rounded to the nearest frame by adding half the divisor. For 44100
                // to 48000, 20000 source frames are 21768.7 output frames, so 21769 are expected.
                EXPECT_EQ(length, (std::uint64_t{frames} * rates.target + rates.source / 2) / rates.source);

                // The starts cover the beginning, the frames right after it, the middle and a tail
                // of just five frames, where nearly everything comes from finish().
                for (const std::uint64_t start :
                     {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{37}, length / 3, length - 5}) {
                    SCOPED_TRACE(testing::Message() << "from output frame " << start);
                    // The start also serves as the seed, so each start gets its own split into
                    // pieces, and the same one on every run.
                    const auto part = convert(converter, bytes, frameBytes, start, static_cast<unsigned>(start));
                    // An assertion, because the byte comparison below would otherwise read outside
                    // a vector that came out too short.
                    ASSERT_EQ(part.size(), (length - start) * 2);
                    // Compares bits rather than values within a tolerance, so a rounding
                    // difference in a single sample fails.
                    EXPECT_EQ(std::memcmp(part.data(), whole.data() + start * 2, part.size() * sizeof(float)), 0);
                }
            }
        }
    }
}

TEST(PcmConverter, ATonePassesAtItsLevelAndInItsPlace) {
    for (const Rates rates : kRates) {
        SCOPED_TRACE(testing::Message() << rates.source << " -> " << rates.target);
        // A 1 kHz tone at half scale: the output must be the same tone sampled at the output's instants.
        const auto frames = static_cast<std::size_t>(rates.source);
        // One second of input, so the output must be one second too: as many frames as the target
        // rate.
        std::vector<float> tone(frames);
        // Phase advance per source frame; the check below uses the same step with fractional frame
        // positions.
        const double step = 2 * std::numbers::pi * 1000 / rates.source;
        for (std::size_t i = 0; i < frames; ++i)
            tone[i] = static_cast<float>(0.5 * std::sin(step * static_cast<double>(i)));
        auto created = PcmConverter::create(SampleFormat::Float32, 1, rates.source, rates.target);
        ASSERT_TRUE(created.converter) << created.error;
        std::vector<float> out;
        ASSERT_TRUE(created.converter->put(tone.data(), tone.size() * sizeof(float)));
        created.converter->finish();
        created.converter->takeAll(out);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(rates.target) * 2);
        double worst = 0;
        // Away from the ends, where the tone starts and stops abruptly.
        const std::size_t outFrames = out.size() / 2;
        // Skips a twentieth at either end: at 48000 output frames, 2400 to 45599 are checked.
        for (std::size_t n = outFrames / 20; n < outFrames * 19 / 20; ++n) {
            // Where output frame n falls in the source: from 44100 to 48000, output frame 480 lies
            // at source frame 441. A constant delay in the filter would show up as an error here.
            const double at = static_cast<double>(n) * rates.source / rates.target;
            // Tracks two errors in one figure: the left side against the ideal tone, and the right
            // side against the left, since mono input must come out equal on both.
            worst = std::max({worst, std::abs(out[2 * n] - 0.5 * std::sin(step * at)),
                              static_cast<double>(std::abs(out[2 * n + 1] - out[2 * n]))});
        }
        // 0.002 is 0.4 % of the tone's amplitude of 0.5.
        EXPECT_LT(worst, 2e-3);
    }
}

TEST(PcmConverter, RatesItCannotServeAreRefused) {
    struct Case {
        const char* what;
        int channels;
        int source;
        int target;
    };
    // Each case breaks one rule and keeps the rest plausible. 400000 to 48000 is a ratio of only
    // 8.3, so the rate itself is refused; 384000 to 22050 is a ratio of 17.4, so there the ratio
    // is.
    for (const Case& c : {Case{"three channels", 3, 44100, 48000}, Case{"no source rate", 2, 0, 48000},
                          Case{"no target rate", 2, 44100, 0}, Case{"over the top rate", 2, 400000, 48000},
                          Case{"more than 16 times down", 1, 384000, 22050}}) {
        const auto created = PcmConverter::create(SampleFormat::Int16, c.channels, c.source, c.target);
        EXPECT_FALSE(created.converter) << c.what;
        // A refusal must come with a reason, not just an absent converter.
        EXPECT_FALSE(created.error.empty()) << c.what;
    }
}

}  // namespace
