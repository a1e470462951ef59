// What the game's screens and pictures draw and play with: atlas textures and images, skeletal movies, sounds,
// texts and the screens' tween engine, over the framework's managers; every lookup answers null (or nothing)
// when its manager is missing.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace core::animation {
class IDragonBonesManager;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::localization {
class ILocalizationManager;
}
namespace core::sounds {
class ISoundManager;
}
namespace platform::display {
class Image;
class Texture;
}  // namespace platform::display
namespace platform::skeleton {
class Armature;
}
namespace platform::tween {
class TweenEngine;
}

namespace puzzle::locator {

/// Shares the managers it is made with and every object it hands out with the caller. A miss is logged once
/// per name and line for the life of the object.
class GameServices {
public:
    /// The managers it draws on; any may be null.
    struct Managers {
        std::shared_ptr<core::assets::textureManager::ITextureManager> textures;
        std::shared_ptr<core::animation::IDragonBonesManager> movies;
        std::shared_ptr<core::sounds::ISoundManager> sounds;
        std::shared_ptr<core::localization::ILocalizationManager> texts;
        std::shared_ptr<platform::tween::TweenEngine> tweens;
    };

    /// The line a miss is logged with: the board pictures' ("Board pictures: missing", kind, name) or the
    /// scenery's ("texture not found, name = NAME", "movie LIBRARY not found, name = NAME").
    enum class MissLine { Pictures, Scenery };

    GameServices() = default;
    explicit GameServices(Managers managers);
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// The atlas region of that name; null (the miss logged once) when no atlas holds it.
    [[nodiscard]] std::shared_ptr<platform::display::Texture> texture(std::string_view name, MissLine line);
    /// A new image of the atlas region; null (the miss logged once) when no atlas holds it.
    [[nodiscard]] std::shared_ptr<platform::display::Image> image(std::string_view name, MissLine line);
    /// A new armature of the library's movie on the shared animation clock; null (the miss logged once).
    [[nodiscard]] std::shared_ptr<platform::skeleton::Armature> movie(std::string_view library, std::string_view name,
                                                                      MissLine line);
    /// Plays a sound of the sound list at the volume (-1: its own); nothing without a sound manager.
    void playSound(std::string_view name, double volume = -1) const;
    /// The localized text with substitutions, or nothing (a text manager that cannot answer is logged).
    [[nodiscard]] std::string text(std::string_view key) const;
    /// The screens' tween engine, or null.
    [[nodiscard]] const std::shared_ptr<platform::tween::TweenEngine>& tweens() const { return managers_.tweens; }
    [[nodiscard]] const Managers& managers() const { return managers_; }

private:
    /// True the first time the kind and name are reported on the line.
    bool firstMiss(MissLine line, std::string_view kind, std::string_view name);
    void logMiss(MissLine line, std::string_view kind, std::string_view name);

    Managers managers_;
    std::set<std::string, std::less<>> misses_;
};

}  // namespace puzzle::locator
