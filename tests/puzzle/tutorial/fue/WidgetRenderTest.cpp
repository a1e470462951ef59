// The two widgets drawn headless with the build's atlas and fonts and the shipped English texts: the counter with
// a count and with its release line, the mini-mama goal before and after its switch.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "WidgetWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/tutorial/fue/FUEMiniMamaUI.hpp"
#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"
#include "support/AssetRoot.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace fue_test {
namespace {

using assets_test::AssetRoot;
using puzzle::tutorial::fue::FUEMiniMamaUI;
using puzzle::tutorial::fue::FUETilesMovedUI;

// Compares drawn widgets with golden images. RenderWorld fills the widget world with atlas
// textures, bitmap fonts and localized texts; each test then builds a widget on the world's
// parent, runs the tweens and draws that parent once. The font registry is shared by the whole
// program, so the destructor empties it, and because its body runs before the members go, the
// fonts are released while the canvas still exists.
class RenderWorld {
public:
    RenderWorld() {
        const auto atlas = AssetRoot::gameAtlas(canvas.context());
        for (const auto& name : atlas->getNames()) world.data.textures->regions[name] = atlas->getTexture(name);
        for (const auto& face : assets_test::kGothamFaces)
            core::ui::text::VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
                atlas, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/" + face + ".xml"))));
        pugi::xml_document texts;
        const std::string file = AssetRoot::sourcePath("assets/data/locale/en-US/localization.xml");
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. With a missing file the document stays empty and the loop below adds
        // nothing.
        EXPECT_TRUE(texts.load_file(file.c_str())) << file;
        // Matches keyed elements directly under Texts, whatever the root is called. An entry with
        // a key that WidgetWorld already filled replaces that text.
        for (const auto& found : texts.select_nodes("/*/Texts/*[@key]"))
            world.data.texts->texts[found.node().attribute("key").value()] = found.node().child_value();
    }
    ~RenderWorld() { core::ui::text::VelTextField::clearRegistry(); }
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    void draw() { canvas.draw(*world.parent, 0x222222); }

    // Declared before world, so the canvas is built first and destroyed last.
    render_test::Canvas canvas{480, 240};
    WidgetWorld world;
};

TEST(WidgetRender, TheTilesMovedCounter) {
    struct Case {
        int count;
        const char* golden;
    };
    for (const Case& c : {Case{3, "fue_tiles_moved_count"}, Case{0, "fue_tiles_moved_release"}}) {
        RenderWorld render;
        auto counter = std::make_shared<FUETilesMovedUI>(render.world.data.locator());
        counter->initialize();
        counter->x = 240;
        counter->y = 80;
        render.world.parent->addChild(counter);
        counter->updateText(c.count);
        // An update to 3 starts the number lowered and at alpha 0, so a picture taken without
        // these frames would lack it.
        render.world.run(1);
        render.draw();
        EXPECT_TRUE(render_test::matchesGolden(render.canvas.surface(), c.golden)) << c.golden;
    }
}

TEST(WidgetRender, TheMiniMamaGoal) {
    struct Case {
        bool switched;
        const char* golden;
    };
    for (const Case& c : {Case{false, "fue_mini_mama_name"}, Case{true, "fue_mini_mama_count"}}) {
        RenderWorld render;
        // Set before the widget exists, so both pictures start from the same count of 2.
        render.world.dm().setMamaMatchesMade(2);
        auto goal = std::make_shared<FUEMiniMamaUI>(render.world.data.locator());
        goal->y = 20;
        render.world.parent->addChild(goal);
        goal->initialize();
        render.world.run(3);
        if (c.switched) {
            goal->switchToGoalLabels();
            render.world.run(1);
        }
        render.draw();
        EXPECT_TRUE(render_test::matchesGolden(render.canvas.surface(), c.golden)) << c.golden;
    }
}

}  // namespace
}  // namespace fue_test
