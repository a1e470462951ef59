/*
 * Tests how panels and popups take their scale from the current PanelGeometry, and how a popup
 * builds, fades, reports, resizes and ends. Geometry is a process-wide setting, so a test sets it
 * before opening a panel and the fixture resets it afterwards. The popup tests open a FramedPopup
 * through a PanelManager and move time by hand through the tween engine, which makes fades exact.
 * Backing counts the calls that reach it, the fixture counts the reports, and a recording sound
 * manager keeps the names of the sounds played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/panels/BasePopup.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "platform/display/Stage.hpp"
#include "support/RecordingSoundManager.hpp"
#include "support/UiContext.hpp"

namespace {

using core::panels::BaseGamePanel;
using core::panels::BasePopup;
using core::panels::PanelGeometry;
using core::panels::panelManager::PanelManager;
using platform::display::Event;

// Three layers let the scale test tell the first layer, which covers the stage, from the later
// ones, which fit the content.
class ThreeLayers : public BaseGamePanel {
public:
    using BaseGamePanel::BaseGamePanel;

protected:
    [[nodiscard]] int numLayers() const override { return 3; }
};

// Stands in for the art behind a popup and counts the calls the popup passes on, so a test can
// tell a call made once from one missed or repeated.
class Backing : public core::panels::PopupBackingBase {
public:
    Backing() { addChild(std::make_shared<platform::display::Quad>(300, 200)); }
    void appear() override { ++appears; }
    void disappear() override { ++disappears; }
    void destroy() override { ++releases; }
    int appears = 0;
    int disappears = 0;
    int releases = 0;
};

class FramedPopup : public BasePopup {
public:
    using BasePopup::BasePopup;
    std::shared_ptr<Backing> backing = std::make_shared<Backing>();

protected:
    // The base call has to come first, because it is what gives popupContainer_ something to add
    // the backing to. Setting back_ is what lets the popup forward its appear, disappear and
    // destroy calls to the counters.
    void buildElements() override {
        BasePopup::buildElements();
        back_ = backing;
        popupContainer_->addChild(back_);
    }
};

// Resets the shared geometry after each test. A base destructor runs after the members of the
// derived fixture are gone, so the popups of a test still see its own geometry while they are torn
// down.
struct Geometry : ::testing::Test {
    ~Geometry() override { PanelGeometry::setCurrent({}); }
};

TEST_F(Geometry, LayerScalesCoverTheBackgroundAndFitTheContent) {
    struct Case {
        double w, h, background, content, contentW, contentH;
    };
    // The base picture is 480 x 762. The background takes the larger of w/480 and h/762, the
    // content the smaller. For 540 x 960 these are 1.125 and about 1.26, so the background scales
    // by 960/762 and the content area is 540/1.125 = 480 wide and 960/1.125 = 853.3 high. At 960 x
    // 1524 both ratios are 2.
    const std::vector<Case> cases = {
        {960, 1524, 2, 2, 480, 762},
        {540, 960, 960.0 / 762, 1.125, 480, 960 / 1.125},
        {600, 800, 1.25, 800.0 / 762, 600 / (800.0 / 762), 762},
        {1080, 1920, 1920.0 / 762, 2.25, 480, 1920 / 2.25},
    };
    for (const auto& c : cases) {
        PanelGeometry::setCurrent(PanelGeometry::forStage(c.w, c.h));
        ui_test::UiContext ui;
        PanelManager manager(ui.context.get());
        manager.registerPanel<ThreeLayers>("S");
        auto panel = std::dynamic_pointer_cast<ThreeLayers>(manager.open("S"));
        ASSERT_EQ(panel->layers().size(), 3u);
        EXPECT_DOUBLE_EQ(panel->layers()[0]->scaleX, c.background) << c.w;
        EXPECT_DOUBLE_EQ(panel->layers()[0]->scaleY, c.background) << c.w;
        for (std::size_t i = 1; i < 3; ++i) EXPECT_DOUBLE_EQ(panel->layers()[i]->scaleY, c.content) << c.w;
        const auto& g = PanelGeometry::current();
        EXPECT_NEAR(g.contentDimensions.x, c.contentW, 1e-9);
        EXPECT_NEAR(g.contentDimensions.y, c.contentH, 1e-9);
        // The background area is covered by a 480 x 762 picture.
        EXPECT_LE(g.backgroundDimensions.x, 480 + 1e-9);
        EXPECT_LE(g.backgroundDimensions.y, 762 + 1e-9);
    }
}

class Popups : public Geometry {
protected:
    // The geometry is set before any popup opens, since layers and scrim are sized from it. The
    // root goes on the stage and is then handed to the manager with the same 540 x 960 size.
    Popups() {
        PanelGeometry::setCurrent(PanelGeometry::forStage(540, 960));
        ui.add<core::sounds::ISoundManager>(sounds);
        manager.registerPanel<FramedPopup>("P");
        stage->addChild(root);
        manager.setDisplayContainer(root, 540, 960);
    }
    std::shared_ptr<FramedPopup> openPopup() {
        auto popup = std::dynamic_pointer_cast<FramedPopup>(manager.open("P"));
        // The listener holds a raw pointer: a shared one would let the popup own itself through
        // its own listener and never be freed.
        popup->addEventListener(BasePopup::POPUP_DISAPPEAR_COMPLETE, [this, raw = popup.get()](Event& e) {
            ++reports;
            const auto* data = e.dataAs<BasePopup::DisappearReport>();
            EXPECT_TRUE(data != nullptr && data->popup.get() == raw);
            EXPECT_FALSE(e.bubbles());
        });
        return popup;
    }
    void advance(double seconds) { ui.tweens->advanceTime(seconds); }

    // Declared before the manager, which takes the context from it in its own initializer and is
    // destroyed first.
    ui_test::UiContext ui;
    PanelManager manager{ui.context.get()};
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(540, 960);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<testing_support::RecordingSoundManager> sounds =
        std::make_shared<testing_support::RecordingSoundManager>();
    int reports = 0;
};

TEST_F(Popups, OpenBuildsScrimAndContainerAndFadesTheScrimIn) {
    auto popup = openPopup();
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"sfx_popup_appear"}));
    EXPECT_EQ(popup->backing->appears, 1);
    const auto& scrim = *popup->scrim();
    EXPECT_DOUBLE_EQ(scrim.alpha, 0);
    EXPECT_EQ(scrim.color(), 0x222222u);
    EXPECT_TRUE(scrim.touchable);
    const auto& g = PanelGeometry::current();
    EXPECT_NEAR(scrim.width(), g.scrimDimensions.x, 1e-9);
    EXPECT_NEAR(scrim.height(), g.scrimDimensions.y, 1e-9);
    EXPECT_DOUBLE_EQ(popup->popupContainer()->x, g.contentDimensions.x / 2);
    EXPECT_DOUBLE_EQ(popup->popupContainer()->y, g.contentDimensions.y / 2);
    EXPECT_EQ(popup->parent(), manager.layerSprite(PanelManager::PANEL).get());
    // Spread over 0.5 s, a linear fade to 0.8 would stand at 0.32 here, while the quadratic
    // ease-out gives 0.8 * (1 - 0.6 * 0.6) = 0.512.
    advance(0.2);
    EXPECT_GT(scrim.alpha, 0.4);  // quadratic ease-out runs ahead of linear
    EXPECT_LT(scrim.alpha, 0.8);
    advance(0.3);
    EXPECT_DOUBLE_EQ(scrim.alpha, 0.8);
}

TEST_F(Popups, DisappearReportsOnceOnThePopupAfterTheLastCall) {
    auto popup = openPopup();
    advance(0.5);
    int busReports = 0;
    // The root is the container the manager shows its panels in, so a bubbling event would be
    // counted here.
    root->addEventListener(BasePopup::POPUP_DISAPPEAR_COMPLETE, [&](Event&) { ++busReports; });
    popup->disappear();
    EXPECT_EQ(popup->backing->disappears, 1);
    advance(0.1);
    popup->disappear();  // replaces the first fade
    // This is 0.45 s after the first call but 0.35 s after the second. Silence now and a report
    // 0.06 s later show that the time counts from the last call.
    advance(0.35);
    EXPECT_EQ(reports, 0);
    advance(0.06);
    EXPECT_EQ(reports, 1);
    EXPECT_DOUBLE_EQ(popup->scrim()->alpha, 0);
    advance(1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(busReports, 0);  // it does not bubble
}

TEST_F(Popups, DisappearDuringTheFadeInStartsFromTheCurrentAlpha) {
    auto popup = openPopup();
    advance(0.1);
    // The alpha is still short of 0.8 here. A fade-out that began at the full value would jump up
    // first and fail the next comparison.
    const double reached = popup->scrim()->alpha;
    popup->disappear();
    advance(0.01);
    EXPECT_LT(popup->scrim()->alpha, reached);
    advance(0.4);
    EXPECT_EQ(reports, 1);
}

TEST_F(Popups, ClosedOrDestroyedMidFadeNeverReports) {
    auto closed = openPopup();
    closed->disappear();
    advance(0.2);
    // The test keeps its own pointer to the closed popup, so the object outlives the close and a
    // late report would still be counted.
    manager.close(closed);  // disposed by the manager mid-fade
    EXPECT_EQ(closed->backing->releases, 1);
    auto destroyed = openPopup();
    destroyed->disappear();
    advance(0.2);
    auto backing = destroyed->backing;
    destroyed->destroy();
    EXPECT_EQ(backing->releases, 1);
    EXPECT_EQ(destroyed->scrim(), nullptr);
    advance(1);
    EXPECT_EQ(reports, 0);
    closed->disappear();  // a disposed popup starts nothing
    advance(1);
    EXPECT_EQ(reports, 0);
}

TEST_F(Popups, ResizeRescalesLayersAndRecentres) {
    auto popup = openPopup();
    // The new geometry must be in place before the handler runs, because the handler is given no
    // size.
    PanelGeometry::setCurrent(PanelGeometry::forStage(600, 800));
    popup->resizeStageHandler();
    const auto& g = PanelGeometry::current();
    EXPECT_DOUBLE_EQ(popup->layers()[0]->scaleX, 1.25);
    EXPECT_DOUBLE_EQ(popup->layers()[1]->scaleX, 800.0 / 762);
    EXPECT_DOUBLE_EQ(popup->popupContainer()->x, g.contentDimensions.x / 2);
    EXPECT_NEAR(popup->scrim()->width(), g.scrimDimensions.x, 1e-9);
}

TEST_F(Popups, WithoutATweenEngineTheFadesEndAtOnce) {
    // Cleared before the popup opens, so the fade-in also has no engine. Both end values are
    // reached without any call to advance.
    ui.provider->clear();
    auto popup = openPopup();
    EXPECT_DOUBLE_EQ(popup->scrim()->alpha, 0.8);
    popup->disappear();
    EXPECT_EQ(reports, 1);
}

}  // namespace
