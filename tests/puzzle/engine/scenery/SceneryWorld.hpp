// A headless world for the scenery tests: a software canvas with the build's game atlas and decor library, a
// tween engine stepped by hand, a shared animation clock, recorded sounds, the game services over them and the
// design canvas's geometry; the world owns all of it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/IDragonBonesManager.hpp"
#include "support/AssetRoot.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/WorldClock.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/scenery/GridGeometry.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "support/Canvas.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeAnimations.hpp"
#include "support/FakeTextureManager.hpp"

namespace scenery_test {

using FakeAnimations = support_test::FakeAnimations;

/// A 6 x 7 grid laid out as the level builder does for six columns: cells of 68, centred, 83 above the bottom.
inline puzzle::engine::scenery::GridGeometry sixBySeven() {
    puzzle::engine::scenery::GridGeometry grid;
    grid.cols = 6;
    grid.rows = 7;
    grid.unitSize = 68;
    grid.gridX = (480 - 6 * 68) / 2.0;
    grid.gridY = 762 - 83 - 7 * 68;
    return grid;
}

class SceneryWorld {
public:
    explicit SceneryWorld(bool withArt = true, int width = 480, int height = 762,
                          platform::runtime::RendererBackend backend = platform::runtime::RendererBackend::Gles2)
        : canvas(width, height, backend) {
        // The 480 x 762 design canvas at scale 1.
        geometry->StageDimensions = {480, 762};
        geometry->updateScaleFactors();
        if (withArt) {
            atlas = assets_test::AssetRoot::gameAtlas(canvas.context());
            for (const auto& name : atlas->getNames()) textures->regions[name] = atlas->getTexture(name);
            assets_test::AssetRoot::addLibrary(animations->factory, canvas.context(), "dbFrames");
        }
        puzzle::locator::GameServices::Managers managers;
        managers.textures = textures;
        managers.movies = animations;
        managers.sounds = sounds;
        managers.tweens = tweens;
        services = std::make_shared<puzzle::locator::GameServices>(std::move(managers));
    }
    SceneryWorld(const SceneryWorld&) = delete;
    SceneryWorld& operator=(const SceneryWorld&) = delete;

    /// Moves the tweens and the animation clock on in frames of at most 1/60 s.
    void run(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        while (seconds > 1e-9) {
            const double step = seconds < kFrame ? seconds : kFrame;
            tweens->advanceTime(step);
            animations->clock.advanceTime(step);
            seconds -= step;
        }
    }
    /// The atlas region name a texture came from, or empty.
    [[nodiscard]] std::string regionOf(const std::shared_ptr<platform::display::Texture>& texture) const {
        for (const auto& [name, region] : textures->regions)
            if (region == texture) return name;
        return {};
    }
    [[nodiscard]] std::vector<std::string> soundNames() const {
        std::vector<std::string> names;
        for (const auto& play : sounds->plays) names.push_back(play.name);
        return names;
    }

    render_test::Canvas canvas;
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<puzzledata_test::FakeSoundManager> sounds = std::make_shared<puzzledata_test::FakeSoundManager>();
    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    std::shared_ptr<FakeAnimations> animations = std::make_shared<FakeAnimations>();
    std::shared_ptr<puzzle::locator::ScreenGeometry> geometry = std::make_shared<puzzle::locator::ScreenGeometry>();
    std::shared_ptr<puzzle::locator::GameServices> services;
};

}  // namespace scenery_test
