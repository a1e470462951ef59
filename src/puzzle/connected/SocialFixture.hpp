// A scripted social network: how its login goes, when it answers, and the pages of its boards; read from JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puzzle::connected {

struct SocialFixture {
    /// loggedIn: logged in from the start; succeeds/fails: loginToFB() ends that way after loginAfterMs;
    /// unavailable: the social network cannot be used on this device.
    enum class Login { LoggedIn, Succeeds, Fails, Unavailable };

    struct Row {
        std::string uid;
        std::string name;
        std::string picture;
        double score = 0;
        bool mine = false;
        /// False for an invitable friend who does not play.
        bool playing = true;
    };

    struct Page {
        std::string key;
        std::string timeFrame = "all";
        /// False: the page answers the player's own-row loads (useFriends false).
        bool friends = true;
        std::vector<Row> rows;
    };

    /// Limits of what read() accepts.
    static constexpr int kMaxDelayMs = 10 * 60 * 1000;
    static constexpr std::size_t kMaxPages = 64;
    static constexpr std::size_t kMaxRows = 500;
    static constexpr std::size_t kMaxText = 2048;

    Login login = Login::Unavailable;
    int loginAfterMs = 0;
    int answerAfterMs = 0;
    std::vector<Page> pages;

    /// The fixture of that JSON text, or nothing with `error` saying what is wrong; nothing partial is returned.
    /// Unknown members, wrong types, unknown login words, negative times or times over kMaxDelayMs, more than
    /// kMaxPages pages, kMaxRows rows in a page or kMaxText bytes in a string are errors.
    [[nodiscard]] static std::optional<SocialFixture> read(std::string_view text, std::string& error);

    /// The page of that board, time frame and kind, or null.
    [[nodiscard]] const Page* find(std::string_view key, std::string_view timeFrame, bool friends) const;
};

}  // namespace puzzle::connected
