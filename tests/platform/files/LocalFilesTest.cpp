// Local reads stay inside the asset roots, whatever form the location takes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files/LocalFiles.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/FileLoader.hpp"
#include "support/AssetsTestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using platform::files::LocalRead;
using platform::files::resolveInsideRoots;
using platform::files::RootedLocalFiles;

// Each test gets two fresh trees: one to serve as the asset root, and one beside it holding a file
// that must stay out of reach. Tests build a reader over the first tree and judge it by outcome. A
// refused location is a SecurityError, while a permitted one that cannot be read is an IoError.
class LocalFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.write("assets/config/levels.xml", "<levels/>");
        outside.write("secret.txt", "secret");
    }
    assets_test::TempTree tree;
    assets_test::TempTree outside;
};

// All six spellings name the same file: a query is dropped, "./" and a doubled slash collapse, and
// a file URL may have an empty host or localhost. An absolute path passes because it lies under
// the root.
TEST_F(LocalFilesTest, LocationsInsideTheRootsAreRead) {
    const RootedLocalFiles files({tree.root()});
    const std::string absolute = (tree.root() / "assets/config/levels.xml").string();
    for (const std::string& location :
         {std::string("assets/config/levels.xml"), std::string("assets/config/levels.xml?v=0.0"),
          std::string("./assets//config/levels.xml"), absolute, "file://" + absolute, "file://localhost" + absolute}) {
        const LocalRead read = files.read(location);
        EXPECT_EQ(read.outcome, LocalRead::Outcome::Completed) << location << ": " << read.errorText;
        EXPECT_EQ(read.bytes, "<levels/>") << location;
    }
}

// The outcome must be SecurityError and not IoError, so a caller can tell a refused location from
// a missing file.
TEST_F(LocalFilesTest, LocationsOutsideTheRootsAreSecurityErrors) {
    const RootedLocalFiles files({tree.root()});
    const std::string secret = (outside.root() / "secret.txt").string();
    // This climbs out of the root by name, and reaches the secret when both trees share a parent
    // folder.
    const std::string up = "../" + outside.root().filename().string() + "/secret.txt";
    // "%2e%2e" is ".." in percent encoding, so a check on the raw text alone would miss it. The
    // explicit length 10 keeps the zero byte in "assets/a\0b"; without it the string would end at
    // "assets/a" and test nothing special.
    for (const std::string& location :
         {up, "assets/../../" + outside.root().filename().string() + "/secret.txt", secret, "file://" + secret,
          "file://" + tree.root().string() + "/%2e%2e/" + outside.root().filename().string() + "/secret.txt",
          std::string("file://otherhost/etc/passwd"), std::string("C:/Windows/win.ini"), std::string("c:secret"),
          std::string("\\\\server\\share"), std::string("assets\\..\\..\\x"), std::string("data:text/plain,hi"),
          std::string("ftp://example.com/x"), std::string("assets/a\0b", 10), std::string("")}) {
        const LocalRead read = files.read(location);
        EXPECT_EQ(read.outcome, LocalRead::Outcome::SecurityError) << location;
        EXPECT_TRUE(read.bytes.empty()) << location;
    }
}

// The name "link.txt" has nothing suspicious in it, so text checks pass. Only following the link
// shows that the target lies outside.
TEST_F(LocalFilesTest, ASymbolicLinkThatLeadsOutOfTheRootIsRefused) {
    std::error_code ec;
    fs::create_symlink(outside.root() / "secret.txt", tree.root() / "link.txt", ec);
    if (ec) GTEST_SKIP() << "cannot make a symbolic link here";
    const RootedLocalFiles files({tree.root()});
    EXPECT_EQ(files.read("link.txt").outcome, LocalRead::Outcome::SecurityError);
}

// With no root nothing can be inside, so even a plain relative name is a SecurityError. A folder
// is inside the root but has no bytes to give, so it is an IoError. The last case caps at 3 while
// "<levels/>" is 9 bytes.
TEST_F(LocalFilesTest, AMissingFileIsAnIoErrorAndNoRootRefusesEverything) {
    EXPECT_EQ(RootedLocalFiles({tree.root()}).read("assets/none.xml").outcome, LocalRead::Outcome::IoError);
    EXPECT_EQ(RootedLocalFiles({tree.root()}).read("assets/config").outcome, LocalRead::Outcome::IoError);
    EXPECT_EQ(RootedLocalFiles().read("assets/config/levels.xml").outcome, LocalRead::Outcome::SecurityError);
    EXPECT_EQ(RootedLocalFiles({tree.root()}, 3).read("assets/config/levels.xml").outcome, LocalRead::Outcome::IoError)
        << "larger than the cap";
}

// The cap is inclusive: "abcd" passes with a cap of 4 and fails with 3, and an empty file passes
// with 0. A failed read hands back no partial bytes.
TEST_F(LocalFilesTest, OnlyRegularFilesAreReadWithoutWaitingAndNeverPastTheCap) {
    tree.write("four.txt", "abcd");
    tree.write("empty.txt", "");
    // Nobody ever writes to this pipe, so a plain blocking open for reading would hang the test
    // here. /dev/zero below is the opposite case, since it never ends.
    ASSERT_EQ(::mkfifo((tree.root() / "fifo").c_str(), 0644), 0);
    struct Case {
        fs::path path;
        std::size_t cap;
        const char* reason;  // empty: read
    };
    for (const Case& c :
         {Case{tree.root() / "four.txt", 4, ""}, Case{tree.root() / "four.txt", 3, "larger than 3 bytes"},
          Case{tree.root() / "empty.txt", 0, ""}, Case{tree.root() / "assets", 99, "a folder, not a file"},
          Case{tree.root() / "fifo", 99, "not a regular file"}, Case{"/dev/zero", 99, "not a regular file"},
          Case{tree.root() / "none.txt", 99, "no such file"}}) {
        const LocalRead read = platform::files::readRegularFile(c.path, c.cap);
        if (*c.reason == '\0') {
            EXPECT_EQ(read.outcome, LocalRead::Outcome::Completed) << c.path << ": " << read.errorText;
        } else {
            EXPECT_EQ(read.outcome, LocalRead::Outcome::IoError) << c.path;
            EXPECT_EQ(read.errorText, c.reason) << c.path;
            EXPECT_TRUE(read.bytes.empty()) << c.path;
        }
    }
    // Through the roots the reason names the file.
    const LocalRead fifo = RootedLocalFiles({tree.root()}).read("fifo");
    EXPECT_EQ(fifo.outcome, LocalRead::Outcome::IoError);
    EXPECT_EQ(fifo.errorText, "not a regular file: " + (tree.root() / "fifo").lexically_normal().string());
}

TEST(ReadRegularFile, AFileWhoseSizeIsWrongIsReadToItsEndAndStillCapped) {
    // The kernel's files report a size of 0 and hold more: the size is a hint, the cap is not.
    const fs::path lying = "/proc/self/maps";
    if (!fs::exists(lying)) GTEST_SKIP() << "no /proc here";
    // The cap is 16777216 bytes, ample for the whole listing. The final newline checked below
    // shows that the last line arrived complete.
    const LocalRead whole = platform::files::readRegularFile(lying, std::size_t{1} << 24);
    ASSERT_EQ(whole.outcome, LocalRead::Outcome::Completed) << whole.errorText;
    EXPECT_GT(whole.bytes.size(), 4096U) << "past the first buffer";
    EXPECT_EQ(whole.bytes.back(), '\n');
    // A reported size of 0 would pass any check made before reading, so the limit has to hold
    // against the bytes actually read.
    const LocalRead capped = platform::files::readRegularFile(lying, 100);
    EXPECT_EQ(capped.outcome, LocalRead::Outcome::IoError);
    EXPECT_EQ(capped.errorText, "larger than 100 bytes");
}

TEST_F(LocalFilesTest, TheFileLoaderAnswersOnALaterTurnAndSendsWebAddressesToHttp) {
    // The runtime has its own tree, separate from the fixture's, and the loader resolves "a.txt"
    // there.
    assets_test::TestRuntime env;
    env.tree.write("a.txt", "abc");
    platform::runtime::FileLoader loader(*env.runtime);
    std::vector<std::string> events;
    // The type is captured by value because the loop variable changes. The events are captured by
    // reference so all three listeners append to one ordered log.
    for (const std::string_view type : {platform::events::Event::COMPLETE, platform::net::ErrorEvent::IO_ERROR,
                                        platform::net::ErrorEvent::SECURITY_ERROR})
        loader.addEventListener(type, [&events, type](platform::events::Event&) { events.emplace_back(type); });
    loader.load("a.txt");
    // load() returns before any event is sent, so a caller may still add listeners after it. The
    // pump delivers the result.
    EXPECT_TRUE(events.empty());
    env.pump();
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_EQ(loader.data, "abc");
    loader.load("../../etc/passwd");
    env.pump();
    EXPECT_EQ(events.back(), "securityError");
    loader.load("https://cdn.example.com/x.txt");
    env.pump(2);
    EXPECT_EQ(events.back(), "ioError");
    // Exactly one request means the two local loads before it never reached HTTP.
    ASSERT_EQ(env.http_->requests().size(), 1U);
    EXPECT_EQ(env.http_->requests()[0].url, "https://cdn.example.com/x.txt");
    // A request dropped by close() sends nothing.
    loader.load("a.txt");
    loader.close();
    const std::size_t before = events.size();
    env.pump(2);
    EXPECT_EQ(events.size(), before);
}

// b.txt exists only in the second root, yet the relative name resolves to a path in the first.
// Resolving therefore neither searches the roots in turn nor requires the file to exist; a missing
// file shows up only when it is read.
TEST(ResolveInsideRoots, AnyRootMayHoldAnAbsolutePathRelativeOnesStartAtTheFirst) {
    assets_test::TempTree first;
    assets_test::TempTree second;
    second.write("b.txt", "b");
    const auto inSecond = resolveInsideRoots({first.root(), second.root()}, (second.root() / "b.txt").string());
    ASSERT_TRUE(inSecond);
    EXPECT_EQ(*inSecond, (second.root() / "b.txt").lexically_normal());
    const auto relative = resolveInsideRoots({first.root(), second.root()}, "b.txt");
    ASSERT_TRUE(relative);
    EXPECT_EQ(*relative, (first.root() / "b.txt").lexically_normal());
}

}  // namespace
