// The usual base of tile-list renderers: a sprite with the context, the item, the selected flag and the
// texture manager for subclasses.
#pragma once

#include <any>
#include <memory>

#include "core/IApplicationContext.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/ui/tileList/IVelTileListRenderer.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace core::ui::tileList {

/// The context is borrowed and may be null; the texture manager is shared until destroy().
class VelBaseRenderer : public platform::display::Sprite, public IVelTileListRenderer {
public:
    explicit VelBaseRenderer(IApplicationContext* context);

    void setSelect(bool flag) override;
    [[nodiscard]] bool selected() const { return selected_; }
    [[nodiscard]] const std::any& data() const override { return data_; }
    void setData(std::any item) override { data_ = std::move(item); }
    void setItemSource(std::weak_ptr<std::vector<std::any>> items) override { items_ = std::move(items); }
    void reset() override;
    [[nodiscard]] int index() const override { return index_; }
    void setIndex(int index) override { index_ = index; }
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> displayObject() override {
        return shared_from_this();
    }
    void destroy() override;

protected:
    /// Stores the flag in the "select" field of the list's item when it is a JSON object, and takes the item
    /// again; without a list, in its own item.
    virtual void selectInternal(bool flag);

    IApplicationContext* context_;
    std::any data_;
    std::weak_ptr<std::vector<std::any>> items_;
    bool selected_ = false;
    std::shared_ptr<assets::textureManager::ITextureManager> textureManager_;
    int index_ = 0;
};

}  // namespace core::ui::tileList
