// Clips of a streamed sound against the same clips of the sound decoded whole (a fade in, a loop seam, a pause
// and resume at 600 ms, a stop that fades out), and through the manager a stream whose file is cut short and
// files over the sound caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/sounds/SoundClipChannel.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/trace/Trace.hpp"
#include "support/SilentMp3.hpp"
#include "support/SoundTestSupport.hpp"

namespace {

using core::sounds::SoundClipParams;
using platform::audio::Mp3Decode;
using platform::audio::Sound;
using platform::trace::TraceCapture;

/// What the device mixed for one script over a clip of `sound`, an endless music loop of 8 s.
std::vector<float> playTheScript(sounds_test::ClipRig& rig, const std::shared_ptr<Sound>& sound) {
    // Type 1 loops endlessly; fade in 0.3 s, fade out 0.5 s on a stop.
    auto clip = rig.clip(
        sound, std::make_shared<SoundClipParams>("glide", "", 1, 0.8, 0, 35, "StealOldest", 0.3, 0.5, 0, 0, 0));
    rig.device().setCapture(true);
    int passes = 0;
    auto channel = clip->play(-1, -2, 0, {}, [&passes] { ++passes; });
    EXPECT_TRUE(rig.framesUntil([&] { return passes == 1; }, 1000)) << "the first pass never ended";
    // Into the second pass, then paused at 600 ms and resumed from there.
    EXPECT_TRUE(rig.framesUntil([&] { return channel->position() >= 600; }, 100));
    clip->pause();
    EXPECT_DOUBLE_EQ(channel->position(), 600);
    rig.frames(25);
    clip->resume();
    rig.frames(150);
    clip->stop();
    EXPECT_TRUE(rig.framesUntil([&] { return clip->numChannels() == 0; }, 100)) << "the fade-out never ended";
    rig.frames(5);
    return rig.device().captured();
}

TEST(StreamedClip, ALoopSeamAPauseAt600MsFadesAndAStopSoundAsTheWholeSoundDoes) {
    const auto bytes = sounds_test::mp3Fixture("glide_8s_stereo_44k.mp3");
    sounds_test::ClipRig wholeRig;
    sounds_test::ClipRig streamRig;
    const auto whole = Sound::fromMp3(wholeRig.device(), bytes, Mp3Decode::Now);
    const auto stream = Sound::fromMp3(streamRig.device(), bytes, Mp3Decode::Auto);
    ASSERT_TRUE(whole && stream) << whole.error << stream.error;
    ASSERT_FALSE(whole.sound->streamed());
    ASSERT_TRUE(stream.sound->streamed());

    const auto expected = playTheScript(wholeRig, whole.sound);
    const auto got = playTheScript(streamRig, stream.sound);
    // Some 11 s of output, most of it far from silence.
    ASSERT_GT(expected.size(), std::size_t{48000} * 2 * 10);
    ASSERT_EQ(got.size(), expected.size());
    double worst = 0;
    double loudest = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        worst = std::max(worst, static_cast<double>(std::abs(got[i] - expected[i])));
        loudest = std::max(loudest, static_cast<double>(std::abs(expected[i])));
    }
    EXPECT_LT(worst, 1e-5);
    EXPECT_GT(loudest, 0.3);
}

class StreamedSoundsInTheManager : public ::testing::Test, protected sounds_test::ManagerRig {
protected:
    void write(const std::string& path, const sounds_test::Bytes& bytes) { env.tree.write(path, bytes); }
    [[nodiscard]] std::size_t linesStartingWith(const TraceCapture& trace, const std::string& start) const {
        return static_cast<std::size_t>(
            std::count_if(trace.lines().begin(), trace.lines().end(),
                          [&](const std::string& line) { return line.starts_with(start); }));
    }
};

TEST_F(StreamedSoundsInTheManager, AStreamCutShortLogsTheDecodeErrorOnceAndItsLoopGoesOn) {
    device().setMp3Decode(Mp3Decode::Auto);
    auto bytes = sounds_test::mp3Fixture("glide_8s_stereo_44k.mp3");
    bytes.resize(bytes.size() / 2);
    write("assets/music.mp3", bytes);
    initializeAndLoad(R"(<sounds><sound path="assets/music.mp3" preload="1" type="1"/></sounds>)");
    ASSERT_NE(clip("music"), nullptr);
    EXPECT_DOUBLE_EQ(clip("music")->length(), 8000);

    TraceCapture trace;
    int passes = 0;
    auto channel = manager->playSound("music", 0, -1, -2, 0, {}, [&passes] { ++passes; });
    ASSERT_NE(channel, nullptr);
    // Each pass ends where the data does, some 4 s in, and the next one starts.
    EXPECT_TRUE(framesUntil([&] { return passes == 3; }, 1500));
    EXPECT_LT(now(), 14000);
    EXPECT_EQ(linesStartingWith(trace, "Sound Cannot decode sound music. bad MP3 data: the stream ends at "), 1u)
        << ::testing::PrintToString(trace.lines());
    EXPECT_NE(channel->channel(), nullptr) << "still looping";
}

TEST_F(StreamedSoundsInTheManager, FilesOverTheCapsAreRefusedWithTheDecodeLineAndPlayNothing) {
    device().setMp3Decode(Mp3Decode::Sliced);
    write("assets/huge.mp3", sounds_test::Bytes(Sound::kMaxSourceBytes + 1, 0xFF));
    write("assets/long.mp3", silent_mp3::make(16 * 60));
    write("assets/long.wav", sounds_test::wav16(1000, 1, std::size_t{17} * 60 * 1000, 1000));
    write("assets/fine.mp3", sounds_test::mp3Fixture("tone_1s_stereo_44k.mp3"));
    TraceCapture trace;
    initializeAndLoad(
        R"(<sounds><sound path="assets/huge.mp3" preload="1"/><sound path="assets/long.mp3" preload="1"/>)"
        R"(<sound id="longWav" path="assets/long.wav" preload="1"/>)"
        R"(<sound path="assets/fine.mp3" preload="1"/></sounds>)");
    struct Case {
        const char* id;
        const char* why;
    };
    for (const Case& c :
         {Case{"huge", "is over the cap of 16777216 bytes"}, Case{"long", "is longer than the 900 s a sound may last"},
          Case{"longWav", "is longer than the 900 s a sound may last"}}) {
        EXPECT_EQ(clip(c.id), nullptr) << c.id;
        EXPECT_EQ(linesStartingWith(trace, std::string("Sound Cannot decode sound ") + c.id + ". "), 1u) << c.id;
        const auto line = std::find_if(trace.lines().begin(), trace.lines().end(), [&](const std::string& l) {
            return l.starts_with(std::string("Sound Cannot decode sound ") + c.id + ". ");
        });
        if (line != trace.lines().end()) {
            EXPECT_NE(line->find(c.why), std::string::npos) << *line;
        }
    }
    ASSERT_NE(clip("fine"), nullptr);

    device().setCapture(true);
    for (const char* id : {"huge", "long", "longWav"}) EXPECT_EQ(manager->playSound(id), nullptr) << id;
    frames(20);
    const auto& out = device().captured();
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; })) << "nothing plays";
}

}  // namespace
