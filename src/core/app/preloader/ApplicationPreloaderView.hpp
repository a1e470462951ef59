// The loading screen, drawn on the native stage while preloading runs.
#pragma once

#include "platform/native/NativeDisplayObject.hpp"

namespace core::app::preloader {

class ApplicationPreloaderView : public platform::native::NativeSprite {
public:
    /// Moves the bar to `value` (0 to 1) over `time` seconds.
    virtual void progress(double value, double time = 0.5);
    [[nodiscard]] double lastProgress() const { return progress_; }
    /// Takes every child off.
    virtual void destroy();
    [[nodiscard]] std::string toString() const override { return "[object ApplicationPreloaderView]"; }

private:
    double progress_ = 0;
};

}  // namespace core::app::preloader
