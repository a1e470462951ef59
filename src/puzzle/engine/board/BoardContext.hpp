// What the parts of one board share: its services, its grid-and-placement core, its own pictures and the level
// in play. The board owns it and its parts; they refer to it and live no longer than the board.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "puzzle/engine/board/BoardCore.hpp"
#include "puzzle/engine/board/BoardPictures.hpp"
#include "puzzle/engine/board/BoardServices.hpp"

namespace puzzle::data {
class LevelData;
}

namespace puzzle::engine::board {

struct BoardContext {
    /// `services.host` is never null: a board without one gets a host that ignores every call.
    explicit BoardContext(BoardServices boardServices);

    BoardServices services;
    BoardCore core;
    BoardPictures pictures;
    std::shared_ptr<data::LevelData> level;

    [[nodiscard]] data::DataManager& dataManager() const { return *services.dataManager; }
    [[nodiscard]] IBoardHost& host() const { return *services.host; }
    void playSound(std::string_view name, double volume = -1) const;
    /// An achievement event on the bus.
    void sendAchievement(std::string_view type, std::any data) const;
    [[nodiscard]] bool isFirstStage() const;
};

}  // namespace puzzle::engine::board
