#include "puzzle/data/PlayerData.hpp"

#include <exception>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/records/JsonText.hpp"
#include "core/storage/IStorageManager.hpp"
#include "platform/time/Clock.hpp"
#include "puzzle/constants/AdTypes.hpp"
#include "puzzle/data/DataServices.hpp"
#include "puzzle/data/RecordValues.hpp"
#include "puzzle/data/SaveDataKeys.hpp"

namespace puzzle::data {

using core::common::Logger;
using Json = nlohmann::ordered_json;

namespace {

void readInt(const Json& record, const char* key, std::int32_t& field) {
    const auto it = record.find(key);
    if (it == record.end()) return;
    if (const auto value = RecordValues::intOf(*it)) {
        field = *value;
    } else {
        Logger::log("PlayerData:", key, "is not an integer; the default stays");
    }
}

}  // namespace

PlayerData::PlayerData(const DataServices& services)
    : storage_(services.storage), clock_(&services.clockOrSystem()), eventBus_(services.eventBus) {
    if (eventBus_)
        saveListener_ = eventBus_->subscribeDisplay(
            REQUEST_SAVE_DATA, core::eventbus::IVelEventBus::DisplayCallback([this](auto&) { save(); }));
    timestampsLastWatchedAd_ = {0, now(), 0};
    load();
}

double PlayerData::now() const {
    return static_cast<double>(clock_->wallClockMs());
}

void PlayerData::load() {
    const auto stored = storage_ ? storage_->loadData(SaveDataKeys::PLAYER_DATA) : std::nullopt;
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (text != nullptr) {
        try {
            const Json record = core::records::JsonText::read(*text);
            if (record.is_object()) {
                parse(record);
            } else {
                Logger::log("PlayerData: the stored record is not a JSON object; the defaults stay");
            }
        } catch (const std::exception& error) {
            Logger::log("PlayerData: the stored record is not JSON; the defaults stay:", error.what());
        }
    }
    timestampsLastWatchedAd_[constants::AdTypes::INTERSTITIAL] = now();
}

void PlayerData::parse(const Json& record) {
    readInt(record, "numInterstitialAdsSeen", numInterstitialAdsSeen_);
    readInt(record, "numLevelsFinishedInLifetime", numLevelsFinishedInLifetime_);
    readInt(record, "numSessionsPlayedInLifetime", numSessionsPlayedInLifetime_);
    readInt(record, "rateGameState", rateGameState_);
    if (const auto it = record.find("previousVersionPlayed"); it != record.end()) {
        if (it->is_string()) {
            previousVersionPlayed_ = it->get<std::string>();
        } else {
            Logger::log("PlayerData: previousVersionPlayed is not text; the default stays");
        }
    }
    if (const auto it = record.find("shouldAutoLogInToGameServices"); it != record.end()) {
        if (it->is_boolean()) {
            shouldAutoLogInToGameServices_ = it->get<bool>();
        } else {
            Logger::log("PlayerData: shouldAutoLogInToGameServices is not a Boolean; the default stays");
        }
    }
    if (const auto it = record.find("timestampsLastWatchedAd"); it != record.end()) {
        if (it->is_array()) {
            for (std::size_t i = 0; i < kNumAdTypes && i < it->size(); ++i)
                if (const auto value = RecordValues::numberOf((*it)[i])) timestampsLastWatchedAd_[i] = *value;
        } else {
            Logger::log("PlayerData: timestampsLastWatchedAd is not an array; the defaults stay");
        }
    }
    if (const auto it = record.find("unsubmittedHighScores"); it != record.end()) {
        if (it->is_array()) {
            for (std::size_t i = 0; i < kNumStageSlots && i < it->size(); ++i) {
                const auto& slot = (*it)[i];
                if (slot.is_string() && RecordValues::isDigits(slot.get<std::string>())) {
                    unsubmittedHighScores_[i] = slot.get<std::string>();
                } else {
                    Logger::log("PlayerData: unsubmitted score", i, "is not decimal text; \"0\" stays");
                }
            }
        } else {
            Logger::log("PlayerData: unsubmittedHighScores is not an array; the defaults stay");
        }
    }
}

Json PlayerData::toJson() const {
    Json record;
    record["numInterstitialAdsSeen"] = numInterstitialAdsSeen_;
    record["numLevelsFinishedInLifetime"] = numLevelsFinishedInLifetime_;
    record["numSessionsPlayedInLifetime"] = numSessionsPlayedInLifetime_;
    record["previousVersionPlayed"] = previousVersionPlayed_;
    record["rateGameState"] = rateGameState_;
    record["shouldAutoLogInToGameServices"] = shouldAutoLogInToGameServices_;
    record["timestampsLastWatchedAd"] = timestampsLastWatchedAd_;
    record["unsubmittedHighScores"] = unsubmittedHighScores_;
    return record;
}

void PlayerData::save() const {
    if (storage_) storage_->saveData(SaveDataKeys::PLAYER_DATA, core::records::JsonText::write(toJson()));
}

void PlayerData::onPlayerWatchInterstitialAd() {
    timestampsLastWatchedAd_[constants::AdTypes::INTERSTITIAL] = now();
    ++numInterstitialAdsSeen_;
    save();
}

bool PlayerData::canWatchOptInAd() const {
    return !(now() < timestampsLastWatchedAd_[constants::AdTypes::OPT_IN] + kOptInAdInterval);
}

void PlayerData::setShouldAutoLogInToGameServices(bool value) {
    shouldAutoLogInToGameServices_ = value;
    save();
}

}  // namespace puzzle::data
