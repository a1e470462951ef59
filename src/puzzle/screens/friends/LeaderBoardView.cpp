/*
 * Builds the leaderboard's frame, tabs and buttons, and fills a list with the board for one mode
 * and one time frame. A tab tap changes currentKey_ or currentTimeFrame_, empties the list and
 * calls requestBoard(), which asks the communicator or waits on the bus until it is ready. The
 * answer reaches onBoard(), which creates or refills the list and lets alignButtons() place the
 * buttons by the number of rows. At most one answer is awaited at a time, held in pending_. Call
 * initialize() before appear(), and hold the view in a shared_ptr, as its callbacks and closing
 * fade rely on that.
 */
#include "puzzle/screens/friends/LeaderBoardView.hpp"

#include <algorithm>

#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "core/ui/tileList/VelOrientationType.hpp"
#include "core/ui/tileList/VelScroller.hpp"
#include "platform/display/Button.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/friends/LeaderboardTimeFrameTab.hpp"
#include "puzzle/screens/friends/LeaderboardTypeTab.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRenderer.hpp"
#include "puzzle/screens/friends/rows/LeaderboardRows.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"

namespace puzzle::screens::friends {

using core::ui::tileList::VelOrientationType;
using core::ui::tileList::VelTileList;
using platform::display::DisplayObject;
using widgets::ButtonWithIconAndText;
using MissLine = locator::GameServices::MissLine;

namespace {

// Positions are in unscaled units: those of the tabs are inside tabContainer_, the others inside
// the view itself.
constexpr double kMessageX = 12;
constexpr double kMessageY = 716;
constexpr double kMessageFontSize = 40;
constexpr double kTabX = 119;
constexpr double kTabStep = 229;
constexpr double kTabY = 70;
constexpr double kTimeTabX = 10;
constexpr double kTimeTabY = 169;
constexpr double kTimeTabOverlap = 6;
constexpr double kThumbX = 877;
constexpr double kThumbTop = 265;
constexpr double kThumbBottom = 1032;
constexpr double kButtonX = 468;
constexpr double kBackScale = 2.5;
constexpr double kBackDownScale = 2.3;
constexpr double kRecommendScale = 3;
constexpr double kRecommendDownScale = 2.8;
constexpr double kAppearSeconds = 1;
constexpr double kDisappearSeconds = 0.5;

/// The tab index of a tab movie or board key; -1 for neither.
int tabIndexOf(std::string_view key) {
    // Both names of a mode give the same index, because tabs report their movie while callers pass
    // board keys: "popup_lb_modeButton_pillar" and "caterpillar" both give 1.
    for (std::size_t i = 0; i < LeaderBoardView::TAB_MOVIES.size(); ++i)
        if (key == LeaderBoardView::TAB_MOVIES[i] || key == LeaderBoardView::LEADERBOARD_KEYS[i])
            return static_cast<int>(i);
    return -1;
}

}  // namespace

LeaderBoardView::LeaderBoardView(const locator::CommonManagers& managers,
                                 std::shared_ptr<services::social::INetworkCommunicator> communicator)
    : managers_(managers), communicator_(std::move(communicator)) {
    // The engine is held weakly, so the view does not keep it alive. Without services the pointer
    // stays empty and fade() sets the alpha directly.
    if (const auto& services = managers_.gameServices()) tweens_ = services->tweens();
}

// Dropped without destroy(): the board answer holds the view weakly, the listeners go with the members.
LeaderBoardView::~LeaderBoardView() {
    // After destroy() both pointers are empty and nothing is left to withdraw.
    if (pending_ && communicator_) communicator_->removeLoadingLeaderboardCallback(pending_);
}

std::string LeaderBoardView::text(std::string_view key, bool upperCase) const {
    const auto& services = managers_.gameServices();
    std::string value = services ? services->text(key) : std::string();
    return upperCase ? core::common::util::StringUtility::upperCase(value) : value;
}

void LeaderBoardView::initialize() {
    // listContainer_ is made even when the frame's movie is missing, so a second call returns here
    // in that case too.
    if (destroyed_ || backing_ || listContainer_) return;
    buildBacking();
    buildMessage();
    buildTabs();
    buildThumb();
    buildButtons();
    alignButtons();
}

void LeaderBoardView::buildBacking() {
    listContainer_ = std::make_shared<platform::display::Sprite>();
    tabContainer_ = std::make_shared<platform::display::Sprite>();
    if (const auto& services = managers_.gameServices())
        backing_ = services->movie(LIBRARY, BACKING_MOVIE, MissLine::Scenery);
    // Without the movie the frame's width and height stay 0. The tabs then keep their natural size
    // and the buttons are placed from the view's origin.
    if (!backing_) {
        addChild(listContainer_);
        addChild(tabContainer_);
        return;
    }
    backing_->play("normal");
    const auto& display = backing_->display();
    addChild(display);
    // Measured before the containers are attached, so tabs and rows cannot enlarge the result.
    // Adding the offset gives the far edge from the origin: x 10 with width 900 gives 910.
    const auto bounds = display->getBounds(display.get());
    backingWidth_ = bounds.x + bounds.width;
    backingHeight_ = bounds.y + bounds.height;
    // Without the bones the containers still show, at the frame's origin.
    if (!backing_->replaceDisplay("tilelist_container", listContainer_)) display->addChild(listContainer_);
    if (!backing_->replaceDisplay("tab_container", tabContainer_)) display->addChild(tabContainer_);
}

void LeaderBoardView::buildMessage() {
    if (const auto& services = managers_.gameServices())
        message_ = services->movie(LIBRARY, MESSAGE_MOVIE, MissLine::Scenery);
    if (!message_) return;
    message_->play("normal");
    const auto& display = message_->display();
    display->x = kMessageX;
    display->y = kMessageY;
    const auto bounds = display->getBounds(display.get());
    const double width = bounds.x + bounds.width;
    const double height = bounds.y + bounds.height;
    const std::array<std::pair<std::string_view, double>, 2> lines = {
        {{"facebook_invite_comment", 0.25}, {"facebook_invite_suggestion", 0.55}}};
    // Each box is 0.3 of the height and centred on its share of it. At a height of 400 the boxes
    // are 120 high around 100 and 220, so they cover 40 to 160 and 160 to 280 and meet without
    // overlapping.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto field = std::make_shared<core::ui::text::VelTextField>(
            static_cast<int>(width), static_cast<int>(height * 0.3), text(lines[i].first, false),
            constants::FontTypes::MEDIUM, kMessageFontSize, 0xFFFFFF);
        field->setHAlign("center");
        field->setVAlign("center");
        field->pivotX = field->boxWidth() / 2;
        field->pivotY = field->boxHeight() / 2;
        field->x = width * 0.5;
        field->y = height * lines[i].second;
        field->touchable = false;
        display->addChild(field);
        messageLines_[i] = std::move(field);
    }
    addChild(display);
}

void LeaderBoardView::buildTabs() {
    for (std::size_t i = 0; i < typeTabs_.size(); ++i) {
        auto tab = std::make_shared<LeaderboardTypeTab>(managers_, std::string(TAB_MOVIES[i]), static_cast<int>(i),
                                                        COLOR_BY_LB_TYPE[i],
                                                        [this](const std::string& key) { onTypeTab(key); });
        // The four tabs land at 119, 348, 577 and 806.
        tab->x = kTabX + kTabStep * static_cast<double>(i);
        tab->y = kTabY;
        tabContainer_->addChild(tab);
        typeTabs_[i] = std::move(tab);
    }
    // Each time-frame tab takes half the frame less 4. With a frame 900 wide that is 446, and the
    // second tab starts at 10 + 446 - 6 = 450, slightly over the first. Without a frame the value
    // is negative and the resize below is skipped.
    const double tabWidth = backingWidth_ * 0.5 - 4;
    for (std::size_t i = 0; i < timeFrameTabs_.size(); ++i) {
        auto tab = std::make_shared<LeaderboardTimeFrameTab>(managers_, std::string(i == 0 ? ALL_TIME : WEEK),
                                                             static_cast<int>(i),
                                                             [this](const std::string& key) { onTimeFrameTab(key); });
        if (tab->width() > 0 && tabWidth > 0) {
            tab->setWidth(tabWidth);
            tab->scaleY = tab->scaleX;
        }
        tab->y = kTimeTabY;
        tab->x = i == 0 ? kTimeTabX : timeFrameTabs_[0]->x + timeFrameTabs_[0]->width() - kTimeTabOverlap;
        tabContainer_->addChild(tab);
        timeFrameTabs_[i] = std::move(tab);
    }
}

void LeaderBoardView::buildThumb() {
    const auto& services = managers_.gameServices();
    auto texture = services ? services->texture(THUMB, MissLine::Scenery) : nullptr;
    if (!texture) return;
    thumb_ = std::make_shared<platform::display::Button>(texture);
    thumb_->initialize();
    // Hidden until there is something to scroll; makeList() places it and hands it to the
    // scroller.
    thumb_->visible = false;
    addChild(thumb_);
}

void LeaderBoardView::buildButtons() {
    const auto make = [this](std::string_view face, std::string_view icon, std::string_view key, double scale,
                             double downScale, std::string_view event) {
        auto button = std::make_shared<ButtonWithIconAndText>(managers_);
        button->initialize(face, icon, text(key, true));
        button->setScale(scale);
        button->setButtonUpScale(scale);
        button->setButtonDownScale(downScale);
        // The buttons start transparent and become visible through the fade in appear().
        button->alpha = 0;
        addChild(button);
        buttonListeners_.add(button->subscribe(
            ButtonWithIconAndText::TRIGGERED,
            [this, event](platform::display::Event&) {
                if (destroyed_) return;
                // A listener may close the popup and drop its reference to the view, so this one
                // keeps the view alive until the dispatch returns. The captured event name is a
                // view of a static constant and cannot dangle.
                const auto keep = weak_from_this().lock();
                dispatchEventWith(event);
            },
            this));
        return button;
    };
    backButton_ = make("blueButton_up", "icon_back", "options_button_back", kBackScale, kBackDownScale, EVENT_BACK);
    recommendButton_ = make("facebookButton_wide_up", "icon_services_facebook", "facebook_recommend", kRecommendScale,
                            kRecommendDownScale, EVENT_INVITE);
    recommendButton_->alignElementsHorizontallyDynamic();
}

// Brings the target's alpha to the given value, at once when no engine is left, so a part never
// stays stuck at its starting alpha.
void LeaderBoardView::fade(const std::shared_ptr<DisplayObject>& target, double to, double seconds) {
    if (!target) return;
    const auto engine = tweens_.lock();
    if (!engine) {
        target->alpha = to;
        return;
    }
    // An earlier fade is stopped first; otherwise closing during the one-second fade-in would
    // leave two tweens writing the same alpha. With that done, the new tween needs no overwrite
    // mode.
    engine->killTweensOf(target.get());
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::None;
    engine->to(target, seconds, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

void LeaderBoardView::appear(std::string_view currentLBKey) {
    if (destroyed_) return;
    if (!currentLBKey.empty()) currentKey_ = std::string(currentLBKey);
    if (backing_) backing_->play("intro");
    fade(recommendButton_, 1, kAppearSeconds);
    fade(backButton_, 1, kAppearSeconds);
    if (list_) {
        list_->alpha = 0;
        fade(list_, 1, kAppearSeconds);
    }
    // An unknown key gives -1: no mode tab is highlighted and the time-frame tabs keep their
    // colours, but the board is still requested under that key.
    const int current = tabIndexOf(currentKey_);
    for (const auto& tab : typeTabs_) {
        if (tab->index() == current) {
            tab->highlight(true);
        } else {
            tab->appear();
        }
    }
    if (current >= 0) colourTimeFrameTabs(static_cast<std::size_t>(current));
    for (const auto& tab : timeFrameTabs_) {
        const bool chosen = tab->key() == currentTimeFrame_;
        tab->highlight(chosen);
        if (!chosen) tab->appear();
    }
    // Requested last, because a cached board is answered inside the call and builds the list at
    // once.
    requestBoard();
}

void LeaderBoardView::disappear() {
    if (destroyed_) return;
    fade(recommendButton_, 0, kDisappearSeconds);
    fade(backButton_, 0, kDisappearSeconds);
    fade(list_, 0, kDisappearSeconds);
    for (const auto& tab : typeTabs_) tab->disappear();
    for (const auto& tab : timeFrameTabs_) tab->disappear();
    if (backing_) backing_->play("close");
    if (message_ && messageShown_) message_->play("close");
    // The whole view fades along with its parts. shared_from_this() throws unless a shared_ptr
    // owns the view.
    fade(std::static_pointer_cast<DisplayObject>(shared_from_this()), 0, kDisappearSeconds);
}

void LeaderBoardView::selectType(std::string_view key) {
    const int index = tabIndexOf(key);
    // Either name is turned into the movie name, since onTypeTab() compares it with the tabs' own
    // keys.
    if (index >= 0) onTypeTab(std::string(TAB_MOVIES[static_cast<std::size_t>(index)]));
}

void LeaderBoardView::selectTimeFrame(std::string_view key) {
    if (key == ALL_TIME || key == WEEK) onTimeFrameTab(std::string(key));
}

void LeaderBoardView::colourTimeFrameTabs(std::size_t typeIndex) {
    for (const auto& tab : timeFrameTabs_) {
        tab->setColor(COLOR_BY_LB_TYPE[typeIndex]);
        tab->setTextColor(TEXT_COLOR_BY_LB_TYPE[typeIndex]);
    }
}

void LeaderBoardView::onTypeTab(const std::string& movieKey) {
    if (destroyed_) return;
    const int index = tabIndexOf(movieKey);
    if (index < 0) return;
    // Highlighting comes before the check for a change, so a tap on the chosen tab restores the
    // tab states without loading the same board again.
    for (const auto& tab : typeTabs_) tab->highlight(tab->key() == movieKey);
    colourTimeFrameTabs(static_cast<std::size_t>(index));
    const std::string key(LEADERBOARD_KEYS[static_cast<std::size_t>(index)]);
    if (key == currentKey_) return;
    currentKey_ = key;
    // The old rows go before the request, so they do not stand under the new tab while the answer
    // is awaited. The message and buttons keep their places until the answer reaches
    // alignButtons().
    emptyList();
    requestBoard();
}

void LeaderBoardView::onTimeFrameTab(const std::string& key) {
    if (destroyed_) return;
    for (const auto& tab : timeFrameTabs_) tab->highlight(tab->key() == key);
    // As with the mode tabs, choosing the current time frame only refreshes the highlights.
    if (key == currentTimeFrame_) return;
    currentTimeFrame_ = key;
    emptyList();
    requestBoard();
}

void LeaderBoardView::emptyList() {
    if (!list_) return;
    // Only the rows are dropped. The list object stays, and onBoard() gives it new rows instead of
    // building another.
    rows_.reset();
    list_->setDataProvider(nullptr);
}

void LeaderBoardView::requestBoard() {
    if (destroyed_) return;
    // Withdrawing the earlier handler keeps a slow answer for the previous tab from replacing the
    // board of the tab chosen since.
    if (pending_ && communicator_) communicator_->removeLoadingLeaderboardCallback(pending_);
    pending_.reset();
    if (!communicator_) return;
    if (communicator_->isFbLeaderBoardCommunicatorReady()) {
        std::weak_ptr<DisplayObject> self = weak_from_this();
        pending_ = services::social::INetworkCommunicator::makeHandler(
            [this, self](std::shared_ptr<services::social::LeaderboardData> board) {
                // The weak pointer is checked before any member is read, as the answer may come
                // after the view is gone. The lock then keeps the view alive while onBoard() runs
                // and notifies its layout listener.
                if (const auto alive = self.lock(); alive && !destroyed_) onBoard(std::move(board));
            });
        // A copy: a cached board is answered inside the call, and the answer may start the next request.
        const auto handler = pending_;
        communicator_->loadLeaderboardDataById(currentKey_, handler, true, currentTimeFrame_);
        return;
    }
    // One listener is enough however many tabs are tapped while waiting: when the notice comes,
    // requestBoard() reads the key and time frame current at that moment. It stays subscribed
    // until destroy().
    if (readyListener_) return;
    const auto& bus = managers_.eventBus();
    if (!bus) return;
    readyListener_ =
        bus->subscribeDisplay(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                              core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event&) {
                                  if (!destroyed_) requestBoard();
                              }));
}

void LeaderBoardView::onBoard(std::shared_ptr<services::social::LeaderboardData> board) {
    board_ = std::move(board);
    // rows_ is set before the branch, since makeList() and alignButtons() both read it.
    rows_ = rows::LeaderboardRows::fromBoard(board_);
    if (!list_) {
        makeList();
    } else {
        list_->setDataProvider(rows_);
        list_->initialize();
    }
    alignButtons();
}

void LeaderBoardView::makeList() {
    list_ =
        std::make_shared<VelTileList>(managers_.appContext().get(), rows::LeaderboardItemRenderer::factory(managers_),
                                      NUM_ROWS, NUM_COLS, TILE_WIDTH, TILE_HEIGHT);
    // Rows and orientation are set before initialize(), the same order in which a refill gives the
    // list its rows and then initializes it.
    list_->setDataProvider(rows_);
    list_->setOrientation(VelOrientationType::VERTICAL);
    list_->initialize();
    listContainer_->addChild(list_);
    if (thumb_) {
        thumb_->x = kThumbX;
        thumb_->y = kThumbTop;
        scroller_ = std::make_shared<core::ui::tileList::VelScroller>();
        scroller_->setOrientation(VelOrientationType::VERTICAL);
        // The thumb's range runs from 265 to 1032, a travel of 767, starting at the top where it
        // was just placed.
        scroller_->initialize(thumb_, kThumbTop, kThumbBottom);
        list_->setScroller(scroller_);
    }
    // As the last child, RECOMMEND is drawn over the thumb and over the frame, whose lower part it
    // overlaps while the message shows.
    if (recommendButton_) setChildIndex(recommendButton_.get(), numChildren() - 1);
}

std::size_t LeaderBoardView::rowCount() const {
    return rows_ ? rows_->size() : 0;
}

bool LeaderBoardView::isMessageShown() const {
    return messageShown_;
}

// Chooses between two layouts by row count: up to 3 rows show the message with RECOMMEND over the
// frame's lower edge, 4 or more hide it and put both buttons below. Before the first answer the
// count is 0, so the short layout applies.
void LeaderBoardView::alignButtons() {
    const double backingY = backing_ ? backing_->display()->y : 0;
    messageShown_ = rowCount() < FULL_LIST_ROWS;
    if (message_) message_->display()->visible = messageShown_;
    if (!recommendButton_ || !backButton_) return;
    recommendButton_->x = kButtonX;
    backButton_->x = kButtonX;
    if (messageShown_) {
        // With a frame 1200 high at y 0, RECOMMEND 200 high and BACK 160 high, this gives 1030 for
        // RECOMMEND and 1310 for BACK.
        recommendButton_->y = backingY + backingHeight_ - recommendButton_->height() * 0.85;
        backButton_->y = backingHeight_ + backButton_->height() * 0.5 + 30;
    } else {
        // With the same sizes RECOMMEND goes to 1400 and BACK to 1680, so the view grows downwards
        // and its owner has to fit it again.
        recommendButton_->y = backingHeight_ + recommendButton_->height();
        backButton_->y = recommendButton_->y + recommendButton_->height() + backButton_->height() * 0.5;
    }
    // Sent after both buttons have moved, so a listener that measures the view gets its final
    // size.
    dispatchEventWith(EVENT_LAYOUT);
}

void LeaderBoardView::destroy() {
    if (destroyed_) return;
    // Set before any part is released, so a tap, answer or ready notice arriving during the
    // teardown returns early.
    destroyed_ = true;
    if (pending_ && communicator_) communicator_->removeLoadingLeaderboardCallback(pending_);
    pending_.reset();
    readyListener_.reset();
    buttonListeners_.clear();
    if (const auto engine = tweens_.lock()) {
        // Stops the fade of the view itself, started by disappear(). The parts' fades are stopped
        // next, while their pointers still identify the targets.
        engine->killTweensOf(this);
        for (const DisplayObject* part :
             {static_cast<const DisplayObject*>(recommendButton_.get()),
              static_cast<const DisplayObject*>(backButton_.get()), static_cast<const DisplayObject*>(list_.get())})
            if (part != nullptr) engine->killTweensOf(part);
    }
    // The entries are null when initialize() was never called, and destroy() must work then too.
    for (auto& tab : typeTabs_)
        if (tab) tab->destroy();
    for (auto& tab : timeFrameTabs_)
        if (tab) tab->destroy();
    if (list_) list_->destroy();
    if (scroller_) scroller_->destroy();
    if (backButton_) backButton_->destroy();
    if (recommendButton_) recommendButton_->destroy();
    if (backing_) backing_->dispose();
    if (message_) message_->dispose();
    // Runs after the parts have closed themselves down, and disposes the children still attached,
    // such as the thumb. The references are dropped only afterwards.
    removeChildren(true);
    typeTabs_ = {};
    timeFrameTabs_ = {};
    list_.reset();
    scroller_.reset();
    thumb_.reset();
    backButton_.reset();
    recommendButton_.reset();
    backing_.reset();
    message_.reset();
    messageLines_ = {};
    listContainer_.reset();
    tabContainer_.reset();
    board_.reset();
    rows_.reset();
    // With the communicator gone, the destructor has no request left to withdraw.
    communicator_.reset();
    // Leaving the parent comes last, because it gives up the container's hold on the view and no
    // member is touched after it.
    removeFromParent();
}

}  // namespace puzzle::screens::friends
