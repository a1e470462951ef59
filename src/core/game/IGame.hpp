// The game object the application drives: start, pause, resume, fixed logic steps and a render per frame.
#pragma once

#include <string_view>

namespace core::game {

class IGame {
public:
    static constexpr std::string_view kQualifiedName = "core.game::IGame";
    virtual ~IGame() = default;
    /// Called once, right after the main loop has begun listening for frames.
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    /// Read at the start of every frame; while true the main loop runs no logic step.
    [[nodiscard]] virtual bool isPaused() const = 0;
    /// One logic step of `dT` milliseconds.
    virtual void updateLogic(double dT) = 0;
    /// Once per frame after the logic steps, with the interpolation phase.
    virtual void render(double phase) = 0;
    virtual void destroy() = 0;
};

}  // namespace core::game
