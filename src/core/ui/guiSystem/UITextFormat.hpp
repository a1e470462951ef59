// Text settings handed between the GUI builder's controls: box size, text, font, size, colour, bold, alignment.
#pragma once

#include <cstdint>
#include <string>

namespace core::ui::guiSystem {

struct UITextFormat {
    UITextFormat(int width = 0, int height = 0, std::string text = {}, std::string fontName = "Verdana",
                 double fontSize = 12, std::uint32_t color = 0, std::string align = "left", bool bold = false)
        : width(width),
          height(height),
          text(std::move(text)),
          fontName(std::move(fontName)),
          fontSize(fontSize),
          color(color),
          bold(bold),
          align(std::move(align)) {}

    int width;
    int height;
    std::string text;
    std::string fontName;
    double fontSize;
    std::uint32_t color;
    bool bold;
    std::string align;
};

}  // namespace core::ui::guiSystem
