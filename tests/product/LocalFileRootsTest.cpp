/*
 * Checks which places the product's file roots open for reading, on a real folder tree. SetUp lays
 * out an asset folder, a data folder with the cache inside it, and decoys around both. The test
 * then reads an asset by relative path and a cached file by its address, and walks a table of
 * places that must be refused. The reader gets only the asset and data folders, so the cache
 * folder's name made in SetUp has to match the one the roots derive.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files/LocalFiles.hpp"
#include "product/LocalFileRoots.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using platform::files::LocalRead;
using platform::files::RootedLocalFiles;

class LocalFileRoots : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the paths below hang from its dir_.
        TempFolderTest::SetUp();
        assets_ = dir_ / "assets";
        data_ = dir_ / "data";
        cache_ = data_ / "CachedXPromoFiles";
        fs::create_directories(assets_ / "config");
        fs::create_directories(cache_);
        // This name begins with the whole cache name, so a plain prefix comparison would let x.png
        // through.
        fs::create_directories(data_ / "CachedXPromoFilesOther");
        write(assets_ / "config" / "levels.xml", "levels");
        write(cache_ / "cfg_1_wdg=a_guiConfig.xml", "layout");
        write(data_ / "store.sqlite", "saves");
        write(data_ / "CachedXPromoFilesOther" / "x.png", "sibling");
        write(dir_ / "outside.txt", "outside");
        // The link lies in the cache while its target lies outside, so only resolving it reveals
        // the way out.
        fs::create_symlink(data_ / "store.sqlite", cache_ / "link.png");
    }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string fileUrl(const fs::path& path) { return "file://" + path.string(); }

    fs::path assets_;
    fs::path data_;
    fs::path cache_;
};

TEST_F(LocalFileRoots, TheCacheIsReadByItsFileAddressesAndEveryOtherPlaceOfTheDataFolderIsRefused) {
    const RootedLocalFiles files(product::localFileRoots(assets_, data_));

    const auto asset = files.read("config/levels.xml");
    ASSERT_EQ(asset.outcome, LocalRead::Outcome::Completed) << asset.errorText;
    EXPECT_EQ(asset.bytes, "levels");
    const auto cached = files.read(fileUrl(cache_ / "cfg_1_wdg=a_guiConfig.xml"));
    ASSERT_EQ(cached.outcome, LocalRead::Outcome::Completed) << cached.errorText;
    EXPECT_EQ(cached.bytes, "layout");
    // Percent-encoded, as the synchroniser writes its addresses.
    EXPECT_EQ(files.read("file://" + cache_.string() + "/cfg_1_wdg%3Da_guiConfig.xml").bytes, "layout");

    const struct {
        const char* what;
        std::string location;
    } refused[] = {
        {"the save store beside the cache", fileUrl(data_ / "store.sqlite")},
        {"the data folder itself", fileUrl(data_)},
        {"a sibling whose name starts like the cache", fileUrl(data_ / "CachedXPromoFilesOther" / "x.png")},
        {"a way out through ..", "file://" + cache_.string() + "/../store.sqlite"},
        {"an encoded way out", "file://" + cache_.string() + "/%2e%2e/store.sqlite"},
        {"a link in the cache that leads out", fileUrl(cache_ / "link.png")},
        {"a file above both roots", fileUrl(dir_ / "outside.txt")},
        {"a relative path into the data folder", "../data/store.sqlite"},
    };
    // Every target exists on disk, so a refusal cannot be mistaken for a missing file.
    for (const auto& row : refused) {
        const auto read = files.read(row.location);
        EXPECT_EQ(read.outcome, LocalRead::Outcome::SecurityError) << row.what << ": " << row.location;
        EXPECT_TRUE(read.bytes.empty()) << row.what;
    }
}

}  // namespace
