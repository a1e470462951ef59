/*
 * Scrolls a grid of data items using a pool of renderers that are recycled as lines leave and
 * enter the view. position_ is the layer's offset: 0 at the start and negative further on, down to
 * minPos_. Drags, tweens, the scroller and the scrollTo methods all go through setPosition, which
 * clamps, notifies, moves the layer and the scroller, and calls updateView to swap lines. A line
 * is a column in a horizontal list and a row in a vertical one. Set the data and the scroller
 * before initialize(), which derives the limits from the item count and the axis.
 */
#include "core/ui/tileList/VelTileList.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/touch/events/PrimitiveTouchControllerEvent.hpp"
#include "core/ui/tileList/VelTileListEvent.hpp"

namespace core::ui::tileList {

using touch::events::PrimitiveTouchControllerEvent;
using touch::events::PrimitiveTouchControllerEventData;

namespace {
// Math.round: halves go up (toward +infinity, which is toward the start of a list).
double roundHalfUp(double v) {
    // For -2.5 this gives -2, where std::round would give -3.
    return std::floor(v + 0.5);
}
}  // namespace

// Negative counts become 0. No renderer is made until data is set.
VelTileList::VelTileList(IApplicationContext* context, RendererFactory rendererClass, int rows, int columns,
                         int tileWidth, int tileHeight)
    : context_(context),
      rendererClass_(std::move(rendererClass)),
      rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      tileWidth_(tileWidth),
      tileHeight_(tileHeight) {}

VelTileList::~VelTileList() {
    destroy();
}

int VelTileList::totalLines() const {
    const int n = data_ ? static_cast<int>(data_->size()) : 0;
    const int a = across();
    // Division rounded up: 10 items with 3 across give (10 + 2) / 3 = 4 lines. Zero across gives
    // no lines.
    return a > 0 ? (n + a - 1) / a : 0;
}

bool VelTileList::scrollerWanted() const {
    // True only when the items exceed one page: a 3 by 4 grid wants the scroller from 13 items on.
    // The product is widened before multiplying to avoid int overflow.
    return data_ && static_cast<long long>(data_->size()) > static_cast<long long>(rows_) * columns_;
}

// Stocks one page. updateView asks for one line more than that, and fillCell makes the missing
// renderers when the pool runs dry.
void VelTileList::makeRenderers() {
    if (!rendererClass_) return;
    for (int i = 0; i < rows_ * columns_; ++i)
        if (auto renderer = rendererClass_(context_)) pool_.push_back(std::move(renderer));
}

void VelTileList::clear() {
    setPosition(0);
    // A copy, because emptyCell erases from shown_ and would invalidate the loop's iterator.
    const auto cells = shown_;
    for (const auto& [cell, renderer] : cells) emptyCell(cell.first, cell.second);
    dropRenderers();
}

void VelTileList::dropRenderers() {
    for (const auto& [cell, renderer] : shown_) {
        // The select listener holds raw pointers to this list and the renderer, so it goes before
        // the renderer is destroyed.
        renderer->displayObject()->removeEventListenersOf(this);
        renderer->destroy();
    }
    for (const auto& renderer : pool_) renderer->destroy();
    shown_.clear();
    pool_.clear();
    // With no recorded view, the next updateView fills every line anew.
    view_.reset();
    if (layer_) layer_->removeFromParent(true);
    layer_.reset();
}

// Old renderers go before the data is replaced. The new tiles and scroll limits come with the
// following initialize(); until then the limits are those of the previous data.
void VelTileList::setDataProvider(std::shared_ptr<Items> data) {
    clear();
    data_ = std::move(data);
    layer_ = std::make_shared<platform::display::Sprite>();
    layer_->name = "tiles_layer";
    addChild(layer_);
    makeRenderers();
    if (scroller_) scroller_->setVisible(scrollerWanted());
}

// May be called again after a data change: the clip and the limits are computed anew, while the
// touch controller is built once.
void VelTileList::initialize() {
    const double areaW = static_cast<double>(tileWidth_) * columns_;
    const double areaH = static_cast<double>(tileHeight_) * rows_;
    clipRect = platform::geom::Rectangle{0, 0, areaW, areaH};
    const int n = data_ ? static_cast<int>(data_->size()) : 0;
    if (horizontal()) {
        // With 10 items, 2 rows, 3 columns and width 50 there are 5 lines, so the limit is -(5 -
        // 3) * 50 = -100. Less than a page gives a positive number, which the clamping order in
        // setPosition turns into 0.
        minPos_ = -(std::ceil(static_cast<double>(n) / std::max(rows_, 1)) - columns_) * tileWidth_;
    } else {
        minPos_ = -(std::ceil(static_cast<double>(n) / std::max(columns_, 1)) - rows_) * tileHeight_;
    }
    maxPos_ = 0;
    if (!layer_) {
        layer_ = std::make_shared<platform::display::Sprite>();
        layer_->name = "tiles_layer";
        addChild(layer_);
    }
    updateView();
    // A second controller would handle each gesture twice.
    if (controller_) return;
    std::shared_ptr<platform::display::DisplayObject> initiator = locator_;
    // Without a locator the list listens on itself. The transparent quad at the bottom gives it a
    // touchable surface where no tile lies, and is at least 1 by 1.
    if (!initiator) {
        gestureArea_ = std::make_shared<platform::display::Quad>(std::max(areaW, 1.0), std::max(areaH, 1.0));
        gestureArea_->alpha = 0;
        addChildAt(gestureArea_, 0);
        initiator = shared_from_this();
    }
    controller_ = std::make_unique<touch::PrimitiveTouchController>(initiator);
    controller_->addEventListener(
        PrimitiveTouchControllerEvent::SWIPE, [this](platform::display::Event& e) { onSwipe(e); }, this);
    controller_->addEventListener(
        PrimitiveTouchControllerEvent::TAP, [this](platform::display::Event& e) { onTap(e); }, this);
    listenRelease(true);
}

void VelTileList::listen(std::string_view type, platform::events::Subscription& listener, bool on,
                         platform::display::EventDispatcher::Callback handler) {
    // Each slot holds at most one subscription, so asking twice for the same state changes
    // nothing.
    if (!controller_) return;
    if (on && !listener) {
        listener = controller_->subscribe(type, std::move(handler), this);
    } else if (!on) {
        listener.reset();
    }
}

// The handlers capture only `this`, so that the callables fit in place: a drag listens anew at every touch.
void VelTileList::listenMove(bool on) {
    listen(PrimitiveTouchControllerEvent::MOVE, moveListener_, on,
           on ? [this](platform::display::Event& e) { onMove(e); } : platform::display::EventDispatcher::Callback{});
}

void VelTileList::listenRelease(bool on) {
    listen(PrimitiveTouchControllerEvent::RELEASE, releaseListener_, on,
           on ? [this](platform::display::Event& e) { onRelease(e); } : platform::display::EventDispatcher::Callback{});
}

void VelTileList::setScroller(std::shared_ptr<IVelScroller> scroller) {
    scroller_ = std::move(scroller);
    if (!scroller_) return;
    // The callback captures `this`; destroy() clears it because the scroller is shared and may
    // live longer.
    scroller_->setUpdateCallBack([this](double p) { onScroller(p); });
    scroller_->setVisible(scrollerWanted());
    // The list takes over the scroller's axis, which changes what a line is and which limit
    // initialize() computes.
    orientation_ = scroller_->orientation();
}

void VelTileList::setPosition(double value) {
    // NaN fails both comparisons below and would slip through the clamp.
    if (value == position_ || std::isnan(value)) return;
    position_ = value;
    // The upper limit is applied last, so when the content is shorter than the page and minPos_ is
    // positive, the position still ends at 0.
    if (position_ < minPos_) position_ = minPos_;
    if (position_ > maxPos_) position_ = maxPos_;
    // Listeners run before the layer moves and the tiles are swapped. The JSON is built only if
    // someone listens.
    if (hasEventListener(VelTileListEvent::POSITION_CHANGED))
        dispatchEventWith(VelTileListEvent::POSITION_CHANGED, false, nlohmann::ordered_json{{"position", position_}});
    if (layer_) (horizontal() ? layer_->x : layer_->y) = position_;
    // The handle is not moved while it is the source of the change, and equal limits would divide
    // by zero. With limits -100 and 0, position -25 gives 0.75; the start of the list gives 1.
    if (!fromScroller_ && scroller_ && maxPos_ != minPos_)
        scroller_->positioninigByProportion((position_ - minPos_) / (maxPos_ - minPos_));
    if (!data_) return;
    updateView();
}

void VelTileList::updateView() {
    if (!data_ || !layer_) return;
    const double size = tileSize();
    const double raw = size != 0 ? -position_ / size : 0;
    const int start = std::isfinite(raw) ? static_cast<int>(std::trunc(raw)) : 0;
    // One extra line, since a position between two lines shows part of one at each end.
    const int length = linesInView() + 1;
    // Movement within a single line needs no swap.
    if (view_ && view_->start == start) return;
    // No overlap between old and new ranges, so everything is replaced. Lines are emptied before
    // others are filled, here and below, so that their renderers can be reused.
    if (!view_ || start >= view_->start + length || view_->start >= start + length) {
        if (view_)
            for (int line = view_->start; line < view_->start + length; ++line) emptyLine(line);
        for (int line = start; line < start + length; ++line) fillLine(line, false);
    } else if (start < view_->start) {
        // Back toward the start: the lines after the overlap go, the new ones before it come.
        for (int line = start + length; line < view_->start + length; ++line) emptyLine(line);
        for (int line = start; line < view_->start; ++line) fillLine(line, horizontal());
    } else {
        for (int line = view_->start; line < start; ++line) emptyLine(line);
        for (int line = view_->start + length; line < start + length; ++line) fillLine(line, false);
    }
    view_ = View{start};
}

void VelTileList::fillLine(int line, bool atBottom) {
    for (int k = 0; k < across(); ++k) {
        if (horizontal()) {
            fillCell(k, line, atBottom);
        } else {
            fillCell(line, k, atBottom);
        }
    }
}

void VelTileList::emptyLine(int line) {
    for (int k = 0; k < across(); ++k) {
        if (horizontal()) {
            emptyCell(k, line);
        } else {
            emptyCell(line, k);
        }
    }
}

void VelTileList::fillCell(int row, int column, bool atBottom) {
    if (row < 0 || column < 0 || shown_.contains({row, column})) return;
    // Items run along a line first. Horizontal with 2 rows: row 1, column 3 is item 3 * 2 + 1 = 7.
    // Vertical with 4 columns: row 2, column 1 is item 9.
    const long long index =
        horizontal() ? static_cast<long long>(column) * rows_ + row : static_cast<long long>(row) * columns_ + column;
    // Cells past the last item stay empty, as in a partly filled last line.
    if (!data_ || index >= static_cast<long long>(data_->size())) return;
    std::shared_ptr<IVelTileListRenderer> renderer;
    if (!pool_.empty()) {
        renderer = pool_.front();
        pool_.pop_front();
    } else if (rendererClass_) {
        renderer = rendererClass_(context_);
    }
    if (!renderer) return;
    renderer->reset();
    shown_[{row, column}] = renderer;
    auto display = renderer->displayObject();
    display->x = static_cast<double>(column) * tileWidth_;
    display->y = static_cast<double>(row) * tileHeight_;
    // The index is read when the event comes, so it is the one the renderer has then. Filing under
    // `this` lets emptyCell remove the listener; otherwise a reused renderer would report each
    // selection several times.
    display->addEventListener(
        VelTileListEvent::SELECT,
        [this, raw = renderer.get()](platform::display::Event&) {
            dispatchEventWith(VelTileListEvent::SELECT, false, nlohmann::ordered_json{{"index", raw->index()}});
        },
        this);
    if (display->parent() == nullptr) {
        if (atBottom) {
            layer_->addChildAt(display, 0);
        } else {
            layer_->addChild(display);
        }
    }
    // Index and source come before the data, so that a renderer's setData can already use them.
    renderer->setIndex(static_cast<int>(index));
    renderer->setItemSource(data_);
    renderer->setData((*data_)[static_cast<std::size_t>(index)]);
}

void VelTileList::emptyCell(int row, int column) {
    const auto it = shown_.find({row, column});
    if (it == shown_.end()) return;
    // Keeps the renderer alive independently of the map entry erased below.
    const auto renderer = it->second;
    auto display = renderer->displayObject();
    display->removeEventListenersOf(this);
    renderer->reset();
    display->removeFromParent();
    pool_.push_back(renderer);
    shown_.erase(it);
}

double VelTileList::wholeLine(double position) const {
    const double size = tileSize();
    if (size == 0) return position;
    // With size 50, -130 snaps to -150, and the half case -125 to -100.
    return roundHalfUp(position / size) * size;
}

std::shared_ptr<platform::tween::TweenEngine> VelTileList::tweenEngine() {
    // The engine is held weakly and asked for again once it has expired.
    if (auto engine = engine_.lock()) return engine;
    if (context_ == nullptr) return nullptr;
    auto engine = context_->getRealization<platform::tween::TweenEngine>();
    engine_ = engine;
    return engine;
}

void VelTileList::killTweens() {
    if (auto engine = tweenEngine()) engine->killTweensOf(this);
}

void VelTileList::tweenPosition(double target, double seconds) {
    // An earlier tween would otherwise keep writing the same position.
    killTweens();
    auto engine = tweenEngine();
    auto self = std::dynamic_pointer_cast<VelTileList>(shared_from_this());
    // Without an engine the list jumps straight to the target.
    if (!engine || !self) {
        setPosition(target);
        return;
    }
    // Every step goes through setPosition, so clamping, events and tile swaps happen during the
    // animation too.
    engine->to(self, seconds,
               {platform::tween::To<VelTileList>{"position", [](VelTileList& l) { return l.position(); },
                                                 [](VelTileList& l, double v) { l.setPosition(v); }, target}});
}

void VelTileList::tweenToPosition(double pos, double time) {
    pos = std::max(pos, minPos_);
    pos = std::min(pos, maxPos_);
    // A negative time selects the default duration.
    tweenPosition(pos, time < 0 ? RELEASE_SECONDS : time);
}

void VelTileList::scrollToIndex(int index) {
    if (!data_) return;
    const int a = std::max(across(), 1);
    const double r = roundHalfUp(static_cast<double>(index) / a);
    setPosition(-r * tileSize());
}

void VelTileList::scrollOnIndex(int delta) {
    if (!data_ || tileSize() == 0) return;
    // Position -130 with size 50 and 2 across gives 5.2, so counting starts from item 5.
    const int at = static_cast<int>(std::trunc((-position_ / tileSize()) * across()));
    scrollToIndex(at + delta);
}

void VelTileList::scrollToPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (!data_) return;
    // minPos_ is the far end: 25 percent of -400 is -100.
    setPosition(minPos_ * percent / 100.0);
}

std::shared_ptr<IVelTileListRenderer> VelTileList::getTile(int x, int y) const {
    // Keys are row first, so x is the column and y the row. A tile outside the filled lines gives
    // null.
    const auto it = shown_.find({y, x});
    return it == shown_.end() ? nullptr : it->second;
}

void VelTileList::onScroller(double proportion) {
    // Stops setPosition from moving the handle under the finger. It stays set until onMove,
    // onRelease or onSwipe clears it.
    fromScroller_ = true;
    setPosition(-proportion * -minPos_);
}

void VelTileList::onTap(platform::display::Event& event) {
    const auto* data = event.dataAs<PrimitiveTouchControllerEventData>();
    if (data == nullptr) return;
    if (data->phase == "began") {
        dragging_ = true;
        // A touch halts a running animation, so the list stops where it is.
        killTweens();
        listenMove(true);
        // Needed again here because onSwipe turns the release listener off.
        listenRelease(true);
    } else {
        listenMove(false);
        dragging_ = false;
    }
}

void VelTileList::onMove(platform::display::Event& event) {
    const auto* data = event.dataAs<PrimitiveTouchControllerEventData>();
    if (data == nullptr) return;
    fromScroller_ = false;
    killTweens();
    setPosition(position_ + (horizontal() ? data->dx : data->dy));
}

void VelTileList::onRelease(platform::display::Event& /*event*/) {
    listenMove(false);
    fromScroller_ = false;
    dragging_ = false;
    // A plain release settles on the nearest whole line.
    tweenPosition(wholeLine(position_), RELEASE_SECONDS);
}

void VelTileList::onSwipe(platform::display::Event& event) {
    const auto* data = event.dataAs<PrimitiveTouchControllerEventData>();
    if (data == nullptr) return;
    // A release arriving after the swipe would replace its tween with a snap; the next touch
    // listens again.
    listenRelease(false);
    listenMove(false);
    fromScroller_ = false;
    dragging_ = false;
    // The list glides on by half the swipe's distance. A target past the ends is held back by
    // setPosition.
    const double target = position_ + (horizontal() ? data->dx : data->dy) / 2;
    tweenPosition(strict_ ? wholeLine(target) : target, SWIPE_SECONDS);
}

// The destructor calls this too, so it has to cope with a second run; members already released are
// skipped.
void VelTileList::destroy() {
    dropRenderers();
    data_.reset();
    rendererClass_ = nullptr;
    if (scroller_) scroller_->setUpdateCallBack(nullptr);
    scroller_.reset();
    killTweens();
    if (gestureArea_) gestureArea_->removeFromParent(true);
    gestureArea_.reset();
    if (controller_) {
        // The handlers capture `this`, so they are removed before the controller is destroyed.
        controller_->removeEventListenersOf(this);
        controller_->destroy();
        controller_.reset();
    }
    moveListener_.reset();
    releaseListener_.reset();
}

}  // namespace core::ui::tileList
