#include "puzzle/hud/HudPart.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/runtime/Utf8.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;

HudPart::HudPart(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      managers_(managers) {}

HudPart::~HudPart() = default;

void HudPart::dispose() {
    stopAnimations();
    stopped_ = true;
    Sprite::dispose();
}

platform::tween::TweenHandle HudPart::later(double seconds, std::function<void()> step) {
    if (stopped_ || !step) return {};
    if (!tweens_) {
        step();
        return {};
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    return tweens_->delayedCall(
        seconds,
        [self, this, step = std::move(step)] {
            if (auto alive = self.lock(); alive && !stopped_) step();
        },
        this);
}

void HudPart::guard(platform::tween::TweenVars& vars) {
    if (vars.overwrite == platform::tween::Overwrite::Engine) vars.overwrite = platform::tween::Overwrite::Auto;
    if (!vars.onComplete) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    vars.onComplete = [self, this, done = std::move(vars.onComplete)] {
        if (auto alive = self.lock(); alive && !stopped_) done();
    };
}

void HudPart::remember(const std::shared_ptr<DisplayObject>& target) {
    for (const auto& known : animated_)
        if (known.lock() == target) return;
    std::erase_if(animated_, [](const std::weak_ptr<DisplayObject>& known) { return known.expired(); });
    animated_.push_back(target);
}

void HudPart::stopTweensOf(const std::shared_ptr<DisplayObject>& target,
                           std::initializer_list<std::string_view> properties) {
    if (tweens_ && target) tweens_->killTweensOf(target, properties);
}

void HudPart::stopAnimations() {
    if (!tweens_) return;
    tweens_->killDelayedCallsTo(this);
    for (const auto& known : animated_)
        if (auto target = known.lock()) tweens_->killTweensOf(target);
    animated_.clear();
}

bool HudPart::isActive(platform::tween::TweenHandle handle) const {
    return tweens_ && handle && tweens_->isActive(handle);
}

std::string HudPart::text(std::string_view key) const {
    return services_->text(key);
}

std::shared_ptr<core::ui::text::VelTextField> HudPart::makeField(double width, double height, std::string_view fontName,
                                                                 double fontSize, std::uint32_t color) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height), "",
                                                                fontName, fontSize, color);
    field->setHAlign("center");
    field->setVAlign("center");
    field->pivotX = width / 2;
    field->pivotY = height / 2;
    field->touchable = false;
    return field;
}

std::string HudPart::upperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = platform::runtime::Utf8::decodeAt(text, i);
        char32_t code = decoded.value;
        if (code == 0x153) {
            // The faces have no capital of the French ligature: its two letters stand in for it.
            out += "OE";
            i += decoded.length;
            continue;
        }
        if ((code >= U'a' && code <= U'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7) ||
            (code >= 0x430 && code <= 0x44F)) {
            code -= 0x20;
        } else if (code >= 0x450 && code <= 0x45F) {
            code -= 0x50;
        }
        if (code == decoded.value) {
            out.append(text, i, decoded.length);
        } else if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else {
            // Every upper case made here is below U+0800: two bytes.
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        i += decoded.length;
    }
    return out;
}

}  // namespace puzzle::hud
