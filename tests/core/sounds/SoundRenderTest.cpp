// What the mixer produced for a short sequence of clips on the null device, against levels worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/SoundTestSupport.hpp"
#include "core/sounds/ISoundClipChannel.hpp"

namespace {

using core::sounds::SoundClipParams;

// 10 ms frames at 48000 Hz: 480 sample frames each. A frame's pump mixes the 10 ms that ended with the volume
// its previous frame left; the tweens then move the volume for the next one.
//
// A: mono 0.4, 1 s, endless (loops 0) with fadeOut 0.1 s, from 0 ms at pan 0. Stopped at 100 ms, it fades
//    with QuadOut: the ten frames from 100 ms mix at (1 - j/10)² for j = 0..9, and it ends at 200 ms.
//    Each side: 480 · 0.4 · (10 + Σ (m/10)² for m = 1..10) = 480 · 0.4 · (10 + 3.85) = 2659.2.
// B: stereo 0.5, 150 ms, from 50 ms at pan -0.5 (left gain 1, right 0.5): left 480 · 0.5 · 15 = 3600,
//    right 480 · 0.25 · 15 = 1800.
// Peaks: 50..100 ms holds left 0.4 + 0.5 = 0.9, right 0.4 + 0.25 = 0.65.
TEST(SoundRender, TwoOverlappingClipsAFadeAndAPanGiveTheHandWorkedLengthPeaksAndBalance) {
    sounds_test::ClipRig rig;
    auto a = rig.clip(sounds_test::constantSound(rig.device(), 1000, {0.4f}),
                      std::make_shared<SoundClipParams>("A", "", 0, 1, 0, 35, "StealOldest", 0, 0.1, 0, 0, 0));
    auto b = rig.clip(sounds_test::constantSound(rig.device(), 150, {0.5f, 0.5f}),
                      std::make_shared<SoundClipParams>("B", "", 0, 1, 0, 35, "StealOldest", 0, 0, 0, 0, 1, -0.5));
    rig.device().setCapture(true);
    auto channelA = a->play();
    rig.frames(5);
    auto channelB = b->play();
    rig.frames(5);
    a->stop();
    rig.frames(20);  // to 300 ms

    const std::vector<float>& out = rig.device().captured();
    ASSERT_EQ(out.size(), std::size_t{30} * 480 * 2);
    double peakLeft = 0;
    double peakRight = 0;
    double sumLeft = 0;
    double sumRight = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        peakLeft = std::max(peakLeft, std::abs(static_cast<double>(out[i])));
        peakRight = std::max(peakRight, std::abs(static_cast<double>(out[i + 1])));
        sumLeft += out[i];
        sumRight += out[i + 1];
    }
    EXPECT_NEAR(peakLeft, 0.9, 1e-6);
    EXPECT_NEAR(peakRight, 0.65, 1e-6);
    EXPECT_NEAR(sumLeft, 2659.2 + 3600, 0.05);
    EXPECT_NEAR(sumRight, 2659.2 + 1800, 0.05);
    EXPECT_NEAR(sumRight / sumLeft, 4459.2 / 6259.2, 1e-5);
    // The fade's third frame (120..130 ms) on the left: A at 0.4 · 0.8² beside B's 0.5.
    EXPECT_NEAR(out[(std::size_t{12} * 480 + 100) * 2], 0.4 * 0.64 + 0.5, 1e-6);
    // After 200 ms both have ended.
    EXPECT_FLOAT_EQ(out[std::size_t{21} * 480 * 2], 0.0f);
    EXPECT_EQ(a->numChannels(), 0);
    EXPECT_EQ(b->numChannels(), 0);
    EXPECT_EQ(channelA->channel(), nullptr);
    EXPECT_EQ(channelB->channel(), nullptr);
}

}  // namespace
