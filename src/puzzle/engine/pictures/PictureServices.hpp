// What the board's pictures reach through the service locator: textures, sounds, texts, the tween engine, the
// data manager and the skeletal animations; every lookup answers null (or nothing) when the service is missing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::display {
class Texture;
}
namespace platform::skeleton {
class Armature;
}
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::data {
class DataManager;
}

namespace puzzle::engine::pictures {

/// Static helpers over `puzzle::locator::CommonManagers::instance()`; they share what they hand out and own nothing.
class PictureServices {
public:
    /// The atlas region of that name; a missing one is logged once per name and gives null.
    [[nodiscard]] static std::shared_ptr<platform::display::Texture> texture(std::string_view name);
    /// Plays a sound of the sound list; nothing without a sound manager.
    static void playSound(std::string_view name, double volume = -1);
    /// The localized text with substitutions, or nothing.
    [[nodiscard]] static std::string text(std::string_view key);
    [[nodiscard]] static std::shared_ptr<platform::tween::TweenEngine> tweens();
    [[nodiscard]] static std::shared_ptr<puzzle::data::DataManager> dataManager();
    /// A new armature of the library on the shared animation clock; a missing one is logged once and gives null.
    [[nodiscard]] static std::shared_ptr<platform::skeleton::Armature> movie(std::string_view library,
                                                                             std::string_view name);
    /// Forgets which misses were logged (tests).
    static void resetMissLog();
};

}  // namespace puzzle::engine::pictures
