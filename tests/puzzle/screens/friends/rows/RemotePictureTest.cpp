// Pictures in rows and boxes: loaded 1 s after the data, not for a row reused sooner; held textures shown at once;
// the spinner while a download runs, stopped by a failure; late downloads not shown; teardown with work pending.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RowsWorld.hpp"
#include "platform/display/Image.hpp"
#include "platform/trace/Trace.hpp"

namespace rows_test {
namespace {

using display_test::FakeTexture;

constexpr const char* kAda = "https://p.example/ada.png";
constexpr const char* kBo = "https://p.example/bo.png";

TEST(RowPicture, LoadsOneSecondAfterTheDataAndFitsThePictureAtTheTopLeft) {
    RowsWorld w;
    const auto row = w.row();
    RowsWorld::show(*row, 0, rowOf(*item("Ada", 5, kAda)));
    // The two runs bracket the one-second delay: nothing is asked at 0.95 s, and exactly one
    // request exists at 1.05 s.
    w.run(0.95);
    EXPECT_TRUE(w.textures->asked.empty());
    w.run(0.1);
    ASSERT_EQ(w.textures->asked.size(), 1U);
    EXPECT_EQ(w.textures->asked[0].url, kAda);
    EXPECT_FALSE(w.textures->asked[0].useVersion) << "the URL unchanged, without a version suffix";
    EXPECT_EQ(w.textures->asked[0].download->loads, 1);
    const auto& box = row->pictureBox();
    EXPECT_TRUE(box->spinning());

    w.textures->answer(0, FakeTexture::make(260, 100));
    ASSERT_NE(box->picture(), nullptr);
    EXPECT_FALSE(box->spinning());
    EXPECT_FALSE(box->spinner()->visible);
    // The scale is the smaller of 130/260 = 0.5 and 130/100 = 1.3, giving a picture of 130 x 50.
    // It stays at the top left, so the spare 80 units lie beneath it.
    EXPECT_DOUBLE_EQ(box->picture()->scaleX, 0.5);
    EXPECT_DOUBLE_EQ(box->picture()->scaleY, 0.5) << "proportions kept";
    EXPECT_EQ(box->picture()->x, 0);
    EXPECT_EQ(box->picture()->y, 0);

    // A narrower box fits it again; the box's own scale stays.
    box->setBoxWidth(65);
    EXPECT_DOUBLE_EQ(box->picture()->scaleX, 0.25);
    EXPECT_EQ(box->scaleX, 1);
}

TEST(RowPicture, ARowReusedWithinASecondLoadsNothingForTheFirstFriend) {
    RowsWorld w;
    const auto row = w.row();
    w.textures->singles[kAda] = FakeTexture::make(130, 130);  // held: would show at once if asked for
    RowsWorld::show(*row, 0, rowOf(*item("Ada", 5, kAda)));
    w.run(0.6);
    RowsWorld::show(*row, 0, rowOf(*item("Bo", 4, kBo)));
    EXPECT_FALSE(row->pictureBox()->spinning()) << "the reset stopped the box";
    // This brings the time to 1.2 s, past the point where Ada's load would have run, while Bo's
    // second counts from 0.6 s and ends at 1.6 s. The last run reaches 1.7 s, so one request for
    // Bo is expected.
    w.run(0.6);
    EXPECT_TRUE(w.textures->asked.empty());
    EXPECT_EQ(row->pictureBox()->picture(), nullptr) << "no picture of the first friend";
    w.run(0.5);
    ASSERT_EQ(w.textures->asked.size(), 1U);
    EXPECT_EQ(w.textures->asked[0].url, kBo);
}

TEST(RowPicture, AHeldPictureShowsAtOnceWithoutSpinnerOrDownload) {
    RowsWorld w;
    RemoteImageContainer box(w.managers, 130, 130);
    w.textures->singles[kAda] = FakeTexture::make(50, 100);
    box.load(kAda);
    EXPECT_TRUE(w.textures->asked.empty());
    ASSERT_NE(box.picture(), nullptr);
    EXPECT_FALSE(box.spinning());
    // The height limits here: 130/100 = 1.3 against 130/50 = 2.6. Pictures smaller than the box
    // are enlarged, not just shrunk.
    EXPECT_DOUBLE_EQ(box.picture()->scaleX, 1.3);
}

TEST(RowPicture, TheSpinnerTurnsHalfATurnEveryPointEightSecondsUntilStopped) {
    RowsWorld w;
    // Zero and a negative side both fall back to the default side, so a box cannot end up without
    // an area.
    RemoteImageContainer box(w.managers, 0, -3);
    EXPECT_EQ(box.boxWidth(), RemoteImageContainer::DEFAULT_SIDE);
    EXPECT_EQ(box.boxHeight(), RemoteImageContainer::DEFAULT_SIDE);
    ASSERT_NE(box.spinner(), nullptr);
    EXPECT_EQ(box.spinner()->x, 25);
    EXPECT_EQ(box.spinner()->pivotX, 20);
    EXPECT_TRUE(box.spinning()) << "from the moment the box is built";
    w.run(0.4);
    // The bounds are loose on purpose of the check: 0.4 s is halfway through a half turn, and any
    // angle between a slight turn and a full half turn passes, whatever the easing.
    const double midway = box.spinner()->rotation;
    EXPECT_GT(midway, 0.1);
    EXPECT_LT(midway, std::numbers::pi);
    // At 3.4 s in all, more than four half turns of 0.8 s have gone by, so a spinner that ran once
    // or twice would have stopped.
    w.run(3.0);
    EXPECT_TRUE(box.spinning()) << "it repeats without end";
    box.stopLoad();
    EXPECT_FALSE(box.spinning());
    EXPECT_FALSE(box.spinner()->visible);
    box.startLoad();
    EXPECT_TRUE(box.spinning());
}

TEST(RowPicture, AFailedDownloadStopsTheSpinnerAndLeavesTheBoxEmpty) {
    RowsWorld w;
    RemoteImageContainer box(w.managers, 130, 130);
    // The box first shows a held picture, so the empty box at the end means that the old picture
    // was removed, not that there never was one.
    w.textures->singles[kBo] = FakeTexture::make(10, 10);
    box.load(kBo);
    ASSERT_NE(box.picture(), nullptr);
    box.load(kAda);
    ASSERT_EQ(w.textures->asked.size(), 1U);
    EXPECT_TRUE(box.spinning());
    w.textures->asked[0].download->fail();
    EXPECT_FALSE(box.spinning());
    EXPECT_FALSE(box.spinner()->visible);
    EXPECT_EQ(box.picture(), nullptr);
    EXPECT_FALSE(box.loading());
}

TEST(RowPicture, ADownloadEndingAfterStopLoadOrANewerLoadIsNotShown) {
    RowsWorld w;
    RemoteImageContainer box(w.managers, 130, 130);
    box.load(kAda);
    box.stopLoad();
    // The answers are addressed by the order of the requests: 0 is Ada, 1 is Bo, 2 is the last
    // one. Ada's download still completes after stopLoad(), but the box must neither show it nor
    // start spinning again.
    w.textures->answer(0, FakeTexture::make(130, 130));
    EXPECT_EQ(box.picture(), nullptr);
    EXPECT_FALSE(box.spinning());

    box.load(kBo);
    box.load("https://p.example/cy.png");
    ASSERT_EQ(w.textures->asked.size(), 3U);
    w.textures->answer(1, FakeTexture::make(130, 130));
    EXPECT_EQ(box.picture(), nullptr) << "Bo's download is no longer listened to";
    // Bo's late answer must not stop the spinner either, because the newer request is still open.
    // Its own 65 x 65 answer then fits at 130/65 = 2.
    EXPECT_TRUE(box.spinning());
    w.textures->answer(2, FakeTexture::make(65, 65));
    ASSERT_NE(box.picture(), nullptr);
    EXPECT_DOUBLE_EQ(box.picture()->scaleX, 2);
    EXPECT_TRUE(w.textures->isTexture(kBo, false)) << "downloaded textures stay registered";
}

TEST(RowPicture, AddressesOtherThanHttpsAreNeverAskedFor) {
    RowsWorld w;
    platform::trace::TraceCapture trace;
    RemoteImageContainer box(w.managers, 130, 130);
    // One box takes all five addresses in turn. Each refusal must leave it empty with its spinner
    // stopped and write one trace line, which adds up to the five lines counted at the end.
    for (const char* url : {"http://p.example/a.png", "pics/a.png", "file:///etc/passwd", "", "../../secret.png"}) {
        SCOPED_TRACE(url);
        w.textures->singles[url] = FakeTexture::make(10, 10);  // not even a held texture of that name is shown
        box.load(url);
        EXPECT_EQ(box.picture(), nullptr);
        EXPECT_FALSE(box.spinning());
    }
    EXPECT_TRUE(w.textures->asked.empty());
    EXPECT_EQ(trace.lines().size(), 5U);
}

TEST(RowPicture, DestroyedRowsAndBoxesIgnoreTheirPendingWork) {
    RowsWorld w;
    std::weak_ptr<LeaderboardItemRenderer> gone;
    std::weak_ptr<RemoteImageContainer> goneBox;
    {
        // A row whose picture is still scheduled, and one whose download is under way.
        const auto scheduled = w.row();
        RowsWorld::show(*scheduled, 0, rowOf(*item("Ada", 5, kAda)));
        const auto downloading = w.row();
        RowsWorld::show(*downloading, 1, rowOf(*item("Bo", 4, kBo)));
        w.run(0.5);
        // Showing the first row again at 0.5 s restarts its delay, so its load is due at 1.5 s. At
        // 1.1 s the second row's load has run and the first is still waiting, which puts both
        // kinds of pending work in place for the teardown.
        RowsWorld::show(*scheduled, 0, rowOf(*item("Ada", 5, kAda)));
        w.run(0.6);
        ASSERT_EQ(w.textures->asked.size(), 1U);
        goneBox = downloading->pictureBox();
        scheduled->destroy();
        downloading->destroy();
        EXPECT_EQ(downloading->pictureBox(), nullptr);
        EXPECT_EQ(downloading->numChildren(), 0U);
        // Data given to a destroyed row must schedule nothing; otherwise a second request would
        // appear in the final count.
        downloading->setData(rowOf(*item("Cy", 1, kAda)));  // inert after destroy
        gone = scheduled;
    }
    EXPECT_TRUE(gone.expired()) << "the scheduled load does not keep the row alive";
    EXPECT_TRUE(goneBox.expired());
    // The answer now reaches a download whose box is gone. The two seconds that follow run past
    // the 1.5 s at which the first row's load was due, so the count of one shows that neither row
    // acted after its destruction.
    w.textures->answer(0, FakeTexture::make(130, 130));
    w.run(2.0);
    EXPECT_EQ(w.textures->asked.size(), 1U);
}

}  // namespace
}  // namespace rows_test
