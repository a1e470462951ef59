// The synchroniser over the real transport against the kit's cross-promotion host: a healthy start fills the cache;
// with the server down, or the manifest or a picture stalled, failing, garbage or oversized, the synchronisation ends
// in its reports, the cached widget stays offered, and the cache keeps its files whole.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/net/CurlHttpTransport.hpp"
#include "services/crosspromo/sync/SyncWorld.hpp"
#include "support/kit/CrossPromoHostFake.hpp"
#include "support/kit/KitServer.hpp"

namespace crosspromo_sync_test {
namespace {

using namespace std::chrono_literals;
using services::crosspromo::sync::BaseAssetsSynchronizer;
namespace access = services::crosspromo::sync::access;
using Kind = kit::Fault::Kind;

constexpr long kTimeoutMs = 400;
const std::string kIcon = kit::CrossPromoHostFake::filePath("xpromo_sample_icon.png");

class SyncOverHttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ok());
        assets_ = tree_.root() / "assets";
        data_ = tree_.root() / "data";
        fs::create_directories(assets_);
        fs::create_directories(data_);
        // The host's sample, with small pictures of our own in place of the drawn ones.
        tree_.write("sample/" + std::string(kit::CrossPromoHostFake::kLayoutName), kLayout);
        for (const auto picture : kit::CrossPromoHostFake::kPictures)
            tree_.write("sample/" + std::string(picture) + ".png", pngBytes(8));
        host_ = std::make_unique<kit::CrossPromoHostFake>(tree_.root() / "sample");
        host_->mountOn(server_);
    }

    [[nodiscard]] std::unique_ptr<SyncRun> run() {
        auto transport = std::make_unique<platform::net::CurlHttpTransport>(
            platform::net::HttpLimits{.connectTimeoutMs = kTimeoutMs, .totalTimeoutMs = kTimeoutMs},
            server_.authorityPem());
        return std::make_unique<SyncRun>(assets_, data_, server_.url(kit::CrossPromoHostFake::manifestPath()),
                                         std::move(transport));
    }
    /// Starts the run and waits (real time) until a synchronisation has reported and every read has ended.
    void startAndWait(SyncRun& r) {
        r.start();
        const auto done = [&] {
            const bool reported = std::any_of(r.reports.begin(), r.reports.end(),
                                              [](const std::string& report) { return report == "allSyncFailed"; }) ||
                                  std::count(r.reports.begin(), r.reports.end(), "allSyncSuccess") >= 3;
            return reported && r.runtime().http().activeCount() == 0 && r.runtime().tasks().empty();
        };
        EXPECT_TRUE(server_.waitFor(done, std::chrono::steady_clock::now() + 10s, [&] { r.frame(); }));
        r.settle();
    }
    /// Every file of the cache and its bytes.
    [[nodiscard]] std::map<std::string, std::string> cacheFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& name : listFolder(data_ / "CachedXPromoFiles")) {
            std::ifstream in(data_ / "CachedXPromoFiles" / name, std::ios::binary);
            files[name].assign(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    /// Whether the run offers the sample widget's layout and every picture.
    static bool offersTheWidget(const SyncRun& r) {
        const auto manifest = r.sync().getManifest();
        if (!manifest || access::configurations(*manifest).empty()) return false;
        const auto& configuration = access::deref(access::configurations(*manifest)[0]);
        if (access::widgets(configuration).empty()) return false;
        const auto& widget = access::deref(access::widgets(configuration)[0]);
        const auto* assets = access::assetsFor(widget, 1);
        if (assets == nullptr || access::images(*assets).empty()) return false;
        if (!r.sync().getGUIConfigFileForWidget(configuration, widget)) return false;
        for (const auto& image : access::images(*assets))
            if (!r.sync().getFileForWidgetAsset(configuration, widget, access::name(access::deref(image))))
                return false;
        return true;
    }

    kit::KitServer server_;
    assets_test::TempTree tree_;
    std::unique_ptr<kit::CrossPromoHostFake> host_;
    fs::path assets_;
    fs::path data_;
};

struct FaultCase {
    const char* name;
    kit::Fault fault;
};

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
        auto healthy = run();
        startAndWait(*healthy);
        ASSERT_TRUE(offersTheWidget(*healthy));
    }
    const auto cached = cacheFiles();
    ASSERT_EQ(cached.size(), 6U) << "the manifest, the layout and four pictures";
    for (const auto& c : faults()) {
        SCOPED_TRACE(c.name);
        server_.plan(kit::CrossPromoHostFake::manifestPath(), c.fault);
        auto r = run();
        startAndWait(*r);
        EXPECT_EQ(r->reports, (std::vector<std::string>{"finished", "remoteManifestLoadingFailed", "allSyncFailed"}));
        EXPECT_TRUE(offersTheWidget(*r));
        EXPECT_EQ(cacheFiles(), cached);
        server_.clearPlan(kit::CrossPromoHostFake::manifestPath());
    }
}

TEST_F(SyncOverHttpsTest, WithTheServerDownTheCachedWidgetStays) {
    {
        auto healthy = run();
        startAndWait(*healthy);
    }
    const auto cached = cacheFiles();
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
        server_.plan(kIcon, c.fault, 3);  // every one of the file service's attempts
        auto r = run();
        startAndWait(*r);
        EXPECT_EQ(std::count(r->reports.begin(), r->reports.end(), "allSyncSuccess"), 3);
        EXPECT_TRUE(offersTheWidget(*r)) << "the cache walk read the earlier copy back";
        EXPECT_EQ(cacheFiles(), cached) << "no partial file, no temporary file, the old copy kept";
        server_.clearPlan(kIcon);
    }
}

}  // namespace
}  // namespace crosspromo_sync_test
