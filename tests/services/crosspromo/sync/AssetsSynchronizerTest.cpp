// The widget synchroniser on a device: report orders, the status table, the cache's files, clearing, and the
// names of cache files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "SyncWorld.hpp"
#include "core/common/Logger.hpp"
#include "platform/trace/Trace.hpp"

namespace crosspromo_sync_test {
namespace {

using services::crosspromo::sync::BaseAssetsSynchronizer;
namespace access = services::crosspromo::sync::access;

// Gives each test its own temporary tree with an asset folder and a data folder. Both outlive any
// one SyncRun, so two runs in the same test stand for two starts of the program on one device: the
// second shares nothing with the first except the files left on disk.
class AssetsSynchronizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = tree_.root() / "assets";
        data_ = tree_.root() / "data";
        fs::create_directories(assets_);
        fs::create_directories(data_);
    }

    // Each call builds a fresh SyncRun on the same two folders, so statuses, manifests and reports
    // start anew while cached files carry over.
    [[nodiscard]] std::unique_ptr<SyncRun> run() const { return std::make_unique<SyncRun>(assets_, data_); }
    // This only names the folder. SetUp() does not create it, so a test that plants a file before
    // any run has to create the folder first.
    [[nodiscard]] fs::path cache() const { return data_ / "CachedXPromoFiles"; }

    /// Two widgets of one configuration, each with a layout and pictures, all served.
    void serveSample(SyncRun& r, int version = 1) const {
        // A test that wants one address to misbehave calls serve() for it again after this, and
        // the later answer is the one used. The version goes into the manifest only; layouts and
        // pictures are the same for every version.
        r.serve(kManifestUrl, manifestXml(version, sample()));
        r.serve(std::string(kHost) + "/a/layout.xml", kLayout);
        r.serve(std::string(kHost) + "/b/layout.xml", kLayout);
        // Five pictures, two layouts and the manifest make the 8 requests and the 8 cache files
        // that the tests count.
        for (const char* file : {"/a/back.png", "/a/icon.png", "/a/close.png", "/b/back.png", "/b/icon.png"})
            r.serve(std::string(kHost) + file, pngBytes());
    }
    /// A first run that downloads the sample into the cache, then goes.
    void fillCache() const {
        // The run is destroyed when this returns, so a later run can learn about the sample only
        // by reading the cache folder.
        auto first = run();
        serveSample(*first);
        first->start();
        first->settle();
    }
    [[nodiscard]] static std::vector<ConfigurationSpec> sample() {
        const std::string a = std::string(kHost) + "/a/";
        const std::string b = std::string(kHost) + "/b/";
        // Image names differ from remote file names on purpose: widget b has "back2" for back.png.
        // Cache files are named after the image, which gives cfg_7_wdg=bback2, while requests use
        // the remote file name.
        return {{"7",
                 {{"a", a, "layout.xml", {{"back", "back.png"}, {"icon", "icon.png"}, {"close", "close.png"}}},
                  {"b", b, "layout.xml", {{"back2", "back.png"}, {"icon2", "icon.png"}}}}}};
    }

    assets_test::TempTree tree_;
    fs::path assets_;
    fs::path data_;
};

TEST_F(AssetsSynchronizerTest, OfflineFirstStartEndsInFailureWithAnEmptyCache) {
    auto r = run();
    r->answerInit = false;
    r->start(false);
    // Checked before any settle(), which is what shows that the report does not wait for a later
    // frame.
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished"})) << "init finished comes within init";
    r->sync().synchronizeData();
    r->settle();
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingFailed", "allSyncFailed"}));
    EXPECT_EQ(r->sync().getStatus().statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZATION_FAILED);
    // A failed first synchronisation leaves no manifest at all, so callers must be ready for null
    // here. The cache folder itself is still created, but stays empty.
    EXPECT_EQ(r->sync().getManifest(), nullptr);
    EXPECT_TRUE(fs::is_directory(cache()));
    EXPECT_TRUE(listFolder(cache()).empty());
}

TEST_F(AssetsSynchronizerTest, FirstOnlineStartCachesEveryFileAndReportsInOrder) {
    auto r = run();
    serveSample(*r);
    r->start();
    r->settle();
    // The first five reports are one complete round: init, remote manifest, two successes, and a
    // second "finished" once the cache has been read again. The sixth answers that second
    // "finished" with another synchronisation, which finds everything up to date. Runs started
    // with start(false) lack that last step.
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingSuccess", "allSyncSuccess",
                                                    "allSyncSuccess", "finished", "allSyncSuccess"}));
    // The expected names are in byte order, where '_' sorts before lower-case letters, so each
    // widget's _guiConfig.xml comes ahead of its pictures.
    EXPECT_EQ(listFolder(cache()),
              (std::vector<std::string>{"cfg_7_wdg=a_guiConfig.xml", "cfg_7_wdg=aback", "cfg_7_wdg=aclose",
                                        "cfg_7_wdg=aicon", "cfg_7_wdg=b_guiConfig.xml", "cfg_7_wdg=bback2",
                                        "cfg_7_wdg=bicon2", "manifest.xml"}));
    EXPECT_EQ(r->sync().getStatus().statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED);
    EXPECT_EQ(r->sync().getConfigurationStatus("7").statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED);
    EXPECT_EQ(r->sync().getConfigurationStatus("7", "b").statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED);
    // One request a file, in manifest order, each capped by its kind.
    EXPECT_EQ(r->requested(),
              (std::vector<std::string>{kManifestUrl, std::string(kHost) + "/a/layout.xml",
                                        std::string(kHost) + "/a/back.png", std::string(kHost) + "/a/icon.png",
                                        std::string(kHost) + "/a/close.png", std::string(kHost) + "/b/layout.xml",
                                        std::string(kHost) + "/b/back.png", std::string(kHost) + "/b/icon.png"}));
    const auto& requests = r->http().requests();
    // The indices rely on the order just checked: 0 is the manifest, 1 the layout of widget a, 2
    // its first picture. A change to the sample's order would make these compare the wrong caps.
    EXPECT_EQ(requests[0].maxBodyBytes, BaseAssetsSynchronizer::kMaxManifestBytes);
    EXPECT_EQ(requests[1].maxBodyBytes, BaseAssetsSynchronizer::kMaxLayoutBytes);
    EXPECT_EQ(requests[2].maxBodyBytes, BaseAssetsSynchronizer::kMaxPictureBytes);
    EXPECT_NE(requests[1].url.find("?v="), std::string::npos) << "remote files carry the version query";
    // The widgets' files were read back from the cache and are offered from there.
    const auto manifest = r->sync().getManifest();
    ASSERT_NE(manifest, nullptr);
    const auto& configuration = access::deref(access::configurations(*manifest)[0]);
    const auto& widget = access::deref(access::widgets(configuration)[0]);
    const auto layout = r->sync().getGUIConfigFileForWidget(configuration, widget);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->content().asText(), kLayout);
    // The key is the image name from the manifest, "icon", not the remote file name "icon.png". An
    // unknown name gives null, as the last check shows.
    const auto picture = r->sync().getFileForWidgetAsset(configuration, widget, "icon");
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->content().picture(), nullptr);
    EXPECT_EQ(r->sync().getFileForWidgetAsset(configuration, widget, "missing"), nullptr);
}

TEST_F(AssetsSynchronizerTest, LaterStartWithTheNetworkFetchesEverythingAgain) {
    fillCache();
    auto r = run();
    serveSample(*r);
    r->start();
    r->settle();
    // As the manager hears them: init finished, success, success, init finished, success.
    std::vector<std::string> heard;
    // Keeps "finished" and both overall outcomes, so an unexpected allSyncFailed would still show
    // up in the list. The remote manifest reports are left out.
    for (const auto& report : r->reports)
        if (report == "finished" || report.starts_with("allSync")) heard.push_back(report);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"finished", "allSyncSuccess", "allSyncSuccess", "finished", "allSyncSuccess"}));
    // Both manifests have version 1, yet nothing is skipped: 1 manifest, 2 layouts and 5 pictures.
    // The total is 8 and not 16 because the synchronisation that follows the second "finished"
    // sends no requests.
    EXPECT_EQ(r->requested().size(), 8U) << "equal versions fetch every file again";
}

TEST_F(AssetsSynchronizerTest, LaterStartWithoutTheNetworkKeepsTheCachedWidgets) {
    fillCache();
    // Taken before the second run exists, so it is the state that the failed synchronisation must
    // leave behind.
    const auto before = listFolder(cache());
    auto r = run();
    // Nothing is served to this run, so the manifest request fails and all that can be offered has
    // to come from the cache.
    r->start();
    r->settle();
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingFailed", "allSyncFailed"}));
    const auto manifest = r->sync().getManifest();
    ASSERT_NE(manifest, nullptr);
    const auto& configuration = access::deref(access::configurations(*manifest)[0]);
    for (const auto& entry : access::widgets(configuration)) {
        const auto& widget = access::deref(entry);
        EXPECT_NE(r->sync().getGUIConfigFileForWidget(configuration, widget), nullptr);
        for (const auto& image : access::images(*access::assetsFor(widget, 1)))
            EXPECT_NE(r->sync().getFileForWidgetAsset(configuration, widget, access::name(access::deref(image))),
                      nullptr);
    }
    EXPECT_EQ(listFolder(cache()), before) << "a failed synchronisation changes nothing in the cache";
}

TEST_F(AssetsSynchronizerTest, AFailedLayoutRequestsNoPicturesAndFailsItsWidgetAndConfiguration) {
    auto r = run();
    serveSample(*r);
    // Must come after serveSample(), whose good answer for the same address it replaces.
    r->serve(std::string(kHost) + "/a/layout.xml", "gone", 404);
    r->start();
    r->settle();
    const auto requested = r->requested();
    EXPECT_EQ(std::count(requested.begin(), requested.end(), std::string(kHost) + "/a/layout.xml"), 3)
        << "three attempts";
    for (const char* picture : {"/a/back.png", "/a/icon.png", "/a/close.png"})
        EXPECT_EQ(std::count(requested.begin(), requested.end(), std::string(kHost) + picture), 0) << picture;
    // Widget b comes after a in the manifest, so a request for its last picture shows that the
    // walk went on to the end.
    EXPECT_EQ(std::count(requested.begin(), requested.end(), std::string(kHost) + "/b/icon.png"), 1)
        << "the next widget proceeds";
    EXPECT_EQ(r->sync().getConfigurationStatus("7", "a").statusId(),
              BaseAssetsSynchronizer::STATUS_SYNCHRONIZATION_FAILED);
    EXPECT_EQ(r->sync().getConfigurationStatus("7", "b").statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED);
    EXPECT_EQ(r->sync().getConfigurationStatus("7").statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZATION_FAILED)
        << "the configuration stays failed although its later widget succeeded";
    // An id that is in no manifest is not an error; it reads as never synchronised.
    EXPECT_EQ(r->sync().getConfigurationStatus("nobody").statusId(), BaseAssetsSynchronizer::STATUS_NOT_SYNCHRONIZED);
    // The overall report covers the synchronisation as a whole. It can be a success while a
    // configuration has failed, so whoever needs a particular widget has to ask for that widget's
    // status.
    EXPECT_EQ(r->reports.back(), "allSyncSuccess");
}

TEST_F(AssetsSynchronizerTest, AFailedDownloadKeepsTheEarlierCopy) {
    fillCache();
    std::string before;
    {
        // The inner scope closes the stream before the next run starts working on the same file.
        std::ifstream in(cache() / "cfg_7_wdg=aicon", std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto r = run();
    serveSample(*r, 2);
    // The failing answer has an empty body. Had it been written over the cached picture, the
    // comparison below would find an empty file.
    r->serve(std::string(kHost) + "/a/icon.png", "", 503);
    r->start();
    r->settle();
    std::ifstream in(cache() / "cfg_7_wdg=aicon", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(after, before);
    // A widget's status follows from what can be read out of the cache at the end, not from
    // whether each download worked.
    EXPECT_EQ(r->sync().getConfigurationStatus("7", "a").statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED)
        << "the cache walk read the earlier copy back";
}

TEST_F(AssetsSynchronizerTest, ASharedRemoteFileIsFetchedOnceAndWrittenUnderTheFirstWidgetOnly) {
    auto r = run();
    const std::string a = std::string(kHost) + "/a/";
    // Both widgets point at the same layout and the same picture address, and even use the same
    // image name, so only the widget id tells their cache names apart.
    r->serve(kManifestUrl, manifestXml(1, {{"c",
                                            {{"one", a, "layout.xml", {{"pic", "shared.png"}}},
                                             {"two", a, "layout.xml", {{"pic", "shared.png"}}}}}}));
    r->serve(a + "layout.xml", kLayout);
    r->serve(a + "shared.png", pngBytes());
    r->start();
    r->settle();
    const auto requested = r->requested();
    EXPECT_EQ(std::count(requested.begin(), requested.end(), a + "shared.png"), 1);
    EXPECT_EQ(std::count(requested.begin(), requested.end(), a + "layout.xml"), 1);
    // Requests are merged by address but cache names are built per widget. One download therefore
    // yields cfg_c_wdg=onepic and no cfg_c_wdg=twopic, and the read for the second widget finds
    // nothing.
    EXPECT_EQ(listFolder(cache()),
              (std::vector<std::string>{"cfg_c_wdg=one_guiConfig.xml", "cfg_c_wdg=onepic", "manifest.xml"}));
    EXPECT_EQ(r->sync().getConfigurationStatus("c", "two").statusId(),
              BaseAssetsSynchronizer::STATUS_SYNCHRONIZATION_FAILED)
        << "the second widget's files are not in the cache";
}

TEST_F(AssetsSynchronizerTest, AnUpToDateSynchronisationSendsNoRequestAndAnswersWithinTheCall) {
    auto r = run();
    serveSample(*r);
    r->start();
    r->settle();
    // The number is copied because the run keeps adding to its request list; it serves as the
    // baseline for the second call.
    const std::size_t requests = r->http().requests().size();
    r->reports.clear();
    r->sync().synchronizeData();
    // There is deliberately no settle() before this check: the report has to be there when
    // synchronizeData() returns. A listener can thus be called while its caller is still inside
    // that method.
    EXPECT_EQ(r->reports, (std::vector<std::string>{"allSyncSuccess"}));
    EXPECT_EQ(r->http().requests().size(), requests);
}

TEST_F(AssetsSynchronizerTest, ClearCacheDropsTheFolderAndTheManifests) {
    auto r = run();
    serveSample(*r);
    r->start();
    r->settle();
    r->reports.clear();
    // Clearing is silent and complete on return: no report is sent, the folder is gone and the
    // manifest is null without a frame passing.
    r->sync().clearCache();
    EXPECT_TRUE(r->reports.empty());
    EXPECT_FALSE(fs::exists(cache()));
    EXPECT_EQ(r->sync().getManifest(), nullptr);
    EXPECT_EQ(r->sync().getStatus().statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED) << "the status stays";
    // Resets the record so that the 8 counted below belong to the second synchronisation alone.
    r->http().clearRequests();
    r->answerInit = false;
    // The status still says synchronised, yet this call does not take the up-to-date shortcut:
    // with the manifests dropped, everything is downloaded again.
    r->sync().synchronizeData();
    r->settle();
    EXPECT_EQ(r->requested().size(), 8U) << "the next synchronisation fetches everything again";
    EXPECT_TRUE(fs::exists(cache() / "manifest.xml"));
}

TEST_F(AssetsSynchronizerTest, IndexMinusOneReadsNothingAndReportsNothing) {
    // The cache is filled first so that there is something to read; otherwise an empty list of
    // reads would prove little.
    fillCache();
    auto r = run();
    r->sync().setTexturesSetIndex(-1);
    r->sync().init();
    // The second call shows that repeating init() with this index stays just as silent. Not even
    // "finished" is sent, so a caller must not wait for it.
    r->sync().init();
    r->settle();
    EXPECT_TRUE(r->reports.empty());
    EXPECT_TRUE(r->reads().empty());
    EXPECT_TRUE(r->http().requests().empty());
    EXPECT_EQ(r->sync().getManifest(), nullptr);
}

TEST_F(AssetsSynchronizerTest, AMissingCachedPictureFailsItsWidgetOnly) {
    fillCache();
    // Takes out the middle one of the three pictures, in the order back, icon, close, so that the
    // files before and after the gap can be told apart.
    fs::remove(cache() / "cfg_7_wdg=aicon");
    auto r = run();
    // Without a synchronisation to follow, the missing picture cannot be downloaded again and the
    // result of the cache step alone is seen.
    r->start(false);
    r->settle();
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished"}));
    EXPECT_EQ(r->sync().getConfigurationStatus("7", "a").statusId(),
              BaseAssetsSynchronizer::STATUS_SYNCHRONIZATION_FAILED);
    EXPECT_EQ(r->sync().getConfigurationStatus("7", "b").statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED);
    const auto manifest = r->sync().getManifest();
    ASSERT_NE(manifest, nullptr);
    const auto& configuration = access::deref(access::configurations(*manifest)[0]);
    const auto& widget = access::deref(access::widgets(configuration)[0]);
    // Reading a widget stops at the first file that fails. What was read earlier stays available
    // even though the widget is marked failed, so a non-null picture does not mean that the widget
    // is complete.
    EXPECT_NE(r->sync().getFileForWidgetAsset(configuration, widget, "back"), nullptr);
    EXPECT_EQ(r->sync().getFileForWidgetAsset(configuration, widget, "icon"), nullptr);
    EXPECT_EQ(r->sync().getFileForWidgetAsset(configuration, widget, "close"), nullptr) << "not read after the miss";
}

TEST_F(AssetsSynchronizerTest, ACachedPictureOverItsCapsIsNotTaken) {
    fillCache();
    // Each case breaks one limit on its own: the first is a small picture padded with 3 MiB of
    // zeros, the second a single row of pixels that is far too wide but small in bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"over 2 MiB", pngBytes() + std::string(3U * 1024 * 1024, '\0')},
        {"2100 pixels wide", assets_test::text(assets_test::png(assets_test::solid(2100, 1, 0xFF0000FF), 2100, 1))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the run reads it. Truncating drops the bytes of the previous case.
        std::ofstream(cache() / "cfg_7_wdg=aicon", std::ios::binary | std::ios::trunc) << bytes;
        auto r = run();
        r->start(false);
        r->settle();
        EXPECT_EQ(r->reports, (std::vector<std::string>{"finished"}));
        EXPECT_EQ(r->sync().getConfigurationStatus("7", "a").statusId(),
                  BaseAssetsSynchronizer::STATUS_SYNCHRONIZATION_FAILED);
        EXPECT_EQ(r->sync().getConfigurationStatus("7", "b").statusId(), BaseAssetsSynchronizer::STATUS_SYNCHRONIZED);
    }
}

TEST_F(AssetsSynchronizerTest, AManifestWithoutConfigurationsStillRewritesTheManifestAndSucceedsTwice) {
    fillCache();
    auto r = run();
    r->serve(kManifestUrl, manifestXml(5, {}));
    // The first settle() finishes the cache step with the old version 1 manifest; the
    // synchronisation is then requested by hand and brings in version 5.
    r->start(false);
    r->settle();
    r->sync().synchronizeData();
    r->settle();
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingSuccess", "allSyncSuccess",
                                                    "allSyncSuccess", "finished"}));
    EXPECT_TRUE(fs::exists(cache() / "cfg_7_wdg=aicon")) << "older widget files stay";
    const auto manifest = r->sync().getManifest();
    ASSERT_NE(manifest, nullptr);
    // Version 5 here, against 1 in the filled cache, shows that the new manifest took the old
    // one's place although it lists nothing to download.
    EXPECT_EQ(access::version(*manifest), 5);
}

TEST_F(AssetsSynchronizerTest, ACachedManifestThatIsNotWellFormedEndsTheCacheStep) {
    fs::create_directories(cache());
    // The text stops inside an opening tag, so parsing fails. The run must still report
    // "finished", or a caller waiting for init would never go on to synchronise.
    std::ofstream(cache() / "manifest.xml") << "<manifest version=\"1\"><configuration";
    auto r = run();
    r->start(false);
    r->settle();
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished"}));
    EXPECT_EQ(r->sync().getManifest(), nullptr);
}

TEST_F(AssetsSynchronizerTest, AFailedCacheWriteIsLoggedAndTheSynchronisationStillReports) {
    // A folder where the manifest file belongs: its write fails, and so does its read at the cache step.
    fs::create_directories(cache() / "manifest.xml");
    std::vector<std::string> lines;
    // The sink refers to the local list of lines, so the previous sink is put back before the
    // checks and well before that list goes out of scope.
    const auto previous =
        platform::trace::Trace::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
    auto r = run();
    serveSample(*r);
    r->start();
    r->settle();
    platform::trace::Trace::setSink(previous);
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingSuccess", "allSyncSuccess",
                                                    "allSyncSuccess", "finished", "allSyncSuccess"}))
        << "the unreadable manifest ends each cache step";
    // Looks for part of one line among all of them, since other messages may be logged during the
    // run as well.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("cannot be written") != std::string::npos;
    }));
    EXPECT_TRUE(fs::exists(cache() / "cfg_7_wdg=aicon")) << "the other files were written";
}

TEST_F(AssetsSynchronizerTest, StatusRecordsCarryTheIdsTheyWereAskedFor) {
    auto r = run();
    // Asked before init(), so there is no manifest yet. The ids in the record are simply those of
    // the question, not proof that such a widget exists.
    const auto status = r->sync().getConfigurationStatus("7", "a");
    EXPECT_EQ(status.statusId(), BaseAssetsSynchronizer::STATUS_NOT_SYNCHRONIZED);
    EXPECT_EQ(status.configurationId(), "7");
    EXPECT_EQ(status.widgetId(), "a");
    EXPECT_FALSE(status.description());
    // When a whole configuration is asked about, the widget id is absent rather than filled with
    // some default.
    EXPECT_FALSE(r->sync().getConfigurationStatus("7").widgetId());
    EXPECT_EQ(r->sync().getStatus().statusId(), BaseAssetsSynchronizer::STATUS_NOT_SYNCHRONIZED);
}

TEST_F(AssetsSynchronizerTest, LettingGoMidWalkEndsEverything) {
    auto r = run();
    serveSample(*r);
    r->start();
    for (int i = 0; i < 3; ++i) r->frame();  // the manifest and a file or two
    // "finished" is sent within init, so an empty list would mean that the run never started and
    // the checks below would pass for nothing.
    ASSERT_FALSE(r->reports.empty());
    const auto heard = r->reports;
    r->dropSync();
    r->settle();
    EXPECT_EQ(r->reports, heard);
    // Files already received in those frames are not on disk either, so an abandoned walk leaves
    // no half-filled cache for the next start.
    EXPECT_TRUE(listFolder(cache()).empty()) << "nothing was written";
}

TEST_F(AssetsSynchronizerTest, TheBaseCacheStepReportsAndFetchesTheRemoteManifestItself) {
    auto r = run();
    serveSample(*r);
    // Builds the base class directly on the run's managers and runtime. The run itself is never
    // started, so what is heard comes from this object alone.
    auto base = std::make_shared<BaseAssetsSynchronizer>(kManifestUrl, r->fileManagerRef(), r->resourceManagerRef(),
                                                         r->runtime());
    std::vector<std::string> heard;
    for (const std::string_view type :
         {ReportEvent::TYPE_LOCAL_MANIFEST_LOADING_SUCCESS, ReportEvent::TYPE_INITIALIZATION_FINISHED,
          ReportEvent::TYPE_REMOTE_MANIFEST_LOADING_SUCCESS, ReportEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS})
        base->addEventListener(type, [&heard](platform::events::Event& e) { heard.push_back(shortName(e.type())); });
    base->setTexturesSetIndex(1);
    base->init();
    // Both reports arrive within init(), before any frame. The remote ones need settle(), though
    // the test never calls synchronizeData().
    EXPECT_EQ(heard, (std::vector<std::string>{"localManifestLoadingSuccess", "finished"}));
    r->settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"localManifestLoadingSuccess", "finished",
                                               "remoteManifestLoadingSuccess", "allSyncSuccess"}));
    EXPECT_FALSE(fs::exists(cache() / "manifest.xml")) << "the base keeps no cache";
    const auto manifest = base->getManifest();
    ASSERT_NE(manifest, nullptr);
    const auto& configuration = access::deref(access::configurations(*manifest)[0]);
    const auto& widget = access::deref(access::widgets(configuration)[0]);
    EXPECT_NE(base->getGUIConfigFileForWidget(configuration, widget), nullptr) << "offered at the remote address";
    // The base is asked by remote file name, "icon.png", where the caching synchroniser above is
    // asked by image name, "icon".
    EXPECT_NE(base->getFileForWidgetAsset(configuration, widget, "icon.png"), nullptr);
    base->init();  // the listener is attached once: one more stub round, one more request at most
    r->settle();
    // One local report for each of the two init() calls.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "localManifestLoadingSuccess"), 2);
}

struct NameCase {
    std::string configurationId;
    std::string widgetId;
    std::string suffix;
    // Holds no value when the three parts must be refused.
    std::optional<std::string> fileName;
};

TEST(CacheFileName, EncodesRemotePartsAndRefusesUnusableOnes) {
    const std::string longName(300, 'x');
    // Bytes that could change the path are percent-encoded, and '%' itself becomes %25, so
    // "%2e%2e" cannot turn into dots later. Dots are kept: "../x" is harmless once its slash is
    // %2F, but a part that is empty, "." or ".." is refused. The limit is 200 bytes for the
    // encoded name: "cfg_7_wdg=a" takes 11, so 189 more letters fit and 190 do not.
    const NameCase cases[] = {
        {"7", "a", "icon", "cfg_7_wdg=aicon"},
        {"7", "a", "_guiConfig.xml", "cfg_7_wdg=a_guiConfig.xml"},
        {"../x", "a/b", "..\\c", "cfg_..%2Fx_wdg=a%2Fb..%5Cc"},
        {"%2e%2e", "a", "p", "cfg_%252e%252e_wdg=ap"},
        {std::string("a\0b", 3), "w", "p", "cfg_a%00b_wdg=wp"},
        {"é", "w", "p q", "cfg_%C3%A9_wdg=wp%20q"},
        {"", "a", "p", std::nullopt},
        {"7", ".", "p", std::nullopt},
        {"7", "a", "..", std::nullopt},
        {"7", "a", "", std::nullopt},
        {"7", "a", longName, std::nullopt},
        {"7", "a", std::string(200 - 11, 'y'), "cfg_7_wdg=a" + std::string(189, 'y')},
        {"7", "a", std::string(190, 'y'), std::nullopt},
        {"7", "a", std::string(70, '/'), std::nullopt},  // 210 bytes once encoded
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MobileAssetsSynchronizer::cacheFileName(c.configurationId, c.widgetId, c.suffix), c.fileName)
            << c.configurationId << " " << c.widgetId << " " << c.suffix;
    }
}

TEST(RemoteAddress, OnlyAbsoluteHttpsOrLoopbackHttp) {
    const std::pair<const char*, bool> cases[] = {
        {"https://cdn.test/a/x.png", true},
        {"http://127.0.0.1:8080/a/x.png", true},
        {"http://localhost/x.png", true},
        {"http://example.com/x.png", false},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"x.png", false},
        {"ftp://cdn.test/x.png", false},
        {"HTTPS://cdn.test/x.png", false},
        {"https://user@cdn.test/x.png", false},
        {"https:///x.png", false},
        {"", false},
    };
    // The address is printed on failure, since the loop would otherwise not show which entry was
    // wrong.
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(BaseAssetsSynchronizer::isRemoteAddress(address), allowed) << address;
}

}  // namespace
}  // namespace crosspromo_sync_test
