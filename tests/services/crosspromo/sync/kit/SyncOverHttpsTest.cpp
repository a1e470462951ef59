// The synchroniser over the real transport against a kit server: a healthy start fills the cache; with the
// server down, or the manifest or a picture stalled, failing, garbage or oversized, the synchronisation ends in its
// reports, the cached widget stays offered, and the cache keeps its files whole.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/net/CurlHttpTransport.hpp"
#include "services/crosspromo/sync/SyncWorld.hpp"
#include "support/kit/KitServer.hpp"

namespace crosspromo_sync_test {
namespace {

using namespace std::chrono_literals;
using services::crosspromo::sync::BaseAssetsSynchronizer;
namespace access = services::crosspromo::sync::access;
using Kind = kit::Fault::Kind;

// Runs the synchroniser with real timeouts against a local HTTPS server, over folders that belong
// to the fixture and so outlast each run. A test first lets a healthy run fill the cache and takes
// a snapshot of its files. It then disturbs the server, starts a new run on the same folders and
// compares the reports, the offered widget and the files with what was there before. Waiting
// happens in real time while frames are pumped by hand.
constexpr long kTimeoutMs = 400;

class SyncOverHttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_TRUE(server_.ok());
        assets_ = tree_.root() / "assets";
        data_ = tree_.root() / "data";
        fs::create_directories(assets_);
        fs::create_directories(data_);
        const std::string widgets = server_.url("/w/");
        // One widget with a layout and two pictures. Together with the stored manifest this
        // accounts for the four cache files that the first test counts.
        server_.serve("/xpromo/manifest.xml",
                      {.body = manifestXml(
                           1, {{"7", {{"a", widgets, "layout.xml", {{"back", "back.png"}, {"icon", "icon.png"}}}}}}),
                       .contentType = "application/xml"});
        server_.serve("/w/layout.xml", {.body = kLayout, .contentType = "application/xml"});
        for (const char* picture : {"/w/back.png", "/w/icon.png"})
            server_.serve(picture, {.body = pngBytes(8), .contentType = "image/png"});
    }

    [[nodiscard]] std::unique_ptr<SyncRun> run() {
        // The transport is given the server's own authority certificate, without which its HTTPS
        // connections could not be verified. Because a transport is passed in, the scripting
        // methods of SyncRun are unavailable here; answers come from server_.
        auto transport = std::make_unique<platform::net::CurlHttpTransport>(
            platform::net::HttpLimits{.connectTimeoutMs = kTimeoutMs, .totalTimeoutMs = kTimeoutMs},
            server_.authorityPem());
        return std::make_unique<SyncRun>(assets_, data_, server_.url("/xpromo/manifest.xml"), std::move(transport));
    }
    /// Starts the run and waits (real time) until a synchronisation has reported and every read has ended.
    void startAndWait(SyncRun& r) {
        r.start();
        // One failure report is enough, but success must be reported three times, as a run whose
        // manifest loads does here. The queues must be empty too, since a report can come while
        // other reads are still under way.
        const auto done = [&] {
            const bool reported = std::any_of(r.reports.begin(), r.reports.end(),
                                              [](const std::string& report) { return report == "allSyncFailed"; }) ||
                                  std::count(r.reports.begin(), r.reports.end(), "allSyncSuccess") >= 3;
            return reported && r.runtime().http().activeCount() == 0 && r.runtime().tasks().empty();
        };
        // Real time is needed because the transfers are real, although the clock of the run is
        // manual. The 10 seconds are a ceiling for a run that hangs; each pass pumps one frame.
        EXPECT_TRUE(server_.waitFor(done, std::chrono::steady_clock::now() + 10s, [&] { r.frame(); }));
        r.settle();
    }
    /// Every file of the cache and its bytes.
    [[nodiscard]] std::map<std::string, std::string> cacheFiles() const {
        // Keyed by name with the full bytes as value, so comparing two snapshots reveals added,
        // missing and altered files, leftover temporary ones included.
        std::map<std::string, std::string> files;
        for (const auto& name : listFolder(data_ / "CachedXPromoFiles")) {
            std::ifstream in(data_ / "CachedXPromoFiles" / name, std::ios::binary);
            files[name].assign(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    /// Whether the run offers widget a's layout and both pictures.
    static bool offersTheWidget(const SyncRun& r) {
        const auto manifest = r.sync().getManifest();
        // Without a manifest or a configuration there is nothing to offer. Past this check the
        // first configuration must have at least one widget, as the one served in SetUp does.
        if (!manifest || access::configurations(*manifest).empty()) return false;
        const auto& configuration = access::deref(access::configurations(*manifest)[0]);
        const auto& widget = access::deref(access::widgets(configuration)[0]);
        return r.sync().getGUIConfigFileForWidget(configuration, widget) &&
               r.sync().getFileForWidgetAsset(configuration, widget, "back") &&
               r.sync().getFileForWidgetAsset(configuration, widget, "icon");
    }

    kit::KitServer server_;
    assets_test::TempTree tree_;
    fs::path assets_;
    fs::path data_;
};

struct FaultCase {
    const char* name;
    kit::Fault fault;
};

// The stall lasts 1,200 ms against a timeout of 400 ms, so the client gives up first. The
// oversized body comes once with its length declared and once chunked, because in the second case
// the size shows only while reading.
std::vector<FaultCase> faults() {
    return {
        {"stalled", kit::Fault::stall(std::chrono::milliseconds(kTimeoutMs * 3))},
        {"500", kit::Fault::withStatus(500)},
        {"503", kit::Fault::withStatus(503)},
        {"garbage", kit::Fault::of(Kind::RandomBytes, 4096)},
        {"an HTML page", kit::Fault::of(Kind::HtmlPage)},
        {"oversized, length declared", kit::Fault::of(Kind::OversizedDeclared, 3 * 1024 * 1024)},
        {"oversized, chunked", kit::Fault::of(Kind::OversizedChunked, 3 * 1024 * 1024)},
        {"reset in mid-body", kit::Fault::of(Kind::ResetMidBody, 64 * 1024)},
    };
}

TEST_F(SyncOverHttpsTest, AFaultyManifestEndsInFailureAndTheCachedWidgetStays) {
    {
        // The block ends the healthy run before the snapshot, so its last tasks have finished and
        // the later runs have only the files on disk to go on.
        auto healthy = run();
        startAndWait(*healthy);
        ASSERT_TRUE(offersTheWidget(*healthy));
    }
    const auto cached = cacheFiles();
    ASSERT_EQ(cached.size(), 4U);
    for (const auto& c : faults()) {
        SCOPED_TRACE(c.name);
        server_.plan("/xpromo/manifest.xml", c.fault);
        // A new run for each fault, so the widget has to come from the disk cache and not from the
        // memory of an earlier run.
        auto r = run();
        startAndWait(*r);
        // The whole sequence is compared, so an extra report or a second attempt to synchronise
        // would fail the test as well.
        EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingFailed", "allSyncFailed"}));
        EXPECT_TRUE(offersTheWidget(*r));
        EXPECT_EQ(cacheFiles(), cached);
        server_.clearPlan("/xpromo/manifest.xml");
    }
}

TEST_F(SyncOverHttpsTest, WithTheServerDownTheCachedWidgetStays) {
    {
        auto healthy = run();
        startAndWait(*healthy);
    }
    const auto cached = cacheFiles();
    // Done after the snapshot and before the new run is built, so that run gets no answer at all
    // from the start.
    ASSERT_TRUE(server_.takeDown());
    auto r = run();
    startAndWait(*r);
    EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingFailed", "allSyncFailed"}));
    EXPECT_TRUE(offersTheWidget(*r));
    EXPECT_EQ(cacheFiles(), cached);
    EXPECT_TRUE(server_.bringUp());
}

TEST_F(SyncOverHttpsTest, AFaultyPictureFailsItsWidgetAndKeepsTheCachedCopyWhole) {
    {
        auto healthy = run();
        startAndWait(*healthy);
    }
    const auto cached = cacheFiles();
    for (const auto& c : faults()) {
        SCOPED_TRACE(c.name);
        server_.plan("/w/icon.png", c.fault, 3);  // every one of the file service's attempts
        auto r = run();
        startAndWait(*r);
        // A failed picture does not turn the overall report into a failure: the same three
        // successes arrive as in a healthy run, unlike with a faulty manifest.
        EXPECT_EQ(std::count(r->reports.begin(), r->reports.end(), "allSyncSuccess"), 3);
        EXPECT_TRUE(offersTheWidget(*r)) << "the cache walk read the earlier copy back";
        EXPECT_EQ(cacheFiles(), cached) << "no partial file, no temporary file, the old copy kept";
        // Removes the plan so that the next case starts with only its own fault in place.
        server_.clearPlan("/w/icon.png");
    }
}

}  // namespace
}  // namespace crosspromo_sync_test
