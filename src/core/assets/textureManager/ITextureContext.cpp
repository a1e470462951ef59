/*
 * Reads both answers from the borrowed framework at each call, caching nothing; without a
 * framework they are null and false.
 */
#include "core/assets/textureManager/ITextureContext.hpp"

#include "platform/display/DisplayFramework.hpp"

namespace core::assets::textureManager {

platform::display::RenderContext* FrameworkTextureContext::renderContext() const {
    return framework_ != nullptr ? framework_->context() : nullptr;
}

bool FrameworkTextureContext::handleLostContext() const {
    return framework_ != nullptr && framework_->settings().handleLostContext;
}

}  // namespace core::assets::textureManager
