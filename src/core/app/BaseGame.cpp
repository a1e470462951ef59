#include "core/app/BaseGame.hpp"

#include "core/IApplicationContext.hpp"
#include "core/app/Application.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace core::app {

BaseGame::BaseGame(const modules::ParametersPtr& params) {
    using app::Application;
    if (const auto* context = modules::parameterAs<std::shared_ptr<IApplicationContext>>(
            params.get(), Application::GAME_PARAM_APPCONTEXT))
        appContext_ = *context;
    if (const auto* root = modules::parameterAs<std::shared_ptr<platform::display::Sprite>>(
            params.get(), Application::GAME_PARAM_DISPLAY_ROOT))
        displayRoot_ = *root;
}

}  // namespace core::app
