/*
 * Checks how a context sorts modules into layers by their dependencies, starts them one after
 * another, and answers lookups from what they serve. Each test registers modules, calls
 * initialize() once, and then moves the chain on through report(), because the next module starts
 * when the current one has reported. Modules that report at once run the chain inside
 * initialize(); the others leave it waiting, so a test can look at the states in between. The
 * fixture shares one context, a hand-driven clock, a trace capture and a record of the context's
 * events.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/modules/DefaultModuleRegistrator.hpp"
#include "core/modules/ModuleState.hpp"
#include "core/modules/events/ApplicationContextEvent.hpp"
#include "core/modules/exceptions/ModuleError.hpp"
#include "core/poolmanager/IPoolManager.hpp"
#include "core/poolmanager/PoolManagerModule.hpp"
#include "TestModules.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

using core::ApplicationContext;
using core::modules::ModuleState;
using core::modules::events::ApplicationContextEvent;
using namespace core::modules::exceptions;
using modules_test::IThing;
using modules_test::Report;
using modules_test::TestModule;
using modules_test::thingAny;
using Names = std::vector<std::string>;

/// Registers one test module per (name, dependencies) pair, in order.
static std::vector<std::shared_ptr<TestModule>> addModules(ApplicationContext& context,
                                                           const std::vector<std::pair<std::string, Names>>& modules) {
    std::vector<std::shared_ptr<TestModule>> added;
    for (const auto& [name, deps] : modules) {
        added.push_back(std::make_shared<TestModule>(name, deps));
        context.addModule(added.back());
    }
    // Handed back in registration order, so callers can look at the modules even after
    // initialize() has thrown.
    return added;
}

namespace {

// Fixture whose context runs on a manual clock, so the times in the trace are exact, and whose
// listeners record what the context announces.
class ContextTest : public ::testing::Test {
protected:
    // Subscribes before any module is added, so no event of a test is missed. Types are appended
    // to events in order of arrival, while lastData is overwritten and belongs to the latest
    // event.
    ContextTest() {
        for (auto type :
             {ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, ApplicationContextEvent::EVENT_MODULE_REINITIALIZED})
            context.addEventListener(type, [this](platform::events::Event& e) {
                events.push_back(e.type());
                if (const auto* ce = e.as<ApplicationContextEvent>()) lastData = ce->data();
            });
    }

    // Registers before returning, so an error from addModule() leaves through this call; the tests
    // for duplicate and late modules rely on that. The default report mode makes a module finish
    // inside its own start.
    std::shared_ptr<TestModule> add(const std::string& name, Names deps = {}, Report report = Report::AtOnce) {
        auto module = std::make_shared<TestModule>(name, std::move(deps), report);
        context.addModule(module);
        return module;
    }

    // Picks the start lines out of the trace, in order. Searching backwards from position 0 can
    // match nowhere but at the beginning, which makes rfind a prefix test.
    [[nodiscard]] Names startLines() const {
        Names out;
        for (const auto& line : trace.lines())
            if (line.rfind("Start initialization of ", 0) == 0) out.push_back(line);
        return out;
    }

    // Runs the action and returns the text of the E it throws. An exception of another type is not
    // caught and fails the test, and an action that throws nothing yields a marker that differs
    // from every expected message.
    template <class E>
    std::string messageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const E& error) {
            return error.what();
        }
        return "<no error>";
    }

    // Declared ahead of the context, so the capture is in place before the context is built and is
    // destroyed after it.
    platform::trace::TraceCapture trace;
    // The context gets a pointer to this clock, so it has to be declared first and outlive the
    // context.
    platform::time::ManualClock clock;
    ApplicationContext context{&clock};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
    Names events;
    std::any lastData;
};

}  // namespace

// Ten modules without dependencies form layer 1 and five that need only those form layer 2.
// PanelManagerModule waits for FSMModule and so lands in layer 3, and CrossPromoModule waits for
// PanelManagerModule and lands in layer 4. Within a layer the registration order holds, which is
// why AnimationModule, registered first, starts eleventh.
TEST_F(ContextTest, ProductModuleListInitialisesInFourLayers) {
    const Names registration = {"AnimationModule",   "AssetsModule",       "EventBusModule",       "FSMModule",
                                "GUI MODULE",        "LocalizationModule", "NetworkServiceModule", "PanelManagerModule",
                                "PoolManagerModule", "SoundManagerModule", "StorageModule",        "EncryptionModule",
                                "FacebookModule",    "AdsModuleHeyzap",    "GameServicesModule",   "AnalyticModule",
                                "CrossPromoModule"};
    // A module missing from this map is registered without dependencies.
    const std::map<std::string, Names> deps = {
        {"AnimationModule", {"AssetsModule"}},
        {"SoundManagerModule", {"AssetsModule"}},
        {"LocalizationModule", {"AssetsModule", "EventBusModule"}},
        {"FSMModule", {"EventBusModule"}},
        {"GUI MODULE", {"EventBusModule"}},
        {"PanelManagerModule", {"FSMModule"}},
        {"CrossPromoModule", {"GUI MODULE", "PanelManagerModule", "AssetsModule"}},
    };
    std::shared_ptr<core::poolmanager::IPoolManager> poolSeenByEventBus;
    std::shared_ptr<core::poolmanager::IPoolManager> poolSeenByFsm;
    std::vector<std::shared_ptr<core::modules::IModule>> modules;
    for (const auto& name : registration) {
        // The real pool manager module is used here, so that a realization of IPoolManager exists
        // for the two probes below to look up.
        if (name == "PoolManagerModule") {
            auto pool = std::make_shared<core::poolmanager::PoolManagerModule>();
            context.addModule(pool);
            modules.push_back(pool);
            continue;
        }
        auto it = deps.find(name);
        auto module = add(name, it == deps.end() ? Names{} : it->second);
        // The probes run inside initialize(), so capturing the locals by reference is enough. They
        // show from when on a realization can be found by the modules that start later.
        if (name == "EventBusModule")
            module->onInitialize = [&](core::IApplicationContext& c, const auto&) {
                poolSeenByEventBus = c.getRealization<core::poolmanager::IPoolManager>();
            };
        if (name == "FSMModule")
            module->onInitialize = [&](core::IApplicationContext& c, const auto&) {
                poolSeenByFsm = c.getRealization<core::poolmanager::IPoolManager>();
            };
        modules.push_back(module);
    }

    context.initialize(params);

    const Names expectedOrder = {
        "AssetsModule",       "EventBusModule",  "NetworkServiceModule", "PoolManagerModule",  "StorageModule",
        "EncryptionModule",   "FacebookModule",  "AdsModuleHeyzap",      "GameServicesModule", "AnalyticModule",
        "AnimationModule",    "FSMModule",       "GUI MODULE",           "LocalizationModule", "SoundManagerModule",
        "PanelManagerModule", "CrossPromoModule"};
    Names expectedLines;
    for (const auto& name : expectedOrder) {
        // The real module reports its own version, while the test modules use the default "1.0".
        const std::string version = name == "PoolManagerModule" ? "1.0.0" : "1.0";
        std::string line = "Start initialization of ";
        line += name;
        line += " module. Version=";
        line += version;
        expectedLines.push_back(std::move(line));
    }
    EXPECT_EQ(startLines(), expectedLines);
    // Every module reported at once: the whole chain ran inside initialize().
    EXPECT_EQ(events, Names{"event.appContext.initialized"});
    EXPECT_EQ(trace.lines().back(), "All modules already initialized");
    // EventBusModule starts before PoolManagerModule in the same layer, so its lookup finds
    // nothing. FSMModule is in the next layer and starts after the pool manager has reported.
    EXPECT_EQ(poolSeenByEventBus, nullptr);
    EXPECT_NE(poolSeenByFsm, nullptr);
    for (const auto& m : modules)
        EXPECT_EQ(m->getModuleInfo()->getModuleState().state(), ModuleState::STATE_INITIALIZED);
}

TEST_F(ContextTest, DebugLinesInOrderWithTimes) {
    auto a = add("A", {}, Report::Later);
    auto b = std::make_shared<TestModule>("B", Names{"A"}, Report::AtOnceWithErrors, "2.0");
    context.addModule(b);
    // A start time other than zero shows that the traced times are differences and not clock
    // readings.
    clock.set(1000);
    context.initialize(params);
    EXPECT_TRUE(events.empty());
    // The fraction is cut off, not rounded: 1007.9 less 1000 is traced as 7. B starts and reports
    // without the clock moving, hence its 0.
    clock.advance(7.9);
    a->report();
    EXPECT_EQ(trace.lines(),
              (Names{"Module=[object TestModule]  name=A", "Module=[object TestModule]  name=B", "Module layer 1: A",
                     "Module layer 2: B", "Start initialization of A module. Version=1.0",
                     "Module A initialized. Time = 7 msc", "Start initialization of B module. Version=2.0",
                     "Module B initialized with errors. Time = 0 msc", "All modules already initialized"}));
    // A report with errors still ends the module's turn, so the chain completes and the event goes
    // out. The module can be told apart by its state and by the list of modules with errors.
    EXPECT_EQ(events, Names{"event.appContext.initialized"});
    EXPECT_EQ(a->state(), ModuleState::STATE_INITIALIZED);
    EXPECT_EQ(b->state(), ModuleState::STATE_INITIALIZED_WITH_ERRORS);
    const auto withErrors = context.getModulesInitializedWithErrors();
    ASSERT_EQ(withErrors.size(), 1U);
    EXPECT_EQ(withErrors[0], b);
}

// A and B share layer 1, yet B is not started until A has reported: a layer fixes the order and
// does not make its modules run side by side.
TEST_F(ContextTest, LaterReportsContinueTheChain) {
    auto a = add("A", {}, Report::Later);
    auto b = add("B", {}, Report::Later);
    auto c = add("C", {"B"}, Report::AtOnce);
    context.initialize(params);
    // True although A is still at work. The flag says that the start has been used, not that the
    // modules are ready; the initialized event tells that.
    EXPECT_TRUE(context.isInitialized());
    EXPECT_EQ(a->state(), ModuleState::STATE_INITIALIZING);
    EXPECT_EQ(b->state(), ModuleState::STATE_REGISTRED);
    a->report();
    EXPECT_EQ(b->state(), ModuleState::STATE_INITIALIZING);
    EXPECT_EQ(c->state(), ModuleState::STATE_REGISTRED);
    EXPECT_TRUE(events.empty());
    // B's report starts C from within the call, and C reports at once, so the event has already
    // been sent when report() returns.
    b->report();
    EXPECT_EQ(c->state(), ModuleState::STATE_INITIALIZED);
    EXPECT_EQ(events, Names{"event.appContext.initialized"});
    // A second report from a module changes nothing.
    a->report();
    EXPECT_EQ(events.size(), 1U);
}

// A report counts when it comes from the module whose turn it is. Early ones are dropped and not
// remembered, so B must report again after its real start, and what it serves stays unpublished
// until then.
TEST_F(ContextTest, ReportOutOfTurnIsIgnored) {
    auto a = add("A", {}, Report::Later);
    auto b = add("B", {}, Report::Later);
    b->serve(IThing::kQualifiedName, thingAny("b"));
    b->report();  // before the start
    context.initialize(params);
    b->report();  // while A has its turn
    EXPECT_EQ(b->state(), ModuleState::STATE_REGISTRED);
    EXPECT_EQ(context.getRealization<IThing>(), nullptr);
    EXPECT_EQ(b->initializeCalls, 0);
    a->report();
    EXPECT_EQ(b->initializeCalls, 1);
    b->report();
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "b");
    EXPECT_EQ(events, Names{"event.appContext.initialized"});
}

TEST_F(ContextTest, ModulesShareOneContextAndOneDictionary) {
    auto a = add("A");
    auto b = add("B", {"A"});
    // B depends on A, so this write is done before B looks for the key. Finding it proves that
    // both were handed the same dictionary and not copies.
    a->onInitialize = [](core::IApplicationContext&, const core::modules::ParametersPtr& p) { (*p)["fromA"] = 5; };
    bool bSawKey = false;
    b->onInitialize = [&](core::IApplicationContext&, const core::modules::ParametersPtr& p) {
        bSawKey = core::modules::parameterAs<int>(p.get(), "fromA") != nullptr;
    };
    EXPECT_EQ(context.getInitParameters(), nullptr);
    (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = std::string("stage");
    context.initialize(params);
    EXPECT_TRUE(bSawKey);
    EXPECT_EQ(a->contextSeen(), &context);
    EXPECT_EQ(b->paramsSeen(), params);
    EXPECT_EQ(context.getInitParameters(), params);
}

// With nothing to wait for, the closing trace line and the event come straight from initialize(),
// with no layer lines before them and no data in the event.
TEST_F(ContextTest, EmptyModuleListCompletesAtOnce) {
    context.initialize(params);
    EXPECT_EQ(trace.lines(), Names{"All modules already initialized"});
    EXPECT_EQ(events, Names{"event.appContext.initialized"});
    EXPECT_FALSE(lastData.has_value());
    EXPECT_TRUE(context.isInitialized());
}

// Missing names are gathered in the order they are first met and without repeats. In the second
// case A brings Y and X, B then adds Z; B's X is already listed, and its A is registered and so
// not missing.
TEST_F(ContextTest, MissingDependenciesAreNamedOnce) {
    struct Case {
        std::vector<std::pair<std::string, Names>> modules;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{"A", {"X"}}, {"B", {"X"}}}, "Missed 1 modules (X)"},
        {{{"A", {"Y", "X"}}, {"B", {"A", "X", "Z"}}}, "Missed 3 modules (Y,X,Z)"},
    };
    for (const auto& c : cases) {
        // Each case needs its own context, because even a failed start uses up the one
        // initialize() call.
        ApplicationContext ctx(&clock);
        const auto added = addModules(ctx, c.modules);
        EXPECT_EQ(messageOf<MissedModulesError>([&] { ctx.initialize(params); }), c.message);
        // The check comes before the first start, so no module has been touched when the error is
        // thrown.
        for (const auto& m : added) EXPECT_EQ(m->initializeCalls, 0);
        EXPECT_TRUE(ctx.isInitialized());
    }
}

// The message names the modules that cannot be placed in a layer, which includes those that merely
// depend on a cycle. S needs itself and T needs S, giving "S,T"; A and B need each other and C
// needs A, giving "A,B,C" with D left out.
TEST_F(ContextTest, CyclesAreNamedInRegistrationOrder) {
    struct Case {
        std::vector<std::pair<std::string, Names>> modules;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{"Free", {}}, {"S", {"S"}}, {"T", {"S"}}}, "Problem in following modules: S,T"},
        {{{"A", {"B"}}, {"D", {}}, {"B", {"A"}}, {"C", {"A"}}}, "Problem in following modules: A,B,C"},
    };
    for (const auto& c : cases) {
        ApplicationContext ctx(&clock);
        const auto added = addModules(ctx, c.modules);
        EXPECT_EQ(messageOf<CyclicModuleDependencyError>([&] { ctx.initialize(params); }), c.message);
        // Free and D have no dependencies and could have run, but the layers are worked out in
        // full before anything starts.
        for (const auto& m : added) EXPECT_EQ(m->state(), ModuleState::STATE_REGISTRED);
        // The start stays spent.
        EXPECT_TRUE(ctx.isInitialized());
        EXPECT_EQ(messageOf<WrongStateError>([&] { ctx.initialize(params); }),
                  "All modules already initialized. Twice initialization doesn't awailable");
        EXPECT_EQ(messageOf<WrongStateError>([&] { ctx.addModule(std::make_shared<TestModule>("Late")); }),
                  "All modules already initialized. Adding new modules doesn't allowed");
    }
}

TEST_F(ContextTest, RegistrationErrorsAndRefusals) {
    auto first = add("A");
    EXPECT_EQ(messageOf<DuplicateModuleError>([&] { add("A"); }), "Duplication of the module A");
    // The refused duplicate does not replace the module registered first under that name.
    EXPECT_EQ(context.getModule("A"), first);
    EXPECT_EQ(context.getModule("missing"), nullptr);

    // Used directly because its addModule() tells by its result whether the module was taken. A
    // null pointer and a module without info are turned down with false, not with an exception.
    core::modules::DefaultModuleRegistrator registrator(&clock);
    EXPECT_FALSE(registrator.addModule(nullptr));
    EXPECT_FALSE(registrator.addModule(std::make_shared<modules_test::InfolessModule>()));
    EXPECT_NO_THROW(context.addModule(nullptr));
    auto fresh = std::make_shared<TestModule>("R");
    EXPECT_EQ(fresh->state(), ModuleState::STATE_CREATED);
    EXPECT_TRUE(registrator.addModule(fresh));
    // Being accepted is what moves a module from created to registered; it does not begin the
    // initialization.
    EXPECT_EQ(fresh->state(), ModuleState::STATE_REGISTRED);
    EXPECT_FALSE(registrator.isInitializationStarted());

    context.initialize(params);
    EXPECT_EQ(messageOf<WrongStateError>([&] { add("B"); }),
              "All modules already initialized. Adding new modules doesn't allowed");
    // A different dictionary is passed on purpose, so the check below can tell whether the refused
    // call replaced the first one.
    EXPECT_EQ(messageOf<WrongStateError>([&] { context.initialize(std::make_shared<core::modules::Parameters>()); }),
              "All modules already initialized. Twice initialization doesn't awailable");
    // The refused start keeps the first dictionary.
    EXPECT_EQ(context.getInitParameters(), params);
    EXPECT_EQ(first->initializeCalls, 1);
}

// A reports at once, so B starts and throws inside initialize(). A's result and its realization
// are kept, B stays in the initializing state, and C is never reached until B reports.
TEST_F(ContextTest, ThrowingModuleStopsTheChainAndCanStillReportLater) {
    auto a = add("A");
    a->serve(IThing::kQualifiedName, thingAny("a"));
    auto b = add("B", {"A"}, Report::Throw);
    auto c = add("C", {"B"});
    EXPECT_THROW(context.initialize(params), std::runtime_error);
    EXPECT_EQ(a->state(), ModuleState::STATE_INITIALIZED);
    EXPECT_EQ(b->state(), ModuleState::STATE_INITIALIZING);
    EXPECT_EQ(c->state(), ModuleState::STATE_REGISTRED);
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "a");
    EXPECT_TRUE(context.isInitialized());
    EXPECT_EQ(messageOf<WrongStateError>([&] { context.initialize(params); }),
              "All modules already initialized. Twice initialization doesn't awailable");
    // The registry is still sound: a late report from the failed module goes on with the chain.
    b->report();
    // B still had the turn after its exception, so its late report counts and starts C, which ends
    // the chain.
    EXPECT_EQ(c->state(), ModuleState::STATE_INITIALIZED);
    EXPECT_EQ(events, Names{"event.appContext.initialized"});
}

// B is started from within A's report, so its exception surfaces in the code that called report()
// and not in initialize(), which returned long ago.
TEST_F(ContextTest, ErrorFromANextModuleReachesTheReportingCode) {
    auto a = add("A", {}, Report::Later);
    auto b = add("B", {}, Report::Throw);
    b->serve(IThing::kQualifiedName, thingAny("b"));
    context.initialize(params);
    EXPECT_THROW(a->report(), std::runtime_error);
    // A's own report is fully booked before the next module starts, so B's failure does not undo
    // it.
    EXPECT_EQ(a->state(), ModuleState::STATE_INITIALIZED);
    EXPECT_EQ(b->state(), ModuleState::STATE_INITIALIZING);
    // Starting is not enough to publish what B serves; that happens with its report two lines
    // down.
    EXPECT_EQ(context.getRealization<IThing>(), nullptr);
    b->report();
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "b");
    EXPECT_EQ(events, Names{"event.appContext.initialized"});
}

// A lookup tries the realizations published by reported modules first, then the provider if one is
// set, and otherwise gives null. Among modules that serve the same interface, the last to report
// wins.
TEST_F(ContextTest, RealizationLookup) {
    auto provider = std::make_shared<modules_test::TestProvider>();
    provider->addRealization(IThing::kQualifiedName, thingAny("provider"));
    auto first = add("First");
    first->serve(IThing::kQualifiedName, thingAny("first"));
    auto nullServer = add("NullServer");
    // A null for an interface nobody else serves must not be stored as an answer. The IOther
    // lookup further down still goes on to the provider, as the rising asked count shows.
    nullServer->serve(modules_test::IOther::kQualifiedName, std::any{});
    nullServer->serve(IThing::kQualifiedName, std::any{});  // null leaves First's in place
    auto late = add("Late", {}, Report::Later);
    late->serve(IThing::kQualifiedName, thingAny("late"));

    // Before any report: the provider, or null without one.
    EXPECT_EQ(context.getRealization<IThing>(), nullptr);
    context.setRealizationProvider(provider);
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "provider");

    context.initialize(params);
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "first");
    const int askedBefore = provider->asked;
    (void)context.getRealization<IThing>();
    EXPECT_EQ(provider->asked, askedBefore);  // the map answered
    EXPECT_EQ(context.getRealization<modules_test::IOther>(), nullptr);
    EXPECT_GT(provider->asked, askedBefore);
    // Modules are asked directly, reported or not.
    EXPECT_EQ(context.getModuleFor<IThing>(), first);
    EXPECT_EQ(context.getModuleFor<modules_test::IOther>(), nullptr);

    late->report();  // the later one wins
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "late");
    // Without a provider, a name that no module has served gives an empty value and no error.
    context.setRealizationProvider(nullptr);
    EXPECT_FALSE(context.getRealizationByName("nothing.here::INone").has_value());
}

// Starting a module again runs beside the main chain: it has its own trace wording and its own
// event, which carries the module, and it does not take the turn from B.
TEST_F(ContextTest, ReinitialisationSendsTheModule) {
    auto a = add("A");
    a->serve(IThing::kQualifiedName, thingAny("a"));
    auto b = add("B", {}, Report::Later);
    EXPECT_THROW(context.reinitModule(a), std::logic_error);  // nothing to hand the module yet
    context.initialize(params);
    trace.clear();

    // Holds back the second report, so the state and the elapsed time can be checked while the
    // restart is under way.
    a->setReport(Report::Later);
    context.reinitModule(a);
    EXPECT_EQ(a->initializeCalls, 2);
    EXPECT_EQ(a->state(), ModuleState::STATE_INITIALIZED);  // not set to 2
    clock.advance(3);
    a->reportWithErrors();
    EXPECT_EQ(trace.lines(), Names{"Module A reinitialized with errors. Time = 3 msc"});
    EXPECT_EQ(a->state(), ModuleState::STATE_INITIALIZED_WITH_ERRORS);
    // The initialized event is not in the list yet, because B has still not reported.
    ASSERT_EQ(events, Names{"event.appContext.moduleReinitialized"});
    EXPECT_EQ(std::any_cast<std::shared_ptr<core::modules::IModule>>(lastData), a);
    // The chain is untouched: B is still the one whose report counts.
    EXPECT_EQ(b->state(), ModuleState::STATE_INITIALIZING);
    b->report();
    EXPECT_EQ(events.back(), "event.appContext.initialized");

    // A module that was never registered may be reinitialised too.
    auto outsider = std::make_shared<TestModule>("Outsider");
    outsider->serve(IThing::kQualifiedName, thingAny("outsider"));
    context.reinitModule(outsider);
    EXPECT_EQ(events.back(), "event.appContext.moduleReinitialized");
    EXPECT_EQ(std::any_cast<std::shared_ptr<core::modules::IModule>>(lastData), outsider);
    // The outsider's report publishes its realization over the one from A, although the module
    // itself does not enter the registry, as the next check shows.
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "outsider");
    EXPECT_EQ(context.getModule("Outsider"), nullptr);
}

// Destroying ends the modules in registration order and empties the registry, but the published
// realizations can still be looked up. The start stays used as well, so a destroyed context takes
// no new modules.
TEST_F(ContextTest, DestroyEndsModulesAndKeepsRealizations) {
    std::vector<std::string> destroyed;
    auto a = add("A");
    a->serve(IThing::kQualifiedName, thingAny("a"));
    auto b = add("B");
    a->onDestroy = [&] { destroyed.emplace_back("A"); };
    b->onDestroy = [&] { destroyed.emplace_back("B"); };
    context.initialize(params);
    context.destroy();
    EXPECT_EQ(destroyed, (Names{"A", "B"}));
    EXPECT_EQ(a->state(), ModuleState::STATE_UNREGISTRED);
    EXPECT_EQ(b->state(), ModuleState::STATE_UNREGISTRED);
    EXPECT_EQ(context.getModule("A"), nullptr);
    EXPECT_EQ(labelOf(context.getRealization<IThing>()), "a");
    EXPECT_TRUE(context.isInitialized());
    EXPECT_THROW(add("C"), WrongStateError);
}

// A was in the middle of its start when the context was destroyed. Its report must neither move it
// out of the unregistered state nor complete the chain.
TEST_F(ContextTest, DestroyedModuleThatReportsLateIsIgnored) {
    auto a = add("A", {}, Report::Later);
    context.initialize(params);
    context.destroy();
    a->report();
    EXPECT_EQ(a->state(), ModuleState::STATE_UNREGISTRED);
    EXPECT_TRUE(events.empty());
}

// Does without the fixture, because the context has to die before the module does. The inner scope
// ends its life while the module is still waiting to report, and the test keeps its own pointer to
// the module.
TEST(ApplicationContextLifetime, ModulesOutlivingTheContextCanStillReport) {
    auto module = std::make_shared<TestModule>("A", Names{}, Report::Later);
    {
        platform::trace::TraceCapture quiet;
        ApplicationContext context;
        context.addModule(module);
        // A null dictionary is accepted here; the start does not depend on having parameters.
        context.initialize(nullptr);
    }
    EXPECT_NO_THROW(module->report());
}
