// The default game object: keeps the application context, the display root and the paused flag for subclasses.
#pragma once

#include <memory>

#include "core/app/IGame.hpp"
#include "core/modules/Parameters.hpp"

namespace core {
class IApplicationContext;
}
namespace platform::display {
class Sprite;
}

namespace core::app {

/// Shares the context and the display root with the application that made them.
class BaseGame : public IGame {
public:
    /// Reads the context under "game.parameter.appContext" and the display root under
    /// "game.parameter.displayRoot"; a missing or different value leaves it null.
    explicit BaseGame(const modules::ParametersPtr& params);

    void initialize() override {}
    void start() override { paused_ = false; }
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void updateLogic(double /*dT*/) override {}
    void render(double /*phase*/) override {}
    void destroy() override {}

protected:
    [[nodiscard]] const std::shared_ptr<IApplicationContext>& appContext() const { return appContext_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& displayRoot() const { return displayRoot_; }

private:
    std::shared_ptr<IApplicationContext> appContext_;
    std::shared_ptr<platform::display::Sprite> displayRoot_;
    bool paused_ = false;
};

}  // namespace core::app
