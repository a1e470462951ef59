/*
 * Fills in a board's missing services and forwards its sounds and achievement events, which are
 * silently dropped when the service for them is absent.
 */
#include "puzzle/engine/board/BoardContext.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/pieces/NullPieceArt.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::board {

namespace {

IBoardHost& nullHost() {
    static IBoardHost host;
    return host;
}

BoardServices withDefaults(BoardServices services) {
    if (!services.art) services.art = std::make_shared<pieces::NullPieceArt>();
    if (services.host == nullptr) services.host = &nullHost();
    return services;
}

}  // namespace

BoardContext::BoardContext(BoardServices boardServices)
    : services(withDefaults(std::move(boardServices))), core(services.art, services.dataManager) {}

void BoardContext::playSound(std::string_view name, double volume) const {
    if (services.gameServices) services.gameServices->playSound(name, volume);
}

void BoardContext::sendAchievement(std::string_view type, std::any data) const {
    if (services.eventBus) services.eventBus->dispatchDisplayEventWith(type, std::move(data));
}

// False when no level is set.
bool BoardContext::isFirstStage() const {
    return level && level->isStage() && level->index() == 0;
}

}  // namespace puzzle::engine::board
