// A texture manager for UI tests: single textures and atlas regions by name, nothing loaded, nothing counted
// but getTexture calls.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/assets/textureManager/ITextureManager.hpp"

namespace ui_test {

// Serves textures from three public maps that a test fills by hand, while loading, removal and
// bulk clearing do nothing. Single textures, atlas regions and whole atlases are kept apart, so a
// name in one map isn't found through the lookups of another.
class FakeTextureManager : public core::assets::textureManager::ITextureManager {
public:
    using Texture = platform::display::Texture;
    using TextureAtlas = platform::display::TextureAtlas;

    // The transparent std::less<> lets find and contains take a string_view without building a
    // std::string.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> singles;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> regions;
    std::map<std::string, std::shared_ptr<TextureAtlas>, std::less<>> atlases;
    // Goes up on each getTexture call, hits and misses alike; isTexture and getTextureInAtlas
    // leave it alone.
    int getTextureCalls = 0;

    [[nodiscard]] std::int64_t sizeTextures() const override { return 0; }
    [[nodiscard]] bool loadAsynkAtfTexture() const override { return false; }
    void setLoadAsynkAtfTexture(bool) override {}
    void initialize(int, int) override {}
    void destroy() override {}
    [[nodiscard]] bool isTexture(std::string_view name, bool) const override { return singles.contains(name); }
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view name) override {
        ++getTextureCalls;
        const auto it = singles.find(name);
        return it == singles.end() ? nullptr : it->second;
    }
    // Stores into singles, replacing an earlier texture of that name; the two trailing arguments
    // are ignored.
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture, int, bool) override {
        singles[name] = std::move(texture);
    }
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IResource> createTextureFromUrl(const std::string&,
                                                                                             bool) override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IResource> createTextureFromBinary(
        const std::string&, std::shared_ptr<const core::assets::fileManager::ByteArray>) override {
        return nullptr;
    }
    // Leaves singles unchanged, so a texture stays available after its removal is requested.
    void removeTexture(std::string_view, bool) override {}
    // False even for a name present in atlases; use getTextureAtlas to see what that map holds.
    [[nodiscard]] bool isTextureAtlas(std::string_view) const override { return false; }
    // Drops the atlas. A test that needs one writes to atlases directly.
    void addTextureAtlas(const std::string&, std::shared_ptr<TextureAtlas>, int, bool) override {}
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IResource> createTextureAtlasFromUrl(
        const std::string&, const std::string&) override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<TextureAtlas> getTextureAtlas(std::string_view name) override {
        const auto it = atlases.find(name);
        return it == atlases.end() ? nullptr : it->second;
    }
    void removeTextureAtlas(std::string_view, bool) override {}
    void clearAllTextuere() override {}
    // Passes the caller's vector back with nothing appended, whatever prefix or name was asked
    // for.
    [[nodiscard]] std::vector<std::shared_ptr<Texture>> getTextures(std::string_view,
                                                                    std::vector<std::shared_ptr<Texture>> r) override {
        return r;
    }
    // Searches by region name alone, so regions stands for the contents of all atlases together.
    [[nodiscard]] std::shared_ptr<Texture> getTextureInAtlas(std::string_view name) const override {
        const auto it = regions.find(name);
        return it == regions.end() ? nullptr : it->second;
    }
    void pauseCreateTextures(bool) override {}
};

}  // namespace ui_test
