// A registry entry of the texture manager: use count, eviction priority, kind and budget weight.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"

namespace core::assets::textureManager {

class Item {
public:
    /// Weight per texel of the base texture: compressed 1, every other 6.
    static constexpr std::int64_t SIZE_TEXTURE_ATF = 1;
    static constexpr std::int64_t SIZE_TEXTURE_NOT_ATF = 6;

    virtual ~Item() = default;

    /// May go below 0.
    int useTexture = 0;
    [[nodiscard]] int priority() const { return priority_; }
    [[nodiscard]] bool atf() const { return atf_; }
    [[nodiscard]] std::int64_t size() const { return size_; }

    /// Base texture texels times the weight of its kind; 0 for a disposed texture.
    [[nodiscard]] static std::int64_t weightOf(const platform::display::Texture* texture, bool atf);

protected:
    Item(int priority, bool atf, std::int64_t size) : priority_(priority), atf_(atf), size_(size) {}

private:
    int priority_;
    bool atf_;
    std::int64_t size_;
};

/// Shares the texture with everyone who fetched it.
class TextureItem final : public Item {
public:
    TextureItem(std::shared_ptr<platform::display::Texture> texture, int priority, bool atf)
        : Item(priority, atf, weightOf(texture.get(), atf)), texture_(std::move(texture)) {}
    [[nodiscard]] const std::shared_ptr<platform::display::Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<platform::display::Texture> texture_;
};

/// Shares the atlas with everyone who fetched it; weighs its texture's base.
class TextureAtlasItem final : public Item {
public:
    TextureAtlasItem(std::shared_ptr<platform::display::TextureAtlas> atlas, int priority, bool atf)
        : Item(priority, atf, weightOf(atlas ? atlas->texture().get() : nullptr, atf)), atlas_(std::move(atlas)) {}
    [[nodiscard]] const std::shared_ptr<platform::display::TextureAtlas>& atlas() const { return atlas_; }

private:
    std::shared_ptr<platform::display::TextureAtlas> atlas_;
};

}  // namespace core::assets::textureManager
