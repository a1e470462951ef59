// The game's screen and popup bases: the locator (and for popups the analytics manager) is there before the
// screen builds, and a popup's disappear report is the game's flow event carrying the popup.
#include <gtest/gtest.h>

#include <memory>

#include "core/panels/PanelGeometry.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "platform/display/Stage.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/GamePopup.hpp"
#include "puzzle/screens/GameScreen.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "support/RecordingSoundManager.hpp"
#include "support/UiContext.hpp"

namespace {

using core::panels::BasePopup;
using puzzle::locator::CommonManagers;

// Takes a snapshot of the services while the popup builds, because checking after open() returns
// could not tell whether they arrived in time for buildElements().
class Card : public puzzle::screens::GamePopup {
public:
    using GamePopup::GamePopup;
    CommonManagers* seenContext = nullptr;
    bool sawAnalytics = false;
    bool sawSounds = false;
    // True while even one of the three is still held, so expecting false after destroy() demands
    // that all of them were dropped.
    [[nodiscard]] bool holdsServices() const { return gameContext_ != nullptr || analyticsManager_ || soundManager_; }

protected:
    void buildElements() override {
        GamePopup::buildElements();
        seenContext = gameContext_;
        sawAnalytics = analyticsManager_ != nullptr;
        sawSounds = soundManager_ != nullptr;
    }
};

// The screen counterpart of Card: it takes its snapshot in loadAssets() and exposes the held
// locator so that a test can see it cleared.
class Backdrop : public puzzle::screens::GameScreen<core::panels::BaseGamePanel> {
public:
    using GameScreen::GameScreen;
    CommonManagers* seenContext = nullptr;
    [[nodiscard]] CommonManagers* heldContext() const { return gameContext_; }

protected:
    void loadAssets() override {
        GameScreen::loadAssets();
        seenContext = gameContext_;
    }
};

class GamePopups : public ::testing::Test {
protected:
    GamePopups() {
        // The locator instance is shared by the whole process, so it is cleared before each test
        // and again after it; otherwise one test's locator could show up in the next.
        CommonManagers::resetInstance();
        locator = std::make_unique<CommonManagers>();
        locator->setAnalyticsManager(analytics);
        ui.add<core::sounds::ISoundManager>(sounds);
        // The geometry is also shared state. It is set before any panel opens and put back to its
        // default in the destructor.
        core::panels::PanelGeometry::setCurrent(core::panels::PanelGeometry::forStage(480, 762));
        manager.registerPanel<Card>("card");
        manager.registerPanel<Backdrop>("backdrop");
        stage->addChild(root);
        manager.setDisplayContainer(root, 480, 762);
    }
    ~GamePopups() override {
        core::panels::PanelGeometry::setCurrent({});
        locator.reset();
        CommonManagers::resetInstance();
    }

    std::shared_ptr<services::analytics::EmptyAnalyticsManager> analytics =
        std::make_shared<services::analytics::EmptyAnalyticsManager>();
    std::shared_ptr<testing_support::RecordingSoundManager> sounds =
        std::make_shared<testing_support::RecordingSoundManager>();
    std::unique_ptr<CommonManagers> locator;
    ui_test::UiContext ui;
    // Members are initialised in declaration order, so ui must stay above the manager, whose
    // initialiser reads ui.context.
    core::panels::panelManager::PanelManager manager{ui.context.get()};
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(480, 762);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
};

TEST_F(GamePopups, BuildWithTheLocatorItsAnalyticsAndTheSounds) {
    auto card = std::dynamic_pointer_cast<Card>(manager.open("card"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->seenContext, locator.get());
    EXPECT_TRUE(card->sawAnalytics);
    EXPECT_TRUE(card->sawSounds);
    // Comparing the whole list also proves that opening plays nothing besides this one sound.
    EXPECT_EQ(sounds->played, std::vector<std::string>{"sfx_popup_appear"});
    card->destroy();
    EXPECT_FALSE(card->holdsServices()) << "forgotten on destroy";
}

TEST_F(GamePopups, AScreenBuildsWithTheLocatorAndForgetsItOnDestroy) {
    auto screen = std::dynamic_pointer_cast<Backdrop>(manager.open("backdrop"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->seenContext, locator.get());
    EXPECT_EQ(screen->layers().size(), 2u);
    screen->destroy();
    EXPECT_EQ(screen->heldContext(), nullptr);
}

TEST_F(GamePopups, TheDisappearReportIsTheFlowEventWithThePopup) {
    auto card = std::dynamic_pointer_cast<Card>(manager.open("card"));
    int reports = 0;
    // Both listeners are added before disappear(), and the lambda holds card and reports by
    // reference, so these locals must live until the tweens have run.
    card->addEventListener(BasePopup::POPUP_DISAPPEAR_COMPLETE, [&](platform::display::Event& e) {
        ++reports;
        EXPECT_NE(dynamic_cast<puzzle::events::GameFlowEvent*>(&e), nullptr);
        // The listener was registered under the base popup's name and the event carries the flow
        // event's name, so the two constants have to match for this to be reached.
        EXPECT_EQ(e.type(), puzzle::events::GameFlowEvent::POPUP_DISAPPEAR_COMPLETE);
        EXPECT_FALSE(e.bubbles());
        const auto* report = e.dataAs<BasePopup::DisappearReport>();
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->popup, card);
    });
    int onTheRoot = 0;
    // The root is the container the popup is shown in, so a bubbling report would be counted here
    // too; the count must stay at 0.
    root->addEventListener(BasePopup::POPUP_DISAPPEAR_COMPLETE, [&](platform::display::Event&) { ++onTheRoot; });
    card->disappear();
    // The report waits for the disappear animation, so the tweens are advanced by hand; the
    // animation has to end within 0.41 s.
    ui.tweens->advanceTime(0.41);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(onTheRoot, 0);
}

TEST_F(GamePopups, WithoutALocatorThePopupStillBuildsAndReports) {
    // The fixture has already made a locator, so it is taken away before the popup opens. The
    // fixture's destructor repeats both calls, which is harmless on an empty pointer.
    locator.reset();
    CommonManagers::resetInstance();
    auto card = std::dynamic_pointer_cast<Card>(manager.open("card"));
    EXPECT_EQ(card->seenContext, nullptr);
    EXPECT_FALSE(card->sawAnalytics);
    int reports = 0;
    card->addEventListener(BasePopup::POPUP_DISAPPEAR_COMPLETE, [&](platform::display::Event&) { ++reports; });
    card->disappear();
    ui.tweens->advanceTime(0.41);
    EXPECT_EQ(reports, 1);
}

}  // namespace
