// AssetRoot: reads the build's asset root and the pipeline's sources for the asset tests, and loads the game
// atlas, the fonts and the animation libraries the way the game does; what it loads belongs to the caller.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/BitmapFont.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/SkeletonParser.hpp"

namespace assets_test {

inline const std::vector<std::string> kGothamFaces = {"Gotham-Book-50", "Gotham-Book-20", "Gotham-Medium-50",
                                                      "Gotham-Medium-20"};
inline const std::vector<std::string> kCyrillicFaces = {"HelveticaCyr-Upright-50", "HelveticaCyr-Upright-20",
                                                        "HelveticaCyr-Bold-50", "HelveticaCyr-Bold-20"};
inline const std::string kAtlasPath = "assets/textures/1x/game-atlas.atf";

class AssetRoot {
public:
    [[nodiscard]] static std::string path(const std::string& relative) {
        return std::string(SOLIVA_ASSET_ROOT) + "/" + relative;
    }
    [[nodiscard]] static std::string sourcePath(const std::string& relative) {
        return std::string(SOLIVA_SOURCE_DIR) + "/" + relative;
    }
    [[nodiscard]] static std::string readFile(const std::string& fullPath) {
        std::ifstream in(fullPath, std::ios::binary);
        EXPECT_TRUE(in.good()) << "cannot read " << fullPath;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    [[nodiscard]] static std::vector<std::uint8_t> readBytes(const std::string& fullPath) {
        const std::string text = readFile(fullPath);
        return {text.begin(), text.end()};
    }
    /// Non-empty lines without "#" comments, split into words.
    [[nodiscard]] static std::vector<std::vector<std::string>> words(const std::string& fullPath) {
        std::istringstream in(readFile(fullPath));
        std::vector<std::vector<std::string>> out;
        for (std::string line; std::getline(in, line);) {
            if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::istringstream split(line);
            std::vector<std::string> row;
            for (std::string word; split >> word;) row.push_back(word);
            if (!row.empty()) out.push_back(std::move(row));
        }
        return out;
    }

    /// The game atlas as the texture manager registers it: the .atf image and its XML description.
    [[nodiscard]] static std::shared_ptr<platform::display::TextureAtlas> gameAtlas(
        platform::display::RenderContext& context) {
        const auto bytes = readBytes(path(kAtlasPath));
        auto texture = platform::display::Texture::fromAtf(context, bytes);
        return std::make_shared<platform::display::TextureAtlas>(texture,
                                                                 readFile(path("assets/textures/1x/game-atlas.xml")));
    }

    [[nodiscard]] static std::shared_ptr<platform::display::BitmapFont> font(
        const std::shared_ptr<platform::display::TextureAtlas>& atlas, const std::string& face) {
        return platform::display::BitmapFont::fromXml(atlas->texture(),
                                                      readFile(path("assets/config/fonts/" + face + ".xml")));
    }

    /// Registers the library under its name; false with a test failure when a file does not load. A library whose
    /// pictures are packed into the game atlas draws from `sharedAtlas` when given, else from a texture of its own
    /// read from the atlas image.
    static bool addLibrary(platform::skeleton::ArmatureFactory& factory, platform::display::RenderContext& context,
                           const std::string& library,
                           const std::shared_ptr<platform::display::TextureAtlas>& sharedAtlas = nullptr) {
        const std::string folder = path("assets/animations/" + library + "/");
        const auto description = nlohmann::json::parse(readFile(folder + "texture.json"));
        const std::string image = description.value("imagePath", std::string("texture.png"));
        std::shared_ptr<platform::display::Texture> texture;
        if (image == "texture.png") {
            texture = platform::display::Texture::fromEncodedBytes(context, readBytes(folder + "texture.png"));
        } else if (sharedAtlas) {
            texture = sharedAtlas->texture();
        } else {
            texture = platform::display::Texture::fromAtf(context, readBytes(path("assets/textures/1x/" + image)));
        }
        auto atlas = platform::skeleton::ArmatureFactory::parseTextureAtlas(texture, description);
        EXPECT_TRUE(atlas) << library << ": " << atlas.error;
        auto skeleton = platform::skeleton::SkeletonParser::parse(readFile(folder + "skeleton.json"));
        EXPECT_TRUE(skeleton) << library << ": " << skeleton.error;
        if (!atlas || !skeleton) return false;
        factory.addTextureAtlas(library, atlas.atlas);
        factory.addSkeletonData(library, skeleton.data);
        return true;
    }
};

}  // namespace assets_test
