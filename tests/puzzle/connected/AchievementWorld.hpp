// A small world for the achievement suites: a context with a real bus and the files the preloader would hold,
// a store in memory and a game-services manager that records every report.
#pragma once

#include <any>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.hpp"
#include "core/storage/IStorageManager.hpp"
#include "puzzle/connected/AchievementManager.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "support/DataWorld.hpp"

namespace achievements_test {

/// Values by key in memory; counts the writes.
class MemoryStorage : public core::storage::IStorageManager {
public:
    std::map<std::string, platform::store::StoreValue, std::less<>> values;
    int saves = 0;

    void saveData(std::string_view key, platform::store::StoreValue value) override {
        ++saves;
        values[std::string(key)] = std::move(value);
    }
    [[nodiscard]] std::optional<platform::store::StoreValue> loadData(std::string_view key) const override {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    platform::store::StoreValue loadOrSetDefaultData(std::string_view key, platform::store::StoreValue value) override {
        if (auto found = loadData(key); found && !std::holds_alternative<std::monostate>(*found)) return *found;
        saveData(key, value);
        return value;
    }
    void clearData() override { values.clear(); }
    void destroy() override {}
};

/// Every report as one line: "complete <id> <completion>" or "steps <id> <steps>".
class RecordingGameServices : public services::gameservices::EmptyGameServicesManager {
public:
    std::vector<std::string> reports;
    /// What getAchievementByID gives for every id; null by default, as the game's manager does.
    std::shared_ptr<services::gameservices::AchievementData> loaded;
    /// Runs at every report, after it is recorded.
    std::function<void()> onReport;

    [[nodiscard]] std::shared_ptr<services::gameservices::AchievementData> getAchievementByID(
        const std::string& /*id*/) const override {
        return loaded;
    }
    void reportAchievement(const std::string& id, double progress) override {
        std::ostringstream line;
        line << "complete " << id << " " << progress;
        record(line.str());
    }
    void reportAchievementProgress(const std::string& id, int numSteps) override {
        record("steps " + id + " " + std::to_string(numSteps));
    }

private:
    void record(std::string line) {
        reports.push_back(std::move(line));
        if (onReport) onReport();
    }
};

inline std::string packagedAchievementFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/achievements.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The context, its bus and files, the store and the recorder; `start` makes and initialises the manager.
struct AchievementWorld {
    AchievementWorld() {
        bus = std::make_shared<core::eventbus::EventBusProxy>(*context, nullptr);
        context->put<core::eventbus::IVelEventBus>(bus);
        context->put<core::assets::fileManager::IFileManager>(files);
    }
    ~AchievementWorld() {
        if (manager) manager->destroy();
    }
    AchievementWorld(const AchievementWorld&) = delete;
    AchievementWorld& operator=(const AchievementWorld&) = delete;

    puzzle::connected::AchievementManager& start(std::string fileText) {
        files->put(std::string(puzzle::connected::AchievementManager::ACHIEVEMENTS_FILE), std::move(fileText));
        return startWithoutFile();
    }
    puzzle::connected::AchievementManager& startWithoutFile() {
        manager = std::make_shared<puzzle::connected::AchievementManager>(context);
        manager->initialize(services, storage);
        return *manager;
    }
    void send(std::string_view type, std::any data = {}) { bus->dispatchDisplayEventWith(type, std::move(data)); }

    std::shared_ptr<puzzledata_test::MapContext> context = std::make_shared<puzzledata_test::MapContext>();
    std::shared_ptr<core::eventbus::EventBusProxy> bus;
    std::shared_ptr<puzzledata_test::FakeFileManager> files = std::make_shared<puzzledata_test::FakeFileManager>();
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::shared_ptr<RecordingGameServices> services = std::make_shared<RecordingGameServices>();
    std::shared_ptr<puzzle::connected::AchievementManager> manager;
};

}  // namespace achievements_test
