/*
 * Builds a popup from a tinted overlay, a header with its title and a LeaderBoardView, then keeps
 * it fitted to the content area. The opening data supplies a board key that is held until appear()
 * passes it to the view. The view reports back through events: back starts the close, a new layout
 * triggers another fit, and an invite goes to the communicator. The flags closing_ and released_
 * gate those events and the public calls, so closing and teardown each run once.
 */
#include "puzzle/screens/friends/LeaderBoardPopup.hpp"

#include <algorithm>

#include "core/common/util/StringUtility.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/friends/LeaderBoardView.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace puzzle::screens::friends {

using platform::display::DisplayObject;

LeaderBoardPopup::LeaderBoardPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context), managers_(managers) {}

// Dropped without destroy() or dispose(): the view's answer and every fade hold their targets weakly.
LeaderBoardPopup::~LeaderBoardPopup() = default;

void LeaderBoardPopup::buildElements() {
    // The base's build comes first, since everything below is added to its layers_ and
    // popupContainer_.
    GamePopup::buildElements();
    // The pointer form of any_cast gives null instead of throwing when the data is of another
    // type. The key then stays empty and the view keeps its own current key.
    if (const auto* given = std::any_cast<ScreenData>(&data())) currentLBKey_ = given->currentLBKey;
    const auto& services = managers_.gameServices();

    scrimOverlay_.build(services.get(), *layers_[SCRIM_LAYER], OVERLAY_ALPHA);

    // The header's top edge at the container's origin.
    header_ = std::make_shared<widgets::MirroredDragonBones>(managers_, HEADER_LIBRARY, HEADER_MOVIE);
    for (const auto& half : header_->sprites()) half->y = half->height();
    popupContainer_->addChildAt(header_, 0);
    const double headerWidth = header_->width();
    const double headerHeight = header_->height();

    const std::string title = services ? services->text(TITLE_KEY) : std::string();
    // A header without size would give an empty text box, hence the minimum of 1 by 1. The font
    // follows the header: at a height of 120 it is 60, and the box starts 36 below the header's y.
    headerText_ = std::make_shared<core::ui::text::VelTextField>(
        static_cast<int>(std::max(headerWidth, 1.0)), static_cast<int>(std::max(headerHeight, 1.0)),
        core::common::util::StringUtility::upperCase(title), constants::FontTypes::MEDIUM_SMALL, headerHeight * 0.5,
        0xFFFFFF);
    headerText_->setHAlign("center");
    headerText_->setVAlign("center");
    headerText_->pivotX = headerText_->boxWidth() / 2;
    headerText_->x = header_->x;
    headerText_->y = header_->y + headerHeight * 0.3;
    headerText_->setAutoScale(true);
    headerText_->touchable = false;
    popupContainer_->addChild(headerText_);

    view_ = std::make_shared<LeaderBoardView>(managers_, managers_.networkCommunicator());
    view_->initialize();
    // setWidth() alone would stretch the view sideways, so the resulting scaleX is copied to
    // scaleY. A view 900 wide under a header 720 wide ends at 0.8 on both axes. A zero width on
    // either side leaves the scale as it is.
    if (view_->width() > 0 && headerWidth > 0) {
        view_->setWidth(headerWidth);
        view_->scaleY = view_->scaleX;
    }
    // width() already includes the new scale here, so half of it centres the view on the
    // container's x of 0.
    view_->x = -(view_->width() * 0.5);
    view_->y = headerHeight + VIEW_GAP;
    popupContainer_->addChild(view_);
    // The listeners are added after initialize(), which already sends one EVENT_LAYOUT; that first
    // one therefore starts no fit while the popup is still being built.
    viewListeners_.add(view_->subscribe(
        LeaderBoardView::EVENT_BACK,
        [this](platform::display::Event&) {
            if (!released_) disappear();
        },
        this));
    // The buttons move below the frame once a long board arrives: the popup fits itself again to keep BACK on
    // the screen.
    viewListeners_.add(view_->subscribe(
        LeaderBoardView::EVENT_LAYOUT,
        [this](platform::display::Event&) {
            if (!released_) resizeStageHandler();
        },
        this));
    viewListeners_.add(view_->subscribe(
        LeaderBoardView::EVENT_INVITE, [this](platform::display::Event&) { onInvite(); }, this));
}

void LeaderBoardPopup::onInvite() {
    // The view stays up while it fades, so a tap can still arrive after closing has begun; it must
    // not open the invite dialog.
    if (released_ || closing_) return;
    if (const auto& communicator = managers_.networkCommunicator()) communicator->sendFBInvite();
}

void LeaderBoardPopup::positionElements() {
    GamePopup::positionElements();
}

void LeaderBoardPopup::resizeStageHandler() {
    GamePopup::resizeStageHandler();
    scrimOverlay_.fit(scrim_.get());
    if (!popupContainer_) return;
    const auto& content = core::panels::PanelGeometry::current().contentDimensions;
    // Dividing the measured size by the current scale gives the natural size, so repeated calls do
    // not shrink the popup further each time. The scale must be positive for this.
    const double scale = popupContainer_->scaleX;
    if (scale <= 0) return;
    const double w = popupContainer_->width() / scale;
    const double h = popupContainer_->height() / scale;
    if (w <= 0 || h <= 0) return;
    // The tighter axis decides. With content of 1080 by 1920 and a natural size of 1000 by 2000,
    // height allows 0.816 and width 0.972, so 0.816 is used.
    const double fitted = std::min(content.y * FIT_HEIGHT / h, content.x * FIT_WIDTH / w);
    popupContainer_->setScale(fitted);
    popupContainer_->x = content.x * 0.5;
    // height() is read after setScale(), so it is the fitted one. In the example above it is 1632,
    // which leaves 144 above and below.
    popupContainer_->y = (content.y - popupContainer_->height()) * 0.5;
}

void LeaderBoardPopup::appear() {
    if (released_ || isDisposed()) return;
    if (header_) header_->playAnimation("intro");
    // A cached board can be answered inside this call and move the buttons, so the fit that
    // follows measures the view with it in place.
    if (view_) view_->appear(currentLBKey_);
    resizeStageHandler();
    GamePopup::appear();
}

void LeaderBoardPopup::disappear() {
    if (released_ || isDisposed() || closing_) return;
    // Set before anything is started, so a second BACK during the close cannot restart the
    // animations or the base's disappear.
    closing_ = true;
    if (header_) header_->playAnimation("close");
    if (headerText_) headerText_->visible = false;
    if (view_) view_->disappear();
    scrimOverlay_.fadeOut(tweens().get(), OVERLAY_FADE_DELAY, OVERLAY_FADE);
    GamePopup::disappear();
}

void LeaderBoardPopup::releaseParts() {
    if (released_) return;
    // Set first, so that a view event arriving during the teardown finds the popup released. The
    // listeners then go before the view they listen to.
    released_ = true;
    viewListeners_.clear();
    if (view_) view_->destroy();
    view_.reset();
    if (header_) header_->destroy();
    header_.reset();
    if (headerText_) headerText_->removeFromParent(true);
    headerText_.reset();
    scrimOverlay_.remove(tweens().get());
}

void LeaderBoardPopup::destroy() {
    // The parts go before the base's own teardown, while the container they hang in still exists.
    // Calling dispose() after destroy() is harmless to them, as releaseParts() runs once.
    releaseParts();
    GamePopup::destroy();
}

void LeaderBoardPopup::dispose() {
    releaseParts();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::friends
