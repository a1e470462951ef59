// The network communicator of tests and --social-fixture runs: logins and boards played from a SocialFixture.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "puzzle/connected/SocialFixture.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace core {
class IApplicationContext;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace platform::runtime {
class FramePipeline;
class Runtime;
class Timer;
}  // namespace platform::runtime

namespace puzzle::connected {

/// Answers on the runtime's timers and task queue (found through the context's stage), never inside the call
/// that asked, except a usecached load of a page already answered. Without a runtime nothing is answered until
/// answerPending() / finishLogin(). The notices go on the context's event bus. It holds the handlers it still has
/// to answer; destroy() (or its end) drops them and its timers, so nothing is answered afterwards.
class ScriptedNetworkCommunicator final : public services::social::INetworkCommunicator {
public:
    /// One load as it was asked.
    struct Request {
        std::string key;
        std::string timeFrame;
        bool usecached = false;
        bool useFriends = true;
        int pageSize = 0;
        int offset = 0;
    };
    /// One sendFBInvite as it was asked.
    struct Invite {
        std::vector<std::string> to;
        std::optional<std::string> title;
        std::optional<std::string> message;
    };

    ScriptedNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context, SocialFixture fixture);
    ~ScriptedNetworkCommunicator() override;
    ScriptedNetworkCommunicator(const ScriptedNetworkCommunicator&) = delete;
    ScriptedNetworkCommunicator& operator=(const ScriptedNetworkCommunicator&) = delete;

    /// loggedIn: the ready notice goes out on a later loop turn.
    void initialize() override;
    [[nodiscard]] bool isFbLeaderBoardCommunicatorReady() const override { return ready_; }
    [[nodiscard]] bool isFBLoginInProgress() const override { return loginInProgress_; }
    [[nodiscard]] bool isFBLogged() const override { return logged_; }
    [[nodiscard]] bool isFBPossibleToUse() const override;
    /// succeeds/fails: in progress, then after loginAfterMs ready (or the failure notice); unavailable: the
    /// failure notice on a later loop turn; already logged in or in progress: nothing.
    void loginToFB() override;
    void loadLeaderboardDataById(std::string_view key, BoardHandler handler, bool usecached = false,
                                 std::string_view timeFrame = "all", int pageSize = 30, int offset = 0,
                                 bool useFriends = true) override;
    void removeLoadingLeaderboardCallback(const BoardHandler& handler) override;
    void saveLeaderboard(std::string_view key, double score) override;
    /// Recorded; the callback hears the invited ids (all given, or every playing friend's uid) on a later loop
    /// turn when logged in, null when not.
    void sendFBInvite(const std::vector<std::string>& to = {}, const std::optional<std::string>& title = {},
                      const std::optional<std::string>& message = {}, InviteCallback callback = {}) override;

    /// Drops every waiting handler, timer and task; nothing is answered afterwards.
    void destroy();

    // Test controls.
    /// Every load asked, in order.
    [[nodiscard]] const std::vector<Request>& requests() const { return requests_; }
    /// How many handlers still wait for an answer.
    [[nodiscard]] std::size_t pending() const;
    /// Answers every waiting load now, in the order asked (and, without a runtime, runs what waits for a later
    /// turn: ready notices, invite answers).
    void answerPending();
    /// Answers every waiting load with null now, as a failed load is.
    void failPending();
    /// Replaces the fixture's pages (and forgets the pages answered, for usecached).
    void setPages(std::vector<SocialFixture::Page> pages);
    /// Ends a login in progress now (or starts and ends one): ready on ok, the failure notice otherwise.
    void finishLogin(bool ok);
    [[nodiscard]] const std::vector<Invite>& invites() const { return invites_; }
    /// Every saveLeaderboard, as (key, score).
    [[nodiscard]] const std::vector<std::pair<std::string, double>>& saves() const { return saves_; }
    [[nodiscard]] const SocialFixture& fixture() const { return fixture_; }

private:
    struct Waiting {
        std::uint64_t id = 0;
        std::string key;
        std::string timeFrame;
        bool useFriends = true;
        BoardHandler handler;
    };

    [[nodiscard]] std::shared_ptr<services::social::LeaderboardData> pageFor(std::string_view key,
                                                                             std::string_view timeFrame,
                                                                             bool useFriends) const;
    void answer(const std::string& key, const std::string& timeFrame, bool useFriends);
    void deliver(const std::vector<std::uint64_t>& ids, const std::shared_ptr<services::social::LeaderboardData>& page);
    void later(int delayMs, std::function<void()> action);
    void becomeReady();
    void fail();
    void notify(std::string_view type);

    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    platform::runtime::Runtime* runtime_ = nullptr;
    /// Expires with the runtime: timers left after it are let go without touching its scheduler.
    std::weak_ptr<platform::runtime::FramePipeline> runtimeAlive_;
    SocialFixture fixture_;
    bool ready_ = false;
    bool logged_ = false;
    bool loginInProgress_ = false;
    bool destroyed_ = false;
    std::vector<Waiting> waiting_;
    /// Pages answered, by (key, frame, friends), for usecached loads.
    std::map<std::tuple<std::string, std::string, bool>, std::shared_ptr<services::social::LeaderboardData>> answered_;
    std::vector<Request> requests_;
    std::vector<Invite> invites_;
    std::vector<std::pair<std::string, double>> saves_;
    std::vector<std::unique_ptr<platform::runtime::Timer>> timers_;
    /// Later-turn work while there is no runtime; answerPending() runs it.
    std::vector<std::function<void()>> deferred_;
    std::uint64_t nextId_ = 1;
    /// A login's end is heard only while its generation is the current one.
    std::uint64_t loginGeneration_ = 0;
    /// Tasks posted on the runtime's queue hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace puzzle::connected
