/*
 * Reaches the runtime through the application's view and its stage, doing nothing when either is
 * missing, and flushes the shared objects before it requests the exit.
 */
#include "product/NativeAppUtility.hpp"

#include "core/app/Application.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace product {

void NativeAppUtility::exit() {
    const auto& view = core::app::Application::view();
    if (auto* stage = view ? view->nativeStage() : nullptr) exit(stage->runtime());
}

void NativeAppUtility::exit(platform::runtime::Runtime& runtime) {
    runtime.sharedObjects().flushAll();
    runtime.exit(0);
}

}  // namespace product
