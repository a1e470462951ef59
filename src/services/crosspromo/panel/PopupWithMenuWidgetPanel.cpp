/*
 * Shows the menu widget as a popup that slides in from the right over a fading scrim and slides
 * out to the left. Loading builds the layout, then sizes it, places it and starts the tweens.
 * Closing replaces those tweens and holds back the close report until the slide-out ends. Without
 * a tween engine the content is placed at once and the close is reported immediately.
 */
#include "services/crosspromo/panel/PopupWithMenuWidgetPanel.hpp"

#include <algorithm>

#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "services/crosspromo/panel/CrossPromoWidgetEvent.hpp"

namespace services::crosspromo::panel {

using platform::display::DisplayObject;
using platform::tween::prop;

int PopupWithMenuWidgetPanel::layer() const {
    return core::panels::panelManager::IPanelManager::POPUP;
}

// Goes to the BaseGamePanel step directly, because FullscreenWidgetPanel's version would call
// assetsLoaded before the elements are built.
void PopupWithMenuWidgetPanel::loadAssets() {
    init();
    core::panels::BaseGamePanel::loadAssets();
    buildElements();
    assetsLoaded();
}

void PopupWithMenuWidgetPanel::buildElements() {
    FullScreenWithMenuWidgetPanel::buildElements();
    const auto [w, h] = stageSize();
    const auto engine = tweens();

    std::shared_ptr<platform::display::Texture> square;
    if (context_ != nullptr)
        if (const auto textures = context_->getRealization<core::assets::textureManager::ITextureManager>())
            square = textures->getTextureInAtlas(SCRIM_TEXTURE);
    if (square) {
        _scrim = std::make_shared<platform::display::Image>(square);
        _scrim->smoothing = platform::display::TextureSmoothing::None;
        _scrim->setWidth(w * SCRIM_OVERHANG);
        _scrim->setHeight(h * SCRIM_OVERHANG);
        _scrim->setTint(SCRIM_COLOR);
        _scrim->alpha = 0;
        // Index 0 puts the scrim beneath the content.
        addChildAt(_scrim, 0);
        if (engine) engine->to(_scrim, SCRIM_FADE_SECONDS, {prop<&DisplayObject::alpha>(SCRIM_ALPHA)});
    } else {
        core::common::Logger::log("PopupWithMenuWidgetPanel: no scrim texture", std::string(SCRIM_TEXTURE));
    }

    // The layout keeps its aspect: first the width rule, then the height cap.
    _content->setWidth(std::min(w * WIDTH_SHARE, MAX_CONTENT_WIDTH));
    // For an 800 x 600 layout limited to width 400, both scales become 0.5 and the height 300; a
    // height cap of 240 then makes both 0.4 and the width 320.
    _content->scaleY = _content->scaleX;
    if (_content->height() > h * HEIGHT_SHARE) {
        _content->setHeight(h * HEIGHT_SHARE);
        _content->scaleX = _content->scaleY;
    }
    _targetPopupPos = {(w - _content->width()) * 0.5, (h - _content->height()) * 0.5};
    // Starts just past the right edge, already at its final height position.
    _content->x = w;
    _content->y = _targetPopupPos.y;

    if (context_ != nullptr)
        if (const auto sounds = context_->getRealization<core::sounds::ISoundManager>())
            sounds->playSound(SLIDE_IN_SOUND);

    if (engine) {
        platform::tween::TweenVars vars;
        vars.delay = SLIDE_IN_DELAY_SECONDS;
        vars.ease = platform::tween::Ease::QuintOut;
        engine->to(_content, SLIDE_IN_SECONDS, {prop<&DisplayObject::x>(_targetPopupPos.x)}, std::move(vars));
    } else {
        _content->x = _targetPopupPos.x;
    }
}

void PopupWithMenuWidgetPanel::closePopup() {
    platform::display::Event event{std::string(platform::display::Event::TRIGGERED)};
    handleCloseButton(event);
}

void PopupWithMenuWidgetPanel::handleCloseButton(platform::display::Event& /*event*/) {
    // Further presses during the slide-out are ignored, so the close is reported once.
    if (closing_ || isDisposed()) return;
    closing_ = true;
    const auto engine = tweens();
    if (!engine) {
        CrossPromoWidgetEvent report(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
        dispatchEvent(report);
        return;
    }
    // The entry tween may still be running and would compete for the same x.
    stopTweens();
    if (_scrim) engine->to(_scrim, SCRIM_FADE_SECONDS, {prop<&DisplayObject::alpha>(0)});
    platform::tween::TweenVars vars;
    vars.ease = platform::tween::Ease::QuintIn;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // The weak pointer is checked before the panel is touched, as it may be gone or disposed by
    // then.
    vars.onComplete = [this, self] {
        const auto alive = self.lock();
        if (!alive || isDisposed()) return;
        CrossPromoWidgetEvent report(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
        dispatchEvent(report);
    };
    // Content 400 wide ends at x = -800, wholly beyond the left edge.
    engine->to(_content, SLIDE_OUT_SECONDS, {prop<&DisplayObject::x>(-2 * _content->width())}, std::move(vars));
}

void PopupWithMenuWidgetPanel::stopTweens() {
    if (const auto engine = tweens()) {
        engine->killTweensOf(_content.get());
        if (_scrim) engine->killTweensOf(_scrim.get());
    }
}

void PopupWithMenuWidgetPanel::dispose() {
    // Tweens are stopped first, while the content and scrim are still held.
    stopTweens();
    FullScreenWithMenuWidgetPanel::dispose();
}

}  // namespace services::crosspromo::panel
