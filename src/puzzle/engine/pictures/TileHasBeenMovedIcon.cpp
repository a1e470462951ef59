/*
 * Shows a localized prompt that gives way to a check mark once the tile has moved. initialize()
 * builds both children, updateVisuals() switches between them and starts or stops the fade, and
 * destroy() ends the tween and detaches the icon. The check mark stays null if its texture is
 * missing, and the other methods allow for that.
 */
#include "puzzle/engine/pictures/TileHasBeenMovedIcon.hpp"

#include <cmath>

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/engine/pictures/TweenSteps.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

TileHasBeenMovedIcon::TileHasBeenMovedIcon(std::shared_ptr<locator::GameServices> services)
    : services_(std::move(services)) {}

TileHasBeenMovedIcon::~TileHasBeenMovedIcon() = default;

void TileHasBeenMovedIcon::initialize(int /*bodyWidth*/, int /*bodyHeight*/, double unit) {
    touchable = false;
    // Rounded down to whole pixels: a unit of 64 gives a side of 57 and a pivot of 28.5.
    const int side = static_cast<int>(std::floor(0.9 * unit));
    text_ = std::make_shared<core::ui::text::VelTextField>(side, side, services_->text("level0fue_pushThroughMe"),
                                                           puzzle::constants::FontTypes::MEDIUM_SMALL, 16, 0xFFFFFF);
    text_->setAutoScale(true);
    text_->setHAlign("center");
    text_->setVAlign("center");
    text_->pivotX = side / 2.0;
    text_->pivotY = side / 2.0;
    text_->touchable = false;
    addChild(text_);
    if (auto texture = services_->texture("icon_checkmark", locator::GameServices::MissLine::Pictures)) {
        checkMark_ = std::make_shared<platform::display::Image>(std::move(texture));
        // The pivot is taken from the image's size before it is resized to half a cell below.
        checkMark_->pivotX = checkMark_->width() / 2;
        checkMark_->pivotY = checkMark_->height() / 2;
        checkMark_->setTint(0x8BFF52);
        checkMark_->setWidth(0.5 * unit);
        checkMark_->setHeight(0.5 * unit);
        checkMark_->visible = false;
        addChild(checkMark_);
    }
}

void TileHasBeenMovedIcon::updateVisuals(bool hasBeenMoved) {
    if (text_) text_->visible = !hasBeenMoved;
    if (!checkMark_) return;
    const auto tweens = services_->tweens();
    if (hasBeenMoved) {
        // A visible mark means the fade is already under way or done, so repeated calls do not
        // restart it.
        if (checkMark_->visible) return;
        checkMark_->visible = true;
        checkMark_->alpha = 1;
        platform::tween::TweenVars vars;
        vars.delay = 0.3;
        // The fade ends at alpha 0.2, not 0, so a faint mark remains on the tile.
        tweenTo<platform::display::Image>(tweens.get(), checkMark_, 0.8,
                                          {platform::tween::prop<&platform::display::DisplayObject::alpha>(0.2)}, vars);
    } else {
        // Stops a waiting or running fade, so it cannot go on changing a mark that is hidden or
        // shown afresh at full alpha.
        if (tweens) tweens->killTweensOf(checkMark_);
        checkMark_->visible = false;
    }
}

void TileHasBeenMovedIcon::destroy() {
    // Must come before the reset below, since the tweens are found through the check mark.
    if (const auto tweens = services_->tweens(); tweens && checkMark_) tweens->killTweensOf(checkMark_);
    checkMark_.reset();
    text_.reset();
    // Leaving the parent may release the last other reference, so this one keeps the icon alive
    // until the function returns. The icon must therefore be owned by a shared_ptr.
    const auto keep = shared_from_this();
    removeChildren(true);
    removeFromParent();
}

}  // namespace puzzle::engine::pictures
