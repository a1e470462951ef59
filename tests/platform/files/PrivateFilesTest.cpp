// The data folder's own files: names stay inside it, writes replace whole files, and the folder operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/PrivateFiles.hpp"
#include "support/AssetsTestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using platform::files::FileChange;
using platform::files::LocalRead;
using platform::files::PrivateFiles;
using Durability = platform::files::IPrivateFiles::Durability;

// Reads straight from disk, bypassing PrivateFiles, so its results are checked independently.
// Binary mode keeps the bytes unchanged. A missing file gives an empty string, just like an empty
// one, so tests that care about the difference ask the file system.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only the prefix is compared, which leaves the detail after it free to change. FileChange and
// listings are told apart by this text, while LocalRead also has an outcome.
bool startsWithSecurityError(const std::string& text) {
    return text.starts_with("security error: ");
}

// The files under test are rooted in one tree that starts with a single known file, and a second
// tree holds a secret they must never touch. Tests act through PrivateFiles and then look at the
// disk directly, so a refusal counts only if nothing changed as well.
class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.write("AnalyticsEvents/UserId.txt", "user");
        outside.write("secret.txt", "secret");
    }
    [[nodiscard]] fs::path at(const std::string& name) const { return data.root() / name; }
    // An empty folder name lists the data folder itself. A failed listing is recorded but does not
    // stop the test, because the fatal ASSERT forms cannot be used in a function that returns a
    // value.
    [[nodiscard]] std::vector<std::string> namesIn(const std::string& folder) const {
        auto listing = files.list(folder);
        EXPECT_TRUE(listing.ok) << listing.errorText;
        return listing.names;
    }

    assets_test::TempTree data;
    assets_test::TempTree outside;
    // Must stay declared after data: members are initialised in declaration order, and this one
    // takes its root from data.
    PrivateFiles files{data.root()};
};

// Every operation refuses a name that is not a plain relative name inside the folder, and changes nothing.
TEST_F(PrivateFilesTest, NamesOutsideThePlainFormAreRefusedByEveryOperation) {
    const std::string outsideName = outside.root().filename().string();
    // The rule is stricter than for asset reads, which accept "./", doubled slashes and absolute
    // paths inside a root. Here those forms are refused even when they would lead to a file
    // inside. The length 27 keeps the zero byte within the last name.
    const std::vector<std::string> refused = {
        "..",
        "../" + outsideName + "/secret.txt",
        "AnalyticsEvents/../../" + outsideName + "/secret.txt",
        "AnalyticsEvents/..",
        (outside.root() / "secret.txt").string(),
        (data.root() / "AnalyticsEvents/UserId.txt").string(),  // absolute, even inside
        "AnalyticsEvents//UserId.txt",
        "AnalyticsEvents/",
        ".",
        "./AnalyticsEvents",
        R"(AnalyticsEvents\..\..\x)",
        "\\AnalyticsEvents",
        "C:AnalyticsEvents",
        std::string("AnalyticsEvents/User\0Id.txt", 27),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        const LocalRead read = files.read(name, 1024);
        EXPECT_EQ(read.outcome, LocalRead::Outcome::SecurityError);
        EXPECT_TRUE(startsWithSecurityError(read.errorText)) << read.errorText;
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_TRUE(startsWithSecurityError(files.list(name).errorText));
        EXPECT_TRUE(startsWithSecurityError(files.writeAtomic(name, "x").errorText));
        EXPECT_TRUE(startsWithSecurityError(files.remove(name).errorText));
        EXPECT_TRUE(startsWithSecurityError(files.makeFolder(name).errorText));
        // A move has two names, so the bad one is tried first as the source and then as the
        // target. The source of the second call exists, so only the target can be the cause of the
        // refusal.
        EXPECT_TRUE(startsWithSecurityError(files.move(name, "moved.txt").errorText));
        EXPECT_TRUE(startsWithSecurityError(files.move("AnalyticsEvents/UserId.txt", name).errorText));
    }
    EXPECT_EQ(contentOf(outside.root() / "secret.txt"), "secret");
    EXPECT_EQ(contentOf(at("AnalyticsEvents/UserId.txt")), "user");
    EXPECT_FALSE(fs::exists(at("moved.txt")));
    // One entry in the data folder shows that no refused call left a folder, a file or a temporary
    // behind.
    EXPECT_EQ(namesIn(""), std::vector<std::string>{"AnalyticsEvents"});
}

// The empty name is valid for list(), where it means the data folder, but the operations that
// would destroy or replace that folder must fail.
TEST_F(PrivateFilesTest, TheDataFolderItselfCannotBeRemovedOrWrittenOver) {
    for (const std::string& name : {std::string(""), std::string(".")}) {
        EXPECT_FALSE(files.remove(name)) << name;
        EXPECT_FALSE(files.writeAtomic(name, "x")) << name;
    }
    EXPECT_TRUE(fs::is_directory(at("AnalyticsEvents")));
}

// Two links lead out, one through a folder and one to a file, and a third points back inside.
// Every name used here has the plain form, so the refusal must come from where the links lead.
TEST_F(PrivateFilesTest, LinksThatLeadOutOfTheFolderAreRefused) {
    std::error_code ec;
    fs::create_directory_symlink(outside.root(), at("out"), ec);
    fs::create_symlink(outside.root() / "secret.txt", at("AnalyticsEvents/secret.txt"), ec);
    fs::create_symlink(at("AnalyticsEvents/UserId.txt"), at("inside.txt"), ec);
    if (ec) GTEST_SKIP() << "cannot make a symbolic link here";

    // "out/new.txt" does not exist, so resolving the full path is not enough: the existing part
    // before it has to be resolved too. The bare name "out" is refused as well, even for remove().
    for (const std::string name : {"out/secret.txt", "AnalyticsEvents/secret.txt", "out", "out/new.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.read(name, 1024).outcome, LocalRead::Outcome::SecurityError);
        EXPECT_TRUE(startsWithSecurityError(files.writeAtomic(name, "x").errorText));
        EXPECT_TRUE(startsWithSecurityError(files.remove(name).errorText));
        EXPECT_TRUE(startsWithSecurityError(files.makeFolder(name + "/sub").errorText));
        EXPECT_TRUE(startsWithSecurityError(files.move("AnalyticsEvents/UserId.txt", name).errorText));
    }
    EXPECT_EQ(contentOf(outside.root() / "secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(outside.root() / "new.txt"));
    EXPECT_FALSE(fs::exists(outside.root() / "sub"));
    // A link that stays inside is followed.
    EXPECT_EQ(files.read("inside.txt", 1024).bytes, "user");
}

// Even calls that would otherwise succeed fail without a root: list("") names no folder, and
// syncPending() reports failure although nothing is waiting.
TEST(PrivateFilesWithoutRoot, RefusesEverything) {
    PrivateFiles files;
    EXPECT_EQ(files.read("a.txt", 10).outcome, LocalRead::Outcome::SecurityError);
    EXPECT_FALSE(files.list("").ok);
    EXPECT_FALSE(files.writeAtomic("a.txt", "x"));
    EXPECT_FALSE(files.remove("a.txt"));
    EXPECT_FALSE(files.makeFolder("a"));
    EXPECT_FALSE(files.move("a.txt", "b.txt"));
    EXPECT_FALSE(files.syncPending());
}

TEST_F(PrivateFilesTest, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    for (const auto durability : {Durability::Now, Durability::Deferred}) {
        ASSERT_TRUE(files.writeAtomic("AnalyticsEvents/UserId.txt", "a much longer identity", durability));
        // The second text is shorter on purpose. Overwriting in place without truncating would
        // leave "shorth longer identity" instead of "short".
        ASSERT_TRUE(files.writeAtomic("AnalyticsEvents/UserId.txt", "short", durability));
        EXPECT_EQ(files.read("AnalyticsEvents/UserId.txt", 1024).bytes, "short");
        EXPECT_EQ(namesIn("AnalyticsEvents"), std::vector<std::string>{"UserId.txt"});
    }
    // Content is raw bytes with a length, so a leading zero byte must not end it early.
    ASSERT_TRUE(files.writeAtomic("AnalyticsEvents/new.txt", std::string("\0\x01", 2)));
    EXPECT_EQ(contentOf(at("AnalyticsEvents/new.txt")), std::string("\0\x01", 2));
    ASSERT_TRUE(files.writeAtomic("AnalyticsEvents/empty.txt", ""));
    // contentOf() would return an empty string for a missing file too, so the test asks for the
    // file itself.
    EXPECT_TRUE(fs::is_regular_file(at("AnalyticsEvents/empty.txt")));
}

// A write cut off earlier can leave such a file. A later write to E1.txt neither picks it up nor
// deletes it, and list() still shows it, so callers that go through a folder must expect names
// like this.
TEST_F(PrivateFilesTest, ALeftoverTemporaryStaysASeparateFile) {
    data.write("AnalyticsEvents/E1.txt.4242-0-1.tmp", "torn");
    ASSERT_TRUE(files.writeAtomic("AnalyticsEvents/E1.txt", "whole"));
    EXPECT_EQ(files.read("AnalyticsEvents/E1.txt", 1024).bytes, "whole");
    EXPECT_EQ(files.read("AnalyticsEvents/E1.txt.4242-0-1.tmp", 1024).bytes, "torn");
    EXPECT_EQ(namesIn("AnalyticsEvents"), (std::vector<std::string>{"E1.txt", "E1.txt.4242-0-1.tmp", "UserId.txt"}));
}

TEST_F(PrivateFilesTest, AWriteThatCannotLandChangesNothing) {
    // A write never makes the parent folder; makeFolder() has to come first.
    EXPECT_EQ(files.writeAtomic("Missing/E1.txt", "x").errorText, "no such folder");
    EXPECT_FALSE(fs::exists(at("Missing")));
    // The target is a folder: the rename fails and the temporary goes.
    ASSERT_TRUE(files.makeFolder("AnalyticsEvents/Taken"));
    EXPECT_FALSE(files.writeAtomic("AnalyticsEvents/Taken", "x"));
    EXPECT_EQ(namesIn("AnalyticsEvents"), (std::vector<std::string>{"Taken", "UserId.txt"}));
}

TEST_F(PrivateFilesTest, DeferredWritesAreInPlaceAtOnceAndSyncedLater) {
    // Deferred puts off only the sync to storage. The new content is readable under its final name
    // as soon as the call returns.
    ASSERT_TRUE(files.writeAtomic("AnalyticsEvents/E1.txt", "one", Durability::Deferred));
    ASSERT_TRUE(files.writeAtomic("AnalyticsEvents/E2.txt", "two", Durability::Deferred));
    EXPECT_EQ(files.read("AnalyticsEvents/E1.txt", 1024).bytes, "one");
    // A file removed before the sync is no failure of the sync.
    ASSERT_TRUE(files.remove("AnalyticsEvents/E2.txt"));
    const FileChange synced = files.syncPending();
    EXPECT_TRUE(synced) << synced.errorText;
    // Nothing was written since the last sync, and syncing with nothing waiting is a success.
    EXPECT_TRUE(files.syncPending());
    EXPECT_EQ(contentOf(at("AnalyticsEvents/E1.txt")), "one");
}

// The cap is inclusive, as the 4 bytes of "user" show. A file over the cap is an error and is not
// cut short, so callers never mistake a part for the whole.
TEST_F(PrivateFilesTest, ReadsAreCappedAndNeedARegularFile) {
    EXPECT_EQ(files.read("AnalyticsEvents/UserId.txt", 4).bytes, "user");
    EXPECT_EQ(files.read("AnalyticsEvents/UserId.txt", 3).outcome, LocalRead::Outcome::IoError);
    EXPECT_EQ(files.read("AnalyticsEvents", 1024).outcome, LocalRead::Outcome::IoError);
    EXPECT_EQ(files.read("AnalyticsEvents/none.txt", 1024).errorText, "no such file");
}

TEST_F(PrivateFilesTest, ListGivesPlainNamesSortedWithFolders) {
    data.write("AnalyticsEvents/b.txt", "");
    data.write("AnalyticsEvents/A.txt", "");
    data.write("AnalyticsEvents/sub/deep.txt", "");
    // The order is by character code, not alphabetical: "A" is 65, "U" is 85, "b" is 98 and "s" is
    // 115, so UserId.txt comes before b.txt. Names carry no folder prefix, and deep.txt is absent
    // because subfolders are not entered.
    EXPECT_EQ(namesIn("AnalyticsEvents"), (std::vector<std::string>{"A.txt", "UserId.txt", "b.txt", "sub"}));
    EXPECT_EQ(namesIn("AnalyticsEvents/sub"), std::vector<std::string>{"deep.txt"});
    EXPECT_EQ(files.list("Missing").errorText, "no such folder");
    EXPECT_EQ(files.list("AnalyticsEvents/b.txt").errorText, "not a folder");
}

TEST_F(PrivateFilesTest, RemoveTakesAFileOrAWholeFolderAndAMissingOneIsFine) {
    data.write("AnalyticsEvents/sub/deep.txt", "");
    ASSERT_TRUE(files.remove("AnalyticsEvents/UserId.txt"));
    EXPECT_FALSE(fs::exists(at("AnalyticsEvents/UserId.txt")));
    // The folder still holds sub/deep.txt, so removal has to work through the contents first.
    ASSERT_TRUE(files.remove("AnalyticsEvents"));
    EXPECT_FALSE(fs::exists(at("AnalyticsEvents")));
    EXPECT_TRUE(files.remove("AnalyticsEvents"));
    // The goal is that the name is gone, so missing parents count as success too, unlike in
    // writeAtomic() and move().
    EXPECT_TRUE(files.remove("Missing/deeper/x.txt"));
    EXPECT_TRUE(fs::is_directory(data.root()));
}

// Calling it again on an existing folder succeeds and keeps the contents, so callers need not
// check first. A file already using the name is a failure, and that file is left as it was.
TEST_F(PrivateFilesTest, MakeFolderMakesParentsAndKeepsAnExistingOne) {
    ASSERT_TRUE(files.makeFolder("a/b/c"));
    EXPECT_TRUE(fs::is_directory(at("a/b/c")));
    EXPECT_TRUE(files.makeFolder("AnalyticsEvents"));
    EXPECT_EQ(contentOf(at("AnalyticsEvents/UserId.txt")), "user");
    EXPECT_FALSE(files.makeFolder("AnalyticsEvents/UserId.txt"));
    EXPECT_EQ(contentOf(at("AnalyticsEvents/UserId.txt")), "user");
}

// The root may be missing when the object is built. makeFolder() creates it along with the folder,
// and only then can writeAtomic() find a parent to write into.
TEST_F(PrivateFilesTest, ARootNotYetMadeIsMadeByMakeFolder) {
    PrivateFiles fresh(data.root() / "later");
    ASSERT_TRUE(fresh.makeFolder("AnalyticsEvents"));
    EXPECT_TRUE(fresh.writeAtomic("AnalyticsEvents/E1.txt", "x"));
    EXPECT_EQ(contentOf(data.root() / "later/AnalyticsEvents/E1.txt"), "x");
}

TEST_F(PrivateFilesTest, MoveRenamesWithinTheFolder) {
    data.write("AnalyticsEvents/E1.txt", "one");
    data.write("AnalyticsEvents/E2.txt", "two");
    // The target folder must exist before the move, since move() does not make it. The dot is part
    // of an ordinary name here, so this is a sibling of AnalyticsEvents.
    ASSERT_TRUE(files.makeFolder("AnalyticsEvents.quarantine"));
    ASSERT_TRUE(files.move("AnalyticsEvents/E1.txt", "AnalyticsEvents.quarantine/E1.txt"));
    EXPECT_EQ(contentOf(at("AnalyticsEvents.quarantine/E1.txt")), "one");
    EXPECT_FALSE(fs::exists(at("AnalyticsEvents/E1.txt")));
    // Over an existing file: replaced.
    ASSERT_TRUE(files.move("AnalyticsEvents/E2.txt", "AnalyticsEvents.quarantine/E1.txt"));
    EXPECT_EQ(contentOf(at("AnalyticsEvents.quarantine/E1.txt")), "two");

    EXPECT_EQ(files.move("AnalyticsEvents/none.txt", "AnalyticsEvents/x.txt").errorText, "no such file");
    // The source is present this time, so the message is about the missing target folder. The
    // failed move leaves the source in place.
    EXPECT_EQ(files.move("AnalyticsEvents/UserId.txt", "Missing/x.txt").errorText, "no such folder");
    EXPECT_EQ(contentOf(at("AnalyticsEvents/UserId.txt")), "user");
}

}  // namespace
