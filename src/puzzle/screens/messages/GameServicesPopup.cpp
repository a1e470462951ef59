/*
 * Builds a framed menu of four buttons in two rows and passes their presses to the game-services
 * manager. Each press goes through one gate in makeButton(), which checks released_, closing_ and
 * buttonsEnabled_. Resume and sign-out close the popup, while achievements and leaderboards only
 * block the buttons for a while through reenableLater(). disappear() fades the elements out and
 * hands over to the base's disappear when the sign-out button's fade completes. destroy() and
 * dispose() share release(), which ends listeners, timers and fades first.
 */
#include "puzzle/screens/messages/GameServicesPopup.hpp"

#include <exception>
#include <optional>

#include "core/common/Logger.hpp"
#include "core/common/util/StringUtility.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/AnalyticsTags.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/LocalText.hpp"
#include "puzzle/screens/messages/PopupFade.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/gameservices/IGameServicesManager.hpp"

namespace puzzle::screens::messages {

namespace {

// Start times in seconds, each fade lasting kFade. Opening runs the title from 0.05 to 0.25, the
// top row from 0.15 to 0.35 and the bottom row from 0.25 to 0.45; closing runs the rows in
// reverse, with the title last. kTopRowOutAt + kFade = 0.35 has to agree with BASE_DISAPPEAR_AT in
// the header.
constexpr double kFade = 0.2;
constexpr double kTitleInAt = 0.05;
constexpr double kTopRowInAt = 0.15;
constexpr double kBottomRowInAt = 0.25;
constexpr double kBottomRowOutAt = 0.05;
constexpr double kTopRowOutAt = 0.15;
constexpr double kTitleOutAt = 0.25;

}  // namespace

// tweens_ stays null when the locator has no game services; the fades and reenableLater() then
// take effect at once.
GameServicesPopup::GameServicesPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context),
      managers_(managers),
      gameServices_(managers.gameServicesManager()),
      tweens_(managers.gameServices() ? managers.gameServices()->tweens() : nullptr) {}

// Dropped without destroy(): the listeners go with the members, every timed step holds it weakly.
GameServicesPopup::~GameServicesPopup() = default;

std::string GameServicesPopup::text(std::string_view key) const {
    return localText(managers_, key, true);
}

void GameServicesPopup::buildElements() {
    GamePopup::buildElements();
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_GAME_SERVICES_POPUP);

    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, FRAME_MOVIE);
    backing_->addHeader(FRAME_LIBRARY, HEADER_MOVIE, widgets::PopupBacking::DEFAULT_HEADER_OFFSET);
    // The layout uses the original size, so the stretch below moves no title or button. For a
    // frame of 400 by 300 the columns sit at x = -72 and 72, the second row at y = 90 and the
    // title at y = -96.
    const double w = backing_->originalDimensions().x;
    const double h = backing_->originalDimensions().y;
    backing_->scaleY *= FRAME_STRETCH;
    back_ = backing_;
    popupContainer_->addChild(backing_);

    title_ = std::make_shared<core::ui::text::VelTextField>(
        static_cast<int>(0.8 * w), 100, core::common::util::StringUtility::upperCase(text("game_services_googleGames")),
        constants::FontTypes::BOOK, TITLE_FONT_SIZE, TITLE_COLOR);
    title_->setHAlign("center");
    title_->setVAlign("center");
    title_->setAutoScale(true);
    title_->pivotX = title_->boxWidth() / 2;
    // Half of the box height of 100 given above; the two must change together for the title to
    // stay centred on its y.
    title_->pivotY = 50;
    title_->y = -0.32 * h;
    title_->alpha = 0;
    title_->touchable = false;
    popupContainer_->addChild(title_);

    const double left = -COLUMN_X * w;
    const double right = COLUMN_X * w;
    const double row1 = ROW_Y * h;
    signOutButton_ = makeButton("blueButton_thin_up", "icon_services_signOut", "game_services_signOut", left, 0,
                                [this] { onSignOut(); });
    resumeButton_ =
        makeButton("orangeButton_thin_up", "icon_play", "pause_button_resume", right, 0, [this] { onResume(); });
    achievementsButton_ = makeButton("blueButton_thin_up", "icon_achievements", "game_services_achievements", left,
                                     row1, [this] { onAchievements(); });
    leaderboardsButton_ = makeButton("blueButton_thin_up", "icon_leaderboard", "game_services_leaderboard", right, row1,
                                     [this] { onLeaderboards(); });
    signOutButton_->alignElementsHorizontallyFixed();
    achievementsButton_->alignElementsHorizontallyFixed();
    leaderboardsButton_->alignElementsHorizontallyFixed();
    // With nothing to sign out of, the resume button moves to the middle of the top row. The
    // hidden button is kept, since disappear() relies on its fade.
    if (!gameServices_ || !gameServices_->canSignOut()) {
        signOutButton_->visible = false;
        signOutButton_->touchable = false;
        resumeButton_->x = 0;
    }
    resizeStageHandler();
}

std::shared_ptr<widgets::ButtonWithIconAndText> GameServicesPopup::makeButton(std::string_view back,
                                                                              std::string_view icon,
                                                                              std::string_view labelKey, double x,
                                                                              double y,
                                                                              std::function<void()> onTriggered) {
    auto button = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
    button->initialize(back, icon, text(labelKey));
    button->x = x;
    button->y = y;
    button->alpha = 0;
    popupContainer_->addChild(button);
    // The handler captures a raw this, so the subscription is kept in listeners_, which release()
    // clears before the buttons are destroyed. The flags are read at the time of the press, so a
    // trigger that arrives despite touchable being false is still dropped.
    listeners_.add(button->subscribe(
        widgets::ButtonWithIconAndText::TRIGGERED,
        [this, onTriggered = std::move(onTriggered)](platform::display::Event&) {
            if (!released_ && !closing_ && buttonsEnabled_) onTriggered();
        },
        this));
    return button;
}

// The sign-out button takes touches only while it is visible, so re-enabling the others never
// revives it where sign-out is unavailable.
void GameServicesPopup::setButtonsEnabled(bool on) {
    buttonsEnabled_ = on;
    const bool signOutShown = signOutButton_ && signOutButton_->visible;
    for (const auto& button : {resumeButton_, achievementsButton_, leaderboardsButton_})
        if (button) button->touchable = on;
    if (signOutButton_) signOutButton_->touchable = on && signOutShown;
}

// Switches the whole popup, independently of the per-button state kept by setButtonsEnabled(). The
// container may still be null before the elements are built.
void GameServicesPopup::takeTouches(bool on) {
    touchable = on;
    if (popupContainer_) popupContainer_->touchable = on;
}

void GameServicesPopup::appear() {
    if (released_ || isDisposed()) return;
    GamePopup::appear();
    takeTouches(true);
    PopupFade::run(tweens_, title_, 1, kFade, kTitleInAt, nullptr);
    PopupFade::run(tweens_, signOutButton_, 1, kFade, kTopRowInAt, nullptr);
    PopupFade::run(tweens_, resumeButton_, 1, kFade, kTopRowInAt, nullptr);
    PopupFade::run(tweens_, achievementsButton_, 1, kFade, kBottomRowInAt, nullptr);
    PopupFade::run(tweens_, leaderboardsButton_, 1, kFade, kBottomRowInAt, nullptr);
}

void GameServicesPopup::onResume() {
    setButtonsEnabled(false);
    disappear();
}

void GameServicesPopup::onSignOut() {
    if (gameServices_) gameServices_->signOut();
    setButtonsEnabled(false);
    disappear();
}

void GameServicesPopup::onAchievements() {
    // The buttons are blocked before the manager is called, so a second press cannot open another
    // screen in the meantime.
    reenableLater();
    if (gameServices_) gameServices_->showAchievements();
}

void GameServicesPopup::onLeaderboards() {
    reenableLater();
    if (gameServices_) gameServices_->showLeaderboard(std::nullopt);
}

void GameServicesPopup::reenableLater() {
    setButtonsEnabled(false);
    // No timer could bring the buttons back, so they are enabled again at once.
    if (!tweens_) {
        setButtonsEnabled(true);
        return;
    }
    // Keeps at most one re-enable waiting, so an earlier timer cannot cut the new delay short.
    tweens_->kill(reenable_);
    reenable_ = tweens_->delayedCall(REENABLE_DELAY, whileAlive([this] {
                                         if (!closing_) setButtonsEnabled(true);
                                     }),
                                     this);
}

void GameServicesPopup::disappear() {
    if (released_ || isDisposed() || closing_) return;
    // Set first, so that a repeated call returns early, presses are ignored and a re-enable that
    // still fires leaves the buttons off.
    closing_ = true;
    takeTouches(false);
    if (tweens_) tweens_->kill(reenable_);
    setButtonsEnabled(false);
    PopupFade::run(tweens_, leaderboardsButton_, 0, kFade, kBottomRowOutAt, nullptr);
    PopupFade::run(tweens_, achievementsButton_, 0, kFade, kBottomRowOutAt, nullptr);
    PopupFade::run(tweens_, resumeButton_, 0, kFade, kTopRowOutAt, nullptr);
    // This completion is what closes the popup, so the fade must run even when the button is
    // invisible. Without an engine it calls the base's disappear inside this call, before the
    // title's fade below is reached.
    PopupFade::run(tweens_, signOutButton_, 0, kFade, kTopRowOutAt, whileAlive([this] { GamePopup::disappear(); }));
    PopupFade::run(tweens_, title_, 0, kFade, kTitleOutAt, nullptr);
}

// Runs once, whichever of destroy() and dispose() comes first. Killing the fades also matters for
// the sign-out button, whose completion would otherwise start the base's disappear on a popup
// being torn down.
void GameServicesPopup::release() {
    if (released_) return;
    released_ = true;
    listeners_.clear();
    if (tweens_) {
        tweens_->kill(reenable_);
        tweens_->killDelayedCallsTo(this);
        for (const auto& element : std::initializer_list<std::shared_ptr<platform::display::DisplayObject>>{
                 title_, signOutButton_, resumeButton_, achievementsButton_, leaderboardsButton_})
            if (element) tweens_->killTweensOf(element.get());
    }
    for (const auto& button : {signOutButton_, resumeButton_, achievementsButton_, leaderboardsButton_})
        if (button) button->destroy();
}

void GameServicesPopup::destroy() {
    // Must precede the resets: release() needs the pointers to kill the fades and destroy the
    // buttons.
    release();
    title_.reset();
    signOutButton_.reset();
    resumeButton_.reset();
    achievementsButton_.reset();
    leaderboardsButton_.reset();
    backing_.reset();
    gameServices_.reset();
    GamePopup::destroy();
}

void GameServicesPopup::dispose() {
    release();
    backing_.reset();
    gameServices_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::messages
