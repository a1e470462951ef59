/*
 * Checks which links may be opened, which language is reported, and where the preferences folder
 * lies and that it is made. Most of it runs on FakeSystemServices, whose public fields a test sets
 * or reads directly. The last test uses the SDL version against a temporary data folder. The
 * folder tests touch the real file system, so they clear their own folders before and after use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/SystemServices.hpp"

namespace {

using platform::runtime::FakeSystemServices;
using platform::runtime::isOpenableLink;
using platform::runtime::SdlSystemServices;
namespace fs = std::filesystem;

/// A folder name of this process's own under the temporary folder.
fs::path ownTemp(const std::string& name) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    return fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

TEST(SystemServices, OpenableLinks) {
    struct Case {
        std::string url;
        bool openable;
    };
    // A link needs one of the accepted schemes, in either case, with something after "://", and no
    // spaces or control characters; one of over 9000 characters is refused. The row with an
    // explicit length of 21 takes in the NUL after the 20 readable characters. Without the length
    // the string would end before it and be a valid link.
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.studio.game", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.com", false},
        {"", false},
        {"example.com", false},
        {"http:example.com", false},
        {"http://", false},
        {"market:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\r\nX: y", false},
        {"https://exa\tmple.com", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/" + std::string(9000, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOpenableLink(c.url), c.openable) << c.url;
}

TEST(SystemServices, FakeRecordsOnlyOpenableLinks) {
    FakeSystemServices system;
    EXPECT_TRUE(system.openURL("https://example.com"));
    EXPECT_FALSE(system.openURL("javascript:alert(1)"));
    // The refused link is not merely reported as false, it also leaves no record.
    EXPECT_EQ(system.openedLinks, (std::vector<std::string>{"https://example.com"}));
}

TEST(SystemServices, LanguageIsTheFirstPreferredOneOrEnglish) {
    FakeSystemServices system;
    EXPECT_EQ(system.language(), "en-US");
    system.languages = {"de-DE", "fr"};
    EXPECT_EQ(system.language(), "de-DE");
    EXPECT_EQ(system.preferredLanguages().size(), 2u);
    system.languages.clear();
    // An empty list falls back to plain "en", which differs from the "en-US" a new fake starts
    // with.
    EXPECT_EQ(system.language(), "en");
}

TEST(SystemServices, FakePreferencesFolderIsATestFolderThatExists) {
    FakeSystemServices system;
    const std::string folder = system.preferencesFolder();
    // The empty last part adds a trailing separator, so the folder must be returned with one.
    EXPECT_EQ(fs::path(folder), fs::temp_directory_path() / "soliva-test-prefs" / "");
    EXPECT_TRUE(fs::is_directory(folder));

    const fs::path chosen = ownTemp("soliva-prefs-chosen") / "deeper" / "";
    // The first parent_path only drops the trailing separator, the second drops "deeper", so the
    // whole chosen folder goes. It must be absent here, or finding it below would prove nothing.
    fs::remove_all(chosen.parent_path().parent_path());
    system.prefsFolder = chosen.string();
    EXPECT_EQ(system.preferencesFolder(), chosen.string());
    // Two levels were missing, so the parents are made too.
    EXPECT_TRUE(fs::is_directory(chosen));
    fs::remove_all(chosen.parent_path().parent_path());

    system.prefsFolder.clear();  // a system without one
    EXPECT_EQ(system.preferencesFolder(), "");
}

TEST(SystemServices, SdlPreferencesFolderIsMadeUnderTheUsersDataFolder) {
    const fs::path home = ownTemp("soliva-prefs-home");
    fs::remove_all(home);
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may make the pointer from getenv invalid.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string folder = SdlSystemServices("", "Studio", "Game").preferencesFolder();
    // Put back before the expectations, and unset if it was not set before, so that later tests in
    // this process see the environment unchanged.
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // The two names given to the constructor become the folder levels below the data folder.
    EXPECT_EQ(fs::path(folder), home / "Studio" / "Game" / "");
    EXPECT_TRUE(fs::is_directory(folder));
    fs::remove_all(home);
}

}  // namespace
