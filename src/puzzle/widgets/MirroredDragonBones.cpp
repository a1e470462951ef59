/*
 * Builds two copies of one movie at the same origin and flips the second with a negative x scale.
 * The constructor fills two parallel lists, the armatures and their displays, which playback and
 * release walk later. Playback skips disposed copies, and a failed lookup leaves both lists empty.
 */
#include "puzzle/widgets/MirroredDragonBones.hpp"

#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::widgets {

MirroredDragonBones::MirroredDragonBones(const locator::CommonManagers& managers, std::string_view libraryID,
                                         std::string_view movieID) {
    const auto services = managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>();
    for (const double sign : {1.0, -1.0}) {
        auto copy = services->movie(libraryID, movieID, locator::GameServices::MissLine::Scenery);
        if (!copy) break;  // logged once by the services
        copy->play(NORMAL);
        auto display = copy->display();
        // The sign touches x alone: the first copy gets 0.33 and the second -0.33, while both keep
        // 0.33 vertically.
        display->scaleX = COPY_SCALE * sign;
        display->scaleY = COPY_SCALE;
        display->x = 0;
        display->y = 0;
        addChild(display);
        armatures_.push_back(std::move(copy));
        sprites_.push_back(std::move(display));
    }
}

MirroredDragonBones::~MirroredDragonBones() = default;

std::shared_ptr<platform::display::Sprite> MirroredDragonBones::display() const {
    return sprites_.empty() ? nullptr : sprites_.front();
}

void MirroredDragonBones::playAnimation(std::string_view animationName) {
    const auto copies = armatures_;  // a completion listener may destroy this
    for (const auto& copy : copies)
        if (!copy->isDisposed()) copy->play(animationName);
}

void MirroredDragonBones::destroy() {
    for (const auto& copy : armatures_) copy->dispose();
    for (const auto& sprite : sprites_) {
        sprite->removeFromParent(false);
        sprite->dispose();
    }
    armatures_.clear();
    sprites_.clear();
}

// destroy() empties both lists, so after an earlier destroy() this finds no copy to release twice.
void MirroredDragonBones::dispose() {
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::widgets
