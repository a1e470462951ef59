// UrlLoader's events over the scriptable transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/net/UrlLoader.hpp"

namespace platform::net {
using namespace platform::events;
namespace {

// The event types the fixture listens for. An event of another type would not show up in `events`,
// so the exact sequences below speak for these seven only.
const char* const kTypes[] = {"open",    "httpResponseStatus", "httpStatus", "progress", "complete",
                              "ioError", "securityError"};

// Records what one loader sends, in order, while the fake decides what the network answers.
// Nothing is answered until a test calls `fake.pump()`, which lets tests look at the state between
// the request and its reply.
class UrlLoaderTest : public ::testing::Test {
protected:
    // The recording listeners are added before those of a test, so an event is already in `events`
    // when a test's own listener reacts to it.
    UrlLoaderTest() { listen(loader); }

    void listen(UrlLoader& target) {
        for (const char* type : kTypes) {
            target.addEventListener(type, [this](Event& e) {
                events.push_back(e.type());
                // `as` gives null when the event is of another class, so each list receives only
                // its own kind. Both "ioError" and "securityError" arrive as ErrorEvent and share
                // `errors`.
                if (const auto* error = e.as<ErrorEvent>()) errors.push_back(error->text);
                if (const auto* status = e.as<HttpStatusEvent>()) statuses.push_back(status->status);
                if (const auto* progress = e.as<ProgressEvent>()) loaded.push_back(progress->bytesLoaded);
            });
        }
    }

    // Must stay ahead of `loader`, which is built from it. The reverse order of destruction also
    // lets the loader cancel an open request while the transport still exists.
    FakeHttpTransport fake;
    UrlLoader loader{fake};
    std::vector<std::string> events;
    std::vector<std::string> errors;
    std::vector<int> statuses;
    std::vector<double> loaded;
};

TEST_F(UrlLoaderTest, SuccessSendsOpenStatusProgressComplete) {
    // The body holds a zero byte, so its length of 4 is given explicitly. Built from the literal
    // alone it would stop after "ab", and the byte counts below would not test binary data.
    fake.respond("https://a/", HttpResponse{.outcome = HttpOutcome::Completed,
                                            .status = 201,
                                            .headers = {{"X-Reply", "yes"}},
                                            .body = std::string("ab\0c", 4)});
    std::vector<HttpHeader> headers;
    loader.addEventListener("httpStatus", [&](Event& e) { headers = e.as<HttpStatusEvent>()->responseHeaders; });
    loader.load({.url = "https://a/"});
    // `load` sends "open" before it returns, while the other events wait for the pump.
    EXPECT_EQ(events, std::vector<std::string>{"open"});
    EXPECT_TRUE(loader.loading());
    fake.pump();
    EXPECT_EQ(events, (std::vector<std::string>{"open", "httpResponseStatus", "httpStatus", "progress", "complete"}));
    // The status appears twice because "httpResponseStatus" and "httpStatus" both carry it.
    EXPECT_EQ(statuses, (std::vector<int>{201, 201}));
    EXPECT_EQ(loaded, std::vector<double>{4});
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].value, "yes");
    EXPECT_EQ(loader.data, std::string("ab\0c", 4));
    EXPECT_EQ(loader.bytesLoaded, 4);
    EXPECT_EQ(loader.bytesTotal, 4);
    EXPECT_FALSE(loader.loading());
}

TEST_F(UrlLoaderTest, FailuresMapToErrorEvents) {
    // An answered request with a failing status still sends its status events and keeps its body:
    // 503 ends in "ioError" with "busy" in `data`. A transport failure sends no status events, and
    // the loader's text names the URL instead of passing on "refused". An unfollowed 302 counts as
    // a failure too, and the plain http URL ends in "securityError" right after "open".
    const struct {
        const char* url;
        HttpResponse response;
        std::vector<std::string> events;
        std::string error;
        std::string data;
    } cases[] = {
        {"https://a/503",
         {.outcome = HttpOutcome::Completed, .status = 503, .body = "busy"},
         {"open", "httpResponseStatus", "httpStatus", "ioError"},
         "Error #2032: Stream Error. URL: https://a/503",
         "busy"},
        {"https://a/302",
         {.outcome = HttpOutcome::Completed, .status = 302},
         {"open", "httpResponseStatus", "httpStatus", "ioError"},
         "Error #2032: Stream Error. URL: https://a/302",
         ""},
        {"https://a/down",
         {.outcome = HttpOutcome::IoError, .errorText = "refused"},
         {"open", "ioError"},
         "Error #2032: Stream Error. URL: https://a/down",
         ""},
        {"http://example.com/",
         {},
         {"open", "securityError"},
         "Error #2048: Security sandbox violation: http://example.com/",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The loader is shared by the rows, so the recorded lists are emptied for each. `data` is
        // left alone on purpose: the 302 row expects it empty after the 503 row left "busy", which
        // shows that a new load drops the old body.
        events.clear();
        errors.clear();
        fake.respond(c.url, c.response);
        loader.load({.url = c.url});
        fake.pump();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        EXPECT_EQ(loader.data, c.data);
    }
}

TEST_F(UrlLoaderTest, RequestFieldsReachTheTransport) {
    loader.load({.url = "https://a/",
                 .method = HttpMethod::Post,
                 .requestHeaders = {{"X-Custom", "1"}},
                 .data = "k=v",
                 .contentType = "text/plain"});
    // The request is with the transport as soon as `load` returns, without a pump.
    ASSERT_EQ(fake.requests().size(), 1u);
    const HttpRequest& sent = fake.requests()[0];
    EXPECT_EQ(sent.method, HttpMethod::Post);
    EXPECT_EQ(sent.body, "k=v");
    EXPECT_EQ(sent.contentType, "text/plain");
    ASSERT_EQ(sent.headers.size(), 1u);
    EXPECT_EQ(sent.headers[0].name, "X-Custom");
}

TEST_F(UrlLoaderTest, SecondLoadReplacesTheFirstAndCloseAbandons) {
    // This one script answers the differing https URLs used below, so the tests need not name each
    // host.
    fake.respond("https://", HttpResponse{.outcome = HttpOutcome::Completed, .status = 200, .body = "x"});
    loader.load({.url = "https://first/"});
    loader.load({.url = "https://second/"});
    // Starting the second load cancels the first, which leaves one active request and later a
    // single "complete".
    EXPECT_EQ(fake.activeCount(), 1u);
    fake.pump();
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete"), 1);

    events.clear();
    loader.load({.url = "https://third/"});
    loader.close();
    EXPECT_FALSE(loader.loading());
    EXPECT_EQ(fake.activeCount(), 0u);
    fake.pump();
    // "open" was sent by `load` before the close. After the close nothing more arrives, not even
    // an error.
    EXPECT_EQ(events, std::vector<std::string>{"open"});
}

// The restart happens inside the dispatch of the first reply's events, so the loader has to
// notice, between one event and the next, that the request it is reporting on is no longer the
// current one.
TEST_F(UrlLoaderTest, ListenerThatStartsOverStopsTheOldRequestsEvents) {
    fake.respond("https://", HttpResponse{.outcome = HttpOutcome::Completed, .status = 200, .body = "old"});
    bool restarted = false;
    loader.addEventListener("httpStatus", [&](Event&) {
        // The second reply sends "httpStatus" as well, and without this guard each reply would
        // start yet another load.
        if (restarted) return;
        restarted = true;
        loader.load({.url = "https://again/"});
    });
    loader.load({.url = "https://first/"});
    fake.pump();
    // The second "open" follows the first request's "httpStatus" directly. The old "progress" and
    // "complete" must not appear, or they would be taken for the new request's.
    EXPECT_EQ(events, (std::vector<std::string>{"open", "httpResponseStatus", "httpStatus", "open"}));
    EXPECT_TRUE(loader.loading());
    EXPECT_TRUE(loader.data.empty());
    // The restarted request was not answered by the pump it was started in, so it needs this
    // second one.
    fake.pump();
    EXPECT_EQ(events.back(), "complete");
}

TEST_F(UrlLoaderTest, DestroyedLoaderCancelsItsRequest) {
    bool called = false;
    {
        UrlLoader shortLived(fake);
        shortLived.addEventListener("complete", [&](Event&) { called = true; });
        shortLived.load({.url = "https://a/"});
    }
    // Leaving the block destroyed the loader, which must withdraw its request. Otherwise the pump
    // would call back into an object that is gone.
    EXPECT_EQ(fake.activeCount(), 0u);
    fake.pump();
    EXPECT_FALSE(called);
}

TEST(UrlLoaderEvents, CloneCopiesDataAndClearsDispatchState) {
    EventDispatcher dispatcher;
    HttpStatusEvent status("httpStatus", 404);
    status.responseURL = "https://a/";
    status.responseHeaders = {{"A", "b"}};
    ErrorEvent error("ioError", "boom", 2032);
    ProgressEvent progress("progress", 3, 9);
    // The originals are dispatched first so that they have been through a dispatcher. Only then
    // does a null target on a clone show that the state was dropped and not copied.
    dispatcher.dispatchEvent(status);
    dispatcher.dispatchEvent(error);
    dispatcher.dispatchEvent(progress);

    const auto s = status.clone();
    const auto e = error.clone();
    const auto p = progress.clone();
    // The cast succeeds only if `clone` made an object of the derived class, with its extra
    // fields.
    ASSERT_NE(s->as<HttpStatusEvent>(), nullptr);
    EXPECT_EQ(s->as<HttpStatusEvent>()->status, 404);
    EXPECT_EQ(s->as<HttpStatusEvent>()->responseURL, "https://a/");
    EXPECT_EQ(s->as<HttpStatusEvent>()->responseHeaders.size(), 1u);
    ASSERT_NE(e->as<ErrorEvent>(), nullptr);
    EXPECT_EQ(e->as<ErrorEvent>()->text, "boom");
    EXPECT_EQ(e->as<ErrorEvent>()->errorID, 2032);
    ASSERT_NE(p->as<ProgressEvent>(), nullptr);
    EXPECT_EQ(p->as<ProgressEvent>()->bytesTotal, 9);
    for (const auto& copy : {s, e, p}) {
        EXPECT_EQ(copy->target(), nullptr);
        EXPECT_EQ(copy->type(), copy == s ? "httpStatus" : copy == e ? "ioError" : "progress");
    }
}

}  // namespace
}  // namespace platform::net
