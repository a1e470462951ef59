// The loading screen on the native stage: black background, maker logo, the bar's back and its fill revealed by
// a mask that a tween widens with the progress, and a message line when loading has failed.
#pragma once

#include <memory>
#include <string>

#include "core/app/preloader/LoadingScreenPictures.hpp"
#include "platform/native/NativeBitmap.hpp"
#include "platform/native/NativeDisplayObject.hpp"
#include "platform/native/NativeTextField.hpp"

namespace platform::runtime {
class Runtime;
}
namespace platform::tween {
class EngineDriver;
class TweenEngine;
}  // namespace platform::tween

namespace core::app::preloader {

/// Owns its children and the tween engine that moves the bar (advanced in the runtime's animation phase).
/// Sends "complete" when a move to 1 has ended. The runtime must outlive the view, or destroy() must come first.
class ApplicationPreloaderView : public platform::native::NativeSprite {
public:
    static constexpr double kCompleteTime = 0.1;

    /// Lays the screen out for a stage of `width` x `height`; pictures that do not decode are left empty.
    ApplicationPreloaderView(int width, int height, const LoadingScreenPictures& pictures,
                             platform::runtime::Runtime& runtime);
    ~ApplicationPreloaderView() override;
    ApplicationPreloaderView(const ApplicationPreloaderView&) = delete;
    ApplicationPreloaderView& operator=(const ApplicationPreloaderView&) = delete;

    /// Moves the bar to `value` over `time` seconds (exactly 1: to the full bar over kCompleteTime, then
    /// "complete"). Each call replaces the move under way; values outside 0 to 1 show as the nearest end.
    virtual void progress(double value, double time = 0.5);
    [[nodiscard]] double lastProgress() const { return progress_; }
    /// Shows the message under the bar.
    void showError(const std::string& message);
    /// Stops the bar, frees the pictures and takes every child off; the view is inert afterwards.
    virtual void destroy();

    [[nodiscard]] const std::shared_ptr<platform::native::NativeBitmap>& background() const { return background_; }
    [[nodiscard]] const std::shared_ptr<platform::native::NativeBitmap>& logo() const { return logo_; }
    [[nodiscard]] const std::shared_ptr<platform::native::NativeBitmap>& barBack() const { return barBack_; }
    [[nodiscard]] const std::shared_ptr<platform::native::NativeBitmap>& barFill() const { return barFill_; }
    [[nodiscard]] const std::shared_ptr<platform::native::NativeSprite>& mask() const { return mask_; }
    /// Null until showError().
    [[nodiscard]] const std::shared_ptr<platform::native::NativeTextField>& message() const { return message_; }
    [[nodiscard]] std::string toString() const override { return "[object ApplicationPreloaderView]"; }

private:
    double progress_ = 0;
    int width_;
    int height_;
    std::shared_ptr<platform::native::NativeBitmap> background_;
    std::shared_ptr<platform::native::NativeBitmap> logo_;
    std::shared_ptr<platform::native::NativeBitmap> barBack_;
    std::shared_ptr<platform::native::NativeBitmap> barFill_;
    std::shared_ptr<platform::native::NativeSprite> mask_;
    std::shared_ptr<platform::native::NativeTextField> message_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::unique_ptr<platform::tween::EngineDriver> driver_;
};

}  // namespace core::app::preloader
