// Every name the game asks for exists in the generated atlas and animation libraries, and every generated
// path the manifests name is in the asset root.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/AssetRoot.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using assets_test::AssetRoot;

TEST(GeneratedAssets, EveryListedPathIsInTheAssetRoot) {
    // The first word of a row is a path relative to the asset root. The checks do not stop the
    // test, so one run reports all the files that are missing.
    for (const auto& row : AssetRoot::words(AssetRoot::sourcePath("tests/assets/game/generated_assets.txt"))) {
        const std::filesystem::path file(AssetRoot::path(row[0]));
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << row[0];
        // file_size throws for a file that is not there, so the size is asked only once the file
        // is known to exist. An empty file fails as well.
        if (std::filesystem::is_regular_file(file)) {
            EXPECT_GT(std::filesystem::file_size(file), 0U) << row[0];
        }
    }
}

TEST(GeneratedAssets, TheAuthoredDataIsCopiedIntoTheAssetRoot) {
    // The same relative path is read under the asset root and under the source tree, and the
    // contents must be equal; a stale copy fails just as a missing one does.
    for (const char* file : {"assets/config/assets.xml", "assets/config/levels.xml", "assets/config/sounds.xml",
                             "assets/config/achievements.xml", "assets/data/locale/fallbacks.xml",
                             "assets/data/locale/ru-RU/localization.xml", "assetsPlatformSpecific/config/assets.xml"})
        EXPECT_EQ(AssetRoot::readFile(AssetRoot::path(file)), AssetRoot::readFile(AssetRoot::sourcePath(file))) << file;
}

TEST(RequiredNames, EveryRequiredRegionIsInTheGameAtlas) {
    // Nothing is drawn on this canvas; it only supplies the context the atlas texture is made in,
    // so its size does not matter.
    render_test::SoftwareCanvas canvas(8, 8);
    const auto atlas = AssetRoot::gameAtlas(canvas.context());
    const auto required = AssetRoot::words(AssetRoot::sourcePath("assets/src/required/game-atlas.txt"));
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(required.empty());
    for (const auto& row : required) {
        const auto texture = atlas->getTexture(row[0]);
        // Has to stop the test, as the next lines read through the pointer.
        ASSERT_NE(texture, nullptr) << row[0] << " is not in the game atlas";
        EXPECT_GT(texture->width(), 0) << row[0];
        EXPECT_GT(texture->height(), 0) << row[0];
    }
}

TEST(RequiredNames, AtlasRegionsDoNotOverlapAndStayOnTheImage) {
    render_test::SoftwareCanvas canvas(8, 8);
    const auto atlas = AssetRoot::gameAtlas(canvas.context());
    const double w = atlas->texture()->width();
    const double h = atlas->texture()->height();
    std::vector<platform::geom::Rectangle> regions;
    for (const auto& name : atlas->getNames()) {
        const auto r = atlas->getRegion(name);
        ASSERT_TRUE(r.has_value()) << name;
        // A region may touch the right or bottom edge: on an image 1024 wide, x 1000 with width 24
        // passes and width 25 fails.
        EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->x + r->width <= w && r->y + r->height <= h) << name;
        regions.push_back(*r);
    }
    // Sorted by x, a region can only overlap those that start before its right edge.
    std::sort(regions.begin(), regions.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    // Each pair is looked at once. With a region at x 0 and width 10, those starting at 0 to 9 are
    // compared and the inner loop stops at the first that starts at 10, since the sort puts the
    // rest further right.
    for (std::size_t i = 0; i < regions.size(); ++i)
        for (std::size_t j = i + 1; j < regions.size() && regions[j].x < regions[i].x + regions[i].width; ++j) {
            // The pair already shares some x range, so it is apart only if one ends above the
            // other. Regions that just touch count as apart: y 0 with height 20 and y 20 do not
            // overlap.
            const bool apart =
                regions[j].y >= regions[i].y + regions[i].height || regions[i].y >= regions[j].y + regions[j].height;
            EXPECT_TRUE(apart) << "regions at " << regions[i].x << "," << regions[i].y << " and " << regions[j].x << ","
                               << regions[j].y << " overlap";
        }
}

// The parameter is a library name. It selects both the library to load and the list of required
// names, so "dbPopups" is checked against assets/src/required/dbPopups.txt.
class LibraryNames : public ::testing::TestWithParam<std::string> {};

TEST_P(LibraryNames, EveryRequiredArmatureBuildsAndHasItsAnimations) {
    const std::string library = GetParam();
    render_test::SoftwareCanvas canvas(8, 8);
    platform::skeleton::ArmatureFactory factory;
    // The library must be in the factory before an armature is built from it by name.
    ASSERT_TRUE(AssetRoot::addLibrary(factory, canvas.context(), library));
    for (const auto& row : AssetRoot::words(AssetRoot::sourcePath("assets/src/required/" + library + ".txt"))) {
        const auto built = factory.buildArmature(row[0], library);
        ASSERT_TRUE(built) << library << "/" << row[0] << ": " << built.error;
        // Word 0 of a row is the armature and the words after it are its animations. A row with a
        // single word only checks that the armature builds.
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_TRUE(built.armature->hasAnimation(row[i])) << library << "/" << row[0] << " lacks " << row[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryNames, ::testing::Values("dbFrames", "dbPopups"));

TEST(RequiredNames, TheWallFlowerKeepsItsBoxInEveryRestingPose) {
    // The wall stretches the flower to its cells, so every resting pose must span the same 100 x 100 box.
    render_test::SoftwareCanvas canvas(8, 8);
    platform::skeleton::ArmatureFactory factory;
    ASSERT_TRUE(AssetRoot::addLibrary(factory, canvas.context(), "dbFrames"));
    for (const char* pose : {"introStop", "petal1Stop", "petal2Stop", "petal3Stop", "petal4Stop"}) {
        // Built anew for each pose, so that nothing left by the previous pose can affect the box.
        const auto built = factory.buildArmature("tile_flower", "dbFrames");
        ASSERT_TRUE(built) << built.error;
        ASSERT_TRUE(built.armature->play(pose));
        // The armature is advanced after play() so that the bounds are taken from the pose just
        // started.
        built.armature->advanceTime(1);
        // Measured in the display object's own coordinates, so its position or scale in a parent
        // plays no part. With the tolerance of 1, a width from 99 to 101 passes.
        const auto bounds = built.armature->display()->getBounds(built.armature->display().get());
        EXPECT_NEAR(bounds.x, 0, 1) << pose;
        EXPECT_NEAR(bounds.y, 0, 1) << pose;
        EXPECT_NEAR(bounds.width, 100, 1) << pose;
        EXPECT_NEAR(bounds.height, 100, 1) << pose;
    }
}

TEST(RequiredNames, TheLoadingScreenPicturesDecode) {
    for (const auto& row : AssetRoot::words(AssetRoot::sourcePath("assets/src/required/loading-screen.txt"))) {
        const std::string file = std::string(SOLIVA_ASSET_ROOT) + "/embedded/" + row[0] + ".png";
        SDL_Surface* picture = IMG_Load(file.c_str());
        ASSERT_NE(picture, nullptr) << file << ": " << IMG_GetError();
        EXPECT_GT(picture->w, 0);
        // IMG_Load hands the surface to the caller, who has to free it.
        SDL_FreeSurface(picture);
    }
}

TEST(RequiredNames, TheStandInOverlayPicturesDecodeAtTheirSizes) {
    const std::map<std::string, std::pair<int, int>> sizes = {{"standin_ad_card", {400, 600}},
                                                              {"standin_ad_close", {48, 48}}};
    const auto rows = AssetRoot::words(AssetRoot::sourcePath("assets/src/required/standin-overlays.txt"));
    // Two rows for two known pictures; together with the lookup of each row below, this catches a
    // picture added to the list without a size here.
    ASSERT_EQ(rows.size(), sizes.size());
    for (const auto& row : rows) {
        const std::string file = std::string(SOLIVA_ASSET_ROOT) + "/embedded/" + row[0] + ".png";
        SDL_Surface* picture = IMG_Load(file.c_str());
        ASSERT_NE(picture, nullptr) << file << ": " << IMG_GetError();
        // Comes before at(), which would throw for a name that is not in the map.
        ASSERT_TRUE(sizes.contains(row[0])) << row[0];
        EXPECT_EQ(picture->w, sizes.at(row[0]).first) << row[0];
        EXPECT_EQ(picture->h, sizes.at(row[0]).second) << row[0];
        SDL_FreeSurface(picture);
    }
}

// The sample widget the fake cross-promotion host serves: every picture at its size, and a layout that names
// only those pictures, with the close button laid out after the hit area.
TEST(RequiredNames, TheSampleCrossPromotionWidgetIsDrawnAndLaidOut) {
    const std::map<std::string, std::pair<int, int>> sizes = {{"xpromo_sample_back", {600, 800}},
                                                              {"xpromo_sample_icon", {256, 256}},
                                                              {"xpromo_sample_play", {240, 80}},
                                                              {"xpromo_sample_close", {64, 64}}};
    const std::string folder = std::string(SOLIVA_ASSET_ROOT) + "/fake-services/crosspromo/";
    std::set<std::string> listed;
    for (const auto& row : AssetRoot::words(AssetRoot::sourcePath("assets/src/required/crosspromo-sample.txt"))) {
        // Entered before the layout file is skipped, so the set holds the four pictures and the
        // layout: 4 + 1 = 5. Pictures are listed without an extension, the layout with its own.
        listed.insert(row[0]);
        if (row[0].ends_with(".xml")) continue;
        SDL_Surface* picture = IMG_Load((folder + row[0] + ".png").c_str());
        ASSERT_NE(picture, nullptr) << row[0] << ": " << IMG_GetError();
        ASSERT_TRUE(sizes.contains(row[0])) << row[0];
        EXPECT_EQ(picture->w, sizes.at(row[0]).first) << row[0];
        EXPECT_EQ(picture->h, sizes.at(row[0]).second) << row[0];
        SDL_FreeSurface(picture);
    }
    EXPECT_EQ(listed.size(), sizes.size() + 1);
    ASSERT_TRUE(listed.contains("popupWithMenu_guiConfig.xml"));

    pugi::xml_document layout;
    ASSERT_TRUE(layout.load_file((folder + "popupWithMenu_guiConfig.xml").c_str()));
    std::vector<std::string> order;
    // In pugixml a missing child gives an empty node, so a layout with another structure runs this
    // loop zero times and fails on the order below instead of crashing.
    for (const auto& node : layout.document_element().child("menu").child("menudata").children()) {
        // A node names its picture in "texture" or, lacking that, in "upSprite". With neither, the
        // value is empty and is not among the known pictures, so the check fails.
        const std::string texture = node.attribute(node.attribute("texture") ? "texture" : "upSprite").value();
        EXPECT_TRUE(sizes.contains(texture)) << node.attribute("name").value() << " draws " << texture;
        order.emplace_back(node.attribute("name").value());
    }
    // The names have to agree with the manifest too: the cross-promotion host test expects the
    // icon as hit area, the play button as menu button and the close button under these same
    // names.
    EXPECT_EQ(order, (std::vector<std::string>{"xpromo_sample_back", "xpromo_sample_icon", "xpromo_sample_play",
                                               "xpromo_sample_close"}));
}

}  // namespace
