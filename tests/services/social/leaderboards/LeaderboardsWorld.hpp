// Recording stand-ins for the platform's board calls and the social manager's friends call, with helpers that
// build friends, reply rows and replies.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/ICommonService.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/IFacebookManager.hpp"
#include "services/social/clusters/IUserCluster.hpp"
#include "services/social/graph/SocialUserData.hpp"
#include "services/social/leaderboards/FacebookLeaderboardCommunicator.hpp"

namespace leaderboards_test {

using Json = nlohmann::ordered_json;
using services::platformservice::calls::CallCallback;
using services::platformservice::calls::PlatformCallResult;
using services::platformservice::calls::ResultData;
using services::social::INetworkCommunicator;
using services::social::LeaderboardData;
using services::social::graph::SocialUserData;
using services::social::graph::SocialUserDataList;
using services::social::leaderboards::FacebookLeaderboardCommunicator;
using Text = std::optional<std::string>;

// Keeps each board call with its arguments and callback and answers nothing by itself. A test
// picks an entry from reads or saves and runs its callback with a reply of its own, and so decides
// the moment and the outcome of the answer.
class RecordingBoards final : public services::platformservice::clusters::IGameLeaderBoardCluster {
public:
    struct Read {
        std::string gameKey, division, frame;
        std::int32_t pageSize, pageNumber, offset;
        std::string logins;
        CallCallback callback;
        bool useCached, prevent;
    };
    struct Save {
        std::string gameKey, division;
        double value;
        bool replace;
        CallCallback callback;
        bool useCached, prevent;
    };
    void callGameLeaderboardGetPageNetworkCall(bool, Text gameKey, Text gameDivision, Text timeFrame,
                                               std::int32_t pageSize, std::int32_t pageNumber, std::int32_t offset,
                                               Text logins, CallCallback callback, bool useCachedData,
                                               bool preventDuplicateSends) override {
        // The braces fill Read by position, so the order must follow its members; swapping two
        // neighbouring strings or numbers would still compile. An absent text is stored as an
        // empty string, so a test cannot tell the two apart. The leading bool is not kept.
        reads.push_back({gameKey.value_or(""), gameDivision.value_or(""), timeFrame.value_or(""), pageSize, pageNumber,
                         offset, logins.value_or(""), std::move(callback), useCachedData, preventDuplicateSends});
    }
    void callGameLeaderboardSave(bool, Text gameKey, Text gameDivision, double value, bool isReplaceValue,
                                 CallCallback callback, bool useCachedData, bool preventDuplicateSends) override {
        // Filled by position as well. The callback stays uncalled until a test runs it, which
        // leaves the save open for as long as the test needs.
        saves.push_back({gameKey.value_or(""), gameDivision.value_or(""), value, isReplaceValue, std::move(callback),
                         useCachedData, preventDuplicateSends});
    }
    std::vector<Read> reads;
    std::vector<Save> saves;
};

// Offers the communicator a single working cluster, the recording boards. The other cluster
// getters give null pointers, so code that starts using one of them needs a fake here first. The
// remaining calls do nothing: callbacks given to flushBatch or getSecurityTransactionUniqId are
// dropped and never run.
class FakeCommonService final : public services::platformservice::ICommonService {
public:
    // Handed out through gameLeaderBoard, so the test and the code under test work on the same
    // records.
    std::shared_ptr<RecordingBoards> boards = std::make_shared<RecordingBoards>();

    std::shared_ptr<services::platformservice::clusters::IInventoryCluster> inventory() override { return {}; }
    std::shared_ptr<services::platformservice::clusters::IUserDataCluster> userData() override { return {}; }
    std::shared_ptr<services::platformservice::clusters::ILeaderBoardCluster> leaderBoard() override { return {}; }
    std::shared_ptr<services::platformservice::clusters::IGameDataCluster> gameData() override { return {}; }
    std::shared_ptr<services::platformservice::clusters::IABTestCluster> abTest() override { return {}; }
    std::shared_ptr<services::platformservice::clusters::IGameLeaderBoardCluster> gameLeaderBoard() override {
        return boards;
    }
    std::shared_ptr<services::platformservice::clusters::IUserCluster> user() override { return {}; }
    void initialize(bool, double, services::platformservice::calls::ServiceParamsPtr, bool, int) override {}
    void setFlushInterval(double) override {}
    void batchCall(std::shared_ptr<services::platformservice::calls::AbstractNetworkCall>) override {}
    void flushBatch(CallCallback) override {}
    [[nodiscard]] bool ifBatchHasCalls() const override { return false; }
    void removeCallBack(const CallCallback&) override {}
    [[nodiscard]] std::int64_t getServerTime() const override { return 0; }
    void getSecurityTransactionUniqId(std::optional<std::string>, CallCallback) override {}
    [[nodiscard]] bool isInitialized() const override { return true; }
    void setServiceParams(services::platformservice::calls::ServiceParamsPtr) override {}
    void executeCall(std::shared_ptr<services::platformservice::calls::AbstractNetworkCall>) override {}
    void invalidateSession() override {}
    void destroy() override {}
};

/// Answers the friends call later, by hand.
class FakeUserCluster final : public services::social::clusters::IUserCluster {
public:
    // One postponed friends request. The user id, includeMe and limits are kept for checking; the
    // last number of callGetAppFriends is not.
    struct FriendsCall {
        std::string userId;
        Callback callback;
        bool includeMe;
        std::int32_t limits;
    };
    void callGetUserAccessToken(TokenCallback) override {}
    void callGetUserInfoNetworkCall(const std::string&, Callback, const std::string&) override {}
    void callGetUsersInfoNetworkCall(const std::vector<std::string>&, Callback, Friends) override {}
    void callGetUsersPictureNetworkCall(const std::vector<std::string>&, Callback, const std::string&,
                                        Friends) override {}
    void callUserActionObjectDelete(const std::string&, Callback) override {}
    void callUserActionObjectGetList(const std::string&, Callback) override {}
    void callUserActionObjectSave(const std::string&, const std::string&, const std::string&,
                                  const std::optional<std::string>&, Callback) override {}
    // Of the user calls this one alone is recorded; the others drop their callback, so a test that
    // waits for one of them gets no answer.
    void callGetAppFriends(const std::string& userId, Callback callback, bool includeMe, std::int32_t limits,
                           std::int32_t) override {
        friendsCalls.push_back({userId, std::move(callback), includeMe, limits});
    }
    void callGetInvitableFriends(const std::string&, Callback, std::int32_t, std::int32_t) override {}
    std::vector<FriendsCall> friendsCalls;
};

/// Only the user cluster is real.
class FakeManager final : public services::social::IFacebookManager {
public:
    // Public so that a test can reach friendsCalls while the manager hands the same object out
    // through userCluster.
    std::shared_ptr<FakeUserCluster> users = std::make_shared<FakeUserCluster>();

    void initialize() override {}
    void logInToFB() override {}
    void loginToPlatform(std::shared_ptr<services::platformservice::IAuthService>,
                         services::platformservice::calls::ServiceParamsPtr) override {}
    void initializeClusters(std::shared_ptr<services::platformservice::ICommonService>,
                            services::platformservice::calls::ServiceParamsPtr) override {}
    void sendInvite(std::optional<Texts>, std::optional<std::string>, std::optional<std::string>, Callback) override {}
    [[nodiscard]] bool isLoginInProgress() const override { return false; }
    [[nodiscard]] bool isPossibleToUse() const override { return true; }
    [[nodiscard]] std::optional<std::string> platformAuthToken() const override { return {}; }
    [[nodiscard]] bool isPlatformLogged() const override { return true; }
    [[nodiscard]] bool isFBLogged() const override { return true; }
    [[nodiscard]] bool isInitialized() const override { return true; }
    // The same id that World stores as login and passes to the communicator, so all of them name
    // one player.
    [[nodiscard]] std::optional<std::string> userId() const override { return "me0"; }
    [[nodiscard]] std::optional<std::string> accessToken() const override { return {}; }
    [[nodiscard]] bool isAuthenticated() const override { return true; }
    [[nodiscard]] std::shared_ptr<services::social::clusters::IAchievementCluster> achievementCluster() const override {
        return {};
    }
    [[nodiscard]] std::shared_ptr<services::social::clusters::IUserCluster> userCluster() const override {
        return users;
    }
    [[nodiscard]] std::shared_ptr<services::social::clusters::IRequestCluster> requestCluster() const override {
        return {};
    }
    [[nodiscard]] bool isEnabled() const override { return true; }
    [[nodiscard]] bool isLoggedIn() const override { return true; }
    [[nodiscard]] const std::string& apiVersion() const override { return version_; }
    void destroy() override {}

private:
    // A member because apiVersion returns a reference, which needs a string that outlives the
    // call.
    std::string version_ = "2.1";
};

/// Gives its values in turn, the last one for ever.
class ScriptedRandom final : public platform::runtime::IRandomSource {
public:
    // The list must hold at least one number, since next reads the front without asking.
    explicit ScriptedRandom(std::vector<double> values) : values_(values.begin(), values.end()) {}
    double next() override {
        const double value = values_.front();
        // The last value is kept, so the script cannot run dry: {0.3, 0.7} gives 0.3, 0.7, 0.7 and
        // so on.
        if (values_.size() > 1) values_.pop_front();
        return value;
    }

private:
    std::deque<double> values_;
};

// Builds a friend from a JSON record. Without a picture the pic_square key is left out altogether,
// not set to an empty text, and isMine appears only for the player.
inline std::shared_ptr<SocialUserData> user(const std::string& id, bool mine = false, bool picture = true) {
    Json record{{"id", id}, {"name", "Name " + id}};
    if (picture) record["pic_square"] = "https://pics.test/" + id + ".png";
    if (mine) record["isMine"] = true;
    return std::make_shared<SocialUserData>(record);
}

// Invitable friends built here share id and uid "0", so the invite token alone tells them apart
// and must differ within one list.
inline std::shared_ptr<SocialUserData> invitable(const std::string& token) {
    return std::make_shared<SocialUserData>(Json{{"id", "0"},
                                                 {"uid", "0"},
                                                 {"invite_token", token},
                                                 {"name", "Invite " + token},
                                                 {"pic_square", "https://pics.test/" + token + ".png"}});
}

// The vector comes in by value and its pointers are moved on, so a caller who passes a named
// vector keeps it and can use it again, as the padding test does for each case. The friends
// themselves are shared, not copied.
inline std::shared_ptr<SocialUserDataList> list(std::vector<std::shared_ptr<SocialUserData>> users) {
    auto result = std::make_shared<SocialUserDataList>();
    for (auto& entry : users) result->users.push_back(std::move(entry));
    return result;
}

/// A reply row, ranks from 1.
inline Json row(const std::string& login, std::int32_t rank, double value) {
    return Json{{"Login", login}, {"Rank", rank}, {"Value", value}};
}

/// Rows for the logins in order, each 10 below the one before, from 1000.
inline Json rows(const std::vector<std::string>& logins) {
    // Rank and value both follow the position: {"f1", "me0", "f2"} gives ranks 1, 2, 3 and values
    // 1000, 990, 980. The 990 of a player in second place is the number the save tests build on.
    Json result = Json::array();
    for (std::size_t i = 0; i < logins.size(); ++i)
        result.push_back(row(logins[i], static_cast<std::int32_t>(i + 1), 1000.0 - 10.0 * static_cast<double>(i)));
    return result;
}

// The tests use error code 0 for success. Leaving out result gives an answer with no Result at
// all, which is enough for a save.
inline ResultData reply(std::int32_t errorCode, std::optional<Json> result = std::nullopt) {
    auto answer = std::make_shared<PlatformCallResult>();
    answer->ErrorCode = errorCode;
    answer->Result = std::move(result);
    return answer;
}

/// The uids of a page's rows, in order.
inline std::vector<std::string> uids(const LeaderboardData& page) {
    std::vector<std::string> result;
    for (const auto& item : page.items) result.push_back(item->uid());
    return result;
}

/// A communicator over the recording board calls, with a bag on a runtime whose random source is scripted.
struct World {
    // The params are given a bare pointer to the runtime, so the runtime has to be created first.
    // The default script of a single 0.0 makes each random draw take the first friend left.
    explicit World(std::vector<double> randoms = {0.0}) {
        platform::runtime::Runtime::Services services;
        services.random = std::make_unique<ScriptedRandom>(std::move(randoms));
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
        params = std::make_shared<services::platformservice::calls::ServiceParams>(runtime.get());
        params->setData("login", "me0");
    }

    // Builds the communicator, records its events and initialises it. The World owns the object,
    // so the returned reference is valid until the next make or the end of the World. A test must
    // call this before it expects anything in boards or events.
    FacebookLeaderboardCommunicator& make(std::shared_ptr<SocialUserDataList> friends,
                                          std::shared_ptr<SocialUserDataList> invitables = nullptr,
                                          std::shared_ptr<services::social::IFacebookManager> manager = nullptr) {
        communicator = std::make_unique<FacebookLeaderboardCommunicator>(
            std::move(manager), common, "me0", std::move(friends), std::move(invitables), params);
        // Subscribing comes before initialize, otherwise an event sent during that call would be
        // missed. The handlers hold this, so a World must stay where it was created.
        for (const auto type : {"initialized", "load_completed", "load_failed", "saveCompleted", "saveFailed"}) {
            subscriptions.push_back(communicator->subscribe(type, [this](platform::display::Event& event) {
                const auto* data = event.dataAs<Json>();
                events.push_back(Json{{"type", event.type()}, {"data", data != nullptr ? *data : Json()}});
            }));
        }
        communicator->initialize();
        return *communicator;
    }

    /// A handler that records each page (null included) into `got`.
    INetworkCommunicator::BoardHandler handler(std::vector<std::shared_ptr<LeaderboardData>>& got) {
        // The vector is held by reference and must outlive the handler's last call. Its length
        // counts answers, not successes.
        return INetworkCommunicator::makeHandler(
            [&got](std::shared_ptr<LeaderboardData> page) { got.push_back(std::move(page)); });
    }

    RecordingBoards& boards() { return *common->boards; }

    // Members are destroyed in reverse order, so the communicator goes first, while the events its
    // handlers write to, the common service and the params still exist. The runtime that the
    // params were given goes last.
    std::unique_ptr<platform::runtime::Runtime> runtime;
    services::platformservice::calls::ServiceParamsPtr params;
    std::shared_ptr<FakeCommonService> common = std::make_shared<FakeCommonService>();
    std::vector<Json> events;
    std::vector<platform::events::Subscription> subscriptions;
    std::unique_ptr<FacebookLeaderboardCommunicator> communicator;
};

}  // namespace leaderboards_test
