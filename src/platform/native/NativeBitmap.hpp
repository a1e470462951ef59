// A decoded picture on the classic display list; shares the picture with whoever made it.
#pragma once

#include <memory>
#include <optional>

#include "platform/image/PictureDecoder.hpp"
#include "platform/native/NativeDisplayObject.hpp"

namespace platform::native {

class NativeBitmap : public NativeDisplayObject {
public:
    explicit NativeBitmap(std::shared_ptr<const image::DecodedPicture> picture) : picture_(std::move(picture)) {}

    [[nodiscard]] const std::shared_ptr<const image::DecodedPicture>& picture() const { return picture_; }
    bool smoothing = false;
    /// Only the part of the picture under the mask's area shows; the mask is drawn by its own parent.
    std::shared_ptr<NativeDisplayObject> mask;

    [[nodiscard]] std::optional<NativeRectangle> contentBounds() const override {
        if (!picture_) return std::nullopt;
        return NativeRectangle{0, 0, static_cast<double>(picture_->width), static_cast<double>(picture_->height)};
    }
    [[nodiscard]] std::string toString() const override { return "[object NativeBitmap]"; }

private:
    std::shared_ptr<const image::DecodedPicture> picture_;
};

}  // namespace platform::native
