/*
 * Looks up the application context and the display root in the parameters and records in two flags
 * whether each entry was found; a missing one just leaves its flag false.
 */
#include "app/StandInGame.hpp"

#include <memory>

#include "core/IApplicationContext.hpp"
#include "core/app/Application.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace app {

StandInGame::StandInGame(const core::modules::ParametersPtr& params) {
    using core::app::Application;
    hasContext_ = core::modules::parameterAs<std::shared_ptr<core::IApplicationContext>>(
                      params.get(), Application::GAME_PARAM_APPCONTEXT) != nullptr;
    hasDisplayRoot_ = core::modules::parameterAs<std::shared_ptr<platform::display::Sprite>>(
                          params.get(), Application::GAME_PARAM_DISPLAY_ROOT) != nullptr;
}

}  // namespace app
