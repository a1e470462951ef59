/*
 * Reads a fixture from JSON strictly, and looks up its pages. read() walks from the root through
 * pageOf() to rowOf(), which use small typed readers for each member. A reader that meets
 * something wrong throws Bad with the place in its text, and read() turns this into the error
 * string, so no half-read fixture gets out.
 */
#include "puzzle/connected/SocialFixture.hpp"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <tuple>

#include "core/records/JsonText.hpp"

namespace puzzle::connected {

namespace {

using Json = nlohmann::ordered_json;

/// What went wrong, with where.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns a misspelt member into an error instead of a silently used default. The caller must have
// checked that the value is an object.
void onlyMembers(const Json& object, std::initializer_list<std::string_view> known, const std::string& where) {
    for (const auto& [name, value] : object.items()) {
        bool found = false;
        for (const auto k : known) found = found || name == k;
        if (!found) throw Bad(where + ": unknown member \"" + name + "\"");
    }
}

// The fallback stands in for a missing member only. An empty string counts as present, even when
// required, so callers that need content check for it themselves.
std::string text(const Json& object, const char* member, const std::string& where, bool required,
                 std::string fallback = {}) {
    const auto it = object.find(member);
    if (it == object.end()) {
        if (required) throw Bad(where + ": \"" + member + "\" is missing");
        return fallback;
    }
    if (!it->is_string()) throw Bad(where + ": \"" + member + "\" must be a string");
    auto value = it->get<std::string>();
    // Counts bytes, not characters: 2048 pass, 2049 do not.
    if (value.size() > SocialFixture::kMaxText)
        throw Bad(where + ": \"" + member + "\" is longer than " + std::to_string(SocialFixture::kMaxText) + " bytes");
    return value;
}

// Only a missing member gets the fallback; a JSON null is present and fails as a wrong type.
bool flag(const Json& object, const char* member, const std::string& where, bool fallback) {
    const auto it = object.find(member);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw Bad(where + ": \"" + member + "\" must be true or false");
    return it->get<bool>();
}

int delay(const Json& object, const char* member) {
    const auto it = object.find(member);
    if (it == object.end()) return 0;
    // A number written with a fraction, such as 5.0, is refused as well.
    if (!it->is_number_integer()) throw Bad(std::string("\"") + member + "\" must be a whole number of ms");
    // The unsigned case is compared as unsigned, because a huge value would change when read as
    // signed: 18446744073709551615 would become -1. The bounds themselves are accepted, 0 and
    // 600000.
    if (it->is_number_unsigned()
            ? it->get<std::uint64_t>() > std::uint64_t(SocialFixture::kMaxDelayMs)
            : (it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > SocialFixture::kMaxDelayMs))
        throw Bad(std::string("\"") + member + "\" must be between 0 and " +
                  std::to_string(SocialFixture::kMaxDelayMs) + " ms");
    // Cannot overflow, as the value is at most 600000 by now.
    return static_cast<int>(it->get<std::int64_t>());
}

// The match is exact, case included: "LoggedIn" is an error.
SocialFixture::Login loginOf(const std::string& word) {
    if (word == "loggedIn") return SocialFixture::Login::LoggedIn;
    if (word == "succeeds") return SocialFixture::Login::Succeeds;
    if (word == "fails") return SocialFixture::Login::Fails;
    if (word == "unavailable") return SocialFixture::Login::Unavailable;
    throw Bad("\"login\" must be \"loggedIn\", \"succeeds\", \"fails\" or \"unavailable\", not \"" + word + "\"");
}

// Only uid is required. Repeated uids are let through, so users of the rows must cope with them,
// as sendFBInvite() does.
SocialFixture::Row rowOf(const Json& value, const std::string& where) {
    if (!value.is_object()) throw Bad(where + " must be an object");
    onlyMembers(value, {"uid", "name", "picture", "score", "mine", "playing"}, where);
    SocialFixture::Row row;
    row.uid = text(value, "uid", where, true);
    row.name = text(value, "name", where, false);
    row.picture = text(value, "picture", where, false);
    if (const auto it = value.find("score"); it != value.end()) {
        // A number that does not fit a finite double is refused too, so scores can be compared
        // without meeting NaN or infinity.
        if (!it->is_number() || !std::isfinite(it->get<double>())) throw Bad(where + ": \"score\" must be a number");
        row.score = it->get<double>();
    }
    row.mine = flag(value, "mine", where, false);
    // Defaults to true, so an invitable friend must say "playing": false.
    row.playing = flag(value, "playing", where, true);
    return row;
}

// A page without "rows" is valid and stands for an empty board.
SocialFixture::Page pageOf(const Json& value, const std::string& where) {
    if (!value.is_object()) throw Bad(where + " must be an object");
    onlyMembers(value, {"key", "timeFrame", "friends", "rows"}, where);
    SocialFixture::Page page;
    page.key = text(value, "key", where, true);
    if (page.key.empty()) throw Bad(where + ": \"key\" is empty");
    // The default is the time frame loadLeaderboardDataById() uses when none is given, so a plain
    // load finds a plain page.
    page.timeFrame = text(value, "timeFrame", where, false, "all");
    if (page.timeFrame.empty()) throw Bad(where + ": \"timeFrame\" is empty");
    page.friends = flag(value, "friends", where, true);
    if (const auto it = value.find("rows"); it != value.end()) {
        if (!it->is_array()) throw Bad(where + ": \"rows\" must be an array");
        // Checked before any row is read, so an oversized array costs no row parsing.
        if (it->size() > SocialFixture::kMaxRows)
            throw Bad(where + " has more than " + std::to_string(SocialFixture::kMaxRows) + " rows");
        for (std::size_t i = 0; i < it->size(); ++i)
            page.rows.push_back(rowOf((*it)[i], where + " row " + std::to_string(i)));
    }
    return page;
}

}  // namespace

std::optional<SocialFixture> SocialFixture::read(std::string_view input, std::string& error) {
    try {
        const Json root = core::records::JsonText::read(input);
        if (!root.is_object()) throw Bad("the fixture must be a JSON object");
        onlyMembers(root, {"login", "loginAfterMs", "answerAfterMs", "pages"}, "the fixture");
        SocialFixture fixture;
        // The one member the root must have; delays default to 0 and pages to none.
        fixture.login = loginOf(text(root, "login", "the fixture", true));
        fixture.loginAfterMs = delay(root, "loginAfterMs");
        fixture.answerAfterMs = delay(root, "answerAfterMs");
        if (const auto it = root.find("pages"); it != root.end()) {
            if (!it->is_array()) throw Bad("\"pages\" must be an array");
            if (it->size() > kMaxPages) throw Bad("more than " + std::to_string(kMaxPages) + " pages");
            // A board is its key, time frame and friends flag together, so one key may have both a
            // friends page and an own-row page. A true repeat is refused because find() returns
            // the first match and would never reach the second.
            std::set<std::tuple<std::string, std::string, bool>> seen;
            for (std::size_t i = 0; i < it->size(); ++i) {
                const std::string where = "page " + std::to_string(i);
                auto page = pageOf((*it)[i], where);
                if (!seen.emplace(page.key, page.timeFrame, page.friends).second)
                    throw Bad(where + " repeats the board \"" + page.key + "\" (" + page.timeFrame + ")");
                fixture.pages.push_back(std::move(page));
            }
        }
        error.clear();
        return fixture;
    } catch (const Bad& bad) {
        // Caught ahead of std::exception, its base, whose branch would report a wrong member as
        // text that is not JSON.
        error = bad.what();
    } catch (const core::records::JsonText::TooDeep&) {
        error = "the fixture is nested too deep";
    } catch (const std::exception& e) {
        error = std::string("the fixture is not JSON: ") + e.what();
    }
    return std::nullopt;
}

// All three parts must match exactly. The pointer leads into `pages` and holds only until that
// vector is changed or the fixture goes away.
const SocialFixture::Page* SocialFixture::find(std::string_view key, std::string_view timeFrame, bool friends) const {
    for (const auto& page : pages)
        if (page.key == key && page.timeFrame == timeFrame && page.friends == friends) return &page;
    return nullptr;
}

}  // namespace puzzle::connected
