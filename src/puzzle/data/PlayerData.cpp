/*
 * Loads the player's record from the store into typed fields and writes it back as one JSON
 * object. The constructor sets the defaults and then loads over them, so a field that is absent or
 * unreadable keeps its default. load() unwraps the stored text and hands the object to parse(),
 * whose result tells whether something was not read; if so, the stored text is set aside before a
 * save can replace it. Saves come from a bus request, from the methods here that save at once, or
 * from a direct call.
 */
#include "puzzle/data/PlayerData.hpp"

#include <algorithm>
#include <array>
#include <exception>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/records/CorruptRecords.hpp"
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

// These are the keys toJson() writes, and the two must stay in step: a key written but missing
// here would be reported as unknown at the next load, and the stored record would be set aside.
constexpr std::array<std::string_view, 8> kSavedKeys{
    "numInterstitialAdsSeen", "numLevelsFinishedInLifetime",   "numSessionsPlayedInLifetime", "previousVersionPlayed",
    "rateGameState",          "shouldAutoLogInToGameServices", "timestampsLastWatchedAd",     "unsubmittedHighScores"};

/// Reads one member into its field; false (logged) when the member is there but not readable.
bool readInt(const Json& record, const char* key, std::int32_t& field) {
    const auto it = record.find(key);
    // An absent member counts as read, so a record that merely lacks a field is not treated as
    // damaged.
    if (it == record.end()) return true;
    if (const auto value = RecordValues::intOf(*it)) {
        field = *value;
        return true;
    }
    Logger::log("PlayerData:", key, "is not an integer; the default stays");
    return false;
}

}  // namespace

PlayerData::PlayerData(const DataServices& services)
    : storage_(services.storage), clock_(&services.clockOrSystem()), eventBus_(services.eventBus) {
    if (eventBus_)
        saveListener_ = eventBus_->subscribeDisplay(
            REQUEST_SAVE_DATA, core::eventbus::IVelEventBus::DisplayCallback([this](auto&) { save(); }));
    // The ad times must be set before load(), which replaces stored entries it can read and would
    // otherwise be overwritten here.
    timestampsLastWatchedAd_ = {0, now(), 0};
    load();
}

double PlayerData::now() const {
    return static_cast<double>(clock_->wallClockMs());
}

void PlayerData::onResetGame() {
    numLevelsStartedThisSession_ = RecordValues::oneMore(numLevelsStartedThisSession_);
}

void PlayerData::load() {
    const auto stored = storage_ ? storage_->loadData(SaveDataKeys::PLAYER_DATA) : std::nullopt;
    // The pointer is non-null only when a store exists and returned a string, which is why
    // *storage_ needs no further check below.
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (text != nullptr) {
        // Starts false, so that an exception or a value that is not an object also leads to the
        // stored text being kept.
        bool whole = false;
        try {
            const auto read = core::records::JsonText::readRecord(*text);
            if (read.value.is_object()) {
                for (const auto& member : read.tooDeep)
                    Logger::log("PlayerData: the member \"" + member + "\" is nested deeper than " +
                                std::to_string(core::records::JsonText::kMaxDepth) + " levels and is dropped");
                // parse() stands first so that it runs even when some members were nested too
                // deep; with the operands swapped, the readable fields would be skipped.
                whole = parse(read.value) && read.tooDeep.empty();
            } else {
                Logger::log("PlayerData: the stored record is not a JSON object; the defaults stay");
            }
        } catch (const std::exception& error) {
            Logger::log("PlayerData: the stored record is not JSON; the defaults stay:", error.what());
        }
        // Kept before any save can overwrite what was not read.
        if (!whole)
            Logger::log("PlayerData: the stored record is kept under \"" +
                        core::records::CorruptRecords::keepAside(*storage_, SaveDataKeys::PLAYER_DATA) + "\"");
    }
    // The interstitial time restarts at each load, whatever was stored, and also when there is no
    // record.
    timestampsLastWatchedAd_[constants::AdTypes::INTERSTITIAL] = now();
}

bool PlayerData::parse(const Json& record) {
    bool whole = true;
    for (const auto& [key, value] : record.items()) {
        if (std::find(kSavedKeys.begin(), kSavedKeys.end(), key) == kSavedKeys.end()) {
            Logger::log("PlayerData: the unknown member \"" + key + "\" is dropped");
            whole = false;
        }
    }
    // The &= operator evaluates its right side even when the flag is already false, so one bad
    // field does not stop the later ones from loading.
    whole &= readInt(record, "numInterstitialAdsSeen", numInterstitialAdsSeen_);
    whole &= readInt(record, "numLevelsFinishedInLifetime", numLevelsFinishedInLifetime_);
    whole &= readInt(record, "numSessionsPlayedInLifetime", numSessionsPlayedInLifetime_);
    whole &= readInt(record, "rateGameState", rateGameState_);
    if (const auto it = record.find("previousVersionPlayed"); it != record.end()) {
        if (it->is_string()) {
            previousVersionPlayed_ = it->get<std::string>();
        } else {
            Logger::log("PlayerData: previousVersionPlayed is not text; the default stays");
            whole = false;
        }
    }
    if (const auto it = record.find("shouldAutoLogInToGameServices"); it != record.end()) {
        if (it->is_boolean()) {
            shouldAutoLogInToGameServices_ = it->get<bool>();
        } else {
            Logger::log("PlayerData: shouldAutoLogInToGameServices is not a Boolean; the default stays");
            whole = false;
        }
    }
    if (const auto it = record.find("timestampsLastWatchedAd"); it != record.end()) {
        if (it->is_array()) {
            // Stops at the shorter of the two lengths: with one stored time, entries 1 and 2 keep
            // their defaults.
            for (std::size_t i = 0; i < kNumAdTypes && i < it->size(); ++i) {
                if (const auto value = RecordValues::numberOf((*it)[i])) {
                    timestampsLastWatchedAd_[i] = *value;
                } else {
                    Logger::log("PlayerData: ad time", i, "is not a number; the default stays");
                    whole = false;
                }
            }
        } else {
            Logger::log("PlayerData: timestampsLastWatchedAd is not an array; the defaults stay");
            whole = false;
        }
    }
    if (const auto it = record.find("unsubmittedHighScores"); it != record.end()) {
        if (it->is_array()) {
            for (std::size_t i = 0; i < kNumStageSlots && i < it->size(); ++i) {
                const auto& slot = (*it)[i];
                // The scores stay decimal text, so no number type limits their size. The type test
                // must come first, since get<std::string>() throws on other kinds of value.
                if (slot.is_string() && RecordValues::isDigits(slot.get<std::string>())) {
                    unsubmittedHighScores_[i] = slot.get<std::string>();
                } else {
                    Logger::log("PlayerData: unsubmitted score", i, "is not decimal text; \"0\" stays");
                    whole = false;
                }
            }
        } else {
            Logger::log("PlayerData: unsubmittedHighScores is not an array; the defaults stay");
            whole = false;
        }
    }
    return whole;
}

// The session counters and the count of extra-move declines are left out, so they start from 0 in
// a new run.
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
    // Time and count change before the save, so both land in the same stored record.
    timestampsLastWatchedAd_[constants::AdTypes::INTERSTITIAL] = now();
    numInterstitialAdsSeen_ = RecordValues::oneMore(numInterstitialAdsSeen_);
    save();
}

bool PlayerData::canWatchOptInAd() const {
    // With the last view at 1,000,000 ms, the answer is false up to 2,799,999 and true from
    // 2,800,000 on.
    return !(now() < timestampsLastWatchedAd_[constants::AdTypes::OPT_IN] + kOptInAdInterval);
}

void PlayerData::setShouldAutoLogInToGameServices(bool value) {
    shouldAutoLogInToGameServices_ = value;
    save();
}

}  // namespace puzzle::data
