// The product's root display object: supplies the product's view and configurator.
#pragma once

#include <optional>

#include "core/app/ApplicationStarter.hpp"
#include "product/Settings.hpp"
#include "puzzle/connected/SocialFixture.hpp"
#include "puzzle/game/GameLaunch.hpp"

namespace product {

class AndroidApplicationStarter : public core::app::ApplicationStarter {
public:
    struct Options {
        /// Draw the renderer's counters over the game.
        bool showStats = false;
        /// The service ids, keys and addresses (none: those services stay off).
        Settings settings;
        /// The level the game opens and the seed of its draws.
        puzzle::game::GameLaunch launch;
    };

    AndroidApplicationStarter() = default;
    explicit AndroidApplicationStarter(Options options) : options_(std::move(options)) {}

    /// Testing only, before the start-up: the game plays the social network from this fixture.
    void setSocialFixture(std::optional<puzzle::connected::SocialFixture> fixture) {
        socialFixture_ = std::move(fixture);
    }

protected:
    [[nodiscard]] std::shared_ptr<core::app::IApplicationConfigurator> createApplicationConfigurator() override;
    [[nodiscard]] std::shared_ptr<core::app::IApplicationView> createApplicationView(int minWidth,
                                                                                     int minHeight) override;

private:
    Options options_;
    std::optional<puzzle::connected::SocialFixture> socialFixture_;
};

}  // namespace product
