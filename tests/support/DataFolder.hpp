// A data folder for runs of the real soliva binary: its records written and read through the game's own storage
// (the store the game opens under --data-dir, its shared object "SolivaSO"), so a prepared record reads exactly as
// one the game saved.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/storage/StorageManagerSharedObject.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "product/BaseApplicationConfigurator.hpp"
#include "puzzle/data/SaveDataKeys.hpp"

namespace e2e_test {

/// The lessons of the first stages that a scripted run of stage 0 does not play.
inline constexpr std::array<std::string_view, 3> kStageLessons = {"seqStage1ScoreIntro", "seqStage1MovesIntro",
                                                                  "seqTutorialOutOfMovesOffer"};
/// The lesson that opens stage 3.
inline constexpr std::string_view kStage3Lesson = "seqStage4SolivaIntro";

/// Opens the store in `dir` (made when missing) for the folder's life; each write is on the device when it returns.
/// Open it while no game runs on the folder.
class DataFolder {
public:
    explicit DataFolder(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        store_ = std::make_unique<platform::store::SqliteSharedObjectStore>(dir.string(), clock_);
        // The game names no path for its store: the same object only under the same (absent) path.
        storage_ = std::make_unique<core::storage::StorageManagerSharedObject>(
            store_.get(), std::string(product::BaseApplicationConfigurator::SHARED_OBJECT_NAME), std::nullopt);
    }
    ~DataFolder() {
        storage_.reset();
        store_.reset();
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void set(std::string_view key, platform::store::StoreValue value) { storage_->saveData(key, std::move(value)); }
    [[nodiscard]] std::optional<platform::store::StoreValue> get(std::string_view key) const {
        return storage_->loadData(key);
    }

    /// The level counted `rounds` times as played to its end ("Tutorial", 0: the first tutorial level done).
    void countPlayed(std::string_view levelType, std::int32_t levelIndex, std::int32_t rounds = 1) {
        set(puzzle::data::SaveDataKeys::numCumulativeRoundsPlayedOfLevel(levelType, levelIndex), rounds);
    }
    [[nodiscard]] std::int32_t timesPlayed(std::string_view levelType, std::int32_t levelIndex) const {
        return intOr(get(puzzle::data::SaveDataKeys::numCumulativeRoundsPlayedOfLevel(levelType, levelIndex)), 0);
    }
    /// The lessons as shown: the tutorial skips them.
    void markLessons(std::span<const std::string_view> lessons = kStageLessons) {
        for (const std::string_view lesson : lessons) set(puzzle::data::SaveDataKeys::sequence(lesson), 1);
    }
    [[nodiscard]] bool lessonShown(std::string_view lesson) const {
        return intOr(get(puzzle::data::SaveDataKeys::sequence(lesson)), 0) == 1;
    }
    void setMuted(bool muted) { set(puzzle::data::SaveDataKeys::IS_MUTED, muted ? 1 : 0); }

    /// The player record's JSON object; null when there is none or it is not JSON.
    [[nodiscard]] nlohmann::json playerData() const {
        const auto stored = get(puzzle::data::SaveDataKeys::PLAYER_DATA);
        const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
        if (text == nullptr) return nullptr;
        return nlohmann::json::parse(*text, nullptr, false);
    }

private:
    static std::int32_t intOr(const std::optional<platform::store::StoreValue>& value, std::int32_t fallback) {
        if (!value) return fallback;
        if (const auto* i = std::get_if<std::int32_t>(&*value)) return *i;
        if (const auto* d = std::get_if<double>(&*value)) return static_cast<std::int32_t>(*d);
        return fallback;
    }

    platform::time::ManualClock clock_;
    std::unique_ptr<platform::store::SqliteSharedObjectStore> store_;
    std::unique_ptr<core::storage::StorageManagerSharedObject> storage_;
};

}  // namespace e2e_test
