#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/CommonContextParams.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/ui/guiSystem/GuiBuilder.hpp"
#include "core/ui/guiSystem/UIButton.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "services/crosspromo/panel/CrossPromoWidgetEvent.hpp"
#include "services/crosspromo/panel/FullScreenWithMenuWidgetPanel.hpp"
#include "services/crosspromo/panel/FullscreenWidgetPanel.hpp"
#include "services/crosspromo/panel/PopupWithMenuWidgetPanel.hpp"
#include "services/crosspromo/panel/PopupWithMenuWidgetParams.hpp"
#include "support/FakeTexture.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/ManualRuntime.hpp"
#include "support/RecordingSoundManager.hpp"
#include "support/UiContext.hpp"

namespace {

using platform::display::Event;
using platform::display::TouchPhase;
using services::crosspromo::manifest::WidgetButtonInfo;
using namespace services::crosspromo::panel;

constexpr const char* kLanding = "https://games.example.org/orvena";
constexpr const char* kPlayLanding = "https://store.example.org/orvena/play";

// A 600 x 800 card, its icon as hit area, a menu button and a close button laid out after the icon.
std::string cardLayout(const std::string& extra = "") {
    return R"(<ui><menu><menudata>
        <uiElement name="back" texture="xp_back" x="0" y="0" scaleX="1" scaleY="1"/>
        <uiElement name="icon" texture="xp_icon" x="172" y="200" scaleX="1" scaleY="1"/>
        <uiButton name="play" upSprite="xp_play" x="180" y="600" scaleX="1" scaleY="1"/>
        <uiButton name="close" upSprite="xp_close" x="520" y="16" scaleX="1" scaleY="1"/>)" +
           extra + "</menudata></menu></ui>";
}

// The panels as the manager opens them, on a stage of the given size; the test drives time and touches.
class WidgetWorld {
public:
    WidgetWorld(int width, int height) : stage(std::make_shared<platform::display::Stage>(width, height)) {
        for (const auto& [name, w, h] : std::vector<std::tuple<std::string, double, double>>{
                 {"xp_back", 600, 800}, {"xp_icon", 256, 256}, {"xp_play", 240, 80}, {"xp_close", 64, 64}})
            textures->singles[name] = display_test::FakeTexture::make(w, h);
        textures->regions["whiteSquare32"] = display_test::FakeTexture::make(32, 32);
        ui.add<core::assets::textureManager::ITextureManager>(textures);
        ui.add<core::sounds::ISoundManager>(sounds);
        ui.add<core::ui::guiSystem::IGuiBuilder>(std::make_shared<core::ui::guiSystem::GuiBuilder>(ui.context.get()));
        runtime.runtime->stage().setSize(width, height);
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.runtime->stage();
        ui.context->initialize(params);
        stage->addChild(root);
        panels = std::make_shared<core::panels::panelManager::PanelManager>(ui.context.get());
        panels->setDisplayContainer(root, width, height);
        panels->registerPanel<FullscreenWidgetPanel>(std::string(FullscreenWidgetPanel::PANEL_KEY));
        panels->registerPanel<FullScreenWithMenuWidgetPanel>(std::string(FullScreenWithMenuWidgetPanel::PANEL_KEY));
        panels->registerPanel<PopupWithMenuWidgetPanel>(std::string(PopupWithMenuWidgetPanel::PANEL_KEY));
    }

    template <class Panel, class Params>
    std::shared_ptr<Panel> open(std::string_view key, const std::string& layout, const std::string& landing = kLanding,
                                std::string closeName = "close", std::string hitName = "icon") {
        std::shared_ptr<Params> params;
        if constexpr (std::is_same_v<Params, FullScreenWidgetPanelParams>) {
            params = std::make_shared<Params>(layout, std::move(closeName), std::move(hitName), landing);
        } else {
            params = std::make_shared<Params>(
                layout, std::move(closeName), std::move(hitName), landing,
                std::vector<WidgetButtonInfo>{WidgetButtonInfo("play", kPlayLanding), WidgetButtonInfo("back", "x"),
                                              WidgetButtonInfo("missing", "y")});
        }
        auto panel = std::dynamic_pointer_cast<Panel>(panels->open(std::string(key), std::any(params)));
        if (panel) listen(*panel);
        return panel;
    }
    std::shared_ptr<PopupWithMenuWidgetPanel> openPopup(const std::string& layout = cardLayout(),
                                                        const std::string& landing = kLanding) {
        return open<PopupWithMenuWidgetPanel, PopupWithMenuWidgetParams>(PopupWithMenuWidgetPanel::PANEL_KEY, layout,
                                                                         landing);
    }

    // Records the panel's reports; a hit area ends the widget at once, as the manager does.
    void listen(platform::display::EventDispatcher& panel) {
        for (const auto type : {CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED,
                                CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED,
                                CrossPromoWidgetEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED})
            panel.addEventListener(type, [this](Event& e) {
                EXPECT_FALSE(e.bubbles());
                reports.push_back(e.type());
                if (const auto* info = e.dataAs<WidgetButtonInfo>()) reports.back() += " " + info->landingUrl();
                if (e.type() == CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED) {
                    panels->closeByName(std::string(PopupWithMenuWidgetPanel::PANEL_KEY));
                    panels->closeByName(std::string(FullscreenWidgetPanel::PANEL_KEY));
                    reports.push_back("closed, links opened: " + std::to_string(links().size()));
                }
            });
    }

    void advance(double seconds) {
        const auto steps = std::lround(seconds / 0.05);
        for (long i = 0; i < steps; ++i) ui.tweens->advanceTime(0.05);
    }
    void tapAt(double x, double y) {
        touches.enqueue(1, TouchPhase::Began, x, y);
        touches.advanceTime(1.0 / 60);
        touches.enqueue(1, TouchPhase::Ended, x, y);
        touches.advanceTime(1.0 / 60);
    }
    // A tap in the middle of a control of the panel, in stage coordinates.
    void tap(const platform::display::DisplayObject& control) {
        const auto bounds = control.getBounds(stage.get());
        tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    [[nodiscard]] const std::vector<std::string>& links() const {
        return dynamic_cast<platform::runtime::FakeSystemServices&>(runtime.runtime->system()).openedLinks;
    }

    ui_test::UiContext ui;
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    std::shared_ptr<testing_support::RecordingSoundManager> sounds =
        std::make_shared<testing_support::RecordingSoundManager>();
    testing_support::ManualRuntime runtime;
    std::shared_ptr<platform::display::Stage> stage;
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    platform::display::TouchProcessor touches{*stage};
    std::shared_ptr<core::panels::panelManager::PanelManager> panels;
    std::vector<std::string> reports;
};

const std::string kClosePressed(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
const std::string kHitPressed(CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED);
const std::string kMenuPressed(CrossPromoWidgetEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED);

TEST(PopupWidgetPanel, ContentKeepsItsAspectWithinTheStage) {
    struct Case {
        int stageWidth, stageHeight;
        double width, height, x, y;
    } cases[] = {
        {1000, 1600, 735, 980, 132.5, 310},    // the width cap, not 0.9 of the stage
        {480, 762, 432, 576, 24, 93},          // 0.9 of the stage width
        {1000, 1000, 712.5, 950, 143.75, 25},  // too tall at 735 wide: 0.95 of the height rules
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stageWidth) + " x " + std::to_string(c.stageHeight));
        WidgetWorld world(c.stageWidth, c.stageHeight);
        const auto popup = world.openPopup();
        ASSERT_NE(popup, nullptr);
        world.advance(1.5);
        const auto& content = *popup->content();
        EXPECT_NEAR(content.width(), c.width, 1e-9);
        EXPECT_NEAR(content.height(), c.height, 1e-9);
        EXPECT_DOUBLE_EQ(content.scaleX, content.scaleY);
        EXPECT_NEAR(content.x, c.x, 1e-9);
        EXPECT_NEAR(content.y, c.y, 1e-9);
        EXPECT_NEAR(popup->targetPosition().x, c.x, 1e-9);
        const auto& scrim = *popup->scrim();
        EXPECT_NEAR(scrim.width(), c.stageWidth * 1.05, 1e-9);
        EXPECT_NEAR(scrim.height(), c.stageHeight * 1.05, 1e-9);
    }
}

TEST(PopupWidgetPanel, SlidesInOverItsScrimAndArrivesAfterOneAndAHalfSeconds) {
    WidgetWorld world(480, 762);
    const auto popup = world.openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->layer(), core::panels::panelManager::IPanelManager::POPUP);
    EXPECT_EQ(world.sounds->played, std::vector<std::string>{"sfx_grid_slideIn"});
    const auto& scrim = popup->scrim();
    ASSERT_NE(scrim, nullptr);
    EXPECT_EQ(popup->getChildIndex(scrim.get()), 0);
    EXPECT_EQ(scrim->color(), 0x222222U);
    EXPECT_EQ(scrim->smoothing, platform::display::TextureSmoothing::None);
    EXPECT_DOUBLE_EQ(scrim->alpha, 0);
    EXPECT_DOUBLE_EQ(popup->content()->x, 480);

    world.advance(0.5);
    EXPECT_DOUBLE_EQ(scrim->alpha, 0.8);
    EXPECT_DOUBLE_EQ(popup->content()->x, 480);  // still waiting beyond the right edge
    world.advance(0.5);
    EXPECT_LT(popup->content()->x, 480);
    EXPECT_GT(popup->content()->x, 24);
    world.advance(0.45);
    EXPECT_GT(popup->content()->x, 24);
    world.advance(0.05);
    EXPECT_DOUBLE_EQ(popup->content()->x, 24);
    EXPECT_EQ(world.sounds->played.size(), 1U);
}

TEST(PopupWidgetPanel, HitAreaEndsTheWidgetAtOnceAndOpensTheLandingPageAfterwards) {
    WidgetWorld world(480, 762);
    const auto popup = world.openPopup();
    world.advance(1.5);
    const auto hit = popup->controls()->at("hitAreaButton");
    const auto icon = popup->controls()->at("icon");
    // Directly above its element, stretched over it.
    EXPECT_EQ(hit->parent()->getChildIndex(hit.get()), icon->parent()->getChildIndex(icon.get()) + 1);
    EXPECT_DOUBLE_EQ(hit->width(), icon->width());
    EXPECT_DOUBLE_EQ(hit->height(), icon->height());
    EXPECT_DOUBLE_EQ(hit->x, icon->x);
    EXPECT_DOUBLE_EQ(hit->y, icon->y);

    world.tap(*icon);
    EXPECT_EQ(world.reports, (std::vector<std::string>{kHitPressed, "closed, links opened: 0"}));
    EXPECT_EQ(world.links(), std::vector<std::string>{kLanding});
    EXPECT_TRUE(popup->isDisposed());
    EXPECT_FALSE(world.panels->getPanel(std::string(PopupWithMenuWidgetPanel::PANEL_KEY)).has_value());
}

TEST(PopupWidgetPanel, CloseButtonAfterTheHitAreaSlidesOutOnceThenReports) {
    WidgetWorld world(480, 762);
    const auto popup = world.openPopup();
    world.advance(1.5);
    world.tap(*popup->controls()->at("close"));
    EXPECT_TRUE(world.reports.empty());  // the slide-out runs first
    EXPECT_TRUE(popup->isClosing());
    world.advance(0.4);
    popup->closePopup();  // a second close while sliding out
    world.advance(0.35);
    EXPECT_TRUE(world.reports.empty());
    world.advance(0.1);
    EXPECT_EQ(world.reports, std::vector<std::string>{kClosePressed});
    EXPECT_NEAR(popup->content()->x, -2 * popup->content()->width(), 1e-6);
    EXPECT_DOUBLE_EQ(popup->scrim()->alpha, 0);
    world.advance(1);
    EXPECT_EQ(world.reports.size(), 1U);
    EXPECT_TRUE(world.links().empty());
}

TEST(PopupWidgetPanel, CloseButtonInsideTheHitAreaElementIsCovered) {
    WidgetWorld world(480, 762);
    const std::string layout = R"(<ui><menu><menudata>
        <uiElement name="back" texture="xp_back" x="0" y="0" scaleX="1" scaleY="1"/>
        <uiElement name="icon" x="100" y="100" scaleX="1" scaleY="1">
          <uiElement name="art" texture="xp_icon" x="0" y="0" scaleX="1" scaleY="1"/>
          <uiButton name="close" upSprite="xp_close" x="0" y="0" scaleX="1" scaleY="1"/>
        </uiElement></menudata></menu></ui>)";
    const auto popup = world.openPopup(layout);
    world.advance(1.5);
    world.tap(*popup->controls()->at("close"));
    ASSERT_FALSE(world.reports.empty());
    EXPECT_EQ(world.reports.front(), kHitPressed);
}

TEST(PopupWidgetPanel, MenuButtonReportsItsRecordAndOpensItsOwnPageWhileThePanelStays) {
    WidgetWorld world(480, 762);
    const auto popup = world.openPopup();
    world.advance(1.5);
    world.tap(*popup->controls()->at("play"));
    world.tap(*popup->controls()->at("play"));
    EXPECT_EQ(world.reports,
              (std::vector<std::string>{kMenuPressed + " " + kPlayLanding, kMenuPressed + " " + kPlayLanding}));
    EXPECT_EQ(world.links(), (std::vector<std::string>{kPlayLanding, kPlayLanding}));
    EXPECT_FALSE(popup->isDisposed());
}

TEST(PopupWidgetPanel, NothingRunsAfterTheManagerClosesItMidSlide) {
    WidgetWorld world(480, 762);
    const auto popup = world.openPopup();
    world.advance(1.5);
    popup->closePopup();
    world.advance(0.3);
    world.panels->closeByName(std::string(PopupWithMenuWidgetPanel::PANEL_KEY));
    EXPECT_TRUE(popup->isDisposed());
    world.advance(1);
    EXPECT_TRUE(world.reports.empty());
    popup->closePopup();
    world.advance(1);
    EXPECT_TRUE(world.reports.empty());
}

TEST(PopupWidgetPanel, AnEmptyLayoutStillOpensAndClosesThroughTheBackKey) {
    WidgetWorld world(480, 762);
    const auto popup = world.openPopup("<ui><menu>");
    ASSERT_NE(popup, nullptr);
    world.advance(1.5);
    EXPECT_TRUE(std::isfinite(popup->content()->x));
    EXPECT_DOUBLE_EQ(popup->content()->scaleX, 1);
    popup->closePopup();
    world.advance(1);
    EXPECT_EQ(world.reports, std::vector<std::string>{kClosePressed});
}

TEST(WidgetLandingPage, OnlyAbsoluteWebAddressesOpen) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://games.example.org/orvena?from=soliva", true},
        {"http://games.example.org/", true},
        {"HTTPS://Games.Example.org/x", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=org.example", false},
        {"ftp://games.example.org/", false},
        {"//games.example.org/x", false},
        {"/orvena", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"http:games.example.org", false},
        {"https://games.example.org/a b", false},
        {"https://games.example.org/\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WidgetWorld world(480, 762);
        const auto popup = world.openPopup(cardLayout(), c.url);
        world.advance(1.5);
        world.tap(*popup->controls()->at("icon"));
        EXPECT_EQ(world.reports.front(), kHitPressed);  // the widget ends either way
        EXPECT_EQ(world.links(), c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
}

TEST(FullscreenWidgetPanels, ShowTheLayoutAtItsOwnCoordinatesWithoutScrimSoundOrSlide) {
    WidgetWorld world(1000, 1600);
    const auto plain =
        world.open<FullscreenWidgetPanel, FullScreenWidgetPanelParams>(FullscreenWidgetPanel::PANEL_KEY, cardLayout());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->layer(), core::panels::panelManager::IPanelManager::PANEL);
    EXPECT_DOUBLE_EQ(plain->content()->x, 0);
    EXPECT_DOUBLE_EQ(plain->content()->scaleX, 1);
    EXPECT_DOUBLE_EQ(plain->content()->width(), 600);
    EXPECT_TRUE(world.sounds->played.empty());
    EXPECT_EQ(world.ui.tweens->activeCount(), 0U);
    world.tap(*plain->controls()->at("close"));
    world.tap(*plain->controls()->at("play"));  // no menu on the plain panel
    EXPECT_EQ(world.reports, std::vector<std::string>{kClosePressed});
    EXPECT_FALSE(plain->isDisposed());  // it never closes itself
    world.panels->closeByName(std::string(FullscreenWidgetPanel::PANEL_KEY));

    const auto menu = world.open<FullScreenWithMenuWidgetPanel, FullScreenWithMenuWidgetParams>(
        FullScreenWithMenuWidgetPanel::PANEL_KEY, cardLayout());
    ASSERT_NE(menu, nullptr);
    world.reports.clear();
    world.tap(*menu->controls()->at("play"));
    world.tapAt(10, 780);  // on "back", an image named in the menu list: no button
    world.tap(*menu->controls()->at("close"));
    EXPECT_EQ(world.reports, (std::vector<std::string>{kMenuPressed + " " + kPlayLanding, kClosePressed}));
    EXPECT_EQ(world.links(), std::vector<std::string>{kPlayLanding});
}

TEST(FullscreenWidgetPanels, MissingOrWrongNamesLeaveThosePartsInert) {
    WidgetWorld world(480, 762);
    const auto panel = world.open<FullscreenWidgetPanel, FullScreenWidgetPanelParams>(
        FullscreenWidgetPanel::PANEL_KEY, cardLayout(), kLanding, "back", "nothing");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->controls()->count("hitAreaButton"), 0U);
    world.tap(*panel->controls()->at("back"));
    world.tap(*panel->controls()->at("icon"));
    EXPECT_TRUE(world.reports.empty());
    EXPECT_TRUE(world.links().empty());

    // A layout that does not parse still opens an empty widget.
    const auto broken =
        world.open<FullscreenWidgetPanel, FullScreenWidgetPanelParams>(FullscreenWidgetPanel::PANEL_KEY, "<ui><menu>");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->controls()->empty());
}

}  // namespace
