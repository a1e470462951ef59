#include "puzzle/engine/art/GameArt.hpp"

namespace puzzle::engine::art {

panel::GamePanelParts GameArt::parts() {
    return {};
}

}  // namespace puzzle::engine::art
