// Quads joining an earlier batch of their state across draws they do not overlap: the draw calls saved, the
// painter's order kept where quads do overlap, the window of open batches and the buffers settling.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using namespace platform::geom;
using render_test::SoftwareCanvas;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

/// One thing drawn: 'A' (red texture), 'B' (blue texture) or 'S' (solid green quad), over a rectangle,
/// optionally added rather than blended and inside a clip of its own container.
struct Item {
    Item(char k, Rectangle r, BlendMode b = BlendMode::Normal, std::optional<Rectangle> c = {})
        : kind(k), rect(r), blend(b), clip(c) {}
    char kind;
    Rectangle rect;
    BlendMode blend;
    std::optional<Rectangle> clip;
};

struct Probe {
    int x;
    int y;
    std::uint32_t rgb;
};

class BatchMerge : public ::testing::Test {
protected:
    SoftwareCanvas canvas{64, 32};
    std::shared_ptr<ConcreteTexture> red = solid(0xFF0000FF);
    std::shared_ptr<ConcreteTexture> blue = solid(0x0000FFFF);
    Sprite root;

    std::shared_ptr<ConcreteTexture> solid(std::uint32_t rgba) { return render_test::solidTexture(canvas, rgba); }
    void add(const Item& item) {
        std::shared_ptr<DisplayObject> object;
        if (item.kind == 'S') {
            object = std::make_shared<Quad>(item.rect.width, item.rect.height, kGreen);
        } else {
            object = std::make_shared<Image>(item.kind == 'A' ? red : blue);
            object->scaleX = item.rect.width / 4;
            object->scaleY = item.rect.height / 4;
        }
        object->x = item.rect.x;
        object->y = item.rect.y;
        object->blendMode = item.blend;
        if (item.clip) {
            auto clipped = std::make_shared<Sprite>();
            clipped->clipRect = item.clip;
            clipped->addChild(object);
            root.addChild(clipped);
        } else {
            root.addChild(object);
        }
    }
    const RenderStats& drawn() {
        canvas.draw(root, 0x000000);
        return canvas.support().stats();
    }
};

TEST_F(BatchMerge, QuadsJoinAnEarlierBatchOnlyOverWhatTheyDoNotOverlap) {
    struct Case {
        const char* what;
        std::vector<Item> items;
        int drawCalls;
        std::vector<Probe> probes;
    };
    const Rectangle left{0, 0, 8, 8};
    const Rectangle middle{16, 0, 8, 8};
    const Rectangle right{32, 0, 8, 8};
    const Rectangle overMiddle{20, 4, 8, 8};
    const Case cases[] = {
        {"A B A apart", {{'A', left}, {'B', middle}, {'A', right}}, 2, {{2, 2, kRed}, {18, 2, kBlue}, {34, 2, kRed}}},
        {"A B A, the second A over B",
         {{'A', left}, {'B', middle}, {'A', overMiddle}},
         3,
         {{17, 1, kBlue}, {22, 6, kRed}, {26, 10, kRed}}},
        {"A B A, B over the first A only",
         {{'A', {0, 0, 20, 8}}, {'B', middle}, {'A', right}},
         2,
         {{2, 2, kRed}, {18, 2, kBlue}, {34, 2, kRed}}},
        {"A past B and a quad of its own",
         {{'A', left}, {'B', middle}, {'S', {0, 16, 8, 8}}, {'A', right}},
         3,
         {{34, 2, kRed}, {2, 18, kGreen}}},
        {"solid quads around a picture",
         {{'S', left}, {'B', middle}, {'S', right}},
         2,
         {{2, 2, kGreen}, {18, 2, kBlue}, {34, 2, kGreen}}},
        {"solid over the picture",
         {{'S', left}, {'B', middle}, {'S', overMiddle}},
         3,
         {{17, 1, kBlue}, {22, 6, kGreen}}},
        {"blend mode is a state",
         {{'A', left}, {'A', middle, BlendMode::None}, {'A', right}},
         2,
         {{2, 2, kRed}, {18, 2, kRed}, {34, 2, kRed}}},
        {"blend mode, overlapping",
         {{'A', left}, {'B', middle, BlendMode::None}, {'A', overMiddle}},
         3,
         {{17, 1, kBlue}, {22, 6, kRed}}},
        {"clip is a state",
         {{'A', left}, {'A', middle, BlendMode::Normal, Rectangle{16, 0, 4, 4}}, {'A', right}},
         2,
         {{2, 2, kRed}, {17, 1, kRed}, {22, 6, 0}, {34, 2, kRed}}},
        {"clip, overlapping",
         {{'A', left}, {'B', middle, BlendMode::Normal, Rectangle{0, 0, 64, 32}}, {'A', overMiddle}},
         3,
         {{17, 1, kBlue}, {22, 6, kRed}}},
        // Edges between pixels: a clear pixel between is enough, a shared pixel is an overlap.
        {"A B A, a little over a pixel apart",
         {{'A', {0, 0, 8.3, 8}}, {'B', {9.5, 0, 8, 8}}, {'A', {19, 0, 8, 8}}},
         2,
         {{7, 2, kRed}, {8, 2, 0}, {10, 2, kBlue}, {17, 2, kBlue}, {19, 2, kRed}}},
        {"A B A, the second A into B's first column",
         {{'A', left}, {'B', {8.4, 0, 8, 8}}, {'A', {0, 0, 8.6, 8}}},
         3,
         {{8, 2, kRed}, {9, 2, kBlue}}},
        // What the clip hides of the second A cannot cover B: it joins the first.
        {"a clip keeps a wide quad off what it would cover",
         {{'A', left, BlendMode::Normal, Rectangle{0, 0, 12, 32}},
          {'B', middle},
          {'A', {0, 0, 40, 8}, BlendMode::Normal, Rectangle{0, 0, 12, 32}}},
         2,
         {{2, 2, kRed}, {10, 2, kRed}, {18, 2, kBlue}, {14, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.removeChildren();
        for (const Item& item : c.items) add(item);
        const RenderStats& stats = drawn();
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        EXPECT_EQ(stats.breaks.total(), stats.drawCalls - 1);
        EXPECT_EQ(stats.quads, static_cast<int>(c.items.size()));
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.pixel(p.x, p.y) & 0xFFFFFF, p.rgb) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(BatchMerge, BreaksAreCountedAgainstTheBatchSentBefore) {
    add({'A', {0, 0, 8, 8}});
    add({'B', {16, 0, 8, 8}});
    add({'A', {32, 0, 8, 8}});
    add({'B', {0, 16, 8, 8}, BlendMode::None});
    const RenderStats& stats = drawn();
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.breaks, (BatchBreaks{.texture = 1, .blendMode = 1}));
}

TEST_F(BatchMerge, MoreStatesThanOpenBatchesKeepPaintersOrder) {
    // Forty states, each strip's own clip holding A with B over its lower half, then A across them all. All
    // of it overlaps within a strip, so nothing merges there and the window must send the oldest first.
    constexpr int kStrips = 20;
    for (int i = 0; i < kStrips; ++i) {
        const Rectangle strip{i * 3.0, 0, 3, 16};
        add({'A', strip, BlendMode::Normal, strip});
        add({'B', {strip.x, 8, 3, 8}, BlendMode::Normal, strip});
    }
    add({'A', {0, 12, 60, 2}});
    const RenderStats& stats = drawn();
    EXPECT_EQ(stats.drawCalls, 2 * kStrips + 1);
    for (int i = 0; i < kStrips; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas.pixel(i * 3 + 1, 4) & 0xFFFFFF, kRed);
        EXPECT_EQ(canvas.pixel(i * 3 + 1, 9) & 0xFFFFFF, kBlue);
        EXPECT_EQ(canvas.pixel(i * 3 + 1, 12) & 0xFFFFFF, kRed);
    }
}

TEST_F(BatchMerge, AStateSentFromTheWindowStillDrawsLaterQuadsAboveWhatCameBetween) {
    // Strip 0's state leaves the window when the seventeenth state opens; its next quad lies over B.
    add({'B', {0, 0, 4, 4}});
    const Rectangle first{0, 0, 3, 32};
    add({'A', {0, 8, 3, 4}, BlendMode::Normal, first});
    for (int i = 1; i < 20; ++i) {
        const Rectangle strip{i * 3.0, 0, 3, 32};
        add({'A', {strip.x, 8, 3, 4}, BlendMode::Normal, strip});
    }
    add({'A', {0, 0, 3, 4}, BlendMode::Normal, first});
    const RenderStats& stats = drawn();
    EXPECT_EQ(stats.drawCalls, 22);
    EXPECT_EQ(canvas.pixel(1, 1) & 0xFFFFFF, kRed);
    EXPECT_EQ(canvas.pixel(3, 1) & 0xFFFFFF, kBlue);
}

TEST_F(BatchMerge, RowsOfTextAroundPicturesCostOneCallForTheTextAndSettle) {
    // A list of rows, each [text][picture][text][divider]: the text and dividers share one texture, the pictures
    // take turns with three; the fourth row's joins the first row's, whose batch goes out after the text.
    const std::vector<std::shared_ptr<ConcreteTexture>> pictures = {solid(0x00FF00FF), solid(0xFFFF00FF), blue};
    const std::uint32_t colours[] = {kGreen, 0xFFFF00, kBlue};
    constexpr int kRows = 4;
    for (int row = 0; row < kRows; ++row) {
        const double y = row * 8.0;
        add({'A', {0, y, 6, 3}});
        auto picture = std::make_shared<Image>(pictures[static_cast<std::size_t>(row) % pictures.size()]);
        picture->x = 10;
        picture->y = y;
        picture->scaleY = 0.75;
        root.addChild(picture);
        add({'A', {18, y, 40, 3}});
        add({'A', {0, y + 6, 64, 1}});
    }
    ASSERT_EQ(drawn().drawCalls, 1 + static_cast<int>(pictures.size()));
    const std::size_t settled = canvas.support().bufferCapacity();
    for (int i = 0; i < 20; ++i) drawn();
    EXPECT_EQ(canvas.support().bufferCapacity(), settled);
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(canvas.pixel(11, row * 8 + 1) & 0xFFFFFF, colours[row % 3]);
        EXPECT_EQ(canvas.pixel(2, row * 8 + 1) & 0xFFFFFF, kRed);
        EXPECT_EQ(canvas.pixel(20, row * 8 + 6) & 0xFFFFFF, kRed);
    }
}

}  // namespace
