/*
 * Draws three small scenes in software and compares each surface with a stored golden image: text
 * in every face, a popup over a panel, and a scrolled list. The fixture loads the game atlas into
 * its canvas's context, puts the fonts into VelTextField's static registry and offers the atlas
 * regions through a fake texture manager in the UI context. Each test then builds a display tree,
 * draws it once and checks the pixels. The font registry and the current panel geometry are static
 * state that outlives a test, so the fixture's destructor resets both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/panels/BasePopup.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "core/ui/tileList/VelBaseRenderer.hpp"
#include "core/ui/tileList/VelTileList.hpp"
#include "support/AssetRoot.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"
#include "support/SoftwareCanvas.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/UiContext.hpp"

namespace {

using assets_test::AssetRoot;
using core::ui::text::VelBitmapFont;
using core::ui::text::VelTextField;
using render_test::Canvas;

// The game atlas and the eight fonts of the build's asset root, registered under their faces.
class UiGolden : public ::testing::Test {
protected:
    UiGolden() {
        atlas = AssetRoot::gameAtlas(canvas.context());
        for (const auto& faces : {assets_test::kGothamFaces, assets_test::kCyrillicFaces}) {
            for (const auto& face : faces) {
                auto font = std::make_shared<VelBitmapFont>(
                    atlas, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/" + face + ".xml")));
                VelTextField::registerBitmapFont(font);
            }
        }
        // Regions are copied into the fake under their atlas names, so Backdrop can ask for
        // "boardCell" just as it would in the game.
        for (const auto& name : atlas->getNames()) textures->regions[name] = atlas->getTexture(name);
        ui.add<core::assets::textureManager::ITextureManager>(textures);
    }
    ~UiGolden() override {
        // A destructor's body runs before its members go, so the fonts, built on an atlas of this
        // canvas's context, leave the registry while the canvas still exists.
        VelTextField::clearRegistry();
        core::panels::PanelGeometry::setCurrent({});
    }

    // Declared first because the atlas is made in this canvas's context: members are destroyed in
    // reverse order, so the canvas outlives the atlas and the fake manager.
    Canvas canvas{270, 480};
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    ui_test::UiContext ui;
};

TEST_F(UiGolden, TextInEveryFace) {
    // The rows are too wide for the fixture's canvas. A second canvas has its own context, so the
    // atlas is loaded again for it and the fonts are rebuilt on that atlas.
    Canvas wide(480, 400);
    auto wideAtlas = AssetRoot::gameAtlas(wide.context());
    auto root = std::make_shared<platform::display::Sprite>();
    double y = 4;
    std::vector<std::string> faces = assets_test::kGothamFaces;
    faces.insert(faces.end(), assets_test::kCyrillicFaces.begin(), assets_test::kCyrillicFaces.end());
    for (const auto& face : faces) {
        auto font = std::make_shared<VelBitmapFont>(
            wideAtlas, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/" + face + ".xml")));
        VelTextField::registerBitmapFont(font);
        const bool cyrillic = face.starts_with("Helvetica");
        auto field = std::make_shared<VelTextField>(470, 46,
                                                    cyrillic ? "Съешь же ещё этих мягких булок\nЁлка, йогурт: 1 234 567"
                                                             : "Café Über Ñandú çà\nÉlan, naïve Ä Ö 890",
                                                    face, 20, 0xFFFFFF);
        field->setHAlign("left");
        field->setAutoScale(true);
        field->x = 5;
        field->y = y;
        root->addChild(field);
        // Fields are 46 high and start 49 apart, which leaves 3 pixels between them. Eight rows
        // begin at 4, 53 and so on up to 347, and the last ends at 393, inside the 400 of the
        // canvas.
        y += 49;
    }
    wide.draw(*root, 0x203040);
    EXPECT_TRUE(render_test::matchesGolden(wide.surface(), "text_eight_faces"));
}

// A screen with a backdrop and a label, then a popup over it with its scrim at full strength.
class Backdrop : public core::panels::BaseGamePanel {
public:
    using BaseGamePanel::BaseGamePanel;

protected:
    void loadAssets() override {
        BaseGamePanel::loadAssets();
        auto textures = context_->getRealization<core::assets::textureManager::ITextureManager>();
        auto cell = std::make_shared<platform::display::Image>(textures->getTextureInAtlas("boardCell"));
        // One atlas region, stretched and tinted, serves as the whole backdrop.
        cell->setWidth(480);
        cell->setHeight(762);
        cell->setTint(0x2288AA);
        layers_[0]->addChild(cell);
        auto title = std::make_shared<VelTextField>(480, 80, "LEVEL SELECT", "Gotham-Medium-50", -1, 0xFFFFFF);
        title->y = 40;
        layers_[1]->addChild(title);
    }
};

class Framed : public core::panels::BasePopup {
public:
    using BasePopup::BasePopup;

protected:
    void buildElements() override {
        BasePopup::buildElements();
        back_ = std::make_shared<core::panels::PopupBackingBase>();
        auto frame = std::make_shared<platform::display::Quad>(360, 240, 0xF4EEDD);
        // Half the frame's size is taken off, 360 / 2 and 240 / 2, so the container's origin lies
        // at its centre. The 320 x 120 text below is centred the same way with -160 and -60.
        frame->x = -180;
        frame->y = -120;
        back_->addChild(frame);
        popupContainer_->addChild(back_);
        auto text = std::make_shared<VelTextField>(320, 120, "Out of moves!", "Gotham-Book-50", -1, 0x333333);
        text->setAutoScale(true);
        text->x = -160;
        text->y = -60;
        popupContainer_->addChild(text);
        makeCloseButton();
    }
};

TEST_F(UiGolden, PopupOverAPanelWithItsScrim) {
    core::panels::PanelGeometry::setCurrent(core::panels::PanelGeometry::forStage(270, 480));
    auto stage = std::make_shared<platform::display::Stage>(270, 480);
    auto root = std::make_shared<platform::display::Sprite>();
    stage->addChild(root);
    core::panels::panelManager::PanelManager manager(ui.context.get());
    manager.registerPanel<Backdrop>("LevelSelect");
    manager.registerPanel<Framed>("Popup");
    manager.setDisplayContainer(root, 270, 480);
    manager.open("LevelSelect");
    manager.open("Popup");
    // Tweens move only when they are advanced by hand here. This one step of half a second brings
    // the scrim to its full strength before the shot.
    ui.tweens->advanceTime(0.5);
    canvas.draw(*stage, 0);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "popup_over_panel"));
}

class Row : public core::ui::tileList::VelBaseRenderer {
public:
    explicit Row(core::IApplicationContext* context) : VelBaseRenderer(context) {
        back_ = std::make_shared<platform::display::Quad>(250, 56);
        addChild(back_);
        label_ = std::make_shared<VelTextField>(230, 56, "", "Gotham-Book-20", -1, 0x222222);
        label_->setHAlign("left");
        label_->x = 10;
        addChild(label_);
    }
    void setData(std::any item) override {
        VelBaseRenderer::setData(item);
        // The pointer form of any_cast gives null instead of throwing when the item holds another
        // type. Such a row keeps the text and colour it had.
        const auto* row = std::any_cast<nlohmann::ordered_json>(&data_);
        if (row == nullptr) return;
        label_->setText(row->at("name").get<std::string>());
        // The stripe follows the item's own number and not its place on screen, so the colours
        // travel with the rows when the list scrolls.
        back_->setColor(row->at("n").get<int>() % 2 == 0 ? 0xFFFFFF : 0xDDE8F0);
    }

private:
    std::shared_ptr<platform::display::Quad> back_;
    std::shared_ptr<VelTextField> label_;
};

TEST_F(UiGolden, ScrolledList) {
    auto stage = std::make_shared<platform::display::Stage>(270, 480);
    auto list = std::make_shared<core::ui::tileList::VelTileList>(
        ui.context.get(), [](core::IApplicationContext* c) { return std::make_shared<Row>(c); }, 6, 1, 250, 60);
    list->setOrientation(core::ui::tileList::VelOrientationType::VERTICAL);
    list->x = 10;
    list->y = 40;
    stage->addChild(list);
    auto rows = std::make_shared<core::ui::tileList::VelTileList::Items>();
    const std::vector<std::string> names = {"Ana",  "Björn", "Chloé", "Dmitri", "Émile", "Fatima", "Günther",
                                            "Hana", "Iñigo", "Jules", "Katya",  "Léa",   "Mateo",  "Noor"};
    // "n" counts from 0 and the label from 1: the first item has n = 0, a white back and the text
    // "1. Ana".
    for (std::size_t i = 0; i < names.size(); ++i)
        rows->push_back(nlohmann::ordered_json{{"n", i}, {"name", std::to_string(i + 1) + ". " + names[i]}});
    list->setDataProvider(rows);
    list->initialize();
    // Rows are 60 apart, so -150 is 150 / 60 = 2.5 rows. The position is set after the data
    // provider and initialize have given the list its rows.
    list->setPosition(-150);  // two and a half rows down: the view is clipped mid-row
    canvas.draw(*stage, 0x303030);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "scrolled_list"));
    // The list is taken down by hand while the UI context it was built with still exists.
    list->destroy();
}

}  // namespace
