/*
 * Builds the daily challenge page once, hidden, and then shows and hides it through timed fades.
 * initialize() makes the children and wires their listeners. appear() and disappear() each take a
 * new serial_, and the steps they leave for later compare against it, so a step from a superseded
 * call changes nothing. A day picked in the calendar arrives as an event and becomes the goal
 * text, while button presses pass a touch gate and leave as events on the page or the bus.
 * destroy() stops listeners and tweens before it lets go of the children.
 */
#include "puzzle/screens/daily/DailyChallengesContent.hpp"

#include <exception>

#include "core/common/Logger.hpp"
#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/daily/CalendarDaySelector.hpp"
#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::daily {

using core::common::util::StringUtility;
using core::ui::text::VelTextField;
using platform::display::DisplayObject;

namespace {

constexpr std::uint32_t kTextColor = 0xFFFFFF;
constexpr double kTitleFontSize = 24;
constexpr double kTitleWidth = 250;
constexpr double kTitleHeight = 40;
constexpr double kGoalFontSize = 18;
constexpr double kGoalWidth = 270;
constexpr double kGoalHeight = 76;
// Places from the frame's centre, top to bottom; the title stands on the header band.
constexpr double kCalendarY = -118;
// Shared by the info panel and the goal text, so the text stays centred on the panel; move both
// through this value.
constexpr double kInfoY = 12;
constexpr double kLeaderboardY = 112;
constexpr double kBottomRowY = 200;
constexpr double kBottomRowX = 80;
// Fallback place of the title, used until positionElements() finds a header band with a height:
// -0.42 * 530 = -222.6.
constexpr double kTitleShareOfHeight = -0.42;
/// The header picture keeps its upper third clear; the band fills the rest.
constexpr double kBandCentre = 2.0 / 3;
constexpr std::string_view kDelimiterKey = "utility_bigNumber_delimiter";
constexpr std::string_view kGoalPrefix = "dailyChallenge_goal_";
constexpr std::string_view kAmountTag = "AMT";

}  // namespace

// services_ falls back to a fresh GameServices, so the code below uses it without a null check.
// tweens_ is read from services_ and relies on being declared after it in the class. tweens_ may
// be null; fades then finish at once and delays are skipped.
DailyChallengesContent::DailyChallengesContent(const locator::CommonManagers& managers)
    : managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {
    visible = false;
    touchable = false;
}

DailyChallengesContent::~DailyChallengesContent() = default;

// Static, so it works without a page. A missing level, a missing localization manager, a missing
// text or a thrown std::exception each give an empty string; the exception is logged as well.
std::string DailyChallengesContent::goalText(const locator::CommonManagers& managers, const data::LevelData* level) {
    const auto& texts = managers.localizationManager();
    if (level == nullptr || !texts) return {};
    try {
        // A comma stands in when the texts have no delimiter of their own.
        const std::string delimiter = texts->getString(kDelimiterKey, {}, true).value_or(",");
        // The amount has to be defined before the goal text is fetched, because the fetch is what
        // fills the tag in. The definition goes into the shared localization manager, not into
        // this one lookup.
        texts->defineSubstitution(kAmountTag,
                                  utils::GameUtility::addBigIntCommas(level->thresholdValueForGoals(), delimiter));
        return texts->getString(std::string(kGoalPrefix) + level->challengeType(), {}, true).value_or(std::string());
    } catch (const std::exception& error) {
        core::common::Logger::log("Daily page: no goal text", error.what());
        return {};
    }
}

// Wraps a step that will run later, from a tween or timer. The weak pointer is taken when the
// wrapper is made, so the page must already be owned by a shared_ptr; otherwise lock() fails and
// the step never runs.
std::function<void()> DailyChallengesContent::whileAlive(std::function<void()> step) {
    std::weak_ptr<DisplayObject> self = weak_from_this();
    return [this, self, step = std::move(step)] {
        // The locked pointer is tested before destroyed_ is read, since this may dangle once the
        // lock fails. It also keeps the page alive until the step returns.
        const auto alive = self.lock();
        if (alive && !destroyed_ && step) step();
    };
}

// Makes a button at alpha 0, ready for the fade in appear(), and leaves its placing to the caller.
// The action lives inside the listener, so clearing listeners_ drops it too.
std::shared_ptr<widgets::ButtonWithIconAndText> DailyChallengesContent::makeButton(std::string_view backName,
                                                                                   std::string_view iconName,
                                                                                   std::string_view label,
                                                                                   std::function<void()> action) {
    auto button = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
    button->initialize(backName, iconName, services_->text(label));
    button->alpha = 0;
    addChild(button);
    listeners_.add(button->subscribe(
        widgets::ButtonWithIconAndText::TRIGGERED,
        [this, action = std::move(action)](platform::display::Event&) {
            // The gate is checked here as well as through touchable, so a trigger that arrives
            // while the page fades in or out has no effect.
            if (!destroyed_ && takesTouches_ && action) action();
        },
        this));
    return button;
}

// popupBacking_ doubles as the mark that the page is built: a second call returns here, and
// appear() and disappear() test it alone before using the other children.
void DailyChallengesContent::initialize() {
    if (destroyed_ || popupBacking_) return;
    popupBacking_ = std::make_shared<widgets::PopupBacking>(managers_);
    popupBacking_->initialize(FRAME_LIBRARY, BACKING_MOVIE);
    popupBacking_->addHeader(FRAME_LIBRARY, HEADER_MOVIE);
    addChild(popupBacking_);

    // Created now but added to the page further down with the goal text, after the frame, calendar
    // and info panel.
    headerText_ = std::make_shared<VelTextField>(static_cast<int>(kTitleWidth), static_cast<int>(kTitleHeight),
                                                 StringUtility::upperCase(services_->text("game_levelName_flight")),
                                                 constants::FontTypes::MEDIUM, kTitleFontSize, kTextColor);

    calendar_ = std::make_shared<DailyChallengeCalendar>(managers_);
    calendar_->initialize();
    calendar_->y = kCalendarY;
    addChild(calendar_);
    listeners_.add(calendar_->subscribe(
        events::GameFlowEvent::DAILY_CHALLENGE_DAY_SELECTED,
        [this](platform::display::Event& event) {
            // The pointer form of any_cast yields null for a payload of another type instead of
            // throwing, so such an event is ignored, as is a day without a challenge.
            const auto* selected = std::any_cast<DaySelectedData>(&event.data());
            if (selected == nullptr || !selected->challenge) return;
            updateMessageText(selected->challenge->levelData().get());
        },
        this));

    containerArmature_ = std::make_shared<widgets::MirroredDragonBones>(managers_, FRAME_LIBRARY, INFO_MOVIE);
    containerArmature_->y = kInfoY;
    containerArmature_->touchable = false;
    addChild(containerArmature_);

    messageText_ = std::make_shared<VelTextField>(static_cast<int>(kGoalWidth), static_cast<int>(kGoalHeight), "",
                                                  constants::FontTypes::BOOK, kGoalFontSize, kTextColor);
    for (const auto& field : {headerText_, messageText_}) {
        field->setAutoScale(true);
        field->setHAlign("center");
        field->setVAlign("center");
        // With the pivot at half the box, x and y place the middle of the field; x stays 0, the
        // page's centre line.
        field->pivotX = field->boxWidth() / 2;
        field->pivotY = field->boxHeight() / 2;
        field->alpha = 0;
        field->touchable = false;
        addChild(field);
    }
    headerText_->y = kTitleShareOfHeight * HEIGHT;
    messageText_->y = kInfoY;

    leaderboardButton_ = makeButton("blueButton_wide_up", "icon_leaderboard", "dailyChallenge_leaderboard",
                                    [this] { onLeaderboardClicked(); });
    leaderboardButton_->alignElementsHorizontallyDynamic();
    leaderboardButton_->y = kLeaderboardY;
    menuButton_ = makeButton("blueButton_up", "icon_menu", "options_button_back", [this] { onMenuClicked(); });
    menuButton_->x = -kBottomRowX;
    menuButton_->y = kBottomRowY;
    playButton_ = makeButton("orangeButton_up", "icon_play", "button_play", [this] { onPlayClicked(); });
    playButton_->x = kBottomRowX;
    playButton_->y = kBottomRowY;

    visible = false;
    setTakesTouches(false);
    // Must follow the calendar listener and the creation of messageText_: the first goal text
    // comes through that listener, and updateMessageText() drops it if the field does not exist
    // yet.
    calendar_->selectDayByIndex(0);
    positionElements();
}

// Can be called again whenever the content size changes. Children are placed relative to the
// page's centre, so only the page and the title need moving.
void DailyChallengesContent::positionElements() {
    if (destroyed_) return;
    // Used when there is no geometry or either dimension is not positive. It puts the page at x =
    // 0.5 * 480 = 240 and y = 0.55 * 762 = 419.1.
    platform::geom::Point content{480, 762};
    if (const auto& geometry = managers_.screenGeometry();
        geometry && geometry->ContentDimensions.x > 0 && geometry->ContentDimensions.y > 0)
        content = geometry->ContentDimensions;
    x = CENTER_X * content.x;
    y = CENTER_Y * content.y;
    // The title on the header band, where the band is.
    if (popupBacking_ && headerText_ && !popupBacking_->headerArmatures().empty()) {
        // The bounds are asked for in the page's own coordinates, the same space as the title's y.
        // A band from -260 with height 60 puts the title at -260 + 2/3 * 60 = -220. Without a
        // height the title keeps its earlier place.
        const auto band = popupBacking_->headerArmatures().front()->display()->getBounds(this);
        if (band.height > 0) headerText_->y = band.y + kBandCentre * band.height;
    }
}

// A null level leaves the previous goal standing, whereas a level without a text empties the
// field.
void DailyChallengesContent::updateMessageText(const data::LevelData* level) {
    if (!messageText_ || level == nullptr) return;
    messageText_->setText(goalText(managers_, level));
}

// Keeps the two flags in step: touchable is the display object's own, takesTouches_ is what the
// button listeners and the public getter read. Change them only through here once the page is
// built.
void DailyChallengesContent::setTakesTouches(bool on) {
    takesTouches_ = on;
    touchable = on;
}

// Moves alpha to the target over FADE_SECONDS after the delay, then calls done. Without an element
// or a tween engine, done runs before this returns, so callers must have their state ready before
// they call.
void DailyChallengesContent::fade(const std::shared_ptr<DisplayObject>& element, double to, double delay,
                                  std::function<void()> done) {
    if (!element) {
        if (done) done();
        return;
    }
    if (!tweens_) {
        element->alpha = to;
        if (done) done();
        return;
    }
    // Ends a fade still running on the element, so two tweens don't pull its alpha both ways. It
    // has to come before the new tween is made, or it would kill that one too.
    tweens_->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    vars.onComplete = std::move(done);
    tweens_->to(element, FADE_SECONDS, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

// Can interrupt a disappear at any stage: the new serial disowns its last step, a waiting start is
// killed, and each fade replaces the one running on its element.
void DailyChallengesContent::appear() {
    if (destroyed_ || !popupBacking_) return;
    const unsigned serial = ++serial_;
    if (pendingStep_ && tweens_) tweens_->kill(pendingStep_);
    pendingStep_ = {};
    setTakesTouches(false);
    visible = true;
    popupBacking_->appear();
    calendar_->appear();
    containerArmature_->playAnimation(widgets::PopupBacking::INTRO);
    // The title's fade ends at 0.4 + 0.2 = 0.6 s and opens the page to touches. If disappear(1)
    // comes at 0.3 s, the serial has moved on by the time this fade ends, so touches stay off
    // during the wait.
    fade(headerText_, 1, TITLE_AT, whileAlive([this, serial] {
             if (serial == serial_) setTakesTouches(true);
         }));
    fade(messageText_, 1, GOAL_AT, nullptr);
    fade(leaderboardButton_, 1, LEADERBOARD_AT, nullptr);
    fade(menuButton_, 1, BUTTONS_AT, nullptr);
    fade(playButton_, 1, BUTTONS_AT, nullptr);
}

// A repeated call replaces the waiting one, so the delay counts from the latest call. Touches go
// off before the delay, not after it.
void DailyChallengesContent::disappear(double delay) {
    if (destroyed_ || !popupBacking_) return;
    const unsigned serial = ++serial_;
    setTakesTouches(false);
    if (pendingStep_ && tweens_) tweens_->kill(pendingStep_);
    pendingStep_ = {};
    if (delay <= 0 || !tweens_) {
        startDisappear(serial);
        return;
    }
    // Passing this as the target lets killDelayedCallsTo(this) in destroy() find the call.
    pendingStep_ = tweens_->delayedCall(delay, whileAlive([this, serial] {
                                            // The call has fired, so its handle is dropped before
                                            // anything later could try to kill it.
                                            pendingStep_ = {};
                                            startDisappear(serial);
                                        }),
                                        this);
}

// Takes the serial of the disappear() that led here instead of raising it, so an appear() during
// the fade makes the final hiding step void.
void DailyChallengesContent::startDisappear(unsigned serial) {
    popupBacking_->disappear();
    calendar_->disappear();
    containerArmature_->playAnimation(widgets::PopupBacking::CLOSE);
    fade(headerText_, 0, FADE_OUT_AT, nullptr);
    fade(messageText_, 0, FADE_OUT_AT, nullptr);
    fade(leaderboardButton_, 0, FADE_OUT_AT, nullptr);
    fade(menuButton_, 0, FADE_OUT_AT, nullptr);
    // The five fades share one timing and end at 0.1 + 0.2 = 0.3 s, so one of them is enough to
    // carry the hiding. Without a tween engine the page is already invisible when this returns.
    fade(playButton_, 0, FADE_OUT_AT, whileAlive([this, serial] {
             if (serial == serial_) visible = false;
         }));
}

void DailyChallengesContent::onLeaderboardClicked() {
    // Holds the page for the length of the handler, since a receiver of the event may drop the
    // last reference to it.
    const auto keep = weak_from_this().lock();
    services_->playSound(CLICK_SOUND);
    const auto& selected = calendar_ ? calendar_->calendarDaySelected() : nullptr;
    events::GameFlowData data;
    data.type = std::string(DAILY_LEVEL_TYPE);
    // Day 0 is reported when nothing is selected or the selected day has no challenge data.
    data.dayIndex = selected && selected->dailyChallengeData() ? selected->dailyChallengeData()->index() : 0;
    if (const auto& bus = managers_.eventBus()) {
        events::GameFlowEvent event(events::GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, false, data);
        bus->dispatchDisplayEvent(event);
    }
}

void DailyChallengesContent::onMenuClicked() {
    const auto keep = weak_from_this().lock();
    services_->playSound(CLICK_SOUND);
    events::GameFlowEvent event(BACK_EVENT);
    dispatchEvent(event);
}

void DailyChallengesContent::onPlayClicked() {
    const auto keep = weak_from_this().lock();
    services_->playSound(CLICK_SOUND);
    const auto& selected = calendar_ ? calendar_->calendarDaySelected() : nullptr;
    // Stored before the event goes out, so whoever handles it already finds the chosen day in the
    // data manager.
    if (const auto& dm = managers_.dataManager(); dm && selected)
        dm->setCurrentDailyChallengeData(selected->dailyChallengeData());
    events::GameFlowData data;
    data.levelType = std::string(DAILY_LEVEL_TYPE);
    if (const auto& bus = managers_.eventBus()) {
        events::GameEvent event(events::GameEvent::STAGE_BUTTON_CLICKED, data);
        bus->dispatchDisplayEvent(event);
    }
}

// The elements that fade() animates, for destroy() to stop. A new fading element belongs here too,
// or its tween would outlast the page. Entries are null before initialize(), so test each one.
std::vector<std::shared_ptr<DisplayObject>> DailyChallengesContent::faded() const {
    return {headerText_, messageText_, leaderboardButton_, menuButton_, playButton_};
}

void DailyChallengesContent::destroy() {
    if (destroyed_) return;
    // Set first, so a nested call returns at once and wrapped steps and button actions do nothing
    // from here on.
    destroyed_ = true;
    const auto keep = weak_from_this().lock();
    setTakesTouches(false);
    // Cleared before the calendar and buttons are destroyed, so nothing they send while closing
    // down reaches the page.
    listeners_.clear();
    if (tweens_) {
        if (pendingStep_) tweens_->kill(pendingStep_);
        tweens_->killDelayedCallsTo(this);
        for (const auto& element : faded())
            if (element) tweens_->killTweensOf(element.get());
    }
    pendingStep_ = {};
    if (calendar_) calendar_->destroy();
    if (containerArmature_) {
        containerArmature_->destroy();
        containerArmature_->removeFromParent(true);
    }
    for (const auto& button : {leaderboardButton_, menuButton_, playButton_})
        if (button) button->destroy();
    if (popupBacking_) {
        popupBacking_->destroy();
        popupBacking_->removeFromParent(true);
    }
    for (const auto& field : {headerText_, messageText_})
        if (field) field->removeFromParent(true);
    calendar_.reset();
    containerArmature_.reset();
    leaderboardButton_.reset();
    menuButton_.reset();
    playButton_.reset();
    popupBacking_.reset();
    headerText_.reset();
    messageText_.reset();
    // Comes last because the parent may hold the last outside reference; keep carries the page to
    // the end of the function.
    removeFromParent(false);
}

// destroy() returns early if it has already run, so disposing after an explicit destroy() only
// adds the base class's part.
void DailyChallengesContent::dispose() {
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::daily
