/*
 * Assembles the level-select screen and runs its flow from opening to the request for a game.
 * loadAssets() builds the elements and lets start() choose the opening: the normal chain of
 * background, band, list and small buttons, or the list's show-piece, whose closing notice brings
 * in the logo and buttons. While open, the panel swaps the list and the daily page on their
 * events. A stage choice arrives over the event bus, sets exiting_, closes the elements and sends
 * the open-game request after a delay. Timed steps go through whileAlive(), so none runs on a
 * destroyed panel.
 */
#include "puzzle/screens/levelselect/LevelSelectPanel.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "puzzle/engine/scenery/GameBackground.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/daily/DailyChallengesContent.hpp"
#include "puzzle/screens/levelselect/ButterflyDirector.hpp"
#include "puzzle/screens/levelselect/LevelSelectContent.hpp"
#include "puzzle/tutorial/LevelSelectMessagingHandler.hpp"
#include "puzzle/widgets/FacebookButton.hpp"
#include "puzzle/widgets/GameServicesButton.hpp"
#include "puzzle/widgets/OptionsButton.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::levelselect {

using platform::display::DisplayObject;
using platform::tween::prop;

LevelSelectPanel::LevelSelectPanel(core::IApplicationContext* context, const locator::CommonManagers& managers,
                                   platform::runtime::IRandomSource* random)
    : BaseGamePanel(context), managers_(managers), random_(random) {}

// Closed without destroy(): its listeners go with its members, and its timed steps hold it weakly.
LevelSelectPanel::~LevelSelectPanel() = default;

core::panels::panelManager::IPanelManager::PanelFactory LevelSelectPanel::factory(
    const locator::CommonManagers& managers) {
    const auto* locator = &managers;
    return
        [locator](core::IApplicationContext* context) { return std::make_shared<LevelSelectPanel>(context, *locator); };
}

// The engine gets a weak pointer, so a pending step neither keeps a closed panel alive nor runs on
// a destroyed one that is still held. shared_from_this() needs an owner, so this can't be used
// during construction.
std::function<void()> LevelSelectPanel::whileAlive(void (LevelSelectPanel::*step)()) {
    std::weak_ptr<LevelSelectPanel> self = std::static_pointer_cast<LevelSelectPanel>(shared_from_this());
    return [self, step] {
        if (auto panel = self.lock(); panel && !panel->destroyed_) ((*panel).*step)();
    };
}

// Runs the step after the delay, or on the spot when there is no tween engine. Callers must
// therefore have their state ready first: onStageButtonClicked() stores exitData_ beforehand,
// since the request may go out before later() returns. The last argument of delayedCall() files
// the call under this, by which destroy() kills it.
void LevelSelectPanel::later(double seconds, void (LevelSelectPanel::*step)()) {
    if (!tweens_) {
        (this->*step)();
        return;
    }
    tweens_->delayedCall(seconds, whileAlive(step), this);
}

double LevelSelectPanel::contentWidth() const {
    const auto& geometry = managers_.screenGeometry();
    return geometry ? geometry->contentWidth() : 480;
}

double LevelSelectPanel::contentHeight() const {
    const auto& geometry = managers_.screenGeometry();
    return geometry ? geometry->contentHeight() : 762;
}

void LevelSelectPanel::loadAssets() {
    BaseGamePanel::loadAssets();
    // services_ must be set before buildElements(), which uses it unchecked; a default-built
    // GameServices stands in when the locator has none.
    services_ = managers_.gameServices() ? managers_.gameServices() : std::make_shared<locator::GameServices>();
    tweens_ = services_->tweens();
    // The pointer form of any_cast gives null for other or absent data, which leaves the flag as
    // it was. It has to be read before buildLogo(), which takes the logo's first alpha from it.
    if (const auto* given = std::any_cast<ScreenData>(&data())) showLogoAnimation_ = given->showLogoAnimation;

    buildElements();
    resizeStageHandler();
    start();
    if (const auto& music = managers_.musicManager()) music->onLevelSelectPanelOpened();
    assetsLoaded();
}

void LevelSelectPanel::buildElements() {
    if (const auto& analytics = managers_.analyticsManager()) analytics->pageView(PAGE_VIEW);
    const auto& layer = layers_.at(1);

    // Later children are drawn above earlier ones, so the order of the addChild() calls on this
    // layer is the stacking: background, band, logo, list, daily page, small buttons, butterflies.
    gameBackground_ = std::make_shared<engine::scenery::GameBackground>(services_, managers_.screenGeometry());
    gameBackground_->addDecor();
    gameBackground_->addGlow();
    layer->addChild(gameBackground_);

    logoBackground_ = services_->image(BAND_TEXTURE, locator::GameServices::MissLine::Scenery);
    if (logoBackground_) {
        logoBackground_->alpha = 0;
        logoBackground_->touchable = false;
        layer->addChild(logoBackground_);
    }

    buildLogo();

    levelSelectContent_ = std::make_shared<LevelSelectContent>(managers_);
    levelSelectContent_->initialize();
    layer->addChild(levelSelectContent_);
    // Subscribed before start(): with no tween engine the show-piece sends its notice while
    // start() is still running.
    contentListeners_.add(levelSelectContent_->subscribe(
        events::GameEvent::ON_STAGE_UNLOCK_ANIMATION_SHOWN,
        [this](platform::display::Event& event) {
            const auto* shown = std::any_cast<StageUnlockShownData>(&event.data());
            onStageUnlockAnimationShown(shown != nullptr ? shown->delay : 0);
        },
        this));
    contentListeners_.add(levelSelectContent_->subscribe(
        events::GameFlowEvent::LEVEL_SELECT_DAILY_CHALLENGE_CLICKED,
        [this](platform::display::Event&) { onDailyChallengeClicked(); }, this));

    dailyChallengesContent_ = std::make_shared<daily::DailyChallengesContent>(managers_);
    dailyChallengesContent_->initialize();
    layer->addChild(dailyChallengesContent_);
    dailyListeners_.add(dailyChallengesContent_->subscribe(
        events::GameFlowEvent::DAILY_CHALLENGE_BACK_TO_MENU_CLICKED,
        [this](platform::display::Event&) { returnToLevelSelect(); }, this));

    // Read after the content's initialize(), which works out the highest unlocked slot; that index
    // picks the decor and glow colours.
    const std::int32_t tint = levelSelectContent_->latestUnlockedStageIndex();
    gameBackground_->setDecorColor(tint);
    gameBackground_->setGlowColor(tint);

    optionsButton_ = std::make_shared<widgets::OptionsButton>(managers_);
    gameServicesButton_ = std::make_shared<widgets::GameServicesButton>(managers_);
    facebookButton_ = std::make_shared<widgets::FacebookButton>(managers_);
    for (const std::shared_ptr<widgets::SmallAnimatingButton>& button :
         {std::static_pointer_cast<widgets::SmallAnimatingButton>(optionsButton_),
          std::static_pointer_cast<widgets::SmallAnimatingButton>(gameServicesButton_),
          std::static_pointer_cast<widgets::SmallAnimatingButton>(facebookButton_)}) {
        button->initialize();
        // Transparent for now; showSmallButtons() starts them once the list's delay is known.
        button->alpha = 0;
        layer->addChild(button);
    }

    butterflyDirector_ = std::make_shared<ButterflyDirector>(managers_, random_);
    butterflyDirector_->initialize();
    layer->addChild(butterflyDirector_);

    messagingHandler_ = std::make_shared<tutorial::LevelSelectMessagingHandler>(managers_);
    messagingHandler_->initialize(std::static_pointer_cast<platform::display::Sprite>(shared_from_this()),
                                  layers_.at(2), constants::FontTypes::MEDIUM);
    // Stage clicks come over the bus, unlike the daily click, which the content forwards.
    // destroy() resets the kept handle to stop them.
    if (const auto& bus = managers_.eventBus())
        stageButtonListener_ =
            bus->subscribeDisplay(events::GameEvent::STAGE_BUTTON_CLICKED,
                                  core::eventbus::IVelEventBus::DisplayCallback(
                                      [this](platform::display::Event& event) { onStageButtonClicked(event.data()); }));
    messagingHandler_->onLevelSelectPanelOpened();
}

void LevelSelectPanel::buildLogo() {
    logoArmature_ = services_->movie(LOGO_LIBRARY, LOGO_MOVIE, locator::GameServices::MissLine::Scenery);
    if (!logoArmature_) return;
    logoDisplay_ = logoArmature_->display();
    logoArmature_->play("normal");
    // Bounds in the logo's own space leave out its scale and position. The pivot goes to their
    // centre, so that placing and scaling act on the middle: x = -20 and width 200 give pivotX 80.
    const auto bounds = logoDisplay_->getBounds(logoDisplay_.get());
    logoDisplay_->pivotX = bounds.x + bounds.width / 2;
    logoDisplay_->pivotY = bounds.y + bounds.height / 2;
    logoDisplay_->setScale(LOGO_SCALE);
    logoDisplay_->alpha = showLogoAnimation_ ? 0 : 1;
    logoDisplay_->touchable = false;
    layers_.at(1)->addChild(logoDisplay_);
}

void LevelSelectPanel::positionElements() {
    if (destroyed_) return;
    const double width = contentWidth();
    const double height = contentHeight();
    if (gameBackground_) {
        gameBackground_->onResize();
        gameBackground_->x = 0.5 * width;
        gameBackground_->y = BACKGROUND_Y * height;
    }
    double logoHeight = 0;
    if (logoDisplay_) {
        logoDisplay_->x = 0.5 * width;
        logoDisplay_->y = LOGO_Y * height;
        // The own-space height has no scale in it, so LOGO_SCALE is applied by hand. Without a
        // logo it stays 0, and the band falls back on LOGO_Y.
        logoHeight = logoDisplay_->getBounds(logoDisplay_.get()).height * LOGO_SCALE;
    }
    if (logoBackground_) {
        logoBackground_->x = 0;
        logoBackground_->y = 0;
        logoBackground_->setWidth(width);
        logoBackground_->setHeight(2 * (logoHeight > 0 ? logoHeight : LOGO_Y * height));
    }
    if (levelSelectContent_) levelSelectContent_->positionElements();
    if (dailyChallengesContent_) dailyChallengesContent_->positionElements();
    // Positions are button centres. Taking a margin of 10 and a size of 60 at width 480, half is
    // 30: the right-hand button sits at 480 - 10 - 30 = 440 and its neighbour at 480 - 20 - 90 =
    // 370, which leaves one margin of 10 between them.
    const double half = widgets::SmallAnimatingButton::BUTTON_SIZE / 2;
    const double buttonY = height - BUTTON_MARGIN - half;
    if (optionsButton_) {
        optionsButton_->x = BUTTON_MARGIN + half;
        optionsButton_->y = buttonY;
    }
    if (gameServicesButton_) {
        gameServicesButton_->x = width - BUTTON_MARGIN - half;
        gameServicesButton_->y = buttonY;
    }
    if (facebookButton_) {
        facebookButton_->x = width - 2 * BUTTON_MARGIN - 3 * half;
        facebookButton_->y = buttonY;
    }
}

void LevelSelectPanel::start() {
    // The show-piece brings in the list itself and onStageUnlockAnimationShown() follows for the
    // rest, so the normal intro must not be scheduled as well; the entries would play twice.
    if (levelSelectContent_ && levelSelectContent_->shouldPlayUnlockAnimation()) {
        levelSelectContent_->playStageUnlockAnimation();
        return;
    }
    later(INTRO_DELAY, &LevelSelectPanel::playIntroAnimations);
}

void LevelSelectPanel::playIntroAnimations() {
    if (gameBackground_) gameBackground_->playLevelSelectIntroAnimations();
    if (showLogoAnimation_) showLogo();
    // A missing band or engine skips the fade but still goes on to onBandFadedIn(), because on
    // this route the list comes in from there alone.
    if (!logoBackground_ || !tweens_) {
        if (logoBackground_) logoBackground_->alpha = BAND_ALPHA;
        onBandFadedIn();
        return;
    }
    platform::tween::TweenVars vars;
    vars.onComplete = whileAlive(&LevelSelectPanel::onBandFadedIn);
    tweens_->to(std::static_pointer_cast<DisplayObject>(logoBackground_), BAND_FADE_SECONDS,
                {prop<&DisplayObject::alpha>(BAND_ALPHA)}, std::move(vars));
}

void LevelSelectPanel::onBandFadedIn() {
    // With five entries appear() answers 1.75 s, so the small buttons are given a start after the
    // last entry's, at 1.5 s.
    const double delay = levelSelectContent_ ? levelSelectContent_->appear() : 0;
    showSmallButtons(delay);
}

void LevelSelectPanel::onStageUnlockAnimationShown(double delay) {
    if (destroyed_) return;
    // The content has already started its frame and entries, so appear() is not called here. The
    // logo plays its intro whatever showLogoAnimation_ says.
    if (gameBackground_) gameBackground_->playLevelSelectIntroAnimations();
    showLogo();
    showSmallButtons(delay);
}

void LevelSelectPanel::showLogo() {
    if (!logoArmature_) return;
    logoArmature_->play("intro");
    if (!tweens_) {
        logoDisplay_->alpha = 1;
        return;
    }
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::None;
    tweens_->to(std::static_pointer_cast<DisplayObject>(logoDisplay_), LOGO_FADE_SECONDS,
                {prop<&DisplayObject::alpha>(1)}, std::move(vars));
}

void LevelSelectPanel::showSmallButtons(double delay) {
    if (optionsButton_) optionsButton_->onStartNewGame(BUTTON_TINT, delay);
    if (gameServicesButton_) gameServicesButton_->onStartNewGame(BUTTON_TINT, delay);
    if (facebookButton_) facebookButton_->onStartNewGame(BUTTON_TINT, delay);
}

void LevelSelectPanel::updateLogic(double dT) {
    BaseGamePanel::updateLogic(dT);
    if (!destroyed_ && butterflyDirector_) butterflyDirector_->update();
}

bool LevelSelectPanel::isShowingDailyChallenges() const {
    return dailyChallengesContent_ && dailyChallengesContent_->visible;
}

void LevelSelectPanel::onDailyChallengeClicked() {
    // Ignored once leaving, when both pages have already been told to close. The small buttons are
    // left as they are by this swap and by the way back.
    if (destroyed_ || exiting_) return;
    if (levelSelectContent_) levelSelectContent_->disappear();
    if (dailyChallengesContent_) dailyChallengesContent_->appear();
}

void LevelSelectPanel::returnToLevelSelect() {
    if (destroyed_ || exiting_) return;
    if (dailyChallengesContent_) dailyChallengesContent_->disappear();
    // Replays the list's intro. The answered delay is dropped, as the small buttons were not taken
    // away.
    if (levelSelectContent_) levelSelectContent_->appear();
}

void LevelSelectPanel::onStageButtonClicked(const std::any& data) {
    // One exit per visit: a second choice while leaving would ask for a second game.
    if (destroyed_ || exiting_) return;
    exiting_ = true;
    // Copied, because the event it belongs to may be gone by the time sendOpenGamePanel() runs.
    exitData_ = data;
    touchable = false;
    services_->playSound(EXIT_SOUND);
    if (levelSelectContent_) levelSelectContent_->disappear(EXIT_CONTENT_DELAY);
    if (dailyChallengesContent_) dailyChallengesContent_->disappear();
    if (butterflyDirector_) butterflyDirector_->disappear();
    if (optionsButton_) optionsButton_->disappear();
    if (gameServicesButton_) gameServicesButton_->disappear();
    if (facebookButton_) facebookButton_->disappear();
    // Both times count from the click. Without an engine the steps run here in this order, so the
    // logo is told to close before the request is sent.
    later(EXIT_GLOW_AT, &LevelSelectPanel::exitGlowAndLogo);
    later(EXIT_OPEN_GAME_AT, &LevelSelectPanel::sendOpenGamePanel);
}

void LevelSelectPanel::exitGlowAndLogo() {
    if (gameBackground_) gameBackground_->hideGlow();
    if (logoArmature_) logoArmature_->play("close");
}

void LevelSelectPanel::sendOpenGamePanel() {
    const auto& bus = managers_.eventBus();
    if (!bus) return;
    // Passes the stage button's data on unchanged. destroy() kills the pending call, so a panel
    // torn down early requests no game.
    events::GameFlowEvent request(events::GameFlowEvent::OPEN_GAME_PANEL, false, exitData_);
    bus->dispatchDisplayEvent(request);
}

void LevelSelectPanel::destroy() {
    if (destroyed_) return;
    // Set first, so handlers and timed steps reached during the teardown return at once.
    destroyed_ = true;
    stageButtonListener_.reset();
    if (tweens_) {
        // later() files its calls under this; the band and logo fades are filed under their
        // display objects and have to be killed separately, before those pointers are reset.
        tweens_->killDelayedCallsTo(this);
        if (logoBackground_) tweens_->killTweensOf(std::static_pointer_cast<DisplayObject>(logoBackground_));
        if (logoDisplay_) tweens_->killTweensOf(std::static_pointer_cast<DisplayObject>(logoDisplay_));
    }
    if (gameBackground_) gameBackground_->destroy();
    gameBackground_.reset();
    // Each set of listeners is cleared before its sender is destroyed, as the lambdas hold a bare
    // this.
    dailyListeners_.clear();
    if (dailyChallengesContent_) dailyChallengesContent_->destroy();
    dailyChallengesContent_.reset();
    contentListeners_.clear();
    if (levelSelectContent_) levelSelectContent_->destroy();
    levelSelectContent_.reset();
    if (butterflyDirector_) butterflyDirector_->destroy();
    butterflyDirector_.reset();
    for (const std::shared_ptr<widgets::SmallAnimatingButton>& button :
         {std::static_pointer_cast<widgets::SmallAnimatingButton>(optionsButton_),
          std::static_pointer_cast<widgets::SmallAnimatingButton>(gameServicesButton_),
          std::static_pointer_cast<widgets::SmallAnimatingButton>(facebookButton_)})
        if (button) button->removeFromParent(true);
    optionsButton_.reset();
    gameServicesButton_.reset();
    facebookButton_.reset();
    if (logoArmature_) logoArmature_->dispose();
    logoArmature_.reset();
    logoDisplay_.reset();
    if (logoBackground_) logoBackground_->removeFromParent(true);
    logoBackground_.reset();
    if (messagingHandler_) messagingHandler_->destroy();
    messagingHandler_.reset();
    exitData_.reset();
    BaseGamePanel::destroy();
}

}  // namespace puzzle::screens::levelselect
