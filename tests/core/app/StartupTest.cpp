/*
 * Follows the start-up chain from a starter placed on the stage, through the view, the display
 * framework and the preloader, to a created and started game. Tests that need a running game call
 * the fixture's start(); the others put the pieces together by hand so that they can stop at a
 * point before the game exists. Progress depends on pumped frames, because several stages finish
 * only on a later loop turn. Application and ErrorLog keep static state, which the fixture's
 * destructor resets after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "StartupFixture.hpp"
#include "core/IApplicationContext.hpp"
#include "core/app/IScreenResolutionResolver.hpp"
#include "platform/display/DisplayFramework.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/trace/Trace.hpp"

namespace testing_app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(StartupFixture, ChainWritesItsLinesInOrderAndStartsTheGameOnce) {
    // The capture has to exist before start(), since the lines of interest are written while the
    // chain runs.
    platform::trace::TraceCapture trace;
    start();
    // With no modules the registry reports at once.
    EXPECT_THAT(trace.lines(),
                ElementsAre("this is the starter", "All modules already initialized",
                            "4: Log :  --- Game instance creation started ---", "4: Log :  --- Game createGame ---",
                            "4: Log :  --- Game instshed ---", "4: Log :  --- Game is starting  ---"));
    EXPECT_EQ(game().starts, 1);
    // One more frame after the start shows that the chain does not run again.
    frame(100);
    EXPECT_EQ(configurator_->gamesCreated, 1);
    EXPECT_EQ(game().starts, 1);
}

TEST_F(StartupFixture, GameGetsTheContextAndTheDisplayRoot) {
    start();
    // The parameters are the ones createGame received; the test configurator stores them on the
    // game.
    auto& params = *game().params;
    const auto* context =
        core::modules::parameterAs<std::shared_ptr<core::IApplicationContext>>(&params, "game.parameter.appContext");
    const auto* root =
        core::modules::parameterAs<std::shared_ptr<platform::display::Sprite>>(&params, "game.parameter.displayRoot");
    ASSERT_NE(context, nullptr);
    ASSERT_NE(root, nullptr);
    // Both sides are shared pointers, so this asks for the very same context object, not an equal
    // one.
    EXPECT_EQ(*context, core::app::Application::context());
    EXPECT_EQ(*root, starter_->madeView->displayView());
    // The context was initialised with the native stage under "stage".
    const auto* stage =
        core::modules::parameterAs<platform::native::NativeStage*>((*context)->getInitParameters().get(), "stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(*stage, &runtime_->stage());
}

// The panel manager takes the view's display root as its container, so the layers are direct
// children of the root.
TEST_F(StartupFixture, PanelManagerGetsTheRootWithSixLayersInOrder) {
    start(480, 762);
    const auto& panels = *configurator_->panels;
    EXPECT_EQ(panels.container(), starter_->madeView->displayView());
    EXPECT_EQ(panels.width(), 480);
    EXPECT_EQ(panels.height(), 762);
    const auto& root = *panels.container();
    // Also keeps the getChildAt calls below in range.
    ASSERT_EQ(root.numChildren(), 6u);
    using L = core::panels::panelManager::PanelManager;
    // Back to front by name, so the test does not depend on the constants' values: BACKGROUND is
    // child 0 and TOP child 5.
    const int order[] = {L::BACKGROUND, L::PANEL, L::DIALOG, L::POPUP, L::POPUP_MESSAGE, L::TOP};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(root.getChildAt(i), panels.layerSprite(order[i])) << i;
}

// Each side is raised to 300 on its own: 200 x 500 becomes 300 x 500, and the later 1024 x 100
// becomes 1024 x 300.
TEST_F(StartupFixture, NarrowStageIsWidenedToTheMinimum) {
    start(200, 500);
    const auto& view = *starter_->madeView;
    EXPECT_EQ(view.stageWidth(), 300);
    EXPECT_EQ(view.stageHeight(), 500);
    auto* framework = view.displayFramework();
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(framework->viewport(), (platform::geom::Rectangle{0, 0, 300, 500}));
    EXPECT_EQ(framework->stage().stageWidth(), 300);
    EXPECT_EQ(framework->stage().stageHeight(), 500);
    EXPECT_TRUE(framework->started());

    // No frame is pumped after this, so the viewport and the framework's stage must follow within
    // the resize itself.
    runtime_->stage().setSize(1024, 100);
    EXPECT_EQ(framework->viewport(), (platform::geom::Rectangle{0, 0, 1024, 300}));
    EXPECT_EQ(framework->stage().stageHeight(), 300);
}

// Built by hand because begin() sets a stage size before it adds the starter, and here the starter
// must meet a stage without one.
TEST_F(StartupFixture, ZeroSizedStageHoldsEverythingBackUntilBothSidesAreNonZero) {
    configurator_ = core::app::ApplicationConfigurator::create<TestConfigurator>();
    starter_ = std::make_shared<TestStarter>(configurator_);
    runtime_->stage().addChild(starter_);
    EXPECT_TRUE(starter_->waitingForStageSize());
    // The activation listeners are in place even while the starter is still waiting for a size.
    EXPECT_TRUE(runtime_->stage().hasEventListener("activate"));
    EXPECT_TRUE(runtime_->stage().hasEventListener("deactivate"));
    for (int i = 0; i < 5; ++i) frame(5);
    EXPECT_EQ(starter_->application(), nullptr);

    // One side alone is not enough; with a height of 0 the starter keeps waiting.
    runtime_->stage().setSize(480, 0);
    frame(5);
    EXPECT_EQ(starter_->application(), nullptr);

    runtime_->stage().setSize(480, 762);
    // One frame after a usable size the application exists. The game needs further loop turns for
    // the preloader, hence the loop below.
    frame(5);
    EXPECT_FALSE(starter_->waitingForStageSize());
    ASSERT_NE(starter_->application(), nullptr);
    for (int i = 0; i < 10 && configurator_->gamesCreated == 0; ++i) frame(5);
    EXPECT_EQ(configurator_->gamesCreated, 1);
}

TEST_F(StartupFixture, ActivationBeforeTheGameExistsDoesNothing) {
    runtime_->stage().setSize(480, 762);
    configurator_ = core::app::ApplicationConfigurator::create<TestConfigurator>();
    starter_ = std::make_shared<TestStarter>(configurator_);
    runtime_->stage().addChild(starter_);
    // Both changes happen before any frame is pumped, so there is no game to pause or resume, and
    // they must not be replayed once it is made.
    runtime_->stage().setActive(false);
    runtime_->stage().setActive(true);
    EXPECT_EQ(configurator_->gamesCreated, 0);
    for (int i = 0; i < 10 && configurator_->gamesCreated == 0; ++i) frame(5);
    // The recording game object belongs to the configurator from the beginning, so its counters
    // can be read here; createGame only hands it out.
    EXPECT_EQ(game().pauses, 0);
    EXPECT_EQ(game().resumes, 0);
    EXPECT_FALSE(game().paused);
}

TEST_F(StartupFixture, ViewCompleteListenersRunBeforeTheFrameworkStarts) {
    runtime_->stage().setSize(480, 762);
    auto view = std::make_shared<core::app::ApplicationView>(300, 300);
    view->initialize(runtime_->stage());
    // Three outcomes: empty if the listener never ran, otherwise what it saw. A plain bool could
    // not tell "not called" from "not started".
    std::optional<bool> startedDuringComplete;
    // Added before initializeDisplay(), so it is there when the root arrives on the next frame. At
    // that moment the root exists but the framework has not started.
    view->addEventListener("complete", [&](platform::events::Event&) {
        startedDuringComplete = view->displayFramework()->started();
        EXPECT_TRUE(view->displayCreated());
    });
    view->initializeDisplay();
    EXPECT_FALSE(view->displayCreated());  // the root comes on a later loop turn
    frame(1);
    ASSERT_TRUE(startedDuringComplete.has_value());
    EXPECT_FALSE(*startedDuringComplete);
    // Started within the same frame, after the listeners were done.
    EXPECT_TRUE(view->displayFramework()->started());
    const auto& settings = view->displayFramework()->settings();
    EXPECT_TRUE(settings.multitouchEnabled);
    EXPECT_TRUE(settings.handleLostContext);
    EXPECT_FALSE(settings.showStats);
}

TEST_F(StartupFixture, TheViewPassesShowStatsToTheFrameworkItMakes) {
    runtime_->stage().setSize(480, 762);
    auto view = std::make_shared<core::app::ApplicationView>(300, 300);
    // Set before initializeDisplay(), which makes the framework with its settings; they can be
    // read at once, without a frame.
    view->setShowStats(true);
    view->initialize(runtime_->stage());
    view->initializeDisplay();
    EXPECT_TRUE(view->displayFramework()->settings().showStats);
}

TEST_F(StartupFixture, SecondInitializeGoesToTheErrorLogAndChangesNothing) {
    start();
    std::vector<std::string> reports;
    // Collects the reports so that their number and text can be checked.
    core::common::ErrorLog::callback = [&](const std::string& text) { reports.push_back(text); };
    auto otherConfigurator = core::app::ApplicationConfigurator::create<TestConfigurator>();
    // Repeats the call on the running application; the one after it uses a new Application object.
    // Both are refused, so the limit holds across objects and not per object.
    starter_->application()->initialize(starter_->madeView, otherConfigurator);
    core::app::Application another;
    another.initialize(std::make_shared<core::app::ApplicationView>(300, 300), otherConfigurator);
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports)
        EXPECT_THAT(r, HasSubstr("Application was initialized again. Application can be initialized only once."));
    // The refused calls leave the first view registered, and their configurator is never asked for
    // a game.
    EXPECT_EQ(core::app::Application::view(), starter_->madeView);
    EXPECT_EQ(otherConfigurator->gamesCreated, 0);
}

TEST_F(StartupFixture, MissingViewOrConfiguratorIsReportedAndStopsTheStart) {
    std::vector<std::string> reports;
    core::common::ErrorLog::callback = [&](const std::string& text) { reports.push_back(text); };
    core::app::Application app;
    // One call lacks the view, the other the configurator; each gives its own report, and neither
    // registers a view.
    app.initialize(nullptr, core::app::ApplicationConfigurator::create<TestConfigurator>());
    app.initialize(std::make_shared<core::app::ApplicationView>(300, 300), nullptr);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports[0], HasSubstr("Application was initialized with empty params"));
    EXPECT_EQ(core::app::Application::view(), nullptr);

    // In debug mode the same mistake throws instead of only being reported.
    core::common::ErrorLog::debugMode = true;
    EXPECT_THROW(app.initialize(nullptr, nullptr), std::runtime_error);
}

// Needs no runtime or stage, so it runs without the fixture.
TEST(ApplicationConfigurator, ServesItselfAsScreenResolutionResolverAndKeepsItsRealizations) {
    auto configurator = core::app::ApplicationConfigurator::create<core::app::ApplicationConfigurator>();
    auto resolver = configurator->getRealization<core::app::IScreenResolutionResolver>();
    ASSERT_NE(resolver, nullptr);
    // The resolver comes back as an interface pointer; the cast leads back to the configurator to
    // show that they are one object.
    EXPECT_EQ(dynamic_cast<core::app::ApplicationConfigurator*>(resolver.get()), configurator.get());
    EXPECT_EQ(resolver->getAssetsSubFolderIndexForTextures(), 1);
    EXPECT_EQ(resolver->getTextureScaleX(), 1);
    EXPECT_EQ(resolver->getTextureScaleY(), 1);
    EXPECT_EQ(configurator->getRealizationProvider().get(),
              static_cast<core::IRealizationProvider*>(configurator.get()));

    EXPECT_TRUE(configurator->getApplicationModules().empty());
    ASSERT_NE(configurator->getModulesParameteres(), nullptr);
    // Two calls give the same object, so what one caller puts in is there for the next.
    EXPECT_EQ(configurator->getModulesParameteres(), configurator->getModulesParameteres());
    // The base class makes no game; a subclass has to override createGame, as TestConfigurator
    // does.
    EXPECT_EQ(configurator->createGame(nullptr), nullptr);

    auto first = std::make_shared<core::panels::panelManager::PanelManager>();
    auto second = std::make_shared<core::panels::panelManager::PanelManager>();
    configurator->addRealizationFor<core::panels::panelManager::IPanelManager>(first);
    configurator->addRealizationFor<core::panels::panelManager::IPanelManager>(second);
    // A second realization for the same interface replaces the first.
    EXPECT_EQ(configurator->getRealization<core::panels::panelManager::IPanelManager>(), second);
    EXPECT_FALSE(configurator->getRealizationByName("no.such::Name").has_value());
    // clear() removes the added realizations and also the configurator's own entry as resolver.
    configurator->clear();
    EXPECT_EQ(configurator->getRealization<core::panels::panelManager::IPanelManager>(), nullptr);
    EXPECT_EQ(configurator->getRealization<core::app::IScreenResolutionResolver>(), nullptr);
}

}  // namespace
}  // namespace testing_app

namespace testing_app {
namespace {

// A configurator with nothing registered. The base initialize() must run first, because it adds
// the panel manager; clearing before it would leave that one in place.
struct NoPanelsConfigurator : TestConfigurator {
    void initialize() override {
        TestConfigurator::initialize();
        clear();  // no realizations at all, the screen-resolution answer included
    }
};

TEST_F(StartupFixture, MissingPanelManagerIsReportedAndTheGameIsStillMade) {
    std::vector<std::string> reports;
    core::common::ErrorLog::callback = [&](const std::string& text) { reports.push_back(text); };
    runtime_->stage().setSize(480, 762);
    // Wired by hand because begin() would create a plain TestConfigurator, which does register a
    // panel manager.
    auto configurator = core::app::ApplicationConfigurator::create<NoPanelsConfigurator>();
    configurator_ = configurator;
    starter_ = std::make_shared<TestStarter>(configurator_);
    runtime_->stage().addChild(starter_);
    for (int i = 0; i < 20 && configurator_->gamesCreated == 0; ++i) frame(1);
    EXPECT_EQ(configurator_->gamesCreated, 1);
    // Exactly one report: the lack of a panel manager is named once and does not stop the start,
    // and the equally absent resolution resolver adds no report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("no IPanelManager"));
    EXPECT_EQ(game().starts, 1);
}

}  // namespace
}  // namespace testing_app
