// Two text fields with one text: a base copy and, above it, a highlight copy (alpha 0) to fade in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace core::ui::text {

/// Owns both fields as its children.
class HighlightedVelTextField : public platform::display::Sprite {
public:
    HighlightedVelTextField(int width, int height, const std::string& text, std::string_view fontName = "Verdana",
                            double fontSize = 12, std::uint32_t color = 0xFFFFFFFF, bool bold = false);

    [[nodiscard]] const std::shared_ptr<VelTextField>& highlight() const { return highlight_; }
    [[nodiscard]] const std::shared_ptr<VelTextField>& base() const { return base_; }
    void setHighlightColor(std::uint32_t value) { highlight_->setColor(value); }
    void setColor(std::uint32_t value) { base_->setColor(value); }
    [[nodiscard]] const std::string& text() const { return base_->text(); }
    void setText(const std::string& value);
    void setAutoScale(bool value);
    void setHAlign(std::string_view value);
    void setVAlign(std::string_view value);

private:
    std::shared_ptr<VelTextField> base_;
    std::shared_ptr<VelTextField> highlight_;
};

}  // namespace core::ui::text
