// The data of every gesture event: the finger's position in the initiator's space, the phase and a displacement.
#pragma once

#include <optional>
#include <string>

#include "platform/geom/Point.hpp"

namespace core::touch::events {

struct PrimitiveTouchControllerEventData {
    explicit PrimitiveTouchControllerEventData(std::optional<platform::geom::Point> position = std::nullopt,
                                               std::string phase = "ended", double dx = 0, double dy = 0)
        : position(position), phase(std::move(phase)), dx(dx), dy(dy) {}

    std::optional<platform::geom::Point> position;
    /// "began" for the tap sent at touch-down, "ended" for every other event.
    std::string phase;
    double dx;
    double dy;
};

}  // namespace core::touch::events
