// The asset managers and the animation manager over a temporary tree holding one library's three files.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/TextureTestSupport.hpp"
#include "core/animation/DragonBonesManager.hpp"

namespace animation_test {

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ANIMATION_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// 24 x 40 RGBA8 for texture.json: the pole brown with a white top, the flags light red and light blue, each
/// flag with a black block in its top-left corner so that a turn shows.
inline assets_test::Bytes libraryPixels() {
    constexpr int kWidth = 24;
    constexpr int kHeight = 40;
    assets_test::Bytes px(std::size_t{kWidth} * kHeight * 4, 0);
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
    fill(0, 0, 4, 40, 0xC08040);
    fill(0, 0, 4, 4, 0xFFFFFF);
    fill(4, 0, 20, 12, 0xFFE0E0);
    fill(4, 0, 5, 4, 0x000000);
    fill(4, 12, 20, 12, 0xE0E0FF);
    fill(4, 12, 5, 4, 0x000000);
    return px;
}

class AnimationEnvironment : public assets_test::TextureEnvironment {
public:
    static constexpr const char* kImage = "assets/animations/dbTest/texture.png";
    static constexpr const char* kAtlas = "assets/animations/dbTest/texture.json";
    static constexpr const char* kSkeleton = "assets/animations/dbTest/skeleton.json";

    explicit AnimationEnvironment(
        int canvasWidth = 32, int canvasHeight = 32,
        platform::runtime::RendererBackend backend = platform::runtime::RendererBackend::Software)
        : TextureEnvironment(true, canvasWidth, canvasHeight, backend) {
        env.tree.write(kImage, assets_test::png(libraryPixels(), 24, 40));
        env.tree.write(kAtlas, fixture("texture.json"));
        env.tree.write(kSkeleton, fixture("skeleton.json"));
        animations->initialize();
    }
    ~AnimationEnvironment() { animations->destroy(); }

    std::shared_ptr<core::animation::DragonBonesManager> animations =
        std::make_shared<core::animation::DragonBonesManager>(&env.runtime->stage(), resources, files, textures);
};

}  // namespace animation_test
