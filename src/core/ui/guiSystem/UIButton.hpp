// The GUI builder's texture button: a VelButton inside a control, with an optional hit collider.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ui/guiSystem/Control.hpp"
#include "core/ui/guiSystem/UITextFormat.hpp"
#include "core/ui/guiSystem/button/VelButton.hpp"
#include "core/ui/guiSystem/buttonColliders/BaseCollider.hpp"

namespace core::ui::guiSystem {

/// Owns its inner button and collider. "triggered" of the inner button bubbles through the control.
class UIButton : public Control {
public:
    /// The over texture defaults to the down texture. Throws "Texture cannot be null" without an up texture.
    UIButton(std::string_view name, IApplicationContext* context, std::shared_ptr<platform::display::Texture> upTexture,
             std::shared_ptr<platform::display::Texture> downTexture = nullptr,
             const std::optional<UITextFormat>& textFormat = std::nullopt,
             std::shared_ptr<platform::display::DisplayObject> focusImage = nullptr,
             std::shared_ptr<platform::display::Texture> overTexture = nullptr);

    void setText(const std::string& text) { button_->setText(text); }
    [[nodiscard]] std::string text() const { return button_->text(); }
    [[nodiscard]] bool enabled() const { return button_->enabled(); }
    void setEnabled(bool value) { button_->setEnabled(value); }
    [[nodiscard]] double alphaWhenDisabled() const { return button_->alphaWhenDisabled; }
    void setAlphaWhenDisabled(double value) { button_->alphaWhenDisabled = value; }
    [[nodiscard]] const std::shared_ptr<platform::display::Texture>& upState() const { return button_->upState(); }
    void setUpState(std::shared_ptr<platform::display::Texture> texture) { button_->setUpState(std::move(texture)); }

    void addCircleCollider(double radius);
    /// Centres the collider on the control, keeps the inner button at full alpha when disabled, no hand cursor.
    void addCustomCollider(std::shared_ptr<buttonColliders::BaseCollider> collider);
    [[nodiscard]] const std::shared_ptr<buttonColliders::BaseCollider>& collider() const { return customCollider_; }
    [[nodiscard]] const std::shared_ptr<button::VelButton>& button() const { return button_; }
    [[nodiscard]] bool isDown() const { return down_; }
    [[nodiscard]] bool isHovered() const { return hovered_; }

    void destroy() override;
    [[nodiscard]] std::shared_ptr<Control> clone(IApplicationContext* context, bool recursive) override;

protected:
    virtual void onButtonClicked(platform::display::Event& /*event*/) {}

private:
    void onButtonTouch(platform::display::Event& event);
    void goUp();
    void goHovered();
    void goDown();

    std::shared_ptr<button::VelButton> button_;
    std::shared_ptr<buttonColliders::BaseCollider> customCollider_;
    bool down_ = false;
    bool hovered_ = false;
};

}  // namespace core::ui::guiSystem
