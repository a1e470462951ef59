// The game-services service of the desktop stand-in: the player, the best score per board and the achievements,
// with the list of requests it heard. Owned by whoever serves it (the stand-in extension, the loopback kit,
// tools/fake-services).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/IGameServicesExtension.hpp"
#include "platform/ext/standin/StandInService.hpp"

namespace platform::ext::standin {

/// Ops (docs/standin-services.md): signIn, submitScore, loadScores, loadLeaderboards, unlockAchievement,
/// incrementAchievement, revealAchievement, loadAchievements. One player: the first sign-in makes it.
class GameServicesStandInService final : public StandInService {
public:
    static constexpr std::string_view NAME = "gameServices";
    /// The total steps an achievement first heard of by an increment is given.
    static constexpr int kIncrementalTotalSteps = 100;
    /// The most requests the list keeps; the oldest go first.
    static constexpr std::size_t kMaxRequests = 1000;

    struct Board {
        std::string id;
        std::string name;
    };
    struct Config {
        /// The boards scores may go to; any other id is refused.
        std::vector<Board> boards;
        std::string playerName = "Player";
    };
    /// A kept best score.
    struct Best {
        std::int64_t score = 0;
        std::int64_t timestampMs = 0;
    };
    /// One request as heard: its op, its body and the status it was answered with; `fault` names a fault the
    /// server answered with in the service's place (the request never reached it).
    struct Request {
        std::string op;
        nlohmann::ordered_json fields;
        int status = 0;
        std::string fault;
    };

    GameServicesStandInService(const time::IClock& clock, Config config);
    GameServicesStandInService(const time::IClock&&, Config) = delete;

    /// Records a request a server answered with a fault before the service saw it.
    void noteFault(std::string op, nlohmann::ordered_json fields, int status, std::string fault);
    /// Called after each request recorded, on the thread that recorded it (the tool writes its file).
    void setObserver(std::function<void(const GameServicesStandInService&)> observer);

    [[nodiscard]] const Config& config() const { return config_; }
    [[nodiscard]] const std::string& playerId() const { return playerId_; }
    /// The best score of each board that has one.
    [[nodiscard]] std::optional<Best> best(const std::string& boardId) const;
    [[nodiscard]] std::optional<GameServicesAchievement> achievement(const std::string& id) const;
    [[nodiscard]] const std::vector<GameServicesAchievement>& achievements() const { return achievements_; }
    [[nodiscard]] const std::vector<Request>& requests() const { return requests_; }
    /// The request list as JSON: [{op, fields, status, fault?}].
    [[nodiscard]] nlohmann::ordered_json requestsJson() const;

    /// The JSON forms of the delivered records, in replies; the readers give none for a wrong one.
    [[nodiscard]] static nlohmann::ordered_json toJson(const GameServicesAchievement& a);
    [[nodiscard]] static nlohmann::ordered_json toJson(const GameServicesLeaderboard& b);
    [[nodiscard]] static nlohmann::ordered_json toJson(const GameServicesScore& s);
    [[nodiscard]] static std::optional<GameServicesAchievement> achievementFromJson(const nlohmann::ordered_json& v);
    [[nodiscard]] static std::optional<GameServicesLeaderboard> leaderboardFromJson(const nlohmann::ordered_json& v);
    [[nodiscard]] static std::optional<GameServicesScore> scoreFromJson(const nlohmann::ordered_json& v);
    /// Empty when a 200 reply of `op` has the fields the op answers with, else the first one that is wrong.
    [[nodiscard]] static std::string wrongReplyField(std::string_view op, const nlohmann::ordered_json& body);

    /// {player, scores: {board: {score, timestampMs}}, achievements: [...]}; never a token or the request list.
    [[nodiscard]] nlohmann::ordered_json state() const override;
    void restore(const nlohmann::ordered_json& state) override;

protected:
    StandInReply serve(std::string_view op, const nlohmann::ordered_json& body) override;
    void answered(std::string_view op, const nlohmann::ordered_json& body, const StandInReply& reply) override;

private:
    [[nodiscard]] bool knownBoard(const std::string& id) const;
    GameServicesAchievement& known(const std::string& id, int type);
    [[nodiscard]] StandInReply loadScores(const nlohmann::ordered_json& body) const;
    void record(Request request);

    Config config_;
    std::string playerId_;
    std::vector<std::pair<std::string, Best>> bests_;
    std::vector<GameServicesAchievement> achievements_;
    std::vector<Request> requests_;
    std::function<void(const GameServicesStandInService&)> observer_;
};

}  // namespace platform::ext::standin
