/*
 * Hands out atlas images, armatures, sounds and the tween engine, looking the managers up in
 * CommonManagers at every call rather than keeping them. A missing locator, manager or asset ends
 * in null or in silence instead of a failure, so callers must check what they get. Image and movie
 * lookups share one set of names already reported, which keeps a repeated miss from filling the
 * log.
 */
#include "puzzle/engine/scenery/SceneryServices.hpp"

#include <set>
#include <string>

#include "core/IApplicationContext.hpp"
#include "core/animation/IDragonBonesManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::engine::scenery {

namespace {

std::set<std::string, std::less<>>& reported() {
    static std::set<std::string, std::less<>> names;
    return names;
}

// The kind is part of the key, so the same name can be reported once as a texture and once as a
// movie: "texture" and "star" give "texture:star". A failed insert means this pair was logged
// before.
void reportOnce(std::string_view what, std::string_view name) {
    std::string key(what);
    key += ':';
    key += name;
    if (!reported().insert(key).second) return;
    core::common::Logger::log(std::string(what) + " not found, name = " + std::string(name));
}

}  // namespace

std::shared_ptr<platform::display::Image> SceneryServices::image(std::string_view name) {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    const auto textures = managers != nullptr ? managers->textureManager() : nullptr;
    auto texture = textures ? textures->getTextureInAtlas(name) : nullptr;
    if (!texture) {
        reportOnce("texture", name);
        return nullptr;
    }
    return std::make_shared<platform::display::Image>(std::move(texture));
}

void SceneryServices::playSound(std::string_view name) {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr || !managers->soundManager()) return;
    (void)managers->soundManager()->playSound(name);
}

std::shared_ptr<platform::skeleton::Armature> SceneryServices::movie(std::string_view library, std::string_view movie) {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    const auto animations = managers != nullptr ? managers->dragonBonesManager() : nullptr;
    auto armature = animations ? animations->getMovie(library, movie) : nullptr;
    // The library goes into the kind, so equal movie names in two libraries are reported
    // separately.
    if (!armature) reportOnce(std::string("movie ") + std::string(library), movie);
    return armature;
}

std::shared_ptr<platform::tween::TweenEngine> SceneryServices::tweens() {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    const auto& context = managers != nullptr ? managers->appContext() : nullptr;
    return context ? context->getRealization<platform::tween::TweenEngine>() : nullptr;
}

// The set lasts as long as the process, so without this call a second test would not see a miss
// logged again.
void SceneryServices::resetReported() {
    reported().clear();
}

}  // namespace puzzle::engine::scenery
