/*
 * Plays the mama match as four timed steps: the number is replaced by one copy per cell, the top
 * layer rises, it drops back while a highlight glows, and the view ends itself. `beginTweeningIn`
 * schedules them all at once, so a step relies on its own time and not on a signal from the one
 * before. `copies_` holds the spread numbers until `destroyMamaMatch`, which the last step and an
 * early end both go through.
 */
#include "puzzle/engine/pictures/MamaMatchView.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/engine/pictures/TileArt.hpp"
#include "puzzle/engine/pictures/TweenSteps.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

namespace {

using core::ui::text::VelTextField;
using platform::display::DisplayObject;
using platform::display::Sprite;
using platform::tween::Ease;
using platform::tween::prop;
using platform::tween::TweenVars;

// A share of the appear time; the two below are fixed and do not scale with it.
constexpr double kSpreadAfter = 0.5;
constexpr double kWindUpAfter = 0.4;
constexpr double kMoveTime = 0.16;

}  // namespace

void MamaMatchView::beginTweeningIn(double ttds) {
    TileView::beginTweeningIn(ttds);
    // Every step is timed from the appear start, so that no step drifts by the frame of the one before.
    const double spread = kSpreadAfter * ttds;
    // For a ttds of 1 the steps start at 0.5, 0.9, 1.06 and 1.22. They hold a bare `this`, so they
    // must not outlive the view.
    afterDelay(spread, [this] { spreadNumbers(); });
    afterDelay(spread + kWindUpAfter, [this] { windUp(); });
    afterDelay(spread + kWindUpAfter + kMoveTime, [this] { slamDown(); });
    afterDelay(spread + kWindUpAfter + 2 * kMoveTime, [this] { land(); });
}

void MamaMatchView::spreadNumbers() {
    if (number_ && topLayer_) {
        const double unit = measures_.unit;
        const int cells = look_.gridWidth * look_.gridHeight;
        const std::string& text = number_->text();
        // The font size a 1 x 1 tile uses for this text.
        const double cellSize = TileArt::numberFontSize(unit - 1, TileArt::textLength(text), measures_.gameScale);
        // The copies have their pivot in the middle, so they start at the centre of the number's
        // box: a box 80 wide at x 10 gives 50.
        const double startX = number_->x + number_->boxWidth() / 2;
        const double startY = number_->y + number_->boxHeight() / 2;
        const auto tweens = engine();
        for (int i = 0; i < cells; ++i) {
            auto copy = std::make_shared<VelTextField>(static_cast<int>(number_->boxWidth()),
                                                       static_cast<int>(number_->boxHeight()), text,
                                                       number_->fontName(), number_->fontSize(), number_->color());
            copy->setHAlign(number_->hAlign());
            copy->setVAlign(number_->vAlign());
            copy->setAutoScale(number_->autoScale());
            copy->alpha = number_->alpha;
            copy->touchable = false;
            copy->pivotX = number_->boxWidth() / 2;
            copy->pivotY = number_->boxHeight() / 2;
            copy->x = startX;
            copy->y = startY;
            topLayer_->addChild(copy);
            // Cells are counted row by row: in a 2 x 2 tile, i = 2 is column 0, row 1, and its
            // copy moves to (0.5, 1.5) units.
            const int column = i % look_.gridWidth;
            const int row = i / look_.gridWidth;
            TweenVars vars;
            vars.ease = Ease::QuartInOut;
            tweenTo<VelTextField>(
                tweens.get(), copy, 0.4,
                {prop<&DisplayObject::x>((column + 0.5) * unit), prop<&DisplayObject::y>((row + 0.5) * unit),
                 prop<&VelTextField::fontSize, &VelTextField::setFontSize>(cellSize)},
                vars);
            copies_.push_back(std::move(copy));
        }
        if (tweens) {
            // The original goes after the loop, because each copy reads its box, font and colour.
            // Its tweens are stopped before it is let go.
            tweens->killTweensOf(number_);
            if (numberHighlight_) tweens->killTweensOf(numberHighlight_);
        }
        number_->removeFromParent(true);
        number_.reset();
        if (numberHighlight_) numberHighlight_->removeFromParent(true);
        numberHighlight_.reset();
        services_->playSound("MamaMatchNumbersSpread", 0.6);
    }
}

void MamaMatchView::windUp() {
    if (topLayer_) {
        TweenVars vars;
        vars.ease = Ease::QuartOut;
        // Lasts as long as the gap before `slamDown`; at a unit of 100 the layer rises by 14.
        tweenTo<Sprite>(engine().get(), topLayer_, kMoveTime,
                        {prop<&DisplayObject::y>(topLayer_->y - 0.14 * measures_.unit)}, vars);
    }
    services_->playSound("MamaMatchWindUp");
}

void MamaMatchView::slamDown() {
    const auto tweens = engine();
    if (highlight_) {
        if (tweens) tweens->killTweensOf(highlight_);
        highlight_->visible = true;
        highlight_->alpha = 0;
        TweenVars glow;
        glow.ease = Ease::QuintIn;
        glow.delay = 0.04;
        tweenTo<platform::display::Image>(tweens.get(), highlight_, kMoveTime, {prop<&DisplayObject::alpha>(0.7)},
                                          glow);
    }
    if (topLayer_) {
        TweenVars drop;
        drop.ease = Ease::QuintIn;
        // The goal is the fixed place 0, not a distance, so the drop does not depend on how far
        // the wind-up got.
        tweenTo<Sprite>(tweens.get(), topLayer_, kMoveTime, {prop<&DisplayObject::y>(0)}, drop);
    }
    services_->playSound("MamaMatchSlamDown");
}

void MamaMatchView::land() {
    // The hook may drop the last reference to the view.
    const auto keep = shared_from_this();
    // Taken out first, because `destroyMamaMatch` clears the member and the hook would be lost.
    auto finished = std::move(onFinished);
    // A moved-from std::function has unspecified content, so it is emptied explicitly.
    onFinished = nullptr;
    destroyMamaMatch();
    if (finished) finished();
}

void MamaMatchView::destroyMamaMatch() {
    onFinished = nullptr;
    if (const auto tweens = engine()) {
        for (const auto& copy : copies_) tweens->killTweensOf(copy);
    }
    copies_.clear();
    destroy();
}

}  // namespace puzzle::engine::pictures
