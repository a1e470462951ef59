/*
 * Holds one list item for a tile view and writes the selected state into the item's JSON, so that
 * the state stays with the data when the view is reused for another item.
 */
#include "core/ui/tileList/VelBaseRenderer.hpp"

#include <nlohmann/json.hpp>

namespace core::ui::tileList {

VelBaseRenderer::VelBaseRenderer(IApplicationContext* context) : context_(context) {
    if (context != nullptr) textureManager_ = context->getRealization<assets::textureManager::ITextureManager>();
}

void VelBaseRenderer::setSelect(bool flag) {
    selected_ = flag;
    selectInternal(flag);
}

void VelBaseRenderer::selectInternal(bool flag) {
    const auto mark = [flag](std::any& item) {
        // The pointer form of any_cast yields null for another type instead of throwing.
        auto* json = std::any_cast<nlohmann::ordered_json>(&item);
        if (json == nullptr || !json->is_object()) return false;
        (*json)["select"] = flag;
        return true;
    };
    const auto items = items_.lock();
    if (!items) {
        if (data_.has_value()) mark(data_);
        return;
    }
    // The list may have shrunk since the index was set.
    if (index_ < 0 || static_cast<std::size_t>(index_) >= items->size()) return;
    auto& item = (*items)[static_cast<std::size_t>(index_)];
    // data_ is a copy, so it is taken again to carry the new flag.
    if (mark(item)) data_ = item;
}

void VelBaseRenderer::reset() {
    index_ = 0;
    data_.reset();
    items_.reset();
}

void VelBaseRenderer::destroy() {
    data_.reset();
    items_.reset();
    textureManager_.reset();
}

}  // namespace core::ui::tileList
