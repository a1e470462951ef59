// A headless world for the board's pictures: the game-data world on the manual clock, a software canvas, the
// build's game atlas, fonts and flower armature; the world owns all of it and the locator it fills.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/IDragonBonesManager.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "support/AssetRoot.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/WorldClock.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/engine/pictures/PieceArt.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"
#include "support/SoftwareCanvas.hpp"
#include "support/FakeAnimations.hpp"

namespace pictures_test {

using FakeDragonBones = support_test::FakeAnimations;

/// Cell size 68 (a 6-column board) unless a test says otherwise.
class PictureWorld : public ::testing::Test {
protected:
    explicit PictureWorld(std::string levels = puzzledata_test::kFixtureLevels) : world(std::move(levels)) {
        atlas = assets_test::AssetRoot::gameAtlas(canvas.context());
        for (const auto& name : atlas->getNames()) world.textures->regions[name] = atlas->getTexture(name);
        for (const auto& face : assets_test::kGothamFaces) {
            auto font = std::make_shared<core::ui::text::VelBitmapFont>(
                atlas,
                assets_test::AssetRoot::readFile(assets_test::AssetRoot::path("assets/config/fonts/" + face + ".xml")));
            core::ui::text::VelTextField::registerBitmapFont(font);
        }
        assets_test::AssetRoot::addLibrary(bones->factory, canvas.context(), "dbFrames");
        world.context->put<core::animation::IDragonBonesManager>(bones);
        world.texts->texts["utility_bigNumber_delimiter"] = ",";
        world.texts->texts["level0fue_pushThroughMe"] = "push me";
        world.start();
        puzzle::constants::Colors::resetSandCounter();
    }
    ~PictureWorld() override {
        world.tweens->killAll();
        core::ui::text::VelTextField::clearRegistry();
    }

    /// The game services the game object made for the world, over its fakes (a new record of misses each).
    [[nodiscard]] const std::shared_ptr<puzzle::locator::GameServices>& services() {
        return world.locator().gameServices();
    }
    /// The piece pictures' factory over the world's services and data manager.
    [[nodiscard]] std::shared_ptr<puzzle::engine::pictures::PieceArt> makePieceArt() {
        return std::make_shared<puzzle::engine::pictures::PieceArt>(puzzle::engine::pictures::PieceArt::Options{
            services(), world.locator().dataManager(), {}, nullptr, nullptr});
    }

    /// Moves the tweens and the armatures on, in frames of 1/60 s, and a hair more so that what is due at the
    /// end has run; `each` (if any) is called after every frame.
    void run(double seconds, const std::function<void()>& each = {}) {
        const double frame = 1.0 / 60;
        double left = seconds + 1e-7;
        while (left > 0) {
            const double step = left < frame ? left : frame;
            world.tweens->advanceTime(step);
            bones->clock.advanceTime(step);
            if (each) each();
            left -= step;
        }
    }

    render_test::SoftwareCanvas canvas{480, 762};
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<FakeDragonBones> bones = std::make_shared<FakeDragonBones>();
    puzzledata_test::DataWorld world;
};

}  // namespace pictures_test
