/*
 * Turns the start-up options into the two objects the application start asks for. The configurator
 * needs the native stage, whose runtime it works on, and takes the settings, launch and social
 * fixture; the view takes only its minimum size and the statistics switch.
 */
#include "product/AndroidApplicationStarter.hpp"

#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "product/AndroidApplicationConfigurator.hpp"
#include "product/AndroidApplicationView.hpp"

namespace product {

std::shared_ptr<core::app::IApplicationConfigurator> AndroidApplicationStarter::createApplicationConfigurator() {
    auto* native = stage();
    if (native == nullptr) return nullptr;  // the start-up reports the missing configurator
    auto configurator = core::app::ApplicationConfigurator::create<AndroidApplicationConfigurator>(
        getPreloaderActions(), native->runtime(), options_.settings);
    // This call and the next only store values that createGame() reads later, so they may follow
    // the configurator's creation but must come before the game is made.
    configurator->setLaunch(options_.launch);
    configurator->setSocialFixture(socialFixture_);
    return configurator;
}

std::shared_ptr<core::app::IApplicationView> AndroidApplicationStarter::createApplicationView(int minWidth,
                                                                                              int minHeight) {
    auto view = std::make_shared<AndroidApplicationView>(minWidth, minHeight);
    view->setShowStats(options_.showStats);
    return view;
}

}  // namespace product
