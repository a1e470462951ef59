/*
 * Fetches board pages from the platform, narrows the rows to known friends and answers waiting
 * callbacks, then sends an event. The friends list has to be settled first: the player's record is
 * found only while it is settled, and both the logins sent and the rows kept come from that list.
 * A load registers its callback under a page key, the reply builds and caches the page, then the
 * callbacks of that key are answered. Score saves read and raise the same cached pages. Replies
 * capture a raw this, so they check a weak token before touching it.
 */
#include "services/social/leaderboards/FacebookLeaderboardCommunicator.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/ICommonService.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/social/FacebookLeaderboardType.hpp"
#include "services/social/IFacebookManager.hpp"
#include "services/social/clusters/IUserCluster.hpp"
#include "services/social/leaderboards/LeaderboardItemData.hpp"

namespace services::social::leaderboards {

namespace {

using platformservice::calls::PlatformCallResult;
using platformservice::calls::ResultData;
using platformservice::calls::ServiceParams;
using Users = std::vector<std::shared_ptr<graph::ISocialUserData>>;

// Null entries are dropped here, which lets the later loops dereference each record unchecked. A
// null list gives an empty one.
Users copyUsers(const FacebookLeaderboardCommunicator::Friends& list) {
    Users users;
    if (!list) return users;
    users.reserve(list->users.size());
    for (const auto& user : list->users) {
        if (user) users.push_back(user);
    }
    return users;
}

constexpr std::string_view kDefaultGameKey = "soliva";

}  // namespace

FacebookLeaderboardCommunicator::FacebookLeaderboardCommunicator(
    std::shared_ptr<IFacebookManager> socialNetworkComponent,
    std::shared_ptr<platformservice::ICommonService> commonService, std::string login, Friends appFriends,
    Friends invitableFriends, platformservice::calls::ServiceParamsPtr params)
    : _socialNetworkComponent(std::move(socialNetworkComponent)),
      _commonService(std::move(commonService)),
      _appFriends(copyUsers(appFriends)),
      _login(std::move(login)),
      _invitableFriends(copyUsers(invitableFriends)),
      params_(std::move(params)) {
    // Keyed by uid because buildPage looks rows up by their "Login". Records without a uid share
    // the key "", and the last record with a given key wins.
    for (const auto& user : _appFriends) _appFriendById[user->uid().value_or("")] = user;
}

FacebookLeaderboardCommunicator::~FacebookLeaderboardCommunicator() = default;

// A second call does nothing, whether the list is settled or still being asked for. Without a
// given list or a cluster it still ends as initialized, with no friends. Both of those paths send
// the event before this returns, so listeners have to be added first.
void FacebookLeaderboardCommunicator::initialize() {
    if (_initialized || initializing_) return;
    if (!_appFriends.empty()) {
        auto given = std::make_shared<graph::SocialUserDataList>();
        given->users = _appFriends;
        takeFriends(given);
        return;
    }
    auto cluster = _socialNetworkComponent ? _socialNetworkComponent->userCluster() : nullptr;
    if (!cluster) {
        takeFriends(nullptr);
        return;
    }
    initializing_ = true;
    // The token expires with this object; the reply tests it before using the captured this.
    std::weak_ptr<bool> alive = alive_;
    cluster->callGetAppFriends(
        "me",
        [this, alive](const ResultData& data) {
            if (alive.expired()) return;
            takeFriends(std::dynamic_pointer_cast<graph::SocialUserDataList>(data));
        },
        true, 100);
}

// Runs once, as the single end of each initialize path. An empty or null list leaves the present
// friends as they are, so a failed request still completes.
void FacebookLeaderboardCommunicator::takeFriends(const Friends& friends) {
    if (_initialized) return;
    Users users = copyUsers(friends);
    if (!users.empty()) {
        _appFriends = std::move(users);
        _appFriendById.clear();
        for (const auto& user : _appFriends) _appFriendById[user->uid().value_or("")] = user;
    }
    _myself = nullptr;
    // If several records claim to be the player, the last one is kept.
    for (const auto& user : _appFriends) {
        if (user->isMine()) _myself = user;
    }
    // The flags change before the event goes out, so a listener that asks initialized() or calls
    // initialize() again sees the finished state.
    initializing_ = false;
    _initialized = true;
    dispatchEventWith(LeaderboardCommunicatorEvent::INITIALIZED);
}

// The first non-empty value wins: the player's own record, then the bag's login, then the one
// given at construction.
std::string FacebookLeaderboardCommunicator::ownLogin() const {
    if (_myself && _myself->id() && !_myself->id()->empty()) return *_myself->id();
    if (params_) {
        auto login = params_->getData(ServiceParams::LOGIN);
        if (login && !login->empty()) return *login;
    }
    return _login;
}

std::string FacebookLeaderboardCommunicator::gameKey() const {
    if (params_) {
        auto key = params_->getData(ServiceParams::GAME_KEY);
        if (key && !key->empty()) return *key;
    }
    return std::string(kDefaultGameKey);
}

void FacebookLeaderboardCommunicator::loadLeaderboardDataById(std::string_view leaderboardId, BoardHandler callback,
                                                              bool usecached, std::string_view timeFrame,
                                                              std::int32_t pagesize, std::int32_t offset,
                                                              bool useFriends) {
    if (leaderboardId.empty()) {
        if (callback && *callback) (*callback)(nullptr);
        return;
    }
    // Page size and offset are not part of the key, so loads that differ only in those share one
    // cached page and one list of waiting callbacks.
    const Key key{std::string(leaderboardId) + std::string(timeFrame), useFriends};
    if (usecached && callback) {
        const auto cached = _lbCache.find(key);
        if (cached == _lbCache.end()) {
            // A cache miss starts over as an uncached load, which is what registers the callback
            // for the reply.
            loadLeaderboardDataById(leaderboardId, std::move(callback), false, timeFrame, pagesize, offset, useFriends);
            return;
        }
        std::weak_ptr<bool> alive = alive_;
        // On a hit the callback is answered here and never registered, so the reply below
        // refreshes the cache without answering it twice. The callback may destroy this object,
        // hence the check after it.
        const Page page = cached->second;
        if (*callback) (*callback)(page);
        if (alive.expired()) return;
    } else if (!usecached && callback) {
        // The two maps mirror each other and must change together: one finds callbacks by page,
        // the other pages by callback. A callback registered twice for a key has two entries in
        // both and is answered twice.
        _callBacksByKey[key].push_back(callback);
        _keyByCallback[callback.get()].push_back(key);
    }

    std::string logins;
    std::int32_t sentSize = pagesize;
    const auto append = [&logins](const std::string& login) {
        if (!logins.empty()) logins += ',';
        logins += login;
    };
    // The player goes first so that a small page size cannot cut them off. The size sent is the
    // number of logins: with pagesize 30 and 12 records including the player, 12 is sent. A zero
    // or negative pagesize sends no logins and size 0.
    if (useFriends) {
        std::int32_t count = 0;
        const std::int32_t limit = std::max<std::int32_t>(pagesize, 0);
        if (_myself && limit > 0) {
            append(_myself->id().value_or(""));
            ++count;
        }
        for (const auto& user : _appFriends) {
            if (count >= limit) break;
            if (user == _myself) continue;
            append(user->id().value_or(""));
            ++count;
        }
        sentSize = count;
    } else {
        logins = ownLogin();
    }

    auto cluster = _commonService ? _commonService->gameLeaderBoard() : nullptr;
    // Takes the path of a failed reply, so the callback just registered gets null and the failure
    // event goes out before this returns.
    if (!cluster) {
        onPageReply(key, std::string(leaderboardId), std::string(timeFrame), nullptr);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The reply owns copies of the board and time frame, since the caller's string views may be
    // gone when it arrives.
    cluster->callGameLeaderboardGetPageNetworkCall(
        false, gameKey(), std::string(leaderboardId), std::string(timeFrame), sentSize, 0, offset, logins,
        [this, alive, key, board = std::string(leaderboardId), frame = std::string(timeFrame)](const ResultData& data) {
            if (alive.expired()) return;
            onPageReply(key, board, frame, data);
        },
        false, false);
}

void FacebookLeaderboardCommunicator::onPageReply(const Key& key, const std::string& board, const std::string& frame,
                                                  const ResultData& data) {
    const auto result = std::dynamic_pointer_cast<PlatformCallResult>(data);
    Page page;
    std::string_view outcome = LeaderboardCommunicatorEvent::LOAD_FAILED;
    // ErrorCode 0 without a Result still counts as completed, but the callbacks get null and the
    // cached page stays as it was.
    if (result && result->ErrorCode == 0) {
        outcome = LeaderboardCommunicatorEvent::LOAD_COMPLETED;
        if (result->Result) {
            page = buildPage(*result->Result);
            page->gameDivision = board;
            _lbCache[key] = page;
        }
    }

    // The list is taken out before any callback runs, so a callback that loads the same page again
    // joins a new list instead of changing this one. One reply answers everyone waiting for the
    // key, even if several requests are in flight.
    std::vector<BoardHandler> waiting;
    if (const auto found = _callBacksByKey.find(key); found != _callBacksByKey.end()) {
        waiting = std::move(found->second);
        _callBacksByKey.erase(found);
    }
    std::weak_ptr<bool> alive = alive_;
    for (const auto& handler : waiting) {
        // A callback removed while this reply is answered is skipped.
        const auto record = _keyByCallback.find(handler.get());
        if (record == _keyByCallback.end()) continue;
        auto& keys = record->second;
        const auto mine = std::find(keys.begin(), keys.end(), key);
        if (mine == keys.end()) continue;
        // The record goes before the call, so the callback may remove or register itself again
        // without disturbing this loop.
        keys.erase(mine);
        if (keys.empty()) _keyByCallback.erase(record);
        if (*handler) (*handler)(page);
        // A callback may have destroyed this object; neither the maps nor the dispatcher can be
        // used after that.
        if (alive.expired()) return;
    }
    dispatchEventWith(outcome, false, std::any(nlohmann::ordered_json{{"id", board}, {"timeFrame", frame}}));
}

FacebookLeaderboardCommunicator::Page FacebookLeaderboardCommunicator::buildPage(const nlohmann::ordered_json& rows) {
    std::vector<std::shared_ptr<ILeaderboardItemData>> playing;
    // Counted from 1 among the rows kept, not the reply's rows; -1 means the player is not among
    // them.
    std::int32_t myPosition = -1;
    if (rows.is_array()) {
        const std::size_t count = std::min(rows.size(), kMaxReplyRows);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& row = rows[i];
            // Has to precede the reads below: at() and get_ref throw when "Login" is missing or
            // not a string.
            if (!LeaderboardItemData::isValidServiceRow(row)) continue;
            const auto user = _appFriendById.find(row.at("Login").get_ref<const std::string&>());
            if (user == _appFriendById.end()) continue;
            auto item = std::make_shared<LeaderboardItemData>();
            item->parseSocialData(*user->second);
            item->parseServiceData(row);
            // The index counts from 0. An item without a picture is not added, so the next one
            // takes the same index and the kept rows stay numbered without gaps.
            item->setIndex(static_cast<std::int32_t>(playing.size()));
            if (item->picture().empty()) continue;
            playing.push_back(item);
            if (item->isMine() && myPosition < 0) myPosition = static_cast<std::int32_t>(playing.size());
        }
    }

    auto page = std::make_shared<LeaderboardData>();
    const auto n = static_cast<std::int32_t>(playing.size());
    // Short pages are filled up with invitable friends, each used at most once. With 3 playing, up
    // to 4 fillers follow and the separator is 3; with too few invitable friends the page stays
    // shorter than seven.
    if (n < ITEMS_IN_LEADERBOARD_COUNT) {
        page->items = std::move(playing);
        std::vector<std::size_t> pool(_invitableFriends.size());
        std::iota(pool.begin(), pool.end(), std::size_t{0});
        platform::runtime::IRandomSource* random =
            params_ && params_->runtime() != nullptr ? &params_->runtime()->random() : nullptr;
        for (std::int32_t i = n; i < ITEMS_IN_LEADERBOARD_COUNT && !pool.empty(); ++i) {
            std::size_t pick = 0;
            if (random != nullptr) {
                pick = static_cast<std::size_t>(std::floor(random->next() * static_cast<double>(pool.size())));
                // Keeps the pick inside the pool should the source return 1. A value of 0.5 with 5
                // left picks position 2.
                pick = std::min(pick, pool.size() - 1);
            }
            auto filler = std::make_shared<LeaderboardItemData>();
            filler->parseSocialData(*_invitableFriends[pool[pick]]);
            page->items.push_back(std::move(filler));
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        page->separatorIndex = n;
    } else if (myPosition <= ITEMS_IN_LEADERBOARD_COUNT) {
        // Also taken when the player was not found, as -1 is below the limit: the page is then
        // simply the first seven rows.
        playing.resize(static_cast<std::size_t>(ITEMS_IN_LEADERBOARD_COUNT));
        page->items = std::move(playing);
    } else {
        constexpr std::int32_t top = ITEMS_IN_LEADERBOARD_COUNT - NEAR_ITEMS_COUNT;
        // First row of the group around the player, counted from 1. At position 10 of 20 it is 8,
        // giving rows 8 to 11; in last place, 20, it is 17, giving 17 to 20, since no row follows.
        // The player is at 8 or later here, so the group starts at 5 at the earliest and never
        // repeats the top three.
        const std::int32_t first = myPosition == n ? myPosition - 3 : myPosition - 2;
        for (std::int32_t i = 0; i < top; ++i) page->items.push_back(playing[static_cast<std::size_t>(i)]);
        for (std::int32_t i = 0; i < NEAR_ITEMS_COUNT; ++i)
            page->items.push_back(playing[static_cast<std::size_t>(first - 1 + i)]);
        page->separatorIndex = top;
    }
    return page;
}

FacebookLeaderboardCommunicator::Page FacebookLeaderboardCommunicator::cachedPage(std::string_view pageKey,
                                                                                  bool friends) const {
    const auto found = _lbCache.find(Key{std::string(pageKey), friends});
    return found == _lbCache.end() ? nullptr : found->second;
}

// Callbacks are matched by pointer, so the same shared object that was registered must be passed.
void FacebookLeaderboardCommunicator::removeLoadCallback(const BoardHandler& callBack) {
    if (!callBack) return;
    const auto record = _keyByCallback.find(callBack.get());
    if (record == _keyByCallback.end()) return;
    const std::vector<Key> keys = std::move(record->second);
    _keyByCallback.erase(record);
    for (const auto& key : keys) {
        const auto list = _callBacksByKey.find(key);
        // The list is already gone while onPageReply is answering this key; erasing the callback's
        // record above is what makes that loop skip it.
        if (list == _callBacksByKey.end()) continue;
        auto& handlers = list->second;
        const auto found = std::find(handlers.begin(), handlers.end(), callBack);
        if (found != handlers.end()) handlers.erase(found);
        if (handlers.empty()) _callBacksByKey.erase(list);
    }
}

// The cached pages change before the save is sent and are not restored if it fails; holders of
// those shared pages see the new score too. With a score of 120 and a cached page reporting 150
// afterwards, 150 is sent.
void FacebookLeaderboardCommunicator::saveLeaderboard(std::string_view leaderboardId, double score) {
    double value = score;
    const std::string board(leaderboardId);
    for (const std::string_view frame :
         {FacebookLeaderboardType::TIME_FRAME_WEEK, FacebookLeaderboardType::TIME_FRAME_ALL}) {
        for (const bool friends : {true, false}) {
            const auto cached = _lbCache.find(Key{board + std::string(frame), friends});
            if (cached == _lbCache.end() || !cached->second) continue;
            cached->second->updateMyScore(score);
            value = std::max(value, cached->second->getMyScore());
        }
    }

    auto cluster = _commonService ? _commonService->gameLeaderBoard() : nullptr;
    if (!cluster) {
        onSaveReply(board, nullptr);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    cluster->callGameLeaderboardSave(false, gameKey(), board, value, true,
                                     [this, alive, board](const ResultData& data) {
                                         if (alive.expired()) return;
                                         onSaveReply(board, data);
                                     });
}

// A null reply, or one of another type, counts as a failed save.
void FacebookLeaderboardCommunicator::onSaveReply(const std::string& board, const ResultData& data) {
    const auto result = std::dynamic_pointer_cast<PlatformCallResult>(data);
    const bool ok = result && result->ErrorCode == 0;
    dispatchEventWith(ok ? LeaderboardCommunicatorEvent::SAVE_COMPLETED : LeaderboardCommunicatorEvent::SAVE_FAILED,
                      false, std::any(nlohmann::ordered_json{{"id", board}}));
}

}  // namespace services::social::leaderboards
