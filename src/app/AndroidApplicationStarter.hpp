// The product's root display object: supplies the product's view and configurator.
#pragma once

#include "app/Settings.hpp"
#include "core/app/ApplicationStarter.hpp"

namespace app {

class AndroidApplicationStarter : public core::app::ApplicationStarter {
public:
    struct Options {
        /// Draw the renderer's counters over the game.
        bool showStats = false;
        /// The service ids, keys and addresses (none: those services stay off).
        Settings settings;
    };

    AndroidApplicationStarter() = default;
    explicit AndroidApplicationStarter(Options options) : options_(std::move(options)) {}

protected:
    [[nodiscard]] std::shared_ptr<core::app::IApplicationConfigurator> createApplicationConfigurator() override;
    [[nodiscard]] std::shared_ptr<core::app::IApplicationView> createApplicationView(int minWidth,
                                                                                     int minHeight) override;

private:
    Options options_;
};

}  // namespace app
