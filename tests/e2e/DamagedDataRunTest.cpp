// Runs the real binary on damaged data: a save store with one unreadable row, a fallback table with a bad row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/DataFolder.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::lines;
using e2e_test::runSoliva;
using ::testing::HasSubstr;
using ::testing::Not;

class DamagedDataRun : public e2e_test::TempFolderTest {
protected:
    [[nodiscard]] fs::path dataDir() const { return dir_ / "data"; }
    [[nodiscard]] fs::path storeFile() const { return dataDir() / "shared-objects.sqlite"; }

    /// The first value of a query on the store, or "" when there is none.
    std::string query(const std::string& sql) const {
        std::string out;
        sqlite3* db = nullptr;
        if (sqlite3_open(storeFile().c_str(), &db) == SQLITE_OK) {
            sqlite3_exec(
                db, sql.c_str(),
                [](void* target, int, char** values, char**) {
                    if (values[0] != nullptr) *static_cast<std::string*>(target) = values[0];
                    return 1;  // the first row is enough
                },
                &out, nullptr);
        }
        sqlite3_close(db);
        return out;
    }
    void exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        if (sqlite3_open(storeFile().c_str(), &db) == SQLITE_OK)
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

std::size_t countLines(const std::string& out, const std::string& part) {
    const auto all = lines(out);
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST_F(DamagedDataRun, AStoreWithOneBadRowSetsItAsideAndKeepsSavingTheOthers) {
    // Straight into the first stage: the intro's session count would save once more on the first run.
    const std::string args = "--headless --level Stage:0 --frames 60 --data-dir '" + dataDir().string() + "'";
    e2e_test::DataFolder(dataDir()).markLessons();
    const auto first = runSoliva(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const std::size_t saves = countLines(first.out, "Saving data successful");
    ASSERT_GT(saves, 0u) << first.out;
    const std::string userId = query("SELECT value FROM store_values WHERE key='SolivaUserID'");
    ASSERT_FALSE(userId.empty());
    const std::string record = query("SELECT value FROM store_values WHERE key='dailyChallenge_3'");
    ASSERT_FALSE(record.empty());

    // The day's record now claims to be a whole number: a build with another kind code, or a damaged disk.
    exec("UPDATE store_values SET kind=2 WHERE key='dailyChallenge_3'");
    const auto second = runSoliva(args);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(countLines(second.out,
                         "SharedObject \"SolivaSO\": the value of \"dailyChallenge_3\" is not of its "
                         "stored kind; it is set aside as \"dailyChallenge_3.corrupt\""),
              1u)
        << second.out;
    // The first run also wrote the split-test record's default, which a later run only reads.
    EXPECT_EQ(countLines(second.out, "Saving data successful"), saves - 1) << "saving goes on";
    EXPECT_THAT(second.out, Not(HasSubstr("is kept in memory")));
    EXPECT_EQ(query("SELECT value FROM store_values WHERE key='SolivaUserID'"), userId) << "the other rows load";
    EXPECT_EQ(query("SELECT kind || ':' || value FROM store_values WHERE key='dailyChallenge_3.corrupt'"),
              "2:" + record)
        << "set aside as it was";
    EXPECT_EQ(query("SELECT kind FROM store_values WHERE key='dailyChallenge_3'"), "4") << "written anew";

    const auto third = runSoliva(args);
    ASSERT_EQ(third.exitCode, 0) << third.out;
    EXPECT_THAT(third.out, Not(HasSubstr("is not of its stored kind"))) << "repaired for good";
}

/// An asset root copied from the build's, whose locale texts a case then damages.
fs::path copyAssetRoot(const fs::path& dir) {
    const fs::path root = dir / "root";
    fs::create_directories(root);
    for (const char* folder : {"assets", "assetsPlatformSpecific"})
        fs::copy(fs::path(SOLIVA_ASSET_ROOT) / folder, root / folder, fs::copy_options::recursive);
    return root;
}

TEST_F(DamagedDataRun, AFallbackTableWithABadRowNeverHangsTheStart) {
    struct Case {
        const char* name;
        bool englishTextsBroken;
        int exitCode;
        const char* line;  // printed once
    };
    const fs::path locale = fs::path("assets") / "data" / "locale";
    for (const Case& c : {
             Case{"the row is skipped and the start goes on in en-US", false, 0, "--- Game is starting  ---"},
             Case{"with the en-US texts broken too the start ends", true, 1,
                  "LocalizationModule: the en-US texts (assets/data/locale/en-US/localization.xml) could not be "
                  "read; the application cannot start"},
         }) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "root");
        const fs::path root = copyAssetRoot(dir_);
        // The row of "pt" names no locale, and there is a "pt" folder that it would load.
        std::ofstream(root / locale / "fallbacks.xml")
            << R"(<Fallbacks><fallback prefix="en" locale="en-US"/><fallback prefix="pt" locale="pt"/></Fallbacks>)";
        fs::create_directories(root / locale / "pt");
        fs::copy_file(root / locale / "fr-FR" / "localization.xml", root / locale / "pt" / "localization.xml");
        if (c.englishTextsBroken)
            std::ofstream(root / locale / "en-US" / "localization.xml") << "<Localization><Texts>";

        const auto r = runSoliva("--headless --frames 120 --locale pt-BR --assets '" + root.string() +
                                 "' --data-dir '" + dataDir().string() + "'");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_EQ(
            countLines(r.out, "The fallback row of \"pt\" names \"pt\", which is not a locale; the row is skipped"), 1u)
            << r.out;
        EXPECT_EQ(countLines(r.out, c.line), 1u) << r.out;
    }
}

}  // namespace
