#include "puzzle/widgets/ButtonWithIconAndText.hpp"

#include <cmath>
#include <cstdint>

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::widgets {

namespace {

/// The capital of a code point of the scripts the game's texts use (Latin with its first two supplements,
/// Greek, Cyrillic); others are returned as they are.
char32_t capitalOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xB5) return c;
    if (c == 0xB5) return 0x39C;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x138 || c == 0x149) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return (c % 2 == 1) ? c - 1 : c;
    if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x4CF) return 0x4C0;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// The text in capitals; bytes that are not well-formed UTF-8 are kept as they are.
std::string upperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool wellFormed = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!wellFormed) {
            out += text[i];
            ++i;
            continue;
        }
        if (c == 0xDF) {
            out += "SS";
        } else {
            appendUtf8(out, capitalOf(c));
        }
        i += length;
    }
    return out;
}

}  // namespace

using platform::display::TouchPhase;

ButtonWithIconAndText::ButtonWithIconAndText(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      geometry_(managers.screenGeometry()) {}

ButtonWithIconAndText::~ButtonWithIconAndText() = default;

void ButtonWithIconAndText::initialize(std::string_view backName, std::string_view iconName, std::string_view message) {
    if (destroyed_) return;
    buttonBacking_ = services_->image(backName, locator::GameServices::MissLine::Scenery);
    if (buttonBacking_) {
        buttonBacking_->alignPivot();
        buttonBacking_->setScale(BACKING_SCALE);
        addChild(buttonBacking_);
    }

    buttonIcon_ = services_->image(iconName, locator::GameServices::MissLine::Scenery);
    if (buttonIcon_) {
        buttonIcon_->alignPivot();
        buttonIcon_->setScale(ICON_SCALE);
        buttonIcon_->y = -0.45 * buttonIcon_->height();
        addChild(buttonIcon_);
    }

    buttonText_ = std::make_shared<core::ui::text::VelTextField>(
        static_cast<int>(0.9 * backingWidth()), static_cast<int>(LABEL_HEIGHT), upperCase(message),
        constants::FontTypes::MEDIUM_SMALL, LABEL_FONT_SIZE, 0xFFFFFF, false);
    buttonText_->setAutoScale(true);
    buttonText_->setHAlign("center");
    buttonText_->setVAlign("center");
    buttonText_->pivotX = 0.5 * buttonText_->boxWidth();
    buttonText_->pivotY = 0.5 * buttonText_->boxHeight();
    buttonText_->x = 0;
    buttonText_->y = 0.6 * buttonText_->boxHeight();
    buttonText_->touchable = false;
    addChild(buttonText_);

    touchListener_ = subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this);
}

void ButtonWithIconAndText::setText(std::string value) {
    if (buttonText_) buttonText_->setText(std::move(value));
}

double ButtonWithIconAndText::backingWidth() const {
    return buttonBacking_ ? buttonBacking_->width() : 0;
}
double ButtonWithIconAndText::backingHeight() const {
    return buttonBacking_ ? buttonBacking_->height() : 0;
}
double ButtonWithIconAndText::iconWidth() const {
    return buttonIcon_ ? buttonIcon_->width() : 0;
}

void ButtonWithIconAndText::reshapeLabel(double width, double height, double fontSize) {
    if (!buttonText_) return;
    buttonText_->setFontSize(fontSize);
    buttonText_->setWidth(width);
    buttonText_->setHeight(height);
    buttonText_->pivotX = 0.5 * buttonText_->boxWidth();
    buttonText_->pivotY = 0.5 * buttonText_->boxHeight();
}

void ButtonWithIconAndText::alignElementsHorizontallyFixed() {
    if (destroyed_) return;
    if (buttonIcon_) {
        buttonIcon_->x = -0.5 * backingWidth() + 0.5 * iconWidth() + 5;
        buttonIcon_->y = 0;
    }
    reshapeLabel(0.75 * backingWidth(), 0.9 * backingHeight(), FIXED_FONT_SIZE);
    if (buttonText_) {
        buttonText_->x = 0.11 * backingWidth();
        buttonText_->y = 0;
    }
}

void ButtonWithIconAndText::alignElementsHorizontallyDynamic() {
    if (destroyed_) return;
    reshapeLabel(0.8 * backingWidth(), 0.9 * backingHeight(), DYNAMIC_FONT_SIZE);
    double textWidth = 0;
    if (buttonText_) {
        buttonText_->x = 0.5 * iconWidth();
        buttonText_->y = 0;
        textWidth = buttonText_->textBounds().width;
    }
    if (buttonIcon_) {
        buttonIcon_->x = -0.5 * textWidth - 0.5 * iconWidth();
        buttonIcon_->y = 0;
    }
}

bool ButtonWithIconAndText::isOverButton(platform::geom::Point stagePoint) const {
    double scale = 1;
    if (geometry_ && std::isfinite(geometry_->ContentScaleFactor) && geometry_->ContentScaleFactor > 0)
        scale = geometry_->ContentScaleFactor;
    const platform::geom::Point origin = localToGlobal({0, 0});
    const double halfWidth = 0.5 * width() * scale;
    const double halfHeight = 0.5 * height() * scale;
    return stagePoint.x >= origin.x - halfWidth && stagePoint.x <= origin.x + halfWidth &&
           stagePoint.y >= origin.y - halfHeight && stagePoint.y <= origin.y + halfHeight;
}

void ButtonWithIconAndText::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_) return;
    const auto* touch = event.getTouch(this);
    if (touch == nullptr) return;
    if (touch->phase == TouchPhase::Began) {
        setScale(buttonDownScale_);
    } else if (touch->phase == TouchPhase::Ended) {
        setScale(buttonUpScale_);
        if (!isOverButton({touch->globalX, touch->globalY})) return;
        // A listener may destroy the button: keep it alive until the dispatch returns.
        const auto keep = weak_from_this().lock();
        services_->playSound(CLICK_SOUND);
        if (!destroyed_) dispatchEventWith(TRIGGERED, false);
    }
}

void ButtonWithIconAndText::destroy() {
    if (destroyed_) return;
    touchListener_.reset();
    const auto keep = weak_from_this().lock();
    removeFromParent(false);
    dispose();
}

void ButtonWithIconAndText::dispose() {
    if (destroyed_) return;
    destroyed_ = true;
    touchListener_.reset();
    buttonBacking_.reset();
    buttonIcon_.reset();
    buttonText_.reset();
    Sprite::dispose();
}

}  // namespace puzzle::widgets
