/*
 * Poses a tree of bones from keyed timelines and shows the result as children of one sprite.
 * play() picks an animation, advanceTime() turns elapsed seconds into a time within it, and
 * updatePose() builds local transforms, then world matrices, and hands them to syncDisplays().
 * That places the displays and changes the sprite's children only where a slot shows something
 * else than before. Listeners run inside these calls and may play, replace or dispose, so state is
 * stored before events go out and checked again after them.
 */
#include "platform/skeleton/Armature.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Image.hpp"

namespace platform::skeleton {

namespace {

using geom::Matrix;

// Scale first, then rotation in radians, then the move. With scaleX 2 and a quarter turn, (1, 0)
// lands on (0, 2) plus the offset.
geom::Matrix toMatrix(const Transform& t) {
    const double cs = std::cos(t.rotation);
    const double sn = std::sin(t.rotation);
    return geom::Matrix{t.scaleX * cs, t.scaleX * sn, -t.scaleY * sn, t.scaleY * cs, t.x, t.y};
}

/// `child` first, then `parent`.
geom::Matrix multiply(const geom::Matrix& parent, const geom::Matrix& child) {
    return geom::Matrix{parent.a * child.a + parent.c * child.b,
                        parent.b * child.a + parent.d * child.b,
                        parent.a * child.c + parent.c * child.d,
                        parent.b * child.c + parent.d * child.d,
                        parent.a * child.tx + parent.c * child.ty + parent.tx,
                        parent.b * child.tx + parent.d * child.ty + parent.ty};
}

// At ratio 1 it returns `b` itself, since a + (b - a) may miss it by a rounding error.
double lerp(double a, double b, double r) {
    return r == 1 ? b : a + (b - a) * r;
}

// Turns the shorter way round: from 3 to -3 the difference -6 becomes about 0.283, so halfway is
// about 3.14 and not 0. The result is not brought back into one turn.
double lerpAngle(double a, double b, double r) {
    return a + std::remainder(b - a, 2 * std::numbers::pi) * r;
}

// Mixes the three 8-bit channels apart, so none carries into its neighbour: 0x000000 to 0xFF8000
// at 0.5 gives 0x804000. Bits above the lowest 24 are dropped.
std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, double r) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(lerp(ca, cb, r))) << shift;
    }
    return out;
}

/// The key before `time` and the eased ratio toward the next one; ratio 0 before the first and at the last.
template <class V>
std::pair<std::size_t, double> locate(const std::vector<Key<V>>& keys, double time) {
    // The keys must not be empty and must ascend in time.
    if (time <= keys.front().time) return {0, 0};
    if (time >= keys.back().time) return {keys.size() - 1, 0};
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key<V>& k) { return t < k.time; });
    // With keys at 0, 1 and 3 and time 2, `next` is the key at 3, so i is 1 and the ratio before
    // easing is (2 - 1) / 2 = 0.5. The next key lies strictly after `time` and this one does not,
    // so the span is above zero even when keys share a time.
    const auto i = static_cast<std::size_t>(next - keys.begin()) - 1;
    const double span = keys[i + 1].time - keys[i].time;
    return {i, tween::applyEase(keys[i].ease, (time - keys[i].time) / span)};
}

template <class V, class Lerp>
V sample(const std::vector<Key<V>>& keys, double time, V fallback, Lerp mix) {
    if (keys.empty()) return fallback;
    const auto [i, r] = locate(keys, time);
    // Also covers the last key, which has no keys[i + 1] to read.
    if (r == 0) return keys[i].value;
    return mix(keys[i].value, keys[i + 1].value, r);
}

/// Sets the display's fields so that its transform (pivot applied first) equals `m`. Mirroring shows as a
/// negative x scale; a matrix that scale and rotation cannot express uses skew.
void place(display::DisplayObject& object, const geom::Matrix& m) {
    // A negative determinant means the matrix mirrors. For a = -1, d = 1 it is -1, so sx is -1,
    // the rotation 0 and sy 1.
    const double det = m.a * m.d - m.b * m.c;
    double sx = std::hypot(m.a, m.b);
    if (det < 0) sx = -sx;
    object.x = m.tx;
    object.y = m.ty;
    // The x axis has collapsed, so it gives no angle and sx cannot be divided by; the y axis keeps
    // its length as the scale.
    if (sx == 0) {
        object.scaleX = 0;
        object.scaleY = std::hypot(m.c, m.d);
        object.rotation = 0;
        object.skewX = object.skewY = 0;
        return;
    }
    const double rotation = std::atan2(m.b / sx, m.a / sx);
    const double sy = det / sx;
    const double expectC = -sy * std::sin(rotation);
    const double expectD = sy * std::cos(rotation);
    // Multiplied matrices carry rounding errors; the allowance grows with the scale so that large
    // ones do not fall into the skew branch.
    const double tolerance = 1e-9 * (std::abs(sy) + 1);
    if (std::abs(expectC - m.c) <= tolerance && std::abs(expectD - m.d) <= tolerance) {
        object.scaleX = sx;
        object.scaleY = sy;
        object.rotation = rotation;
        object.skewX = object.skewY = 0;
    } else {
        // Each axis is described by itself: its length becomes the scale, its angle the skew. A
        // mirrored matrix needs no negative scale here, as the angles already express it.
        object.rotation = 0;
        object.scaleX = std::hypot(m.a, m.b);
        object.scaleY = std::hypot(m.c, m.d);
        object.skewX = std::atan2(-m.c, m.d);
        object.skewY = std::atan2(m.b, m.a);
    }
}

// currentDisplay() returns a reference, so "nothing" needs an object that outlives the call.
const std::shared_ptr<display::DisplayObject> kNoDisplay;

}  // namespace

const std::shared_ptr<display::DisplayObject>& Armature::Slot::currentDisplay() const {
    if (displayIndex < 0 || displayIndex >= static_cast<int>(displays.size())) return kNoDisplay;
    return displays[static_cast<std::size_t>(displayIndex)].object;
}

// The armature, its bones and its slots keep pointers into `data`, so that must live as long as
// they do. A slot beyond the end of `displays` starts without any.
Armature::Armature(std::shared_ptr<const SkeletonData> library, const ArmatureData& data,
                   std::vector<std::vector<SlotDisplay>> displays)
    : library_(std::move(library)), data_(&data), display_(std::make_shared<display::Sprite>()) {
    display_->name = data.name;
    bones_.resize(data.bones.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data.bones[i];
    slots_.resize(data.slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.data = &data.slots[i];
        // Kept apart from the data because replaceDisplay() may change what this slot shows at
        // rest.
        slot.setupIndex_ = slot.data->displayIndex;
        if (i < displays.size()) slot.displays = std::move(displays[i]);
        slot.images_.resize(slot.displays.size());
        for (std::size_t d = 0; d < slot.displays.size(); ++d) {
            // Looked up once here, as syncDisplays() needs it for each tint; null for a display
            // that is no Image. The list must stay in step with slot.displays.
            slot.images_[d] = dynamic_cast<display::Image*>(slot.displays[d].object.get());
        }
    }
    fadeBones_.resize(bones_.size());
    fadeSlots_.resize(slots_.size());
    // No animation is chosen yet, so this shows the setup pose.
    updatePose(0);
}

Armature::~Armature() {
    dispose();
}

const Armature::Bone* Armature::getBone(std::string_view boneName) const {
    const int i = data_->boneIndex(boneName);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

const Armature::Slot* Armature::getSlot(std::string_view slotName) const {
    const int i = data_->slotIndex(slotName);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

std::string_view Armature::lastAnimationName() const {
    return animation_ != nullptr ? std::string_view(animation_->name) : std::string_view();
}

bool Armature::hasAnimation(std::string_view animationName) const {
    return data_->animation(animationName) != nullptr;
}

// An unknown name returns before anything is changed, so the current animation goes on.
bool Armature::play(std::string_view animationName, int playTimes, double fadeInTime) {
    if (disposed_) return false;
    const auto self = weak_from_this().lock();  // the displays' listeners may drop the last reference
    const AnimationData* animation = data_->animation(animationName);
    if (animation == nullptr) return false;
    // NaN, infinite, zero and negative times all mean no fade.
    fadeTime_ = std::isfinite(fadeInTime) && fadeInTime > 0 ? fadeInTime : 0;
    fadeElapsed_ = 0;
    if (fadeTime_ > 0) {
        // The fade starts from the pose as it stands, even when that is itself halfway through a
        // fade.
        for (std::size_t i = 0; i < bones_.size(); ++i) fadeBones_[i] = bones_[i].local;
        for (std::size_t i = 0; i < slots_.size(); ++i) fadeSlots_[i] = {slots_[i].alpha, slots_[i].color};
    }
    animation_ = animation;
    // A negative count takes the animation's own; 0 repeats without end, as advanceTime() only
    // completes a count above 0.
    playTimes_ = playTimes < 0 ? animation->playTimes : playTimes;
    elapsed_ = 0;
    loopsReported_ = 0;
    playing_ = true;
    completed_ = false;
    // Tells an advanceTime() that is still sending events that its play is over.
    ++playSerial_;
    // Applies the first pose at once. During a fade the weight is 0 here, so bones and colours
    // stay put while displays already switch.
    updatePose(0);
    return true;
}

// The pose and the elapsed time stay; advanceTime() does nothing until the next play().
void Armature::stop() {
    playing_ = false;
}

void Armature::advanceTime(double seconds) {
    if (disposed_ || !playing_ || animation_ == nullptr) return;
    // A listener may drop the last reference; this call still reads the armature after each event.
    const auto self = weak_from_this().lock();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    elapsed_ += seconds;
    fadeElapsed_ += seconds;
    const double duration = animation_->duration;
    int loopsDone = 0;
    double time = 0;
    if (duration <= 0) {
        // A single pose: each advance ends one play.
        loopsDone = loopsReported_ + 1;
    } else {
        // With duration 2 and 5 seconds elapsed, two loops are done and the time within the third
        // is 1.
        const double loops = std::floor(elapsed_ / duration);
        // Capped before the cast, since a double beyond the range of int must not be converted.
        loopsDone = loops > 1e9 ? 1000000000 : static_cast<int>(loops);
        time = elapsed_ - loops * duration;
    }
    // Overshoot is cut off: two plays of 2 seconds at 4.3 elapsed end at time 2, the last pose,
    // not at 0.3 of a third play.
    if (playTimes_ > 0 && loopsDone >= playTimes_) {
        loopsDone = playTimes_;
        completed_ = true;
        playing_ = false;
        time = duration;
    }
    updatePose(time);

    // Events last: a listener may play again, stop or dispose.
    const int from = loopsReported_;
    // Stored before the events: a listener's play() sets it to 0, and writing it afterwards would
    // spoil that new count.
    loopsReported_ = loopsDone;
    if (loopsDone == from) return;
    const std::uint64_t serial = playSerial_;
    // The events lend the name from the skeleton data, which this copy keeps while they go out.
    const std::shared_ptr<const SkeletonData> library = library_;
    const std::string& name = animation_->name;
    const bool complete = completed_;
    const int burst = std::min(loopsDone - from, 1000);  // one event per play, within reason
    for (int i = 0; i < burst; ++i) {
        if (disposed_ || serial != playSerial_) return;
        display_->dispatchEventLending(LOOP_COMPLETE, false, name);
    }
    if (complete && !disposed_ && serial == playSerial_) display_->dispatchEventLending(COMPLETE, false, name);
}

// Rebuilds the pose from the setup each time, because bone timelines hold changes relative to it
// and would pile up on the previous pose. The order matters: the fade mixes finished local values,
// and world matrices need the mixed ones.
void Armature::updatePose(double time) {
    for (auto& bone : bones_) bone.local = bone.data->setup;
    for (auto& slot : slots_) {
        slot.displayIndex = slot.setupIndex_;
        slot.color = slot.data->color;
        slot.alpha = slot.data->alpha;
    }
    if (animation_ != nullptr) {
        for (const auto& timeline : animation_->bones) {
            Transform& local = bones_[static_cast<std::size_t>(timeline.bone)].local;
            const auto mixVec = [](Vec2 a, Vec2 b, double r) { return Vec2{lerp(a.x, b.x, r), lerp(a.y, b.y, r)}; };
            // Without keys the fallbacks change nothing: 0 for what is added, 1 for what is
            // multiplied.
            const Vec2 move = sample(timeline.translate, time, Vec2{0, 0}, mixVec);
            const double turn = sample(timeline.rotate, time, 0.0, lerpAngle);
            const Vec2 scale = sample(timeline.scale, time, Vec2{1, 1}, mixVec);
            local.x += move.x;
            local.y += move.y;
            local.rotation += turn;
            local.scaleX *= scale.x;
            local.scaleY *= scale.y;
        }
        for (const auto& timeline : animation_->slots) {
            Slot& slot = slots_[static_cast<std::size_t>(timeline.slot)];
            // Unlike the bone values, a slot's sampled alpha and colour replace those of the
            // setup.
            slot.alpha = sample(timeline.alpha, time, slot.alpha, lerp);
            slot.color = sample(timeline.color, time, slot.color, lerpColor);
            // Display indices cannot be mixed, so the ratio is dropped and the index holds until
            // the next key.
            if (!timeline.display.empty())
                slot.displayIndex = timeline.display[locate(timeline.display, time).first].value;
        }
    }
    if (fadeTime_ > 0 && fadeElapsed_ < fadeTime_) {
        // With a fade of 0.4 seconds and 0.1 elapsed the weight is 0.25: x from 10 to 20 gives
        // 12.5.
        const double w = fadeElapsed_ / fadeTime_;
        for (std::size_t i = 0; i < bones_.size(); ++i) {
            Transform& to = bones_[i].local;
            const Transform& from = fadeBones_[i];
            to.x = lerp(from.x, to.x, w);
            to.y = lerp(from.y, to.y, w);
            to.rotation = lerpAngle(from.rotation, to.rotation, w);
            to.scaleX = lerp(from.scaleX, to.scaleX, w);
            to.scaleY = lerp(from.scaleY, to.scaleY, w);
        }
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            slots_[i].alpha = lerp(fadeSlots_[i].first, slots_[i].alpha, w);
            slots_[i].color = lerpColor(fadeSlots_[i].second, slots_[i].color, w);
        }
    }
    // One pass is enough only while parents stand before their children in the list: a child reads
    // the world matrix its parent got earlier in this loop.
    for (auto& bone : bones_) {
        const geom::Matrix local = toMatrix(bone.local);
        const int parent = bone.data->parent;
        bone.world = parent < 0 ? local : multiply(bones_[static_cast<std::size_t>(parent)].world, local);
    }
    syncDisplays();
}

void Armature::syncDisplays() {
    bool changed = false;
    for (auto& slot : slots_) {
        const geom::Matrix& boneWorld = bones_[static_cast<std::size_t>(slot.data->bone)].world;
        const auto& current = slot.currentDisplay();
        // shown_ is weak, so a display that has been destroyed compares as nothing.
        if (current != slot.shown_.lock()) changed = true;
        if (!current) {
            // An empty slot still follows its bone, so its matrix stays current for readers.
            slot.world = boneWorld;
            continue;
        }
        const auto index = static_cast<std::size_t>(slot.displayIndex);
        const SlotDisplay& shown = slot.displays[index];
        slot.world = multiply(boneWorld, toMatrix(shown.transform));
        place(*current, slot.world);
        // Without a pivot here the display keeps its own.
        if (shown.pivot) {
            current->pivotX = shown.pivot->x;
            current->pivotY = shown.pivot->y;
        }
        if (!shown.takesSlotColor) continue;
        current->alpha = slot.alpha;
        if (display::Image* image = slot.images_[index]) image->setTint(slot.color);
    }
    // Left until each slot is placed, since adding and removing can run listeners that change the
    // slots this loop refers to.
    if (changed) swapChangedDisplays();
}

// Touches only slots whose display differs from shown_, so the others stay on the sprite
// undisturbed. Child order follows slot order.
void Armature::swapChangedDisplays() {
    display::Sprite& sprite = *display_;
    const auto onSprite = [&sprite](const Slot& slot) {
        const auto shown = slot.shown_.lock();
        return shown && shown->parent() == &sprite ? sprite.getChildIndex(shown.get()) : -1;
    };
    // Right above the nearest lower slot's display, else right below the nearest higher one's.
    const auto placeFor = [&](std::size_t slotIndex) -> std::size_t {
        // With slots 0 and 2 at children 0 and 1, a display for slot 1 goes in at 0 + 1 = 1,
        // between them.
        for (std::size_t j = slotIndex; j-- > 0;)
            if (const int at = onSprite(slots_[j]); at >= 0) return static_cast<std::size_t>(at) + 1;
        for (std::size_t j = slotIndex + 1; j < slots_.size(); ++j)
            if (const int at = onSprite(slots_[j]); at >= 0) return static_cast<std::size_t>(at);
        return 0;
    };
    // Keeps a display on the sprite when it moves from one slot to another.
    const auto shownElsewhere = [this](const display::DisplayObject* object, const Slot& except) {
        return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& other) {
            return &other != &except && other.currentDisplay().get() == object;
        });
    };
    for (std::size_t i = 0; i < slots_.size() && !disposed_; ++i) {
        Slot& slot = slots_[i];
        // Copies: the removed and added listeners may change the slots and the sprite.
        const std::shared_ptr<display::DisplayObject> next = slot.currentDisplay();
        const std::shared_ptr<display::DisplayObject> old = slot.shown_.lock();
        if (next == old) continue;
        // Set before the children change, so that a nested call from a listener finds this slot
        // already dealt with.
        slot.shown_ = next;
        int at = -1;
        if (old && old->parent() == &sprite && !shownElsewhere(old.get(), slot)) {
            at = sprite.getChildIndex(old.get());  // the new display takes the old one's place
            sprite.removeChild(old.get());
        }
        if (!next || next->parent() == &sprite) continue;
        sprite.addChildAt(next, at >= 0 ? static_cast<std::size_t>(at) : placeFor(i));
    }
}

// The name is tried as a slot first, then as a bone, which stands for its first slot. The object
// takes over the transform of the display it replaces.
bool Armature::replaceDisplay(std::string_view slotOrBoneName, std::shared_ptr<display::DisplayObject> object) {
    if (disposed_ || !object) return false;
    const auto self = weak_from_this().lock();  // the displays' listeners may drop the last reference
    int index = data_->slotIndex(slotOrBoneName);
    if (index < 0) {
        const int bone = data_->boneIndex(slotOrBoneName);
        for (std::size_t i = 0; i < slots_.size() && bone >= 0; ++i) {
            if (slots_[i].data->bone == bone) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    if (index < 0) return false;
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.displayIndex < 0 || slot.displayIndex >= static_cast<int>(slot.displays.size())) {
        // A slot that shows nothing takes the object as an extra display and shows it from now on.
        slot.displays.push_back(SlotDisplay{});
        slot.images_.push_back(nullptr);
        slot.displayIndex = static_cast<int>(slot.displays.size()) - 1;
        // Without this the next updatePose() would go back to the old index and hide the object.
        slot.setupIndex_ = slot.displayIndex;
    }
    const auto d = static_cast<std::size_t>(slot.displayIndex);
    slot.displays[d].object = std::move(object);
    // The object keeps its own pivot, alpha and tint instead of taking those of the display before
    // it.
    slot.displays[d].pivot.reset();
    slot.displays[d].takesSlotColor = false;
    slot.images_[d] = dynamic_cast<display::Image*>(slot.displays[d].object.get());
    // Uses the bone matrices of the last pose; the new display needs no fresh one.
    syncDisplays();
    return true;
}

void Armature::dispose() {
    if (disposed_) return;
    // Set first: removal can run listeners, and play(), advanceTime() and replaceDisplay() then
    // return at once, as does a second dispose().
    disposed_ = true;
    playing_ = false;
    display_->removeFromParent(false);
    display_->removeChildren(false);  // replaced displays belong to their callers
    display_->dispose();
    for (auto& slot : slots_) {
        slot.displays.clear();
        slot.images_.clear();
        slot.shown_.reset();
    }
}

}  // namespace platform::skeleton
