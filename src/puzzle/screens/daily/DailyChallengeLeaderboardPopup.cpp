/*
 * Shows one day's leaderboard as a popup: a dimming overlay, then a header with its title above
 * the leaderboard view, both in one container that is scaled to the content area. Building takes
 * the day from the open data and selects it in the view's calendar, which sets the board before
 * the view's appear loads it. The view's back and invite events return here as a close and an
 * invite call. Closing only animates; release(), reached from both destroy() and dispose(), takes
 * the parts down once, and its flag stops late callbacks.
 */
#include "puzzle/screens/daily/DailyChallengeLeaderboardPopup.hpp"

#include <algorithm>

#include "core/common/util/StringUtility.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"
#include "puzzle/screens/daily/DailyChallengeLeaderboardView.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace puzzle::screens::daily {

using platform::display::DisplayObject;

namespace {

constexpr std::uint32_t kTextColor = 0xFFFFFF;
/// The header's size when its movie is missing.
constexpr double kDefaultHeaderWidth = 350;
constexpr double kDefaultHeaderHeight = 84;
/// The header picture keeps its upper third clear; the band fills the rest.
constexpr double kBandCentre = 2.0 / 3;
constexpr double kTitleWidthShare = 0.8;

}  // namespace

// services_ is never null: a locator without services gets a default-built GameServices here, so
// buildElements() can use it unchecked.
DailyChallengeLeaderboardPopup::DailyChallengeLeaderboardPopup(core::IApplicationContext* context,
                                                               const locator::CommonManagers& managers)
    : GamePopup(context),
      managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()) {}

DailyChallengeLeaderboardPopup::~DailyChallengeLeaderboardPopup() = default;

// Read from the current geometry on each call, so after a resize it can differ from the width the
// parts were built with. A content width of 400 gives 0.85 * 400 = 340.
double DailyChallengeLeaderboardPopup::headerWidth() const {
    return HEADER_WIDTH_SHARE * core::panels::PanelGeometry::current().contentDimensions.x;
}

void DailyChallengeLeaderboardPopup::buildElements() {
    GamePopup::buildElements();
    // The pointer form of any_cast gives null instead of throwing when the open data is empty or
    // of another type; the day then stays 0.
    if (const auto* given = std::any_cast<ScreenData>(&data())) dayIndex_ = given->dayIndex;

    scrimOverlay_.build(services_.get(), *layers_[SCRIM_LAYER], OVERLAY_ALPHA, false);

    // The header: 85 % of the content width, its lower edge at its own height, so the container starts at 0.
    headerArmature_ = std::make_shared<widgets::MirroredDragonBones>(managers_, HEADER_LIBRARY, HEADER_MOVIE);
    headerArmature_->touchable = false;
    // Taken before scaling, since the scale is derived from it. With the default, a target of 340
    // gives 340 / 350 = 0.971.
    const double naturalWidth = headerArmature_->width() > 0 ? headerArmature_->width() : kDefaultHeaderWidth;
    const double scale = headerWidth() / naturalWidth;
    headerArmature_->scaleX = scale;
    headerArmature_->scaleY = scale;
    // Read after the scale is set, so a measured height already includes it, while the default
    // must be multiplied: 84 * 0.971 is about 81.6.
    const double height = headerArmature_->height() > 0 ? headerArmature_->height() : kDefaultHeaderHeight * scale;
    headerArmature_->y = height;
    popupContainer_->addChild(headerArmature_);

    // The box is as high as the band, two thirds of the header. For a header 340 wide and 81.6
    // high it is 272 x 54 after the casts, with a font size of 40.8.
    headerText_ = std::make_shared<core::ui::text::VelTextField>(
        static_cast<int>(kTitleWidthShare * headerWidth()), static_cast<int>(height * (1 - kBandCentre) * 2),
        core::common::util::StringUtility::upperCase(services_->text(TITLE_KEY)), constants::FontTypes::MEDIUM_SMALL,
        height / 2, kTextColor);
    headerText_->setAutoScale(true);
    headerText_->setHAlign("center");
    headerText_->setVAlign("center");
    // With the pivot in the box's middle and x left at 0, the title is centred on the container's
    // axis, and y can be the band's centre.
    headerText_->pivotX = headerText_->boxWidth() / 2;
    headerText_->pivotY = headerText_->boxHeight() / 2;
    headerText_->y = height * kBandCentre;
    headerText_->touchable = false;
    popupContainer_->addChild(headerText_);

    leaderboardView_ = std::make_shared<DailyChallengeLeaderboardView>(managers_, managers_.networkCommunicator());
    leaderboardView_->initialize();
    popupContainer_->addChild(leaderboardView_);
    // Needs initialize() first, which makes the calendar and listens to it. Nothing has been
    // requested yet, so the selection only stores the board key; appear() loads it.
    leaderboardView_->calendar()->selectDayByIndex(dayIndex_);

    // Makes the view as wide as the header: 340 / 320 = 1.0625.
    const double viewScale = headerWidth() / leaderboardView_->contentWidth();
    leaderboardView_->scaleX = viewScale;
    leaderboardView_->scaleY = viewScale;
    listeners_.add(leaderboardView_->subscribe(
        DailyChallengeLeaderboardView::EVENT_BACK,
        [this](platform::display::Event&) {
            if (!released_) onBack();
        },
        this));
    listeners_.add(leaderboardView_->subscribe(
        DailyChallengeLeaderboardView::EVENT_INVITE,
        [this](platform::display::Event&) {
            if (!released_) onInvite();
        },
        this));
    resizeStageHandler();
}

void DailyChallengeLeaderboardPopup::resizeStageHandler() {
    GamePopup::resizeStageHandler();
    // A resize can only lay out a complete popup, so it stops here until both parts exist and
    // again after release().
    if (released_ || !popupContainer_ || !leaderboardView_ || !headerArmature_) return;
    scrimOverlay_.fit(scrim_.get());
    // The view right under the header.
    const double viewScale = leaderboardView_->scaleY;
    // contentTop() is negative, as the view's origin is its frame's centre. Subtracting it,
    // scaled, moves the view down until its top meets the header's foot.
    leaderboardView_->y = headerArmature_->y - leaderboardView_->contentTop() * viewScale;
    // The view keeps the scale it was built with, so after the content narrows its real width is
    // the larger one and decides the fit.
    const double width = std::max(headerWidth(), leaderboardView_->contentWidth() * viewScale);
    const double height = headerArmature_->y + leaderboardView_->contentHeight() * viewScale;
    const auto& content = core::panels::PanelGeometry::current().contentDimensions;
    if (width <= 0 || height <= 0) return;
    // The tighter side wins. For content of 400 x 600 and parts of 340 x 600, height gives 480 /
    // 600 = 0.8 and width 360 / 340 = 1.06, so s is 0.8. The container's y is then 0.6 * (600 -
    // 480) = 72.
    const double s = std::min(FIT_HEIGHT * content.y / height, FIT_WIDTH * content.x / width);
    popupContainer_->scaleX = s;
    popupContainer_->scaleY = s;
    popupContainer_->x = content.x / 2;
    popupContainer_->y = TOP_SHARE * (content.y - height * s);
}

void DailyChallengeLeaderboardPopup::appear() {
    if (!released_ && leaderboardView_) {
        leaderboardView_->appear();
        headerArmature_->playAnimation(widgets::PopupBacking::INTRO);
        resizeStageHandler();
    }
    GamePopup::appear();
}

void DailyChallengeLeaderboardPopup::disappear() {
    if (released_ || isDisposed()) return;
    // closing_ is never cleared, so the closing animations start once, while the overlay's fade
    // and the base's hide below run on each call.
    if (!closing_) {
        closing_ = true;
        if (leaderboardView_) leaderboardView_->disappear();
        if (headerArmature_) headerArmature_->playAnimation(widgets::PopupBacking::CLOSE);
        if (headerText_) headerText_->visible = false;
    }
    scrimOverlay_.fadeOut(tweens().get(), OVERLAY_FADE_DELAY, OVERLAY_FADE);
    GamePopup::disappear();
}

void DailyChallengeLeaderboardPopup::onBack() {
    disappear();
}

void DailyChallengeLeaderboardPopup::onInvite() {
    if (const auto& communicator = managers_.networkCommunicator()) communicator->sendFBInvite();
}

void DailyChallengeLeaderboardPopup::release() {
    if (released_) return;
    // Set before anything is torn down, so an event sent during the teardown finds the popup
    // released and does nothing.
    released_ = true;
    listeners_.clear();
    scrimOverlay_.remove(tweens().get());
    if (leaderboardView_) leaderboardView_->destroy();
    if (headerArmature_) {
        headerArmature_->destroy();
        headerArmature_->removeFromParent(true);
    }
    if (headerText_) headerText_->removeFromParent(true);
    leaderboardView_.reset();
    headerArmature_.reset();
    headerText_.reset();
}

void DailyChallengeLeaderboardPopup::destroy() {
    release();
    GamePopup::destroy();
}

void DailyChallengeLeaderboardPopup::dispose() {
    release();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::daily
