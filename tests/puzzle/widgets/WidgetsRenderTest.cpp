// The widgets drawn headless with the build's atlas, fonts and movie libraries: the five small buttons in the
// stage tints, and the pause frame with its header over text buttons in the three layouts; also the dynamic
// layout measured with a real font.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/FacebookButton.hpp"
#include "puzzle/widgets/GameServicesButton.hpp"
#include "puzzle/widgets/OptionsButton.hpp"
#include "puzzle/widgets/PauseButton.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "puzzle/widgets/UndoButton.hpp"
#include "support/AssetRoot.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace widgets_test {
namespace {

using assets_test::AssetRoot;
using puzzle::constants::Colors;
using puzzle::constants::FontTypes;
using puzzle::widgets::ButtonWithIconAndText;
using puzzle::widgets::PopupBacking;
using puzzle::widgets::SmallAnimatingButton;

/// The world over the build's own art, drawn on a canvas of that size; the game's two text faces registered.
class ShippedArt {
public:
    // The world comes up with its fake textures and libraries first, then this constructor adds
    // the build's art through the same texture map and movie factory. A fake region whose name is
    // also in the atlas is overwritten, and fake names the atlas lacks stay available. Both text
    // faces are registered here, so text buttons must be made after this object.
    ShippedArt(int width, int height) : canvas(width, height), world({480, 762}) {
        atlas = AssetRoot::gameAtlas(canvas.context());
        for (const auto& name : atlas->getNames()) world.textures->regions[name] = atlas->getTexture(name);
        for (const char* library : {"dbFrames", "dbPopups"})
            EXPECT_TRUE(AssetRoot::addLibrary(world.animations->factory, canvas.context(), library));
        for (const std::string* face : {&FontTypes::MEDIUM, &FontTypes::MEDIUM_SMALL})
            core::ui::text::VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
                atlas, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/" + *face + ".xml"))));
        // The world's constructor has already scaled the content layer for a 480 x 762 stage.
        // Setting it back to 1 makes one design unit one canvas pixel, so positions in the tests
        // can be read straight off the picture.
        world.content->setScale(1);
    }
    // The font registry is static and outlives the test. It is cleared in the destructor body,
    // which runs before the members go, so the canvas whose context made the atlas still exists at
    // that moment.
    ~ShippedArt() { core::ui::text::VelTextField::clearRegistry(); }
    ShippedArt(const ShippedArt&) = delete;
    ShippedArt& operator=(const ShippedArt&) = delete;

    // Members are destroyed in reverse order, so the canvas must stay first: the textures held by
    // the world and the atlas were created from its context.
    render_test::Canvas canvas;
    WidgetWorld world;
    std::shared_ptr<platform::display::TextureAtlas> atlas;
};

// Builds a button in the layout that initialize gives it. The position is in the units of the
// future parent, and the caller adds the button to one, or leaves it loose if it only wants to
// measure it.
std::shared_ptr<ButtonWithIconAndText> textButton(WidgetWorld& world, const char* back, const char* icon,
                                                  const char* label, double x, double y) {
    auto button = std::make_shared<ButtonWithIconAndText>(world.managers);
    button->initialize(back, icon, label);
    button->x = x;
    button->y = y;
    return button;
}

TEST(WidgetsRender, TheFiveSmallButtonsInTheStageTints) {
    // With the content scaled by 2, the buttons stand at x = 60, 160, 260, 360 and 460 pixels and
    // at y = 50, half the canvas height. A 42-unit face covers 84 pixels, which leaves 16 between
    // neighbours.
    ShippedArt art(540, 100);
    // Drawn twice as large as the design, as on a phone of 960 pixels across.
    art.world.content->setScale(2);
    // The order matters: the index picks the tint, the delay and the place in the golden picture,
    // and the checks below rely on the undo button being at index 1.
    std::vector<std::shared_ptr<SmallAnimatingButton>> buttons{
        std::make_shared<puzzle::widgets::PauseButton>(art.world.managers),
        std::make_shared<puzzle::widgets::UndoButton>(art.world.managers),
        std::make_shared<puzzle::widgets::OptionsButton>(art.world.managers),
        std::make_shared<puzzle::widgets::GameServicesButton>(art.world.managers),
        std::make_shared<puzzle::widgets::FacebookButton>(art.world.managers)};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto& button = buttons[i];
        button->initialize();
        ASSERT_NE(button->armature(), nullptr) << button->armatureName();
        button->x = 30 + 50.0 * static_cast<double>(i);
        button->y = 25;
        // The delays grow from 0 to 0.4 s, so the 1.5 s run below leaves even the last button 1.1
        // s to play its intro.
        button->onStartNewGame(Colors::LEVEL_UI_LIGHTEST[i], 0.1 * static_cast<double>(i));
        art.world.content->addChild(button);
    }
    art.world.run(1.5);
    // The undo button turned itself off at the end of its intro; the board turns it on after a move.
    EXPECT_FALSE(buttons[1]->isEnabled());
    buttons[1]->setIsEnabled(true);
    // Twelve more frames, so the clock moves on after the undo button is enabled and before the
    // row is measured and drawn.
    art.world.run(0.2);
    // The width is in the parent's units: the doubling sits on the content layer above, so it
    // stays 42 and not 84.
    for (const auto& button : buttons) EXPECT_NEAR(button->width(), 42, 0.5) << button->armatureName();
    art.canvas.draw(*art.world.content, 0x050505);
    EXPECT_TRUE(render_test::matchesGolden(art.canvas.surface(), "small_buttons"));
}

TEST(WidgetsRender, ThePauseFrameWithItsHeaderOverTextButtonsInEachLayout) {
    ShippedArt art(480, 560);
    // Added first so that it lies beneath the popup and fills the whole canvas.
    auto backdrop = std::make_shared<platform::display::Quad>(480, 560, 0x1B1F22);
    art.world.content->addChild(backdrop);
    auto backing = std::make_shared<PopupBacking>(art.world.managers);
    backing->initialize("dbPopups", "popup_complete_base");
    backing->addHeader("dbPopups", "popup_pause_header");
    backing->x = 240;
    backing->y = 280;
    art.world.content->addChild(backing);
    // Read before appear and before a single frame runs. The button offsets below are fractions of
    // this size, so the layout follows the art within the one-unit tolerance.
    const auto size = backing->originalDimensions();
    EXPECT_NEAR(size.x, 392, 1);
    EXPECT_NEAR(size.y, 450, 1);
    ASSERT_EQ(backing->headerArmatures().size(), 2U);

    const double w = size.x;
    const double h = size.y;
    // Offsets count from the backing's origin, which stands at (240, 280). With a size of 392 x
    // 450, resume lands at y = 280 - 54 = 226, the next row at 325 and the last at 415, while the
    // columns fall near x = 169 and 311.
    auto resume = textButton(art.world, "orangeButton_thin_up", "icon_play", "resume", 0, -0.12 * h);
    auto reset = textButton(art.world, "blueButton_thin_up", "icon_reset", "reset", -0.18 * w, 0.10 * h);
    auto sound = textButton(art.world, "blueButton_thin_up", "icon_sound", "sound", 0.18 * w, 0.10 * h);
    auto exit = textButton(art.world, "blueButton_thin_up", "icon_menu", "exit", -0.18 * w, 0.30 * h);
    auto credits = textButton(art.world, "blueButton_thin_up", "icon_credits", "credits", 0.18 * w, 0.30 * h);
    // Resume keeps its initial layout. The other four are crossed so that both rows and both
    // columns hold one fixed and one dynamic button.
    reset->alignElementsHorizontallyFixed();
    credits->alignElementsHorizontallyFixed();
    sound->alignElementsHorizontallyDynamic();
    exit->alignElementsHorizontallyDynamic();
    for (const auto& button : {resume, reset, sound, exit, credits}) {
        // A null picture ends the test here, before an incomplete popup is compared with the
        // golden image.
        ASSERT_NE(button->buttonBacking(), nullptr);
        ASSERT_NE(button->buttonIcon(), nullptr);
        backing->addChild(button);
    }
    // Called once all the buttons are children, so they take part in the popup's appearance; the
    // second of frames that follows lets it play before the drawing.
    backing->appear();
    art.world.run(1);
    art.canvas.draw(*art.world.content, 0x000000);
    EXPECT_TRUE(render_test::matchesGolden(art.canvas.surface(), "pause_frame"));
}

TEST(WidgetsRender, TheDynamicLayoutPutsTheIconJustLeftOfTheText) {
    // Nothing is drawn here, so a tiny canvas is enough; it only supplies the context for the
    // atlas.
    ShippedArt art(8, 8);
    // Starting from 0 makes the first comparison check that even the shortest label has its icon
    // left of the button's origin.
    double previous = 0;
    // The labels must stay ordered from narrow to wide, because each icon is compared with the one
    // before.
    for (const char* label : {"ok", "sound", "leaderboard"}) {
        auto button = textButton(art.world, "blueButton_up", "icon_sound", label, 0, 0);
        button->alignElementsHorizontallyDynamic();
        const auto& text = *button->buttonText();
        const double textWidth = button->buttonText()->textBounds().width;
        const double iconWidth = button->buttonIcon()->width();
        // Needed because the position formulas below would also hold for a text of width zero, as
        // when no glyph was measured.
        EXPECT_GT(textWidth, 0) << label;
        // The same size for all three labels shows that a long text is not shrunk, so the widths
        // can be compared.
        EXPECT_DOUBLE_EQ(text.fontSize(), 14);
        // The text's shift depends on the icon alone, while the icon's depends on both. With an
        // icon 20 wide and a text 60 wide, the text stands at 10 and the icon at -40; a text 100
        // wide leaves the text at 10 and moves the icon to -60.
        EXPECT_NEAR(text.x, 0.5 * iconWidth, 1e-9);
        EXPECT_NEAR(button->buttonIcon()->x, -0.5 * textWidth - 0.5 * iconWidth, 1e-9) << label;
        EXPECT_LT(button->buttonIcon()->x, previous) << label << ": a longer text moves the icon further left";
        previous = button->buttonIcon()->x;
    }
}

}  // namespace
}  // namespace widgets_test
