/*
 * Gives popup pages their elements, fades and services. addText() and addButton() make transparent
 * children and record them in elements_; fadeIn() brings the given ones to full alpha and later
 * opens the page for touches, while fadeOut() closes it at once and reports when one chosen
 * element is gone. Callbacks pass through whileAlive(), so a step that comes due after destroy()
 * does nothing. takesTouches_ gates the button presses, and touchesAt_ holds the pending opening
 * so that a newer fade can cancel it.
 */
#include "puzzle/screens/options/FadingContent.hpp"

#include <exception>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::options {

using platform::display::DisplayObject;

// Without the locator's services an own GameServices stands in, so playClick() can use services_
// without a check. tweens_ may still be null, and the fades handle that case.
FadingContent::FadingContent(const locator::CommonManagers& managers)
    : managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {
    // Closed to touches until the first fadeIn() opens the page.
    touchable = false;
}

// Dropped without destroy(): the listeners go with the members, the fades hold the page weakly.
FadingContent::~FadingContent() = default;

// The page must already be owned by a shared_ptr when this is called, so not in a constructor:
// otherwise the weak pointer is empty and the step does not run. The lock also keeps the page
// alive during the step, even if the step drops the last other owner.
std::function<void()> FadingContent::whileAlive(std::function<void()> step) {
    std::weak_ptr<DisplayObject> self = weak_from_this();
    return [this, self, step = std::move(step)] {
        const auto alive = self.lock();
        if (alive && !destroyed_ && step) step();
    };
}

void FadingContent::fade(const std::shared_ptr<DisplayObject>& element, double to, double duration, double delay,
                         std::function<void()> onComplete) {
    if (!element) return;
    if (!tweens_) {  // no engine: the fade ends at once
        element->alpha = to;
        if (onComplete) onComplete();
        return;
    }
    // Earlier tweens of the element are removed by hand, so two fades cannot pull its alpha in
    // different directions. That is why the new tween can go in with Overwrite::None.
    tweens_->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    vars.onComplete = std::move(onComplete);
    tweens_->to(element, duration, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

void FadingContent::fadeIn(double duration, const std::vector<Step>& steps, double touchesAt,
                           std::function<void()> onShown) {
    if (destroyed_) return;
    // Also cancels the opening left from an earlier fadeIn(), which would otherwise take touches
    // too soon.
    stopTakingTouches();
    for (const Step& step : steps) fade(step.element, 1, duration, step.delay, nullptr);
    auto open = whileAlive([this, onShown = std::move(onShown)] {
        // The handle is dropped before onShown runs: if onShown starts a fadeOut(), there is no
        // longer a handle to kill for the call that is just running.
        touchesAt_ = {};
        takesTouches_ = true;
        touchable = true;
        if (onShown) onShown();
    });
    // Without an engine the elements are already at full alpha, so the page opens within this call
    // and touchesAt is ignored.
    if (!tweens_) {
        open();
        return;
    }
    // Keyed to the page, so that destroy() can remove it with killDelayedCallsTo(this).
    touchesAt_ = tweens_->delayedCall(touchesAt, std::move(open), this);
}

void FadingContent::fadeOut(double duration, const std::vector<Step>& steps,
                            const std::shared_ptr<DisplayObject>& endsWith, std::function<void()> onComplete) {
    if (destroyed_) return;
    // Presses are refused from the start of the fade, and an opening still pending from fadeIn()
    // is dropped, so the page cannot take touches again halfway out.
    stopTakingTouches();
    auto done = whileAlive(std::move(onComplete));
    bool carried = false;
    for (const Step& step : steps) {
        // "last" marks the step that carries the end callback, not the final one in the list. With
        // steps A, B, C and endsWith B, done goes with B while C may still be fading. carried
        // keeps it from being handed out twice.
        const bool last = step.element == endsWith && !carried;
        carried = carried || last;
        fade(step.element, 0, duration, step.delay, last ? done : nullptr);
    }
    // No step has the element, so no fade would report the end; without this call the caller would
    // go on waiting.
    if (!carried) done();
}

void FadingContent::stopTakingTouches() {
    takesTouches_ = false;
    touchable = false;
    // Killing needs both a pending call and an engine; the handle is emptied either way, so
    // repeated calls are harmless.
    if (touchesAt_ && tweens_) tweens_->kill(touchesAt_);
    touchesAt_ = {};
}

// Falls back to an empty string in three cases: no localization manager, no value for the key, or
// an exception, which is logged. A missing text therefore leaves a blank field and does not stop
// the page from being built.
std::string FadingContent::text(std::string_view key, bool substitutions) const {
    const auto& texts = managers_.localizationManager();
    if (!texts) return {};
    try {
        return texts->getString(key, {}, substitutions).value_or(std::string());
    } catch (const std::exception& error) {
        core::common::Logger::log("Popup page: no text for", key, error.what());
        return {};
    }
}

std::shared_ptr<core::ui::text::VelTextField> FadingContent::addText(double width, double height, std::string value,
                                                                     const std::string& font, double fontSize,
                                                                     std::uint32_t color, double x, double y) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height),
                                                                std::move(value), font, fontSize, color);
    field->setHAlign("center");
    field->setVAlign("center");
    // Taken from the field's own box and not from the width passed in, which loses its fraction in
    // the cast: 235.9 becomes 235, so the middle is 117.5.
    field->pivotX = field->boxWidth() / 2;
    field->pivotY = field->boxHeight() / 2;
    field->x = x;
    field->y = y;
    field->alpha = 0;
    field->touchable = false;
    addChild(field);
    // Recorded so that destroy() can end the element's fades.
    elements_.push_back(field);
    return field;
}

std::shared_ptr<widgets::ButtonWithIconAndText> FadingContent::addButton(std::string_view backName,
                                                                         std::string_view iconName,
                                                                         std::string_view label, double x, double y,
                                                                         std::function<void()> onTriggered) {
    auto button = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
    button->initialize(backName, iconName, label);
    button->x = x;
    button->y = y;
    button->alpha = 0;
    addChild(button);
    // A press that began before the page stopped taking touches still ends on the button: it is let go.
    buttonListeners_.add(button->subscribe(
        widgets::ButtonWithIconAndText::TRIGGERED,
        [this, onTriggered = std::move(onTriggered)](platform::display::Event&) {
            if (!destroyed_ && takesTouches_ && onTriggered) onTriggered();
        },
        this));
    // Kept in both lists: buttons_ for the destroy() call each button needs, elements_ for ending
    // its fades.
    buttons_.push_back(button);
    elements_.push_back(button);
    return button;
}

void FadingContent::playClick() const {
    services_->playSound(CLICK_SOUND);
}

void FadingContent::signal(std::string_view type) {
    events::GameFlowEvent event(type);
    dispatchEvent(event);
}

// Without a bus the event is dropped silently.
void FadingContent::sendOnBus(std::string_view type) const {
    const auto& bus = managers_.eventBus();
    if (!bus) return;
    events::GameFlowEvent event(type);
    bus->dispatchDisplayEvent(event);
}

void FadingContent::pageView(std::string_view name) const {
    if (const auto& analytics = managers_.analyticsManager()) analytics->pageView(name);
}

// Without a sound manager the answer is false, the same as for sound switched on.
bool FadingContent::isSoundMuted() const {
    const auto& sounds = managers_.soundManager();
    return sounds && sounds->isSoundTypeMuted(SOUND_TYPE);
}

// The state is read back after the switch, so what is stored and returned is what the manager
// reports. From sound on, the type is muted and 1 is saved; the next call saves 0. Without a
// manager nothing is switched, and 0 is saved and false returned.
bool FadingContent::toggleSound() const {
    const auto& sounds = managers_.soundManager();
    if (sounds) sounds->muteSoundType(SOUND_TYPE, !sounds->isSoundTypeMuted(SOUND_TYPE));
    const bool muted = isSoundMuted();
    if (const auto& storage = managers_.storageManager())
        storage->saveData(data::SaveDataKeys::IS_MUTED, std::int32_t{muted ? 1 : 0});
    return muted;
}

// The flag goes up first, so a second call returns and callbacks reached during the teardown find
// the page destroyed.
void FadingContent::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    stopTakingTouches();
    buttonListeners_.clear();
    if (tweens_) {
        tweens_->killDelayedCallsTo(this);
        // Must run before elements_ is cleared, because the list is what tells which tweens belong
        // to the page.
        for (const auto& element : elements_) tweens_->killTweensOf(element.get());
    }
    for (const auto& button : buttons_) button->destroy();
    buttons_.clear();
    elements_.clear();
    // Comes last: the parent may hold the last reference to the page, so no member is used after
    // this.
    removeFromParent(true);
}

}  // namespace puzzle::screens::options
