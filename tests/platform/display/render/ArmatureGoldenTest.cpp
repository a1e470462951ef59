// The example armature drawn mid-animation, upright and mirrored, against a golden.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Texture.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/SkeletonParser.hpp"
#include "platform/skeleton/WorldClock.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"
#include "support/SoftwareCanvas.hpp"
#include "support/SkeletonTestData.hpp"

namespace {

using namespace platform;
using render_test::Canvas;

constexpr std::uint32_t kBackground = 0x607080;

/// RGBA8 atlas for example-atlas.json. Every region carries a mark so a turn or a mirror shows:
/// the pole a dark left edge and a white top, each flag a black block in its top-left corner.
std::vector<std::uint8_t> atlasPixels() {
    constexpr int kWidth = 24;
    constexpr int kHeight = 40;
    std::vector<std::uint8_t> px(std::size_t{kWidth} * kHeight * 4, 0);
    auto fill = [&](int x0, int y0, int w, int h, std::uint32_t rgb) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                px[at] = static_cast<std::uint8_t>(rgb >> 16);
                px[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
                px[at + 2] = static_cast<std::uint8_t>(rgb);
                px[at + 3] = 0xFF;
            }
    };
    fill(0, 0, 4, 40, 0xC08040);  // pole
    fill(0, 0, 1, 40, 0x603010);
    fill(0, 0, 4, 4, 0xFFFFFF);
    fill(4, 0, 20, 12, 0xFFE0E0);  // flagRed
    fill(4, 0, 5, 4, 0x000000);
    fill(4, 12, 20, 12, 0xE0E0FF);  // flagBlue
    fill(4, 12, 5, 4, 0x000000);
    return px;
}

struct Probe {
    const char* what;
    int x;
    int y;
    std::uint32_t rgb;
};

// Where the pose puts things, worked out by hand from example.json at 0.25 s:
// "wave": tip turned 170 + 20 * 0.25 = 175 degrees, flag tint #FF0000 -> #0000FF a quarter = #BF0040, so the
//   #FFE0E0 body shows (191, 0, 56); the flag's centre is the tip plus (10, 0) turned 175 degrees.
// "intro": pole still 20 * (1 - quadOut(0.5)) = 5 below its setup place, flag alpha 0.5 over the background.
// The upright copy's root is at (40, 70), its tip at (50, 30), its flag's centre at (40.04, 30.87); the
// mirrored copy shows each pixel x at 159 - x.
const Probe kProbes[] = {
    {"waving flag body", 40, 31, 0xBF0038},
    {"waving flag mark, turned near the pole", 47, 34, 0x000000},
    {"mirrored flag body", 119, 31, 0xBF0038},
    {"mirrored flag mark", 112, 34, 0x000000},
    {"upright pole", 50, 50, 0xC08040},
    {"fading flag at half alpha", 90, 115, 0xB0A8B0},
    {"rising pole still 5 below its setup end", 80, 152, 0xC08040},
    {"clear where the flag was before rising", 85, 106, kBackground},
};

class ArmatureGolden : public ::testing::Test {
protected:
    void SetUp() override {
        auto parsed = skeleton::SkeletonParser::parse(skeleton_test::readFile("example.json"));
        ASSERT_TRUE(parsed.data) << parsed.error;
        const auto pixels = atlasPixels();
        auto atlas = skeleton::ArmatureFactory::parseTextureAtlas(
            display::Texture::fromPixels(canvas.context(), pixels, 24, 40),
            nlohmann::json::parse(skeleton_test::readFile("example-atlas.json")));
        ASSERT_TRUE(atlas) << atlas.error;
        factory.addSkeletonData("example", parsed.data);
        factory.addTextureAtlas("example", atlas.atlas);

        waving = place("wave", -60, 20, 1);
        mirrored = place("wave", 220, 20, -1);
        rising = place("intro", -30, 100, 1);
        ASSERT_TRUE(waving && mirrored && rising);

        for (int frame = 0; frame < 15; ++frame) clock.advanceTime(1.0 / 60);
    }

    std::shared_ptr<skeleton::Armature> place(const char* animation, double x, double y, double scaleX) {
        auto built = factory.buildArmature("flag", "example");
        EXPECT_TRUE(built) << built.error;
        if (!built) return nullptr;
        EXPECT_TRUE(built.armature->play(animation));
        auto& sprite = *built.armature->display();
        sprite.x = x;
        sprite.y = y;
        sprite.scaleX = scaleX;
        root.addChild(built.armature->display());
        clock.add(built.armature);
        return built.armature;
    }

    Canvas canvas{160, 160};
    skeleton::ArmatureFactory factory;
    skeleton::WorldClock clock;
    display::Sprite root;
    std::shared_ptr<skeleton::Armature> waving;
    std::shared_ptr<skeleton::Armature> mirrored;
    std::shared_ptr<skeleton::Armature> rising;
};

TEST_F(ArmatureGolden, MidAnimationPoseMatchesItsGolden) {
    ASSERT_TRUE(waving->isPlaying());
    ASSERT_TRUE(rising->isPlaying());
    canvas.draw(root, kBackground);

    for (const Probe& p : kProbes) {
        const std::uint32_t got = canvas.pixel(p.x, p.y);
        const auto near = [](int a, std::uint32_t b) { return std::abs(a - static_cast<int>(b & 0xFF)) <= 4; };
        EXPECT_TRUE(near(render_test::red(got), p.rgb >> 16) && near(render_test::green(got), p.rgb >> 8) &&
                    near(render_test::blue(got), p.rgb))
            << p.what << " at " << p.x << "," << p.y << ": got " << std::hex << (got & 0xFFFFFF) << ", want " << p.rgb;
    }
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "armature_mid_animation"));
}

}  // namespace
