// The game object until the real one arrives: counts its steps and renders nothing.
#pragma once

#include <cstdint>

#include "core/game/IGame.hpp"
#include "core/modules/Parameters.hpp"

namespace app {

class StandInGame : public core::game::IGame {
public:
    explicit StandInGame(const core::modules::ParametersPtr& params);

    void start() override { started_ = true; }
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void updateLogic(double /*dT*/) override { ++steps_; }
    void render(double /*phase*/) override { ++renders_; }
    void destroy() override {}

    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] std::uint64_t steps() const { return steps_; }
    [[nodiscard]] std::uint64_t renders() const { return renders_; }
    [[nodiscard]] bool hasContext() const { return hasContext_; }
    [[nodiscard]] bool hasDisplayRoot() const { return hasDisplayRoot_; }

private:
    bool started_ = false;
    bool paused_ = false;
    bool hasContext_ = false;
    bool hasDisplayRoot_ = false;
    std::uint64_t steps_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace app
