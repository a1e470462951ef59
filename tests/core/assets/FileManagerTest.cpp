// Files and the file manager: kinds, the version query, the root prefix, three attempts, file lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AssetsTestSupport.hpp"
#include "core/assets/AssetsVersion.hpp"
#include "core/assets/fileManager/FileBinary.hpp"
#include "core/assets/fileManager/FileImage.hpp"
#include "core/assets/fileManager/FileList.hpp"
#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/fileManager/FileZip.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using namespace core::assets::fileManager;
using assets_test::TestRuntime;
using core::assets::assets_module_namespace::AssetsVersion;
using platform::events::Event;

// One row of the table below. A given of 0 leaves the kind to the extension; any other given
// decides the kind itself, as the last rows show.
struct KindCase {
    const char* name;
    int given;
    int kind;
    const char* extension;  // null: none
};

// The query is cut off before the extension is read, so "data/list.json?lang=de" gives "json".
// What follows the last dot counts even across a slash: "folder.v2/README" yields "v2/README",
// which matches no known kind and ends as binary. A given number beats the extension: 2 turns
// "pic.png" into text and 1 turns "levels.xml" into a picture, while 4 and 7 both give bytes.
TEST(FileInfo, KindAndExtensionFollowTheNameExactly) {
    const KindCase cases[] = {
        {"assets/config/levels.xml", 0, FileInfo::STRING_TYPE, "xml"},
        {"data/list.json?lang=de", 0, FileInfo::STRING_TYPE, "json"},
        {"font.fnt", 0, FileInfo::STRING_TYPE, "fnt"},
        {"notes.txt", 0, FileInfo::STRING_TYPE, "txt"},
        {"particles.pex", 0, FileInfo::STRING_TYPE, "pex"},
        {"pic.png", 0, FileInfo::IMAGE_TYPE, "png"},
        {"pic.jpeg", 0, FileInfo::IMAGE_TYPE, "jpeg"},
        {"pic.jpg", 0, FileInfo::IMAGE_TYPE, "jpg"},
        {"pic.gif", 0, FileInfo::IMAGE_TYPE, "gif"},
        {"pic.PNG", 0, FileInfo::BINARY_TYPE, "PNG"},  // case-sensitive
        {"README", 0, FileInfo::BINARY_TYPE, nullptr},
        {"folder.v2/README", 0, FileInfo::BINARY_TYPE, "v2/README"},
        {"assets/textures/1x/game-atlas.atf", 0, FileInfo::BINARY_TYPE, "atf"},
        {"cache/widgets.zip", 0, FileInfo::ZIP_TYPE, "zip"},
        {"cache/widgets.zip", 4, FileInfo::BINARY_TYPE, "zip"},  // given 4: bytes, not unpacked
        {"pic.png", 7, FileInfo::BINARY_TYPE, "png"},
        {"pic.png", 2, FileInfo::STRING_TYPE, "png"},
        {"levels.xml", 1, FileInfo::IMAGE_TYPE, "xml"},
    };
    // The name and given number are streamed into the messages because all rows share these few
    // lines, and a bare line number would not tell which row broke.
    for (const KindCase& c : cases) {
        const FileInfo info(c.name, c.given);
        EXPECT_EQ(info.type(), c.kind) << c.name << " given " << c.given;
        // The null row needs its own branch, since comparing a string with a null char pointer is
        // undefined behaviour.
        if (c.extension == nullptr) {
            EXPECT_FALSE(info.extension()) << c.name;
        } else {
            EXPECT_EQ(info.extension().value_or("<none>"), c.extension) << c.name;
        }
        // The URL keeps the whole name, query included, although the extension was read without
        // it.
        EXPECT_EQ(info.url(), c.name);
        EXPECT_TRUE(info.useVersion);
    }
}

TEST(FileInfo, RootPrefixSkipsOnlyUrlsBeginningWithHttp) {
    FileInfo web("https://cdn.example.com/a.png");
    web.addRootPath("root/");
    EXPECT_EQ(web.url(), "https://cdn.example.com/a.png");
    FileInfo local("file:///data/a.png");
    local.addRootPath("root/");
    EXPECT_EQ(local.url(), "root/file:///data/a.png");
    FileInfo relative("a.png");
    relative.addRootPath("root/");
    relative.addRootPath("root/");
    EXPECT_EQ(relative.url(), "root/root/a.png");
}

// Gives each test its own runtime and an initialized manager. Tests queue work with load() and
// then call env.pump() to let it finish, so whatever is checked between the two shows what load()
// does by itself.
class FileManagerTest : public ::testing::Test {
protected:
    // The version and the error log are reached through static calls and outlive a test, so a
    // value left by an earlier test in the same process would change the "?v=0.0" that is expected
    // below.
    void SetUp() override {
        AssetsVersion::reset();
        core::common::ErrorLog::reset();
        manager.initialize();
    }
    void TearDown() override { AssetsVersion::reset(); }

    /// Counts the file's ends.
    struct Ends {
        int complete = 0;
        int error = 0;
    };
    // The counters sit behind a shared pointer that both listeners copy, so they stay valid for as
    // long as the file keeps the listeners, even after the calling test has dropped its own
    // pointer.
    static std::shared_ptr<Ends> watch(const std::shared_ptr<IResource>& file) {
        auto ends = std::make_shared<Ends>();
        file->addEventListener(IResource::COMPLETE, [ends](Event&) { ++ends->complete; });
        file->addEventListener(IResource::ERROR, [ends](Event&) { ++ends->error; });
        return ends;
    }

    // Must stay declared before the manager: members are built in this order and destroyed in
    // reverse, and the manager's initializer already dereferences env.runtime.
    TestRuntime env;
    FileManager manager{*env.runtime};
};

// Follows one local file from its info to its content. The version query belongs to the read
// alone: the file system is asked for "assets/config/levels.xml?v=0.0", while path() and the
// lookup in the manager go by the plain name.
TEST_F(FileManagerTest, ATextFileLoadsOnALaterTurnWithTheVersionQueryAndIsFoundByName) {
    env.tree.write("assets/config/levels.xml", "<levels/>");
    auto file = manager.createFileFromFileInfo(manager.createFileInfo("assets/config/levels.xml"));
    auto ends = watch(file);
    file->load();
    EXPECT_EQ(ends->complete, 0) << "never inside load()";
    env.pump();
    EXPECT_EQ(ends->complete, 1);
    ASSERT_EQ(env.files_->reads.size(), 1U);
    EXPECT_EQ(env.files_->reads[0], "assets/config/levels.xml?v=0.0");
    EXPECT_EQ(file->path(), "assets/config/levels.xml");
    EXPECT_EQ(manager.getFile("assets/config/levels.xml"), file);
    // ASSERT rather than EXPECT, because the next line dereferences the text.
    ASSERT_TRUE(file->content().text());
    EXPECT_EQ(*file->content().text(), "<levels/>");
    EXPECT_DOUBLE_EQ(file->progress(), 1);
}

// The separator depends on the name. One that already has a query gets "&v=0.0" after "?x=1",
// where a plain name gets "?v=0.0". The third FileInfo argument, false, turns the suffix off
// altogether, as "b.json" shows.
TEST_F(FileManagerTest, RemoteRequestsCarryTheVersionAfterTheirOwnQuery) {
    platform::net::HttpResponse ok;
    ok.outcome = platform::net::HttpOutcome::Completed;
    ok.status = 200;
    ok.body = "{}";
    // The reply is registered for the leading part of the address, so it also answers the longer
    // URL with its queries.
    env.http_->respond("https://cdn.example.com/", ok);
    AssetsVersion::reset();
    auto queried = manager.createFileFromFileInfo(std::make_shared<FileInfo>("https://cdn.example.com/a.json?x=1"));
    auto plain = manager.createFileFromFileInfo(std::make_shared<FileInfo>("https://cdn.example.com/b.json", 0, false));
    queried->load();
    plain->load();
    env.pump(2);
    ASSERT_EQ(env.http_->requests().size(), 2U);
    EXPECT_EQ(env.http_->requests()[0].url, "https://cdn.example.com/a.json?x=1&v=0.0");
    EXPECT_EQ(env.http_->requests()[1].url, "https://cdn.example.com/b.json");
    EXPECT_TRUE(queried->isLoaded());
    EXPECT_EQ(queried->content().asText(), "{}");
}

TEST_F(FileManagerTest, RootPathGoesBeforeRelativeNamesOnly) {
    platform::net::HttpResponse ok;
    ok.outcome = platform::net::HttpOutcome::Completed;
    ok.status = 200;
    env.http_->respond("https://", ok);
    manager.setRootPath("https://cdn.example.com/game/");
    auto relative = manager.createFileFromFileInfo(std::make_shared<FileInfo>("levels.xml", 0, false));
    auto web = manager.createFileFromFileInfo(std::make_shared<FileInfo>("https://other.example.com/x.xml", 0, false));
    relative->load();
    web->load();
    env.pump(2);
    ASSERT_EQ(env.http_->requests().size(), 2U);
    EXPECT_EQ(env.http_->requests()[0].url, "https://cdn.example.com/game/levels.xml");
    EXPECT_EQ(env.http_->requests()[1].url, "https://other.example.com/x.xml");
    EXPECT_EQ(manager.getFile("levels.xml"), relative) << "registered by name, not URL";
}

// The registry is searched before anything is created, so the first info wins: the second call
// asks for an image and for no caching, and still receives the text file made earlier. The false
// flag matters just for a name that is not yet registered; "b.xml" is then handed out without
// being entered.
TEST_F(FileManagerTest, AskingTwiceForOneNameGivesTheSameFileWhateverTheSecondInfoSays) {
    auto first = manager.createFileFromFileInfo(std::make_shared<FileInfo>("a.xml"));
    auto second = manager.createFileFromFileInfo(std::make_shared<FileInfo>("a.xml", FileInfo::IMAGE_TYPE), false);
    EXPECT_EQ(first, second);
    auto uncached = manager.createFileFromFileInfo(std::make_shared<FileInfo>("b.xml"), false);
    EXPECT_FALSE(manager.isLoadedFile("b.xml"));
    EXPECT_NE(uncached, nullptr);
}

// No reply is set for the address and no file is written, so both loads fail at each attempt.
// Listeners hear nothing of the first two failures; the single ERROR comes after the third.
TEST_F(FileManagerTest, AFileThatAlwaysFailsIsRequestedThreeTimesAndSendsOneError) {
    platform::trace::TraceCapture trace;
    auto remote = manager.createFileFromFileInfo(std::make_shared<FileInfo>("https://cdn.example.com/gone.xml"));
    auto local = manager.createFileFromFileInfo(std::make_shared<FileInfo>("assets/missing.xml"));
    auto remoteEnds = watch(remote);
    auto localEnds = watch(local);
    remote->load();
    local->load();
    // Ten is far more than three attempts need, so the exact counts below also show that the
    // requests stop.
    env.pump(10);
    EXPECT_EQ(env.http_->requests().size(), 3U);
    EXPECT_EQ(env.files_->reads.size(), 3U);
    EXPECT_EQ(remoteEnds->error, 1);
    EXPECT_EQ(localEnds->error, 1);
    EXPECT_EQ(remoteEnds->complete + localEnds->complete, 0);
    int lines = 0;
    // Calling rfind with position 0 is a starts-with test, as it can match at the front of the
    // line and nowhere else. Two lines are expected, one for each file; a line for each attempt
    // would make six.
    for (const auto& line : trace.lines()) lines += line.rfind("ERROR:ERROR_LOAD + ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 2);
    EXPECT_FALSE(remote->file()) << "unloaded after the last attempt";
    EXPECT_EQ(manager.getFile("https://cdn.example.com/gone.xml"), remote) << "stays registered";

    // A later holder asking it to load hears an end too, on a later turn.
    remote->load();
    EXPECT_EQ(remoteEnds->error, 1);
    env.pump();
    EXPECT_EQ(remoteEnds->error, 2);
    EXPECT_EQ(env.http_->requests().size(), 3U);
}

// A loaded file does not answer a second load() from memory: it reads the source again, swaps the
// content and sends COMPLETE once more. The same listeners serve both rounds, which is why the
// count reaches 2.
TEST_F(FileManagerTest, LoadingAgainReplacesTheContent) {
    env.tree.write("a.txt", "one");
    auto file = manager.createFileFromFileInfo(std::make_shared<FileInfo>("a.txt"));
    auto ends = watch(file);
    file->load();
    env.pump();
    env.tree.write("a.txt", "two");
    file->load();
    env.pump();
    EXPECT_EQ(ends->complete, 2);
    EXPECT_EQ(file->content().asText(), "two");
}

// The result tells whether the name was registered, so the second call returns false. The test's
// own shared pointer keeps the object alive after the manager lets go of it, which makes the last
// check possible.
TEST_F(FileManagerTest, RemoveFileUnloadsAndForgets) {
    auto file = manager.createFileFromFileInfo(std::make_shared<FileInfo>("a.txt"));
    EXPECT_TRUE(manager.removeFile("a.txt"));
    EXPECT_FALSE(manager.removeFile("a.txt"));
    EXPECT_EQ(manager.getFile("a.txt"), nullptr);
    EXPECT_FALSE(file->file());
}

// Reading "bad.png" succeeds and the failure comes from decoding, yet it ends the same way as a
// missing file: attempts are repeated and one ERROR follows. Loading both together shows that the
// bad picture does not disturb the good one.
TEST_F(FileManagerTest, PicturesDecodeAndUndecodableBytesFailAfterThreeAttempts) {
    env.tree.write("pic.png", assets_test::png(assets_test::solid(3, 2, 0xFF0000FF), 3, 2));
    env.tree.write("bad.png", "not a picture at all");
    auto good = manager.createFileFromFileInfo(std::make_shared<FileInfo>("pic.png"));
    auto bad = manager.createFileFromFileInfo(std::make_shared<FileInfo>("bad.png"));
    auto goodEnds = watch(good);
    auto badEnds = watch(bad);
    good->load();
    bad->load();
    env.pump(10);
    EXPECT_EQ(goodEnds->complete, 1);
    ASSERT_TRUE(good->content().picture());
    EXPECT_EQ(good->content().picture()->width, 3);
    EXPECT_EQ(good->content().picture()->height, 2);
    EXPECT_EQ(good->content().picture()->rgba[0], 0xFF);
    EXPECT_EQ(badEnds->error, 1);
    EXPECT_EQ(badEnds->complete, 0);
}

// Covering takes the larger of the two ratios: 100/200 = 0.5 and 50/200 = 0.25, so the scale is
// 0.5 and the picture measures 100 by 100. Centred on the container's origin it starts at -50,
// -50. It is taller than the box by 50, and the mask, starting at -50, -25, cuts 25 from the top
// and 25 from the bottom.
TEST_F(FileManagerTest, LoadIconCoversTheBoxKeepingProportionsAndCentres) {
    env.tree.write("icon.png", assets_test::png(assets_test::solid(200, 200, 0x00FF00FF), 200, 200));
    auto container = manager.loadIcon("icon.png", 100, 50, "center");
    // The container is returned before the picture has arrived. Waiting for two children means
    // waiting for the bitmap at index 0 and its mask at index 1.
    ASSERT_TRUE(env.pumpUntil([&] { return container->numChildren() == 2; }));
    const auto& bitmap = container->children()[0];
    EXPECT_DOUBLE_EQ(bitmap->scaleX, 0.5);
    EXPECT_DOUBLE_EQ(bitmap->width(), 100);
    EXPECT_DOUBLE_EQ(bitmap->x, -50);
    EXPECT_DOUBLE_EQ(bitmap->y, -50);
    const auto* mask = dynamic_cast<const platform::native::NativeShape*>(container->children()[1].get());
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->graphics.rects().size(), 1U);
    EXPECT_EQ(mask->graphics.rects()[0].x, -50);
    EXPECT_EQ(mask->graphics.rects()[0].y, -25);
    EXPECT_EQ(mask->graphics.rects()[0].width, 100);
}

// Adds nothing to the fixture; it gives the list tests a suite name of their own.
class FileListTest : public FileManagerTest {};

// Unlike a single file, a list with nothing left to wait for ends inside load(). Listeners
// therefore have to be attached before load() is called, and no pump stands between load() and the
// checks.
TEST_F(FileListTest, AnEmptyListAndAListOfLoadedFilesCompleteInsideLoad) {
    auto empty = manager.createFilesFromFileInfoList({});
    int completes = 0;
    empty->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    empty->load();
    EXPECT_EQ(completes, 1);

    env.tree.write("a.txt", "a");
    auto file = manager.createFileFromFileInfo(std::make_shared<FileInfo>("a.txt"));
    file->load();
    env.pump();
    // With caching on, the name resolves to the file loaded just above, so the list finds its one
    // member already loaded.
    auto loaded = manager.createFilesFromFileInfoList({std::make_shared<FileInfo>("a.txt")}, true);
    loaded->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    loaded->load();
    EXPECT_EQ(completes, 2);
}

// A list succeeds or fails as a whole: "a.txt" and "b.txt" exist and can load, but the failure of
// "c.txt" takes their content away as well.
TEST_F(FileListTest, AFailingThirdFileUnloadsAllThreeAndSendsOneError) {
    env.tree.write("a.txt", "a");
    env.tree.write("b.txt", "b");
    // Caching is on because the last line looks the files up by name and dereferences the result;
    // files left out of the registry would come back as null.
    auto list = manager.createFilesFromFileInfoList(
        {std::make_shared<FileInfo>("a.txt"), std::make_shared<FileInfo>("b.txt"), std::make_shared<FileInfo>("c.txt")},
        true);
    int errors = 0;
    int completes = 0;
    list->addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
    list->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    list->load();
    env.pump(10);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(completes, 0);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_FALSE(manager.getFile(name)->file()) << name;
}

// Both entries resolve to one file, so there is a single object to end for two places in the list.
// The list must not wait for a second end that would never come.
TEST_F(FileListTest, ACachedNameListedTwiceStillEnds) {
    env.tree.write("a.txt", "a");
    auto list = manager.createFilesFromFileInfoList(
        {std::make_shared<FileInfo>("a.txt"), std::make_shared<FileInfo>("a.txt")}, true);
    int completes = 0;
    list->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    list->load();
    env.pump(3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(list->isLoaded());
    EXPECT_NE(list->getLoadedFile("a.txt"), nullptr);
}

}  // namespace
