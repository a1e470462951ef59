// Pictures by web address: https only, never a local read, the body and the picture size capped, one trace line
// for each refusal, the texture registered under the address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/assets/textureManager/LoaderRemoteTexture.hpp"
#include "platform/trace/Trace.hpp"
#include "support/TextureTestSupport.hpp"

namespace {

using core::assets::fileManager::IResource;
using core::assets::textureManager::LoaderRemoteTexture;
using platform::events::Event;
using platform::net::HttpOutcome;
using platform::net::HttpResponse;

// None covers both a null resource and an end that did not arrive while the loop was pumped.
enum class End { Complete, Error, None };

// Each test serves replies, fetches an address and then looks at four places: the end, the texture
// registry, the recorded requests or reads, and the trace.
class RemoteTextureTest : public ::testing::Test {
protected:
    /// Asks for the address as the picture boxes do and runs the loop until the resource ends.
    End fetch(const std::string& url) {
        auto resource = t.textures->createTextureFromUrl(url, false);
        if (!resource) return End::None;
        End end = End::None;
        // Attached before load() so that an end sent from inside load() would be caught as well.
        resource->addEventListener(IResource::COMPLETE, [&](Event&) { end = End::Complete; });
        resource->addEventListener(IResource::ERROR, [&](Event&) { end = End::Error; });
        resource->load();
        t.env.pumpUntil([&] { return end != End::None; });
        // The listeners hold a reference to the local variable end. The resource may be kept by
        // others after this function returns, and a later event would then write to a dead stack
        // variable.
        resource->removeAllEventListeners();
        return end;
    }
    // The outcome is Completed for any status, so a 500 is an exchange that worked and carries a
    // bad answer, not a broken connection.
    void serve(const std::string& url, std::string body, int status = 200) {
        HttpResponse reply;
        reply.outcome = HttpOutcome::Completed;
        reply.status = status;
        reply.body = std::move(body);
        t.env.http_->respond(url, std::move(reply));
    }
    static std::string pngOf(int width, int height) {
        return assets_test::text(assets_test::png(assets_test::solid(width, height, 0x3366CCFF), width, height));
    }
    // Counts from the last trace.clear(), so a test that loops over cases has to clear the trace
    // before each one.
    [[nodiscard]] int refusals() const {
        int n = 0;
        for (const auto& line : trace.lines()) n += line.starts_with("Remote picture refused") ? 1 : 0;
        return n;
    }

    // Declared before the environment, so the capture is already running when the environment is
    // built and still running when it is torn down.
    platform::trace::TraceCapture trace;
    assets_test::TextureEnvironment t;
};

// The picture is 6 by 4 so that swapped sides would show. The size cap travels with the request
// itself as maxBodyBytes, in addition to whatever is checked once the body is there.
TEST_F(RemoteTextureTest, AnHttpsPictureIsDownloadedWithTheByteCapAndRegisteredUnderItsAddress) {
    const std::string url = "https://pictures.example/u/1.png?size=square";
    serve(url, pngOf(6, 4));
    ASSERT_EQ(fetch(url), End::Complete);
    ASSERT_TRUE(t.textures->isTexture(url));
    const auto texture = t.textures->getTexture(url);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 4);
    ASSERT_EQ(t.env.http_->requests().size(), 1U);
    EXPECT_EQ(t.env.http_->requests()[0].url, url) << "no version suffix, no root in front";
    EXPECT_EQ(t.env.http_->requests()[0].maxBodyBytes, LoaderRemoteTexture::kMaxBytes);
    EXPECT_TRUE(t.env.files_->reads.empty());
    EXPECT_EQ(refusals(), 0);

    // Held now: a second ask needs no download.
    EXPECT_EQ(fetch(url), End::Complete);
    EXPECT_EQ(t.env.http_->requests().size(), 1U);
}

TEST_F(RemoteTextureTest, AddressesOtherThanHttpsAreRefusedWithoutARequestOrALocalRead) {
    // Each would otherwise reach a local file, a plain-text server or a path of the asset root.
    const std::vector<std::string> refused = {"http://127.0.0.1/pic.png",
                                              "HTTP://pictures.example/pic.png",
                                              "file:///etc/passwd",
                                              "file:pics/a.png",
                                              "ftp://pictures.example/a.png",
                                              "//pictures.example/a.png",
                                              "https://",
                                              "https:///etc/passwd",
                                              "https://pictures.example/a b.png",
                                              "https://user@pictures.example/a.png",
                                              "httpx://pictures.example/a.png"};
    // A file is planted where the path part of two rows points, so a local read would find
    // something to load instead of failing for lack of a file.
    t.env.tree.write("etc/passwd", std::string("secret"));
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        trace.clear();
        // A refusal still hands out a resource and reports through its ERROR event; callers need
        // no separate null check to learn of it.
        EXPECT_EQ(fetch(url), End::Error);
        EXPECT_FALSE(t.textures->isTexture(url));
        EXPECT_EQ(refusals(), 1) << "one line for each refusal";
    }
    EXPECT_TRUE(t.env.http_->requests().empty());
    EXPECT_TRUE(t.env.files_->reads.empty());
}

TEST_F(RemoteTextureTest, RepliesThatAreTooLargeOrNotAFittingPictureAreRefused) {
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // Each oversized picture breaks the limit on one side by a single pixel and is 2 pixels on the
    // other, which tests width and height apart. The cut PNG keeps 40 bytes: 8 of signature and 25
    // of header chunk make 33, so its size can be read but its pixel data is missing. The 500
    // carries a valid picture, leaving the status as the sole reason to refuse.
    const std::vector<Case> cases = {
        {"one byte over the cap", std::string(LoaderRemoteTexture::kMaxBytes + 1, 'x'), 200},
        {"wider than the side cap", pngOf(static_cast<int>(LoaderRemoteTexture::kMaxSide) + 1, 2), 200},
        {"taller than the side cap", pngOf(2, static_cast<int>(LoaderRemoteTexture::kMaxSide) + 1), 200},
        {"no picture", "<html>sign in</html>", 200},
        {"a cut PNG", pngOf(4, 4).substr(0, 40), 200},
        {"a server error", pngOf(4, 4), 500},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clear();
        // A fresh address for each case keeps an earlier reply or texture from answering for this
        // one.
        const std::string url = "https://pictures.example/" + std::to_string(n++) + ".png";
        serve(url, c.body, c.status);
        EXPECT_EQ(fetch(url), End::Error);
        EXPECT_FALSE(t.textures->isTexture(url));
        EXPECT_EQ(refusals(), 1);
    }
    // At the cap itself the picture is fine.
    const std::string edge = "https://pictures.example/edge.png";
    // The cap is inclusive: a side of exactly kMaxSide passes, and one more is refused above.
    serve(edge, pngOf(static_cast<int>(LoaderRemoteTexture::kMaxSide), 1));
    EXPECT_EQ(fetch(edge), End::Complete);
}

// A name without a scheme is not treated as a web address, so the https rule does not apply and
// the file is read from the tree.
TEST_F(RemoteTextureTest, LocalNamesStillLoadFromTheAssetRoot) {
    t.env.tree.write("pics/local.png", assets_test::png(assets_test::solid(2, 2, 0x00FF00FF), 2, 2));
    EXPECT_EQ(fetch("pics/local.png"), End::Complete);
    EXPECT_TRUE(t.env.http_->requests().empty());
}

// The reply is ready and load() has been called, but unload() comes before the loop runs. A late
// reply must then neither send an event nor register a texture, since the holder has already given
// the resource up.
TEST_F(RemoteTextureTest, AnUnloadedDownloadReportsNothingWhenItsReplyArrives) {
    const std::string url = "https://pictures.example/late.png";
    serve(url, pngOf(3, 3));
    auto resource = t.textures->createTextureFromUrl(url, false);
    int ends = 0;
    resource->addEventListener(IResource::COMPLETE, [&](Event&) { ++ends; });
    resource->addEventListener(IResource::ERROR, [&](Event&) { ++ends; });
    resource->load();
    resource->unload();
    t.env.pump(20, 16);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(t.textures->isTexture(url));
}

}  // namespace
