/*
 * Builds the loading screen as a small tree of native display objects and shows progress by
 * tweening the width of a mask laid over the bar's fill. The constructor derives the whole layout
 * from the stage size; each progress() call then replaces the running tween, and a move to exactly
 * 1 ends in the "complete" event. destroy() empties the members, and a null mask_ is how later
 * calls recognise a destroyed view.
 */
#include "core/app/preloader/ApplicationPreloaderView.hpp"

#include <algorithm>

#include "platform/image/PictureDecoder.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/tween/EngineDriver.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::app::preloader {

namespace {

using platform::image::DecodedPicture;
using platform::native::NativeBitmap;

// Null for empty bytes and for bytes the decoder rejects alike, so a bad picture never stops the
// screen from being built.
std::shared_ptr<const DecodedPicture> decoded(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    auto result = platform::image::PictureDecoder::decode(bytes);
    if (!result) return nullptr;
    return std::make_shared<const DecodedPicture>(std::move(result.picture));
}

std::shared_ptr<const DecodedPicture> blackPicture(int side) {
    auto picture = std::make_shared<DecodedPicture>();
    picture->width = side;
    picture->height = side;
    // Zeroed RGBA is transparent, so the loop sets the fourth byte of every pixel to make the
    // black opaque: for side 10 that is bytes 3, 7 and so on up to 399.
    picture->rgba.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4) picture->rgba[i] = 255;
    return picture;
}

}  // namespace

ApplicationPreloaderView::ApplicationPreloaderView(int width, int height, const LoadingScreenPictures& pictures,
                                                   platform::runtime::Runtime& runtime)
    : width_(width),
      height_(height),
      tweens_(std::make_shared<platform::tween::TweenEngine>()),
      driver_(std::make_unique<platform::tween::EngineDriver>(runtime, *tweens_)) {
    const double w = width;
    const double h = height;
    const double cx = w * 0.5;
    const double cy = h * 0.5;

    constexpr int kBackgroundSide = 10;
    background_ = std::make_shared<NativeBitmap>(blackPicture(kBackgroundSide));
    // The small square is stretched over the stage: a width of 800 gives a scaleX of 80.
    background_->scaleX = w / kBackgroundSide;
    background_->scaleY = h / kBackgroundSide;
    addChild(background_);

    logo_ = std::make_shared<NativeBitmap>(decoded(pictures.logo));
    logo_->smoothing = true;
    // The width is set first because scaleY is copied from the resulting scaleX, which keeps the
    // proportions. The position then uses the scaled size and puts the logo's bottom edge on the
    // middle of the stage.
    logo_->setWidth(0.8 * w);
    logo_->scaleY = logo_->scaleX;
    logo_->x = cx - logo_->width() * 0.5;
    logo_->y = cy - logo_->height();
    addChild(logo_);

    // Back and fill share this placement, so pictures of equal size line up; the back is added
    // first and lies under the fill.
    const auto placeBar = [&](const std::shared_ptr<NativeBitmap>& bar) {
        bar->smoothing = true;
        bar->scaleX = bar->scaleY = 0.75;
        bar->x = cx - bar->width() * 0.5;
        bar->y = cy + bar->height() * 0.5;
        addChild(bar);
    };
    barBack_ = std::make_shared<NativeBitmap>(decoded(pictures.barBack));
    placeBar(barBack_);
    barFill_ = std::make_shared<NativeBitmap>(decoded(pictures.bar));
    placeBar(barFill_);

    mask_ = std::make_shared<platform::native::NativeSprite>();
    auto rect = std::make_shared<platform::native::NativeShape>();
    rect->graphics.beginFill(0x000000);
    // One unit wide, so the bar is nearly closed until the first progress; the height stays at
    // least 1 even when the fill has no picture.
    rect->graphics.drawRect(0, 0, 1, std::max(1.0, barFill_->height()));
    rect->graphics.endFill();
    mask_->addChild(rect);
    mask_->x = barFill_->x;
    mask_->y = barFill_->y;
    addChild(mask_);
    barFill_->mask = mask_;
}

ApplicationPreloaderView::~ApplicationPreloaderView() {
    // The completion callback holds a bare this, so no tween may be left running once the view
    // goes.
    tweens_->killAll();
}

void ApplicationPreloaderView::progress(double value, double time) {
    // Stored before the mask test and without clamping, so lastProgress() returns the value as
    // given, even on a destroyed view.
    progress_ = value;
    if (!mask_) return;
    // Without this, an earlier move would go on pulling the width against the new one.
    tweens_->killTweensOf(mask_);
    using platform::native::NativeSprite;
    const platform::tween::To<NativeSprite> width{"width", [](NativeSprite& s) { return s.width(); },
                                                  [](NativeSprite& s, double v) { s.setWidth(v); }, 0};
    const double full = barFill_->width();
    if (value == 1) {
        auto widen = width;
        widen.value = full;
        platform::tween::TweenVars vars;
        vars.onComplete = [this] { dispatchEventType(platform::events::Event::COMPLETE); };
        tweens_->to(mask_, kCompleteTime, {widen}, std::move(vars));
        return;
    }
    auto move = width;
    // With a fill 400 wide, 0.25 moves the mask to 100. A value of 1.2 is clamped to 400 but sends
    // no "complete", because only exactly 1 takes the branch above.
    move.value = full * std::clamp(value, 0.0, 1.0);
    tweens_->to(mask_, time, {move});
}

void ApplicationPreloaderView::showError(const std::string& message) {
    if (!mask_) return;  // destroyed
    // The field is made on the first error; later errors only replace its text.
    if (!message_) {
        message_ = std::make_shared<platform::native::NativeTextField>();
        message_->textColor = 0xFFFFFF;
        message_->fontSize = 18;
        message_->align = platform::native::NativeTextField::Align::Center;
        message_->x = width_ * 0.05;
        message_->y = barBack_->y + std::max(barBack_->height(), 1.0) + 24;
        message_->setWidth(width_ * 0.9);
        // The field takes the space left below it but at least 40: on a stage 600 high with the
        // field at 580, it gets 40 rather than 20.
        message_->setHeight(std::max(40.0, height_ - message_->y));
        addChild(message_);
    }
    message_->text = message;
}

void ApplicationPreloaderView::destroy() {
    // The engine itself goes with the view: destroy() may come from inside one of its callbacks.
    if (tweens_) tweens_->killAll();
    if (barFill_) barFill_->mask = nullptr;
    while (numChildren() > 0) removeChild(children().back().get());
    background_.reset();
    logo_.reset();
    barBack_.reset();
    barFill_.reset();
    // From here on progress() and showError() return early.
    mask_.reset();
    message_.reset();
}

}  // namespace core::app::preloader
