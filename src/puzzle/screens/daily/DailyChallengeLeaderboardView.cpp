/*
 * Shows the friends' rows of one daily challenge's board under a calendar that picks the day. A
 * picked day becomes the board key; the communicator is asked for that board, and its page is
 * turned into rows for a tile list that is created with the first page. The row count then decides
 * whether the invite message shows and where the two buttons stand. initialize() must come before
 * appear(), which starts the first load. One handler serves every request, so dropping it before a
 * new load keeps an older day's page from replacing a newer one.
 */
#include "puzzle/screens/daily/DailyChallengeLeaderboardView.hpp"

#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "core/ui/tileList/VelOrientationType.hpp"
#include "core/ui/tileList/VelScroller.hpp"
#include "core/ui/tileList/VelTileList.hpp"
#include "platform/display/Button.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRenderer.hpp"
#include "puzzle/screens/friends/rows/LeaderboardRows.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::daily {

using core::ui::text::VelTextField;
using core::ui::tileList::VelOrientationType;
using core::ui::tileList::VelScroller;
using core::ui::tileList::VelTileList;
using platform::display::DisplayObject;
using services::social::INetworkCommunicator;
using services::social::LeaderboardData;

namespace {

// Places from the frame's centre, in view units (the frame's panel is 320 x 316).
constexpr double kFrameHalfWidth = 160;
constexpr double kFrameHalfHeight = 158;
// -158 - 8 = -166, just above the frame's top edge.
constexpr double kTabY = -kFrameHalfHeight - 8;
/// Between the tab's top and the calendar's date line.
constexpr double kCalendarBottom = -kFrameHalfHeight - 27;
constexpr double kListLeft = -150;
// Centres the six rows on the frame: 6 * 150 * 0.33 = 297 high, so from -148.5 to 148.5, inside
// the frame's 158 on either side.
constexpr double kListTop = -DailyChallengeLeaderboardView::NUM_ROWS * DailyChallengeLeaderboardView::TILE_HEIGHT *
                            DailyChallengeLeaderboardView::LIST_SCALE / 2;
/// The rank column of a row, in row units.
constexpr double kRankColumn = 170;
// Just right of the rows, which end at -150 + 860 * 0.33 = 133.8.
constexpr double kScrollDividerX = 138;
constexpr double kThumbX = 142;
constexpr double kMessageY = kFrameHalfHeight + 78;
// The 66-high text box is centred here, at 203, so it covers 170 to 236, below the frame's foot at
// 158.
constexpr double kMessageTextY = kFrameHalfHeight + 45;
constexpr double kMessageTextWidth = 280;
constexpr double kMessageTextHeight = 66;
constexpr double kMessageFontSize = 20;
/// RECOMMEND in the message's lower part, or in the message's place when it is hidden; BACK under it.
constexpr double kRecommendWithMessageY = kFrameHalfHeight + 108;
constexpr double kRecommendAloneY = kFrameHalfHeight + 52;
constexpr double kBackBelow = 72;
/// The foot of BACK's face below its centre.
constexpr double kButtonHalfHeight = 33;
constexpr std::uint32_t kTextColor = 0xFFFFFF;

}  // namespace

// tweens_ is read from services_, which works because services_ is declared before it; members are
// initialised in declaration order.
DailyChallengeLeaderboardView::DailyChallengeLeaderboardView(const locator::CommonManagers& managers,
                                                             std::shared_ptr<INetworkCommunicator> communicator)
    : managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      communicator_(std::move(communicator)) {
    // An answer handler that does nothing, so that handler_ is set from the start. The real one
    // needs weak_from_this(), which is still empty during construction.
    handler_ = INetworkCommunicator::makeHandler([](std::shared_ptr<LeaderboardData>) {});
}

DailyChallengeLeaderboardView::~DailyChallengeLeaderboardView() = default;

void DailyChallengeLeaderboardView::initialize() {
    // calendar_ doubles as the mark that the parts are built, so a second call does not add them
    // twice.
    if (destroyed_ || calendar_) return;
    // The answer holds the view weakly: a page after destroy() reaches nothing.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // The view must already be owned by a shared_ptr here; otherwise the weak pointer is empty and
    // each page is dropped. The locked pointer also keeps the view alive while the page is
    // handled.
    handler_ = INetworkCommunicator::makeHandler([this, self](std::shared_ptr<LeaderboardData> page) {
        const auto alive = self.lock();
        if (alive && !destroyed_) onGetLeaderboard(std::move(page));
    });

    // The frame with the list area.
    backingTab_ = std::make_shared<widgets::MirroredDragonBones>(managers_, LIBRARY, TAB_MOVIE);
    backingTab_->y = kTabY;
    backingFrame_ = std::make_shared<widgets::MirroredDragonBones>(managers_, LIBRARY, FRAME_MOVIE);
    // The frame is added first so that the tab is drawn over it.
    for (const auto& part : {backingFrame_, backingTab_}) {
        part->touchable = false;
        addChild(part);
    }
    tileListContainer_ = std::make_shared<platform::display::Sprite>();
    tileListContainer_->x = kListLeft;
    tileListContainer_->y = kListTop;
    tileListContainer_->scaleX = LIST_SCALE;
    tileListContainer_->scaleY = LIST_SCALE;
    addChild(tileListContainer_);
    rankDividerArmature_ = services_->movie(LIBRARY, DIVIDER_MOVIE, locator::GameServices::MissLine::Scenery);
    scrollbarDividerArmature_ = services_->movie(LIBRARY, DIVIDER_MOVIE, locator::GameServices::MissLine::Scenery);
    const double dividerX[] = {kListLeft + kRankColumn * LIST_SCALE, kScrollDividerX};
    int at = 0;
    for (const auto& divider : {rankDividerArmature_, scrollbarDividerArmature_}) {
        // The index moves on before the null check, so a missing rank divider does not hand its
        // place to the scrollbar's: that one still stands at 138.
        const double x = dividerX[at++];
        if (!divider) continue;
        divider->play(widgets::MirroredDragonBones::NORMAL);
        divider->display()->x = x;
        divider->display()->scaleX = widgets::MirroredDragonBones::COPY_SCALE;
        divider->display()->scaleY = widgets::MirroredDragonBones::COPY_SCALE;
        divider->display()->touchable = false;
        addChild(divider->display());
    }
    if (const auto thumb = services_->texture(THUMB_TEXTURE, locator::GameServices::MissLine::Scenery)) {
        scrollerButton_ = std::make_shared<platform::display::Button>(thumb);
        scrollerButton_->initialize();
        scrollerButton_->x = kThumbX;
        scrollerButton_->y = SCROLLER_YPOS_START;
        // Hidden until there is a list to scroll; makeList() hands it to the scroller.
        scrollerButton_->visible = false;
        scrollerButton_->alpha = 0;
        addChild(scrollerButton_);
    }

    calendar_ = std::make_shared<DailyChallengeCalendar>(managers_);
    calendar_->initialize();
    // The distance from the calendar's origin to the foot of its date line: half of what remains
    // without header and date line, plus the date line. For a calendar 100 high with a header of
    // 20 and a date line of 16 it is 32 + 16 = 48, so y is -185 - 48 = -233. The top is then -233
    // - 32 - 20 = -285, which agrees with contentTop().
    const double dateFoot =
        (calendar_->calendarHeight() - DailyChallengeCalendar::HEADER_HEIGHT - DailyChallengeCalendar::DATE_HEIGHT) /
            2 +
        DailyChallengeCalendar::DATE_HEIGHT;
    calendar_->y = kCalendarBottom - dateFoot;
    addChild(calendar_);
    listeners_.add(calendar_->subscribe(
        events::GameFlowEvent::DAILY_CHALLENGE_DAY_SELECTED,
        [this](platform::display::Event& event) { onDaySelected(event); }, this));

    // The message for a short board.
    messageArmature_ = std::make_shared<widgets::MirroredDragonBones>(managers_, LIBRARY, MESSAGE_MOVIE);
    messageArmature_->y = kMessageY;
    messageArmature_->touchable = false;
    addChild(messageArmature_);
    messageText_ = std::make_shared<VelTextField>(
        static_cast<int>(kMessageTextWidth), static_cast<int>(kMessageTextHeight),
        services_->text("facebook_invite_comment") + "\n\n" + services_->text("facebook_invite_suggestion"),
        constants::FontTypes::MEDIUM, kMessageFontSize, kTextColor);
    messageText_->setAutoScale(true);
    messageText_->setHAlign("center");
    messageText_->setVAlign("center");
    messageText_->pivotX = messageText_->boxWidth() / 2;
    messageText_->pivotY = messageText_->boxHeight() / 2;
    messageText_->y = kMessageTextY;
    messageText_->touchable = false;
    addChild(messageText_);

    // The buttons.
    const auto makeButton = [this](std::string_view back, std::string_view icon, std::string_view label,
                                   std::string_view event) {
        // The buttons start transparent and are faded in by appear(). The click handler keeps the
        // event name as a string_view, so callers must pass text that outlives the button, as the
        // class constants do.
        auto button = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
        button->initialize(back, icon, services_->text(label));
        button->alpha = 0;
        addChild(button);
        listeners_.add(button->subscribe(
            widgets::ButtonWithIconAndText::TRIGGERED,
            [this, event](platform::display::Event&) {
                if (!destroyed_) send(event);
            },
            this));
        return button;
    };
    recommendButton_ =
        makeButton("facebookButton_wide_up", "icon_services_facebook", "facebook_recommend", EVENT_INVITE);
    recommendButton_->alignElementsHorizontallyDynamic();
    backButton_ = makeButton("blueButton_up", "icon_back", "options_button_back", EVENT_BACK);
    // There are no rows yet, so this lays the buttons out for a short board, with the message
    // showing.
    alignUI();
}

// With a calendar 100 high this is -185 - 100 = -285; without one it is the calendar's foot, -185.
double DailyChallengeLeaderboardView::contentTop() const {
    const double calendarHeight = calendar_ ? calendar_->calendarHeight() : 0;
    return kCalendarBottom - calendarHeight;
}

// Always reckoned with the message in place, even when it is hidden, so the size does not change
// with the number of rows and the popup's fit stays valid when a page arrives. The foot is 266 +
// 72 + 33 = 371; with a top of -285 the height is 656.
double DailyChallengeLeaderboardView::contentHeight() const {
    return kRecommendWithMessageY + kBackBelow + kButtonHalfHeight - contentTop();
}

double DailyChallengeLeaderboardView::contentWidth() const {
    return 2 * kFrameHalfWidth;
}

void DailyChallengeLeaderboardView::send(std::string_view type) {
    // A listener may let go of the last reference to the view; this one keeps it alive until the
    // dispatch has returned.
    const auto keep = weak_from_this().lock();
    dispatchEventWith(type);
}

void DailyChallengeLeaderboardView::onDaySelected(platform::display::Event& event) {
    if (destroyed_) return;
    const auto* selected = std::any_cast<DaySelectedData>(&event.data());
    // Data of another type, or a day without a challenge, leaves the current board as it is.
    if (selected == nullptr || !selected->challenge) return;
    const std::string key = std::string(BOARD_PREFIX) + selected->challenge->leaderboardSuffix();
    // Picking the day already shown neither clears the rows nor loads again.
    if (key == currentLeaderboardID_) return;
    currentLeaderboardID_ = key;
    // With a list on screen the old day's rows are cleared at once, so they do not stand under the
    // new date while its page loads. With no rows the message comes back until then. If neither
    // branch applies, appear() has not asked for anything yet and will use the stored key.
    if (tileListView_) {
        dataProvider_ = std::make_shared<std::vector<std::any>>();
        tileListView_->setDataProvider(dataProvider_);
        tileListView_->initialize();
        alignUI();
        initializeLeaderboard(currentLeaderboardID_);
    } else if (requested_) {
        // Before the first page: the earlier day's answer is dropped and this day asked for at once.
        initializeLeaderboard(currentLeaderboardID_);
    }
}

void DailyChallengeLeaderboardView::initializeLeaderboard(const std::string& key) {
    if (destroyed_) return;
    // Set even without a communicator: it records that a board is wanted, which is what
    // onDaySelected() checks while there is no list.
    requested_ = true;
    if (!communicator_) return;
    // Must come before the new request, or a slow answer for the previous board could still arrive
    // and fill the list with the wrong day.
    communicator_->removeLoadingLeaderboardCallback(handler_);
    if (communicator_->isFbLeaderBoardCommunicatorReady()) {
        communicator_->loadLeaderboardDataById(key, handler_, false, TIME_FRAME);
        return;
    }
    const auto& bus = managers_.eventBus();
    // One listener is enough however often this is called while waiting. It reads
    // currentLeaderboardID_ when it fires, so the day picked last is the one loaded.
    if (readyListener_ || !bus) return;
    readyListener_ = bus->subscribeDisplay(INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                           core::eventbus::IVelEventBus::DisplayCallback(
                                               [this](platform::display::Event&) { onCommunicatorReady(); }));
}

void DailyChallengeLeaderboardView::onCommunicatorReady() {
    if (destroyed_ || !communicator_) return;
    // A request may have been made directly since the listener was added; dropping it first leaves
    // one pending answer.
    communicator_->removeLoadingLeaderboardCallback(handler_);
    communicator_->loadLeaderboardDataById(currentLeaderboardID_, handler_, false, TIME_FRAME);
}

void DailyChallengeLeaderboardView::onGetLeaderboard(std::shared_ptr<LeaderboardData> page) {
    leaderboardData_ = std::move(page);
    dataProvider_ = friends::rows::LeaderboardRows::fromBoard(leaderboardData_);
    // alignUI() reads the size without a null check, so a page that yields no rows must become an
    // empty vector.
    if (!dataProvider_) dataProvider_ = std::make_shared<std::vector<std::any>>();
    // The list is made with the first page and reused for later ones, which only swap the rows and
    // initialise it again.
    if (!tileListView_) {
        makeList();
    } else {
        tileListView_->setDataProvider(dataProvider_);
        tileListView_->initialize();
    }
    alignUI();
}

// Called once, from onGetLeaderboard(), after dataProvider_ is set. Sizes are in row units; the
// container's scale brings the 860 x 150 cells down to about 284 x 50.
void DailyChallengeLeaderboardView::makeList() {
    tileListView_ =
        std::make_shared<VelTileList>(managers_.appContext().get(), friends::rows::LeaderboardItemRenderer::factory(managers_),
                                      NUM_ROWS, NUM_COLS, TILE_WIDTH, TILE_HEIGHT);
    tileListView_->setOrientation(VelOrientationType::VERTICAL);
    tileListView_->setDataProvider(dataProvider_);
    tileListView_->initialize();
    tileListContainer_->addChild(tileListView_);
    scroller_ = std::make_shared<VelScroller>();
    scroller_->setOrientation(VelOrientationType::VERTICAL);
    // When the thumb's texture was missing there is no handle, and the scroller is passed to the
    // list without one.
    if (scrollerButton_) {
        scroller_->initialize(scrollerButton_, SCROLLER_YPOS_START, SCROLLER_YPOS_END);
        scrollerButton_->alpha = 1;
    }
    tileListView_->setScroller(scroller_);
}

void DailyChallengeLeaderboardView::setMessageShown(bool shown) {
    // Only a real change goes on, so the intro is not replayed for each page of a short board. The
    // flag starts as true to match the freshly built message; appear() plays that first intro
    // itself.
    if (shown == messageShown_) return;
    messageShown_ = shown;
    if (messageArmature_) {
        messageArmature_->visible = shown;
        if (shown) messageArmature_->playAnimation(widgets::PopupBacking::INTRO);
    }
    if (messageText_) messageText_->visible = shown;
}

void DailyChallengeLeaderboardView::alignUI() {
    // recommendButton_ stands for all the parts used below. It is null before initialize() has
    // made it and after destroy().
    if (destroyed_ || !recommendButton_) return;
    // Three rows show the message and put the buttons at 266 and 338; four hide it and move them
    // up to 210 and 282.
    const bool shortBoard = dataProvider_->size() < MIN_ROWS_WITHOUT_MESSAGE;
    setMessageShown(shortBoard);
    recommendButton_->y = shortBoard ? kRecommendWithMessageY : kRecommendAloneY;
    backButton_->y = recommendButton_->y + kBackBelow;
}

void DailyChallengeLeaderboardView::fade(const std::shared_ptr<DisplayObject>& element, double to, double seconds) {
    if (!element) return;
    // Without a tween engine the element jumps straight to its final alpha, so the buttons still
    // become visible.
    if (!tweens_) {
        element->alpha = to;
        return;
    }
    // An earlier fade has to stop first, or closing during the fade-in would leave two tweens
    // pulling alpha in opposite directions. As this is done by hand, the new tween needs no
    // overwrite mode.
    tweens_->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::None;
    tweens_->to(element, seconds, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

// Entries can be null, such as the thumb without its texture, so callers check each one. The list
// joins only once a page has created it.
std::vector<std::shared_ptr<DisplayObject>> DailyChallengeLeaderboardView::faded() const {
    std::vector<std::shared_ptr<DisplayObject>> elements{recommendButton_, backButton_, scrollerButton_};
    if (tileListView_) elements.push_back(tileListView_);
    return elements;
}

void DailyChallengeLeaderboardView::appear() {
    // A non-null calendar_ means initialize() has run, so the frame, tab and message below are
    // used without checks.
    if (destroyed_ || !calendar_) return;
    calendar_->appear();
    for (const auto& part : {backingFrame_, backingTab_}) part->playAnimation(widgets::PopupBacking::INTRO);
    for (const auto& divider : {rankDividerArmature_, scrollbarDividerArmature_})
        if (divider) divider->play(widgets::PopupBacking::INTRO);
    if (messageShown_) messageArmature_->playAnimation(widgets::PopupBacking::INTRO);
    for (const auto& element : faded()) {
        if (!element) continue;
        // Starts from transparent even if the view was shown before.
        element->alpha = 0;
        fade(element, 1, FADE_IN_SECONDS);
    }
    // Until a day has been picked the key is the bare prefix "flight", and that board is asked
    // for.
    initializeLeaderboard(currentLeaderboardID_);
    alignUI();
}

void DailyChallengeLeaderboardView::disappear() {
    if (destroyed_ || !calendar_) return;
    // The pending request is not cancelled here; a page that arrives during the fade is still
    // handled, until destroy() drops the handler.
    for (const auto& element : faded()) fade(element, 0, FADE_OUT_SECONDS);
    calendar_->disappear();
    for (const auto& part : {backingFrame_, backingTab_}) part->playAnimation(widgets::PopupBacking::CLOSE);
    for (const auto& divider : {rankDividerArmature_, scrollbarDividerArmature_})
        if (divider) divider->play(widgets::PopupBacking::CLOSE);
    if (messageShown_) messageArmature_->playAnimation(widgets::PopupBacking::CLOSE);
}

void DailyChallengeLeaderboardView::destroy() {
    if (destroyed_) return;
    // Set first, so that callbacks reached during the teardown return at once.
    destroyed_ = true;
    // Detaching from the parent at the end may release the last outside reference; this one keeps
    // the members valid until the function returns.
    const auto keep = weak_from_this().lock();
    // Has to run while the members are still set, because faded() collects the elements from them.
    if (tweens_)
        for (const auto& element : faded())
            if (element) tweens_->killTweensOf(element.get());
    if (communicator_ && handler_) communicator_->removeLoadingLeaderboardCallback(handler_);
    readyListener_.reset();
    listeners_.clear();
    if (tileListView_) {
        tileListView_->destroy();
        tileListView_->removeFromParent(true);
    }
    if (scroller_) scroller_->destroy();
    for (const auto& part : {backingFrame_, backingTab_, messageArmature_})
        if (part) {
            part->destroy();
            part->removeFromParent(true);
        }
    for (const auto& divider : {rankDividerArmature_, scrollbarDividerArmature_})
        if (divider) {
            // Only detached, not disposed with the removal, because the armature it belongs to is
            // disposed on the next line.
            divider->display()->removeFromParent(false);
            divider->dispose();
        }
    if (calendar_) calendar_->destroy();
    for (const auto& button : {recommendButton_, backButton_})
        if (button) button->destroy();
    if (scrollerButton_) scrollerButton_->removeFromParent(true);
    if (messageText_) messageText_->removeFromParent(true);
    tileListView_.reset();
    scroller_.reset();
    scrollerButton_.reset();
    backingFrame_.reset();
    backingTab_.reset();
    messageArmature_.reset();
    rankDividerArmature_.reset();
    scrollbarDividerArmature_.reset();
    calendar_.reset();
    recommendButton_.reset();
    backButton_.reset();
    messageText_.reset();
    tileListContainer_.reset();
    removeFromParent(false);
}

void DailyChallengeLeaderboardView::dispose() {
    // Goes first so the parts are taken down before the base class; after an earlier destroy() it
    // does nothing.
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::daily
