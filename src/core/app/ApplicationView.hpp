// The base view: keeps the native stage, applies the resize rule (never below the minimum size) and owns
// the display framework it starts.
#pragma once

#include <memory>

#include "core/app/IApplicationView.hpp"
#include "platform/display/DisplayFramework.hpp"
#include "platform/native/NativeStage.hpp"

namespace core::app {

class ApplicationView : public IApplicationView {
public:
    ApplicationView(int minWidth, int minHeight) : minWidth_(minWidth), minHeight_(minHeight) {}
    ~ApplicationView() override;
    ApplicationView(const ApplicationView&) = delete;
    ApplicationView& operator=(const ApplicationView&) = delete;

    /// Null before initialize() and once the runtime has let the stage go.
    [[nodiscard]] platform::native::NativeStage* nativeStage() const override { return stage_.lock().get(); }
    void initialize(platform::native::NativeStage& stage) override;
    void dispose() override;
    void initializeDisplay() override;
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> displayView() const override { return displayView_; }
    [[nodiscard]] bool displayCreated() const override { return displayView_ != nullptr; }
    [[nodiscard]] int stageHeight() const override { return height_; }
    [[nodiscard]] int stageWidth() const override { return width_; }

    /// Null until initializeDisplay().
    [[nodiscard]] platform::display::DisplayFramework* displayFramework() const override { return framework_.get(); }
    /// Whether the framework made by initializeDisplay() draws the renderer's counters over the game.
    void setShowStats(bool show) { showStats_ = show; }

protected:
    /// width = max(minimum, native width), height likewise; the framework's viewport and stage follow.
    virtual void resizeStageHandler();

private:
    void onRootCreated();

    std::weak_ptr<platform::native::NativeStage> stage_;
    int width_ = 0;
    int height_ = 0;
    int minWidth_;
    int minHeight_;
    bool showStats_ = false;
    std::unique_ptr<platform::display::DisplayFramework> framework_;
    std::shared_ptr<platform::display::Sprite> displayView_;
};

}  // namespace core::app
