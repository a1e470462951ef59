/*
 * Runs the rating dialogue as a chain of timed fades, with `phase_` deciding which input counts at
 * each moment. Touches are matched against star rectangles measured once the appear is complete; a
 * released touch on a star fixes the rating and swaps the first pair of buttons for a confirming
 * pair. From there the popup opens the store or feedback page, or just closes. Each fade's
 * completion starts the next step, so a missing picture or tween engine must still complete it.
 * release() ends timers and listeners for both destroy() and dispose().
 */
#include "puzzle/screens/rate/RateGamePopup.hpp"

#include <exception>
#include <numbers>

#include "core/common/Logger.hpp"
#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/touch/MouseCursor.hpp"
#include "core/ui/text/ButtonLabel.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/constants/AnalyticsTags.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::rate {

using platform::display::DisplayObject;
using platform::display::TouchPhase;
using platform::tween::prop;

namespace {

constexpr double kFade = 0.2;
// The appear times are seconds counted from appear(), not from the previous step.
constexpr double kHeaderInAt = 2.0;
constexpr double kStarsInAt = 2.1;
constexpr double kStarInStep = 0.1;
constexpr double kNoInAt = 2.1;
constexpr double kRateInAt = 2.2;
// The filled stars start at 2.3, 2.5, 2.7, 2.9 and 3.1 s and take 0.8 s each, so the last settles
// at 3.9 s, well after touches open at 2.4 s. lightStars() therefore has to cope with stars still
// in flight.
constexpr double kFilledInAt = 2.3;
constexpr double kFilledInStep = 0.2;
constexpr double kFilledInSeconds = 0.8;
constexpr double kFilledFromScale = 1.5;
constexpr double kFilledFromDegrees = 30;
// A fraction of the frame's width, while the gap and the y below are plain units of the popup's
// container.
constexpr double kStarWidth = 0.12;
constexpr double kStarGap = 5;
constexpr double kStarY = -3;

}  // namespace

// `tweens_` is read from `services_`, so the two must stay declared in that order. The locator is
// kept by reference; without game services in it, a fresh GameServices stands in, which keeps
// `services_` non-null throughout the class.
RateGamePopup::RateGamePopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context),
      managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_RATE_GAME_POPUP);
}

// Dropped without destroy(): the listeners go with the members, every timed step holds it weakly.
RateGamePopup::~RateGamePopup() = default;

// A missing localization manager, an unknown key and a throwing lookup all give an empty string,
// so a bad text leaves a blank label and doesn't stop the popup from being built.
std::string RateGamePopup::text(std::string_view key, bool substitutions) const {
    const auto& texts = managers_.localizationManager();
    if (!texts) return {};
    try {
        return texts->getString(key, {}, substitutions).value_or(std::string());
    } catch (const std::exception& error) {
        core::common::Logger::log("RateGamePopup: no text for", key, error.what());
        return {};
    }
}

void RateGamePopup::raiseState(std::int32_t to) const {
    const auto& dm = managers_.dataManager();
    const auto player = dm ? dm->playerData() : nullptr;
    // The state only climbs: a player already at 2 stays there when the popup is built again and
    // raiseState(1) runs, and no save is requested.
    if (!player || player->rateGameState() >= to) return;
    player->setRateGameState(to);
    if (const auto& bus = managers_.eventBus()) bus->dispatchDisplayEventWith(events::GameEvent::REQUEST_SAVE_DATA);
}

void RateGamePopup::buildElements() {
    GamePopup::buildElements();
    raiseState(1);

    // The frame is added before the texts, stars and buttons so that it lies beneath them.
    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, BACKING_MOVIE);
    backing_->addHeader(FRAME_LIBRARY, HEADER_MOVIE, widgets::PopupBacking::DEFAULT_HEADER_OFFSET);
    const double w = backing_->originalDimensions().x;
    const double h = backing_->originalDimensions().y;
    // Multiplied, so a scale set by initialize() is kept. The stretch touches the frame alone,
    // because the other elements are its siblings in the container and not its children.
    backing_->scaleY *= BACKING_STRETCH;
    back_ = backing_;
    popupContainer_->addChild(backing_);

    header_ = std::make_shared<core::ui::text::VelTextField>(
        static_cast<int>(0.8 * w), static_cast<int>(HEADER_HEIGHT),
        core::common::util::StringUtility::upperCase(text("rateGame_text", true)), constants::FontTypes::BOOK,
        HEADER_FONT_SIZE, HEADER_COLOR);
    header_->setHAlign("center");
    header_->setVAlign("center");
    header_->setAutoScale(true);
    // With the pivot in the middle of the box, x and y place the header's centre: for h = 400 it
    // lies at y = -128.
    header_->pivotX = header_->boxWidth() / 2;
    header_->pivotY = header_->boxHeight() / 2;
    header_->y = -0.32 * h;
    header_->alpha = 0;
    header_->touchable = false;
    popupContainer_->addChild(header_);
    // Whatever gets tweened must be listed in `animated_`, since release() stops the tweens of the
    // elements found there.
    animated_.push_back(header_);

    buildStars(w);

    noButton_ = makeTextButton("rateGame_button_no", -0.22 * w, 0.3 * h, [this] { onNo(); });
    rateButton_ = makeTextButton("rateGame_button_rate", 0.22 * w, 0.3 * h, [this] { storeStep(); });
    confirmNoButton_ = makeIconButton("icon_no", "rateGame_button_no", -0.18 * w, 0.31 * h, [this] { onNo(); });
    yesButton_ = makeIconButton("icon_yes", "rateGame_button_yes", 0.18 * w, 0.31 * h, [this] {
        // Indices count from 0, so three stars (index 2) or more lead to the store and one or two
        // to the feedback page.
        if (starIndex_ >= GOOD_STAR_RATING) {
            storeStep();
        } else {
            feedbackStep();
        }
    });

    // One listener on the container serves all the stars: onTouch() finds the star by its
    // rectangle, not by the event's target.
    listeners_.add(popupContainer_->subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this));
    resizeStageHandler();
}

void RateGamePopup::buildStars(double w) {
    for (int i = 0; i < NUM_STARS; ++i) {
        auto empty = services_->image("icon_star", locator::GameServices::MissLine::Scenery);
        auto filled = services_->image("icon_star_filled", locator::GameServices::MissLine::Scenery);
        // The empty star goes in first and so lies under its filled twin at the same spot; hiding
        // the filled one reveals it.
        for (const auto& star : {empty, filled}) {
            if (!star) continue;
            star->alignPivot();
            // The picture's unscaled width is width / scaleX. For w = 500 the target is 60, so a
            // picture 120 wide gets scale 0.5. A zero width would divide by zero and keeps the
            // earlier scale instead.
            if (star->width() > 0) starScale_ = kStarWidth * w / (star->width() / star->scaleX);
            star->setScale(starScale_);
            // The middle star, i = 2, sits at x = 0. With w = 500 the step is 65, giving -130,
            // -65, 0, 65 and 130; the 2 holds for five stars only.
            star->x = (i - 2) * (kStarWidth * w + kStarGap);
            star->y = kStarY;
            star->alpha = 0;
            popupContainer_->addChild(star);
            animated_.push_back(star);
        }
        emptyStars_[i] = std::move(empty);
        filledStars_[i] = std::move(filled);
    }
}

std::shared_ptr<platform::display::Button> RateGamePopup::makeTextButton(std::string_view textKey, double x, double y,
                                                                         std::function<void()> onTriggered) {
    auto face = services_->texture("blueButton2_up", locator::GameServices::MissLine::Scenery);
    // The caller gets null without the face picture, so each use of these two buttons has to allow
    // for it; fade() does.
    if (!face) return nullptr;
    auto button = std::make_shared<platform::display::Button>(face);
    button->initialize();
    core::ui::text::ButtonLabel::addTextToButton(*button,
                                                 core::common::util::StringUtility::upperCase(text(textKey, false)),
                                                 constants::FontTypes::MEDIUM_SMALL);
    // The label scales down to fit the face: the longer locales overflow it at the label's size.
    if (button->numChildren() > 0) {
        // Relies on the label being the last child added; the cast skips the scaling if something
        // else is there.
        if (auto* label =
                dynamic_cast<core::ui::text::VelTextField*>(button->getChildAt(button->numChildren() - 1).get()))
            label->setAutoScale(true);
    }
    button->alignPivot();
    button->setScale(0.4);
    button->x = x;
    button->y = y;
    button->alpha = 0;
    popupContainer_->addChild(button);
    animated_.push_back(button);
    listeners_.add(button->subscribe(
        platform::display::Event::TRIGGERED,
        [this, onTriggered = std::move(onTriggered)](platform::display::Event& event) {
            event.stopPropagation();
            // The first pair answers only in the rating view, so a trigger arriving during a fade
            // or after release() does nothing.
            if (!released_ && phase_ == Phase::Rating) onTriggered();
        },
        this));
    return button;
}

std::shared_ptr<widgets::ButtonWithIconAndText> RateGamePopup::makeIconButton(std::string_view iconName,
                                                                              std::string_view textKey, double x,
                                                                              double y,
                                                                              std::function<void()> onTriggered) {
    auto button = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
    button->initialize("orangeButton_thin_up", iconName, text(textKey, false));
    button->x = x;
    button->y = y;
    button->alpha = 0;
    // This pair lies almost where the first pair does and is added above it, so it stays out of
    // touch handling until showConfirmView() turns it on.
    button->touchable = false;
    popupContainer_->addChild(button);
    animated_.push_back(button);
    listeners_.add(button->subscribe(
        widgets::ButtonWithIconAndText::TRIGGERED,
        [this, onTriggered = std::move(onTriggered)](platform::display::Event&) {
            if (!released_ && phase_ == Phase::Confirming) onTriggered();
        },
        this));
    return button;
}

void RateGamePopup::fade(const std::shared_ptr<DisplayObject>& element, double to, double duration, double delay,
                         std::function<void()> done) {
    if (!element) {
        // A missing element still reports completion, otherwise the step waiting on it would never
        // come.
        if (done) done();
        return;
    }
    if (!tweens_) {  // no engine: the fade ends at once
        element->alpha = to;
        if (done) done();
        return;
    }
    // Earlier tweens are removed by hand, hence Overwrite::None below. Their completion callbacks
    // go with them, so a fade that replaces another also cancels the step that one would have
    // started.
    tweens_->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    vars.onComplete = std::move(done);
    tweens_->to(element, duration, {prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

void RateGamePopup::takeTouches(bool on) {
    touchable = on;
    if (popupContainer_) popupContainer_->touchable = on;
    // With touches off, no later touch would reset the cursor, so the hand is taken away here.
    if (!on) setHandCursor(false);
}

void RateGamePopup::appear() {
    if (released_ || isDisposed()) return;
    phase_ = Phase::Appearing;
    if (scrim_) scrim_->alpha = 0;
    // The scrim catches every touch from now on; the content takes none until the appear is complete.
    if (popupContainer_) popupContainer_->touchable = false;
    // The header is in at 2.0 + 0.2 = 2.2 s, and only then does the base's appear run.
    fade(header_, 1, kFade, kHeaderInAt, whileAlive([this] { GamePopup::appear(); }));
    for (int i = 0; i < NUM_STARS; ++i) fade(emptyStars_[i], 1, kFade, kStarsInAt + kStarInStep * i, nullptr);
    fade(noButton_, 1, kFade, kNoInAt, nullptr);
    if (rateButton_) {
        // This fade ends at 2.2 + 0.2 = 2.4 s, which is TOUCHES_AT; without the button a delayed
        // call keeps the same moment, and without an engine the step runs at once.
        fade(rateButton_, 1, kFade, kRateInAt, whileAlive([this] { onAppearComplete(); }));
    } else if (tweens_) {
        tweens_->delayedCall(TOUCHES_AT, whileAlive([this] { onAppearComplete(); }), this);
    } else {
        onAppearComplete();
    }
    for (int i = 0; i < NUM_STARS; ++i) {
        const auto& star = filledStars_[i];
        if (!star) continue;
        // Each filled star starts half as large again and turned by 30 degrees, about 0.52 rad,
        // still at alpha 0 from buildStars(), so none of this shows before its tween begins.
        star->setScale(kFilledFromScale * starScale_);
        star->rotation = kFilledFromDegrees * std::numbers::pi / 180;
        if (!tweens_) {
            star->setScale(starScale_);
            star->rotation = 0;
            star->alpha = 1;
            continue;
        }
        tweens_->killTweensOf(star.get());
        platform::tween::TweenVars vars;
        vars.delay = kFilledInAt + kFilledInStep * i;
        vars.ease = platform::tween::Ease::BackOut;
        vars.overwrite = platform::tween::Overwrite::None;
        tweens_->to(star, kFilledInSeconds,
                    {prop<&DisplayObject::rotation>(0), prop<&DisplayObject::scaleX>(starScale_),
                     prop<&DisplayObject::scaleY>(starScale_), prop<&DisplayObject::alpha>(1)},
                    std::move(vars));
    }
}

void RateGamePopup::onAppearComplete() {
    // disappear() doesn't cancel the delayed call made in appear(), so a late one must not reopen
    // touches on a closing popup.
    if (phase_ != Phase::Appearing) return;
    phase_ = Phase::Rating;
    starRectangles_.clear();
    for (const auto& star : emptyStars_) {
        if (!star) continue;
        // Measured in stage space to match a touch's globalX and globalY. The empty stars only
        // change alpha while appearing, so the rectangles hold even for those still fading in.
        starRectangles_.push_back(star->getBounds(star->stage()));
    }
    takeTouches(true);
}

int RateGamePopup::starAt(double x, double y) const {
    for (std::size_t i = 0; i < starRectangles_.size(); ++i) {
        const auto& r = starRectangles_[i];
        // Edges count as inside, and a point between two stars belongs to neither.
        if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height) return static_cast<int>(i);
    }
    return -1;
}

void RateGamePopup::setHandCursor(bool on) {
    if (on == handCursor_) return;
    handCursor_ = on;
    core::touch::MouseCursor::set(on ? HAND_CURSOR : "auto");
}

void RateGamePopup::onTouch(platform::display::TouchEvent& event) {
    if (released_ || isDisposed()) return;
    const auto* touch = event.getTouch(popupContainer_.get());
    if (touch == nullptr) {  // the pointer left the content
        setHandCursor(false);
        return;
    }
    const int k = starAt(touch->globalX, touch->globalY);
    if (phase_ == Phase::Rating || phase_ == Phase::Confirming) setHandCursor(k >= 0);
    // Past this point the rating can still change; once chosen it is fixed for the life of the
    // popup.
    if (phase_ != Phase::Rating || ratingChosen_) return;
    switch (touch->phase) {
        case TouchPhase::Began:
        case TouchPhase::Hover:
        case TouchPhase::Moved:
            // Off the stars nothing changes, so the last preview stays lit when the pointer moves
            // away.
            if (k >= 0) lightStars(k);
            break;
        case TouchPhase::Ended:
            // Lifting off the stars chooses nothing, so a player can slide away from a star to
            // avoid rating.
            if (k >= 0) chooseRating(k);
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void RateGamePopup::lightStars(int upTo) {
    starIndex_ = upTo;
    for (int i = 0; i < NUM_STARS; ++i) {
        const auto& star = filledStars_[i];
        if (!star) continue;
        // The star may still be flying in, so its tween is stopped and its final look set
        // directly; otherwise the tween would go on changing it. Index 3 shows the filled stars 0
        // to 3 and hides the last.
        if (tweens_) tweens_->killTweensOf(star.get());
        star->setScale(starScale_);
        star->rotation = 0;
        star->alpha = 1;
        star->visible = i <= upTo;
    }
}

void RateGamePopup::chooseRating(int k) {
    ratingChosen_ = true;
    starIndex_ = k;
    // Leaving the rating view at once shuts out the first pair's triggers and further star touches
    // while the fades run.
    phase_ = Phase::Switching;
    takeTouches(false);
    for (const auto& button : {noButton_, rateButton_}) {
        std::weak_ptr<platform::display::Button> held = button;
        fade(button, 0, kFade, 0.05, whileAlive([held] {
                 if (const auto b = held.lock()) b->visible = false;
             }));
    }
    // The buttons are gone at 0.25 s and the header at 0.35 s, so the confirming view starts with
    // the first pair already hidden and the header's text changes unseen.
    fade(header_, 0, kFade, 0.15, whileAlive([this] { showConfirmView(); }));
}

void RateGamePopup::showConfirmView() {
    if (phase_ != Phase::Switching) return;
    if (header_)
        header_->setText(
            text(starIndex_ >= GOOD_STAR_RATING ? "rateGame_submitStoreRating" : "rateGame_shareFeedback", true));
    fade(header_, 1, kFade, 0, nullptr);
    fade(confirmNoButton_, 1, kFade, 0.1, nullptr);
    fade(yesButton_, 1, kFade, 0.1, whileAlive([this] {
             if (phase_ != Phase::Switching) return;
             phase_ = Phase::Confirming;
             takeTouches(true);
             // makeIconButton() never returns null, unlike makeTextButton(), so neither button is
             // checked.
             confirmNoButton_->touchable = true;
             yesButton_->touchable = true;
         }));
}

void RateGamePopup::storeStep() {
    // Reached from RATE without a star, or from YES after a good rating. disappear() at the end
    // moves the phase on, so a second press can't open the store twice.
    if (phase_ != Phase::Rating && phase_ != Phase::Confirming) return;
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_GAME_STORE_PAGE_FROM_RATE_GAME_POPUP);
    raiseState(2);
    std::string language;
    std::string region;
    if (const auto& texts = managers_.localizationManager()) {
        const std::string& current = texts->currentLanguage();
        const auto dash = current.find('-');
        // "en-US" splits into "en" and "US"; without a dash the whole string is the language and
        // the region stays empty.
        language = current.substr(0, dash);
        if (dash != std::string::npos) region = current.substr(dash + 1);
    }
    utils::GameUtility::openLink(managers_.runtime(),
                                 constants::PlatformProperties::getGameStoreLink(language, region));
    disappear();
}

void RateGamePopup::feedbackStep() {
    if (phase_ != Phase::Confirming) return;
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_FEEDBACK_PAGE_FROM_RATE_GAME_POPUP);
    raiseState(2);
    const std::string& link = constants::PlatformProperties::GameFeedbackLink();
    // An empty link only leaves a log line, and the popup closes just the same.
    if (link.empty()) {
        core::common::Logger::log(std::string(NO_FEEDBACK_LINK_LINE));
    } else {
        utils::GameUtility::openLink(managers_.runtime(), link);
    }
    disappear();
}

// Serves both NO buttons. It raises no state, so the player stays at 1, or at 2 if that was
// reached before.
void RateGamePopup::onNo() {
    disappear();
}

void RateGamePopup::disappear() {
    // May be called from any view, even halfway through the appear; only a repeat or a released
    // popup is turned away.
    if (released_ || isDisposed() || phase_ == Phase::Disappearing) return;
    phase_ = Phase::Disappearing;
    takeTouches(false);
    for (const auto& button :
         std::initializer_list<std::shared_ptr<DisplayObject>>{noButton_, rateButton_, confirmNoButton_, yesButton_})
        fade(button, 0, kFade, 0.05, nullptr);
    for (int i = 0; i < NUM_STARS; ++i) {
        fade(emptyStars_[i], 0, kFade, 0.15, nullptr);
        fade(filledStars_[i], 0, kFade, 0.15, nullptr);
    }
    // Ends at 0.25 + 0.2 = 0.45 s, after the other fades, which are done by 0.35 s. Replacing the
    // header's tween also drops a pending base appear or confirming view.
    fade(header_, 0, kFade, 0.25, whileAlive([this] { GamePopup::disappear(); }));
}

void RateGamePopup::release() {
    if (released_) return;
    // Set before the teardown, so a repeat call returns early and handlers that check it do
    // nothing; destroy() after dispose() is thus allowed.
    released_ = true;
    listeners_.clear();
    setHandCursor(false);
    if (tweens_) {
        tweens_->killDelayedCallsTo(this);
        // Has to precede clearing `animated_`, the only list of what may still be moving.
        for (const auto& element : animated_) tweens_->killTweensOf(element.get());
    }
    for (const auto& button : {confirmNoButton_, yesButton_})
        if (button) button->destroy();
    animated_.clear();
}

void RateGamePopup::destroy() {
    // Comes first because it destroys the icon buttons through the pointers dropped below.
    release();
    header_.reset();
    noButton_.reset();
    rateButton_.reset();
    confirmNoButton_.reset();
    yesButton_.reset();
    emptyStars_ = {};
    filledStars_ = {};
    backing_.reset();
    GamePopup::destroy();
}

void RateGamePopup::dispose() {
    // The header, buttons and stars stay referenced here and go with the object, whereas destroy()
    // drops them at once.
    release();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::rate
