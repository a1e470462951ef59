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
    if (auto* item = std::any_cast<nlohmann::ordered_json>(&data_); item != nullptr && item->is_object())
        (*item)["select"] = flag;
}

void VelBaseRenderer::reset() {
    index_ = 0;
    data_.reset();
}

void VelBaseRenderer::destroy() {
    data_.reset();
    textureManager_.reset();
}

}  // namespace core::ui::tileList
