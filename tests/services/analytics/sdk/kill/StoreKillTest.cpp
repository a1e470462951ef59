// The event store under SIGKILL: a writer is killed 40 times, often inside a write or a commit, and restarted on
// the same folder; every event it called durable and did not commit must load, and no file may be torn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/PrivateFiles.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using services::analytics::sdk::AirFileSystem;
using services::analytics::sdk::PersistentQueue;

constexpr int kKills = 40;
constexpr int kKillsInside = 10;
constexpr int kLineTimeoutMs = 5000;

/// What the children said, over all runs.
struct Ledger {
    std::set<std::string> entered;    // writes begun
    std::set<std::string> durable;    // files on disk
    std::set<std::string> committed;  // removed by a commit that finished
    std::set<std::string> cut;        // read by a commit that a kill cut short: removed or not
    std::set<std::string> cameBack;   // of those, read again in a later run or loaded at the end
    int leftoversRemoved = 0;         // temporaries of cut writes that a start removed
    std::vector<std::string> errors;  // lines that must never appear
};

std::vector<std::string> wordsAfterFirst(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    in >> word;
    while (in >> word) words.push_back(word);
    return words;
}

/// One run of the child.
class Child : public kill_test::ChildProcess {
public:
    Child(const fs::path& dataFolder, int run)
        : ChildProcess(SOLIVA_STORE_KILL_CHILD, {dataFolder.string(), std::to_string(run)}) {}

    std::optional<std::string> line(int timeoutMs = kLineTimeoutMs) { return ChildProcess::line(timeoutMs); }
};

/// Tracks one run's open write and commit.
struct RunState {
    std::string openWrite;
    std::vector<std::string> openCommit;
    bool commitOpen = false;

    void take(const std::string& line, Ledger& ledger) {
        if (line.rfind("write ", 0) == 0) {
            openWrite = line.substr(6);
            ledger.entered.insert(openWrite);
        } else if (line.rfind("durable ", 0) == 0) {
            ledger.durable.insert(line.substr(8));
            openWrite.clear();
        } else if (line.rfind("commit ", 0) == 0 || line == "commit") {
            openCommit = wordsAfterFirst(line);
            for (const auto& id : openCommit) {
                if (ledger.cut.count(id) != 0) ledger.cameBack.insert(id);
            }
            commitOpen = true;
        } else if (line.rfind("committed", 0) == 0) {
            for (auto& id : wordsAfterFirst(line)) ledger.committed.insert(id);
            commitOpen = false;
        } else if (line.find("removed the leftover") != std::string::npos) {
            ++ledger.leftoversRemoved;
        } else if (line.rfind("unwritten ", 0) == 0 || line.find("quarantined") != std::string::npos ||
                   (line.find("ERROR") != std::string::npos && line.find("loadData") == std::string::npos) ||
                   line.find("initialization error") != std::string::npos) {
            ledger.errors.push_back(line);
        }
    }
    /// Whether the kill fell inside a write or a commit; the cut commit's ids go to the ledger.
    bool endByKill(Ledger& ledger) const {
        if (commitOpen) {
            for (const auto& id : openCommit) ledger.cut.insert(id);
            return true;
        }
        return !openWrite.empty();
    }
};

class StoreKillTest : public e2e_test::TempFolderTest {};

TEST_F(StoreKillTest, EveryDurableEventSurvivesFortyKills) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    Ledger ledger;
    int killsInside = 0;

    for (int run = 1; run <= kKills; ++run) {
        Child child(dir_, run);
        ASSERT_TRUE(child.started()) << SOLIVA_STORE_KILL_CHILD;
        RunState state;
        auto ready = child.line();
        ASSERT_TRUE(ready) << "run " << run << " never got ready";
        while (ready && ready->rfind("ready", 0) != 0) {
            state.take(*ready, ledger);
            ready = child.line();
        }
        ASSERT_TRUE(ready) << "run " << run << " never got ready";

        // Aim at a write or a commit until enough kills landed inside one; otherwise a moment by chance.
        const int left = kKills - run + 1;
        const bool aim = killsInside < kKillsInside && (left <= 2 * (kKillsInside - killsInside) || run % 2 == 0);
        const bool aimAtCommit = aim && random() % 2 == 0;
        const int lines = static_cast<int>(random() % 40) + 1;
        for (int seen = 0;;) {
            auto l = child.line();
            ASSERT_TRUE(l) << "run " << run << " went silent";
            state.take(*l, ledger);
            if (!aim && ++seen >= lines) break;
            if (aim && !aimAtCommit && l->rfind("write ", 0) == 0 && ++seen >= lines % 8 + 1) {
                ::usleep(static_cast<useconds_t>(random() % 1000));  // somewhere in the write's sync
                break;
            }
            if (aimAtCommit && l->rfind("commit ", 0) == 0) break;
        }
        for (const auto& l : child.kill()) state.take(l, ledger);
        if (state.endByKill(ledger)) ++killsInside;
    }

    // What the folder holds now, before a store opens it.
    std::set<std::string> eventFiles;
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "AnalyticsEvents")) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp")) {
            ++leftovers;
        } else if (name.rfind('R', 0) == 0 && name.ends_with(".txt")) {
            eventFiles.insert(name.substr(0, name.size() - 4));
        }
    }

    platform::files::PrivateFiles files{dir_};
    platform::trace::TraceCapture trace;
    PersistentQueue queue(std::make_shared<AirFileSystem>(files, "AnalyticsEvents"));
    std::set<std::string> loaded;
    for (std::int32_t i = 0; i < queue.count(); ++i) {
        auto m = queue.take(i);
        ASSERT_TRUE(m->eventId);
        EXPECT_EQ(m->payload.value("text", std::string()).size(), 200u) << *m->eventId;
        loaded.insert(*m->eventId);
    }

    EXPECT_GE(killsInside, kKillsInside);
    EXPECT_TRUE(ledger.errors.empty()) << ledger.errors.front();
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find("quarantined"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir_ / "AnalyticsEvents.quarantine"));
    EXPECT_EQ(loaded, eventFiles) << "exactly the event files load; no temporary file is taken as one";
    for (const auto& id : ledger.durable) {
        if (ledger.committed.count(id) != 0) {
            EXPECT_EQ(loaded.count(id), 0u) << id << " was committed";
        } else if (ledger.cut.count(id) == 0) {
            EXPECT_EQ(loaded.count(id), 1u) << id << " was durable and never committed";
        }
    }
    for (const auto& id : loaded) {
        EXPECT_EQ(ledger.entered.count(id), 1u) << id << " was never written";
        if (ledger.cut.count(id) != 0) ledger.cameBack.insert(id);
    }
    std::cout << "[ kill test ] kills " << kKills << ", inside a write or a commit " << killsInside
              << ", events durable " << ledger.durable.size() << ", committed " << ledger.committed.size()
              << ", loaded at the end " << loaded.size() << ", temporaries removed at a start "
              << ledger.leftoversRemoved << ", left at the end " << leftovers << ", back after a cut commit "
              << ledger.cameBack.size() << " of " << ledger.cut.size() << '\n';
}

}  // namespace
