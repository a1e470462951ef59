// The player's persistent record under "playerData": counters, version, rate request, sign-in wish, ad times and
// the stage scores not yet on the game-services leaderboards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/events/Subscription.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace core::storage {
class IStorageManager;
}
namespace platform::time {
class IClock;
}

namespace puzzle::data {

struct DataServices;

/// Loaded once, saved whenever a writer asks. A stored field of the wrong kind (or an array element of the wrong
/// kind) keeps its default, and an unknown member or one nested too deep is dropped, each with a log line; the
/// other fields still load. A stored text not read whole is first kept under "playerData.corrupt".
class PlayerData {
public:
    static constexpr std::string_view REQUEST_SAVE_DATA = "requestSaveData";
    static constexpr std::size_t kNumStageSlots = 4;
    static constexpr std::size_t kNumAdTypes = 3;
    /// Thirty minutes between opt-in adverts.
    static constexpr double kOptInAdInterval = 1800000;

    /// Keeps the services' store, clock and event bus, listens on the bus for "requestSaveData", sets the
    /// defaults and loads.
    explicit PlayerData(const DataServices& services);
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    /// Writes the JSON text of the saved fields under "playerData".
    void save() const;
    /// One more level started in this run.
    void onResetGame();
    void onPlayerWatchInterstitialAd();
    [[nodiscard]] bool canWatchOptInAd() const;
    /// The player is ad-free.
    [[nodiscard]] bool canWatchInterstitialAd() const { return false; }
    /// The JSON object save() writes: exactly the eight saved keys.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] std::int32_t numInterstitialAdsSeen() const { return numInterstitialAdsSeen_; }
    void setNumInterstitialAdsSeen(std::int32_t value) { numInterstitialAdsSeen_ = value; }
    [[nodiscard]] std::int32_t numLevelsFinishedInLifetime() const { return numLevelsFinishedInLifetime_; }
    void setNumLevelsFinishedInLifetime(std::int32_t value) { numLevelsFinishedInLifetime_ = value; }
    [[nodiscard]] std::int32_t numLevelsFinishedThisSession() const { return numLevelsFinishedThisSession_; }
    void setNumLevelsFinishedThisSession(std::int32_t value) { numLevelsFinishedThisSession_ = value; }
    [[nodiscard]] std::int32_t numLevelsStartedThisSession() const { return numLevelsStartedThisSession_; }
    [[nodiscard]] std::int32_t numSessionsPlayedInLifetime() const { return numSessionsPlayedInLifetime_; }
    void setNumSessionsPlayedInLifetime(std::int32_t value) { numSessionsPlayedInLifetime_ = value; }
    [[nodiscard]] const std::string& previousVersionPlayed() const { return previousVersionPlayed_; }
    void setPreviousVersionPlayed(std::string value) { previousVersionPlayed_ = std::move(value); }
    [[nodiscard]] std::int32_t rateGameState() const { return rateGameState_; }
    void setRateGameState(std::int32_t value) { rateGameState_ = value; }
    [[nodiscard]] bool shouldAutoLogInToGameServices() const { return shouldAutoLogInToGameServices_; }
    /// Saves the record at once.
    void setShouldAutoLogInToGameServices(bool value);
    [[nodiscard]] const std::array<double, kNumAdTypes>& timestampsLastWatchedAd() const {
        return timestampsLastWatchedAd_;
    }
    void setTimestampsLastWatchedAd(const std::array<double, kNumAdTypes>& value) { timestampsLastWatchedAd_ = value; }
    [[nodiscard]] const std::array<std::string, kNumStageSlots>& unsubmittedHighScores() const {
        return unsubmittedHighScores_;
    }
    void setUnsubmittedHighScores(const std::array<std::string, kNumStageSlots>& value) {
        unsubmittedHighScores_ = value;
    }
    [[nodiscard]] std::int32_t numConsecutiveExtraMovesDeclines() const { return numConsecutiveExtraMovesDeclines_; }
    void setNumConsecutiveExtraMovesDeclines(std::int32_t value) { numConsecutiveExtraMovesDeclines_ = value; }

private:
    void load();
    /// True when every member was read; each one that was not is logged.
    bool parse(const nlohmann::ordered_json& record);
    [[nodiscard]] double now() const;

    std::shared_ptr<core::storage::IStorageManager> storage_;
    const platform::time::IClock* clock_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    platform::events::Subscription saveListener_;

    std::int32_t numInterstitialAdsSeen_ = 0;
    std::int32_t numLevelsFinishedInLifetime_ = 0;
    std::int32_t numLevelsFinishedThisSession_ = 0;
    std::int32_t numLevelsStartedThisSession_ = 0;
    std::int32_t numSessionsPlayedInLifetime_ = 0;
    std::string previousVersionPlayed_;
    std::int32_t rateGameState_ = 0;
    bool shouldAutoLogInToGameServices_ = true;
    std::array<double, kNumAdTypes> timestampsLastWatchedAd_{};
    std::array<std::string, kNumStageSlots> unsubmittedHighScores_{"0", "0", "0", "0"};
    std::int32_t numConsecutiveExtraMovesDeclines_ = 0;
};

}  // namespace puzzle::data
