// Pictures over a real https server on the loopback: downloaded and fitted into a picture box when the test
// authority is trusted; refused for plain http, for too many bytes, for a too large picture and for a server
// whose certificate another authority signed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "core/assets/textureManager/LoaderRemoteTexture.hpp"
#include "platform/display/Image.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/friends/rows/RemoteImageContainer.hpp"
#include "support/LoopbackHttps.hpp"
#include "support/TextureTestSupport.hpp"

namespace {

using core::assets::fileManager::IResource;
using core::assets::textureManager::LoaderRemoteTexture;
using platform::events::Event;
using puzzle::screens::friends::rows::RemoteImageContainer;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string instead of an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Builds a real, decodable PNG of one flat colour, so only its dimensions matter to the tests,
// which use them for the fitting and for the size limit.
std::string pngOf(int width, int height) {
    return assets_test::text(assets_test::png(assets_test::solid(width, height, 0x3366CCFF), width, height));
}

/// The texture manager over a runtime whose HTTP is libcurl trusting the given authorities' PEM text.
class LoopbackWorld {
public:
    // Builds the managers from the bottom up, because each takes the ones before it: files over
    // the runtime, resources over files, textures over both. They are initialized in that same
    // order.
    explicit LoopbackWorld(const std::string& authoritiesPem) {
        platform::runtime::Runtime::Services services;
        auto clock = std::make_unique<platform::time::ManualClock>();
        // The runtime takes ownership of the clock, so a plain pointer is kept first to let the
        // frame loop advance it. It is valid as long as the runtime lives.
        clock_ = clock.get();
        services.clock = std::move(clock);
        services.http = std::make_unique<platform::net::CurlHttpTransport>(platform::net::HttpLimits{}, authoritiesPem);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
        files = std::make_shared<core::assets::fileManager::FileManager>(*runtime);
        resources = std::make_shared<core::assets::resourceManager::ResourceManager>(files);
        textures = std::make_shared<core::assets::textureManager::TextureManager>(resources, files, *runtime, context);
        files->initialize();
        resources->initialize();
        textures->initialize(16, 256);
        // Textures and tweens are the two services these picture boxes get; movies, sounds and
        // texts stay null, so a test here must not reach for them.
        managers.setGameServices(
            std::make_shared<puzzle::locator::GameServices>(puzzle::locator::GameServices::Managers{
                .textures = textures, .movies = nullptr, .sounds = nullptr, .texts = nullptr, .tweens = tweens}));
    }
    // Teardown runs against the order of construction: the locator lets go first, then textures,
    // resources and files, so no manager is destroyed before the ones built on it. Tests declare
    // their boxes after the world, so those are gone by then.
    ~LoopbackWorld() {
        managers.clear();
        textures->destroy();
        resources->destroy();
        files->destroy();
    }
    LoopbackWorld(const LoopbackWorld&) = delete;
    LoopbackWorld& operator=(const LoopbackWorld&) = delete;

    /// Frames until `done`, at most about ten seconds of real time (the server answers from its own thread).
    template <class Done>
    bool pumpUntil(Done done, int maxFrames = 2000) {
        // The condition is checked before each frame, so one that already holds costs no frame,
        // and once more on return, so it must be fine to call repeatedly. By default 2000 frames
        // of 5 ms real sleep give the ten seconds, while the manual clock moves 16 ms a frame, 32
        // seconds in all.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            clock_->advance(16);
            runtime->pumpFrame();
            // Tweens are stepped by hand with the clock's 16 ms, written in seconds, so animation
            // and runtime time stay in step.
            tweens->advanceTime(0.016);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    /// true for "complete", false for "error".
    bool fetch(const std::string& url) {
        auto resource = textures->createTextureFromUrl(url, false);
        int completes = 0;
        int errors = 0;
        // Both listeners go on before load(), so an answer given during that call, such as an
        // immediate refusal, is still counted.
        resource->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
        resource->addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
        resource->load();
        EXPECT_TRUE(pumpUntil([&] { return completes + errors > 0; })) << url;
        // The listeners capture the two local counters by reference, so they must be gone before
        // this function returns. A timeout also returns false, but the expectation above reports
        // it separately from a genuine error.
        resource->removeAllEventListeners();
        return completes == 1;
    }

    // The canvas stands before the context because members are initialized in declaration order
    // and the context's initializer takes the address of the canvas's render context.
    render_test::Canvas canvas{8, 8, platform::runtime::RendererBackend::Software};
    std::shared_ptr<core::assets::textureManager::FixedTextureContext> context =
        std::make_shared<core::assets::textureManager::FixedTextureContext>(&canvas.context(), false);
    platform::time::ManualClock* clock_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::shared_ptr<core::assets::fileManager::FileManager> files;
    std::shared_ptr<core::assets::resourceManager::ResourceManager> resources;
    std::shared_ptr<core::assets::textureManager::TextureManager> textures;
    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    puzzle::locator::CommonManagers managers;
};

class RemotePictureLoopback : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes the test framework skip the test body, so no test runs
    // against a server that failed to start.
    void SetUp() override { ASSERT_TRUE(server.ok()); }
    testing_support::LoopbackHttps server;
};

TEST_F(RemotePictureLoopback, APictureIsDownloadedAndFittedIntoTheBox) {
    server.serve("/ada.png", pngOf(96, 48), "image/png");
    LoopbackWorld w(readAll(server.caFile()));
    RemoteImageContainer box(w.managers, 130, 130);
    box.load(server.url("/ada.png"));
    EXPECT_TRUE(box.loading());
    // The wait also ends when loading stops without a picture, so a failed download shows up in
    // the next assertion at once instead of after the full timeout.
    ASSERT_TRUE(w.pumpUntil([&] { return box.picture() != nullptr || !box.loading(); }));
    ASSERT_NE(box.picture(), nullptr);
    EXPECT_FALSE(box.spinning());
    // The smaller ratio decides the scale: 130/96 is about 1.354 and 130/48 about 2.708, so the 96
    // x 48 picture becomes 130 wide and 48 x 130/96 = 65 high. The tolerance covers floating-point
    // rounding.
    EXPECT_NEAR(box.picture()->width(), 130, 1e-9);
    EXPECT_NEAR(box.picture()->height(), 65, 1e-9);
    EXPECT_TRUE(w.textures->isTexture(server.url("/ada.png")));
    EXPECT_EQ(server.hits("/ada.png"), 1U);

    // A second box takes it from the texture manager.
    RemoteImageContainer again(w.managers, 130, 130);
    // No frames are pumped here, so the picture must be present when load() returns, and the
    // server's hit count must stay at one.
    again.load(server.url("/ada.png"));
    EXPECT_NE(again.picture(), nullptr);
    EXPECT_EQ(server.hits("/ada.png"), 1U);
}

TEST_F(RemotePictureLoopback, PlainHttpTooManyBytesAndTooLargePicturesAreRefused) {
    server.serve("/big.bin", std::string(LoaderRemoteTexture::kMaxBytes + 4096, 'x'), "image/png");
    server.serve("/huge.png", pngOf(1100, 1100), "image/png");
    LoopbackWorld w(readAll(server.caFile()));
    // The address points at the very port the server listens on, so the empty request list means
    // the scheme was refused. That check has to come before the loop below, whose https downloads
    // do reach the server.
    const std::string plain = "http://127.0.0.1:" + std::to_string(server.port()) + "/ada.png";
    EXPECT_FALSE(w.fetch(plain));
    EXPECT_EQ(server.requests().size(), 0U) << "no request for a plain address";
    struct Case {
        const char* path;
        const char* reason;
    };
    // Over the cap the transfer itself stops (a stream error), before any decoding.
    for (const Case& c : {Case{"/big.bin", "Stream Error"}, Case{"/huge.png", "1100 x 1100"}}) {
        SCOPED_TRACE(c.path);
        // A fresh capture for each case keeps the line counts apart: every refusal must leave
        // exactly one line, and that line must name its own reason.
        platform::trace::TraceCapture trace;
        EXPECT_FALSE(w.fetch(server.url(c.path)));
        EXPECT_FALSE(w.textures->isTexture(server.url(c.path)));
        ASSERT_EQ(trace.lines().size(), 1U);
        EXPECT_NE(trace.lines()[0].find(c.reason), std::string::npos) << trace.lines()[0];
    }

    // The box shows the failure as an empty box with its spinner stopped.
    RemoteImageContainer box(w.managers, 130, 130);
    box.load(server.url("/huge.png"));
    ASSERT_TRUE(w.pumpUntil([&] { return !box.loading(); }));
    EXPECT_EQ(box.picture(), nullptr);
    EXPECT_FALSE(box.spinning());
}

TEST_F(RemotePictureLoopback, ABoxDestroyedWhileItsDownloadRunsIsLeftAloneByTheAnswer) {
    server.serve("/late.png", pngOf(40, 40), "image/png");
    LoopbackWorld w(readAll(server.caFile()));
    std::weak_ptr<RemoteImageContainer> gone;
    {
        auto box = std::make_shared<RemoteImageContainer>(w.managers, 130, 130);
        auto parent = std::make_shared<platform::display::Sprite>();
        parent->addChild(box);
        box->load(server.url("/late.png"));
        // The box is destroyed while its download is still open, which must also take it out of
        // its parent. When the block ends, a weak pointer that has expired proves the running
        // download holds no owning reference to the box.
        box->destroy();
        EXPECT_EQ(parent->numChildren(), 0U);
        gone = box;
    }
    EXPECT_TRUE(gone.expired());
    // The download goes on for the texture manager, which keeps the picture for the next box.
    ASSERT_TRUE(w.pumpUntil([&] { return w.textures->isTexture(server.url("/late.png")); }));
    // Twenty more frames, about 100 ms of real time, with a condition that is never met. The
    // result is ignored; the frames give a late callback to the destroyed box the chance to run
    // and show itself.
    w.pumpUntil([] { return false; }, 20);
}

TEST_F(RemotePictureLoopback, AServerSignedByAnotherAuthorityIsRefused) {
    server.serve("/ada.png", pngOf(8, 8), "image/png");
    // The client is given the other authority's certificate alone, so the server's own chain
    // cannot be verified although the address and the picture are in order.
    LoopbackWorld w(readAll(server.otherAuthority()));
    platform::trace::TraceCapture trace;
    EXPECT_FALSE(w.fetch(server.url("/ada.png")));
    EXPECT_EQ(server.hits("/ada.png"), 0U) << "the handshake fails before any request";
    EXPECT_FALSE(w.textures->isTexture(server.url("/ada.png")));
}

}  // namespace
