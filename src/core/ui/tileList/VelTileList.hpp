// A virtualised grid of rows x columns cells over a long item vector, scrolled along one axis: renderers only in
// the lines in view plus one, pooled and reused; drags follow the finger, releases settle on a whole line, swipes
// carry on, and a coupled scroll handle keeps in step.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/IApplicationContext.hpp"
#include "core/touch/PrimitiveTouchController.hpp"
#include "core/ui/tileList/IVelScroller.hpp"
#include "core/ui/tileList/IVelTileListRenderer.hpp"
#include "core/ui/tileList/VelOrientationType.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::tileList {

/// Owns its renderers, layer, gesture area and controller; shares the data vector with the caller and holds the
/// scroller (not destroyed with the list). The context (borrowed, may be null) serves the tween engine.
class VelTileList : public platform::display::Sprite {
public:
    using Items = std::vector<std::any>;
    using RendererFactory = std::function<std::shared_ptr<IVelTileListRenderer>(IApplicationContext*)>;

    static constexpr double RELEASE_SECONDS = 0.4;
    static constexpr double SWIPE_SECONDS = 0.5;

    VelTileList(IApplicationContext* context, RendererFactory rendererClass, int rows = 1, int columns = 1,
                int tileWidth = 0, int tileHeight = 0);
    ~VelTileList() override;

    /// Set before initialize(); an attached scroller replaces it by its own.
    void setOrientation(std::string_view orientation) { orientation_ = orientation; }
    [[nodiscard]] const std::string& orientation() const { return orientation_; }
    [[nodiscard]] const std::shared_ptr<Items>& dataProvider() const { return data_; }
    /// Clears the list (position 0, renderers destroyed), keeps the vector, makes the layer and rows x columns new
    /// renderers. Call initialize() again afterwards.
    void setDataProvider(std::shared_ptr<Items> data);
    /// Clip, range and view; the first time also the gesture handling.
    void initialize();
    void setScroller(std::shared_ptr<IVelScroller> scroller);
    [[nodiscard]] double position() const { return position_; }
    void setPosition(double value);
    void tweenToPosition(double pos, double time = -1);
    void scrollToIndex(int index);
    void scrollOnIndex(int delta);
    void scrollToPercent(int percent);
    /// The renderer in column x of row y, or null.
    [[nodiscard]] std::shared_ptr<IVelTileListRenderer> getTile(int x, int y) const;
    /// The shown renderers by (row, column).
    [[nodiscard]] const std::map<std::pair<int, int>, std::shared_ptr<IVelTileListRenderer>>& tiles() const {
        return shown_;
    }
    void setStrictTweenPositioning(bool value) { strict_ = value; }
    /// The touch initiator instead of the list's own gesture area; set before the first initialize().
    void setGesturesLocator(std::shared_ptr<platform::display::DisplayObject> locator) {
        locator_ = std::move(locator);
    }
    void destroy();

    [[nodiscard]] double minPos() const { return minPos_; }
    [[nodiscard]] double maxPos() const { return maxPos_; }
    [[nodiscard]] std::size_t pooled() const { return pool_.size(); }
    [[nodiscard]] bool dragging() const { return dragging_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& layer() const { return layer_; }

private:
    struct View {
        int start = 0;
    };
    [[nodiscard]] bool horizontal() const { return orientation_ != VelOrientationType::VERTICAL; }
    [[nodiscard]] double tileSize() const { return horizontal() ? tileWidth_ : tileHeight_; }
    /// Lines of the whole list on its axis (columns of a horizontal list, rows of a vertical one).
    [[nodiscard]] int totalLines() const;
    [[nodiscard]] int linesInView() const { return horizontal() ? columns_ : rows_; }
    [[nodiscard]] int across() const { return horizontal() ? rows_ : columns_; }
    [[nodiscard]] bool scrollerWanted() const;
    void makeRenderers();
    void clear();
    /// Destroys the shown and pooled renderers and drops the tables, the view and the layer.
    void dropRenderers();
    void updateView();
    void fillLine(int line, bool atBottom);
    void emptyLine(int line);
    void fillCell(int row, int column, bool atBottom);
    void emptyCell(int row, int column);
    [[nodiscard]] double wholeLine(double position) const;
    void tweenPosition(double target, double seconds);
    /// The context's tween engine, looked up once and then held weakly (a drag asks for it every move).
    [[nodiscard]] std::shared_ptr<platform::tween::TweenEngine> tweenEngine();
    void killTweens();
    void onScroller(double proportion);
    /// Adds or removes one listener of the controller, once per type.
    void listen(std::string_view type, platform::events::Subscription& listener, bool on,
                platform::display::EventDispatcher::Callback handler);
    void listenMove(bool on);
    void listenRelease(bool on);
    void onTap(platform::display::Event& event);
    void onMove(platform::display::Event& event);
    void onRelease(platform::display::Event& event);
    void onSwipe(platform::display::Event& event);

    IApplicationContext* context_;
    RendererFactory rendererClass_;
    int rows_;
    int columns_;
    int tileWidth_;
    int tileHeight_;
    std::string orientation_{VelOrientationType::HORIZONTAL};
    std::shared_ptr<Items> data_;
    std::map<std::pair<int, int>, std::shared_ptr<IVelTileListRenderer>> shown_;
    std::deque<std::shared_ptr<IVelTileListRenderer>> pool_;
    std::shared_ptr<platform::display::Sprite> layer_;
    std::optional<View> view_;
    double position_ = 0;
    double minPos_ = 0;
    double maxPos_ = 0;
    bool fromScroller_ = false;
    bool strict_ = true;
    bool dragging_ = false;
    std::shared_ptr<platform::display::DisplayObject> locator_;
    std::shared_ptr<platform::display::Quad> gestureArea_;
    std::unique_ptr<touch::PrimitiveTouchController> controller_;
    platform::events::Subscription moveListener_;
    platform::events::Subscription releaseListener_;
    std::shared_ptr<IVelScroller> scroller_;
    std::weak_ptr<platform::tween::TweenEngine> engine_;
};

}  // namespace core::ui::tileList
