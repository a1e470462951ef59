// A classic display button: four state objects it shares with whoever set them; its bounds are its up state's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/native/NativeDisplayObject.hpp"

namespace platform::native {

/// The states are not its children: they stay outside the display list and keep no parent.
class NativeSimpleButton : public NativeDisplayObject {
public:
    std::shared_ptr<NativeDisplayObject> upState;
    std::shared_ptr<NativeDisplayObject> overState;
    std::shared_ptr<NativeDisplayObject> downState;
    std::shared_ptr<NativeDisplayObject> hitTestState;

    /// The up state's bounds in the button's space (with the state's own transform); none without an up
    /// state, and none while a state that holds the button itself is being measured.
    [[nodiscard]] std::optional<NativeRectangle> contentBounds() const override;

    [[nodiscard]] std::string toString() const override { return "[object NativeSimpleButton]"; }

private:
    mutable bool measuring_ = false;
};

}  // namespace platform::native
