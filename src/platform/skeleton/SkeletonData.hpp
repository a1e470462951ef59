// Parsed skeleton data of one library: armatures with their bones, slots, displays and animations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/Ease.hpp"

namespace platform::skeleton {

/// A bone's or display's local transform: scale, then rotation (radians, clockwise on screen), then translation.
struct Transform {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
};

struct BoneData {
    std::string name;
    /// Index into the armature's bones; parents come before their children. -1 for a root.
    int parent = -1;
    Transform setup;
};

/// One picture a slot can show: an atlas region placed in the bone's space.
struct DisplayData {
    std::string image;
    Transform transform;
    /// The point of the picture put at the transform's origin; unset means the picture's centre.
    std::optional<double> pivotX;
    std::optional<double> pivotY;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::vector<DisplayData> displays;
    /// -1 shows nothing.
    int displayIndex = 0;
    /// 0xRRGGBB tint.
    std::uint32_t color = 0xFFFFFF;
    double alpha = 1;
};

/// A keyframe; its easing shapes the way to the next key.
template <class V>
struct Key {
    double time = 0;
    V value{};
    tween::Ease ease = tween::Ease::Linear;
};

struct Vec2 {
    double x = 0;
    double y = 0;
};

/// Offsets from the setup pose: translation and rotation add, scale multiplies.
struct BoneTimeline {
    int bone = 0;
    std::vector<Key<Vec2>> translate;
    std::vector<Key<double>> rotate;
    std::vector<Key<Vec2>> scale;
};

/// Absolute slot values; display index keys hold until the next key.
struct SlotTimeline {
    int slot = 0;
    std::vector<Key<double>> alpha;
    std::vector<Key<std::uint32_t>> color;
    std::vector<Key<int>> display;
};

struct AnimationData {
    std::string name;
    /// Seconds of one play.
    double duration = 0;
    /// Plays per start; 0 plays without end.
    int playTimes = 1;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
    /// In draw order, bottom first.
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;

    [[nodiscard]] int boneIndex(std::string_view boneName) const;
    [[nodiscard]] int slotIndex(std::string_view slotName) const;
    [[nodiscard]] const AnimationData* animation(std::string_view animationName) const;
};

/// What one skeleton description holds. Immutable once parsed; armatures share it.
struct SkeletonData {
    std::string name;
    std::vector<ArmatureData> armatures;

    [[nodiscard]] const ArmatureData* armature(std::string_view armatureName) const;
};

}  // namespace platform::skeleton
