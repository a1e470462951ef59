// A GUI control showing one picture.
#pragma once

#include <memory>

#include "core/ui/guiSystem/Control.hpp"
#include "platform/display/Image.hpp"

namespace core::ui::guiSystem {

class UIImage : public Control {
public:
    UIImage(std::string_view name, IApplicationContext* context, std::shared_ptr<platform::display::Image> image,
            std::shared_ptr<platform::display::DisplayObject> focusImage = nullptr);

    /// true adds the image again, in front; false removes it. Reads the last value set (false before any).
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<platform::display::Image> image);
    [[nodiscard]] std::shared_ptr<Control> clone(IApplicationContext* context, bool recursive) override;

private:
    std::shared_ptr<platform::display::Image> image_;
    bool enabled_ = false;
};

}  // namespace core::ui::guiSystem
