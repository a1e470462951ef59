// The fixture reader: a good file read whole, and every kind of bad file refused with a message naming it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "puzzle/connected/SocialFixture.hpp"

namespace puzzle::connected {
namespace {

using ::testing::HasSubstr;

// The JSON leaves members out on purpose so the defaults show. The second page has no timeFrame
// and reads as "all"; the first has no friends and reads as true; a row without playing counts as
// playing, and one without mine is not the player's own.
TEST(SocialFixtureRead, AGoodFileIsReadWholeWithItsDefaults) {
    // Starts non-empty so that the check after the read proves a successful read clears the text,
    // not merely that it leaves it alone.
    std::string error = "stale";
    const auto fixture = SocialFixture::read(R"({"login": "succeeds", "loginAfterMs": 500, "answerAfterMs": 20,
        "pages": [{"key": "egg", "timeFrame": "week", "rows": [
                     {"uid": "1", "name": "Ada", "score": 5400, "picture": "https://127.0.0.1:4443/ada.png"},
                     {"uid": "2", "name": "Me", "score": 12, "mine": true},
                     {"uid": "3", "name": "Invitee", "playing": false}]},
                  {"key": "egg", "friends": false, "rows": [{"uid": "2", "mine": true, "score": 12}]}]})",
                                             error);
    ASSERT_TRUE(fixture.has_value()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(fixture->login, SocialFixture::Login::Succeeds);
    EXPECT_EQ(fixture->loginAfterMs, 500);
    EXPECT_EQ(fixture->answerAfterMs, 20);
    ASSERT_EQ(fixture->pages.size(), 2u);
    const auto& week = fixture->pages[0];
    EXPECT_EQ(week.timeFrame, "week");
    EXPECT_TRUE(week.friends);
    ASSERT_EQ(week.rows.size(), 3u);
    EXPECT_EQ(week.rows[0].picture, "https://127.0.0.1:4443/ada.png");
    EXPECT_DOUBLE_EQ(week.rows[0].score, 5400);
    EXPECT_TRUE(week.rows[0].playing);
    EXPECT_FALSE(week.rows[0].mine);
    EXPECT_TRUE(week.rows[1].mine);
    EXPECT_FALSE(week.rows[2].playing);
    EXPECT_EQ(fixture->pages[1].timeFrame, "all");
    EXPECT_FALSE(fixture->pages[1].friends);
    // The lookup needs key, time frame and friends flag to match together, and it returns the
    // address of the element inside pages, so the pointer lives no longer than the fixture. With
    // friends true there is no match: the first page has that flag, but its time frame is "week".
    EXPECT_EQ(fixture->find("egg", "all", false), &fixture->pages[1]);
    EXPECT_EQ(fixture->find("egg", "all", true), nullptr);
}

TEST(SocialFixtureRead, EveryLoginWord) {
    const std::pair<const char*, SocialFixture::Login> words[] = {{"loggedIn", SocialFixture::Login::LoggedIn},
                                                                  {"succeeds", SocialFixture::Login::Succeeds},
                                                                  {"fails", SocialFixture::Login::Fails},
                                                                  {"unavailable", SocialFixture::Login::Unavailable}};
    for (const auto& [word, login] : words) {
        std::string error;
        // The word is spliced between two raw strings, giving for example {"login": "fails"}. That
        // is also the smallest file accepted here: login alone is enough, and pages then stays
        // empty.
        const auto fixture = SocialFixture::read(std::string(R"({"login": ")") + word + R"("})", error);
        ASSERT_TRUE(fixture.has_value()) << word << ": " << error;
        EXPECT_EQ(fixture->login, login) << word;
        EXPECT_TRUE(fixture->pages.empty());
    }
}

// Builds a valid file with the given number of pages. Each key carries its index, so pages(2)
// holds "k0" and "k1"; equal keys would be refused as a repeated board before the cap on pages
// could be tested.
std::string pages(std::size_t count) {
    std::string text = R"({"login": "loggedIn", "pages": [)";
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"key": "k)") + std::to_string(i) + "\"}";
    return text + "]}";
}

// Builds one page with the given number of rows. They all share the uid "u", which the reader
// accepts, so unlike boards, rows may repeat and only their number matters.
std::string rows(std::size_t count) {
    std::string text = R"({"login": "loggedIn", "pages": [{"key": "egg", "rows": [)";
    for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::string(R"({"uid": "u"})");
    return text + "]}]}";
}

// Runs each bad text through the reader and expects an empty result plus a message containing the
// given fragment. The fragments hold the place and the member name, such as "page 0 row 0", so the
// rest of the wording may change freely.
TEST(SocialFixtureRead, BadFilesAreRefusedWithAMessageAndNothingPartial) {
    // The text is an owning string because some cases are put together at run time; the message
    // can stay a pointer to a literal.
    struct Case {
        std::string text;
        const char* message;
    };
    // Some entries hinge on order or defaults. The 20-digit number is past what 64 bits hold and,
    // like 1e30, must be refused as no whole number instead of wrapping into range. The repeated
    // board spells out "all" while the first page gets it by default, so repeats are judged after
    // defaults are filled in. The 600 nested brackets must report their depth, not that the top
    // level is no object.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"login\": \"loggedIn\"", "not JSON"},
        {"[1, 2]", "must be a JSON object"},
        {"{}", "\"login\" is missing"},
        {R"({"login": "maybe"})", "not \"maybe\""},
        {R"({"login": true})", "\"login\" must be a string"},
        {R"({"login": "fails", "loginAfterMs": -1})", "between 0 and 600000"},
        {R"({"login": "fails", "loginAfterMs": 600001})", "between 0 and 600000"},
        {R"({"login": "fails", "answerAfterMs": 1e30})", "whole number"},
        {R"({"login": "fails", "answerAfterMs": 99999999999999999999})", "whole number"},
        {R"({"login": "fails", "answerAfterMs": 2.5})", "whole number"},
        {R"({"login": "fails", "answerAfterMs": "5"})", "whole number"},
        {R"({"login": "fails", "logn": 1})", "unknown member \"logn\""},
        {R"({"login": "fails", "pages": {}})", "\"pages\" must be an array"},
        {R"({"login": "fails", "pages": [3]})", "page 0 must be an object"},
        {R"({"login": "fails", "pages": [{"timeFrame": "all"}]})", "page 0: \"key\" is missing"},
        {R"({"login": "fails", "pages": [{"key": ""}]})", "page 0: \"key\" is empty"},
        {R"({"login": "fails", "pages": [{"key": "egg", "timeFrame": ""}]})", "\"timeFrame\" is empty"},
        {R"({"login": "fails", "pages": [{"key": "egg", "friends": 1}]})", "\"friends\" must be true or false"},
        {R"({"login": "fails", "pages": [{"key": "egg", "colour": 1}]})", "page 0: unknown member \"colour\""},
        {R"({"login": "fails", "pages": [{"key": "egg"}, {"key": "egg", "timeFrame": "all"}]})",
         "page 1 repeats the board \"egg\""},
        {R"({"login": "fails", "pages": [{"key": "egg", "rows": [{"name": "A"}]}]})",
         "page 0 row 0: \"uid\" is missing"},
        {R"({"login": "fails", "pages": [{"key": "egg", "rows": [{"uid": 7}]}]})", "\"uid\" must be a string"},
        {R"({"login": "fails", "pages": [{"key": "egg", "rows": [{"uid": "7", "score": "9"}]}]})",
         "\"score\" must be a number"},
        {R"({"login": "fails", "pages": [{"key": "egg", "rows": [{"uid": "7", "mine": "yes"}]}]})",
         "\"mine\" must be true or false"},
        {R"({"login": "fails", "pages": [{"key": "egg", "rows": [{"uid": "7", "rank": 1}]}]})",
         "unknown member \"rank\""},
        {R"({"login": "fails", "pages": [{"key": "egg", "rows": [{"uid": ")" + std::string(3000, 'x') + "\"}]}]}",
         "longer than 2048 bytes"},
        {pages(SocialFixture::kMaxPages + 1), "more than 64 pages"},
        {rows(SocialFixture::kMaxRows + 1), "more than 500 rows"},
        {std::string(600, '[') + std::string(600, ']'), "nested too deep"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the case before cannot satisfy this one.
        std::string error;
        const auto fixture = SocialFixture::read(c.text, error);
        // Some texts run to thousands of characters, so a failure prints only the first 120.
        EXPECT_FALSE(fixture.has_value()) << c.text.substr(0, 120);
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text.substr(0, 120);
    }
    // At the caps themselves the file is fine.
    std::string error;
    // The limits are inclusive: 64 pages, 500 rows and 600000 ms pass, while the table above shows
    // 65, 501 and 600001 refused. Changing a comparison from "more than" to "at least" breaks
    // these lines.
    EXPECT_TRUE(SocialFixture::read(pages(SocialFixture::kMaxPages), error).has_value()) << error;
    EXPECT_TRUE(SocialFixture::read(rows(SocialFixture::kMaxRows), error).has_value()) << error;
    EXPECT_TRUE(SocialFixture::read(R"({"login": "fails", "loginAfterMs": 600000})", error).has_value()) << error;
}

}  // namespace
}  // namespace puzzle::connected
