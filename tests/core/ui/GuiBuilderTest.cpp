/*
 * Builds small XML layouts against a fake texture manager and checks the controls that result. A
 * layout goes through the builder into a fresh root sprite and comes back as a dictionary from
 * name to control, in which get() looks up entries by type. The builder skips what it cannot use
 * instead of failing, so many checks compare which names were built. Other tests pin the limits on
 * depth, element count and log lines, the scaling and rounding of positions, and the choice
 * between button kinds. The last one runs the module that hands out the builder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/ui/guiSystem/GuiBuilder.hpp"
#include "core/ui/guiSystem/GuiModule.hpp"
#include "core/ui/guiSystem/UIButton.hpp"
#include "core/ui/guiSystem/UIImage.hpp"
#include "core/ui/guiSystem/UIText.hpp"
#include "core/ui/guiSystem/button/UICustomButton.hpp"
#include "support/FakeTexture.hpp"
#include "platform/trace/Trace.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/UiContext.hpp"

namespace {

using core::ui::guiSystem::Control;
using core::ui::guiSystem::GuiBuilder;
using core::ui::guiSystem::TreeDictionary;
using core::ui::guiSystem::UIButton;
using core::ui::guiSystem::UIImage;
using core::ui::guiSystem::UIText;
using core::ui::guiSystem::button::UICustomButton;
using display_test::FakeTexture;

class Layouts : public ::testing::Test {
protected:
    // The texture sizes matter to the scale checks: dot is a 1-unit picture and the others are
    // larger. Regions and singles are two separate places where a texture name can be found.
    Layouts() {
        textures->regions["dot"] = FakeTexture::make(1, 1);
        textures->regions["panel"] = FakeTexture::make(50, 40);
        textures->regions["btn"] = FakeTexture::make(60, 30);
        textures->regions["btnDown"] = FakeTexture::make(60, 30);
        textures->singles["single"] = FakeTexture::make(10, 10);
        ui.add<core::assets::textureManager::ITextureManager>(textures);
    }
    std::shared_ptr<TreeDictionary> build(const std::string& xml, double scale = 1) {
        root = std::make_shared<platform::display::Sprite>();
        return builder.buildUIFromText(xml, *root, nullptr, scale);
    }
    template <class T>
    std::shared_ptr<T> get(const TreeDictionary& d, const std::string& name) {
        // A missing name and a control of another type both give null.
        const auto it = d.find(name);
        return it == d.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    ui_test::UiContext ui;
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    // The comma expression registers the texture manager before the builder is made. Member
    // initialisers run ahead of the constructor body, so the add() there comes after the builder
    // exists. The context and the textures must stay declared above this member.
    GuiBuilder builder{(ui.add<core::assets::textureManager::ITextureManager>(textures), ui.context.get())};
    std::shared_ptr<platform::display::Sprite> root;
};

TEST_F(Layouts, TableOfSmallLayouts) {
    struct Case {
        std::string name;
        std::string xml;
        std::vector<std::string> built;  // dictionary keys
        std::size_t rootChildren;
    };
    const std::vector<Case> cases = {
        {"two menus build in document order",
         R"(<ui><menu><menudata><uiElement name="a" texture="panel" scaleX="1" scaleY="1"/></menudata></menu>
              <menu><menudata><uiElement name="b" scaleX="1" scaleY="1"/></menudata></menu></ui>)",
         {"a", "b"},
         2},
        {"unknown element skipped with its children",
         R"(<ui><menu><menudata><video name="v"><uiElement name="inner"/></video><uiElement name="ok"/></menudata></menu></ui>)",
         {"ok"},
         1},
        {"missing texture skips the picture", R"(<uiElement name="p" texture="nothing"/>)", {}, 0},
        {"texture names are names, never paths", R"(<uiElement name="p" texture="../../etc/passwd"/>)", {}, 0},
        {"bad align skips the text", R"(<textField name="t" width="10" height="10" align="middle"/>)", {}, 0},
        {"missing up sprite skips the button", R"(<uiButton name="b" text="x"/>)", {}, 0},
        {"a layout that does not parse builds nothing", R"(<ui><menu>)", {}, 0},
        {"the same name twice keeps the later",
         R"(<uiElement name="n"><uiElement name="n" texture="panel"/></uiElement>)",
         {"n"},
         1},
        {"a single texture wins over an atlas region",
         R"(<uiElement name="s" texture="single" scaleX="1" scaleY="1"/>)",
         {"s"},
         1},
    };
    for (const auto& c : cases) {
        const auto d = build(c.xml);
        std::vector<std::string> keys;
        for (const auto& [k, v] : *d) keys.push_back(k);
        EXPECT_EQ(keys, c.built) << c.name;
        EXPECT_EQ(root->numChildren(), c.rootChildren) << c.name;
    }
    const auto d = build(R"(<uiElement name="n"><uiElement name="n" texture="panel"/></uiElement>)");
    // The inner element has a texture and the outer one has none, so a UIImage under the name
    // shows that the later one was kept.
    EXPECT_NE(get<UIImage>(*d, "n"), nullptr);
}

TEST_F(Layouts, HostileLayoutsAreBounded) {
    std::string deep;
    // The names differ, so the dictionary size is the number of elements built: levels 0 to
    // MAX_DEPTH, one more than the limit, with the deeper ones left out.
    for (int i = 0; i < 200; ++i) deep += "<uiElement name=\"d" + std::to_string(i) + "\">";
    for (int i = 0; i < 200; ++i) deep += "</uiElement>";
    const auto d = build(deep);
    EXPECT_EQ(d->size(), GuiBuilder::MAX_DEPTH + 1);

    std::string wide = "<ui><menu><menudata>";
    for (int i = 0; i < 10000; ++i) wide += "<uiElement name=\"w" + std::to_string(i) + "\"/>";
    wide += "</menudata></menu></ui>";
    EXPECT_LT(build(wide)->size(), GuiBuilder::MAX_ELEMENTS);

    // Starts here so that warnings from the earlier builds are not counted. One line beyond the
    // limit is allowed.
    platform::trace::TraceCapture trace;
    std::string noisy = "<ui><menu><menudata>";
    for (int i = 0; i < 500; ++i) noisy += "<junk/>";
    noisy += "</menudata></menu></ui>";
    (void)build(noisy);
    EXPECT_LE(trace.lines().size(), GuiBuilder::MAX_LOG_LINES + 1);

    // 1e400 overflows a double, and nan and inf are not finite; the position and rotation become 0
    // instead of carrying such values into the geometry.
    const auto odd = build(R"(<uiElement name="x" x="1e400" y="nan" rotation="inf" scaleX="abc" scaleY="-"/>)");
    const auto x = get<Control>(*odd, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->x, 0);
    EXPECT_EQ(x->y, 0);
    EXPECT_EQ(x->rotation, 0);
}

TEST_F(Layouts, PlacingPictures) {
    // At scale 2 a 1-unit picture with scaleX 100 is 200 wide; a 50-unit one with scaleX 1 stays 50.
    auto d = build(R"(<ui><menu><menudata>
        <uiElement name="dot" texture="dot" x="10.6" y="3" scaleX="100" scaleY="2"/>
        <uiElement name="panel" texture="panel" scaleX="1" scaleY="1"/>
        <uiElement name="group" scaleX="2" scaleY="2"><uiElement name="child" texture="panel" x="5" scaleX="1" scaleY="1"/></uiElement>
      </menudata></menu></ui>)",
                   2);
    const auto dot = get<UIImage>(*d, "dot");
    // The 1-unit picture takes the layout scale into its size: 1 * 100 * 2 is 200 wide and 1 * 2 *
    // 2 is 4 high.
    EXPECT_DOUBLE_EQ(dot->width(), 200);
    EXPECT_DOUBLE_EQ(dot->height(), 4);
    EXPECT_DOUBLE_EQ(dot->x, 21.2);
    EXPECT_DOUBLE_EQ(get<UIImage>(*d, "panel")->width(), 50);
    const auto group = get<Control>(*d, "group");
    EXPECT_DOUBLE_EQ(group->scaleX, 1);  // no picture: keeps scale 1
    EXPECT_EQ(get<Control>(*d, "child")->parent(), group.get());
    // The child's 5 becomes 10 from the layout scale alone; the group's scaleX of 2 is dropped and
    // would otherwise stretch the child as well.
    EXPECT_DOUBLE_EQ(get<Control>(*d, "child")->x, 10);
    // At scale 1 positions are truncated.
    d = build(R"(<uiElement name="p" texture="panel" x="10.6" y="-3.7" scaleX="1" scaleY="1"/>)");
    EXPECT_DOUBLE_EQ(get<Control>(*d, "p")->x, 10);
    // Cut off toward zero: -3.7 becomes -3, where rounding down would give -4.
    EXPECT_DOUBLE_EQ(get<Control>(*d, "p")->y, -3);
}

TEST_F(Layouts, PlacingTextFields) {
    const auto d = build(R"(<ui><menu><menudata>
        <textField name="flat" x="10" y="20" width="101" height="30" rotation="0" align="center" text="Hi" font="f" size="20" color="0xFF0000" scaleX="2" scaleY="1"/>
        <textField name="turned" x="10" y="20" width="101" height="30" align="left" text="Hi" color="255" scaleX="1" scaleY="1"/>
      </menudata></menu></ui>)",
                         2);
    const auto flat = get<UIText>(*d, "flat");
    EXPECT_DOUBLE_EQ(flat->x, 121);  // integer part of 2 * (10 + 50.5)
    // 2 * (20 + 15): half the height is added, as half the width is for x.
    EXPECT_DOUBLE_EQ(flat->y, 70);
    EXPECT_DOUBLE_EQ(flat->textfield()->scaleX, 2);
    EXPECT_EQ(flat->format().color, 0xFF0000u);
    EXPECT_EQ(flat->text(), "Hi");
    const auto turned = get<UIText>(*d, "turned");
    // This field keeps its corner, 2 * 10, and carries half its width as a negative pivot instead.
    // Between them the two fields show both colour notations, 0x with hex digits and plain
    // decimal.
    EXPECT_DOUBLE_EQ(turned->x, 20);
    EXPECT_DOUBLE_EQ(turned->pivotX, -50.5);
    EXPECT_EQ(turned->format().color, 255u);
}

TEST_F(Layouts, Buttons) {
    const auto d = build(R"(<ui><menu><menudata>
        <uiButton name="same" upSprite="btn" downSprite="btn" x="3.9" y="4" scaleX="1" scaleY="1" text="OK"/>
        <uiButton name="two" upSprite="btn" downSprite="btnDown" hoverSprite="btnDown" scaleX="1" scaleY="1"/>
        <uiButton name="custom" upSprite="" text="Go" scaleX="1" scaleY="1">
          <upState><uiElement name="insideUp" texture="panel" scaleX="1" scaleY="1"/></upState>
          <downState><uiElement name="insideDown" texture="panel" scaleX="1" scaleY="1"/></downState>
        </uiButton>
      </menudata></menu></ui>)");
    const auto same = get<UIButton>(*d, "same");
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->button()->downState(), same->button()->upState());  // no down texture: shrinks to 0.9
    EXPECT_DOUBLE_EQ(same->button()->scaleWhenDown, 0.9);
    EXPECT_DOUBLE_EQ(same->x, 3);
    EXPECT_EQ(same->text(), "OK");
    const auto two = get<UIButton>(*d, "two");
    EXPECT_EQ(two->button()->downState(), textures->regions["btnDown"]);
    EXPECT_EQ(two->button()->overState(), textures->regions["btnDown"]);  // hover equal to down: none given
    // The state elements make this a UICustomButton although upSprite is empty; a button with
    // neither a sprite nor states is skipped.
    const auto custom = get<UICustomButton>(*d, "custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->text(), "Go");
    // Controls inside the state elements stay out of the dictionary, so a lookup by name does not
    // find them.
    EXPECT_EQ(d->count("insideUp"), 0u);
    EXPECT_EQ(d->count("insideDown"), 0u);
    EXPECT_NE(custom->downState(), custom->upState());
}

TEST_F(Layouts, EmptyLayoutReturnsTheGivenDictionary) {
    auto given = std::make_shared<TreeDictionary>();
    platform::display::Sprite target;
    // An empty node is no error: the given dictionary comes back as the same object, and a new one
    // is made when none is given.
    EXPECT_EQ(builder.buildUI(pugi::xml_node(), target, given), given);
    EXPECT_NE(builder.buildUI(pugi::xml_node(), target), nullptr);
}

TEST(GuiModule, ServesTheBuilder) {
    ui_test::UiContext ui;
    core::ui::guiSystem::GuiModule module;
    EXPECT_EQ(module.getModuleInfo()->getName(), "GUI MODULE");
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.3");
    EXPECT_EQ(module.getModuleInfo()->getDependencies(), (std::vector<std::string>{"EventBusModule"}));
    int reports = 0;
    // Subscribed before initialize(), because the report goes out during that call.
    module.addEventListener("event.modules.moduleInitialized", [&](platform::events::Event&) { ++reports; });
    module.initialize(*ui.context, nullptr);
    EXPECT_EQ(reports, 1);
    const auto served = module.getRealization(core::ui::guiSystem::GuiModule::INTERFACE_GUI_BUILDER);
    // any_cast needs the exact stored type, so the module must store a shared pointer to the
    // interface and not to the builder class; otherwise the cast throws.
    EXPECT_NE(std::any_cast<std::shared_ptr<core::ui::guiSystem::IGuiBuilder>>(served), nullptr);
    module.destroy();
    // After destroy() the module returns an empty any instead of the builder.
    EXPECT_FALSE(module.getRealization(core::ui::guiSystem::GuiModule::INTERFACE_GUI_BUILDER).has_value());
}

}  // namespace
