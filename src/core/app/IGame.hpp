// The game object the application drives: set-up, start, pause, resume, fixed logic steps and a render per frame.
#pragma once

#include <string_view>

#include "core/app/IGameObject.hpp"

namespace core::app {

class IGame : public IGameObject {
public:
    static constexpr std::string_view kQualifiedName = "core.app::IGame";
    /// The game's own set-up; the game object runs it itself once it is constructed.
    virtual void initialize() = 0;
    /// Called once, right after the main loop has begun listening for frames.
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    /// Read at the start of every frame; while true the main loop runs no logic step.
    [[nodiscard]] virtual bool isPaused() const = 0;
};

}  // namespace core::app
