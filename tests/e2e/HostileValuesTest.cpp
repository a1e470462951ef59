// Runs the real soliva binary headless over hostile numbers: a level file whose values would exhaust the machine or
// overflow, stored records whose counters sit at the int maximum or that hold a member nested too deep, and touches
// far off any screen. Each run has its own time-out and must stay under 512 MB resident.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/SolivaRun.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and quarantine about double what a run holds (a plain run peaks near 580 MB).
constexpr long kMaxResidentKb = 2 * 512 * 1024;
#else
// Linux reports ru_maxrss in KiB, so 512 * 1024 = 524288 stands for 512 MiB.
constexpr long kMaxResidentKb = 512 * 1024;
#endif
constexpr int kTimeoutSeconds = 90;

// An exitCode still at -1 means that no run took place, so the check for 0 fails then too.
struct RunResult {
    int exitCode = -1;
    bool timedOut = false;
    long maxResidentKb = 0;
    std::string out;  // stdout and stderr together
};

/// Runs the binary with `args`, killing it after `timeoutSeconds`.
RunResult runSoliva(const std::vector<std::string>& args, int timeoutSeconds) {
    RunResult run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        // Both streams share one pipe, so their text arrives in the order it was written.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // execv wants an array of mutable pointers ended by a null one. The pointers lead into
        // args, which outlives the call.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(SOLIVA_BINARY));
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(SOLIVA_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or print a second time.
        _exit(127);
    }
    // The parent must drop its own write end, or read would never report the end of the output
    // after the child has gone.
    close(pipeEnds[1]);
    // One deadline covers the whole run. Output does not push it back, so a run that prints
    // without end is stopped as well.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd waiting{pipeEnds[0], POLLIN, 0};
        // A result of 0 (time is up) or -1 (interrupted by a signal) goes back to the top, where
        // the deadline is looked at again. When the child closes its end, poll returns above 0 and
        // the read below gives 0.
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and gives the usage of that one process. getrusage for all children
    // would keep the highest peak of any earlier case and blame later ones for it.
    wait4(pid, &status, 0, &usage);
    run.maxResidentKb = usage.ru_maxrss;
    // A death by signal is turned into 128 plus its number, as shells do: SIGSEGV (11) gives 139,
    // the SIGKILL (9) of a time-out 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return run;
}

// Counts lines, not occurrences: a line that holds the part twice adds one.
int countLines(const std::string& text, const std::string& part) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

using e2e_test::readFile;

/// The built asset root linked file by file into `root`, so that one file can be replaced.
void linkAssetRoot(const fs::path& root) {
    fs::create_directories(root);
    for (const char* folder : {"assets", "assetsPlatformSpecific"}) {
        // A hard link is the same file under a second name, so nothing under root may be written
        // in place. It has to be removed first, as withLevelFile does.
        fs::copy(fs::path(SOLIVA_ASSET_ROOT) / folder, root / folder,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links);
    }
}

/// The packaged level file with `change` applied to it.
std::string levelFile(const std::function<void(pugi::xml_node data)>& change) {
    pugi::xml_document doc;
    // Read from the built assets, not from the case's root, so each change starts from the
    // packaged values.
    const std::string text = readFile(fs::path(SOLIVA_ASSET_ROOT) / "assets" / "config" / "levels.xml");
    // An ASSERT would not compile here, since it returns without a value.
    EXPECT_TRUE(doc.load_string(text.c_str()));
    change(doc.document_element());
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

/// The Level element of that section (0 stages, 1 tutorials, 2 daily levels) and index.
pugi::xml_node level(pugi::xml_node data, int section, int index) {
    // Goes by position alone and does not look at element names. An index past the end gives a
    // null node, on which pugixml's calls do nothing, so the level file would then stay as it was.
    pugi::xml_node node = data.first_child();
    for (int i = 0; i < section; ++i) node = node.next_sibling();
    pugi::xml_node out = node.first_child();
    for (int i = 0; i < index; ++i) out = out.next_sibling();
    return out;
}

/// Sets the text of the level's child element, making it when absent.
void setField(pugi::xml_node levelNode, const char* name, const std::string& text) {
    pugi::xml_node child = levelNode.child(name);
    // A new child goes to the end of the level; an existing one keeps its place and only its text
    // changes.
    if (!child) child = levelNode.append_child(name);
    child.text().set(text.c_str());
}

// Replaces the level's tiles by one per count, side by side in row 0: two counts give (0,0) and
// (1,0). The counts are strings so that they reach the file exactly as the case spells them.
void addSpecificTiles(pugi::xml_node levelNode, const std::vector<std::string>& toxins) {
    levelNode.remove_child("SpecificTiles");
    pugi::xml_node tiles = levelNode.append_child("SpecificTiles");
    int col = 0;
    for (const auto& count : toxins) {
        pugi::xml_node tile = tiles.append_child("Tile");
        tile.append_attribute("col") = col++;
        tile.append_attribute("row") = 0;
        tile.append_attribute("color") = 1;
        tile.append_attribute("numToxins") = count.c_str();
    }
}

/// The second stage made a grid of colourless tiles with a single move: one drag ends it.
void oneMoveStage(pugi::xml_node data) {
    const pugi::xml_node stage = level(data, 0, 1);
    setField(stage, "NumMovesAllowed", "1");
    // kOneDrag relies on this shape. With cells of 102 px the middle of (0,0) is 36 + 51 = 87 and
    // 373 + 51 = 424, and the middle of (1,0) is 87 + 102 = 189.
    setField(stage, "GridLayout", "oooo\noooo\noooo");
}

// The one-move stage's grid: 4 x 3 cells of 102 px from (36, 373); the drag pulls (0,0) onto (1,0).
constexpr const char* kOneDrag =
    "4500 down 87 424\n4550 move 120 424\n4600 move 150 424\n4650 move 189 424\n"
    "4800 up 189 424\n";

/// The save store of a data folder, as the game lays it out.
class Store {
public:
    // Serves both before a run, when the file is new, and after it, when IF NOT EXISTS leaves the
    // game's table alone. SQLite makes the file but not its folder, which must exist.
    explicit Store(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        exec(
            "CREATE TABLE IF NOT EXISTS store_values(store TEXT NOT NULL, scoped INTEGER NOT NULL, path TEXT NOT "
            "NULL, key TEXT NOT NULL, kind INTEGER NOT NULL, value, PRIMARY KEY(store, scoped, path, key)) WITHOUT "
            "ROWID; PRAGMA user_version=1");
    }
    ~Store() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void putText(const std::string& key, const std::string& text) { put(key, kText, &text, 0); }
    void putInt(const std::string& key, std::int32_t value) { put(key, kInt, nullptr, value); }

    /// The value under the key as text (an int in decimal); none when absent.
    std::optional<std::string> get(const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM store_values WHERE store='SolivaSO' AND scoped=0 AND key=?1", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::string> out;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The text is asked for before its length: column_text turns an int into decimal
            // digits, and column_bytes then counts those. The pointer dies with the statement,
            // hence the copy before finalize.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            out = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return out;
    }

private:
    static constexpr int kInt = 2;
    static constexpr int kText = 4;

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << error;
        // SQLite allocates the message and leaves freeing it to the caller; freeing null does
        // nothing.
        sqlite3_free(error);
    }
    // A non-null text is stored as text, otherwise the number is stored. The value column has no
    // declared type, so SQLite keeps either as it was bound. A row with the same key is replaced.
    void put(const std::string& key, int kind, const std::string* text, std::int32_t number) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_,
                           "INSERT OR REPLACE INTO store_values(store, scoped, path, key, kind, value) "
                           "VALUES('SolivaSO', 0, '', ?1, ?2, ?3)",
                           -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, kind);
        if (text != nullptr) {
            sqlite3_bind_text(statement, 3, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int(statement, 3, number);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
    }

    sqlite3* db_ = nullptr;
};

/// What a case lays down before the run and checks after it.
struct Setting {
    // Holds root, data and the input script, so removing it clears away the whole case.
    fs::path dir;
    fs::path root;
    fs::path data;
    // Starts with the flags from SetUp; lay must append to it, not assign, or the run loses its
    // folders.
    std::vector<std::string> args;
};

struct HostileCase {
    const char* name;
    /// Writes the files of the case and adds its flags.
    std::function<void(Setting&)> lay;
    /// Checks what the run printed and left behind.
    std::function<void(const RunResult&, const Setting&)> check;
};

// Expects the refusal on exactly one line, such as "Board: level refused,Stage1,MatchSize 1000000
// is not 2 to 4", and the game to start all the same.
void refusedWith(const RunResult& run, const std::string& level, const std::string& reason) {
    EXPECT_EQ(countLines(run.out, "Board: level refused," + level + "," + reason), 1) << run.out;
    EXPECT_THAT(run.out, HasSubstr("--- Game is starting  ---"));
}

void withLevelFile(Setting& s, const std::function<void(pugi::xml_node)>& change) {
    const fs::path file = s.root / "assets" / "config" / "levels.xml";
    // The file is a hard link to the built asset. Opening it for writing without this removal
    // would truncate the built level file itself, and every later levelFile call would read the
    // changed one.
    fs::remove(file);
    std::ofstream(file) << levelFile(change);
}

void withScript(Setting& s, const std::string& script) {
    const fs::path file = s.dir / "input.txt";
    std::ofstream(file) << script;
    s.args.insert(s.args.end(), {"--input", file.string()});
}

// A depth of 2 gives [[0]].
std::string nestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "0" + std::string(static_cast<std::size_t>(depth), ']');
}

// 600 levels lie beyond the 512 that the expected message names. One known member stands before
// the deep one and one after it, so the case can tell whether reading went on past it.
const std::string kDeepRecord =
    R"({"numLevelsFinishedInLifetime":40,"future":)" + nestedArrays(600) + R"(,"rateGameState":1})";

std::vector<HostileCase> hostileCases() {
    // This is 1e309, above the largest double of about 1.8e308. The lambda copies the string
    // because it runs after this function has returned.
    const std::string digits310 = "1" + std::string(309, '0');
    return {
        {"ToxinsOfAHundredMillion",
         [](Setting& s) {
             // Section 0, index 1 is the level that "--level Stage:1" opens, and the messages call
             // it Stage1.
             withLevelFile(s, [](pugi::xml_node data) { addSpecificTiles(level(data, 0, 1), {"100000000"}); });
             s.args.insert(s.args.end(), {"--level", "Stage:1", "--frames", "120"});
         },
         [](const RunResult& run, const Setting&) {
             refusedWith(run, "Stage1", "specific tile 1 numToxins 100000000 is not 0 to 16");
         }},
        {"APairOfToxinsAtTheIntMaximum",
         [](Setting& s) {
             // Each count fits an int, but their sum, 4294967294, does not. The refusal is
             // expected to name the first tile alone; tiles are counted from 1.
             withLevelFile(s, [](pugi::xml_node data) {
                 addSpecificTiles(level(data, 0, 1), {"2147483647", "2147483647"});
             });
             s.args.insert(s.args.end(), {"--level", "Stage:1", "--frames", "120"});
         },
         [](const RunResult& run, const Setting&) {
             refusedWith(run, "Stage1", "specific tile 1 numToxins 2147483647 is not 0 to 16");
         }},
        {"AMatchSizeOfAMillion",
         [](Setting& s) {
             withLevelFile(s, [](pugi::xml_node data) { setField(level(data, 0, 1), "MatchSize", "1000000"); });
             s.args.insert(s.args.end(), {"--level", "Stage:1", "--frames", "120"});
         },
         [](const RunResult& run, const Setting&) { refusedWith(run, "Stage1", "MatchSize 1000000 is not 2 to 4"); }},
        {"AGoalRangeOf310Digits",
         [digits310](Setting& s) {
             // Every daily level is changed, so it does not matter which one the run opens. The
             // range goes from 1e309 to 1e311.
             withLevelFile(s, [&](pugi::xml_node data) {
                 for (pugi::xml_node day : data.first_child().next_sibling().next_sibling().children("Level"))
                     setField(day, "ThresholdValueStringForGoals", digits310 + "-" + digits310 + "00");
             });
             s.args.insert(s.args.end(), {"--level", "Daily:3", "--seed", "5", "--frames", "240"});
         },
         [](const RunResult& run, const Setting&) {
             EXPECT_THAT(run.out, HasSubstr("Game: opening DailyChallenge:3 with seed 5"));
             // Unlike the cases above, this level must be accepted and played.
             EXPECT_THAT(run.out, Not(HasSubstr("level refused")));
             EXPECT_THAT(run.out, Not(HasSubstr("Error in task")));
         }},
        {"CountersAtTheIntMaximum",
         [](Setting& s) {
             withLevelFile(s, oneMoveStage);
             // The store closes when this lambda returns, before the game opens the same file.
             Store store(s.data / "shared-objects.sqlite");
             store.putText("playerData", R"({"numLevelsFinishedInLifetime":2147483647})");
             store.putInt("numCumulativeRoundsPlayed_stage1", 2147483647);
             withScript(s, kOneDrag);
             s.args.insert(s.args.end(), {"--level", "Stage:1", "--seed", "3", "--frames", "420"});
         },
         [](const RunResult& run, const Setting& s) {
             Store store(s.data / "shared-objects.sqlite");
             const std::string saved = store.get("playerData").value_or("");
             // The record laid down has no rateGameState, so finding it proves that the game wrote
             // the record anew. Without this check the next one would pass on the untouched text.
             EXPECT_THAT(saved, HasSubstr(R"("rateGameState":0)")) << "the level end saved the whole record";
             // The counter has to stay at the maximum; one more would wrap to -2147483648.
             EXPECT_THAT(saved, HasSubstr(R"("numLevelsFinishedInLifetime":2147483647)")) << run.out;
             EXPECT_EQ(store.get("numCumulativeRoundsPlayed_stage1"), "2147483647");
         }},
        {"ADeepUnknownMemberInThePlayerRecord",
         [](Setting& s) {
             withLevelFile(s, oneMoveStage);
             // The temporary store closes at the end of this statement.
             Store(s.data / "shared-objects.sqlite").putText("playerData", kDeepRecord);
             withScript(s, kOneDrag);
             s.args.insert(s.args.end(), {"--level", "Stage:1", "--seed", "3", "--frames", "420"});
         },
         [](const RunResult& run, const Setting& s) {
             EXPECT_EQ(countLines(run.out, R"(PlayerData: the member "future" is nested deeper than 512 levels)"), 1)
                 << run.out;
             Store store(s.data / "shared-objects.sqlite");
             const std::string saved = store.get("playerData").value_or("");
             // 40 from the record plus the one level finished here.
             EXPECT_THAT(saved, HasSubstr(R"("numLevelsFinishedInLifetime":41)")) << "the level end counted on 40";
             EXPECT_THAT(saved, HasSubstr(R"("rateGameState":1)"));
             // The record as it was before the run must be kept, byte for byte, under a second
             // key.
             EXPECT_EQ(store.get("playerData.corrupt"), kDeepRecord);
         }},
        {"TouchesFarOffAnyScreen",
         [](Setting& s) {
             // The first touch starts off the screen. The second starts on it and moves to the
             // largest finite double, so that any further scaling up or adding could overflow.
             withScript(s,
                        "4500 down 1.23e306 400\n4550 move 240 -1.23e306\n4600 up 1e300 1e300\n"
                        "4700 down 87 424\n4750 move 1.7976931348623157e308 424\n4800 up -1e306 424\n");
             s.args.insert(s.args.end(), {"--level", "Stage:1", "--seed", "3", "--frames", "360"});
         },
         [](const RunResult& run, const Setting&) { EXPECT_THAT(run.out, HasSubstr("--- Game is starting  ---")); }},
    };
}

// GoogleTest finds this by argument type; without it a failure would print the raw bytes of the
// case.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileValues : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/soliva-hostile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        setting_.dir = pattern;
        setting_.root = setting_.dir / "root";
        setting_.data = setting_.dir / "data";
        fs::create_directories(setting_.data);
        linkAssetRoot(setting_.root);
        setting_.args = {"--headless", "--assets", setting_.root.string(), "--data-dir", setting_.data.string()};
    }
    // Removes only the links; the built assets keep their own names and contents.
    void TearDown() override { fs::remove_all(setting_.dir); }

    Setting setting_;
};

TEST_P(HostileValues, EndsAsStatedWithinItsTimeAndMemory) {
    GetParam().lay(setting_);
    const RunResult run = runSoliva(setting_.args, kTimeoutSeconds);
    // Comes first and ends the test, since the exit code and output of a killed run say nothing
    // about the case.
    ASSERT_FALSE(run.timedOut) << "no end within " << kTimeoutSeconds << " s\n" << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_LT(run.maxResidentKb, kMaxResidentKb);
    // UndefinedBehaviorSanitizer words its reports this way and by default lets the program go on
    // to exit with 0, so the exit code alone would not show them.
    EXPECT_THAT(run.out, Not(HasSubstr("runtime error")));
    GetParam().check(run, setting_);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileValues, ::testing::ValuesIn(hostileCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
