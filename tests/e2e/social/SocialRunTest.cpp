// The real soliva binary, headless, with the social network's settings: the platform services' module starts in
// the first layer with its version and the run ends cleanly; a "local" social stand-in is refused with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ext/standin/SocialNetworkStandInService.hpp"
#include "platform/time/Clock.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/GraphFake.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/PlatformFake.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::count;
using e2e_test::expectNoErrorLine;
using e2e_test::lines;

constexpr const char* kRefusal = "Settings: socialNetwork.standIn \"local\" is refused";

class SocialRun : public e2e_test::TempFolderTest {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so soliva is not started against
    // a server that failed to come up.
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(server_.ok());
        route_.mountOn(server_);
        graph_.mountOn(server_);
        platform_.mountOn(server_);
    }

    fs::path writeSettings(const std::string& standIn) {
        const nlohmann::json settings = {
            {"network", {{"caFile", server_.caFile().string()}, {"timeoutMs", "3000"}}},
            {"platformService",
             {{"url", server_.origin()}, {"defaultPingUrl", server_.url("/ping")}, {"signingSalt", kSalt}}},
            {"socialNetwork",
             {{"appId", "e2e-social-app"},
              {"standIn", standIn},
              {"graphUrl", server_.url("/graph")},
              {"openGraphNamespace", "soliva-e2e"}}}};
        const fs::path file = dir_ / "settings.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before soliva opens it.
        std::ofstream(file) << settings.dump(2);
        return file;
    }

    e2e_test::RunResult run(const std::string& standIn) {
        return e2e_test::runSoliva("--headless --settings '" + writeSettings(standIn).string() + "' --data-dir '" +
                                   (dir_ / "data").string() + "' --frames 60");
    }

    // Goes into both the settings and the platform fake's config, so the two sides hold the same
    // salt.
    static constexpr const char* kSalt = "TestSalt0123456789";
    kit::KitServer server_;
    // Members are built in declaration order: the clock must stay above the service and the
    // platform fake, and the service above the route, because their initialisers use them.
    platform::time::SystemClock clock_;
    std::shared_ptr<platform::ext::standin::SocialNetworkStandInService> service_ =
        std::make_shared<platform::ext::standin::SocialNetworkStandInService>(clock_);
    kit::StandInRoute route_{service_};
    // The token check runs inside the route's withService and asks the same service object that
    // the route was given.
    kit::GraphFake graph_{kit::GraphFake::sample(), [this](std::string_view token) {
                              return route_.withService([&](platform::ext::standin::StandInService&) {
                                  return service_->acceptsAccessToken(token);
                              });
                          }};
    kit::PlatformFake platform_{clock_, kit::PlatformFake::Config{.salt = kSalt}};
};

TEST_F(SocialRun, ThePlatformModuleStartsInTheFirstLayerAndTheRunEndsCleanly) {
    const auto r = run(server_.origin());
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectNoErrorLine(out);
    std::string firstLayer;
    // With no matching line the string stays empty, so the search below finds nothing and the test
    // fails.
    for (const auto& line : out)
        if (line.starts_with("Module layer 1: ")) firstLayer = line;
    EXPECT_NE(firstLayer.find("NetworkServiceModule"), std::string::npos) << r.out;
    EXPECT_EQ(count(out, "Start initialization of NetworkServiceModule module. Version=1.0.5"), 1u) << r.out;
    EXPECT_EQ(count(out, kRefusal), 0u);
}

TEST_F(SocialRun, ALocalSocialStandInIsRefusedWithOneLine) {
    const auto r = run("local");
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectNoErrorLine(out);
    EXPECT_EQ(count(out, kRefusal), 1u) << r.out;
}

}  // namespace
