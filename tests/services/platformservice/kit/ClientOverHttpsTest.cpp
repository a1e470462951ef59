// The platform client (calls, catalogue and service engine) over the real curl transport against the kit's platform
// fake: a whole exchange, every fault with its code within the time-out and a second, the connection watch across a
// server that goes down and returns, a debug log without secrets, and the addresses the client refuses.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/platformservice/catalogue/GameDataGetNetworkCall.hpp"
#include "services/platformservice/catalogue/GameLeaderboardGetPageNetworkCall.hpp"
#include "services/platformservice/catalogue/GameLeaderboardSaveNetworkCall.hpp"
#include "services/platformservice/catalogue/UserAuthenticateNetworkCall.hpp"
#include "services/platformservice/service/BaseNetworkService.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/PlatformFake.hpp"
#include "support/kit/TestAuthority.hpp"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Steady = std::chrono::steady_clock;
using kit::PlatformFake;
using services::platformservice::calls::AbstractNetworkCall;
using services::platformservice::calls::CallCallback;
using services::platformservice::calls::PlatformCallResult;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceErrorCodes;
using services::platformservice::calls::ServiceParams;
using services::platformservice::calls::ServiceParamsPtr;
using services::platformservice::service::BaseNetworkService;
using services::platformservice::service::NetworkManagerEvent;
namespace catalogue = services::platformservice::catalogue;

// Given both to the client's settings and to the fake's config, so the signatures each side
// computes agree. Tests that need a refusal give only the client another value.
constexpr const char* kSalt = "TestSalt0123456789";
constexpr const char* kSocialToken = "SocialTokenEAAB0123456789";
// The stall case holds its reply for 2000 ms. With this time-out the client may take at most 300 +
// 1000 = 1300 ms to answer, so a client that waited for the stalled reply would miss the limit.
constexpr long kShortTimeoutMs = 300;
constexpr long kRoomyTimeoutMs = 3000;
// In milliseconds, to match the manual clock. initialize takes seconds, so start() divides by 1000
// and passes 120.
constexpr double kFlushMs = 120'000;

/// What one callback received, and whether it came inside the call that started it.
struct Answer {
    // A counter and not a flag, so that a second answer to the same call shows up as 2.
    int calls = 0;
    ResultData result;
    Steady::time_point at{};
    // Gives -1 both before any answer and for a result of another type, so a missing answer can't
    // pass for code 0.
    [[nodiscard]] int code() const {
        const auto* r = dynamic_cast<const PlatformCallResult*>(result.get());
        return r != nullptr ? r->ErrorCode : -1;
    }
    // Returns a copy, or a JSON null when there is no answer or the answer carries no result.
    [[nodiscard]] Json resultJson() const {
        const auto* r = dynamic_cast<const PlatformCallResult*>(result.get());
        return r != nullptr && r->Result ? *r->Result : Json();
    }
};

// The callback keeps a reference, so the Answer must outlive the call. The time is taken inside
// the callback, which lets execute() measure the answer itself and not the end of its own waiting
// loop.
CallCallback into(Answer& answer) {
    return [&answer](const ResultData& result) {
        ++answer.calls;
        answer.result = result;
        answer.at = Steady::now();
    };
}

/// One service on a loopback runtime (manual clock, real transport trusting `server`), with its settings pointing
/// at `origin` and a record of its events.
class Client {
public:
    Client(kit::KitServer& server, long timeoutMs, const std::string& origin, const std::string& salt = kSalt)
        : server_(server), loop_(server, timeoutMs), timeoutMs_(timeoutMs) {
        // The settings keep the address of the runtime inside loop_, which is why loop_ has to be
        // built first and destroyed last.
        params_ = std::make_shared<ServiceParams>(&loop_.runtime);
        params_->setData(ServiceParams::ORVENA_COMMON_SERVICE, origin + "/service/6.27/Service.Api/OrvenaCommon.svc");
        params_->setData(ServiceParams::ORVENA_KEY, "Soliva");
        params_->setData(ServiceParams::GAME_KEY, "soliva");
        params_->setData(ServiceParams::MD_5_SIGN, salt);
        params_->setData(ServiceParams::AUTHORIZATION_KEY, "fb");
        params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, kSocialToken);
        // The tests look for pings under misc/ping, which is the path set here; the address handed
        // to the service's constructor below ends differently.
        params_->setData(ServiceParams::PING_URL,
                         origin + "/service/6.27/Service.Api/OrvenaCommon.svc/Soliva/misc/ping");
        service_ = std::make_shared<BaseNetworkService>(origin + "/ping");
        // Listeners are attached before initialize is ever called, so events sent while it runs
        // are recorded as well.
        for (const auto type : {NetworkManagerEvent::CONNECTION_LOST, NetworkManagerEvent::CONNECTION_RETRIEVED,
                                NetworkManagerEvent::NETWORK_ERROR, NetworkManagerEvent::NETWORK_MANAGER_INITIATED,
                                NetworkManagerEvent::CHECK_CONNECTION})
            service_->addEventListener(type, [this](platform::events::Event& event) {
                // Type and data are copied, because the event is only a reference passed in for
                // the length of the callback.
                if (const auto* sent = event.as<NetworkManagerEvent>()) events_.push_back({sent->type(), sent->data});
            });
    }
    // Runs while all members still exist. The listeners write to events_, which is declared after
    // service_ and so is destroyed before it; an event sent during destroy() still finds a live
    // vector here.
    ~Client() { service_->destroy(); }
    // The listeners hold this object's address and the destructor shuts the service down, so a
    // copy would record into the wrong object and destroy the same service twice.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// initialize with a flush every 120 s; waits for the handshake's outcome.
    bool start(bool watch = true, int mode = 0) {
        service_->initialize(true, kFlushMs / 1000, params_, watch, mode);
        return pumpUntil([&] { return initiated() != 0; }, 5s) && initiated() > 0;
    }
    /// +1 after a good handshake, -1 after a failed one, 0 while none ended.
    [[nodiscard]] int initiated() const {
        // The first matching event decides, later ones are ignored. A missing "state" counts as a
        // failed handshake.
        for (const auto& [type, data] : events_)
            if (type == NetworkManagerEvent::NETWORK_MANAGER_INITIATED) return data.value("state", false) ? 1 : -1;
        return 0;
    }
    /// The data of the first event of that type; null when none came.
    [[nodiscard]] Json first(std::string_view type) const {
        for (const auto& [sent, data] : events_)
            if (sent == type) return data;
        return Json();
    }
    [[nodiscard]] int count(std::string_view type) const {
        return static_cast<int>(
            std::count_if(events_.begin(), events_.end(), [&](const auto& e) { return e.first == type; }));
    }

    /// Frames of `stepMs` game time until `done` holds or `real` has passed.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds real, double stepMs = 16) {
        return server_.waitFor(done, Steady::now() + real, [&] {
            loop_.clock->advance(stepMs);
            loop_.runtime.pumpFrame();
        });
    }

    /// Executes the call; the answer is awaited for the time-out plus 1 s, then a little longer for a second one.
    /// `inside`: it answered before executeCall returned.
    template <class Call>
    bool execute(std::shared_ptr<Call> call, Answer& answer, bool* inside = nullptr) {
        const auto started = Steady::now();
        service_->executeCall(std::move(call));
        // Read before any frame is pumped, so only a callback that ran within executeCall itself
        // can set it.
        if (inside != nullptr) *inside = answer.calls > 0;
        // The deadline of the wait starts after executeCall returns, so the second condition
        // measures again from `started`, which also counts time spent inside executeCall.
        const bool inTime = pumpUntil([&] { return answer.calls > 0; }, std::chrono::milliseconds(timeoutMs_) + 1s) &&
                            answer.at - started <= std::chrono::milliseconds(timeoutMs_) + 1s;
        // Keeps frames running for 40 ms after the answer, so that a duplicate would be counted
        // before the caller checks that calls is 1.
        pumpUntil([] { return false; }, 40ms);
        return inTime;
    }

    /// Logs in as the fake's player and keeps the token in the settings, as the auth service does.
    std::string login() {
        Answer answer;
        execute(std::make_shared<catalogue::UserAuthenticateNetworkCall>("", std::nullopt, std::nullopt, into(answer)),
                answer);
        EXPECT_EQ(answer.code(), 0);
        const std::string token = answer.resultJson()["AuthToken"].get<std::string>();
        params_->setData(ServiceParams::USER_AUTH_TOKEN, token);
        return token;
    }

    // Hands out the live settings. Tests change the salt, the token or the start time through it
    // between calls and expect the next call to use the new value.
    [[nodiscard]] const ServiceParamsPtr& params() const { return params_; }
    [[nodiscard]] BaseNetworkService& service() { return *service_; }
    [[nodiscard]] kit::LoopbackRuntime& loop() { return loop_; }

private:
    kit::KitServer& server_;
    // Declared before params_ and service_, so it is destroyed after both of them.
    kit::LoopbackRuntime loop_;
    long timeoutMs_;
    ServiceParamsPtr params_;
    std::shared_ptr<BaseNetworkService> service_;
    // Kept in order of arrival, on which initiated() and first() depend.
    std::vector<std::pair<std::string, Json>> events_;
};

// The https server is shared by the suite, while the fake mounted on it is built anew for each
// test, so scores, logins and planned reply faults start fresh.
class PlatformOverHttps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new kit::KitServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a null
        // or failed server.
        ASSERT_TRUE(server_ != nullptr && server_->ok());
        fake_ = std::make_unique<PlatformFake>(fakeClock_, PlatformFake::Config{.salt = kSalt});
        fake_->mountOn(*server_);
        // Maps the social token that Client puts in its settings to player 1001; login() and the
        // score checks under "1001" rest on this line.
        fake_->setLogin(kSocialToken, "1001");
        // The value that the GameData/Get calls ask for, so the case without a fault has something
        // to return.
        fake_->putGameData("soliva", "default", "level", "12");
        // The ids are static state that outlives a test, so they are reset to keep one test's
        // calls from shifting the next one's.
        AbstractNetworkCall::resetUniqueIds();
    }

    static kit::KitServer* server_;
    // Declared before fake_, which is built on it, so the clock outlives the fake.
    platform::time::ManualClock fakeClock_;
    std::unique_ptr<PlatformFake> fake_;
};
kit::KitServer* PlatformOverHttps::server_ = nullptr;

TEST_F(PlatformOverHttps, AWholeExchangePasses) {
    Client client(*server_, kRoomyTimeoutMs, server_->origin());
    ASSERT_TRUE(client.start());
    // The handshake stores a difference, not a time. If the client's clock read 48 ms, the value
    // would be the server's time minus 48, hence the upper bound below. The lower bound leaves
    // room for 10 s of game time, or 625 frames of 16 ms.
    const auto ts = client.params()->getData(ServiceParams::START_SERVER_TIME);
    ASSERT_TRUE(ts.has_value());
    EXPECT_LE(std::stoll(*ts), fakeClock_.wallClockMs()) << "the server's time minus the client's clock";
    EXPECT_GT(std::stoll(*ts), fakeClock_.wallClockMs() - 10'000);
    EXPECT_EQ(server_->requests().front().path, fake_->pathOf("Misc/GetServerTime"));

    // Must come before the saves: the token it stores ties them to player 1001, under whom the
    // fake's best score is looked up.
    client.login();
    Answer saved;
    ASSERT_TRUE(client.execute(
        std::make_shared<catalogue::GameLeaderboardSaveNetworkCall>("soliva", "egg", 1200, true, into(saved)), saved));
    EXPECT_EQ(saved.code(), 0);
    EXPECT_EQ(fake_->best("soliva", "egg", "1001"), 1200) << "the server verified the signature and kept the score";
    EXPECT_EQ(fake_->handled().back().method, "GameLeaderboard/Save");
    EXPECT_EQ(fake_->handled().back().errorCode, 0);

    Answer page;
    ASSERT_TRUE(client.execute(std::make_shared<catalogue::GameLeaderboardGetPageNetworkCall>(
                                   "soliva", "egg", "all", 30, 0, 0, "1001,1002", into(page), false, false),
                               page));
    EXPECT_EQ(page.code(), 0);
    // Player 1002 was asked for but has no score, so only one row returns. Json is ordered_json,
    // whose comparison also depends on the order of the keys.
    EXPECT_EQ(page.resultJson(), Json::parse(R"([{"Login":"1001","Rank":1,"Value":1200.0}])"));

    // A batched save goes out with the flush, 120 s after initialize.
    Answer batched;
    client.service().batchCall(
        std::make_shared<catalogue::GameLeaderboardSaveNetworkCall>("soliva", "egg", 1500, true, into(batched)));
    const std::string batchPath = fake_->pathOf("Misc/BatchExecute");
    // Each frame adds only 16 ms of game time, so this span stays far from the 120,000 ms at which
    // the batch is due.
    client.pumpUntil([] { return false; }, 50ms);
    EXPECT_EQ(server_->hits(batchPath), 0u) << "nothing goes out before the flush";
    const double elapsed = client.loop().clock->nowMs();
    // Jumps to 1 ms past the flush. If 800 ms had elapsed, the step would be 119,201 and the clock
    // would stand at 120,001.
    client.loop().clock->advance(kFlushMs - elapsed + 1);
    // A step of 1 ms keeps game time almost still while the real reply travels, so the wait can't
    // run on into a further flush and disturb the count of one hit.
    ASSERT_TRUE(client.pumpUntil([&] { return batched.calls > 0; }, 3s, 1));
    EXPECT_EQ(batched.calls, 1);
    EXPECT_EQ(batched.code(), 0);
    EXPECT_EQ(server_->hits(batchPath), 1u);
    EXPECT_EQ(fake_->best("soliva", "egg", "1001"), 1500) << "the batched save was verified too";
    EXPECT_EQ(client.count(NetworkManagerEvent::CONNECTION_LOST), 0);
    for (const kit::Recorded& request : server_->requests())  // every call; the watch's plain ping aside
        if (!request.path.ends_with("/misc/ping")) {
            EXPECT_EQ(request.header("Content-Type"), "application/json") << request.method << " " << request.path;
        }
}

TEST_F(PlatformOverHttps, EachFaultAnswersOnceWithItsCodeWithinTheTimeOut) {
    using Kind = kit::Fault::Kind;
    // 1,048,576 + 65,536 = 1,114,112 bytes, so 64 KiB above 1 MiB. Both oversized cases send this
    // much, and the client must give up with IO_ERROR whether or not the length was announced.
    constexpr std::size_t kOverCap = (std::size_t{1} << 20) + 64 * 1024;
    using ReplyFault = PlatformFake::ReplyFault;
    // `fault` is planned on the https server and spoils the transport or the whole body;
    // `replyFault` is planned on the fake and spoils the signed reply. No row sets both, and the
    // last row sets neither.
    struct Case {
        const char* name;
        std::optional<kit::Fault> fault;
        std::optional<ReplyFault> replyFault;
        int code;
        bool short_ = false;
    };
    // The expected codes fall into groups: a transfer that fails or is cut off gives IO_ERROR,
    // text that doesn't parse BAD_RESULT, a bad sign or ts INVALID_SIGNATURE. An error status, an
    // empty body or JSON without the expected wrapper gives DEFAULT_ERROR. The closing row shows
    // that an ordinary call still succeeds after all the faults.
    const Case cases[] = {
        {"stalled past the time-out", kit::Fault::stall(2000ms), {}, ServiceErrorCodes::IO_ERROR, true},
        {"500 with an error body", kit::Fault::withStatus(500), {}, ServiceErrorCodes::DEFAULT_ERROR},
        {"503 with an error body", kit::Fault::withStatus(503), {}, ServiceErrorCodes::DEFAULT_ERROR},
        {"an HTML page", kit::Fault::of(Kind::HtmlPage), {}, ServiceErrorCodes::BAD_RESULT},
        {"random bytes", kit::Fault::of(Kind::RandomBytes, 4096), {}, ServiceErrorCodes::BAD_RESULT},
        {"truncated JSON", kit::Fault::of(Kind::TruncatedJson), {}, ServiceErrorCodes::BAD_RESULT},
        {"an empty body", kit::Fault::of(Kind::EmptyBody), {}, ServiceErrorCodes::DEFAULT_ERROR},
        {"a JSON array", kit::Fault::of(Kind::WrongJson), {}, ServiceErrorCodes::DEFAULT_ERROR},
        {"oversized, length declared",
         kit::Fault::of(Kind::OversizedDeclared, kOverCap),
         {},
         ServiceErrorCodes::IO_ERROR},
        {"oversized, chunked", kit::Fault::of(Kind::OversizedChunked, kOverCap), {}, ServiceErrorCodes::IO_ERROR},
        {"reset in mid-body", kit::Fault::of(Kind::ResetMidBody, 64 * 1024), {}, ServiceErrorCodes::IO_ERROR},
        {"a redirect to plain http", kit::Fault::of(Kind::RedirectPlainHttp), {}, ServiceErrorCodes::IO_ERROR},
        {"a redirect to another host", kit::Fault::of(Kind::RedirectOtherHost), {}, ServiceErrorCodes::IO_ERROR},
        {"a wrong reply sign", {}, ReplyFault::WrongSign, ServiceErrorCodes::INVALID_SIGNATURE},
        {"no reply sign", {}, ReplyFault::MissingSign, ServiceErrorCodes::INVALID_SIGNATURE},
        {"reply ts 0", {}, ReplyFault::ZeroTs, ServiceErrorCodes::INVALID_SIGNATURE},
        {"no wrapper", {}, ReplyFault::NoWrapper, ServiceErrorCodes::DEFAULT_ERROR},
        {"no fault", {}, {}, ServiceErrorCodes::SUCCESS},
    };
    // Two clients, because the time-out is fixed at construction. Only the stall needs the quick
    // one; the other cases get 3000 ms so that a slow machine doesn't turn their codes into
    // time-outs.
    Client roomy(*server_, kRoomyTimeoutMs, server_->origin());
    Client quick(*server_, kShortTimeoutMs, server_->origin());
    // Both handshakes finish before the first fault is planned. The watch stays off, so no pings
    // mix with the cases.
    ASSERT_TRUE(roomy.start(false));
    ASSERT_TRUE(quick.start(false));
    const std::string path = fake_->pathOf("GameData/Get");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault) server_->plan(path, *c.fault);
        if (c.replyFault) fake_->plan("GameData/Get", *c.replyFault);
        Answer answer;
        // Starts as true, so the check below fails unless execute() really wrote false.
        bool inside = true;
        Client& client = c.short_ ? quick : roomy;
        EXPECT_TRUE(client.execute(
            std::make_shared<catalogue::GameDataGetNetworkCall>("default", "level", into(answer), false, false), answer,
            &inside));
        EXPECT_FALSE(inside) << "answered on a later turn";
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.code(), c.code);
        // Drops whatever is left of the plan, so that it can't reach the next case on the same
        // path.
        server_->clearPlan(path);
    }
}

TEST_F(PlatformOverHttps, RequestSignaturesTheServerRefusesAnswer501AndADownServer1004) {
    struct Case {
        const char* name;
        const char* salt;
        std::optional<std::string> startServerTime;  // none: unset after the handshake
        int code;
    };
    const Case cases[] = {
        {"signed with the server's salt", kSalt, "1798761600000", 0},
        {"signed with another salt", "OtherSalt000000000", "1798761600000", ServiceErrorCodes::INVALID_SIGNATURE},
        {"ts 0", kSalt, "0", ServiceErrorCodes::INVALID_SIGNATURE},
        {"no ts before a handshake", kSalt, std::nullopt, ServiceErrorCodes::INVALID_SIGNATURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, since the salt is set at construction. start() and login()
        // must pass even with the other salt, so the refusal can only show at the save.
        Client client(*server_, kRoomyTimeoutMs, server_->origin(), c.salt);
        ASSERT_TRUE(client.start(false));
        client.login();
        // Has to follow start(), because the handshake writes START_SERVER_TIME itself and would
        // overwrite an earlier change.
        if (c.startServerTime)
            client.params()->setData(ServiceParams::START_SERVER_TIME, *c.startServerTime);
        else
            client.params()->removeData(ServiceParams::START_SERVER_TIME);
        Answer answer;
        // The case's name serves as the leaderboard, so a score kept by one case can't be found
        // when the next one is checked.
        EXPECT_TRUE(client.execute(std::make_shared<catalogue::GameLeaderboardSaveNetworkCall>(
                                       "soliva", c.name, 10, true, into(answer), false, false),
                                   answer));
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.code(), c.code);
        EXPECT_EQ(fake_->best("soliva", c.name, "1001").has_value(), c.code == 0) << "kept only when verified";
    }

    // Nothing listens on this port, so start() would report a failed handshake. initialize is
    // called directly, and the call itself has to meet the refused connection and answer within
    // its time-out.
    Client down(*server_, kRoomyTimeoutMs, "https://127.0.0.1:" + std::to_string(kit::KitServer::closedPort()));
    down.service().initialize(true, 120, down.params(), false, 1);
    Answer answer;
    EXPECT_TRUE(down.execute(
        std::make_shared<catalogue::GameDataGetNetworkCall>("default", "level", into(answer), false, false), answer));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.code(), ServiceErrorCodes::IO_ERROR);
}

TEST_F(PlatformOverHttps, TheDebugLogHoldsNoSaltTokenSignOrCacheKey) {
    // Opened before the client's scope and read after it ends, so lines logged while the client
    // shuts down are searched too.
    platform::trace::TraceCapture trace;
    std::vector<std::string> secrets = {kSalt, kSocialToken};
    {
        Client client(*server_, kRoomyTimeoutMs, server_->origin());
        ASSERT_TRUE(client.start());
        secrets.push_back(client.login());
        // The callback is stored in the call it inspects, so it holds that call only weakly; a
        // shared pointer would form a cycle and the call would never be freed. For the same reason
        // each call is created first and given its callback afterwards.
        const auto keep = [&secrets](const std::shared_ptr<AbstractNetworkCall>& call, Answer& answer) {
            return [&secrets, &answer, weak = std::weak_ptr<AbstractNetworkCall>(call)](const ResultData& result) {
                if (const auto held = weak.lock()) {
                    // Hash and sign are collected when the answer arrives, by which time the call
                    // has been through sending; a call that has no string sign adds only its hash.
                    secrets.push_back(held->hash());
                    const auto sign = held->getParamValue("sign");
                    if (sign.is_string()) secrets.push_back(sign.get<std::string>());
                }
                into(answer)(result);
            };
        };
        Answer saved;
        auto save = std::make_shared<catalogue::GameLeaderboardSaveNetworkCall>("soliva", "egg", 700, true);
        save->setCallback(keep(save, saved));
        client.execute(save, saved);
        EXPECT_EQ(saved.code(), 0);
        // Failures are logged too: a refused signature and a broken reply.
        client.params()->setData(ServiceParams::MD_5_SIGN, "OtherSalt000000000");
        Answer refused;
        auto again = std::make_shared<catalogue::GameLeaderboardSaveNetworkCall>("soliva", "egg", 800, true);
        again->setCallback(keep(again, refused));
        client.execute(again, refused);
        EXPECT_EQ(refused.code(), ServiceErrorCodes::INVALID_SIGNATURE);
        fake_->plan("GameData/Get", PlatformFake::ReplyFault::WrongSign);
        Answer read;
        auto get = std::make_shared<catalogue::GameDataGetNetworkCall>("default", "level");
        get->setCallback(keep(get, read));
        client.execute(get, read);
        EXPECT_EQ(read.code(), ServiceErrorCodes::INVALID_SIGNATURE);
    }
    // Guards against an empty search. The salt, the social token and the login token make 3, the
    // hashes of three calls make 6, so reaching 7 needs at least one sign as well.
    ASSERT_GE(secrets.size(), 7u);
    EXPECT_FALSE(trace.lines().empty()) << "the failures were logged";
    // Every line is checked against every secret. An empty string among them would be found at
    // position 0 and fail the check, so a blank hash can't slip through unnoticed.
    for (const std::string& line : trace.lines())
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in: " << line;
}

/// A loopback https server whose certificate signs itself; `reached` counts the requests it answered.
class SelfSignedServer {
public:
    SelfSignedServer() {
        key_.reset(EVP_RSA_gen(2048));
        cert_.reset(X509_new());
        // X.509 counts versions from zero, so 2 means version 3.
        X509_set_version(cert_.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_.get()), 7);
        // Valid from an hour ago to an hour ahead, so the certificate is in date and a refusal
        // isn't down to its dates.
        X509_gmtime_adj(X509_getm_notBefore(cert_.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_.get()), 3600);
        X509_set_pubkey(cert_.get(), key_.get());
        // Points into the certificate, which keeps ownership, so it must not be freed here.
        X509_NAME* name = X509_get_subject_name(cert_.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equal to subject, together with signing by its own key, is what makes the
        // certificate self-signed.
        X509_set_issuer_name(cert_.get(), name);
        // Comes last, because the signature covers the fields set above; changing one afterwards
        // would invalidate it.
        X509_sign(cert_.get(), key_.get(), EVP_sha256());
        server_ = std::make_unique<httplib::SSLServer>(cert_.get(), key_.get());
        server_->Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
            ++reached;
            res.set_content("{}", "application/json");
        });
        // Binding happens before the thread starts, so the port is known once the constructor
        // returns. A failed bind gives a negative port, which the test checks before using
        // origin().
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits up to about a second for the listener. The bound keeps a server that never starts
        // from hanging the test.
        for (int i = 0; i < 1000 && !server_->is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~SelfSignedServer() {
        // stop() makes listen_after_bind return, which lets join() finish. Destroying the thread
        // while still joinable would terminate the program.
        server_->stop();
        thread_.join();
    }
    [[nodiscard]] std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    [[nodiscard]] int port() const { return port_; }
    // Atomic because the handler raises it on the server's threads while the test reads it from
    // its own.
    std::atomic<int> reached{0};

private:
    // Key and certificate are declared before server_, so they are released only after the server
    // built from them is gone.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert_{nullptr, &X509_free};
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(PlatformOverHttps, PlainHttpElsewhereAnswers1005AndASelfSignedServerIsRefused) {
    Client plain(*server_, kRoomyTimeoutMs, "http://platform.example.com");
    // start() would wait for a handshake that can't succeed with this address, so the service is
    // initialized directly.
    plain.service().initialize(true, 120, plain.params(), false, 1);
    Answer refused;
    bool inside = false;
    plain.execute(std::make_shared<catalogue::GameDataGetNetworkCall>("default", "level", into(refused), false, false),
                  refused, &inside);
    // Unlike the network faults, which must answer on a later turn, a refused address is answered
    // at once, before any frame is pumped.
    EXPECT_TRUE(inside) << "1005 comes before executeCall returns";
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.code(), ServiceErrorCodes::NETWORK_ERROR);

    SelfSignedServer stranger;
    ASSERT_GT(stranger.port(), 0);
    // The runtime trusts the kit server's authority while the origin points at the stranger, so
    // the certificate check is what fails here.
    Client trusting(*server_, kRoomyTimeoutMs, stranger.origin());
    trusting.service().initialize(true, 120, trusting.params(), false, 1);
    Answer answer;
    EXPECT_TRUE(trusting.execute(
        std::make_shared<catalogue::GameDataGetNetworkCall>("default", "level", into(answer), false, false), answer));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.code(), ServiceErrorCodes::IO_ERROR);
    // Shows that the failure came during the TLS handshake: an answer rejected later would have
    // left a count of 1.
    EXPECT_EQ(stranger.reached.load(), 0) << "no request got through the refused handshake";
}

TEST(PlatformWatchOverHttps, TheConnectionIsLostWhileTheServerIsDownAndRetrievedWhenItReturns) {
    // Has its own server, because taking down the one shared by the fixture's suite would disturb
    // the other tests. It is declared before the client and so outlives it.
    kit::KitServer server;
    ASSERT_TRUE(server.ok());
    platform::time::ManualClock fakeClock;
    PlatformFake fake(fakeClock, PlatformFake::Config{.salt = kSalt});
    fake.mountOn(server);
    Client client(server, kRoomyTimeoutMs, server.origin());
    ASSERT_TRUE(client.start(true, 0));
    const std::string ping = fake.pathOf("misc/ping");
    // Steps of 250 ms let the watch's game-time intervals pass in few frames, while the pings
    // themselves still take real time. A ping has to arrive first, so that the later loss is a
    // change from a working connection.
    ASSERT_TRUE(client.pumpUntil([&] { return server.hits(ping) > 0; }, 5s, 250)) << "mode 0 pings in silence";
    EXPECT_EQ(client.count(NetworkManagerEvent::CONNECTION_LOST), 0);

    ASSERT_TRUE(server.takeDown());
    // No call is executed while the server is down, so the loss has to be noticed by the watch
    // alone.
    ASSERT_TRUE(client.pumpUntil([&] { return client.count(NetworkManagerEvent::CONNECTION_LOST) > 0; }, 10s, 250));
    EXPECT_EQ(client.first(NetworkManagerEvent::CONNECTION_LOST),
              Json::parse(R"({"status":"timeout","quality":"bad"})"));
    ASSERT_TRUE(server.bringUp());
    // Counted after the server is back, so the higher count below proves that a new ping reached
    // it before the test ends.
    const std::size_t pingsBefore = server.hits(ping);
    ASSERT_TRUE(
        client.pumpUntil([&] { return client.count(NetworkManagerEvent::CONNECTION_RETRIEVED) > 0; }, 10s, 250));
    EXPECT_GT(server.hits(ping), pingsBefore);
    EXPECT_EQ(client.count(NetworkManagerEvent::CONNECTION_RETRIEVED), 1);
}

}  // namespace
