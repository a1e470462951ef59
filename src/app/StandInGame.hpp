// The game object until the real one arrives: it reads its two parameters, pauses and resumes the sounds and
// leaves the stage empty.
#pragma once

#include <memory>

#include "core/IApplicationContext.hpp"
#include "core/app/Application.hpp"
#include "core/game/IGame.hpp"
#include "core/modules/Parameters.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace app {

/// Holds the context and the display root it was given (the application keeps both alive).
class StandInGame : public core::game::IGame {
public:
    explicit StandInGame(const core::modules::ParametersPtr& params) {
        using core::modules::parameterAs;
        const auto* values = params.get();
        if (const auto* context = parameterAs<std::shared_ptr<core::IApplicationContext>>(
                values, core::app::Application::GAME_PARAM_APPCONTEXT))
            context_ = *context;
        if (const auto* root = parameterAs<std::shared_ptr<platform::display::Sprite>>(
                values, core::app::Application::GAME_PARAM_DISPLAY_ROOT))
            displayRoot_ = *root;
    }

    void initialize() override {}
    void start() override {}
    void pause() override {
        paused_ = true;
        if (auto sounds = soundManager()) sounds->pauseAllSounds();
    }
    void resume() override {
        paused_ = false;
        if (auto sounds = soundManager()) sounds->resumeAllSounds();
    }
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void updateLogic(double /*dT*/) override {}
    void render(double /*phase*/) override {}
    void destroy() override {
        context_.reset();
        displayRoot_.reset();
    }

    [[nodiscard]] const std::shared_ptr<core::IApplicationContext>& context() const { return context_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& displayRoot() const { return displayRoot_; }

protected:
    [[nodiscard]] std::shared_ptr<core::sounds::ISoundManager> soundManager() const {
        return context_ ? context_->getRealization<core::sounds::ISoundManager>() : nullptr;
    }

private:
    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<platform::display::Sprite> displayRoot_;
    bool paused_ = false;
};

}  // namespace app
