// Zip archives: the walk over local headers, its caps and name checks, and registration of the entries.
#include <gtest/gtest.h>

#include <string>

#include "support/AssetsTestSupport.hpp"
#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/fileManager/FileZip.hpp"
#include "core/assets/fileManager/ZipReader.hpp"

namespace {

using namespace core::assets::fileManager;
using assets_test::Bytes;
using assets_test::concat;
using assets_test::text;
using assets_test::zipEnd;
using assets_test::zipEntry;
using platform::events::Event;

TEST(ZipReader, ReadsStoredAndDeflatedEntriesInFoldersAndPassesOverFolderEntries) {
    const std::string longText(5000, 'x');
    // The third argument of zipEntry is the compression method: 8 is deflate, and without it the
    // data is stored. The entry whose name ends in a slash is a folder and yields nothing, so four
    // entries give three results.
    const Bytes archive = concat({zipEntry("pics/", ""), zipEntry("pics/a.txt", "stored bytes"),
                                  zipEntry("data/deep/b.txt", longText, 8), zipEntry("tiny", "z"), zipEnd()});
    const ZipReadResult read = ZipReader::read(archive, "cache/");
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read.entries.size(), 3U);
    EXPECT_EQ(read.entries[0].first, "cache/pics/a.txt");
    EXPECT_EQ(text(read.entries[0].second), "stored bytes");
    EXPECT_EQ(read.entries[1].first, "cache/data/deep/b.txt");
    EXPECT_EQ(text(read.entries[1].second), longText);
    // With one byte of data, this entry catches a bounds check that compares the wrong length with
    // the 30 bytes of a local header.
    EXPECT_EQ(text(read.entries[2].second), "z") << "a stored entry shorter than its own header";
}

TEST(ZipReader, ALaterEntryWithTheSameKeyReplacesTheEarlier) {
    const ZipReadResult read =
        ZipReader::read(concat({zipEntry("a", "first"), zipEntry("b", "b"), zipEntry("a", "second", 8), zipEnd()}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read.entries.size(), 2U);
    // The replacement takes the place of the earlier entry, so "a" still comes before "b". It also
    // changes from stored to deflated, which must make no difference.
    EXPECT_EQ(read.entries[0].first, "a");
    EXPECT_EQ(text(read.entries[0].second), "second");
}

TEST(ZipReader, AnEmptyArchiveAndTrailingBytesOfAnotherKindEndTheWalk) {
    // An archive with just its end record and an input of no bytes at all both count as success
    // with no entries, not as errors.
    EXPECT_TRUE(ZipReader::read(zipEnd()));
    EXPECT_TRUE(ZipReader::read(Bytes{}));
    // These two bytes cannot begin a zip signature, which starts with "PK", so the walk stops and
    // keeps what it has read.
    const ZipReadResult read = ZipReader::read(concat({zipEntry("a", "1"), Bytes{'x', 'y'}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read.entries.size(), 1U);
}

TEST(ZipReader, AnArchiveCutAnywhereInsideAnEntryIsAnErrorWithNoEntries) {
    const Bytes first = zipEntry("first.txt", "complete entry");
    const Bytes second = zipEntry("dir/second.txt", std::string(300, 'q'), 8);
    const Bytes archive = concat({first, second, zipEnd()});
    // Every cut inside the second entry: its header fields, its name, its data.
    for (std::size_t cut = first.size() + 1; cut < first.size() + second.size(); ++cut) {
        // Cuts start one byte behind the first entry, because a cut exactly at its end leaves a
        // complete entry and is no error. A single leftover byte is the "P" of the next header,
        // and that already counts as truncated.
        const ZipReadResult read = ZipReader::read(std::span(archive.data(), cut));
        EXPECT_FALSE(read) << "cut at " << cut;
        // The first entry is whole at each of these cuts and still must not be returned, so
        // callers never register half an archive.
        EXPECT_TRUE(read.entries.empty()) << "cut at " << cut << ": no partial result";
    }
    // Cuts inside the first entry too.
    for (std::size_t cut = 1; cut < first.size(); ++cut) EXPECT_FALSE(ZipReader::read(std::span(archive.data(), cut)));
}

TEST(ZipReader, SizesThatPointPastTheEndAreErrors) {
    // The whole entry is 38 bytes long: 30 of header, 5 of name and 3 of data. Each change below
    // makes one length field claim more than that.
    Bytes lying = zipEntry("a.txt", "abc");
    lying[18] = 0xFF;  // compressed size far beyond the archive
    EXPECT_FALSE(ZipReader::read(lying));
    Bytes longName = zipEntry("a.txt", "abc");
    // Offset 26 is the low byte of the name length, which goes from 5 to 255.
    longName[26] = 0xFF;
    EXPECT_FALSE(ZipReader::read(longName));
    Bytes longExtra = zipEntry("a.txt", "abc");
    // Offset 28 is the low byte of the extra field's length. It now claims 64 bytes, although just
    // the 3 bytes of data follow the name.
    longExtra[28] = 0x40;
    EXPECT_FALSE(ZipReader::read(longExtra));
}

TEST(ZipReader, EntriesAndArchivesLargerThanTheirCapsAreErrors) {
    ZipReader::Limits limits;
    limits.maxEntryBytes = 1000;
    limits.maxTotalBytes = 1500;
    // Exactly 1000 bytes are allowed: the cap is the largest accepted size, and 1001 below is the
    // first one refused.
    EXPECT_TRUE(ZipReader::read(zipEntry("ok", std::string(1000, 'a'), 8), "", limits));
    // The archive itself is tiny, as a run of equal letters deflates to very little. The cap
    // therefore has to hold for the inflated bytes and not for the size in the file.
    EXPECT_FALSE(ZipReader::read(zipEntry("bomb", std::string(100000, 'a'), 8), "", limits))
        << "a small deflated entry that inflates past its cap";
    EXPECT_FALSE(ZipReader::read(zipEntry("big", std::string(1001, 'a')), "", limits));
    // Each entry is below the 1000 of its own cap, but together they inflate to 1800 and pass the
    // total of 1500.
    EXPECT_FALSE(ZipReader::read(
        concat({zipEntry("a", std::string(900, 'a'), 8), zipEntry("b", std::string(900, 'b'), 8)}), "", limits));
}

TEST(ZipReader, BrokenDeflateDataIsAnError) {
    Bytes entry = zipEntry("a.txt", std::string(2000, 'k'), 8);
    // The header's 30 bytes and the name's 5 come first, so the data starts at offset 35. The
    // third and fourth bytes of the deflate stream are inverted here, while the header stays
    // valid.
    entry[30 + 5 + 2] ^= 0xFF;
    entry[30 + 5 + 3] ^= 0xFF;
    EXPECT_FALSE(ZipReader::read(entry));
    // A deflate stream cut short but inside the bytes its header declares.
    Bytes cut = zipEntry("a.txt", std::string(4000, 'k') + "tail", 8);
    // The compressed size is what follows the first 35 bytes, less the 3 bytes about to be cut
    // off. It has to be computed before the resize.
    const std::uint32_t size = static_cast<std::uint32_t>(cut.size() - 35 - 3);
    cut.resize(cut.size() - 3);
    // Writes the reduced size back, low byte first, so that header and data agree. Without this
    // the check for sizes past the end would refuse the archive before the inflating is tried. Two
    // bytes are enough for a stream this short.
    cut[18] = static_cast<std::uint8_t>(size);
    cut[19] = static_cast<std::uint8_t>(size >> 8);
    EXPECT_FALSE(ZipReader::read(cut));
}

TEST(ZipReader, NamesThatLeaveTheArchivesFolderAreRefused) {
    // Covers parent folders at the start, in the middle and alone, absolute paths, backslashes as
    // separators, and drive letters with and without a slash.
    for (const char* name : {"../evil.txt", "a/../../evil.txt", "/etc/passwd", "\\windows\\evil", "C:evil", "c:/evil",
                             "a\\..\\..\\evil", ".."}) {
        const ZipReadResult read = ZipReader::read(concat({zipEntry("good.txt", "1"), zipEntry(name, "x")}));
        EXPECT_FALSE(read) << name;
        // "good.txt" comes first and is harmless by itself; one bad name must discard it as well.
        EXPECT_TRUE(read.entries.empty()) << name;
    }
    // The length is given explicitly because a plain literal would end at the zero byte and test
    // the name "a" instead.
    EXPECT_FALSE(ZipReader::read(zipEntry(std::string("a\0b", 3), "x")));
    EXPECT_TRUE(ZipReader::read(zipEntry("a..b/..c/d..", "x"))) << "dots inside names are fine";
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override { manager.initialize(); }
    // Declared before the manager, which is built from its runtime. Members are built in this
    // order and destroyed in reverse, so the runtime outlives the manager.
    assets_test::TestRuntime env;
    FileManager manager{*env.runtime};
};

TEST_F(ZipFileTest, ExtractedEntriesAreRegisteredUnderTheArchivesFolderAndTheArchiveLeaves) {
    // The names inside the archive do not mention "cache/". That part comes from the archive's own
    // path, as the lookups below show.
    env.tree.write("cache/widgets.zip", concat({zipEntry("img/", ""), zipEntry("img/a.bin", "AAAA", 8),
                                                zipEntry("cfg/b.xml", "<b/>"), zipEnd()}));
    auto archive = manager.createFileFromFileInfo(std::make_shared<FileInfo>("cache/widgets.zip"));
    std::vector<std::string> events;
    archive->addEventListener(FileZip::EXTRACTED, [&](Event&) { events.emplace_back("extracted"); });
    archive->addEventListener(IResource::COMPLETE, [&](Event&) { events.emplace_back("complete"); });
    archive->load();
    env.pump();
    // The order matters to listeners: EXTRACTED comes before the COMPLETE that reports the end of
    // the load.
    EXPECT_EQ(events, (std::vector<std::string>{"extracted", "complete"}));
    EXPECT_EQ(manager.getFile("cache/widgets.zip"), nullptr);
    auto a = manager.getFile("cache/img/a.bin");
    auto b = manager.getFile("cache/cfg/b.xml");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isLoaded());
    EXPECT_EQ(a->content().asText(), "AAAA");
    EXPECT_EQ(b->content().asText(), "<b/>");
    EXPECT_EQ(a->path(), "cache/img/a.bin");
    EXPECT_EQ(a->file()->type(), FileInfo::BINARY_TYPE);
    // An extracted file counts as loaded while its progress is still 0, since it did not run a
    // load of its own. Code that needs to know whether the content is there should ask isLoaded().
    EXPECT_DOUBLE_EQ(a->progress(), 0);
    EXPECT_EQ(manager.getFile("cache/img/"), nullptr);
}

TEST_F(ZipFileTest, ABareArchiveNameRegistersBareEntryNames) {
    env.tree.write("w.zip", concat({zipEntry("x.txt", "x"), zipEnd()}));
    auto archive = manager.createFileFromFileInfo(std::make_shared<FileInfo>("w.zip"));
    archive->load();
    env.pump();
    EXPECT_NE(manager.getFile("x.txt"), nullptr);
}

TEST_F(ZipFileTest, AHostileArchiveEndsInErrorAndRegistersNothing) {
    env.tree.write("bad.zip", concat({zipEntry("fine.txt", "ok"), zipEntry("../../escape.txt", "x"), zipEnd()}));
    auto archive = manager.createFileFromFileInfo(std::make_shared<FileInfo>("bad.zip"));
    int errors = 0;
    int completes = 0;
    archive->addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
    archive->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    archive->load();
    // More turns than one load needs, so that a repeated request or a second event would have time
    // to show.
    env.pump(3);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(manager.getFile("fine.txt"), nullptr);
    EXPECT_EQ(env.files_->reads.size(), 1U) << "the bytes arrived; a broken archive is not asked for again";
}

TEST_F(ZipFileTest, AnArchiveRemovedWhileLoadingRegistersNothing) {
    env.tree.write("w.zip", concat({zipEntry("x.txt", "x"), zipEnd()}));
    auto archive = manager.createFileFromFileInfo(std::make_shared<FileInfo>("w.zip"));
    archive->load();
    // The removal comes after the request and before the pump that delivers the bytes, so the
    // archive arrives when nobody should unpack it.
    manager.removeFile("w.zip");
    env.pump(2);
    EXPECT_EQ(manager.getFile("x.txt"), nullptr);
}

TEST_F(ZipFileTest, AZipNameGivenKindFourLoadsAsPlainBytes) {
    const Bytes bytes = concat({zipEntry("x.txt", "x"), zipEnd()});
    env.tree.write("w.zip", bytes);
    // Giving the type explicitly makes the difference: the same name without one was unpacked in
    // the tests above. Here the file stays registered and holds the archive's bytes unchanged.
    auto file = manager.createFileFromFileInfo(std::make_shared<FileInfo>("w.zip", FileInfo::ZIP_TYPE));
    file->load();
    env.pump();
    EXPECT_EQ(manager.getFile("w.zip"), file);
    EXPECT_EQ(manager.getFile("x.txt"), nullptr);
    ASSERT_TRUE(file->content().bytes());
    EXPECT_EQ(*file->content().bytes(), bytes);
}

}  // namespace
