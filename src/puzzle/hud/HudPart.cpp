/*
 * Builds the mirrored frame halves of a HUD part on a layer of their own and plays or fades both
 * together. Without the movie those calls do nothing, so a part can make them unchecked.
 */
#include "puzzle/hud/HudPart.hpp"

#include "core/common/util/StringUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;

HudPart::HudPart(const locator::CommonManagers& managers) : AnimatedPart(managers), managers_(managers) {}

HudPart::~HudPart() = default;

void HudPart::dispose() {
    // The animations stop before the halves they act on are destroyed.
    stopAnimations();
    if (frames_) frames_->destroy();
    frames_.reset();
    AnimatedPart::dispose();
}

void HudPart::buildFrames(std::int32_t colorIndex, std::string_view suffix) {
    frameLayer_ = std::make_shared<platform::display::Sprite>();
    frameLayer_->touchable = false;
    addChild(frameLayer_);
    // Movies are numbered from 1: colour index 0 with the suffix "_movesUI" asks for "1_movesUI".
    auto frames = std::make_shared<widgets::MirroredDragonBones>(managers_, "dbFrames",
                                                                 std::to_string(colorIndex + 1) + std::string(suffix));
    // frames_ stays null here although frameLayer_ exists, so only frames_ needs a null check once
    // this has run.
    if (frames->armatures().empty()) return;
    frames_ = std::move(frames);
    frameLayer_->addChild(frames_);
}

void HudPart::playFrames(std::string_view animation) {
    if (frames_) frames_->playAnimation(animation);
}

void HudPart::fadeFrames(double value, double seconds) {
    if (!frames_) return;
    for (const auto& half : frames_->sprites()) {
        stopTweensOf(half, {"alpha"});
        tween(half, seconds, {platform::tween::prop<&DisplayObject::alpha>(value)});
    }
}

std::string HudPart::upperCase(std::string_view text) {
    return core::common::util::StringUtility::upperCase(text);
}

}  // namespace puzzle::hud
