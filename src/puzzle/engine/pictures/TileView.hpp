// The picture of one tile and every animation of it: back, outline, fill, highlight, number, shadows, toxins,
// callouts and moved marker; appear, refill fade, opening, slides, shake, merge slide and end shrink.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/common/BigInt.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::pictures {

class TileHasBeenMovedIcon;
class ToxinView;

/// What the picture shows of a tile, fixed when it is built.
struct TileLook {
    int col = 0;
    int row = 0;
    /// The colour after the level's colour map, 0 colourless.
    int color = 0;
    /// The index into the tile palettes (colour + 3 with alternate colours).
    int colorIndex = 0;
    int size = 1;
    bool isVertical = false;
    bool isFromVerticalMerge = false;
    core::common::BigInt generation;
    bool isMovable = true;
    int numToxins = 0;
    int gridWidth = 1;
    int gridHeight = 1;
    /// Divisible tiles never play the appear animation.
    bool isDivisible = false;
    /// The number is drawn in the goal colour.
    bool meetsTileGoal = false;
    /// The number's group delimiter.
    std::string delimiter = ",";
};

/// The board's measures the picture is drawn with.
struct TileMeasures {
    double unit = 68;
    double gameScale = 68.0 / 66.0;
    int matchSize = 2;
};

/// The view is the tile's display container: the board puts it in a depth layer and it owns everything under it.
/// Its tweens and delayed calls run on the game's tween engine and hold it weakly; `destroy` stops them all.
/// Nothing here throws out of a frame: a missing texture is logged once and that image is left out.
class TileView : public platform::display::Sprite {
public:
    /// Draws on `services` (textures, sounds, the tween engine), which it shares.
    explicit TileView(std::shared_ptr<locator::GameServices> services);
    ~TileView() override;

    /// Builds the picture, the number and the toxins and places the tile at its cell. With `ttds` > 0 a tile of
    /// size 2 or more (not divisible) starts shrunk and hidden and grows after 0.2 x ttds s.
    void build(const TileLook& look, const TileMeasures& measures, double ttds);
    /// Stops every tween and delayed step, frees every part and takes the view off its parent.
    void destroy();
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

    // Cell and position.
    void setCell(int col, int row);
    /// Where the view reads its cell from before it places or slides itself (the tile's data); without one the
    /// last cell set stays.
    void setCellSource(std::function<std::pair<int, int>()> source) { cellSource_ = std::move(source); }
    [[nodiscard]] int col() const { return col_; }
    [[nodiscard]] int row() const { return row_; }
    /// Places the view at its cell at once, stopping its running slides.
    void placeAtCell();
    /// Slides to the cell with an overshoot on each axis farther than 5 px.
    void easeToCell();
    /// Glides back to the cell in 0.5 s with back ease-out from where it is drawn.
    void glideToCell();
    /// Placed at its cell at once, then slides to the merge point in 0.2 x ttds s with back ease-in.
    void slideIntoMerge(double mergeX, double mergeY, double ttds);
    /// The body is pushed 4 px in the direction and springs back in 0.7 s.
    virtual void shake(int directionX, int directionY);

    // Highlights.
    void showDragHighlight();
    void hideDragHighlight();
    /// Lights the number when it is at least `highest`, puts it back otherwise.
    void checkHighestValue(const core::common::BigInt& highest);
    /// Shows each shadow half unless the tile above it is at least as large; a size of 0 means no tile.
    void updateShadows(int sizeAboveLeft, int sizeAboveRight);

    // Entrances and exits.
    /// The refill fade: highlight flash, the tile fading in after `delay`.
    void animateIn(double delay, double ttds);
    /// The board's opening: fade in and elastic scale from baseDelay + (col + row) x 0.09 s.
    virtual void animateInInitialBoard(double baseDelay);
    /// The end-of-level shrink of the body.
    void disappear(double delay, double ttds);

    // Tutorial.
    void addCalloutBorder();
    void removeCalloutBorder();
    void addCalloutHighlight();
    void removeCalloutHighlight();
    void addHasBeenMovedIcon();
    void destroyHasBeenMovedIcon();
    [[nodiscard]] bool hasBeenMovedIconExists() const { return movedIcon_ != nullptr; }
    /// Updates the moved marker, if there is one.
    void setHasBeenMoved(bool moved);

    /// Steps every toxin once.
    void updateToxins();

    // Parts, for the board's overlays and for tests.
    [[nodiscard]] const TileLook& look() const { return look_; }
    [[nodiscard]] const TileMeasures& measures() const { return measures_; }
    [[nodiscard]] double bodyWidth() const { return bodyWidth_; }
    [[nodiscard]] double bodyHeight() const { return bodyHeight_; }
    [[nodiscard]] double bodyDepth() const { return depth_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& body() const { return body_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& topLayer() const { return topLayer_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& backImage() const { return back_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& outlineImage() const { return outline_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& fillImage() const { return fill_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& highlight() const { return highlight_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& numberField() const { return number_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& numberHighlight() const {
        return numberHighlight_;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<platform::display::Image>>& shadows() const { return shadows_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ToxinView>>& toxins() const { return toxins_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& calloutBorder() const { return border_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& calloutHighlight() const {
        return calloutHighlight_;
    }
    [[nodiscard]] const std::shared_ptr<TileHasBeenMovedIcon>& movedIcon() const { return movedIcon_; }

protected:
    /// Builds the picture (back, top layer, highlight, shadows); walls replace it.
    virtual void makeTileImage();
    /// Builds the two number fields on the top layer; walls have none.
    virtual void makeNumber();
    /// The appear animation's growth; calls onFinishedTweeningIn at the end.
    virtual void beginTweeningIn(double ttds);
    virtual void onFinishedTweeningIn() {}
    /// Kills the delayed steps of this view (they are keyed on it).
    void killDelayedSteps();
    /// Stops the tweens of every part of the view.
    void killAllTweens();
    [[nodiscard]] std::shared_ptr<platform::tween::TweenEngine> engine() const;
    /// An image of the atlas region, or null when the region is missing.
    [[nodiscard]] std::shared_ptr<platform::display::Image> imageOf(std::string_view name) const;
    /// Runs `step` after `seconds` unless the view is destroyed first; at once for 0.
    void afterDelay(double seconds, std::function<void()> step);
    [[nodiscard]] std::weak_ptr<TileView> weakSelf();
    /// Takes the cell from the source, if there is one.
    void refreshCell();
    /// The body's resting position.
    [[nodiscard]] double bodyRestX() const { return body_ ? body_->pivotX : 0; }
    [[nodiscard]] double bodyRestY() const { return body_ ? body_->pivotY : 0; }

    std::shared_ptr<locator::GameServices> services_;
    TileLook look_;
    TileMeasures measures_;
    int col_ = 0;
    int row_ = 0;
    double bodyWidth_ = 0;
    double bodyHeight_ = 0;
    double depth_ = 0;
    bool destroyed_ = false;
    std::shared_ptr<platform::display::Sprite> body_;
    std::shared_ptr<platform::display::Sprite> topLayer_;
    std::shared_ptr<platform::display::Image> back_;
    std::shared_ptr<platform::display::Image> outline_;
    std::shared_ptr<platform::display::Image> fill_;
    std::shared_ptr<platform::display::Image> highlight_;
    std::shared_ptr<core::ui::text::VelTextField> number_;
    std::shared_ptr<core::ui::text::VelTextField> numberHighlight_;
    std::vector<std::shared_ptr<platform::display::Image>> shadows_;
    std::vector<std::shared_ptr<ToxinView>> toxins_;
    std::shared_ptr<platform::display::Image> border_;
    std::shared_ptr<platform::display::Image> calloutHighlight_;
    std::shared_ptr<TileHasBeenMovedIcon> movedIcon_;
    std::function<std::pair<int, int>()> cellSource_;

private:
    /// A highlight image (pivot at its centre, additive, white, alpha 0.4) over the body rectangle.
    [[nodiscard]] std::shared_ptr<platform::display::Image> makeHighlightImage() const;
    void slideStep(int part, double overshootX, double overshootY);
    void pulseCalloutHighlight(double to);
    [[nodiscard]] double cellX() const { return col_ * measures_.unit; }
    [[nodiscard]] double cellY() const { return row_ * measures_.unit; }
};

}  // namespace puzzle::engine::pictures
