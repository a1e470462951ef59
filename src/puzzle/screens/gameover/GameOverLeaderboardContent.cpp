/*
 * Builds and runs the leaderboard block of the game-over popup. initialize() lays out frame, level
 * name and buttons, then either asks for a friends page or adds a sign-in message; the page
 * arrives through a handler and buildEntries() turns it into the lines that chooseLines() picks.
 * appear() and disappear() drive the movies, entries and fades, and a delayed hide() ends the
 * closing. Both late sign-ins meet in onLateLogin(), and destroy() cuts every callback before it
 * takes the children apart. The object must be owned by a shared_ptr before initialize() runs,
 * because its callbacks rely on weak_from_this().
 */
#include "puzzle/screens/gameover/GameOverLeaderboardContent.hpp"

#include <algorithm>
#include <cmath>

#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/gameover/GameOverLeaderboardEntry.hpp"
#include "puzzle/screens/gameover/GameOverLeaderboardRankUp.hpp"
#include "puzzle/screens/gameover/Labels.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "services/gameservices/IGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "services/social/LeaderboardData.hpp"

namespace puzzle::screens::gameover {

using platform::display::DisplayObject;
using widgets::ButtonWithIconAndText;

namespace {

constexpr double kMovieScale = 0.33;
constexpr double kButtonsY = 67;

}  // namespace

// Works on pointers into rows and changes only copies of score and rank, so the input stays
// untouched. The result has one line when no other playing friend is in the page, otherwise two.
std::vector<GameOverLeaderboardContent::Line> GameOverLeaderboardContent::chooseLines(const std::vector<Row>& rows,
                                                                                      double playScore,
                                                                                      double storedBest,
                                                                                      const std::string& me) {
    const Row* mine = nullptr;
    const Row* rival = nullptr;
    // Until the player's row is met, each playing friend replaces the one before, so the nearest
    // one above remains. For A, B, player, C the loop stops at the player with B; for player, C, D
    // it stops at C. Without a player row it runs to the end and keeps the last playing friend.
    for (const Row& row : rows) {
        if (!row.isPlayApp) continue;
        if (row.isMine) {
            mine = &row;
        } else {
            rival = &row;
        }
        if (mine != nullptr && rival != nullptr) break;
    }
    // Stands in for a missing player row. It is declared at function level because mine may point
    // to it until the lines are built.
    const Row madeUp{true, true, me, -1, storedBest};
    if (mine == nullptr) mine = &madeUp;
    double shownScore = mine->score;
    std::int32_t shownRank = mine->rank;
    // The rank changes only when this play beats the row's score and also passes the rival. With
    // 400 in the row, a rival at 500 and a play of 450, the line shows 450 with its old rank; a
    // play of 500 only ties and leaves the rank as well.
    if (shownScore < playScore) {
        shownScore = playScore;
        if (rival != nullptr && rival->score < shownScore) shownRank = rival->rank - 1;
    }
    std::vector<Line> lines;
    if (rival != nullptr) lines.push_back({rival->fullName, rival->rank, rival->score, false});
    // The player's line goes first, so that on equal scores it stays on top.
    lines.insert(lines.begin(), Line{mine->fullName, shownRank, shownScore, true});
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.score > b.score; });
    return lines;
}

// Without game services there is no tween engine; fade() then sets the alpha directly and
// disappear() hides at once.
GameOverLeaderboardContent::GameOverLeaderboardContent(const locator::CommonManagers& managers)
    : managers_(managers), tweens_(managers.gameServices() ? managers.gameServices()->tweens() : nullptr) {
    visible = false;
}

// Dropped without destroy(): the page callback and every tween hold it weakly.
GameOverLeaderboardContent::~GameOverLeaderboardContent() = default;

// A true answer also means that the communicator exists, which initialize() relies on when it
// calls it without a further check.
bool GameOverLeaderboardContent::isConnectedToFacebook() const {
    const auto& social = managers_.networkCommunicator();
    return social && social->isFBLogged() && social->isFbLeaderBoardCommunicatorReady();
}

bool GameOverLeaderboardContent::isSignedIn() const {
    const auto& services = managers_.gameServicesManager();
    return services && services->isSignedIn();
}

// The flag is the sign-in state of the service behind the button: true gives the text for viewing
// a board, false the one for connecting.
std::string GameOverLeaderboardContent::buttonText(bool test) const {
    return localText(managers_, test ? "gameOver_button_viewLeaderboard" : "gameOver_button_connectNow", false);
}

// Meant to run once per object: each call adds a new set of children and listeners.
void GameOverLeaderboardContent::initialize() {
    const auto& dm = managers_.dataManager();
    const auto level = dm ? dm->currentLevelData() : nullptr;
    const auto left = addMovie("popup_endgame_leaderboard_L", kMovieScale, 0);
    if (left) frame_.push_back(left);
    // The negative x scale mirrors this half, so the two movies face each other around x = 0.
    if (auto right = addMovie("popup_endgame_leaderboard", -kMovieScale, 0)) frame_.push_back(std::move(right));
    // Measured after addMovie() has scaled the movie. Label and entry widths derive from it: at
    // 200 the level name gets 300 and an entry 170. It stays 0 when the left movie is missing.
    if (left) frameWidth_ = left->display()->width();
    const double fw = frameWidth_;

    levelName_ = makeLabel(
        1.5 * fw, 15, core::common::util::StringUtility::upperCase(level ? level->playerFacingName() : std::string()),
        constants::FontTypes::BOOK_SMALL, 14, 0xFFFFFF);
    levelName_->y = -60;
    addChild(levelName_);

    const bool connected = isConnectedToFacebook();
    if (connected) {
        if (level) boardName_ = level->facebookLeaderboardName();
        // A non-null level can only have come from dm, so dm needs no check of its own here.
        if (level && level->isDailyChallenge() && dm->currentDailyChallengeData())
            boardName_ += dm->currentDailyChallengeData()->leaderboardSuffix();
        // The handler may be called after the block is gone. It therefore locks a weak reference
        // first and touches members only when that succeeds; the lock also keeps the block alive
        // while buildEntries() runs.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        // Kept as a member because destroy() must hand the same handler back to the communicator
        // to have it removed.
        pageHandler_ = services::social::INetworkCommunicator::makeHandler(
            [this, self](std::shared_ptr<services::social::LeaderboardData> page) {
                if (const auto alive = self.lock(); alive && !destroyed_) buildEntries(page);
            });
        managers_.networkCommunicator()->loadLeaderboardDataById(boardName_, pageHandler_, false);
    } else {
        signIn_ = makeLabel(300, 80, localText(managers_, "facebook_connect_expanded", true),
                            constants::FontTypes::BOOK, 25, 0xFFFFFF);
        signIn_->y = -5;
        signIn_->alpha = 0;
        addChild(signIn_);
    }

    // Both buttons are built alike and start at alpha 0, so that appear() can fade them in. The
    // member pointer is copied into the listener, which outlives this lambda.
    const auto makeButton = [this](std::string_view back, std::string_view icon, std::string text, double x,
                                   void (GameOverLeaderboardContent::*onPress)()) {
        auto button = std::make_shared<ButtonWithIconAndText>(managers_);
        button->initialize(back, icon, text);
        button->alignElementsHorizontallyFixed();
        button->x = x;
        button->y = kButtonsY;
        button->alpha = 0;
        addChild(button);
        listeners_.add(button->subscribe(
            ButtonWithIconAndText::TRIGGERED,
            [this, onPress](platform::display::Event&) {
                if (!destroyed_) (this->*onPress)();
            },
            this));
        return button;
    };
    friendsButton_ = makeButton("facebookButton_up", "icon_services_facebook", buttonText(connected), -82,
                                &GameOverLeaderboardContent::onFriendsButton);
    servicesButton_ = makeButton("googleGamesButton_up", "icon_services_googleGames", buttonText(isSignedIn()), 75,
                                 &GameOverLeaderboardContent::onServicesButton);
    // Only a stage level offers this button. The fades change alpha alone, so on other levels it
    // stays invisible through appear().
    servicesButton_->visible = level && level->isStage();

    // Either sign-in can finish while the block exists, for instance after a press on one of its
    // buttons; both signals lead to the same handler.
    if (const auto& bus = managers_.eventBus())
        listeners_.add(bus->subscribeDisplay(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                             [this](platform::display::Event&) {
                                                 if (!destroyed_) onLateLogin();
                                             }));
    // The manager sends its sign-in on itself, not on the bus.
    if (const auto& gameServices = managers_.gameServicesManager())
        listeners_.add(gameServices->subscribe(events::GameEvent::ON_GAME_SERVICES_AUTH_SUCCESS,
                                               [this](platform::display::Event&) {
                                                   if (!destroyed_) onLateLogin();
                                               }));
}

// Runs when the page arrives, and leaves the block without entries when the page is null. Items
// that are null are skipped, and a missing level or data manager counts as a score of 0.
void GameOverLeaderboardContent::buildEntries(const std::shared_ptr<services::social::LeaderboardData>& page) {
    if (!page || destroyed_) return;
    // One divider and its mirror image, made by the sign of the x scale.
    for (const double sign : {1.0, -1.0})
        if (auto divider = addMovie("popup_endgame_divider", kMovieScale * sign, 5)) dividers_.push_back(divider);
    std::vector<Row> rows;
    for (const auto& item : page->items)
        if (item) rows.push_back({item->isPlayApp(), item->isMine(), item->fullName(), item->rank(), item->score()});
    const auto& dm = managers_.dataManager();
    const auto level = dm ? dm->currentLevelData() : nullptr;
    const double best = level ? level->highScore().toNumber() : 0;
    const double play = dm ? dm->score().toNumber() : 0;
    // Whole units only: a frame width of 210 gives 178.5, cut to 178.
    const double tw = std::trunc(0.85 * frameWidth_);
    const auto lines = chooseLines(rows, play, best);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto entry = std::make_shared<GameOverLeaderboardEntry>(managers_);
        // The colour follows whose line it is and the height follows the position, so the player
        // keeps the same colour on the upper or lower line.
        entry->initialize(tw, lines[i].isPlayer ? PLAYER_COLOR : RIVAL_COLOR);
        entry->setPlayerData(lines[i].name, lines[i].rank, lines[i].score);
        entry->y = i == 0 ? FIRST_LINE_Y : SECOND_LINE_Y;
        addChild(entry);
        entries_.push_back(std::move(entry));
    }
    rankUp_ = std::make_shared<GameOverLeaderboardRankUp>(managers_);
    rankUp_->initialize(123456, 789);
    addChild(rankUp_);
}

void GameOverLeaderboardContent::fade(const std::shared_ptr<DisplayObject>& element, double to, double duration,
                                      double delay) {
    // The sign-in message exists only when the block was built unconnected, so a null element is a
    // normal case.
    if (!element) return;
    if (!tweens_) {
        element->alpha = to;
        return;
    }
    // The new tween overwrites nothing, so older ones must end here. If disappear() came 0.2 s
    // after appear(), the fade-out would finish at 0.5 s, just when the waiting fade-in would
    // start and bring the buttons back.
    tweens_->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    tweens_->to(element, duration, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

std::shared_ptr<platform::skeleton::Armature> GameOverLeaderboardContent::addMovie(std::string_view name, double scaleX,
                                                                                   double y) {
    const auto& services = managers_.gameServices();
    auto movie = services ? services->movie(LIBRARY, name, locator::GameServices::MissLine::Scenery) : nullptr;
    if (!movie) return nullptr;
    movie->play("normal");
    const auto& display = movie->display();
    // Only the x scale carries a sign; the y scale is the same for all movies, so mirrored parts
    // stay upright.
    display->scaleX = scaleX;
    display->scaleY = kMovieScale;
    display->y = y;
    addChild(display);
    return movie;
}

void GameOverLeaderboardContent::playMovies(std::string_view animation) {
    for (const auto* movies : {&frame_, &dividers_})
        for (const auto& movie : *movies)
            if (!movie->isDisposed()) movie->play(animation);
}

void GameOverLeaderboardContent::appear() {
    if (destroyed_) return;
    visible = true;
    appeared_ = true;
    // A hide left over from disappear() would blank the block again: closed at 0 s and reopened at
    // 0.3 s, it would vanish at 0.5 s.
    if (pendingHide_ && tweens_) tweens_->kill(pendingHide_);
    pendingHide_ = {};
    playMovies("intro");
    for (const auto& entry : entries_) entry->appear();
    fade(signIn_, 1, 0.5, 0.5);
    fade(friendsButton_, 1, 0.5, 0.5);
    fade(servicesButton_, 1, 0.5, 0.5);
}

// The fades take 0.3 s and the hide comes after 0.5 s, so the elements are fully transparent
// before the block turns invisible.
void GameOverLeaderboardContent::disappear() {
    if (destroyed_) return;
    playMovies("close");
    for (const auto& entry : entries_) entry->disappear();
    if (rankUp_) rankUp_->disappear();
    fade(signIn_, 0, 0.3, 0);
    fade(friendsButton_, 0, 0.3, 0);
    fade(servicesButton_, 0, 0.3, 0);
    if (!tweens_) {
        hide();
        return;
    }
    // A repeated call restarts the delay instead of leaving two hides pending.
    if (pendingHide_) tweens_->kill(pendingHide_);
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // The call is registered under this as its owner, which is how killDelayedCallsTo(this) in
    // destroy() finds it.
    pendingHide_ = tweens_->delayedCall(
        HIDE_DELAY,
        [this, self] {
            if (const auto alive = self.lock(); alive && !destroyed_) hide();
        },
        this);
}

void GameOverLeaderboardContent::hide() {
    pendingHide_ = {};
    visible = false;
    playMovies("normal");
}

// Reads both sign-in states afresh, so the texts match the moment of the call and not the time the
// block was built.
void GameOverLeaderboardContent::refreshButtons() {
    if (friendsButton_) friendsButton_->setText(buttonText(isConnectedToFacebook()));
    if (servicesButton_) servicesButton_->setText(buttonText(isSignedIn()));
}

void GameOverLeaderboardContent::activate() {
    if (!destroyed_) refreshButtons();
}

// Passes on the current state of both services, whichever of them has just signed in. Without a
// sync manager only the button texts change.
void GameOverLeaderboardContent::onLateLogin() {
    refreshButtons();
    if (const auto& sync = managers_.dataSyncManager())
        sync->saveCurrentLevelScores(isSignedIn(), isConnectedToFacebook());
}

// Only announces the press on the bus, with the level's type or an empty string when there is no
// level. The connection state is not checked here, so the same event goes out under either button
// text.
void GameOverLeaderboardContent::onFriendsButton() {
    const auto& bus = managers_.eventBus();
    const auto& dm = managers_.dataManager();
    const auto level = dm ? dm->currentLevelData() : nullptr;
    if (!bus) return;
    events::GameFlowData data;
    data.type = level ? level->type() : std::string();
    events::GameFlowEvent event(events::GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, false, data);
    bus->dispatchDisplayEvent(event);
}

// Needs both the services manager and a current level, whose own board name is used; otherwise the
// press does nothing.
void GameOverLeaderboardContent::onServicesButton() {
    const auto& services = managers_.gameServicesManager();
    const auto& dm = managers_.dataManager();
    const auto level = dm ? dm->currentLevelData() : nullptr;
    if (services && level) services->showLeaderboard(level->leaderboardName());
}

// May be called repeatedly; only the first call acts. The flag is set first so that callbacks
// arriving during the teardown return early, and listeners, page handler and tweens are cut before
// the objects they refer to are released.
void GameOverLeaderboardContent::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    listeners_.clear();
    if (pageHandler_) {
        if (const auto& social = managers_.networkCommunicator())
            social->removeLoadingLeaderboardCallback(pageHandler_);
        pageHandler_.reset();
    }
    if (tweens_) {
        tweens_->killDelayedCallsTo(this);
        // Tweens are looked up by address, so this must happen while the pointers are still set.
        // The casts give the three different types the common base pointer that fade() used. The
        // level name is never faded and needs no entry.
        for (const DisplayObject* element :
             {static_cast<DisplayObject*>(signIn_.get()), static_cast<DisplayObject*>(friendsButton_.get()),
              static_cast<DisplayObject*>(servicesButton_.get())})
            if (element != nullptr) tweens_->killTweensOf(element);
    }
    for (auto* movies : {&frame_, &dividers_}) {
        for (const auto& movie : *movies) {
            // The display is fetched and detached before its movie is disposed, while the movie is
            // still usable.
            movie->display()->removeFromParent(false);
            movie->dispose();
        }
        movies->clear();
    }
    for (const auto& entry : entries_) entry->destroy();
    entries_.clear();
    if (rankUp_) rankUp_->destroy();
    rankUp_.reset();
    if (signIn_) signIn_->removeFromParent(true);
    signIn_.reset();
    if (levelName_) levelName_->removeFromParent(true);
    levelName_.reset();
    for (auto* button : {&friendsButton_, &servicesButton_}) {
        if (*button) (*button)->destroy();
        button->reset();
    }
    // Comes last, after the block's own children have been taken apart.
    removeFromParent(false);
}

}  // namespace puzzle::screens::gameover
