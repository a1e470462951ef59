// The loading screen's layout, its bar moved by tweens on the runtime's clock, its message and its release.
#include <gtest/gtest.h>

#include "support/AssetsTestSupport.hpp"
#include "core/app/preloader/ApplicationPreloaderView.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace {

using core::app::preloader::ApplicationPreloaderView;
using core::app::preloader::LoadingScreenPictures;

// The view's tweens run on a hand-driven clock, so the bar moves only inside advance(). A test can
// therefore stop in the middle of a move.
class PreloaderView : public ::testing::Test {
protected:
    PreloaderView() {
        platform::runtime::Runtime::Services services;
        auto c = std::make_unique<platform::time::ManualClock>();
        // The raw pointer is taken before the clock moves into the services, which own it from
        // then on.
        clock = c.get();
        services.clock = std::move(c);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
        // The three pictures are set by their member initializers, so they are ready before this
        // constructor body runs.
        view =
            std::make_shared<ApplicationPreloaderView>(480, 762, LoadingScreenPictures{logo, barBack, bar}, *runtime);
        view->addEventListener(platform::events::Event::COMPLETE, [this](platform::events::Event&) { ++completes; });
    }
    void advance(double ms, int frames = 10) {
        // The time is split evenly over the frames, by default 250 ms into ten steps of 25 ms, so
        // tweens pass through values in between instead of jumping to the end.
        for (int i = 0; i < frames; ++i) {
            clock->advance(ms / frames);
            runtime->pumpFrame();
        }
    }

    // The sizes carry the layout numbers: a 100 by 50 logo at 384 wide is scaled by 3.84 and
    // becomes 192 high, and the 200 by 20 bars at 0.75 become 150 by 15.
    const assets_test::Bytes logo = assets_test::png(assets_test::solid(100, 50, 0xFF0000FF), 100, 50);
    const assets_test::Bytes barBack = assets_test::png(assets_test::solid(200, 20, 0x333333FF), 200, 20);
    const assets_test::Bytes bar = assets_test::png(assets_test::solid(200, 20, 0x00FF00FF), 200, 20);
    platform::time::ManualClock* clock = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::shared_ptr<ApplicationPreloaderView> view;
    int completes = 0;
};

TEST_F(PreloaderView, LaysTheScreenOutAroundTheCentre) {
    // Background, logo, the two bars and the mask. The background must be the lowest child so that
    // it does not cover the rest.
    ASSERT_EQ(view->numChildren(), 5u);
    EXPECT_EQ(view->children()[0], view->background());
    EXPECT_EQ(view->children()[4], view->mask());
    EXPECT_DOUBLE_EQ(view->background()->width(), 480);
    EXPECT_DOUBLE_EQ(view->background()->height(), 762);
    // The logo: 0.8 of the width, its lower edge on the centre line.
    EXPECT_DOUBLE_EQ(view->logo()->width(), 384);
    EXPECT_DOUBLE_EQ(view->logo()->height(), 192);
    // (480 - 384) / 2 = 48 centres the logo; the centre line is 762 / 2 = 381.
    EXPECT_DOUBLE_EQ(view->logo()->x, 48);
    EXPECT_DOUBLE_EQ(view->logo()->y, 381 - 192);
    EXPECT_TRUE(view->logo()->smoothing);
    // Both bars at 0.75, half their height below the centre line; the mask at the fill, as tall as it.
    for (const auto& b : {view->barBack(), view->barFill()}) {
        EXPECT_DOUBLE_EQ(b->width(), 150);
        // (480 - 150) / 2 = 165 from the left; half of the height of 15 gives the 7.5 below the
        // centre line.
        EXPECT_DOUBLE_EQ(b->x, 165);
        EXPECT_DOUBLE_EQ(b->y, 381 + 7.5);
    }
    EXPECT_EQ(view->barFill()->mask, view->mask());
    EXPECT_DOUBLE_EQ(view->mask()->x, 165);
    EXPECT_DOUBLE_EQ(view->mask()->y, 388.5);
    EXPECT_DOUBLE_EQ(view->mask()->height(), 15);
    // The mask starts one pixel wide instead of zero. Its width is what shows the progress, while
    // the fill keeps its full size.
    EXPECT_DOUBLE_EQ(view->mask()->width(), 1);
}

TEST_F(PreloaderView, TheBarFollowsEachReportAndCompletesOnlyAtOne) {
    // The target is 0.5 * 150 = 75. After 250 ms the mask must lie strictly between its start and
    // that target, which shows that the move is gradual.
    view->progress(0.5);
    advance(250);
    const double halfway = view->mask()->width();
    EXPECT_GT(halfway, 1);
    EXPECT_LT(halfway, 75);
    view->progress(0.5);  // a new report replaces the move under way
    advance(600);
    EXPECT_NEAR(view->mask()->width(), 75, 1e-9);
    EXPECT_EQ(completes, 0);
    view->progress(1.3);  // shown as the full bar, but no "complete"
    advance(600);
    EXPECT_NEAR(view->mask()->width(), 150, 1e-9);
    EXPECT_EQ(completes, 0);
    // The bar goes back to 0.2, a width of 30, so the report of 1 that follows has a real distance
    // to cover.
    view->progress(0.2);
    advance(600);
    view->progress(1);
    // 50 ms is inside the 0.1 s move; the 60 ms after the check bring it to 110 ms, just past the
    // end. "Complete" belongs to the end of the move and not to the report itself.
    advance(50, 3);
    EXPECT_EQ(completes, 0) << "the move to 1 takes 0.1 s";
    advance(60, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(view->mask()->width(), 150, 1e-9);
    EXPECT_DOUBLE_EQ(view->lastProgress(), 1);
}

TEST_F(PreloaderView, AMessageGoesUnderTheBarAndDestroyTakesEverythingOff) {
    view->showError("The game could not start.");
    ASSERT_NE(view->message(), nullptr);
    EXPECT_EQ(view->message()->text, "The game could not start.");
    // The message starts below the lower edge of the bar, so the two do not overlap.
    EXPECT_GT(view->message()->y, view->barBack()->y + view->barBack()->height());
    EXPECT_EQ(view->message()->textColor, 0xFFFFFFu);
    view->progress(0.5);
    // The fill is kept by its own pointer so that it can still be looked at after destroy() has
    // emptied the view.
    const auto fill = view->barFill();
    view->destroy();
    EXPECT_EQ(view->numChildren(), 0u);
    EXPECT_EQ(fill->mask, nullptr);
    // A tween towards 0.5 was under way when the view was destroyed. Neither that nor a later
    // report of 1 may bring a "complete".
    advance(600);  // the stopped tween touches nothing
    view->progress(1);
    advance(600);
    EXPECT_EQ(completes, 0);
}

TEST(PreloaderViewPictures, PicturesThatDoNotDecodeAreLeftEmpty) {
    platform::runtime::Runtime runtime;
    const std::uint8_t junk[] = {1, 2, 3};
    // Bytes that are no picture and empty data end the same way: a child without a picture. The
    // layout keeps its five children, and a progress report must cope with a fill that has nothing
    // to show.
    ApplicationPreloaderView view(300, 300, LoadingScreenPictures{junk, {}, {}}, runtime);
    EXPECT_EQ(view.logo()->picture(), nullptr);
    EXPECT_EQ(view.barFill()->picture(), nullptr);
    view.progress(0.5);
    EXPECT_EQ(view.numChildren(), 5u);
}

}  // namespace
