// The analytics module: which manager the fake flag and the configuration give, the user id it writes, the
// interface it serves, and an unusable configuration that leaves the game without analytics but with its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsWorld.hpp"
#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/modules/ModuleState.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/AnalyticModule.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/analytics/FakeAnalyticManager.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"

namespace {

using namespace analytics_test;
using core::modules::ModuleState;

// Runs the module inside a real ApplicationContext, so the tests see the manager through the
// registry as the game would. The runtime, the temporary folder and the recording sender come from
// the base class.
class AnalyticModuleTest : public AnalyticsWorld {
protected:
    /// Initialises a new module through the registry with these parameters (the stage added unless `noStage`).
    std::shared_ptr<AnalyticModule> run(core::modules::ParametersPtr parameters, bool noStage = false) {
        // Kept in a member because the module writes the user id back into the same map, where the
        // tests look for it afterwards.
        params = std::move(parameters);
        // The stage is passed as a pointer to the runtime's own stage, so the parameters must not
        // be used after that runtime is gone.
        if (!noStage) (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime->stage();
        context = std::make_unique<core::ApplicationContext>(&runtime->clock());
        auto module = std::make_shared<AnalyticModule>();
        context->addModule(module);
        context->initialize(params);
        return module;
    }
    // Asks the context and not the module, so it also covers the registration of the interface. It
    // needs a live context, hence a call to run() first.
    std::shared_ptr<IAnalyticManager> served() const { return context->getRealization<IAnalyticManager>(); }
    static int stateOf(const AnalyticModule& module) { return module.getModuleInfo()->getModuleState().state(); }
    // An empty std::any leaves the parameter out of the map altogether. A std::any holding a null
    // shared_ptr does have a value and is put in, so "missing" and "empty pointer" are distinct
    // cases.
    static core::modules::ParametersPtr with(std::any fake, std::any conf) {
        auto p = std::make_shared<core::modules::Parameters>();
        if (fake.has_value()) (*p)[std::string(AnalyticModule::PARAM_USE_FAKE_IMPLEMENTATION)] = std::move(fake);
        if (conf.has_value()) (*p)[std::string(AnalyticModule::PARAM_CONFIGURATION)] = std::move(conf);
        return p;
    }
    void TearDown() override {
        // The context holds a raw pointer to the runtime's clock, so it has to go before the base
        // class destroys the runtime. Tests that already destroyed their context leave a null
        // pointer here, which is skipped.
        if (context) context->destroy();
        context.reset();
        AnalyticsWorld::TearDown();
    }

    core::modules::ParametersPtr params;
    std::unique_ptr<core::ApplicationContext> context;
};

TEST_F(AnalyticModuleTest, DescribesItselfAndServesOnlyItsInterface) {
    AnalyticModule module;
    EXPECT_EQ(module.getModuleInfo()->getName(), "AnalyticModule");
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "2.0.4 stable");
    EXPECT_TRUE(module.getModuleInfo()->getDependencies().empty());
    EXPECT_EQ(module.getInterfaces(), (std::vector<std::string>{"core.analytic::IAnalyticManager"}));
    // The module names its interface from the start but has no manager to give until it is
    // initialised, so the std::any is empty.
    EXPECT_FALSE(module.getRealization("core.analytic::IAnalyticManager").has_value()) << "nothing before start";

    auto started = run(with(std::any(), std::any(configuration())));
    EXPECT_TRUE(started->getRealization("core.analytic::IAnalyticManager").has_value());
    // The name must match exactly: the empty name, the name without its package, one with a
    // trailing space and another interface are all turned down.
    for (const char* other : {"", "IAnalyticManager", "core.analytic::IAnalyticManager ", "core.ads::IAdMediator"})
        EXPECT_FALSE(started->getRealization(other).has_value()) << other;
}

TEST_F(AnalyticModuleTest, OnlyTheBooleanTrueGivesTheFakeManager) {
    struct Row {
        const char* what;
        std::any flag;
        bool fake;
    };
    // The flag counts only as a real bool: the text "true" and the int 1 both give the real
    // manager. The fake row must stay first, because all rows share one data folder and a real
    // manager leaves "AnalyticsEvents" behind there.
    const Row rows[] = {{"true", true, true},
                        {"false", false, false},
                        {"the text true", std::string("true"), false},
                        {"the number 1", 1, false},
                        {"absent", std::any(), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        platform::trace::TraceCapture trace;
        auto module = run(with(row.flag, std::any(configuration())));
        const auto lines = trace.lines();
        // The traced value is the decision taken, not the raw parameter, so the text "true" is
        // logged as false.
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            std::string("4: Log :  --- use fake analytics = ") + (row.fake ? "true" : "false")),
                  lines.end());
        EXPECT_EQ(stateOf(*module), ModuleState::STATE_INITIALIZED);
        // Both casts are checked against the same flag, so exactly one of the two manager types
        // may be served.
        EXPECT_EQ(std::dynamic_pointer_cast<FakeAnalyticManager>(served()) != nullptr, row.fake);
        EXPECT_EQ(std::dynamic_pointer_cast<AnalyticManager>(served()) != nullptr, !row.fake);
        EXPECT_EQ(sdk::EventsBase::initialized(), !row.fake) << "only the real manager starts the SDK";
        const auto* userId = core::modules::parameterAs<std::string>(params.get(), "telvoAnalyticUserId");
        if (row.fake) {
            EXPECT_EQ(userId, nullptr);
            // The fake manager may not touch the disk. The check has meaning only while no earlier
            // row has created this folder.
            EXPECT_FALSE(fs::exists(root / "AnalyticsEvents"));
        } else {
            ASSERT_NE(userId, nullptr);
            EXPECT_EQ(*userId, sdk::Events::environment()->userId());
        }
        // Clears the row in dependency order: first the context with its module, then the SDK,
        // which would otherwise refuse the start of the next row.
        context->destroy();
        context.reset();
        sdk::EventsBase::resetForTests();
    }
}

TEST_F(AnalyticModuleTest, TheUserIdIsTheSameOnEveryRunWhileTheStoreLasts) {
    run(with(std::any(), std::any(configuration({}, "RUN-1"))));
    // The string is copied out because the next run() replaces the parameter map that owns it.
    const std::string first = *core::modules::parameterAs<std::string>(params.get(), "telvoAnalyticUserId");
    context->destroy();
    context.reset();
    sdk::EventsBase::resetForTests();
    // A new runtime over the same folder imitates a restart of the game. Only the files carry
    // over, and the session id changes from RUN-1 to RUN-2, so an equal user id has to come from
    // the store.
    runtime.reset();
    makeRuntime();
    run(with(std::any(), std::any(configuration({}, "RUN-2"))));
    EXPECT_EQ(*core::modules::parameterAs<std::string>(params.get(), "telvoAnalyticUserId"), first);
    // Without this check two empty ids would pass as equal.
    EXPECT_FALSE(first.empty());
}

TEST_F(AnalyticModuleTest, ASecondStartOfTheRealManagerFails) {
    auto module = run(with(std::any(), std::any(configuration())));
    // The SDK is still running from the first start. Its exception passes through the module here,
    // whereas an unusable configuration is absorbed and only logged.
    EXPECT_THROW(module->initialize(*context, params), sdk::AnalyticsException);
}

TEST_F(AnalyticModuleTest, AnUnusableConfigurationLeavesTheGameWithoutAnalyticsAndOneLine) {
    // Builds a configuration that is complete except for what the row spoils. With records, all
    // three provider records are present whatever the switches say; without them the switches stay
    // as given, which makes a provider that is on without its record.
    const auto complete = [](SessionInfo session, Providers on, bool withRecords) {
        TAInfo ta(std::move(session), "https://analytics.test/", std::nullopt, shippedSettings());
        return std::make_shared<const AnalyticConfiguration>(
            on.web, withRecords ? std::optional<GAInfo>(GAInfo("d", "a")) : std::nullopt, on.offerWall,
            withRecords ? std::optional<TapjoyInfo>(TapjoyInfo("k")) : std::nullopt, false, std::move(ta), on.mobile,
            withRecords ? std::optional<GAMInfo>(GAMInfo("UA-2")) : std::nullopt);
    };
    struct Row {
        const char* what;
        std::any conf;
        bool noStage;
        std::string reason;
    };
    // Each row has a single defect, so its reason is unambiguous. A std::any is read by its exact
    // type, which is why a plain AnalyticConfiguration is refused where a shared pointer to a
    // const one is expected. The last row has a good configuration and lacks only the stage.
    const Row rows[] = {
        {"missing", std::any(), false, "no configuration"},
        {"empty pointer", std::any(std::shared_ptr<const AnalyticConfiguration>()), false, "no configuration"},
        {"another type", std::any(std::string("configuration")), false,
         "the configuration is not an AnalyticConfiguration"},
        {"a plain record, not shared", std::any(*configuration()), false,
         "the configuration is not an AnalyticConfiguration"},
        {"no TAInfo",
         std::any(std::make_shared<const AnalyticConfiguration>(false, std::nullopt, false, std::nullopt, false,
                                                                std::nullopt, true, GAMInfo("UA-2"))),
         false, "the configuration has no TAInfo"},
        {"no application id", std::any(complete(SessionInfo("1.0.37", "", kHostId, "S"), {}, true)), false,
         "no application id or host id"},
        {"no host id", std::any(complete(SessionInfo("1.0.37", kAppId, "", "S"), {}, true)), false,
         "no application id or host id"},
        {"mobile without its record", std::any(complete(SessionInfo("1.0.37", kAppId, kHostId, "S"), {}, false)), false,
         "mobile web analytics is on without its GAMInfo"},
        {"web without its record",
         std::any(complete(SessionInfo("1.0.37", kAppId, kHostId, "S"), {true, false, false}, false)), false,
         "web analytics is on without its GAInfo"},
        {"offer wall without its record",
         std::any(complete(SessionInfo("1.0.37", kAppId, kHostId, "S"), {false, true, false}, false)), false,
         "the offer wall is on without its TapjoyInfo"},
        {"no stage", std::any(configuration()), true, "no stage"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        platform::trace::TraceCapture trace;
        auto module = run(with(std::any(), row.conf), row.noStage);
        // The module does finish its start, with errors, so the context stays usable and still
        // serves a manager.
        EXPECT_EQ(stateOf(*module), ModuleState::STATE_INITIALIZED_WITH_ERRORS);
        const auto manager = served();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<AnalyticManager>(manager), nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<FakeAnalyticManager>(manager), nullptr);
        // The game receives a working object and never a null pointer, so its analytics calls need
        // no check of their own.
        EXPECT_NE(std::dynamic_pointer_cast<EmptyAnalyticsManager>(manager), nullptr);
        EXPECT_FALSE(sdk::EventsBase::initialized());
        EXPECT_EQ(params->count("telvoAnalyticUserId"), 0u);
        // The call goes to the empty manager, which sends nothing but still writes its log line,
        // as checked below.
        manager->pageView("GamePanel");
        const auto lines = trace.lines();
        // Counts by substring, so a second line with a different reason would also be noticed. The
        // whole line with the expected reason is compared separately.
        const auto off = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("AnalyticModule: analytics is off") != std::string::npos;
        });
        EXPECT_EQ(off, 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "4: Log :  AnalyticModule: analytics is off, " + row.reason),
                  lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "4: Log :  Analytics: pageView GamePanel"), lines.end());
        // No SDK reset is needed between these rows, because none of them gets as far as starting
        // it.
        context->destroy();
        context.reset();
    }
}

}  // namespace
