#include "puzzle/engine/art/GameArt.hpp"

#include "puzzle/engine/panel/StandInGameUI.hpp"

namespace puzzle::engine::art {

panel::GamePanelParts GameArt::parts() {
    panel::GamePanelParts parts;
    parts.gameUI = [] { return std::make_shared<panel::StandInGameUI>(); };
    return parts;
}

}  // namespace puzzle::engine::art
