// A texture button with up, over and down textures and an optional label; a press dragged more than 50 units
// outside its bounds lets go, and the end of a held press sends "triggered" (bubbling).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ui/guiSystem/button/ButtonLabel.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"

namespace core::ui::guiSystem::button {

/// Owns its contents (background image and label); shares its textures.
class VelButton : public platform::display::DisplayObjectContainer {
public:
    // The state constants are plain integers and not an enum, so the compiler does not stop a
    // caller from passing another number to setContents.
    static constexpr std::uint32_t UP_STATE = 0;
    static constexpr std::uint32_t OVER_STATE = 1;
    static constexpr std::uint32_t DOWN_STATE = 2;
    // Counted outwards from the bounds, not from the point where the press began: with a right
    // edge at x = 100, a touch at 150 still holds the press and one at 151 lets it go.
    static constexpr double MAX_DRAG_DIST = 50;

    /// Throws std::invalid_argument("Texture cannot be null") without an up texture; over and down default to up.
    explicit VelButton(std::shared_ptr<platform::display::Texture> upState, const std::string& text = {},
                       std::shared_ptr<platform::display::Texture> overState = nullptr,
                       std::shared_ptr<platform::display::Texture> downState = nullptr);
    // The override compiles only against a virtual base destructor, so deleting a button through a
    // base pointer also releases the members below.
    ~VelButton() override;

    void setContents(std::uint32_t state);
    [[nodiscard]] std::uint32_t state() const { return state_; }

    // The texture getters return references to the members, so a caller that needs a texture
    // beyond the next setter call or the button's life has to copy the pointer.
    [[nodiscard]] const std::shared_ptr<platform::display::Texture>& upState() const { return up_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Texture>& overState() const { return over_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Texture>& downState() const { return down_; }
    void setUpState(std::shared_ptr<platform::display::Texture> texture);
    void setOverState(std::shared_ptr<platform::display::Texture> texture);
    void setDownState(std::shared_ptr<platform::display::Texture> texture);

    // Unlike its neighbours this field has no initialiser here, so a constructor has to assign it
    // before anything reads it.
    double scaleWhenDown;
    // Writing this plain field runs no code, so the write alone does not change the look of a
    // button that is already disabled.
    double alphaWhenDisabled = 0.5;
    bool useHandCursor = true;
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool value);

    [[nodiscard]] std::string text() const { return label_.text(); }
    void setText(const std::string& value);
    // The font and alignment getters read label_ directly; the button holds no second copy of
    // these settings that could fall out of step.
    [[nodiscard]] const std::string& fontName() const { return label_.fontName; }
    void setFontName(const std::string& value);
    [[nodiscard]] double fontSize() const { return label_.fontSize; }
    void setFontSize(double value);
    [[nodiscard]] std::uint32_t fontColor() const { return label_.fontColor; }
    void setFontColor(std::uint32_t value);
    [[nodiscard]] bool fontBold() const { return label_.fontBold; }
    void setFontBold(bool value);
    [[nodiscard]] const std::string& textVAlign() const { return label_.textVAlign; }
    void setTextVAlign(const std::string& value);
    [[nodiscard]] const std::string& textHAlign() const { return label_.textHAlign; }
    void setTextHAlign(const std::string& value);
    // Returns a copy, so editing the result leaves the button as it was; new bounds have to go in
    // through setTextBounds.
    [[nodiscard]] platform::geom::Rectangle textBounds() const { return textBounds_; }
    void setTextBounds(const platform::geom::Rectangle& bounds);

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& contents() const { return contents_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& background() const { return background_; }
    [[nodiscard]] const std::shared_ptr<platform::display::TextField>& label() const { return label_.existing(); }

    void dispose() override;

private:
    void onTouch(platform::display::Event& event);
    void updateLabel();

    // Members are initialised in declaration order, so up_ has to stay ahead of over_ and down_ if
    // their fallback is to read it in an initialiser list.
    std::shared_ptr<platform::display::Texture> up_;
    std::shared_ptr<platform::display::Texture> over_;
    std::shared_ptr<platform::display::Texture> down_;
    std::shared_ptr<platform::display::Sprite> contents_;
    std::shared_ptr<platform::display::Image> background_;
    ButtonLabel label_;
    platform::geom::Rectangle textBounds_;
    std::uint32_t state_ = UP_STATE;
    bool enabled_ = true;
};

}  // namespace core::ui::guiSystem::button
