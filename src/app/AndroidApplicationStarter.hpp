// The product's root display object: supplies the product's view and configurator.
#pragma once

#include "core/app/ApplicationStarter.hpp"

namespace app {

class AndroidApplicationStarter : public core::app::ApplicationStarter {
protected:
    [[nodiscard]] std::shared_ptr<core::app::IApplicationConfigurator> createApplicationConfigurator() override;
    [[nodiscard]] std::shared_ptr<core::app::IApplicationView> createApplicationView(int minWidth,
                                                                                     int minHeight) override;
};

}  // namespace app
