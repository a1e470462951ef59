// The drawing pieces the stand-ins' overlays are made of: filled boxes, one-line texts, hit tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeTextField.hpp"

namespace platform::ext::standin::overlay {

inline std::shared_ptr<native::NativeShape> box(double x, double y, double w, double h, std::uint32_t color,
                                                double alpha = 1) {
    auto shape = std::make_shared<native::NativeShape>();
    shape->graphics.beginFill(color, alpha);
    shape->graphics.drawRect(x, y, w, h);
    shape->graphics.endFill();
    return shape;
}

inline std::shared_ptr<native::NativeTextField> text(
    const std::string& value, double x, double y, double w, double size, std::uint32_t color,
    native::NativeTextField::Align align = native::NativeTextField::Align::Center) {
    auto field = std::make_shared<native::NativeTextField>();
    field->text = value;
    field->x = x;
    field->y = y;
    field->setWidth(w);
    field->setHeight(size * 1.6);
    field->fontSize = size;
    field->textColor = color;
    field->align = align;
    return field;
}

inline bool inside(const native::NativeRectangle& r, double x, double y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace platform::ext::standin::overlay
