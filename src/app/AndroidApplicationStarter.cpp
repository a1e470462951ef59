/*
 * Overrides the base starter's two factory methods, passing the preloader actions on to the
 * configurator and the stats option on to the view.
 */
#include "app/AndroidApplicationStarter.hpp"

#include "app/AndroidApplicationConfigurator.hpp"
#include "app/AndroidApplicationView.hpp"

namespace app {

std::shared_ptr<core::app::IApplicationConfigurator> AndroidApplicationStarter::createApplicationConfigurator() {
    return core::app::ApplicationConfigurator::create<AndroidApplicationConfigurator>(getPreloaderActions());
}

std::shared_ptr<core::app::IApplicationView> AndroidApplicationStarter::createApplicationView(int minWidth,
                                                                                              int minHeight) {
    auto view = std::make_shared<AndroidApplicationView>(minWidth, minHeight);
    // Applied before the view is returned, so the caller receives it already set.
    view->setShowStats(options_.showStats);
    return view;
}

}  // namespace app
