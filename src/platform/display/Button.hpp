// A standard button: up, down and over textures, an optional text label, "triggered" on release.
#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"

namespace platform::display {

/// A press counts when a touch that began on the button ends while it is still held, that is, not dragged
/// more than MAX_DRAG_DIST outside its bounds. Then it sends "triggered" (bubbling, no data).
class Button : public DisplayObjectContainer {
public:
    static constexpr double MAX_DRAG_DIST = 50;
    enum class State : std::uint8_t { Up, Down, Over, Disabled };

    /// `down` and `over` default to `up`.
    explicit Button(std::shared_ptr<Texture> up, std::string text = {}, std::shared_ptr<Texture> down = nullptr,
                    std::shared_ptr<Texture> over = nullptr);
    void initialize();  // listens for touches; call once after make_shared

    void setUpState(std::shared_ptr<Texture> texture);
    void setDownState(std::shared_ptr<Texture> texture);
    void setOverState(std::shared_ptr<Texture> texture);
    [[nodiscard]] const std::shared_ptr<Texture>& upState() const { return up_; }
    [[nodiscard]] const std::shared_ptr<Texture>& downState() const { return down_; }

    void setEnabled(bool enabled);
    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] State state() const { return state_; }
    double scaleWhenDown = 0.9;
    double alphaWhenDisabled = 0.5;

    /// The label (created on first use with the built-in or given font).
    void setText(std::string text);
    [[nodiscard]] const std::string& text() const { return text_; }
    void setFont(std::shared_ptr<BitmapFont> font, double fontSize = -1, std::uint32_t color = 0x000000);
    /// The label's area in the button's space; default: the whole up texture.
    void setTextBounds(const geom::Rectangle& bounds);
    [[nodiscard]] geom::Rectangle textBounds() const { return textBounds_; }
    [[nodiscard]] const std::shared_ptr<TextField>& textField() const { return label_; }
    /// The image that shows the current state's texture.
    [[nodiscard]] const std::shared_ptr<Image>& image() const { return image_; }

    void dispose() override;

private:
    void setState(State state);
    void onTouch(Event& event);

    std::shared_ptr<Texture> up_;
    std::shared_ptr<Texture> down_;
    std::shared_ptr<Texture> over_;
    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<TextField> label_;
    std::shared_ptr<BitmapFont> font_;
    double fontSize_ = -1;
    std::uint32_t fontColor_ = 0x000000;
    std::string text_;
    geom::Rectangle textBounds_;
    State state_ = State::Up;
    bool enabled_ = true;
};

}  // namespace platform::display
