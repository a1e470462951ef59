/*
 * Shows a picture by holding it as a child: enabling and swapping add or remove that child, while
 * image_ keeps the picture alive off the display.
 */
#include "core/ui/guiSystem/UIImage.hpp"

namespace core::ui::guiSystem {

UIImage::UIImage(std::string_view name, IApplicationContext* context, std::shared_ptr<platform::display::Image> image,
                 std::shared_ptr<platform::display::DisplayObject> focusImage)
    : Control(name, context, std::move(focusImage)), image_(std::move(image)) {
    if (image_) addChild(image_);
}

void UIImage::setEnabled(bool value) {
    enabled_ = value;
    if (!image_) return;
    if (value) {
        addChild(image_);
    } else {
        image_->removeFromParent();
    }
}

void UIImage::setImage(std::shared_ptr<platform::display::Image> image) {
    // The old picture must leave first, or it would stay visible beside the new one.
    if (image_) image_->removeFromParent();
    image_ = std::move(image);
    if (image_) addChild(image_);
}

std::shared_ptr<Control> UIImage::clone(IApplicationContext* context, bool recursive) {
    // A display object has one parent at a time, so the copy gets its own Image over the shared
    // texture.
    auto copy = std::make_shared<UIImage>(
        name, context, image_ ? std::make_shared<platform::display::Image>(image_->texture()) : nullptr);
    shallowCopy(*this, *copy);
    if (recursive) deepCopy(this, *copy, context);
    return copy;
}

}  // namespace core::ui::guiSystem
