// The game object until the real one arrives: it pauses and resumes, and has nothing to step or draw.
#pragma once

#include "core/game/IGame.hpp"

namespace app {

class StandInGame : public core::game::IGame {
public:
    void start() override {}
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void updateLogic(double /*dT*/) override {}
    void render(double /*phase*/) override {}
    void destroy() override {}

private:
    bool paused_ = false;
};

}  // namespace app
