/*
 * Finds bones, slots, animations and armatures by name with one linear scan, so the first entry of
 * a name wins. A miss gives -1 or null.
 */
#include "platform/skeleton/SkeletonData.hpp"

namespace platform::skeleton {

namespace {
template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

int ArmatureData::boneIndex(std::string_view boneName) const {
    return indexByName(bones, boneName);
}

int ArmatureData::slotIndex(std::string_view slotName) const {
    return indexByName(slots, slotName);
}

// The pointer aims into the vector, so adding animations or destroying the armature data can leave
// it dangling.
const AnimationData* ArmatureData::animation(std::string_view animationName) const {
    const int i = indexByName(animations, animationName);
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

const ArmatureData* SkeletonData::armature(std::string_view armatureName) const {
    const int i = indexByName(armatures, armatureName);
    return i < 0 ? nullptr : &armatures[static_cast<std::size_t>(i)];
}

}  // namespace platform::skeleton
