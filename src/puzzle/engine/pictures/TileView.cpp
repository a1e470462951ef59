/*
 * Draws one board tile as a small display tree and animates it. The view must be held by a
 * shared_ptr, and build comes first: it stores the look and measures, stacks a back and a raised
 * top layer inside the body, and may hide the view until its growth begins. Slides and fades tween
 * the view itself, while shaking, growing and shrinking tween the body, so the two kinds can
 * overlap. Moves reread the cell from the cell source and turn it into pixels as cell times unit.
 * Chained steps hold the view weakly, so destroy can end them at any point.
 */
#include "puzzle/engine/pictures/TileView.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/engine/pictures/TileArt.hpp"
#include "puzzle/engine/pictures/TileHasBeenMovedIcon.hpp"
#include "puzzle/engine/pictures/ToxinView.hpp"
#include "puzzle/engine/pictures/TweenSteps.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::engine::pictures {

namespace {

using core::ui::text::VelTextField;
using platform::display::BlendMode;
using platform::display::DisplayObject;
using platform::display::Image;
using platform::display::Sprite;
using platform::tween::Ease;
using platform::tween::prop;
using platform::tween::TweenVars;
using puzzle::constants::Colors;
using puzzle::constants::FontTypes;

// These member pointers are template arguments of prop, which is why they must be compile-time
// constants.
constexpr auto kX = &DisplayObject::x;
constexpr auto kY = &DisplayObject::y;
constexpr auto kAlpha = &DisplayObject::alpha;
constexpr auto kScaleX = &DisplayObject::scaleX;
constexpr auto kScaleY = &DisplayObject::scaleY;

TweenVars eased(Ease ease, double delay = 0) {
    TweenVars vars;
    vars.ease = ease;
    vars.delay = delay;
    return vars;
}

/// The footprint of a size in cells, by the match size's tables.
int footprintWidth(int size, bool isVertical, int matchSize) {
    // With a match size of 2 the flat footprints of sizes 1 to 5 are 1x1, 2x1, 2x2, 4x2 and 4x4.
    // An upright tile swaps the two tables, so size 4 becomes 2x4.
    const int m = matchSize;
    const int widths[6] = {0, 1, m, m, m * m, m * m};
    const int heights[6] = {0, 1, 1, m, m, m * m};
    // The range check comes before the lookup because size is the array index; sizes outside 0 to
    // 5 count as one cell.
    if (size < 0 || size > 5) return 1;
    return isVertical ? heights[size] : widths[size];
}
int footprintHeight(int size, bool isVertical, int matchSize) {
    // The height of a tile is the width of the same tile turned a quarter, so one pair of tables
    // serves both.
    return footprintWidth(size, !isVertical, matchSize);
}

}  // namespace

TileView::TileView(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {
    // The picture takes no touches itself.
    touchable = false;
}

TileView::~TileView() = default;

std::weak_ptr<TileView> TileView::weakSelf() {
    // shared_from_this throws unless a shared_ptr already owns the view, so nothing that reaches
    // this may run in the constructor.
    return std::static_pointer_cast<TileView>(shared_from_this());
}

std::shared_ptr<platform::tween::TweenEngine> TileView::engine() const {
    return services_->tweens();
}

std::shared_ptr<Image> TileView::imageOf(std::string_view name) const {
    return services_->image(name, locator::GameServices::MissLine::Pictures);
}

void TileView::afterDelay(double seconds, std::function<void()> step) {
    const auto tweens = engine();
    // Without an engine there is no clock to wait on, so the step runs inside this call and the
    // caller must be ready for that.
    if (!tweens || seconds <= 0) {
        step();
        return;
    }
    std::weak_ptr<TileView> weak = weakSelf();
    tweens->delayedCall(
        seconds,
        [weak, step = std::move(step)] {
            // A step may capture a bare this, as the one in build does. Locking the weak pointer
            // first keeps the view alive while the step runs, and a view that is gone or destroyed
            // skips it.
            const auto self = weak.lock();
            if (self && !self->destroyed_) step();
        },
        this);
}

void TileView::killDelayedSteps() {
    if (const auto tweens = engine()) tweens->killDelayedCallsTo(this);
}

void TileView::killAllTweens() {
    const auto tweens = engine();
    if (!tweens) return;
    tweens->killTweensOf(this);
    // Tweens are looked up by the address of their target, so this has to run while the parts
    // still exist. A part that was not made is null and is skipped.
    const DisplayObject* parts[] = {body_.get(),   topLayer_.get(),        highlight_.get(),
                                    number_.get(), numberHighlight_.get(), calloutHighlight_.get(),
                                    border_.get()};
    for (const DisplayObject* part : parts) {
        if (part != nullptr) tweens->killTweensOf(part);
    }
}

void TileView::build(const TileLook& look, const TileMeasures& measures, double ttds) {
    look_ = look;
    measures_ = measures;
    col_ = look.col;
    row_ = look.row;
    x = cellX();
    y = cellY();
    // The image comes before the number, because makeNumber needs the top layer and the body size
    // that makeTileImage sets.
    makeTileImage();
    makeNumber();
    // A negative toxin count is treated as none.
    for (int i = 0; i < std::max(0, look_.numToxins); ++i) {
        auto toxin = std::make_shared<ToxinView>(services_);
        toxin->initialize(look_.gridWidth, look_.gridHeight, measures_.unit);
        addChild(toxin);
        toxins_.push_back(std::move(toxin));
    }
    // Only a merged size has a parent to grow from; a ttds of 0 shows the tile at full size
    // straight away.
    if (look_.size > 1 && ttds > 0 && !look_.isDivisible && body_) {
        // Grow from one parent's footprint: laid upright unless the parents lay one above the other.
        const bool parentVertical = !look_.isFromVerticalMerge;
        const double parentWidth = footprintWidth(look_.size - 1, parentVertical, measures_.matchSize) * measures_.unit;
        const double parentHeight =
            footprintHeight(look_.size - 1, parentVertical, measures_.matchSize) * measures_.unit;
        // Scales the full body down to the parent's footprint. With unit 68 and match size 2, a
        // size 3 tile two cells wide has a body of 135; its upright parent is 1x2, so scaleX
        // starts at 68 / 135, about 0.5.
        body_->scaleX = parentWidth / bodyWidth_;
        body_->scaleY = parentHeight / (bodyHeight_ + depth_);
        visible = false;
        // The wait equals the time slideIntoMerge takes for the same ttds, so the new tile appears
        // as its parents reach the merge point.
        afterDelay(0.2 * ttds, [this, ttds] { beginTweeningIn(ttds); });
    }
}

void TileView::makeTileImage() {
    const double unit = measures_.unit;
    // One pixel less than the cells leaves a gap between neighbours: two cells of 68 give 135.
    bodyWidth_ = unit * look_.gridWidth - 1;
    bodyHeight_ = unit * look_.gridHeight - 1;
    depth_ = unit * TileArt::depthFactor(look_.size);

    body_ = std::make_shared<Sprite>();
    // Position and pivot are equal, so at scale 1 the body's content starts at the view's origin,
    // while scaling works from about the middle. bodyRestX and bodyRestY rely on this by returning
    // the pivot.
    body_->pivotX = bodyWidth_ / 2 + 1.5;
    body_->pivotY = bodyHeight_ / 2 + 1.5;
    body_->x = body_->pivotX;
    body_->y = body_->pivotY;
    topLayer_ = std::make_shared<Sprite>();
    // Lifting the top layer by the depth leaves the lower edge of the back showing beneath the
    // face.
    topLayer_->y = -depth_;

    const std::string fillName = TileArt::fillTextureName(look_.size, look_.isVertical, look_.isMovable, look_.color);
    // An empty name means this look has neither outline nor fill. Both images use one texture,
    // tinted differently.
    if (!fillName.empty()) {
        outline_ = imageOf(fillName);
        fill_ = imageOf(fillName);
    }
    if (outline_) {
        outline_->setWidth(bodyWidth_);
        outline_->setHeight(bodyHeight_);
        outline_->setTint(Colors::getTileOutline(look_.colorIndex, look_.size));
        topLayer_->addChild(outline_);
    }
    if (fill_) {
        const auto scale = TileArt::fillScale(look_.size, look_.gridWidth, look_.gridHeight);
        fill_->setWidth(bodyWidth_ * scale.x);
        fill_->setHeight(bodyHeight_ * scale.y);
        // Centring reads the width and height just set, so the sizes must come first. Where the
        // fill is smaller than the body, the outline behind it shows as a rim.
        fill_->x = (bodyWidth_ - fill_->width()) / 2;
        fill_->y = (bodyHeight_ - fill_->height()) / 2;
        fill_->setTint(Colors::getTileFill(look_.colorIndex, look_.size));
        topLayer_->addChild(fill_);
    }
    back_ = imageOf(TileArt::backTextureName(look_.gridWidth, look_.gridHeight, look_.size));
    if (back_) {
        back_->setWidth(bodyWidth_);
        back_->setHeight(bodyHeight_);
        back_->setTint(Colors::getTileBack(look_.colorIndex, look_.size));
        body_->addChild(back_);
    }
    // Added after the back, so the face lies over it.
    body_->addChild(topLayer_);

    highlight_ = makeHighlightImage();
    if (highlight_) {
        highlight_->visible = false;
        topLayer_->addChild(highlight_);
    }

    // A flat tile casts no shadow, and tiles wider than two cells have none either, which leaves
    // shadows_ empty for updateShadows.
    if (depth_ > 0.01 && look_.gridWidth <= 2) {
        // The shadow's lower edge sits just inside the top of the raised face and the rest reaches
        // up over the tile above. With unit 68 it overlaps the face by 2.72 px and is 10.88 px
        // high.
        const double bottom = -depth_ + 0.04 * unit;
        const double height = 0.16 * unit;
        auto shadowAt = [&](std::string_view name, double centreX, double width) {
            auto shadow = imageOf(name);
            if (!shadow) return;
            // The pivot is in texture pixels, so it is taken before setWidth and setHeight change
            // the scale.
            shadow->pivotX = shadow->width() / 2;
            shadow->pivotY = shadow->height();
            shadow->setWidth(std::abs(width));
            shadow->setHeight(height);
            // A negative width asks for a mirrored image: the size is set from its absolute value
            // and then the x scale is flipped.
            if (width < 0) shadow->scaleX = -shadow->scaleX;
            shadow->x = centreX;
            shadow->y = bottom;
            shadow->alpha = 0.7;
            // Stays hidden until updateShadows has been told what lies above.
            shadow->visible = false;
            addChild(shadow);
            shadows_.push_back(std::move(shadow));
        };
        if (look_.gridWidth == 1) {
            shadowAt("tileShadow_full", 0.5 * unit, unit);
        } else {
            // The left half is the right half's texture mirrored. With unit 68 they are centred at
            // 34 and 102, and the left one goes first because updateShadows addresses them by
            // index.
            shadowAt("tileShadow_half", 0.5 * unit, -unit);
            shadowAt("tileShadow_half", 1.5 * unit, unit);
        }
    }
    // The shadows are already children at this point, so the body is drawn over them.
    addChild(body_);
}

std::shared_ptr<Image> TileView::makeHighlightImage() const {
    auto image = imageOf(TileArt::highlightTextureName(look_.gridWidth, look_.gridHeight));
    if (!image) return nullptr;
    // Width and height still describe the unscaled texture here, which is what the pivot needs;
    // the resizing below must stay after it.
    image->pivotX = image->width() / 2;
    image->pivotY = image->height() / 2;
    image->alpha = 0.4;
    image->blendMode = BlendMode::Add;
    image->setTint(0xFFFFFF);
    image->setWidth(bodyWidth_);
    image->setHeight(bodyHeight_);
    image->x = bodyWidth_ / 2;
    image->y = bodyHeight_ / 2;
    return image;
}

void TileView::makeNumber() {
    if (!topLayer_) return;
    // The field covers 96% of the body with a 2% margin on the left: a body of 135 gives a width
    // of 129 starting at 2.
    const int width = static_cast<int>(std::floor(0.96 * bodyWidth_));
    const double left = std::floor(0.02 * bodyWidth_);
    auto field = [&](std::uint32_t color, double alpha) {
        auto text = std::make_shared<VelTextField>(width, 10, "", FontTypes::MEDIUM, 10, color);
        text->setAutoScale(true);
        text->setHAlign("center");
        text->setVAlign("center");
        text->touchable = false;
        text->x = left;
        text->alpha = alpha;
        topLayer_->addChild(text);
        return text;
    };
    number_ = field(look_.meetsTileGoal ? TileArt::kGoalNumberColor : TileArt::kNumberColor, TileArt::kNumberAlpha);
    // A white copy lies exactly over the number at alpha 0, so checkHighestValue can cross-fade
    // between the two without changing any text.
    numberHighlight_ = field(0xFFFFFF, 0);
    // A generation of zero or less shows no number, but both fields exist with empty text, so
    // later calls that use them still work.
    if (core::common::BigInt::compare(look_.generation, 0) <= 0) return;
    const std::string text = puzzle::utils::GameUtility::addBigIntCommas(look_.generation, look_.delimiter);
    const double size = TileArt::numberFontSize(bodyWidth_, TileArt::textLength(text), measures_.gameScale);
    for (const auto& each : {number_, numberHighlight_}) {
        each->setFontSize(size);
        each->setHeight(size + 10);
        each->setText(text);
        // The box is 10 px taller than the font and is centred on the face: size 40 on a body 67
        // high gives a box of 50 at y 8.5.
        each->y = (bodyHeight_ - (size + 10)) / 2;
        if (size <= TileArt::kSmallFaceSize) each->setFontName(FontTypes::MEDIUM_SMALL);
    }
}

void TileView::beginTweeningIn(double ttds) {
    // Undoes the hiding done by build, and comes before the body check so the view shows in either
    // case.
    visible = true;
    if (!body_) return;
    const bool vertical = look_.isFromVerticalMerge;
    const auto tweens = engine();
    std::weak_ptr<TileView> weak = weakSelf();
    TweenVars last;
    last.onComplete = [weak] {
        if (const auto self = weak.lock(); self && !self->destroyed_) self->onFinishedTweeningIn();
    };
    // Three chained tweens take 0.38 x ttds in all. The axis along which the parents met swings to
    // 1.03, back to 0.985 and then to 1, while the other axis goes straight to 1 and stays there.
    const auto first = tweenTo<Sprite>(tweens.get(), body_, 0.2 * ttds,
                                       {prop<kScaleX>(vertical ? 1 : 1.03), prop<kScaleY>(vertical ? 1.03 : 1)},
                                       eased(Ease::QuartOut));
    const auto second = tweenAfter<Sprite>(tweens.get(), first, body_, 0.09 * ttds,
                                           {prop<kScaleX>(vertical ? 1 : 0.985), prop<kScaleY>(vertical ? 0.985 : 1)});
    tweenAfter<Sprite>(tweens.get(), second, body_, 0.09 * ttds, {prop<kScaleX>(1), prop<kScaleY>(1)}, last);
}

void TileView::destroy() {
    if (destroyed_) return;
    // Set before anything is torn down, so a callback that still fires sees the flag and does
    // nothing. It also makes a second call harmless.
    destroyed_ = true;
    // Dropping the source releases whatever it captured.
    cellSource_ = nullptr;
    killDelayedSteps();
    // Has to come before the resets below, since the tweens are found through the parts'
    // addresses.
    killAllTweens();
    if (movedIcon_) movedIcon_->destroy();
    movedIcon_.reset();
    for (const auto& toxin : toxins_) toxin->destroy();
    toxins_.clear();
    shadows_.clear();
    number_.reset();
    numberHighlight_.reset();
    highlight_.reset();
    calloutHighlight_.reset();
    border_.reset();
    outline_.reset();
    fill_.reset();
    back_.reset();
    topLayer_.reset();
    body_.reset();
    // The parent may hold the last reference: keep the view alive until this call ends.
    const auto keep = shared_from_this();
    removeChildren(true);
    removeFromParent();
}

void TileView::setCell(int col, int row) {
    // Stores the cell without moving the picture. If a cell source is set, the next refreshCell
    // overwrites these values.
    col_ = col;
    row_ = row;
}

void TileView::refreshCell() {
    if (!cellSource_) return;
    const auto [col, row] = cellSource_();
    col_ = col;
    row_ = row;
}

void TileView::placeAtCell() {
    refreshCell();
    // Stops tweens of the view itself only; a shake or growth running on the body carries on.
    if (const auto tweens = engine()) tweens->killTweensOf(this);
    x = cellX();
    y = cellY();
}

void TileView::easeToCell() {
    if (destroyed_) return;
    refreshCell();
    if (const auto tweens = engine()) {
        if (body_) tweens->killTweensOf(body_);
        if (topLayer_) tweens->killTweensOf(topLayer_);
    }
    // The overshoot is measured once, from where the tile is drawn now to its cell, and then
    // handed through the parts of the slide.
    const double overshootX = TileArt::slideOvershoot(x, cellX(), measures_.unit);
    const double overshootY = TileArt::slideOvershoot(y, cellY(), measures_.unit);
    slideStep(0, overshootX, overshootY);
}

void TileView::slideStep(int part, double overshootX, double overshootY) {
    if (destroyed_) return;
    // Each part aims at the cell the tile holds when the part begins.
    refreshCell();
    static constexpr double kDurations[3] = {0.15, 0.08, 0.06};
    // Part 0 passes the cell by the full overshoot, part 1 falls short by a fifth of it and part 2
    // lands. For a cell at x 136 and an overshoot of 10 the targets are 146, 134 and 136, over
    // 0.29 s in total.
    const double factor = part == 0 ? 1 : (part == 1 ? -0.2 : 0);
    TweenVars vars = eased(part == 0 ? Ease::QuartOut : platform::tween::kDefaultEase);
    if (part < 2) {
        std::weak_ptr<TileView> weak = weakSelf();
        vars.onComplete = [weak, part, overshootX, overshootY] {
            // No destroyed check is needed here because slideStep makes it on entry.
            if (const auto self = weak.lock()) self->slideStep(part + 1, overshootX, overshootY);
        };
    }
    const auto self = std::static_pointer_cast<TileView>(shared_from_this());
    tweenTo<TileView>(engine().get(), self, kDurations[part],
                      {prop<kX>(cellX() + factor * overshootX), prop<kY>(cellY() + factor * overshootY)}, vars);
}

void TileView::glideToCell() {
    if (destroyed_) return;
    refreshCell();
    const auto self = std::static_pointer_cast<TileView>(shared_from_this());
    // The cell is read once, at the start, unlike in easeToCell; back ease-out runs slightly past
    // it before settling.
    tweenTo<TileView>(engine().get(), self, 0.5, {prop<kX>(cellX()), prop<kY>(cellY())}, eased(Ease::BackOut));
}

void TileView::slideIntoMerge(double mergeX, double mergeY, double ttds) {
    if (destroyed_) return;
    // Snapping to the cell first ends any earlier slide and gives the merge slide a fixed starting
    // point. Back ease-in then draws the tile away a little before it moves in.
    placeAtCell();
    const auto self = std::static_pointer_cast<TileView>(shared_from_this());
    tweenTo<TileView>(engine().get(), self, 0.2 * ttds, {prop<kX>(mergeX), prop<kY>(mergeY)}, eased(Ease::BackIn));
}

void TileView::shake(int directionX, int directionY) {
    if (destroyed_ || !body_) return;
    if (const auto tweens = engine()) tweens->killTweensOf(body_);
    // A growth or opening stopped by the kill above could leave the body at a scale in between, so
    // the scale is restored before the push.
    body_->scaleX = 1;
    body_->scaleY = 1;
    // The body jumps to the offset at once and only the return is animated. A direction of (1, 0)
    // starts it 4 px right of rest; an axis with 0 stays at rest.
    body_->x = bodyRestX() + 4.0 * directionX;
    body_->y = bodyRestY() + 4.0 * directionY;
    tweenTo<Sprite>(engine().get(), body_, 0.7, {prop<kX>(bodyRestX()), prop<kY>(bodyRestY())},
                    eased(Ease::ElasticOut));
}

void TileView::showDragHighlight() {
    // The board plays the grab sound as it picks the tile up.
    if (!highlight_) return;
    highlight_->visible = true;
    // Half the strength makeHighlightImage gives, and set on each call because the flash in
    // animateIn changes the same image's alpha.
    highlight_->alpha = 0.2;
}

void TileView::hideDragHighlight() {
    if (!highlight_) return;
    // The flash from animateIn may still be fading this image.
    if (const auto tweens = engine()) tweens->killTweensOf(highlight_);
    highlight_->visible = false;
}

void TileView::checkHighestValue(const core::common::BigInt& highest) {
    if (destroyed_ || !number_ || !numberHighlight_) return;
    const bool isHighest = core::common::BigInt::compare(look_.generation, highest) >= 0;
    const double copyTo = isHighest ? 1 : 0;
    // The copy's alpha doubles as the state, 1 for lit and 0 for not. A value in between means a
    // fade is under way, which is then stopped and started afresh from where it stands.
    if (numberHighlight_->alpha == copyTo) return;
    const auto tweens = engine();
    if (tweens) {
        tweens->killTweensOf(number_);
        tweens->killTweensOf(numberHighlight_);
    }
    tweenTo<VelTextField>(tweens.get(), numberHighlight_, 0.5, {prop<kAlpha>(copyTo)});
    tweenTo<VelTextField>(tweens.get(), number_, 0.5, {prop<kAlpha>(isHighest ? 0 : TileArt::kNumberAlpha)});
}

void TileView::updateShadows(int sizeAboveLeft, int sizeAboveRight) {
    if (shadows_.empty()) return;
    // Index 0 is the left half, or the whole shadow of a tile one cell wide, which therefore
    // ignores sizeAboveRight.
    shadows_[0]->visible = TileArt::showsShadow(sizeAboveLeft > 0, sizeAboveLeft, look_.size);
    if (shadows_.size() > 1) {
        shadows_[1]->visible = TileArt::showsShadow(sizeAboveRight > 0, sizeAboveRight, look_.size);
    }
}

void TileView::animateIn(double delay, double ttds) {
    if (destroyed_) return;
    const auto tweens = engine();
    alpha = 0;
    const auto self = std::static_pointer_cast<TileView>(shared_from_this());
    TweenVars show;
    show.delay = delay;
    const auto shown = tweenTo<TileView>(tweens.get(), self, 0.1 * ttds, {prop<kAlpha>(1)}, show);
    if (!highlight_) return;
    // The highlight is at full strength from the start but cannot be seen until the view's own
    // alpha rises.
    highlight_->visible = true;
    highlight_->alpha = 1;
    std::weak_ptr<Image> weakHighlight = highlight_;
    TweenVars fade;
    fade.delay = 0.2;
    fade.onComplete = [weakHighlight] {
        // Hiding the image at the end returns it to the state the drag highlight starts from. Only
        // the image is needed, so the callback holds that weakly and not the view.
        if (const auto highlight = weakHighlight.lock()) highlight->visible = false;
    };
    // Chained to the fade-in: once the tile is shown, the flash holds for 0.2 s and then fades for
    // 1 s.
    tweenAfter<Image>(tweens.get(), shown, highlight_, 1, {prop<kAlpha>(0)}, fade);
}

void TileView::animateInInitialBoard(double baseDelay) {
    if (destroyed_) return;
    refreshCell();
    // Tiles on the same diagonal start together, so the board opens as a wave from its first
    // corner. Column 2, row 1 begins 0.27 s after baseDelay.
    const double start = baseDelay + (col_ + row_) * 0.09;
    alpha = 0;
    const auto self = std::static_pointer_cast<TileView>(shared_from_this());
    tweenTo<TileView>(engine().get(), self, 0.2, {prop<kAlpha>(1)}, eased(Ease::QuadInOut, start));
    if (body_) {
        // The body starts a fifth too large and springs to size over 2.1 s, long after the 0.2 s
        // fade is over.
        body_->setScale(1.2);
        tweenTo<Sprite>(engine().get(), body_, 2.1, {prop<kScaleX>(1), prop<kScaleY>(1)},
                        eased(Ease::ElasticOut, start));
    }
}

void TileView::disappear(double delay, double ttds) {
    if (destroyed_) return;
    // The shadows are children of the view, not of the body, so they would stay behind at full
    // size while the body shrinks.
    for (const auto& shadow : shadows_) shadow->removeFromParent(true);
    shadows_.clear();
    if (!body_) return;
    const auto tweens = engine();
    const auto grown = tweenTo<Sprite>(tweens.get(), body_, 0.1 * ttds, {prop<kScaleX>(1.03), prop<kScaleY>(1.03)},
                                       eased(Ease::QuartOut, delay));
    // A slight swell comes first, then the shrink to nothing, ending 0.3 x ttds after the delay.
    // The view stays on its parent until destroy is called.
    tweenAfter<Sprite>(tweens.get(), grown, body_, 0.2 * ttds, {prop<kScaleX>(0), prop<kScaleY>(0)},
                       eased(Ease::QuartIn));
}

void TileView::addCalloutBorder() {
    if (destroyed_) return;
    // The border is made once; later calls only show it again.
    if (!border_) {
        const std::string name = TileArt::calloutBorderTextureName(look_.gridWidth, look_.gridHeight);
        border_ = imageOf(name);
        if (!border_) return;
        border_->pivotX = border_->width() / 2;
        border_->pivotY = border_->height() / 2;
        border_->alpha = 0.8;
        border_->setTint(0xFFFFFF);
        // The border reaches past the body: with the default measures a one-cell body of 67 gets a
        // border about 87.6 wide and 83.5 high.
        const double drawnWidth = bodyWidth_ + 20 * measures_.gameScale;
        const double drawnHeight = bodyHeight_ + 16 * measures_.gameScale;
        // Read before rotation and scale are set, while they still give the texture's own size.
        const double textureWidth = border_->width();
        const double textureHeight = border_->height();
        if (look_.gridWidth == 2 && look_.gridHeight == 1) {
            // The upright 1 x 2 border, turned a quarter.
            border_->rotation = std::numbers::pi / 2;
            // After the quarter turn the texture's width runs down the screen, so the drawn height
            // sets scaleX and the drawn width sets scaleY.
            border_->scaleX = drawnHeight / textureWidth;
            border_->scaleY = drawnWidth / textureHeight;
        } else {
            border_->scaleX = drawnWidth / textureWidth;
            border_->scaleY = drawnHeight / textureHeight;
        }
        border_->x = bodyWidth_ / 2;
        // The border hangs on the view and not on the top layer, so the lift by the depth has to
        // be added here to centre it on the face.
        border_->y = -depth_ + bodyHeight_ / 2;
    }
    addChild(border_);
    border_->visible = true;
}

void TileView::removeCalloutBorder() {
    if (border_) border_->visible = false;
}

void TileView::addCalloutHighlight() {
    if (destroyed_ || !topLayer_) return;
    // A separate image from highlight_, so dragging and the refill flash do not disturb the pulse.
    if (!calloutHighlight_) {
        calloutHighlight_ = makeHighlightImage();
        if (!calloutHighlight_) return;
        topLayer_->addChild(calloutHighlight_);
    }
    // Must be set before the pulse starts, since the pulse goes on only while the image is
    // visible.
    calloutHighlight_->visible = true;
    // Ends a pulse already running, so that repeated calls do not leave two chains on one image.
    if (const auto tweens = engine()) tweens->killTweensOf(calloutHighlight_);
    pulseCalloutHighlight(0.3);
}

void TileView::pulseCalloutHighlight(double to) {
    const auto tweens = engine();
    // Without an engine the pulse cannot run for ever: it rests at its first value.
    if (!tweens || !calloutHighlight_) {
        if (calloutHighlight_) calloutHighlight_->alpha = to;
        return;
    }
    std::weak_ptr<TileView> weak = weakSelf();
    TweenVars vars = eased(Ease::QuadInOut);
    vars.onComplete = [weak, to] {
        const auto self = weak.lock();
        if (self && !self->destroyed_ && self->calloutHighlight_ && self->calloutHighlight_->visible) {
            // Each finished tween starts the opposite one, so alpha swings between 0.3 and 0 with
            // a full cycle of 0.88 s. Hiding the image or destroying the view breaks the chain.
            self->pulseCalloutHighlight(to > 0 ? 0 : 0.3);
        }
    };
    tweens->to(calloutHighlight_, 0.44, {prop<kAlpha>(to)}, std::move(vars));
}

void TileView::removeCalloutHighlight() {
    if (!calloutHighlight_) return;
    if (const auto tweens = engine()) tweens->killTweensOf(calloutHighlight_);
    // Hidden but kept, so addCalloutHighlight can reuse it.
    calloutHighlight_->visible = false;
}

void TileView::addHasBeenMovedIcon() {
    if (destroyed_ || !topLayer_) return;
    // An existing marker is replaced, so there is never more than one.
    destroyHasBeenMovedIcon();
    movedIcon_ = std::make_shared<TileHasBeenMovedIcon>(services_);
    // The body size is cut to whole pixels for the marker, while the centring below uses the exact
    // size.
    movedIcon_->initialize(static_cast<int>(bodyWidth_), static_cast<int>(bodyHeight_), measures_.unit);
    movedIcon_->x = bodyWidth_ / 2;
    movedIcon_->y = bodyHeight_ / 2;
    // As a child of the top layer the marker moves and scales with the face.
    topLayer_->addChild(movedIcon_);
}

void TileView::destroyHasBeenMovedIcon() {
    if (!movedIcon_) return;
    movedIcon_->destroy();
    movedIcon_.reset();
}

void TileView::setHasBeenMoved(bool moved) {
    // Without a marker the state is not remembered; one added later has to be told again.
    if (movedIcon_) movedIcon_->updateVisuals(moved);
}

void TileView::updateToxins() {
    for (const auto& toxin : toxins_) toxin->update();
}

}  // namespace puzzle::engine::pictures
