// libFuzzer target: the game's stored records and its level file. The first byte picks what the rest is: the level
// file's text, the player record's text (its counters then raised) or the text of every daily record; the catalogue
// and the calendar are then built over it. A level file without the game's form is refused with LevelFileError, nothing
// else may escape.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/storage/StorageManagerSharedObject.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/data/DataServices.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/data/SaveDataKeys.hpp"

namespace {

constexpr std::string_view kLevels =
    "<data><S><Level playerFacingName='egg'><TargetScoreToUnlockNextStage>10</TargetScoreToUnlockNextStage></Level>"
    "<Level/></S><T><Level/></T><D><Level type='lowScore'><ScoreSystem>subtract</ScoreSystem></Level>"
    "<Level type='highScore'><ThresholdValueStringForGoals>100-900</ThresholdValueStringForGoals></Level></D></data>";

struct Setup {
    Setup() {
        platform::trace::Trace::setSink([](std::string_view) {});
        storage = std::make_shared<core::storage::StorageManagerSharedObject>(nullptr, std::nullopt);
        services.storage = storage;
    }
    std::shared_ptr<core::storage::StorageManagerSharedObject> storage;
    puzzle::data::DataServices services;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    setup.storage->clearData();
    switch (data[0] % 3) {
        case 0: {
            (void)puzzle::data::LevelData::drawThreshold(text, 0.5);
            try {
                const puzzle::data::LevelsData levels(text, setup.services);
                for (int i = -1; i < 6; ++i) (void)levels.isStageLocked(i);
            } catch (const puzzle::data::LevelFileError&) {
            }
            break;
        }
        case 1: {
            setup.storage->saveData(puzzle::data::SaveDataKeys::PLAYER_DATA, text);
            puzzle::data::PlayerData player(setup.services);
            // The counters go up from whatever was stored.
            player.onResetGame();
            player.onPlayerWatchInterstitialAd();
            (void)player.toJson();
            break;
        }
        default: {
            for (int weekday = 0; weekday < 7; ++weekday)
                setup.storage->saveData(puzzle::data::SaveDataKeys::dailyChallengeData(weekday), text);
            const puzzle::data::LevelsData levels(kLevels, setup.services);
            for (const auto& day : levels.dailyChallengeDatas()) (void)day->highScore().toString();
            break;
        }
    }
    return 0;
}
