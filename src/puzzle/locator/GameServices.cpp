/*
 * Looks up assets, sounds and texts by name in the managers handed over at construction. image()
 * goes through texture(), so both share one record of a miss, while movie() reports its own.
 * Failed asset lookups end in logMiss(), which asks firstMiss() before it writes; sounds and texts
 * don't use that record.
 */
#include "puzzle/locator/GameServices.hpp"

#include <exception>

#include "core/animation/IDragonBonesManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace puzzle::locator {

using core::common::Logger;

GameServices::GameServices(Managers managers) : managers_(std::move(managers)) {}

bool GameServices::firstMiss(MissLine line, std::string_view kind, std::string_view name) {
    // The prefix keeps the two lines apart: a texture "tile" missing on both gives
    // "p:texture:tile" and "s:texture:tile", so it is logged once on each.
    std::string key(line == MissLine::Pictures ? "p:" : "s:");
    key += kind;
    key += ':';
    key += name;
    return misses_.insert(std::move(key)).second;
}

void GameServices::logMiss(MissLine line, std::string_view kind, std::string_view name) {
    if (!firstMiss(line, kind, name)) return;
    if (line == MissLine::Pictures) {
        Logger::log("Board pictures: missing", kind, name);
    } else {
        Logger::log(std::string(kind) + " not found, name = " + std::string(name));
    }
}

std::shared_ptr<platform::display::Texture> GameServices::texture(std::string_view name, MissLine line) {
    auto found = managers_.textures ? managers_.textures->getTextureInAtlas(name) : nullptr;
    if (!found) logMiss(line, "texture", name);
    return found;
}

std::shared_ptr<platform::display::Image> GameServices::image(std::string_view name, MissLine line) {
    auto found = texture(name, line);
    return found ? std::make_shared<platform::display::Image>(std::move(found)) : nullptr;
}

std::shared_ptr<platform::skeleton::Armature> GameServices::movie(std::string_view library, std::string_view name,
                                                                  MissLine line) {
    auto armature = managers_.movies ? managers_.movies->getMovie(library, name) : nullptr;
    if (armature) return armature;
    // The library joins the name on one line and the kind on the other, to suit each wording. Both
    // ways it becomes part of the key, so the same movie name missing from two libraries is logged
    // twice.
    if (line == MissLine::Pictures) {
        logMiss(line, "armature", std::string(library) + "/" + std::string(name));
    } else {
        logMiss(line, "movie " + std::string(library), name);
    }
    return nullptr;
}

void GameServices::playSound(std::string_view name, double volume) const {
    if (managers_.sounds) (void)managers_.sounds->playSound(name, 0, volume);
}

std::string GameServices::text(std::string_view key) const {
    if (!managers_.texts) return {};
    // A throw is logged on every call, since it bypasses misses_; a text without a value gives an
    // empty string silently.
    try {
        return managers_.texts->getString(key, {}, true).value_or(std::string());
    } catch (const std::exception& error) {
        Logger::log("Board pictures: no text for", key, error.what());
        return {};
    }
}

}  // namespace puzzle::locator
