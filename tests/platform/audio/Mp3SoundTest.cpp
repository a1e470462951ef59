/*
 * Checks that MP3 bytes become playable sounds by three routes: decoded at once, decoded in slices
 * by the device's pump, or streamed while they play. The tests load fixture tones of known length
 * and level into a null device rig and compare length, peaks and playhead with those numbers. The
 * clock moves when a test calls rig.frame(), so decoding and playback advance by a known amount
 * per call and the pump counts can be exact. A result is tested for success before its sound is
 * used, and a failed one explains itself in its error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AudioTestSupport.hpp"
#include "platform/audio/SoundChannel.hpp"

namespace {

using audio_test::NullRig;
using platform::audio::Mp3Decode;
using platform::audio::Sound;

// lame's gapless tag lets mpg123 drop the encoder's delay and padding: the fixtures decode to the length
// of the tones they were made from, to the sample.

double peakOf(std::span<const float> samples, std::size_t side) {
    // Samples are interleaved left, right, so side is 0 or 1 and the loop steps by two from there.
    // An empty span gives 0.
    double peak = 0;
    for (std::size_t i = side; i < samples.size(); i += 2) peak = std::max(peak, std::abs(double{samples[i]}));
    return peak;
}

TEST(Mp3Sound, ShortFilesDecodeAtOnceToTheMixerRateWithTheirLengthAndLevel) {
    struct Case {
        const char* file;
        double lengthMs;
        double peak;  // the tone's amplitude, on both sides
    };
    for (const Case& c : {Case{"tone_1s_stereo_44k.mp3", 1000, 0.5}, Case{"tone_1s_mono_22k.mp3", 1000, 0.5}}) {
        for (const int deviceRate : {48000, 44100}) {
            SCOPED_TRACE(testing::Message() << c.file << " at " << deviceRate);
            NullRig rig(deviceRate);
            auto bytes = audio_test::readFixture(c.file);
            ASSERT_FALSE(bytes.empty());
            const auto made = Sound::fromMp3(*rig.device, std::move(bytes));
            ASSERT_TRUE(made) << made.error;
            const Sound& sound = *made.sound;
            EXPECT_EQ(sound.state(), Sound::State::Ready);
            EXPECT_DOUBLE_EQ(sound.lengthMs(), c.lengthMs);
            // The length must follow from the frame count at the device's rate, not the file's:
            // 48000 frames at 48000 Hz and 44100 frames at 44100 Hz are both 1000 ms.
            EXPECT_DOUBLE_EQ(sound.lengthMs(), static_cast<double>(sound.frames()) * 1000 / deviceRate);
            EXPECT_NEAR(peakOf(sound.samples(), 0), c.peak, 0.05);
            // The mono fixture has to reach the right side at full level as well; splitting it
            // between the sides would give 0.25, far outside the tolerance.
            EXPECT_NEAR(peakOf(sound.samples(), 1), c.peak, 0.05);
        }
    }
}

TEST(Mp3Sound, ADecodedMp3PlaysToItsEnd) {
    NullRig rig;
    const auto made = Sound::fromMp3(*rig.device, audio_test::readFixture("tone_1s_stereo_44k.mp3"));
    ASSERT_TRUE(made) << made.error;
    // Starting at 900 ms leaves 100 ms to play, so the seventh 16 ms frame (112 ms) passes the
    // end.
    auto channel = made.sound->play(900);
    int completed = 0;
    channel->addEventListener(platform::audio::SoundChannel::SOUND_COMPLETE,
                              [&](platform::events::Event&) { ++completed; });
    // The limit of 20 frames makes a sound that never completes fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 20 && completed == 0; ++i) rig.frame(16);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(channel->position(), made.sound->lengthMs());
}

TEST(Mp3Sound, BytesWithoutMpegAudioGiveAnError) {
    const auto valid = audio_test::readFixture("tone_1s_stereo_44k.mp3");
    // Protects the 300-byte prefix taken below: a missing or tiny fixture stops the test here
    // rather than being read past its end.
    ASSERT_GT(valid.size(), 1000u);
    const std::string text(4000, 'x');
    // A canonical WAV header, then 4000 bytes of silent samples.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0xc4, 0x0f, 0,   0,   'W', 'A',  'V',  'E',  'f', 'm',  't',
                                     ' ', 16,  0,   0,   0,    1,    0,   2,   0,   0x44, 0xac, 0,    0,   0x10, 0xb1,
                                     2,   0,   4,   0,   16,   0,    'd', 'a', 't', 'a',  0xa0, 0x0f, 0,   0};
    wav.resize(wav.size() + 4000, 0);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The inputs fail in different ways. An MPEG frame header opens with a run of set bits, so the
    // 0xff bytes look like a header start at every offset, while the cut file begins correctly but
    // ends after 300 bytes.
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"all ones", std::vector<std::uint8_t>(4000, 0xff)},
        {"zeros", std::vector<std::uint8_t>(4000, 0)},
        {"a WAV file", wav},
        {"the first bytes of a real file", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 300)},
    };
    for (const Case& c : cases) {
        NullRig rig;
        const auto made = Sound::fromMp3(*rig.device, c.bytes);
        EXPECT_FALSE(made) << c.what;
        EXPECT_NE(made.error.find("MP3"), std::string::npos) << c.what << ": " << made.error;
    }
}

TEST(Mp3Sound, ALongFileStreamsAtOnceWithItsLengthAndPlaysFromTheFirstPump) {
    NullRig rig;
    auto made = Sound::fromMp3(*rig.device, audio_test::readFixture("tone_60s_mono_44k.mp3"));
    ASSERT_TRUE(made) << made.error;
    Sound& sound = *made.sound;
    // Nothing was decoded but the first frame: the length comes from the encoder's tag.
    EXPECT_TRUE(sound.streamed());
    EXPECT_EQ(sound.state(), Sound::State::Ready);
    EXPECT_DOUBLE_EQ(sound.lengthMs(), 60000);
    // A streamed sound keeps no decoded samples to inspect, so its level is measured from the
    // device's output instead.
    EXPECT_TRUE(sound.samples().empty());

    auto channel = sound.play(1000);
    ASSERT_TRUE(channel);
    // Capture covers just the next 16 ms. A stream that needed one pump to get going would leave
    // silence there and fail the peak checks.
    rig.device->setCapture(true);
    rig.frame(16);
    EXPECT_DOUBLE_EQ(channel->position(), 1016);
    EXPECT_NEAR(peakOf(rig.device->captured(), 0), 0.5, 0.05);
    EXPECT_NEAR(peakOf(rig.device->captured(), 1), 0.5, 0.05);
    EXPECT_TRUE(channel->isPlaying());
}

TEST(Mp3Sound, SlicedDecodingMovesOnAtEachPumpAndEndsWithTheSameSamples) {
    NullRig rig;
    const auto bytes = audio_test::readFixture("tone_5s_stereo_44k.mp3");
    const auto now = Sound::fromMp3(*rig.device, bytes, Mp3Decode::Now);
    ASSERT_TRUE(now) << now.error;
    const auto sliced = Sound::fromMp3(*rig.device, bytes, Mp3Decode::Sliced);
    ASSERT_TRUE(sliced) << sliced.error;
    Sound& sound = *sliced.sound;
    // Everything below depends on decoding still being under way, so a sound that is already
    // finished ends the test here.
    ASSERT_EQ(sound.state(), Sound::State::Decoding);
    EXPECT_EQ(rig.device->mixer()->slicedDecodes(), 1u);
    // A channel can be opened before the samples exist; its playhead then holds at the start
    // position until decoding is done.
    auto channel = sound.play(500);
    ASSERT_TRUE(channel);

    // About 26 ms of audio per MPEG frame: five seconds are some 190 frames, 60 a pump.
    int pumps = 0;
    while (sound.state() == Sound::State::Decoding && pumps < 1000) {
        rig.frame(16);
        ++pumps;
        // The state is asked again after the frame because the pump that finishes decoding may
        // also start to move the playhead.
        if (sound.state() == Sound::State::Decoding) {
            EXPECT_DOUBLE_EQ(channel->position(), 500) << "waits";
        }
    }
    ASSERT_EQ(sound.state(), Sound::State::Ready) << sound.decodeError();
    // 60 frames a pump reach 180 after three pumps, and the fourth decodes the remaining ten or
    // so.
    EXPECT_EQ(pumps, 4);
    EXPECT_EQ(rig.device->mixer()->slicedDecodes(), 0u);
    // Must hold before the comparison: std::equal is given no end for the second range and would
    // read past a shorter one.
    ASSERT_EQ(sound.frames(), now.sound->frames());
    EXPECT_TRUE(std::equal(now.sound->samples().begin(), now.sound->samples().end(), sound.samples().begin()));
    rig.frame(16);
    EXPECT_GT(channel->position(), 500);
}

TEST(Mp3Sound, SlicedDecodingSharesOnePumpBudgetShortestFirst) {
    NullRig rig;
    const auto longBytes = audio_test::readFixture("tone_5s_stereo_44k.mp3");
    const auto shortBytes = audio_test::readFixture("tone_1s_stereo_44k.mp3");
    // The long sound is queued first on purpose, so serving in order of creation would give it the
    // first pump and fail the checks below.
    auto music = Sound::fromMp3(*rig.device, longBytes, Mp3Decode::Sliced);
    auto first = Sound::fromMp3(*rig.device, shortBytes, Mp3Decode::Sliced);
    auto second = Sound::fromMp3(*rig.device, shortBytes, Mp3Decode::Sliced);
    ASSERT_TRUE(music && first && second);
    EXPECT_EQ(first.sound->state(), Sound::State::Decoding) << "short ones wait for a pump too";
    EXPECT_EQ(rig.device->mixer()->slicedDecodes(), 3u);
    // One pump: a second of audio is some 39 frames, so the first short one ends and the second one begins.
    rig.frame(16);
    // The 60 frames of this pump go 39 to the first short sound and 21 to the second.
    EXPECT_EQ(first.sound->state(), Sound::State::Ready);
    EXPECT_EQ(second.sound->state(), Sound::State::Decoding);
    EXPECT_EQ(music.sound->state(), Sound::State::Decoding);
    // The second needs 18 more frames, which leaves 42 of this pump for the long sound, well short
    // of its 190.
    rig.frame(16);
    EXPECT_EQ(second.sound->state(), Sound::State::Ready);
    EXPECT_DOUBLE_EQ(second.sound->lengthMs(), first.sound->lengthMs());
    EXPECT_EQ(music.sound->state(), Sound::State::Decoding);

    // A sound dropped while it waits is forgotten.
    music.sound.reset();
    // By now the long sound could have had at most 42 + 60 = 102 frames, so a count of zero means
    // it was dropped, not finished. It also shows that waiting for a decode does not keep a sound
    // alive.
    rig.frame(16);
    EXPECT_EQ(rig.device->mixer()->slicedDecodes(), 0u);
}

TEST(Mp3Sound, ATruncatedLongFileDecodesWhatIsThere) {
    NullRig rig;
    auto bytes = audio_test::readFixture("tone_60s_mono_44k.mp3");
    // The start of the file, with the tag that announces 60 s, survives the cut, so the length has
    // to come from what was really decoded.
    bytes.resize(bytes.size() / 2);
    const auto made = Sound::fromMp3(*rig.device, bytes, Mp3Decode::Now);
    ASSERT_TRUE(made) << made.error;
    // The margin of 100 ms is about four MPEG frames, room for the tag and for the frame cut in
    // two.
    EXPECT_NEAR(made.sound->lengthMs(), 30000, 100);
}

}  // namespace
