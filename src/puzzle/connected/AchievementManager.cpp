/*
 * Builds a tracker for each achievement the store does not hold as done, and turns the trackers'
 * end events into reports to the game services. initialize() keeps the managers before it builds,
 * as buildTrackers() asks the storage manager what to skip. From then on control comes back
 * through three subscriptions per tracker, whose handlers read the progress data of the event.
 * destroy() ends those subscriptions before it takes the trackers down.
 */
#include "puzzle/connected/AchievementManager.hpp"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <variant>

#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/common/Logger.hpp"
#include "core/storage/IStorageManager.hpp"
#include "puzzle/connected/AchievementTracker.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "puzzle/events/AchievementEvent.hpp"
#include "services/gameservices/IGameServicesManager.hpp"

namespace puzzle::connected {

namespace {

using events::AchievementEvent;
using events::AchievementProgressData;

/// Whether a stored value counts as true: true, a number other than 0 and NaN, a text or bytes.
bool countsAsTrue(const platform::store::StoreValue& value) {
    // The stored type decides: an empty text is false, but bytes are true even when empty.
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i != 0;
    if (const auto* d = std::get_if<double>(&value)) return *d != 0 && !std::isnan(*d);
    if (const auto* s = std::get_if<std::string>(&value)) return !s->empty();
    return std::holds_alternative<platform::store::StoreBytes>(value);
}

}  // namespace

AchievementManager::AchievementManager(std::shared_ptr<core::IApplicationContext> context)
    : context_(std::move(context)) {}

AchievementManager::~AchievementManager() {
    destroy();
}

void AchievementManager::initialize(std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager,
                                    std::shared_ptr<core::storage::IStorageManager> storageManager) {
    gameServicesManager_ = std::move(gameServicesManager);
    storageManager_ = std::move(storageManager);
    // Trackers are built only while there are none. A later call then replaces just the managers,
    // and the handlers use the new ones because they read the member at each report. If the file
    // gave no tracker, the next call reads it again.
    if (trackers_.empty()) buildTrackers();
}

void AchievementManager::buildTrackers() {
    const auto files = context_ ? context_->getRealization<core::assets::fileManager::IFileManager>() : nullptr;
    // A missing context, file manager or file ends as an empty text, which is logged below as
    // "missing".
    const auto file = files ? files->getFile(ACHIEVEMENTS_FILE) : nullptr;
    const std::string text = file ? file->content().asText() : std::string();
    pugi::xml_document document;
    const auto parsed = document.load_buffer(text.data(), text.size());
    if (text.empty() || !parsed || !document.document_element()) {
        core::common::Logger::log(
            "Achievements: " + std::string(ACHIEVEMENTS_FILE) + " is " +
            (text.empty() ? "missing" : std::string("not well-formed (") + parsed.description() + ")") +
            "; no achievement is tracked");
        return;
    }
    for (const auto& achievement : document.document_element().children()) {
        if (achievement.type() != pugi::node_element) continue;
        const std::string id = constants::PlatformProperties::getAchievementID(achievement);
        if (storageManager_) {
            const auto stored = storageManager_->loadData(data::SaveDataKeys::achievementSaveKey(id));
            // An achievement marked in the store gets no tracker, so nothing here reports it
            // again. With no storage manager or no stored value it is tracked.
            if (stored && countsAsTrue(*stored)) continue;
        }
        auto tracker = std::make_shared<AchievementTracker>(context_, achievement);
        // The callbacks hold a bare this, so the subscriptions must end before this object does.
        // Keeping them in trackerListeners_ lets destroy(), which the destructor calls, end them.
        trackerListeners_.add(tracker->subscribe(AchievementEvent::ON_ACHIEVEMENT_COMPLETE,
                                                 [this](platform::display::Event& e) { onAchievementComplete(e); }));
        trackerListeners_.add(tracker->subscribe(AchievementEvent::ON_ACHIEVEMENT_PERCENT,
                                                 [this](platform::display::Event& e) { onAchievementPercent(e); }));
        trackerListeners_.add(tracker->subscribe(AchievementEvent::ON_ACHIEVEMENT_STEP,
                                                 [this](platform::display::Event& e) { onAchievementStep(e); }));
        trackers_.push_back(std::move(tracker));
    }
}

void AchievementManager::onAchievementComplete(const platform::display::Event& event) const {
    const auto* data = event.dataAs<AchievementProgressData>();
    if (data == nullptr || !gameServicesManager_) return;
    const auto services = gameServicesManager_;  // a report may replace or drop ours
    services->reportAchievement(data->id, 1);
}

void AchievementManager::onAchievementPercent(const platform::display::Event& event) const {
    const auto* data = event.dataAs<AchievementProgressData>();
    if (data == nullptr || !gameServicesManager_) return;
    const auto services = gameServicesManager_;
    if (const auto loaded = services->getAchievementByID(data->id)) {
        services->reportAchievement(data->id, std::min(loaded->percent() + data->progress, 1.0));
    } else {
        services->reportAchievement(data->id, data->progress);
    }
}

void AchievementManager::onAchievementStep(const platform::display::Event& event) const {
    const auto* data = event.dataAs<AchievementProgressData>();
    if (data == nullptr || !gameServicesManager_) return;
    const auto services = gameServicesManager_;
    if (const auto loaded = services->getAchievementByID(data->id)) {
        const auto whole = static_cast<std::int64_t>(std::floor(loaded->percent() * 0.01));
        // whole has 64 bits, so the sum has too: a progress of 2147483647 on top of a whole of 2
        // does not overflow, and std::min brings it to 100 before the cast to int.
        services->reportAchievementProgress(data->id,
                                            static_cast<int>(std::min<std::int64_t>(whole + data->progress, 100)));
    } else {
        services->reportAchievementProgress(data->id, data->progress);
    }
}

void AchievementManager::destroy() {
    // The listeners go first, so an event a tracker might still dispatch while it is destroyed is
    // not reported. When the destructor follows an explicit destroy(), it finds empty lists and
    // pointers and changes nothing.
    trackerListeners_.clear();
    for (const auto& tracker : trackers_) tracker->destroy();
    trackers_.clear();
    gameServicesManager_.reset();
    storageManager_.reset();
    context_.reset();
}

}  // namespace puzzle::connected
