/*
 * Fetches the CommonManagers instance anew on each call and walks from it to the manager needed,
 * testing for null on the way, so a caller gets null, an empty text or silence while the locator
 * is not set up. Failed texture and movie lookups also pass through one shared set of misses,
 * which keeps a lookup repeated for many tiles from flooding the log.
 */
#include "puzzle/engine/pictures/PictureServices.hpp"

#include <exception>
#include <set>

#include "core/IApplicationContext.hpp"
#include "core/animation/IDragonBonesManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::engine::pictures {

namespace {

using core::common::Logger;

// Built on first use and shared by texture() and movie(); it grows until resetMissLog() clears it.
std::set<std::string, std::less<>>& loggedMisses() {
    static std::set<std::string, std::less<>> misses;
    return misses;
}

// The kind is part of the key, so a texture and an armature of the same name are logged
// separately. insert() reports false in second for a key already present, which ends the call
// before the log line.
void logMissOnce(std::string_view kind, std::string_view name) {
    std::string key(kind);
    key += ':';
    key += name;
    if (!loggedMisses().insert(key).second) return;
    Logger::log("Board pictures: missing", kind, name);
}

}  // namespace

std::shared_ptr<platform::display::Texture> PictureServices::texture(std::string_view name) {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // call.
    const auto& textures = managers != nullptr ? managers->textureManager() : nullptr;
    auto found = textures ? textures->getTextureInAtlas(name) : nullptr;
    if (!found) logMissOnce("texture", name);
    return found;
}

void PictureServices::playSound(std::string_view name, double volume) {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr || !managers->soundManager()) return;
    managers->soundManager()->playSound(name, 0, volume);
}

std::string PictureServices::text(std::string_view key) {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr || !managers->localizationManager()) return {};
    try {
        // A key without a value becomes an empty text with no log line; an exception is logged on
        // each call, since it does not pass through the miss set.
        return managers->localizationManager()->getString(key, {}, true).value_or(std::string());
    } catch (const std::exception& error) {
        Logger::log("Board pictures: no text for", key, error.what());
        return {};
    }
}

std::shared_ptr<platform::tween::TweenEngine> PictureServices::tweens() {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    const auto& context = managers != nullptr ? managers->appContext() : nullptr;
    return context ? context->getRealization<platform::tween::TweenEngine>() : nullptr;
}

std::shared_ptr<puzzle::data::DataManager> PictureServices::dataManager() {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    return managers != nullptr ? managers->dataManager() : nullptr;
}

std::shared_ptr<platform::skeleton::Armature> PictureServices::movie(std::string_view library, std::string_view name) {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    const auto& bones = managers != nullptr ? managers->dragonBonesManager() : nullptr;
    auto armature = bones ? bones->getMovie(library, name) : nullptr;
    // Library and name are joined, so the same movie name missing from two libraries is logged
    // twice.
    if (!armature) logMissOnce("armature", std::string(library) + "/" + std::string(name));
    return armature;
}

void PictureServices::resetMissLog() {
    loggedMisses().clear();
}

}  // namespace puzzle::engine::pictures
