// A skeletal figure: bones, slots with their displays, named animations and the display sprite it draws into.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/skeleton/SkeletonData.hpp"

namespace platform::display {
class Image;
}

namespace platform::skeleton {

/// Shares ownership of its skeleton data and owns its display sprite; the slots' display objects are
/// children of that sprite while shown. "loopComplete" (after every play) and "complete" (after the last)
/// go out on the display sprite, with the animation's name as data, once the pose of that advance is set;
/// a listener may play, stop or dispose the armature, or drop the last reference to it: an armature owned by
/// a shared pointer keeps itself alive until the call that sent the event returns. The game may add its own
/// children to the display sprite; the armature only adds and removes its slots' displays.
class Armature : public std::enable_shared_from_this<Armature> {
public:
    static constexpr std::string_view LOOP_COMPLETE = "loopComplete";
    static constexpr std::string_view COMPLETE = "complete";

    /// One display a slot can show, placed in its bone's space.
    struct SlotDisplay {
        std::shared_ptr<display::DisplayObject> object;
        Transform transform;
        /// Set for atlas images: the point of the picture put at the transform's origin.
        std::optional<geom::Point> pivot;
        /// Whether the slot's alpha (and, for images, its tint) is applied; off for a display put in by
        /// replaceDisplay, which keeps its own.
        bool takesSlotColor = true;
    };

    struct Bone {
        const BoneData* data = nullptr;
        /// The animated local transform.
        Transform local;
        /// Armature space from bone space.
        geom::Matrix world;
    };

    struct Slot {
        const SlotData* data = nullptr;
        int displayIndex = -1;
        std::uint32_t color = 0xFFFFFF;
        double alpha = 1;
        std::vector<SlotDisplay> displays;
        /// The display object shown now, or null.
        [[nodiscard]] const std::shared_ptr<display::DisplayObject>& currentDisplay() const;
        /// Armature space from the shown display's space (its pivot not applied).
        geom::Matrix world;

    private:
        friend class Armature;
        std::vector<display::Image*> images_;
        /// The display this slot last put on the sprite.
        std::weak_ptr<display::DisplayObject> shown_;
        int setupIndex_ = -1;
    };

    /// `data` belongs to `library`. `displays` holds, per slot, the objects for the slot's displays (the factory makes
    /// atlas images); slots without them show nothing. The armature starts in its setup pose, stopped.
    Armature(std::shared_ptr<const SkeletonData> library, const ArmatureData& data,
             std::vector<std::vector<SlotDisplay>> displays = {});
    ~Armature();
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    [[nodiscard]] const std::string& name() const { return data_->name; }
    [[nodiscard]] const ArmatureData& data() const { return *data_; }
    [[nodiscard]] const std::shared_ptr<display::Sprite>& display() const { return display_; }
    [[nodiscard]] std::span<const Bone> bones() const { return bones_; }
    [[nodiscard]] std::span<const Slot> slots() const { return slots_; }
    [[nodiscard]] const Bone* getBone(std::string_view boneName) const;
    [[nodiscard]] const Slot* getSlot(std::string_view slotName) const;

    /// Starts the named animation from its beginning (also when it is already playing) and shows its first
    /// pose. `playTimes` < 0 takes the animation's own count; 0 plays without end. With `fadeInTime` the pose
    /// blends from the current one over that many seconds. False (nothing changes) for an unknown name.
    bool play(std::string_view animationName, int playTimes = -1, double fadeInTime = 0);
    /// Holds the current pose; advancing moves nothing until the next play.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    /// Whether the last animation played has run all its plays.
    [[nodiscard]] bool isCompleted() const { return completed_; }
    /// The name of the animation last played, empty before the first.
    [[nodiscard]] std::string_view lastAnimationName() const;
    [[nodiscard]] bool hasAnimation(std::string_view animationName) const;

    /// Moves the animation on, sets the pose and sends the events that became due.
    void advanceTime(double seconds);

    /// Puts `object` in place of the shown display of the slot of that name, or else of the first slot
    /// of the bone of that name; it then moves with the bone. False when there is no such slot.
    bool replaceDisplay(std::string_view slotOrBoneName, std::shared_ptr<display::DisplayObject> object);

    /// Drops the displays and the listeners of the display sprite and takes the sprite off its parent;
    /// the armature is inert afterwards and leaves its clock.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

private:
    void updatePose(double time);
    void syncDisplays();
    /// Takes the displays of slots whose shown display changed off the sprite and puts the new ones on it,
    /// in draw order; other children of the sprite stay where they are.
    void swapChangedDisplays();

    std::shared_ptr<const SkeletonData> library_;
    const ArmatureData* data_;
    std::shared_ptr<display::Sprite> display_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;

    const AnimationData* animation_ = nullptr;
    int playTimes_ = 1;
    double elapsed_ = 0;
    int loopsReported_ = 0;
    bool playing_ = false;
    bool completed_ = false;
    std::uint64_t playSerial_ = 0;

    double fadeTime_ = 0;
    double fadeElapsed_ = 0;
    std::vector<Transform> fadeBones_;
    std::vector<std::pair<double, std::uint32_t>> fadeSlots_;  // alpha, colour
    bool disposed_ = false;
};

}  // namespace platform::skeleton
