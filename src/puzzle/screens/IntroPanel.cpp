/*
 * Runs the title screen as a chain of timed steps. loadAssets() builds the parts and schedules the
 * sting and the logo; the end of the logo, or its absence, leads to fadeInPrompt(), and the
 * finished fade opens the touch gate in allowPress(). A completed touch then starts lift(), whose
 * end sends the close event once. Steps go through later() and tween(), which act at once when
 * there is no tween engine, so the chain still reaches its end.
 */
#include "puzzle/screens/IntroPanel.hpp"

#include <cmath>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/AnalyticsTags.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/constants/ScreenProperties.hpp"
#include "puzzle/constants/Version.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens {

using platform::display::DisplayObject;
using platform::tween::prop;
using puzzle::constants::ScreenProperties;

IntroPanel::IntroPanel(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : BaseGamePanel(context), managers_(managers) {}

// Closed without destroy(): its listeners go with its members, and its timed steps hold it weakly.
IntroPanel::~IntroPanel() = default;

core::panels::panelManager::IPanelManager::PanelFactory IntroPanel::factory(const locator::CommonManagers& managers) {
    // The factory keeps only the address, so the locator must outlive it.
    const auto* locator = &managers;
    return [locator](core::IApplicationContext* context) { return std::make_shared<IntroPanel>(context, *locator); };
}

void IntroPanel::loadAssets() {
    BaseGamePanel::loadAssets();
    // An empty GameServices stands in when the locator has none, so later code can use services_
    // without a null check: its lookups answer null and its tween engine is null.
    services_ = managers_.gameServices() ? managers_.gameServices() : std::make_shared<locator::GameServices>();
    // Must be set before buildElements(), because later() runs a step immediately when tweens_ is
    // null.
    tweens_ = services_->tweens();
    eventBus_ = managers_.eventBus();

    buildElements();
    resizeStageHandler();
    countOpening();
    if (const auto& music = managers_.musicManager()) music->onIntroPanelOpened();
    assetsLoaded();
}

void IntroPanel::buildElements() {
    later(kStingDelay, &IntroPanel::playSting);
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_INTRO_PANEL);

    background_ = services_->image("whiteSquare32", locator::GameServices::MissLine::Scenery);
    if (background_) {
        // The tint turns the white square black; positionElements() stretches it over the
        // background.
        background_->setTint(0x000000);
        background_->smoothing = platform::display::TextureSmoothing::None;
        layers_.at(0)->addChild(background_);
    }

    buildLogo();

    std::string text;
    if (const auto& texts = managers_.localizationManager())
        text = texts->getString(PROMPT_TEXT_KEY).value_or(std::string());
    pressToStartLabel_ =
        std::make_shared<core::ui::text::VelTextField>(static_cast<int>(0.8 * contentWidth()), 100, std::move(text),
                                                       constants::FontTypes::MEDIUM, kPromptFontSize, 0xFFFFFF, false);
    pressToStartLabel_->setHAlign("center");
    pressToStartLabel_->setVAlign("top");
    // With the pivot in the middle of the box, the pulse in renderDisplay() scales the prompt in
    // place and positionElements() can set it by its centre.
    pressToStartLabel_->pivotX = pressToStartLabel_->boxWidth() / 2;
    pressToStartLabel_->pivotY = pressToStartLabel_->boxHeight() / 2;
    pressToStartLabel_->alpha = 0;
    pressToStartLabel_->touchable = false;
    layers_.at(1)->addChild(pressToStartLabel_);

    listeners_.add(subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onDisplayTouch(*touch);
        },
        this));
}

void IntroPanel::buildLogo() {
    logoArmature_ = services_->movie(LOGO_LIBRARY, LOGO_MOVIE, locator::GameServices::MissLine::Scenery);
    if (!logoArmature_) {
        // Without the logo the prompt follows at the time the logo would have started.
        later(kLogoDelay, &IntroPanel::fadeInPrompt);
        return;
    }
    const auto& logo = logoArmature_->display();
    // Bounds are measured in the logo's own space, so they needn't start at zero: an x of -50 and
    // a width of 200 put the pivot at 50.
    const auto bounds = logo->getBounds(logo.get());
    logo->pivotX = bounds.x + bounds.width / 2;
    logo->pivotY = bounds.y + bounds.height / 2;
    logo->setScale(kLogoScale);
    logo->visible = false;
    logoArmature_->stop();
    // Subscribed before anything plays, so that the end of the animation can't be missed.
    logoComplete_ = logo->subscribe(
        platform::skeleton::Armature::COMPLETE, [this](platform::display::Event&) { onLogoAnimationComplete(); }, this);
    layers_.at(1)->addChild(logo);
    later(kLogoDelay, &IntroPanel::showLogo);
}

void IntroPanel::showLogo() {
    if (!logoArmature_) return;
    logoArmature_->display()->visible = true;
    // The logo's first animation is its title sequence; its end releases the prompt.
    const auto& animations = logoArmature_->data().animations;
    // With no animation to play there will be no COMPLETE event, so the handler is called
    // directly; otherwise the prompt would never appear and touches would stay ignored.
    if (animations.empty() || !logoArmature_->play(animations.front().name)) onLogoAnimationComplete();
}

void IntroPanel::positionElements() {
    const auto& geometry = managers_.screenGeometry();
    if (background_) {
        // BackgroundDimensions stays zero until the stage is measured. The design size then stands
        // in, giving 490 x 772 with the margin of 10.
        const bool measured = geometry && geometry->BackgroundDimensions.x > 0;
        background_->setWidth((measured ? geometry->BackgroundDimensions.x : ScreenProperties::ORIGINAL_DIMENSIONS.x) +
                              10);
        background_->setHeight((measured ? geometry->BackgroundDimensions.y : ScreenProperties::ORIGINAL_DIMENSIONS.y) +
                               10);
        background_->x = 0;
        background_->y = 0;
    }
    // Once the lift has begun, its tween owns the logo's y; a layout pass would pull the logo back
    // to its resting place.
    if (logoArmature_ && !lifting_) {
        logoArmature_->display()->x = 0.5 * contentWidth();
        logoArmature_->display()->y = 0.4 * contentHeight();
    }
    if (pressToStartLabel_) {
        pressToStartLabel_->x = 0.5 * contentWidth();
        pressToStartLabel_->y = 0.8 * contentHeight();
    }
}

void IntroPanel::onLogoAnimationComplete() {
    // Dropping the subscription keeps a later COMPLETE from starting the prompt's fade again.
    logoComplete_.reset();
    fadeInPrompt();
}

void IntroPanel::fadeInPrompt() {
    if (destroyed_ || !pressToStartLabel_) return;
    // Presses are allowed only when the fade is done, which also holds back the pulse:
    // renderDisplay() writes the same alpha and would fight the tween.
    tween(pressToStartLabel_, kPromptFadeIn, {prop<&DisplayObject::alpha>(kPromptAlpha)}, platform::tween::kDefaultEase,
          &IntroPanel::allowPress);
}

void IntroPanel::allowPress() {
    allowPressToStart_ = true;
}

void IntroPanel::playSting() {
    services_->playSound(STING_SOUND);
}

// Pulses the prompt while a press is awaited. The wave runs between 0 and 1, so alpha moves
// between 0.75 and 1 and the scale between 0.95 and 1. The counter advances by a fixed step per
// call, so the pace follows the rate of the calls and not elapsed time.
void IntroPanel::renderDisplay(double /*phase*/) {
    if (!allowPressToStart_ || !pressToStartLabel_) return;
    pressToStartLabelCounter_ += kPulseStep;
    const double wave = std::abs(std::cos(pressToStartLabelCounter_));
    pressToStartLabel_->alpha = 0.75 + 0.25 * wave;
    pressToStartLabel_->setScale(0.95 + 0.05 * wave);
}

void IntroPanel::onDisplayTouch(platform::display::TouchEvent& event) {
    // Only a touch that has ended counts, so pressing down or moving does nothing yet.
    if (event.getTouches(this, platform::display::TouchPhase::Ended).empty()) return;
    if (!allowPressToStart_) return;
    services_->playSound(CLICK_SOUND);
    // Closing the gate before the lift makes a second touch harmless and stops the pulse, which
    // would otherwise overwrite the prompt's fade-out.
    allowPressToStart_ = false;
    lift();
}

void IntroPanel::lift() {
    lifting_ = true;
    if (!logoArmature_) {
        // Nothing to lift: the flow still moves on after the lift's time.
        tween(pressToStartLabel_, kPromptFadeOut, {prop<&DisplayObject::alpha>(0)});
        later(kLiftDuration, &IntroPanel::sendCloseIntroPanel);
        return;
    }
    services_->playSound(LIFT_SOUND);
    tween(pressToStartLabel_, kPromptFadeOut, {prop<&DisplayObject::alpha>(0)});
    const auto& logo = logoArmature_->display();
    const auto& data = managers_.dataManager();
    const auto stage0 =
        data && data->levelsData() ? data->levelsData()->getLevelData(constants::LevelTypes::STAGE, 0) : nullptr;
    // The logo fades while it rises unless the first stage level has rounds on record. Missing
    // level data counts as none played: 0 rounds fades it, 3 rounds leaves it opaque.
    if (!stage0 || stage0->numCumulativeRoundsPlayed() <= 0)
        tween(logo, kLiftDuration, {prop<&DisplayObject::alpha>(0)});
    // Only this tween carries the completion step; giving it to the fade would lose the close
    // event whenever the fade is skipped.
    tween(logo, kLiftDuration,
          {prop<&DisplayObject::scaleX>(kLiftScale), prop<&DisplayObject::scaleY>(kLiftScale),
           prop<&DisplayObject::y>(kLiftY * contentHeight())},
          platform::tween::Ease::QuartOut, &IntroPanel::sendCloseIntroPanel);
}

void IntroPanel::sendCloseIntroPanel() {
    if (closeSent_ || destroyed_) return;
    // Set before the dispatch, so a listener that leads back here can't send the event twice.
    closeSent_ = true;
    if (!eventBus_) return;
    events::GameFlowEvent event(events::GameFlowEvent::CLOSE_INTRO_PANEL);
    eventBus_->dispatchDisplayEvent(event);
}

void IntroPanel::countOpening() {
    const auto& data = managers_.dataManager();
    const auto& player = data ? data->playerData() : nullptr;
    if (!player) return;
    // Each opening of the panel counts as a session, and it is saved before the version step so
    // that the count doesn't depend on it.
    player->setNumSessionsPlayedInLifetime(player->numSessionsPlayedInLifetime() + 1);
    player->save();
    // Runs on the first opening under a newer version. Storing the current version afterwards
    // keeps the scores from being synced again at the next opening.
    if (constants::Version::isCurrentVersionNewer(player->previousVersionPlayed())) {
        data->syncUnsubmittedHighScores();
        player->setPreviousVersionPlayed(constants::Version::getAsString());
        player->save();
    }
}

// Runs a step after a delay. The panel must already be owned by a shared_ptr when an engine is
// present, so this can't be called from the constructor. The weak pointer lets the panel go while
// a call is pending, and passing `this` as the target lets destroy() cancel it.
void IntroPanel::later(double seconds, void (IntroPanel::*step)()) {
    if (!tweens_) {
        (this->*step)();
        return;
    }
    std::weak_ptr<IntroPanel> self = std::static_pointer_cast<IntroPanel>(shared_from_this());
    tweens_->delayedCall(
        seconds,
        [self, step] {
            if (auto panel = self.lock(); panel && !panel->destroyed_) ((*panel).*step)();
        },
        this);
}

// Animates the target and then calls `done`, if given. Without an engine the end values are set at
// once and `done` runs before this returns, so callers must have their state ready first. A null
// target ends the call without `done`.
void IntroPanel::tween(const std::shared_ptr<DisplayObject>& target, double duration,
                       std::vector<platform::tween::To<DisplayObject>> properties, platform::tween::Ease ease,
                       void (IntroPanel::*done)()) {
    if (!target) return;
    if (!tweens_) {
        for (const auto& property : properties) property.set(*target, property.value);
        if (done != nullptr) (this->*done)();
        return;
    }
    platform::tween::TweenVars vars;
    vars.ease = ease;
    // Two tweens of the logo run side by side (the fade and the move): neither takes over the other.
    vars.overwrite = platform::tween::Overwrite::None;
    if (done != nullptr) {
        std::weak_ptr<IntroPanel> self = std::static_pointer_cast<IntroPanel>(shared_from_this());
        vars.onComplete = [self, done] {
            // The lock holds the panel until the step returns; a panel already destroyed but still
            // referenced is skipped.
            if (auto panel = self.lock(); panel && !panel->destroyed_) ((*panel).*done)();
        };
    }
    tweens_->to(target, duration, std::move(properties), std::move(vars));
}

double IntroPanel::contentWidth() const {
    const auto& geometry = managers_.screenGeometry();
    return geometry ? geometry->contentWidth() : ScreenProperties::ORIGINAL_DIMENSIONS.x;
}

double IntroPanel::contentHeight() const {
    const auto& geometry = managers_.screenGeometry();
    return geometry ? geometry->contentHeight() : ScreenProperties::ORIGINAL_DIMENSIONS.y;
}

void IntroPanel::destroy() {
    if (destroyed_) return;
    // Set first, so that a repeated call returns early and steps still pending find the panel
    // closed.
    destroyed_ = true;
    allowPressToStart_ = false;
    listeners_.clear();
    logoComplete_.reset();
    // The tweens are looked up by their targets, so they are killed while the label and logo are
    // still held, and before the armature is disposed of.
    if (tweens_) {
        tweens_->killDelayedCallsTo(this);
        if (pressToStartLabel_) tweens_->killTweensOf(pressToStartLabel_);
        if (logoArmature_) tweens_->killTweensOf(logoArmature_->display());
    }
    if (logoArmature_) logoArmature_->dispose();
    logoArmature_.reset();
    background_.reset();
    pressToStartLabel_.reset();
    eventBus_.reset();
    BaseGamePanel::destroy();
}

}  // namespace puzzle::screens
