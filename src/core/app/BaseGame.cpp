/*
 * Takes the application context and the display root out of the start-up parameters, so that a
 * subclass constructor already finds both.
 */
#include "core/app/BaseGame.hpp"

#include "core/IApplicationContext.hpp"
#include "core/app/params/GameParameterKeys.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace core::app {

BaseGame::BaseGame(const modules::ParametersPtr& params) {
    // The copied shared_ptr keeps the context alive for as long as the game lives.
    if (const auto* context = modules::parameterAs<std::shared_ptr<IApplicationContext>>(
            params.get(), app::params::GameParameterKeys::APPCONTEXT))
        appContext_ = *context;
    if (const auto* root = modules::parameterAs<std::shared_ptr<platform::display::Sprite>>(
            params.get(), app::params::GameParameterKeys::DISPLAY_ROOT))
        displayRoot_ = *root;
}

}  // namespace core::app
