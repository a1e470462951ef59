#include "puzzle/widgets/MirroredDragonBones.hpp"

#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::widgets {

MirroredDragonBones::MirroredDragonBones(const locator::CommonManagers& /*managers*/, std::string_view /*libraryID*/,
                                         std::string_view /*movieID*/) {}
MirroredDragonBones::~MirroredDragonBones() = default;

std::shared_ptr<platform::display::Sprite> MirroredDragonBones::display() const {
    return armatures_.empty() ? nullptr : sprites_.front();
}
void MirroredDragonBones::playAnimation(std::string_view /*animationName*/) {}
void MirroredDragonBones::destroy() {}
void MirroredDragonBones::dispose() {
    Sprite::dispose();
}

}  // namespace puzzle::widgets
