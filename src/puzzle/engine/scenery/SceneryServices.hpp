// The services the puzzle screens' scenery draws on, reached through the service locator: atlas images,
// sounds, decor armatures and the tween engine.
#pragma once

#include <memory>
#include <string_view>

#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace puzzle::engine::scenery {

/// Static and stateless but for the names already reported missing; every object it hands out is the caller's.
class SceneryServices {
public:
    /// A new image of the game atlas region, or null (logged once per name) when no atlas holds it or there is
    /// no texture manager.
    [[nodiscard]] static std::shared_ptr<platform::display::Image> image(std::string_view name);
    /// Plays the sound of that id when there is a sound manager.
    static void playSound(std::string_view name);
    /// A new armature of the library's movie on the shared animation clock, or null (logged).
    [[nodiscard]] static std::shared_ptr<platform::skeleton::Armature> movie(std::string_view library,
                                                                             std::string_view movie);
    /// The context's tween engine, or null.
    [[nodiscard]] static std::shared_ptr<platform::tween::TweenEngine> tweens();
    /// Forgets which names were reported missing (tests).
    static void resetReported();
};

}  // namespace puzzle::engine::scenery
