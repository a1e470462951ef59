// The asset preloader over a temporary asset root: its stages, log lines and progress values, its failures, the
// manifest format and the sound manager's action.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "PreloaderTestSupport.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/sounds/ISoundManager.hpp"

namespace preloader_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The manifest entry for sounds.xml leads the preloader to this text, and only this text names
// beep.wav. The sound action has to follow that path for getSound("beep") to give something.
constexpr const char* kSounds = R"(<sounds><sound path="assets/sounds/beep.wav" preload="1" type="0"/></sounds>)";

/// Whether `lines` holds each of `expected` (as a prefix of a line), in this order.
::testing::AssertionResult inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // `next` is the index of the first expected entry not yet seen, so this is a subsequence
    // search: unrelated lines between two expected ones are skipped. A line uses up at most one
    // entry, so two equal prefixes need two separate lines.
    std::size_t next = 0;
    for (const auto& line : lines)
        if (next < expected.size() && line.starts_with(expected[next])) ++next;
    // Past this return `next` is below expected.size(), which is what makes the expected[next] in
    // the failure text valid. An empty `expected` succeeds here at once.
    if (next == expected.size()) return ::testing::AssertionSuccess();
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return ::testing::AssertionFailure() << "missing \"" << expected[next] << "\" in order in:\n" << all;
}

// lines() leaves this prefix on the captured lines, so expected texts have to start with it,
// including its two spaces after the second colon.
constexpr const char* kLog = "4: Log :  ";

// Tests write the two manifests and their files first, then call make() with the actions, then
// start the manager and pump frames. The files have to be on disk before the loading frames run,
// because the rig reads them from its temporary tree.
class Preloader : public PreloaderRig {
protected:
    /// A main manifest of two local files, the sound list and one file that waits for HTTP until released.
    void writeMainAssets(bool slowFile = true) {
        // The entries are bare attribute text; manifest() puts the <asset .../> around them.
        // beep.wav is left out of the list on purpose of the count: the batch has three local
        // entries, or four with the slow one.
        std::vector<std::string> entries = {R"(type="file" path="assets/a.txt")", R"(type="file" path="assets/b.txt")",
                                            R"(type="file" path="assets/config/sounds.xml")"};
        // The https path goes to HoldingHttp, which answers nothing before release(). A test that
        // passes true must call http_->release() to see the batch finish, while run() on its own
        // suits the three local files.
        if (slowFile) entries.emplace_back(R"(type="file" path="https://cdn.test/slow.txt")");
        write("assets/config/assets.xml", manifest(entries));
        write("assets/a.txt", "a");
        write("assets/b.txt", "b");
        write("assets/config/sounds.xml", kSounds);
        write("assets/sounds/beep.wav", sounds_test::wav16(8000, 1, 800, 8000));
    }
    // The action keeps a reference to the rig's runtime, so it must not be executed once the rig
    // is gone. Tests hold on to the returned pointer when they need to read `runs` later.
    std::shared_ptr<ScriptedAction> action(const std::string& id, double weight, bool fails = false) {
        return std::make_shared<ScriptedAction>(id, weight, *runtime_, fails);
    }
};

// With an action weight of 0.05, loading may fill the bar up to 1 - 0.05 = 0.95. The main batch
// reports 0.1 + share * 0.45 - 0.05, which runs from 0.05 with nothing loaded to 0.5 with
// everything in. The action then adds its own 0.05 to reach 1.
TEST_F(Preloader, TheProductsSoundActionGivesZeroThenTheAssetsShareThenNinetyFiveHundredthsThenOne) {
    writeMainAssets();
    // An empty platform manifest is still a valid one. Leaving the file out would end the run as a
    // failure, as the MissingPlatformManifest case shows.
    write("assetsPlatformSpecific/config/assets.xml", manifest({}));
    make({std::make_shared<core::app::preloader::SoundManagerInitializationAction>()});
    EXPECT_DOUBLE_EQ(manager_->actionsWeight(), 0.05);
    // The values are compared exactly, so the expression below must round to the same double as
    // the manager's report, about 0.3875. Waiting for two such reports proves that the timer
    // repeats while the batch stands still at three of four.
    manager_->initialize();
    // Three of four entries are in while the last one waits: the timer reports 0.1 + 3/4 * 0.45 - 0.05.
    frames([this] { return std::count(progress.begin(), progress.end(), 0.1 + 0.75 * 0.45 - 0.05) >= 2; });
    http_->release();
    frames([this] { return completes > 0; });
    ASSERT_EQ(completes, 1);
    EXPECT_EQ(failures, 0);

    // This guards the indexing below: progress[1] and begin() + 1 need at least two values.
    ASSERT_GE(progress.size(), 6u);
    EXPECT_EQ(progress.front(), 0);
    const auto loadingEnd = std::find(progress.begin(), progress.end(), 0.95);
    ASSERT_NE(loadingEnd, progress.end());
    // The loop starts at the second value because the opening 0 lies below the batch's range. It
    // stops before 0.95, so what it checks is the reports made while loading.
    for (auto it = progress.begin() + 1; it != loadingEnd; ++it) {
        EXPECT_GE(*it, 0.05);
        EXPECT_LE(*it, 0.5);
    }
    EXPECT_EQ(progress[1], 0.05) << "the first timer report: nothing of the batch is in yet";
    // The first 1.0 is 0.95 plus the action's 0.05; the second is the closing report, which is
    // sent separately. The WeightsOverOneCountAsOne case tells the two apart, with 1.3 followed by
    // 1.
    EXPECT_THAT(std::vector<double>(loadingEnd, progress.end()), ElementsAre(0.95, 1.0, 1.0));

    const auto sounds = context_.getRealization<core::sounds::ISoundManager>();
    EXPECT_NE(sounds->getSound("beep"), nullptr) << "the sound list was read";
    // Entries are prefixes, so the elapsed times after "time," are left open. The closing
    // "progress,1,time,0" must come after the total time line, and the earlier "progress,1,time,"
    // cannot stand in for it because it has already been used up.
    EXPECT_TRUE(inOrder(
        lines(), {std::string(kLog) + "progress,0,time,",
                  std::string(kLog) + "ApplicationPreloadManager :: onCompleteLoadAssetsConfig",
                  std::string(kLog) + "folder=assets/config/assets.xml", std::string(kLog) + "progress,0.05,time,",
                  std::string(kLog) + "ApplicationPreloadManager :: onCompleteAssetBatchLoad",
                  std::string(kLog) + "ApplicationPreloadManager :: onCompleteLoadPlatformSpecificAssetsConfig",
                  std::string(kLog) + "folder=assetsPlatformSpecific/config/assets.xml",
                  std::string(kLog) + "ApplicationPreloadManager :: onCompletePlatformSpecificAssetBatchLoad",
                  std::string(kLog) + "progress,0.95,time,",
                  std::string(kLog) + "--- Preloader action execution. Sound Manager initialization started",
                  std::string(kLog) + "--- Preloader action execution. Sound Manager initialization completed",
                  std::string(kLog) + "progress,1,time,", std::string(kLog) + "total initialization time ",
                  std::string(kLog) + "progress,1,time,0"}));
    // Every frame of the run names the batch's progress; while the sound action runs that is the kept platform
    // batch, which has completed.
    EXPECT_TRUE(std::any_of(trace_.lines().begin(), trace_.lines().end(), [](const std::string& line) {
        // 0.75 is three of the four main entries. Here the whole line is compared, unlike in
        // inOrder(), so 0.7500001 would not match.
        return line == std::string(kLog) + "ApplicationPreloadManager :: assetsProgress=0.75";
    }));
    // The unfiltered trace is needed here, since lines() drops exactly the assetsProgress lines
    // that are being looked for.
    const auto& all = trace_.lines();
    const auto started =
        std::find(all.begin(), all.end(),
                  std::string(kLog) + "--- Preloader action execution. Sound Manager initialization started");
    // Searching from `started` keeps the range in order. If the start line is absent, `started` is
    // already the end, so `ended` is too and the assertion below catches both cases.
    const auto ended =
        std::find(started, all.end(),
                  std::string(kLog) + "--- Preloader action execution. Sound Manager initialization completed");
    ASSERT_NE(ended, all.end());
    std::vector<std::string> duringTheAction;
    for (auto it = started; it != ended; ++it)
        if (it->find("assetsProgress=") != std::string::npos) duringTheAction.push_back(*it);
    // Without this the loop below would pass on an empty list and prove nothing about the frames
    // during the action.
    ASSERT_FALSE(duringTheAction.empty());
    for (const auto& line : duringTheAction)
        EXPECT_EQ(line, std::string(kLog) + "ApplicationPreloadManager :: assetsProgress=1");
}

TEST_F(Preloader, AnEmptyPlatformManifestGoesStraightToTheActionsShare) {
    writeMainAssets();
    write("assetsPlatformSpecific/config/assets.xml", manifest({}));
    make({action("x", 0.05)});
    manager_->initialize();
    // Enough reports for the opening 0 and several timer ticks, so the three local files are in
    // and the last report before the release stands at three of four.
    frames([this] { return progress.size() >= 4; });
    http_->release();
    frames([this] { return completes > 0; });
    ASSERT_EQ(completes, 1);
    // The main batch's last timer report, then 0.95 at once: no timer report for the platform batch.
    const auto loadingEnd = std::find(progress.begin(), progress.end(), 0.95);
    ASSERT_NE(loadingEnd, progress.end());
    // The next check reads the element before loadingEnd, which exists only if 0.95 is not the
    // first value.
    ASSERT_NE(loadingEnd, progress.begin());
    // The value just before 0.95 is still about 0.3875. A timer report made after the slow file
    // came in, which would be 0.5 for four of four, or one for the platform batch, would stand in
    // this place and fail the check.
    EXPECT_EQ(*(loadingEnd - 1), 0.1 + 0.75 * 0.45 - 0.05);
}

struct WeightCase {
    // This also becomes the test's name through the lambda at the instantiation, so it may hold
    // only letters, digits and underscores, and must be unique among the cases.
    const char* what;
    // The order matters: the position gives the id, "action.test0" for the first, and the running
    // sum that `tail` expects.
    std::vector<std::pair<double, bool>> actions;  // weight, fails
    std::vector<double> tail;                      // progress from the end of loading on
    // Whole lines with their log prefix, in order. An empty list means that no action may be
    // reported as failed.
    std::vector<std::string> failedLines;
};

class PreloaderWeights : public Preloader, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(PreloaderWeights, ActionsMoveTheBarByTheirWeights) {
    const auto& row = GetParam();
    // Without the slow entry nothing waits on HTTP, so run() can reach the end without a
    // release().
    writeMainAssets(false);
    write("assetsPlatformSpecific/config/assets.xml", manifest({}));
    PreloaderActions actions;
    // The manager gets base class pointers; `made` keeps the concrete ones to the same objects, so
    // that `runs` can be read afterwards.
    std::vector<std::shared_ptr<ScriptedAction>> made;
    for (std::size_t i = 0; i < row.actions.size(); ++i) {
        made.push_back(action("action.test" + std::to_string(i), row.actions[i].first, row.actions[i].second));
        actions.push_back(made.back());
    }
    make(actions);
    run();
    ASSERT_EQ(completes, 1);
    // Failing actions count as well: one run, with no retry and no skipping of those behind them.
    for (const auto& a : made) EXPECT_EQ(a->runs, 1);
    ASSERT_GE(progress.size(), row.tail.size());
    // How many reports come before the tail depends on how many timer ticks fall within the
    // loading, so the comparison is made from the end of the list. The cast keeps the iterator
    // arithmetic signed.
    const std::vector<double> tail(progress.end() - static_cast<std::ptrdiff_t>(row.tail.size()), progress.end());
    ASSERT_EQ(tail.size(), row.tail.size());
    // The bar's values are running sums such as 0.5 + 0.2 + 0.3, which need not round to the
    // written literals, hence the tolerance.
    for (std::size_t i = 0; i < tail.size(); ++i) EXPECT_NEAR(tail[i], row.tail[i], 1e-12) << i;
    std::vector<std::string> failed;
    for (const auto& line : lines())
        if (line.find("-- preloader action failed") != std::string::npos) failed.push_back(line);
    EXPECT_EQ(failed, row.failedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreloaderWeights,
    ::testing::Values(WeightCase{"NoActions", {}, {1, 1}, {}},
                      WeightCase{"AFailingActionStillMovesTheBar",
                                 {{0.2, true}, {0.3, false}},
                                 {0.5, 0.7, 1.0, 1.0},
                                 {"4: Log :  -- preloader action failedaction.test0"}},
                      WeightCase{"WeightsOverOneCountAsOne", {{0.7, false}, {0.6, false}}, {0, 0.7, 1.3, 1}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// The two batches differ in severity: a missing file in the main batch stops the start, as the
// MainBatch case shows, while one in the platform batch is logged and the actions still run.
TEST_F(Preloader, AFailingPlatformBatchGoesOnToTheActionsAndCompletes) {
    writeMainAssets(false);
    // The file it names is never written, so the manifest reads well and the batch behind it
    // fails.
    write("assetsPlatformSpecific/config/assets.xml",
          manifest({R"(type="file" path="assetsPlatformSpecific/missing.txt")"}));
    auto only = action("x", 0.05);
    make({only});
    run();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(only->runs, 1);
    EXPECT_TRUE(
        inOrder(lines(), {std::string(kLog) + "ApplicationPreloadManager :: onErrorPlatformSpecificAssetBatchLoad",
                          std::string(kLog) + "progress,0.95", std::string(kLog) + "progress,1"}));
    // failure() is the text for a start that was stopped; a platform file that did not load must
    // leave it empty.
    EXPECT_TRUE(manager_->failure().empty());
}

struct FailureCase {
    const char* what;
    // False means that the file is not written at all, which is a different case from a manifest
    // that is there but cannot be parsed.
    bool mainManifest;
    // Bare attribute text like the other entries. Since manifest() does not escape it, "<<<" is
    // enough to make the whole document malformed.
    std::string mainEntries;  // extra entry of the main manifest
    bool platformManifest;
    // Written without the log prefix, which the test adds. The result is compared with a whole
    // line.
    std::string logLine;
    // A part of the message is enough, so a case can leave out the opening words.
    std::string message;
};

class PreloaderFailures : public Preloader, public ::testing::WithParamInterface<FailureCase> {};

// A failure has to show in four places that agree: the event, the log line of the stage,
// failure(), and the text on the loading screen. The action must not have run, since the actions
// come after both manifests.
TEST_P(PreloaderFailures, StopWithTheMessageOnTheLoadingScreenAndNoComplete) {
    const auto& row = GetParam();
    if (row.mainManifest) {
        std::vector<std::string> entries = {R"(type="file" path="assets/a.txt")"};
        if (!row.mainEntries.empty()) entries.push_back(row.mainEntries);
        write("assets/config/assets.xml", manifest(entries));
        write("assets/a.txt", "a");
    }
    if (row.platformManifest) write("assetsPlatformSpecific/config/assets.xml", manifest({}));
    auto only = action("x", 0.05);
    make({only});
    // The view is fetched before the run, and the shared pointer keeps it readable after the
    // manager has stopped.
    const auto view = manager_->getView();
    run();
    // The predicate is never true, so all ten frames run. A second failure event or a late
    // complete would show up in the counts below.
    frames([] { return false; }, 10);  // nothing more comes
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(only->runs, 0);
    EXPECT_THAT(lines(), ::testing::Contains(std::string(kLog) + row.logLine));
    EXPECT_THAT(manager_->failure(), HasSubstr(row.message));
    // The same message goes to the log as a line of its own, next to the stage's line checked
    // above.
    EXPECT_THAT(lines(),
                ::testing::Contains(std::string(kLog) + "ApplicationPreloadManager :: " + manager_->failure()));
    ASSERT_NE(view->message(), nullptr);
    EXPECT_EQ(view->message()->text, manager_->failure());
    EXPECT_EQ(view->message()->parent(), view.get());
    // The frame line stops with the loading.
    const auto before = trace_.lines().size();
    // The count is taken from the unfiltered trace, because the per-frame assetsProgress line is
    // the one that has to stop and lines() would hide it.
    frames([] { return false; }, 3);
    EXPECT_EQ(trace_.lines().size(), before);
}

// A manifest that is missing and one that is not XML give the player the same message; the log
// line is what tells them apart. The MainBatch message carries the number of failed files and
// their paths. "<<<" ends up inside an <asset> tag, which is what breaks the parse.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreloaderFailures,
    ::testing::Values(
        FailureCase{"MissingMainManifest", false, "", true, "ApplicationPreloadManager :: onErrorLoadAssetsConfig",
                    "The game could not start: its file list assets/config/assets.xml could not be read."},
        FailureCase{"MainBatch", true, R"(type="file" path="assets/missing.png")", true,
                    "ApplicationPreloadManager :: onErrorAssetBatchLoad",
                    "1 of its files could not be loaded (assets/missing.png)."},
        FailureCase{"MissingPlatformManifest", true, "", false,
                    "ApplicationPreloadManager :: onErrorLoadPlatformSpecificAssetsConfig",
                    "its file list assetsPlatformSpecific/config/assets.xml could not be read."},
        FailureCase{"MainManifestNotXml", true, "<<<", true,
                    "ApplicationPreloadManager :: assets/config/assets.xml is not an asset list",
                    "its file list assets/config/assets.xml could not be read."}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// The token {r} becomes 1 here, and only its first occurrence: "assets/{r}x/{r}x.txt" is loaded as
// "assets/1x/{r}x.txt". A font entry is loaded from its config attribute instead of its path.
// Sound entries and entries without a type load nothing and do not fail the batch.
TEST_F(Preloader, ManifestEntriesByTypeWithTheFirstSubFolderTokenReplaced) {
    // unused.txt is named but never written, so a loader that followed a font's path would fail
    // the main batch. The comment is added after the closing </assets>, where XML still allows
    // one.
    write("assets/config/assets.xml",
          manifest({R"(type="font" config="assets/fonts/{r}x/face.xml" path="assets/unused.txt")",
                    R"(type="sound" path="assets/sound.txt")", R"(path="assets/untyped.txt")",
                    R"(type="file" path="assets/{r}x/{r}x.txt")"}) +
              "<!-- comments are not entries -->");
    write("assets/fonts/1x/face.xml", "<font/>");
    // The braces are part of the real file name on disk.
    write("assets/1x/{r}x.txt", "twice");
    // This file and the untyped one do exist, so their not being loaded below comes from the
    // entry's type and not from a missing file.
    write("assets/sound.txt", "s");
    write("assets/untyped.txt", "u");
    write("assetsPlatformSpecific/config/assets.xml", manifest({}));
    make({});
    run();
    ASSERT_EQ(completes, 1);
    const auto files = context_.getRealization<core::assets::fileManager::IFileManager>();
    EXPECT_TRUE(files->isLoadedFile("assets/fonts/1x/face.xml"));
    EXPECT_TRUE(files->isLoadedFile("assets/1x/{r}x.txt"));
    EXPECT_FALSE(files->isLoadedFile("assets/unused.txt"));
    EXPECT_FALSE(files->isLoadedFile("assets/sound.txt"));
    EXPECT_FALSE(files->isLoadedFile("assets/untyped.txt"));
}

TEST_F(Preloader, TheSoundActionFailsWithoutASoundListSoThePreloaderGoesOn) {
    // The list has no sounds.xml, so the sound action starts with nothing to read and reports a
    // failure. As with any failing action, the start still completes.
    write("assets/config/assets.xml", manifest({R"(type="file" path="assets/a.txt")"}));
    write("assets/a.txt", "a");
    write("assetsPlatformSpecific/config/assets.xml", manifest({}));
    make({std::make_shared<core::app::preloader::SoundManagerInitializationAction>()});
    run();
    EXPECT_EQ(completes, 1);
    EXPECT_THAT(lines(),
                ::testing::Contains(std::string(kLog) + "-- preloader action failedaction.soundManagerInitialization"));
}

TEST_F(Preloader, DestroyedWhileLoadingItReportsNothingMore) {
    writeMainAssets();
    write("assetsPlatformSpecific/config/assets.xml", manifest({}));
    make({action("x", 0.05)});
    manager_->initialize();
    // Three reports put the run in the middle of the main batch: the slow request is still held,
    // so the manager is destroyed with work outstanding.
    frames([this] { return progress.size() >= 3; });
    // The rig's destructor calls destroy() again on the same manager, so a second call has to be
    // harmless.
    manager_->destroy();
    const auto reported = progress.size();
    http_->release();
    // 20 frames of 16 ms are 320 ms of clock time, during which the released transport is pumped
    // and a timer left running would have the chance to report.
    frames([] { return false; }, 20);
    EXPECT_EQ(progress.size(), reported);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace preloader_test
