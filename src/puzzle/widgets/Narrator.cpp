/*
 * Lays out one message at a time, picks the bubble shape nearest to its size and stretches that
 * shape around it. initialize() must run before showSpeechAt(), which does nothing until the text
 * fields exist. Each showing closes the current bubble, measures the text, places bubble and hint,
 * then pops the text in through the tween engine. Without an engine the text appears at once and
 * the hint stays hidden.
 */
#include "puzzle/widgets/Narrator.hpp"

#include <algorithm>
#include <cmath>

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::widgets {

using core::ui::text::VelTextField;
using platform::display::DisplayObject;
using platform::tween::Ease;
using platform::tween::prop;
using platform::tween::TweenVars;

// Tries 360 first, then 216, 266.4 and 316.8, and takes the first box that costs no extra line. If
// the text draws 350 by 56 at 360, 200 by 84 at 216 and 260 by 56 at 266.4, the result is box
// 266.4 with shift 46.8.
Narrator::WidthFit Narrator::fitWidth(const Measure& measure) {
    WidthFit fit;
    fit.drawn = measure(SPEECH_BUBBLE_MAX_WIDTH);
    const TextSize full = fit.drawn;
    for (const double share : kNarrowerShares) {
        const double width = SPEECH_BUBBLE_MAX_WIDTH * share;
        const TextSize narrow = measure(width);
        // The margin of 1 absorbs small differences in measured height; another line of text would
        // add more than that.
        if (narrow.height < full.height + 1 && narrow.width < full.width) {
            fit.boxWidth = width;
            // The field's pivot stays at 180 while the text centres in the narrower box, so half
            // the lost width moves it back over its target.
            fit.shiftX = (SPEECH_BUBBLE_MAX_WIDTH - width) / 2;
            fit.drawn = narrow;
            return fit;
        }
    }
    return fit;
}

// Compares each shape by the larger of its width and height differences and stops at the first one
// that is no better than its predecessor. Differences of 120, 60, 90 and 10 give index 1: the walk
// ends at 90 and never sees the 10. An empty list also gives 0, so the caller must check for that
// before indexing.
std::size_t Narrator::pickBubble(std::span<const platform::geom::Point> naturalSizes, double targetWidth,
                                 double targetHeight) {
    double best = kStartDifference;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < naturalSizes.size(); ++i) {
        const double difference =
            std::max(std::abs(naturalSizes[i].x - targetWidth), std::abs(naturalSizes[i].y - targetHeight));
        if (!(difference < best)) return i == 0 ? 0 : i - 1;
        best = difference;
        chosen = i;
    }
    return chosen;
}

// services_ must stay declared before tweens_, which is read from it during construction.
Narrator::Narrator(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      managers_(&managers) {
    visible = false;
    touchable = false;
}

Narrator::~Narrator() = default;

void Narrator::initialize() {
    if (destroyed_ || speechText_ || managers_ == nullptr) return;
    for (const auto name : BUBBLE_NAMES) {
        auto bubble = std::make_shared<PopupBacking>(*managers_);
        bubble->initialize(LIBRARY, name);
        bubble->touchable = false;
        addChild(bubble);
        popupBackings_.push_back(std::move(bubble));
    }
    // The locator serves only to build the bubbles, so it must live until this call; dropping the
    // pointer keeps later code from reading it.
    managers_ = nullptr;

    const auto maxWidth = static_cast<int>(SPEECH_BUBBLE_MAX_WIDTH);
    speechText_ = std::make_shared<VelTextField>(maxWidth, static_cast<int>(kTextBoxHeight), "",
                                                 constants::FontTypes::BOOK, kDefaultFontSize, 0xFFFFFF);
    speechText_->setHAlign("center");
    speechText_->setVAlign("center");
    // With the pivot in the middle of the box, x and y name the text's centre and the pop scales
    // outward from there.
    speechText_->pivotX = SPEECH_BUBBLE_MAX_WIDTH / 2;
    speechText_->pivotY = kTextBoxHeight / 2;
    speechText_->touchable = false;
    speechText_->visible = false;
    addChild(speechText_);

    const double hintWidth = SPEECH_BUBBLE_MAX_WIDTH * kHintWidthShare;
    instructionsText_ = std::make_shared<VelTextField>(static_cast<int>(hintWidth), static_cast<int>(kHintHeight),
                                                       services_->text(CLICK_TO_CONTINUE), constants::FontTypes::BOOK,
                                                       kHintFontSize, 0xFFFFFF);
    instructionsText_->setWidth(hintWidth);
    instructionsText_->setHAlign("center");
    instructionsText_->setVAlign("center");
    instructionsText_->setAutoScale(true);
    instructionsText_->pivotX = hintWidth / 2;
    instructionsText_->pivotY = kHintHeight / 2;
    instructionsText_->touchable = false;
    instructionsText_->alpha = 0;
    addChild(instructionsText_);
}

std::vector<platform::geom::Point> Narrator::naturalSizes() const {
    std::vector<platform::geom::Point> sizes;
    sizes.reserve(popupBackings_.size());
    for (const auto& bubble : popupBackings_) sizes.push_back(bubble->originalDimensions());
    return sizes;
}

void Narrator::showSpeechAt(double targetX, double targetY, std::string_view string, double delay, double fontSize,
                            double targetWidth, double targetHeight, bool showClickInstructions) {
    if (destroyed_ || !speechText_) return;
    // Closes the previous bubble before the new choice is made, as the same shape may be picked
    // again below.
    if (currentPopupBacking_) disappear();

    visible = true;
    speechText_->visible = true;
    speechText_->setFontSize(fontSize);
    speechText_->setText(std::string(string));
    if (targetX != 0) speechText_->x = targetX;
    if (targetY != 0) speechText_->y = targetY;

    const auto fit = fitWidth([this](double boxWidth) {
        speechText_->setWidth(boxWidth);
        const auto bounds = speechText_->textBounds();
        return TextSize{bounds.width, bounds.height};
    });
    // Measuring leaves the field at the last width tried. When no narrower box fits, that is
    // 316.8, and this puts back 360.
    speechText_->setWidth(fit.boxWidth);
    speechText_->x += fit.shiftX;

    // The caller's size is a minimum: text drawn 300 by 60 asks for at least 375 by 135.
    targetWidth = std::max(targetWidth, fit.drawn.width + kBubblePadding);
    targetHeight = std::max(targetHeight, fit.drawn.height + kBubblePadding);

    const auto sizes = naturalSizes();
    std::shared_ptr<PopupBacking> chosen;
    if (!sizes.empty()) chosen = popupBackings_[pickBubble(sizes, targetWidth, targetHeight)];

    instructionsText_->x = targetX;
    // Half the bubble's height plus the gap puts the hint under the lower edge: a target y of 400
    // and a height of 135 give 475.5.
    instructionsText_->y = targetY + targetHeight * 0.5 + kHintGap;
    // Clears the fade of an earlier message, so the new one starts from alpha 0 and waits its full
    // 5 s.
    hideInstructionsText();
    if (showClickInstructions && tweens_) {
        TweenVars vars;
        vars.delay = kHintDelay;
        vars.ease = Ease::Linear;
        tweens_->to(instructionsText_, kHintFadeSeconds, {prop<&DisplayObject::alpha>(1)}, std::move(vars));
    }

    if (chosen) {
        // Stretched from its natural size: its drawn size may be caught mid-animation.
        const auto natural = chosen->originalDimensions();
        // A shape without a movie may measure 0, and the test avoids dividing by it. A natural
        // width of 250 stretched to 375 gives scale 1.5.
        if (natural.x > 0) chosen->scaleX = targetWidth / natural.x;
        if (natural.y > 0) chosen->scaleY = targetHeight / natural.y;
        if (targetX != 0) chosen->x = targetX;
        if (targetY != 0) chosen->y = targetY;
        // If this shape was closed a moment ago, appear() also cancels its pending hide.
        chosen->appear();
        currentPopupBacking_ = chosen;
    }

    // A pop left from the last message would go on driving alpha and scale against the start
    // values set next.
    if (tweens_) tweens_->killTweensOf(speechText_);
    speechText_->alpha = 0;
    speechText_->setScale(kPopStartScale);
    if (!tweens_) {
        speechText_->alpha = 1;
        speechText_->setScale(1);
        return;
    }
    TweenVars pop;
    // The delay holds back the text alone, as the bubble has already opened. A delay of 0.5 starts
    // the pop at 0.6 s and ends it at 0.94 s.
    pop.delay = delay + kPopDelay;
    pop.ease = Ease::BackOut;
    tweens_->to(speechText_, kPopSeconds,
                {prop<&DisplayObject::alpha>(1), prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)},
                std::move(pop));
}

void Narrator::hideBody() {
    if (!currentPopupBacking_) return;
    currentPopupBacking_->disappear();
    // Dropped at once although the bubble is still closing; it finishes and hides by itself, and
    // the next message won't close it again.
    currentPopupBacking_.reset();
}

void Narrator::hideSpeechText() {
    if (speechText_) speechText_->visible = false;
    hideInstructionsText();
}

void Narrator::hideInstructionsText() {
    if (!instructionsText_) return;
    if (tweens_) tweens_->killTweensOf(instructionsText_);
    instructionsText_->alpha = 0;
}

// The narrator's own visible flag stays set, since clearing it would cut off the bubble's closing
// animation.
void Narrator::disappear() {
    hideBody();
    hideSpeechText();
}

void Narrator::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Keeps the narrator alive to the end of the release, even if its last owner lets go
    // meanwhile. The narrator must be held by a shared_ptr for this call.
    auto keep = shared_from_this();
    // The tweens stop before their targets are released, so none runs on a removed field.
    if (tweens_) {
        if (speechText_) tweens_->killTweensOf(speechText_);
        if (instructionsText_) tweens_->killTweensOf(instructionsText_);
    }
    if (speechText_) speechText_->removeFromParent(true);
    speechText_.reset();
    if (instructionsText_) instructionsText_->removeFromParent(true);
    instructionsText_.reset();
    for (const auto& bubble : popupBackings_) {
        bubble->destroy();
        bubble->removeFromParent(true);
    }
    popupBackings_.clear();
    currentPopupBacking_.reset();
    tweens_.reset();
}

}  // namespace puzzle::widgets
