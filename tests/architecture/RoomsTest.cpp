// The structure drawn from the code's own includes: wings include only the wings below them, the rooms of a wing
// include each other without a circle, no two rooms of the wings share a name, and only the platform touches the OS.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The position is the wing's rank, so the order is the rule itself: platform is 0, core 1,
// services 2. A new wing must be inserted above all the wings it includes.
const std::vector<std::string> kWingsBottomUp{"platform", "core", "services", "puzzle", "product", "main"};

struct Include {
    std::string from;  // file, relative to src/
    std::string to;    // included path, relative to src/
};

fs::path srcDir() {
    return fs::path(SOLIVA_SOURCE_DIR) / "src";
}

/// "puzzle/engine/board/Board.cpp" -> "puzzle/engine/board"; "core/app/params/X.hpp" -> "core/app"; a file directly
/// in a wing is in the wing's own room ("core").
std::string roomOf(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& part : fs::path(path)) parts.push_back(part.string());
    if (parts.size() <= 2) return parts.front();
    // The engine's folders count as rooms of their own. A file directly in it, such as
    // "puzzle/engine/X.hpp", has only three parts and falls through to the room "puzzle/engine".
    if (parts[0] == "puzzle" && parts[1] == "engine" && parts.size() > 3) return "puzzle/engine/" + parts[2];
    return parts[0] + "/" + parts[1];
}

// Gives the index in kWingsBottomUp, or -1 when the first part of the path is no wing.
int wingRank(const std::string& path) {
    const std::string wing = fs::path(path).begin()->string();
    const auto it = std::find(kWingsBottomUp.begin(), kWingsBottomUp.end(), wing);
    return it == kWingsBottomUp.end() ? -1 : static_cast<int>(it - kWingsBottomUp.begin());
}

// The source tree is read once, at the first call, and the list is then shared by the tests that
// need it.
const std::vector<Include>& includes() {
    static const std::vector<Include> all = [] {
        std::vector<Include> found;
        const std::regex line(R"re(^\s*#\s*include\s*"([^"]+)")re");
        for (const auto& entry : fs::recursive_directory_iterator(srcDir())) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            const std::string from = fs::relative(entry.path(), srcDir()).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            std::smatch m;
            // A quoted path counts only if it exists when taken from src/, so headers of outside
            // libraries drop out even when they are quoted.
            while (std::getline(in, text))
                if (std::regex_search(text, m, line) && fs::exists(srcDir() / m[1].str()))
                    found.push_back({from, m[1].str()});
        }
        return found;
    }();
    return all;
}

TEST(Rooms, AWingIncludesOnlyTheWingsBelowIt) {
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(includes().empty());
    for (const auto& inc : includes()) {
        EXPECT_GE(wingRank(inc.from), 0) << inc.from << " is in no wing";
        // Equal ranks pass, since a wing may include itself. Services including core compares 1
        // with 2 and passes; core including services compares 2 with 1 and fails.
        EXPECT_LE(wingRank(inc.to), wingRank(inc.from)) << inc.from << " includes " << inc.to;
    }
}

TEST(Rooms, TheRoomsOfAWingIncludeEachOtherWithoutACircle) {
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, std::string> example;
    for (const auto& inc : includes()) {
        const auto a = roomOf(inc.from);
        const auto b = roomOf(inc.to);
        if (a == b) continue;
        edges[a].insert(b);
        // emplace keeps the first include found for a pair of rooms, which is enough to show in
        // the message where the edge comes from.
        example.emplace(std::pair{a, b}, inc.from + " -> " + inc.to);
    }
    // Depth-first search; a grey room met again closes a circle.
    std::map<std::string, int> colour;
    // Holds the rooms from the start of the search down to the current one, which are exactly the
    // grey ones.
    std::vector<std::string> path;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& room) {
        // 0 is a room not yet seen, which is also what the map gives for a new key; 1 is a room on
        // the current path; 2 is a finished room, not searched again.
        colour[room] = 1;
        path.push_back(room);
        // edges[room] adds an empty entry for a room that includes nothing. That is allowed while
        // the loops here and below run, because inserting into a std::map keeps its iterators and
        // references valid; a hash map would not promise this.
        for (const auto& next : edges[room]) {
            if (colour[next] == 1) {
                std::string circle;
                // The circle begins where next stands on the path. With the path a, b, c and next
                // b, it lists b to c and then c to b, leaving a out.
                auto it = std::find(path.begin(), path.end(), next);
                for (; it != path.end(); ++it) {
                    const auto to = std::next(it) == path.end() ? next : *std::next(it);
                    circle += "\n  " + example[{*it, to}];
                }
                ADD_FAILURE() << "a circle of rooms:" << circle;
            } else if (colour[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        colour[room] = 2;
    };
    for (const auto& [room, targets] : edges)
        if (colour[room] == 0) visit(room);
}

// Compares the folders directly under each wing, so core/x and services/x would collide. Deeper
// folders are not compared.
TEST(Rooms, NoTwoRoomsOfTheWingsShareANameButEvents) {
    std::map<std::string, std::vector<std::string>> byName;
    for (const auto& wing : fs::directory_iterator(srcDir())) {
        if (!wing.is_directory()) continue;
        for (const auto& room : fs::directory_iterator(wing.path()))
            if (room.is_directory())
                byName[room.path().filename().string()].push_back(fs::relative(room.path(), srcDir()).string());
    }
    for (const auto& [name, rooms] : byName) {
        // The one name that several wings may use.
        if (name == "events") continue;
        EXPECT_EQ(rooms.size(), 1u) << name << " names " << rooms.size() << " rooms";
    }
}

TEST(Rooms, OnlyThePlatformIncludesTheOsLibraries) {
    // Matches both quoted and angled includes. "SDL" has no slash, so it covers SDL.h as well as
    // paths in a folder such as SDL2/.
    const std::regex os(R"re(^\s*#\s*include\s*[<"](SDL|curl/|sqlite3|mpg123|uuid/)[^">]*[">])re");
    for (const auto& entry : fs::recursive_directory_iterator(srcDir())) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), srcDir()).generic_string();
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (rel.rfind("platform/", 0) == 0) continue;
        std::ifstream in(entry.path());
        std::string text;
        while (std::getline(in, text)) EXPECT_FALSE(std::regex_search(text, os)) << rel << ": " << text;
    }
}

}  // namespace
