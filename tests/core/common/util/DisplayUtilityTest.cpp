// Display helpers: the rectangle sprite's image and alignments, the named colour transforms, and the classic
// button text, image fitting and greyscale.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/common/util/DisplayUtility.hpp"
#include "core/ui/text/ButtonLabel.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "support/FakeTexture.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Texture.hpp"
#include "platform/native/NativeBitmapFilter.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeSimpleButton.hpp"
#include "platform/native/NativeTextField.hpp"

namespace {

using core::common::util::DisplayUtility;
using platform::native::NativeColorMatrixFilter;
using platform::native::NativeColorTransform;
using platform::native::NativeDisplayObject;
using platform::native::NativeGraphics;
using platform::native::NativeRectangle;
using platform::native::NativeShape;
using platform::native::NativeSimpleButton;
using platform::native::NativeSprite;
using platform::native::NativeTextField;

std::shared_ptr<NativeTextField> field(const std::string& text) {
    auto f = std::make_shared<NativeTextField>();
    f->text = text;
    return f;
}

// The offset goes into the drawing and not into the shape's own x and y, so a test can make an
// image whose content starts away from its origin.
std::shared_ptr<NativeShape> rect(double x, double y, double w, double h) {
    auto shape = std::make_shared<NativeShape>();
    shape->graphics.beginFill(0x336699);
    shape->graphics.drawRect(x, y, w, h);
    shape->graphics.endFill();
    return shape;
}

// A software renderer on a small surface: no window needed.
class DisplayUtilityGpu : public ::testing::Test {
protected:
    void SetUp() override {
        // A surface of 8 x 8 is enough, because the tests check sizes and positions and read no
        // pixels.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks both pointers for null.
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        context_ = std::make_unique<platform::display::RenderContext>(renderer_);
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the context uses the renderer, and the renderer draws
        // into the surface.
        context_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform::display::RenderContext> context_;
};

TEST_F(DisplayUtilityGpu, RectSpriteHoldsOneImagePlacedByTheAlignments) {
    struct Row {
        std::string h;
        std::string v;
        double x;
        double y;
    };
    // The sprite stays at the given point and the image is shifted inside it: by the full size for
    // "right" and "bottom", by half for "center", so 40 x 10 gives -20, -5. Words that are not
    // known for an axis, such as "middle" and "baseline", shift nothing.
    for (const Row& row : {Row{"left", "top", 0, 0}, Row{"right", "bottom", -40, -10}, Row{"center", "center", -20, -5},
                           Row{"middle", "baseline", 0, 0}}) {
        const auto sprite = DisplayUtility::makeRectSprite(*context_, 7, 9, 40, 10, 0xFF8000, row.h, row.v);
        EXPECT_EQ(sprite->x, 7);
        EXPECT_EQ(sprite->y, 9);
        // Fatal, because the next lines reach into child 0.
        ASSERT_EQ(sprite->numChildren(), 1U);
        const auto image = std::dynamic_pointer_cast<platform::display::Image>(sprite->getChildAt(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->x, row.x) << row.h;
        EXPECT_EQ(image->y, row.y) << row.v;
        EXPECT_EQ(image->texture()->width(), 40);
        EXPECT_EQ(image->texture()->height(), 10);
    }
    const auto defaults = DisplayUtility::makeRectSprite(*context_);
    const auto image = std::dynamic_pointer_cast<platform::display::Image>(defaults->getChildAt(0));
    EXPECT_EQ(image->texture()->width(), 100);
    EXPECT_EQ(image->texture()->height(), 100);
}

TEST(DisplayUtilityButtonLabel, ATextFieldCentredOnTheButtonTwoUnitsLow) {
    auto button = std::make_shared<platform::display::Button>(display_test::FakeTexture::make(200, 50));
    button->initialize();
    core::ui::text::ButtonLabel::addTextToButton(*button, "Rate", "Gotham-Book-50");
    // The label is looked up as the last child, which puts it in front of the button's other
    // content.
    auto field = std::dynamic_pointer_cast<core::ui::text::VelTextField>(button->getChildAt(button->numChildren() - 1));
    ASSERT_NE(field, nullptr);
    // The label's box takes the size of the button's texture, 200 x 50, so centring the text in
    // the box centres it on the button.
    EXPECT_DOUBLE_EQ(field->boxWidth(), 200);
    EXPECT_DOUBLE_EQ(field->boxHeight(), 50);
    // The size is 20 although the font name ends in 50; the name itself reads back in lower case.
    EXPECT_DOUBLE_EQ(field->fontSize(), 20);
    EXPECT_EQ(field->fontName(), "gotham-book-50");
    EXPECT_EQ(field->text(), "Rate");
    EXPECT_EQ(field->hAlign(), "center");
    EXPECT_EQ(field->vAlign(), "center");
    // Touches on the text have to reach the button underneath.
    EXPECT_FALSE(field->touchable);
    // The pivot is the middle of the box, so x and y give the label's centre: 200 / 2 = 100 across
    // and 50 / 2 + 2 = 27 down.
    EXPECT_DOUBLE_EQ(field->pivotX, 100);
    EXPECT_DOUBLE_EQ(field->pivotY, 25);
    EXPECT_DOUBLE_EQ(field->x, 100);
    EXPECT_DOUBLE_EQ(field->y, 27);
    EXPECT_EQ(field->color(), 0xFFFFFFFFu);
}

TEST(DisplayUtility, ColorTransforms) {
    struct Row {
        std::string name;
        double r;
        double g;
        double b;
    };
    // "black" is 0.3 in each channel and not 0. A name that is not known gives the values of
    // white, and names are case-sensitive, so "Red" does too.
    for (const Row& row :
         {Row{"red", 1, 0, 0}, Row{"green", 0, 1, 0}, Row{"blue", 0, 0, 1}, Row{"cyan", 0, 1, 1},
          Row{"magenta", 1, 0, 1}, Row{"yellow", 1, 1, 0}, Row{"orange", 1, 0.5, 0}, Row{"white", 1, 1, 1},
          Row{"black", 0.3, 0.3, 0.3}, Row{"purple", 1, 1, 1}, Row{"Red", 1, 1, 1}}) {
        // The three colour values appear in both halves of the expected transform, each half
        // closed by a 1.
        EXPECT_EQ(DisplayUtility::getColorTransform(row.name),
                  (NativeColorTransform{row.r, row.g, row.b, 1, row.r, row.g, row.b, 1}))
            << row.name;
    }
}

TEST(DisplayUtilityButtonText, ReachesTextFieldStatesAndTheDirectTextFieldsOfContainerStates) {
    NativeSimpleButton button;
    auto down = field("old");
    auto up = field("old");
    auto over = std::make_shared<NativeSprite>();
    auto inOver = field("old");
    auto nested = std::make_shared<NativeSprite>();
    auto deep = field("old");  // below a child of the state: not reached
    nested->addChild(deep);
    // The shape is a child without text: the search has to step over it and still reach the field
    // behind it.
    over->addChild(rect(0, 0, 5, 5));
    over->addChild(inOver);
    over->addChild(nested);
    button.downState = down;
    button.upState = up;
    button.overState = over;

    // The accented letter checks that text outside ASCII arrives unchanged.
    DisplayUtility::setButtonText(&button, "Jouer \u00e0 nouveau");
    EXPECT_EQ(down->text, "Jouer \u00e0 nouveau");
    EXPECT_EQ(up->text, "Jouer \u00e0 nouveau");
    EXPECT_EQ(inOver->text, "Jouer \u00e0 nouveau");
    EXPECT_EQ(deep->text, "old");
    // The text is written into the existing state objects; neither the state nor the container's
    // children are replaced.
    EXPECT_EQ(button.downState, down);
    EXPECT_EQ(over->numChildren(), 3U);
}

TEST(DisplayUtilityButtonText, HitTestStateIsARectangleAsLargeAsTheUpText) {
    NativeSimpleButton button;
    auto up = field("");
    up->x = 30;  // the rectangle sits at 0, 0 whatever the field's place or box
    up->setWidth(300);
    button.upState = up;
    // A hit area of 1 x 1 cannot be mistaken for the one measured from the text.
    button.hitTestState = rect(0, 0, 1, 1);

    DisplayUtility::setButtonText(&button, "Play\nagain");
    const auto hit = std::dynamic_pointer_cast<NativeShape>(button.hitTestState);
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->graphics.rects().size(), 1U);
    EXPECT_EQ(hit->graphics.rects()[0], (NativeGraphics::Rect{0, 0, up->textWidth(), up->textHeight(), true, 0, 1}));
    // The width is that of the longest line, "again" with 5 characters, and the height counts both
    // lines. With the bounds of 35 x 28 below, that is 7 per character and 14 per line; the
    // field's own width of 300 plays no part.
    EXPECT_EQ(up->textWidth(), 5 * NativeTextField::kCharWidth);
    EXPECT_EQ(up->textHeight(), 2 * NativeTextField::kLineHeight);
    EXPECT_EQ(hit->getBounds(nullptr), (NativeRectangle{0, 0, 35, 28}));
}

TEST(DisplayUtilityButtonText, OtherStatesArePassedOverAndKeepTheHitTestState) {
    struct Row {
        const char* name;
        std::shared_ptr<NativeDisplayObject> up;
    };
    // Only an up state that is itself a text field can be measured. In these four cases the old
    // hit area must stay, the very same object.
    for (const Row& row : {Row{"absent", nullptr}, Row{"container", std::make_shared<NativeSprite>()},
                           Row{"shape", rect(0, 0, 10, 10)}, Row{"button", std::make_shared<NativeSimpleButton>()}}) {
        NativeSimpleButton button;
        auto hit = rect(0, 0, 80, 20);
        auto down = field("old");
        button.upState = row.up;
        button.downState = down;
        button.hitTestState = hit;
        // The field inside the container is a possible target for the text, yet it does not make
        // the container a state to measure.
        if (auto sprite = std::dynamic_pointer_cast<NativeSprite>(row.up)) sprite->addChild(field(""));

        DisplayUtility::setButtonText(&button, "Go");
        EXPECT_EQ(button.hitTestState, hit) << row.name;
        EXPECT_EQ(button.upState, row.up) << row.name;
        // An up state that can't be used does not keep the other states from getting their text.
        EXPECT_EQ(down->text, "Go") << row.name;
        EXPECT_EQ(button.overState, nullptr) << row.name;
    }
    DisplayUtility::setButtonText(nullptr, "Go");  // no button: nothing to do
}

TEST(DisplayUtilityPlaceAndAlignImage, FitsInsideTheContainerAndCentres) {
    struct Row {
        const char* name;
        NativeRectangle drawn;  // the image's rectangle in its own space
        double startScale;
        double containerWidth;
        double containerHeight;
        double scale;
        NativeRectangle placed;  // the image's bounds in the container afterwards
    };
    // The scale is the smaller of the two ratios of container to image. For "wide" these are 200 /
    // 400 = 0.5 and 100 / 100 = 1, so the image becomes 200 x 50 and is centred at y = (100 - 50)
    // / 2 = 25. "small grows" has 10 and 20, which shows that images are enlarged too.
    for (const Row& row : {
             Row{"wide", {0, 0, 400, 100}, 1, 200, 100, 0.5, {0, 25, 200, 50}},
             Row{"tall", {0, 0, 50, 200}, 1, 200, 100, 0.5, {87.5, 0, 25, 100}},
             Row{"small grows", {0, 0, 20, 10}, 1, 200, 200, 10, {0, 50, 200, 100}},
             // The offset is taken back out, but the container is measured again with the image in it at
             // 0, 0: its overhang of 100 x 50 to the left and top widens the container to 300 x 250.
             Row{"drawn off its origin", {-20, -10, 40, 20}, 1, 200, 200, 5, {50, 75, 200, 100}},
             Row{"already scaled", {0, 0, 100, 50}, 2, 100, 100, 1, {0, 25, 100, 50}},
         }) {
        auto container = std::make_shared<NativeSprite>();
        // A sprite has no size of its own; this rectangle gives the container the bounds that the
        // image is fitted to.
        container->addChild(rect(0, 0, row.containerWidth, row.containerHeight));
        auto image = rect(row.drawn.x, row.drawn.y, row.drawn.width, row.drawn.height);
        // The old scale must not affect the result: "already scaled" starts at 2 and ends at 1,
        // the fit of its unscaled 100 x 50 in 100 x 100.
        image->scaleX = image->scaleY = row.startScale;
        auto formerParent = std::make_shared<NativeSprite>();
        // The image starts under another parent, so the call has to move it and leave nothing
        // behind there.
        formerParent->addChild(image);
        // An arbitrary position that must not carry over into the placement.
        image->x = 13;
        image->y = -7;

        DisplayUtility::placeAndAlignImage(image, container.get());
        EXPECT_EQ(image->parent(), container.get()) << row.name;
        EXPECT_EQ(formerParent->numChildren(), 0U) << row.name;
        EXPECT_DOUBLE_EQ(image->scaleX, row.scale) << row.name;
        EXPECT_DOUBLE_EQ(image->scaleY, row.scale) << row.name;
        // Measured in the container's space, so scale, position and the drawing's own offset are
        // all included.
        EXPECT_EQ(image->getBounds(container.get()), row.placed) << row.name;
    }
}

TEST(DisplayUtilityPlaceAndAlignImage, AbsentArgumentsChangeNothing) {
    auto container = std::make_shared<NativeSprite>();
    container->addChild(rect(0, 0, 100, 100));
    auto image = rect(0, 0, 50, 50);
    image->x = 9;
    // With either argument absent the call returns before it adds, moves or scales anything.
    DisplayUtility::placeAndAlignImage(nullptr, container.get());
    DisplayUtility::placeAndAlignImage(image, nullptr);
    EXPECT_EQ(container->numChildren(), 1U);
    EXPECT_EQ(image->parent(), nullptr);
    EXPECT_EQ(image->x, 9);
    EXPECT_EQ(image->scaleX, 1);
}

TEST(DisplayUtilityPlaceAndAlignImage, AnImageThatDrawsNothingKeepsAFiniteScale) {
    auto container = std::make_shared<NativeSprite>();
    container->addChild(rect(0, 0, 100, 60));
    auto image = std::make_shared<NativeSprite>();  // 0 x 0: the factor would be infinite
    DisplayUtility::placeAndAlignImage(image, container.get());
    EXPECT_EQ(image->parent(), container.get());
    // The scale falls back to 1, and an image without size is placed at the centre point itself,
    // 100 / 2 and 60 / 2.
    EXPECT_EQ(image->scaleX, 1);
    EXPECT_EQ(image->scaleY, 1);
    EXPECT_EQ(image->x, 50);
    EXPECT_EQ(image->y, 30);

    // Neither sprite has a size, so the ratio would be NaN, which would spread into scale and
    // position; 1 and 0, 0 are expected instead.
    auto empty = std::make_shared<NativeSprite>();  // 0 / 0
    auto other = std::make_shared<NativeSprite>();
    DisplayUtility::placeAndAlignImage(other, empty.get());
    EXPECT_EQ(other->scaleX, 1);
    EXPECT_EQ(other->x, 0);
    EXPECT_EQ(other->y, 0);
}

TEST(DisplayUtilityGreyscale, ReplacesTheFilterListWithOneGreyMatrix) {
    auto image = rect(0, 0, 10, 10);
    auto kept = std::make_shared<NativeColorMatrixFilter>();
    // The test keeps a pointer to the first filter, so it can tell a new filter from one that was
    // changed in place.
    image->filters = {kept, std::make_shared<NativeColorMatrixFilter>()};
    DisplayUtility::setGreyscale(image.get());
    ASSERT_EQ(image->filters.size(), 1U);
    const auto grey = std::dynamic_pointer_cast<NativeColorMatrixFilter>(image->filters[0]);
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, kept);
    EXPECT_EQ(kept->matrix, NativeColorMatrixFilter::kIdentity);  // a filter shared elsewhere stays as it was
    const double t = 1.0 / 3.0;
    // Four rows of five, one row per output channel. Red, green and blue each become the mean of
    // the three inputs, so 90, 30, 60 gives 60 in every channel, and the last row passes alpha
    // through.
    EXPECT_EQ(grey->matrix,
              (NativeColorMatrixFilter::Matrix{t, t, t, 0, 0, t, t, t, 0, 0, t, t, t, 0, 0, 0, 0, 0, 1, 0}));

    auto plain = std::make_shared<NativeDisplayObject>();
    DisplayUtility::setGreyscale(plain.get());
    EXPECT_EQ(plain->filters.size(), 1U);
    // The list is replaced and not added to, so repeated calls don't pile up filters.
    DisplayUtility::setGreyscale(plain.get());  // again: still one
    EXPECT_EQ(plain->filters.size(), 1U);
    // A null object is accepted and ignored.
    DisplayUtility::setGreyscale(nullptr);
}

}  // namespace
