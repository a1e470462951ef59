/*
 * Checks the achievements file against the small rule language it is written in. The fixture loads
 * the XML and gathers each achievement's counters and event handlers. The tests then compare the
 * first entries with fixed rules, look for repeated ids and names, and take every rule apart to
 * see that its operators, names and calls are known. The tables at the top describe that language,
 * so a new event, field or operator has to be added there before the file may use it.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameDataFiles.hpp"

namespace {

using gamedata_test::GameDataFiles;

// The events that may start a handler, each with the fields its rules can read. A handler name not
// listed here counts as internal and must be called by another handler.
const std::map<std::string, std::set<std::string>> kEventFields = {
    {"onAnyMergeMade", {"levelNum", "levelType", "color", "size", "highScore", "lowScore"}},
    {"onMamaMatchMade", {"levelNum", "levelType", "color", "size", "score"}},
    {"onBoardUpdate", {"levelNum", "levelType", "didWinLevel", "movesRemaining"}},
    {"onTileReleased", {"size", "color"}},
    {"onUndo", {}},
    {"onStartLevel", {"levelNum", "levelType", "didWinLevel", "movesRemaining"}},
    {"onScoreIncrease", {"levelNum", "levelType", "score"}},
    {"onCompleteLevel", {"levelNum", "levelType"}},
    {"onOpenCredits", {}},
};
// Calls that end a chain of handlers, so they need no handler of their own in the achievement.
const std::set<std::string> kEndEvents = {"onAchievementComplete", "onAchievementPercent", "onAchievementStep"};
// Plain words allowed as an operand, as in "levelType==Stage".
const std::set<std::string> kWords = {"Stage", "Tutorial", "DailyChallenge"};

// An empty text gives no parts, so a missing attribute means no rules. "a,,b" gives an empty
// middle part, which then fails as a rule.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');) out.push_back(part);
    return out;
}

struct Cut {
    std::string left;
    std::string op;
    std::string right;
};

// Cuts a rule at its operators (longest first at each place); a rule with not exactly one operator gives nothing.
std::optional<Cut> cutAtOperator(const std::string& text, const std::vector<std::string>& ops) {
    // Each operator found, with its position; the scan goes on after the first hit so that a
    // second one is noticed.
    std::vector<std::pair<std::size_t, std::string>> found;
    for (std::size_t i = 0; i < text.size();) {
        std::string hit;
        // In "size>=3" both ">" and ">=" match at position 4 and the longer wins. Taking ">" would
        // leave "=3" as the right side.
        for (const auto& op : ops)
            if (text.compare(i, op.size(), op) == 0 && op.size() > hit.size()) hit = op;
        if (hit.empty()) {
            ++i;
            continue;
        }
        found.emplace_back(i, hit);
        i += hit.size();
    }
    // "a==b==c" has two hits and is refused. A call such as "onUndo()" has none, which is how the
    // effects tell a call from a counter change.
    if (found.size() != 1) return std::nullopt;
    const auto [at, op] = found.front();
    // An operator at either end would leave one side empty.
    if (at == 0 || at + op.size() >= text.size()) return std::nullopt;
    return Cut{text.substr(0, at), op, text.substr(at + op.size())};
}

// A single "=" is not a comparison, so "size=3" gives no cut and fails as a requirement.
const std::vector<std::string> kCompareOps = {"==", "!=", ">=", ">", "<=", "<", "{=", "{"};
const std::vector<std::string> kCounterOps = {"=", "+=", "-=", "*=", "/=", "%="};

// Whole numbers only, with an optional minus: "-12" passes, while "", "-" and "1.5" do not.
bool isNumber(const std::string& s) {
    std::size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

struct Achievement {
    std::string id;
    std::string name;
    std::set<std::string> counters;
    // Handles into the fixture's document, not copies, so they are valid only while it lives.
    std::vector<pugi::xml_node> events;
};

class AchievementFile : public ::testing::Test {
protected:
    void SetUp() override {
        doc = GameDataFiles::load("assets/config/achievements.xml");
        for (auto a : doc.document_element().children()) {
            // Skips comments and other nodes that are not elements.
            if (a.type() != pugi::node_element) continue;
            // pugixml gives "" for a missing attribute, so a missing id shows up later as an empty
            // one.
            Achievement ach{a.attribute("androidID").value(), a.attribute("name").value(), {}, {}};
            for (auto c : a.children("counter")) ach.counters.insert(c.attribute("name").value());
            for (auto e : a.children("event")) ach.events.push_back(e);
            achievements.push_back(ach);
        }
    }

    pugi::xml_document doc;
    std::vector<Achievement> achievements;
};

TEST_F(AchievementFile, StartsWithTheGivenRules) {
    // name, then per handler: event name | requirements | success
    const std::vector<std::vector<std::string>> expected = {
        {"onTileReleased||numMerges=0", "onAnyMergeMade||numMerges+=1,onAchievementProgress()",
         "onAchievementProgress|numMerges>=10|onAchievementComplete()"},
        {"onTileReleased||numGiants=0", "onMamaMatchMade|size==3|numGiants+=1,onAchievementProgress()",
         "onAchievementProgress|numGiants>=3|onAchievementComplete()"},
        {"onTileReleased||numMammoths=0", "onMamaMatchMade|size>3|numMammoths+=1,onAchievementProgress()",
         "onAchievementProgress|numMammoths>=2|onAchievementComplete()"},
        {"onAnyMergeMade|size==4,highScore==lowScore,highScore>=1000|onAchievementComplete()"},
        {"onAnyMergeMade|size==2,highScore>=1000000,lowScore==1|onAchievementComplete()"},
        {"onStartLevel|levelNum==0,levelType==Stage|onAchievementComplete()"},
    };
    // One more than the table, because the entry after the six listed ones is read below. It has
    // to stop the test, since a shorter list would be indexed past its end.
    ASSERT_GE(achievements.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> handlers;
        for (auto e : achievements[i].events)
            handlers.push_back(std::string(e.attribute("name").value()) + "|" + e.attribute("requirements").value() +
                               "|" + e.attribute("success").value());
        // Compares whole lists, so the number and the order of the handlers must match too.
        EXPECT_EQ(handlers, expected[i]) << achievements[i].name;
    }
    const auto& starts = achievements[expected.size()];
    ASSERT_FALSE(starts.events.empty());
    EXPECT_STREQ(starts.events.front().attribute("name").value(), "onCompleteLevel");
    EXPECT_STREQ(starts.events.front().attribute("requirements").value(), "levelNum==0,levelType==Stage");
    // Counters start over at every run, so the hundred plays are counted by the provider.
    EXPECT_STREQ(starts.events.front().attribute("success").value(), "onAchievementStep()");
    EXPECT_EQ(starts.counters.count("numMerges"), 0U);
    EXPECT_EQ(achievements[0].counters, std::set<std::string>{"numMerges"});
}

TEST_F(AchievementFile, IdsAndNamesAreUnique) {
    std::set<std::string> ids;
    std::set<std::string> names;
    for (const auto& a : achievements) {
        EXPECT_FALSE(a.id.empty()) << a.name;
        // insert reports false in second when the value was already there, which marks a
        // duplicate.
        EXPECT_TRUE(ids.insert(a.id).second) << a.id;
        EXPECT_TRUE(names.insert(a.name).second) << a.name;
    }
}

// Every rule parses with the operators of the rule language and names only counters, event fields, numbers or
// level words; every handler is reachable and every call names an end event or a handler of the achievement.
TEST_F(AchievementFile, RulesUseOnlyKnownOperatorsEventsAndFields) {
    for (const auto& a : achievements) {
        std::set<std::string> handlers;
        for (auto e : a.events) handlers.insert(e.attribute("name").value());
        std::set<std::string> called;
        // The union of the fields of all known events this achievement handles. It is complete
        // before any rule is checked, so an internal handler may stand ahead of its caller in the
        // file.
        std::set<std::string> allFields;
        for (auto e : a.events) {
            const auto known = kEventFields.find(e.attribute("name").value());
            if (known != kEventFields.end()) allFields.insert(known->second.begin(), known->second.end());
        }
        for (auto e : a.events) {
            const std::string event = e.attribute("name").value();
            const std::string where = a.name + "/" + event;
            const auto known = kEventFields.find(event);
            // An internal handler runs with the data of the event that called it.
            const auto& fields = known != kEventFields.end() ? known->second : allFields;
            // What may stand on the right of an operator; the left side is held to a narrower
            // rule.
            auto nameOk = [&](const std::string& t) {
                return a.counters.count(t) == 1 || fields.count(t) == 1 || isNumber(t) || kWords.count(t) == 1;
            };
            for (const auto& req : split(e.attribute("requirements").value())) {
                const auto cut = cutAtOperator(req, kCompareOps);
                // Must stop the test, because cut is dereferenced just below.
                ASSERT_TRUE(cut.has_value()) << where << ": '" << req << "'";
                // The left side must be something that changes, so a number or a level word is
                // refused there.
                EXPECT_TRUE(a.counters.count(cut->left) == 1 || fields.count(cut->left) == 1)
                    << where << ": '" << cut->left << "' is no counter or field";
                EXPECT_TRUE(nameOk(cut->right)) << where << ": '" << cut->right << "'";
            }
            for (const char* list : {"success", "failure"})
                for (const auto& effect : split(e.attribute(list).value())) {
                    if (const auto cut = cutAtOperator(effect, kCounterOps)) {
                        // Only a declared counter can be written; event fields are read-only to
                        // the rules.
                        EXPECT_EQ(a.counters.count(cut->left), 1U) << where << ": '" << effect << "'";
                        EXPECT_TRUE(nameOk(cut->right)) << where << ": '" << effect << "'";
                        continue;
                    }
                    // Text that gave no cut has to be a plain call. "numMerges==1" ends up here,
                    // since the counter operators find "=" twice, and it fails on the "=".
                    EXPECT_EQ(effect.find_first_of("=<>{!"), std::string::npos) << where << ": '" << effect << "'";
                    // "onAchievementProgress()" becomes "onAchievementProgress"; without a bracket
                    // the whole text is the name.
                    const std::string callee = effect.substr(0, effect.find('('));
                    if (kEndEvents.count(callee) == 0) {
                        EXPECT_EQ(handlers.count(callee), 1U) << where << " calls '" << callee << "'";
                        called.insert(callee);
                    }
                }
        }
        // Runs after all the rules are read, because a call to a handler may come from any other
        // handler, before or after it.
        for (const auto& h : handlers)
            EXPECT_TRUE(kEventFields.count(h) == 1 || called.count(h) == 1) << a.name << ": '" << h << "' never runs";
    }
}

// Every achievement can report: some handler runs an end event.
TEST_F(AchievementFile, EveryAchievementReports) {
    for (const auto& a : achievements) {
        bool reports = false;
        // Only the success lists count here; an end event found only under failure does not
        // satisfy the test.
        for (auto e : a.events)
            for (const auto& effect : split(e.attribute("success").value()))
                reports = reports || kEndEvents.count(effect.substr(0, effect.find('('))) == 1;
        EXPECT_TRUE(reports) << a.name;
    }
}

}  // namespace
