#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioTestSupport.hpp"
#include "platform/audio/SoundChannel.hpp"

namespace {

using audio_test::NullRig;
using platform::audio::SoundTransform;

constexpr int kRate = 48000;
constexpr std::size_t kStepFrames = 480;  // 10 ms

struct Levels {
    double peakLeft = 0;
    double peakRight = 0;
    double sumLeft = 0;
    double sumRight = 0;
};

Levels levelsOf(const std::vector<float>& stereo) {
    Levels levels;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        levels.peakLeft = std::max(levels.peakLeft, std::abs(static_cast<double>(stereo[i])));
        levels.peakRight = std::max(levels.peakRight, std::abs(static_cast<double>(stereo[i + 1])));
        levels.sumLeft += stereo[i];
        levels.sumRight += stereo[i + 1];
    }
    return levels;
}

// Sound A: mono, constant 0.4, 200 ms, from 0 ms at full volume; from 100 ms it fades out, its volume
// set before each 10 ms step k (0..9) to 1 - 0.1 k. Sound B: stereo, 0.5 on both sides, 150 ms, from
// 50 ms at pan -0.5 (left gain min(1, 1.5) = 1, right gain min(1, 0.5) = 0.5). Capture runs to 300 ms.
//
//   0..50 ms    left 0.4                 right 0.4
//   50..100     left 0.4 + 0.5 = 0.9     right 0.4 + 0.25 = 0.65
//   step k      left 0.4 (1 - 0.1k) + 0.5  right 0.4 (1 - 0.1k) + 0.25   (both end at 200 ms)
//   200..300    silence
//
// Sums over frames (480 a step): left 480 (5 * 0.4 + 5 * 0.9 + (0.4 * 5.5 + 10 * 0.5)) = 480 * 13.7 = 6576;
// right 480 (5 * 0.4 + 5 * 0.65 + (0.4 * 5.5 + 10 * 0.25)) = 480 * 9.95 = 4776.
TEST(MixerOutput, TwoOverlappingSoundsWithAFadeAndAPanMatchTheHandWorkedLevels) {
    NullRig rig(kRate);
    auto a = audio_test::constantSound(*rig.device, 200, {0.4f});
    auto b = audio_test::constantSound(*rig.device, 150, {0.5f, 0.5f});
    ASSERT_TRUE(a && b);
    rig.device->setCapture(true);

    std::vector<double> expectLeft;
    std::vector<double> expectRight;
    auto channelA = a->play();
    ASSERT_TRUE(channelA);
    std::shared_ptr<platform::audio::SoundChannel> channelB;
    for (int step = 0; step < 30; ++step) {
        const double t = step * 10.0;
        if (t == 50) channelB = b->play(0, SoundTransform{1, -0.5});
        if (t >= 100 && t < 200) channelA->setSoundTransform(SoundTransform{1 - 0.1 * (step - 10), 0});
        rig.step(10);

        double left = 0;
        double right = 0;
        if (t < 200) {
            const double gainA = t < 100 ? 1 : 1 - 0.1 * (step - 10);
            left += 0.4 * gainA;
            right += 0.4 * gainA;
        }
        if (t >= 50 && t < 200) {
            left += 0.5;
            right += 0.25;
        }
        expectLeft.push_back(left);
        expectRight.push_back(right);
    }
    ASSERT_TRUE(channelB);

    const std::vector<float>& out = rig.device->captured();
    ASSERT_EQ(out.size(), 30 * kStepFrames * 2);  // 300 ms of stereo frames
    for (std::size_t step = 0; step < 30; ++step) {
        for (const std::size_t frame : {step * kStepFrames, (step + 1) * kStepFrames - 1}) {
            EXPECT_NEAR(out[frame * 2], expectLeft[step], 1e-6) << "left, step " << step;
            EXPECT_NEAR(out[frame * 2 + 1], expectRight[step], 1e-6) << "right, step " << step;
        }
    }
    const Levels levels = levelsOf(out);
    EXPECT_NEAR(levels.peakLeft, 0.9, 1e-6);
    EXPECT_NEAR(levels.peakRight, 0.65, 1e-6);
    EXPECT_NEAR(levels.sumLeft, 6576.0, 1e-2);
    EXPECT_NEAR(levels.sumRight, 4776.0, 1e-2);
    EXPECT_NEAR(levels.sumRight / levels.sumLeft, 4776.0 / 6576.0, 1e-6);
    EXPECT_DOUBLE_EQ(channelA->position(), 200);
    EXPECT_DOUBLE_EQ(channelB->position(), 150);
}

TEST(MixerOutput, TheSumIsClippedToFullScaleOnEachSide) {
    NullRig rig(kRate);
    auto loud = audio_test::constantSound(*rig.device, 10, {0.8f, -0.8f});
    ASSERT_TRUE(loud);
    rig.device->setCapture(true);
    ASSERT_TRUE(loud->play());
    ASSERT_TRUE(loud->play());
    rig.step(10);
    const Levels levels = levelsOf(rig.device->captured());
    EXPECT_FLOAT_EQ(levels.peakLeft, 1.0f);
    EXPECT_FLOAT_EQ(levels.peakRight, 1.0f);
    EXPECT_FLOAT_EQ(rig.device->captured()[0], 1.0f);
    EXPECT_FLOAT_EQ(rig.device->captured()[1], -1.0f);
}

TEST(MixerOutput, PanLawIsLinearAndClampsOutOfRangeInput) {
    struct Case {
        SoundTransform transform;
        double left;
        double right;
    };
    for (const Case& c : {
             Case{{1, 0}, 1, 1}, Case{{0.5, 0}, 0.5, 0.5}, Case{{1, 1}, 0, 1}, Case{{1, -1}, 1, 0},
             Case{{0.8, 0.25}, 0.6, 0.8}, Case{{0.8, -0.25}, 0.8, 0.6},
             Case{{1, 3}, 0, 1},                        // pan beyond the right edge: the right edge, no negative gain
             Case{{1, -7}, 1, 0}, Case{{-1, 0}, 0, 0},  // a negative volume is silence, not an inverted signal
             Case{{NAN, 0}, 0, 0}, Case{{1, NAN}, 1, 1},
             Case{{2, 0}, 2, 2},  // above 1 amplifies (the output is clipped)
         }) {
        EXPECT_DOUBLE_EQ(c.transform.leftGain(), c.left) << c.transform.volume << " " << c.transform.pan;
        EXPECT_DOUBLE_EQ(c.transform.rightGain(), c.right) << c.transform.volume << " " << c.transform.pan;
    }
}

}  // namespace
