/*
 * Measures a button through its up state, with a flag that stops endless recursion when that state
 * contains the button.
 */
#include "platform/native/NativeSimpleButton.hpp"

namespace platform::native {

std::optional<NativeRectangle> NativeSimpleButton::contentBounds() const {
    if (!upState || measuring_) return std::nullopt;
    measuring_ = true;
    auto bounds = upState->transformedContentBounds();
    measuring_ = false;
    return bounds;
}

}  // namespace platform::native
