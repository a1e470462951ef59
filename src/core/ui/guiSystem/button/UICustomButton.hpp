// The GUI builder's button whose up, down and hover states are whole display containers; pressing and hovering
// shrink it about its centre, and the end of a held press sends "triggered" (bubbling).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ui/guiSystem/Control.hpp"
#include "core/ui/guiSystem/button/ButtonLabel.hpp"
#include "platform/display/Touch.hpp"

namespace core::ui::guiSystem::button {

/// Owns its contents sprite and label; the state displays are shared with whoever built them.
class UICustomButton : public Control {
public:
    static constexpr double MAX_DRAG_DIST = 50;

    /// Throws std::invalid_argument("Texture cannot be null") without an up state; down defaults to up, hover to
    /// down.
    UICustomButton(std::string_view name, IApplicationContext* context,
                   std::shared_ptr<platform::display::DisplayObject> upState, const std::string& text = {},
                   std::shared_ptr<platform::display::DisplayObject> downState = nullptr,
                   std::shared_ptr<platform::display::DisplayObject> hoverState = nullptr,
                   std::shared_ptr<platform::display::DisplayObject> focusImage = nullptr);

    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObject>& upState() const { return up_; }
    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObject>& downState() const { return down_; }
    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObject>& hoverState() const { return hover_; }
    void setUpState(std::shared_ptr<platform::display::DisplayObject> state);
    void setDownState(std::shared_ptr<platform::display::DisplayObject> state);
    void setHoverState(std::shared_ptr<platform::display::DisplayObject> state);

    double scaleWhenDown;
    double alphaWhenDisabled = 0.5;
    bool useHandCursor = true;
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    [[nodiscard]] bool isDown() const { return pressed_; }
    [[nodiscard]] bool isHovered() const { return hovered_; }

    [[nodiscard]] std::string text() const { return label_.text(); }
    void setText(const std::string& value);
    [[nodiscard]] platform::geom::Rectangle textBounds() const { return textBounds_; }
    void setTextBounds(const platform::geom::Rectangle& bounds);
    [[nodiscard]] const std::shared_ptr<platform::display::TextField>& label() const { return label_.existing(); }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& contents() const { return contents_; }

    void destroy() override;
    void dispose() override;

private:
    void show(const std::shared_ptr<platform::display::DisplayObject>& state, bool shrink);
    void goUp();
    void goHover();
    void goDown();
    [[nodiscard]] bool isInsideButton(const platform::display::Touch& touch) const;
    void onTouch(platform::display::Event& event);

    std::shared_ptr<platform::display::DisplayObject> up_;
    std::shared_ptr<platform::display::DisplayObject> down_;
    std::shared_ptr<platform::display::DisplayObject> hover_;
    std::shared_ptr<platform::display::DisplayObject> shown_;
    std::shared_ptr<platform::display::Sprite> contents_;
    ButtonLabel label_;
    platform::geom::Rectangle textBounds_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace core::ui::guiSystem::button
