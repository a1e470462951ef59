// Texture factories, the .atf container, sub-texture geometry, and their errors.
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/AtfContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using namespace platform::geom;
using render_test::SoftwareCanvas;
using ::testing::HasSubstr;

// Encodes a picture of one colour, given as 0xRRGGBBAA, into PNG bytes in memory. Both checker
// colours are the same, so the picture has no pattern.
std::vector<std::uint8_t> pngBytes(int w, int h, std::uint32_t rgba) {
    const auto px = render_test::checker(w, h, 1, rgba, rgba);
    // The surface borrows the pixels instead of copying them, so px has to live until the surface
    // is freed. A row is w * 4 bytes, with no padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    // A memory stream over a fixed buffer cannot grow, so the buffer starts at 64 KiB, ample for
    // the few pixels asked for here, and is cut to the written length afterwards.
    std::vector<std::uint8_t> out(std::size_t{64} * 1024);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 leaves the stream open after saving. Its position is then the number of bytes written,
    // and it must be read before the stream is closed.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// Works as pngBytes does, but JPEG at quality 95 is lossy: colours read back from it have to be
// compared with a tolerance.
std::vector<std::uint8_t> jpegBytes(int w, int h, std::uint32_t rgba) {
    const auto px = render_test::checker(w, h, 1, rgba, rgba);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    std::vector<std::uint8_t> out(std::size_t{64} * 1024);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SaveJPG_RW(s, rw, 0, 95);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// Copies the characters without a terminator. A plain C string ends at its first zero byte, so the
// XCF row passes a string_view of length 19 to keep its zero and the five bytes after it.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

/// A JPEG start: the start-of-image marker, a JFIF segment, then a baseline frame header of that size.
std::vector<std::uint8_t> jpegHeader(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                                     0,    1,    1,    0,    0,    1,    0,   1,   0,   0};
    // The length 0x0011 counts itself: 2 + 1 for the precision + 4 for the size + 1 for the
    // component count + 3 x 3 for the components = 17. Height is stored before width, each high
    // byte first, so 34260 x 9349 becomes 24 85 85 D4.
    const std::vector<std::uint8_t> frame = {0xFF,
                                             0xC0,
                                             0x00,
                                             0x11,
                                             8,
                                             static_cast<std::uint8_t>(height >> 8),
                                             static_cast<std::uint8_t>(height & 0xFF),
                                             static_cast<std::uint8_t>(width >> 8),
                                             static_cast<std::uint8_t>(width & 0xFF),
                                             3,
                                             1,
                                             0x22,
                                             0,
                                             2,
                                             0x11,
                                             1,
                                             3,
                                             0x11,
                                             1};
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

/// A PNG start: the signature and an IHDR chunk of that size (CRC not checked before decoding).
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    // The signature takes bytes 0 to 7, the chunk length bytes 8 to 11 and the chunk type bytes 12
    // to 15. The refusal test relies on this when it overwrites byte 12.
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers are big-endian, so the highest byte goes out first: a width of 8193 becomes 00
    // 00 20 01.
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    // Five bytes complete the 13 of the chunk's data, after four each for width and height; the
    // last four stand where the CRC goes.
    const std::uint8_t rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};  // depth, RGBA, methods, CRC
    out.insert(out.end(), std::begin(rest), std::end(rest));
    return out;
}

/// The bytes with an IEND chunk after them.
std::vector<std::uint8_t> withIend(std::vector<std::uint8_t> png) {
    // Gives a file its proper ending, so that a test row gets past the check for a cut-short PNG
    // and fails for the reason it is about.
    png.insert(png.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return png;
}

/// The colour drawn at the centre of a texture shown 1:1 on black.
std::uint32_t drawnColour(SoftwareCanvas& canvas, const std::shared_ptr<Texture>& texture) {
    // The centre is computed in points but read in canvas pixels, so the two agree for textures of
    // scale 1. The mask drops the top byte and leaves 0xRRGGBB.
    Image image(texture);
    canvas.draw(image, 0x000000);
    return canvas.pixel(static_cast<int>(texture->width() / 2), static_cast<int>(texture->height() / 2)) & 0xFFFFFF;
}

class Textures : public ::testing::Test {
protected:
    // The fixture outlives the locals of a test body, so textures made there are normally released
    // before the canvas and its context.
    SoftwareCanvas canvas{32, 32};
};

// At scale 2 the 8 x 4 pixels measure 4 x 2 points, while nativeWidth stays in pixels. A texture
// that owns its pixels is its own base.
TEST_F(Textures, SizesAreInPointsOfTheScale) {
    const auto px = render_test::checker(8, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    auto texture = Texture::fromPixels(canvas.context(), px, 8, 4, 2);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->nativeWidth(), 8);
    EXPECT_EQ(texture->scale(), 2);
    EXPECT_EQ(texture->base(), texture.get());
    EXPECT_NE(texture->handle(), nullptr);
}

// Each factory gets the same green in its own form, so a swapped channel shows up as another
// colour. Pixel buffers hold R, G, B, A in byte order, while the fill colour of empty is
// 0xAARRGGBB.
TEST_F(Textures, EveryFactoryDrawsItsPixels) {
    const std::uint32_t green = 0x20C040FF;
    const auto px = render_test::checker(8, 8, 1, green, green);
    const std::vector<std::uint8_t> atf = AtfContainer::write(px, 8, 8);
    const std::vector<std::uint8_t> png = pngBytes(8, 8, green);
    RenderContext& c = canvas.context();
    EXPECT_EQ(drawnColour(canvas, Texture::fromPixels(c, px, 8, 8)), 0x20C040u);
    EXPECT_EQ(drawnColour(canvas, Texture::fromAtf(c, atf)), 0x20C040u);
    EXPECT_EQ(drawnColour(canvas, Texture::fromEncodedBytes(c, png)), 0x20C040u);
    EXPECT_EQ(drawnColour(canvas, Texture::empty(c, 8, 8, 1, 0xFF20C040)), 0x20C040u);
    // The size is in points and may be fractional: 3.5 x 2 at scale 2 gives 7 x 4 pixels.
    auto filledAtTwo = Texture::empty(c, 3.5, 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(filledAtTwo->nativeWidth(), 7);
    EXPECT_EQ(filledAtTwo->nativeHeight(), 4);
}

// Each row makes one bad call and names a part of the message it must raise, so the wording around
// that part can change freely.
TEST_F(Textures, FactoriesRefuseBadInputWithClearErrors) {
    RenderContext& c = canvas.context();
    const auto px = render_test::checker(4, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    std::vector<std::uint8_t> png = pngBytes(4, 4, 0xFFFFFFFF);
    // Half the file keeps the PNG signature, so it is recognised as PNG and has to be refused at a
    // later step than the garbage bytes are.
    const std::vector<std::uint8_t> truncatedPng(png.begin(),
                                                 png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
    };
    // Two rows also fix the order of checks. A width of 8193 comes with only 64 bytes of pixels
    // and a width of 0 with none, and both must be reported as a bad texture size, not as a short
    // buffer.
    const Case cases[] = {
        {"short pixel buffer", [&] { (void)Texture::fromPixels(c, std::span(px).first(10), 4, 4); }, "pixel buffer"},
        {"zero size", [&] { (void)Texture::fromPixels(c, {}, 0, 4); }, "texture size"},
        {"too large", [&] { (void)Texture::fromPixels(c, px, 8193, 1); }, "texture size"},
        {"bad scale", [&] { (void)Texture::fromPixels(c, px, 4, 4, 0); }, "scale"},
        {"garbage image bytes", [&] { (void)Texture::fromEncodedBytes(c, garbage); }, "cannot decode image"},
        {"no image bytes", [&] { (void)Texture::fromEncodedBytes(c, {}); }, "cannot decode image"},
        {"truncated PNG", [&] { (void)Texture::fromEncodedBytes(c, truncatedPng); }, "cannot decode image"},
        {"PNG as .atf", [&] { (void)Texture::fromAtf(c, png); }, "wrong magic"},
        {"empty of no size", [&] { (void)Texture::empty(c, 0, 4); }, "size"},
        {"region of nothing",
         [&] {
             (void)Texture::fromTexture(nullptr, {0, 0, 1, 1});
         },
         "no texture"},
    };
    // Only TextureError is caught, so another exception type escapes and fails the test. A call
    // that returns normally reaches ADD_FAILURE, and the loop goes on to the next row.
    for (const Case& k : cases) {
        try {
            k.make();
            ADD_FAILURE() << k.what << ": no error";
        } catch (const TextureError& e) {
            EXPECT_THAT(e.what(), HasSubstr(k.message)) << k.what;
        }
    }
}

// A plain TEST with no canvas: decoding yields pixels in memory and needs nothing from the
// renderer.
TEST(ImageDecodeTest, PngAndJpegDecodeWithoutARenderContext) {
    const DecodedImage png = Texture::decodeEncodedBytes(pngBytes(5, 3, 0x20C040FF));
    EXPECT_EQ(png.width, 5);
    EXPECT_EQ(png.height, 3);
    // An ASSERT, because the indexing below needs these 60 bytes to be present.
    ASSERT_EQ(png.rgba.size(), 5U * 3 * 4);
    EXPECT_EQ(png.rgba[0], 0x20);
    EXPECT_EQ(png.rgba[1], 0xC0);
    EXPECT_EQ(png.rgba[3], 0xFF);

    const std::vector<std::uint8_t> jpeg = jpegBytes(16, 8, 0x2060C0FF);
    const DecodedImage decoded = Texture::decodeEncodedBytes(jpeg);
    EXPECT_EQ(decoded.width, 16);
    EXPECT_EQ(decoded.height, 8);
    ASSERT_EQ(decoded.rgba.size(), 16U * 8 * 4);
    // Blue of the first pixel may differ by up to 8 from 0xC0, since JPEG does not keep exact
    // values.
    EXPECT_NEAR(decoded.rgba[2], 0xC0, 8);

    // Fill bytes before a marker are part of the format.
    std::vector<std::uint8_t> filled = jpeg;
    // Offset 2 is just behind the start-of-image marker. The next marker then reads FF FF FF E0 in
    // place of FF E0, and a header reader has to skip the surplus FF bytes.
    filled.insert(filled.begin() + 2, {0xFF, 0xFF});
    EXPECT_EQ(Texture::decodeEncodedBytes(filled).width, 16);
}

// The inputs are grouped by the step that must refuse them: recognising the format, reading the
// header, checking the size, then decoding. The expected text tells which step spoke, so a row
// also fails if the right file is refused for the wrong reason.
TEST(ImageDecodeTest, RefusesOtherFormatsAndUnreadableOrOversizedHeaders) {
    // JPEG lets a frame give height 0 and state the real height after the first scan. The size
    // could then not be checked before decoding, so this counts as an unreadable header, not as a
    // size of 0.
    std::vector<std::uint8_t> zeroHeightFrame = jpegHeader(16, 0);
    // The scan marker comes where a frame header should have been, so no size is known when the
    // pixel data would begin.
    std::vector<std::uint8_t> scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 0x3F, 0};
    // Claims 0x4000 = 16384 bytes with only four behind the length field, so skipping by the
    // length would leave the buffer.
    std::vector<std::uint8_t> segmentPastTheEnd = {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 'E', 'x', 'i', 'f'};
    // A segment length includes its own two bytes, so 2 is the smallest valid value and 1 cannot
    // be skipped sensibly.
    std::vector<std::uint8_t> shortLength = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 0xFF, 0xC0};
    // The length 2 means an empty segment, so the next marker is due at once, but 0x12 stands
    // there instead of 0xFF.
    std::vector<std::uint8_t> noMarker = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34};
    std::vector<std::uint8_t> imageEnd = {0xFF, 0xD8, 0xFF, 0xD9};
    // The length 5 covers itself, the precision and the height; the width that should follow is
    // missing.
    std::vector<std::uint8_t> shortFrame = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x05, 8, 0, 1};
    std::vector<std::uint8_t> pngOtherFirstChunk = pngHeader(4, 4);
    // Spoils the first letter of IHDR and leaves the size fields as they were, so it is the chunk
    // type that must cause the refusal.
    pngOtherFirstChunk[12] = 't';
    std::vector<std::uint8_t> cutPng = pngBytes(4, 4, 0xFFFFFFFF);
    // The IEND chunk takes 12 bytes, so removing 14 also takes two bytes from the chunk before it.
    cutPng.resize(cutPng.size() - 14);  // into the last IDAT chunk
    std::vector<std::uint8_t> hugeChunk = pngHeader(4, 4);
    // The length 0x80000000 is one more than PNG allows and would be negative as a signed 32-bit
    // number. It must be rejected rather than added to a position.
    hugeChunk.insert(hugeChunk.end(), {0x80, 0x00, 0x00, 0x00, 't', 'E', 'X', 't'});
    const std::vector<std::uint8_t> cutTrns = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00,
        0x2d, 0x74, 0x52, 0x4e, 0x53, 0x08, 0x99, 0x63, 0x60, 0xf8, 0xcf, 0xd0, 0xa0, 0xf1, 0x9a, 0xfd, 0x7f, 0xc0,
        0x75, 0xbe, 0x86, 0x8a, 0xc3, 0xa2, 0xff, 0x59, 0x16, 0x6c, 0x90, 0x61, 0xd0, 0x78, 0xc3, 0x0e, 0xc7, 0x28,
        0x02, 0x0b, 0xd0, 0x05, 0x34, 0xde, 0xb0, 0x33, 0x00, 0x00, 0x45, 0x20, 0x16, 0x58, 0xaa, 0xfa, 0x52, 0xda};
    std::vector<std::uint8_t> truncatedJpeg = jpegBytes(16, 8, 0xFFFFFFFF);
    // The first third must still contain the frame header: the expected message comes from
    // decoding, not from reading the header.
    truncatedJpeg.resize(truncatedJpeg.size() / 3);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // The size rows probe both ends of 1 to 8192, with 8193 as the first value too large. The 2^31
    // row expects 2147483648 in the message, so the size has to be held in a type where it does
    // not turn negative.
    const Case cases[] = {
        // Formats SDL_image knows but the game does not read: each crashed, leaked or over-allocated before.
        {"XPM", bytesOf("/* XPM */\nstatic char*x[]={\"9"), "not PNG or JPEG"},
        {"SVG", bytesOf("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0"), "not PNG or JPEG"},
        {"XCF", bytesOf(std::string_view("gimp xcf file\0\xFF\xFF\xFF\xFF\xFF", 19)), "not PNG or JPEG"},
        {"GIF", bytesOf("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), "not PNG or JPEG"},
        {"BMP", bytesOf("BM\x1e\x00\x00\x00\x00\x00\x00\x00\x1a\x00\x00\x00"), "not PNG or JPEG"},
        {"TGA-like zeros", std::vector<std::uint8_t>(18, 0), "not PNG or JPEG"},
        // Sizes are read and checked before decoding.
        {"JPEG of 34260 x 9349", jpegHeader(34260, 9349), "JPEG of 34260 x 9349, not between 1 and 8192"},
        {"JPEG one column too wide", jpegHeader(8193, 1), "JPEG of 8193 x 1"},
        {"PNG of 8193 x 1", pngHeader(8193, 1), "PNG of 8193 x 1"},
        {"PNG of 2^31 x 2^31", pngHeader(0x80000000U, 0x80000000U), "PNG of 2147483648 x 2147483648"},
        {"PNG of zero width", pngHeader(0, 5), "PNG of 0 x 5"},
        {"JPEG of zero width", jpegHeader(0, 5), "JPEG of 0 x 5"},
        // Headers that cannot be read.
        {"PNG signature only", bytesOf("\x89PNG\r\n\x1a\n"), "PNG header cannot be read"},
        {"PNG without IHDR first", pngOtherFirstChunk, "PNG header cannot be read"},
        {"JPEG magic only", {0xFF, 0xD8, 0xFF}, "JPEG header cannot be read"},
        {"JPEG height after the scan", zeroHeightFrame, "JPEG header cannot be read"},
        {"JPEG scan before the frame", scanFirst, "JPEG header cannot be read"},
        {"JPEG segment past the end", segmentPastTheEnd, "JPEG header cannot be read"},
        {"JPEG segment length below 2", shortLength, "JPEG header cannot be read"},
        {"JPEG bytes where a marker belongs", noMarker, "JPEG header cannot be read"},
        {"JPEG ends before a frame", imageEnd, "JPEG header cannot be read"},
        {"JPEG frame too short", shortFrame, "JPEG header cannot be read"},
        // A readable header over data that does not decode.
        {"PNG header without pixels", withIend(pngHeader(4, 4)), "cannot decode image: PNG"},
        {"PNG without IEND", pngHeader(4, 4), "PNG is cut short"},
        {"PNG cut inside a chunk", cutPng, "PNG chunk runs past the end"},
        {"PNG chunk longer than 2^31", withIend(hugeChunk), "PNG chunk runs past the end"},
        // Found by fuzz_image_decode: a file ending after a tRNS chunk made the decoder loop for ever.
        {"PNG ending after an ancillary chunk", cutTrns, "PNG is cut short"},
        {"JPEG header without tables", jpegHeader(16, 16), "cannot decode image: JPEG"},
        {"JPEG cut short", truncatedJpeg, "cannot decode image: JPEG"},
    };
    // Decoding is expected to end in a TextureError for each row; any other exception leaves the
    // loop and fails the test.
    for (const Case& c : cases) {
        try {
            (void)Texture::decodeEncodedBytes(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TextureError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

// Creation throws at once on a lost context instead of returning a texture without a handle.
// Textures made before the loss are a different matter: they stay and come back on restore.
TEST_F(Textures, NoTextureIsMadeOnALostContext) {
    canvas.context().simulateLoss();
    const auto px = render_test::checker(2, 2, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_THROW((void)Texture::fromPixels(canvas.context(), px, 2, 2), TextureError);
}

// An upload keeps the texture's size, so the data has to fit it exactly: 4 x 4 pixels are 64
// bytes, and 8 bytes are refused.
TEST_F(Textures, UploadReplacesPixelsOfTheSameSizeOnly) {
    const auto white = render_test::checker(4, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    const auto red = render_test::checker(4, 4, 1, 0xFF0000FF, 0xFF0000FF);
    auto texture = Texture::fromPixels(canvas.context(), white, 4, 4);
    texture->uploadPixels(red);
    EXPECT_EQ(drawnColour(canvas, texture), 0xFF0000u);
    EXPECT_THROW(texture->uploadPixels(std::span(red).first(8)), TextureError);
    texture->uploadAtf(AtfContainer::write(white, 4, 4));
    EXPECT_EQ(drawnColour(canvas, texture), 0xFFFFFFu);
    // The 2 x 1 container is valid in itself, as 2 * 1 * 4 is the 8 bytes given, so the size
    // mismatch with the 4 x 4 texture is what makes the upload throw.
    EXPECT_THROW(texture->uploadAtf(AtfContainer::write(std::span(white).first(8), 2, 1)), TextureError);
}

// A region adds no entry to the context's count and reaches the GPU texture through its parent, so
// disposing the parent leaves the region without a base too.
TEST_F(Textures, DisposeReleasesTheGpuTextureAndTheContextForgetsIt) {
    const auto px = render_test::checker(2, 2, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    auto texture = Texture::fromPixels(canvas.context(), px, 2, 2);
    auto region = Texture::fromTexture(texture, {0, 0, 1, 1});
    EXPECT_EQ(canvas.context().textureCount(), 1u);
    texture->dispose();
    EXPECT_TRUE(texture->isDisposed());
    EXPECT_EQ(texture->handle(), nullptr);
    EXPECT_EQ(texture->base(), nullptr);
    EXPECT_EQ(region->base(), nullptr);
    EXPECT_EQ(canvas.context().textureCount(), 0u);
    // Dropping the objects after dispose must not take them off the count a second time; it stays
    // at 0.
    texture.reset();
    region.reset();
    EXPECT_EQ(canvas.context().textureCount(), 0u);
}

// The inner scope destroys the canvas and its context first. The survivor must by then have lost
// its handle, and a later dispose has to cope with there being no context.
TEST_F(Textures, ATextureOutlivingItsContextIsHarmless) {
    std::shared_ptr<ConcreteTexture> survivor;
    {
        SoftwareCanvas shortLived(8, 8);
        const auto px = render_test::checker(2, 2, 1, 0xFFFFFFFF, 0xFFFFFFFF);
        survivor = Texture::fromPixels(shortLived.context(), px, 2, 2);
    }
    EXPECT_EQ(survivor->handle(), nullptr);
    survivor->dispose();
}

// Sub-textures: corner positions (points) and base UVs, corners TL, TR, BL, BR.
struct Corners {
    float x[4];
    float y[4];
    float u[4];
    float v[4];
};

// Collects the four vertices into one array per coordinate, so that expected values can be written
// as rows of x, y, u and v.
Corners cornersOf(const Texture& texture) {
    QuadVertices q;
    texture.setupVertices(q);
    Corners c{};
    for (int i = 0; i < 4; ++i) {
        c.x[i] = q[i].x;
        c.y[i] = q[i].y;
        c.u[i] = q[i].u;
        c.v[i] = q[i].v;
    }
    return c;
}

// EXPECT_FLOAT_EQ allows for rounding in the last places, and the corner number in the message
// tells which of the four is off.
void expectCorners(const Corners& got, const Corners& want, const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(got.x[i], want.x[i]) << what << " corner " << i;
        EXPECT_FLOAT_EQ(got.y[i], want.y[i]) << what << " corner " << i;
        EXPECT_FLOAT_EQ(got.u[i], want.u[i]) << what << " corner " << i;
        EXPECT_FLOAT_EQ(got.v[i], want.v[i]) << what << " corner " << i;
    }
}

// Regions are given in points of the parent, and texture coordinates run from 0 to 1 across the
// base. The base is 32 x 16 points, so an x is divided by 32 and a y by 16.
TEST_F(Textures, SubTexturesMapRegionsFramesAndQuarterTurns) {
    const std::vector<std::uint8_t> px(std::size_t{64} * 32 * 4, 0xFF);
    std::shared_ptr<Texture> base = Texture::fromPixels(canvas.context(), px, 64, 32, 2);  // 32 x 16 points

    // Across, 8 / 32 = 0.25 to (8 + 16) / 32 = 0.75; down, 4 / 16 = 0.25 to (4 + 8) / 16 = 0.75.
    // The 16 points are 32 native pixels at scale 2.
    auto plain = Texture::fromTexture(base, {8, 4, 16, 8});
    EXPECT_EQ(plain->width(), 16);
    EXPECT_EQ(plain->nativeWidth(), 32);
    expectCorners(cornersOf(*plain),
                  {{0, 16, 0, 16}, {0, 0, 8, 8}, {0.25f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f}}, "plain");

    // The frame starts at (-3, -2) relative to the region, so the region is drawn 3 right and 2
    // down: x from 3 to 19, y from 2 to 10. The frame sets the reported size, and the texture
    // coordinates stay those of the plain region.
    auto framed = Texture::fromTexture(base, {8, 4, 16, 8}, Rectangle{-3, -2, 20, 12});
    EXPECT_EQ(framed->width(), 20);
    EXPECT_EQ(framed->height(), 12);
    expectCorners(cornersOf(*framed),
                  {{3, 19, 3, 19}, {2, 2, 10, 10}, {0.25f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f}},
                  "framed");

    // Stored 8 wide, 16 high, turned clockwise: shown 16 wide, 8 high. The upright top-left is the stored top-right.
    auto turned = Texture::fromTexture(base, {0, 0, 8, 16}, std::nullopt, true);
    EXPECT_EQ(turned->width(), 16);
    EXPECT_EQ(turned->height(), 8);
    // The stored area spans u 0 to 0.25 and v 0 to 1. Along the shown top edge u stays at 0.25
    // while v runs from 0 to 1, so the stored right edge becomes the top.
    expectCorners(cornersOf(*turned), {{0, 16, 0, 16}, {0, 0, 8, 8}, {0.25f, 0.25f, 0, 0}, {0, 1, 0, 1}}, "turned");

    // The offsets add up: the region starts at (8 + 4, 4 + 2) = (12, 6) in base points, which
    // gives 12 / 32 = 0.375 and 6 / 16 = 0.375. It ends at (20, 10), or 0.625 both ways.
    auto nested = Texture::fromTexture(plain, {4, 2, 8, 4});
    expectCorners(cornersOf(*nested),
                  {{0, 8, 0, 8}, {0, 0, 4, 4}, {0.375f, 0.625f, 0.375f, 0.625f}, {0.375f, 0.375f, 0.625f, 0.625f}},
                  "nested");
    // The base is the texture that owns the pixels, not the region in between, and the scale is
    // inherited through both steps.
    EXPECT_EQ(nested->base(), base->base());
    EXPECT_EQ(nested->scale(), 2);
}

// The .atf container on its own.
TEST(AtfContainerTest, RoundTripsPixelsAndMipLevels) {
    std::vector<std::uint8_t> px(std::size_t{5} * 3 * 4);
    // Steps of 7 modulo 256 give 60 different byte values, so a shifted or swapped byte cannot go
    // unnoticed.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
    const auto bytes = AtfContainer::write(px, 5, 3, 3);
    const AtfContainer::Image image = AtfContainer::read(bytes);
    EXPECT_EQ(image.header.width, 5u);
    EXPECT_EQ(image.header.height, 3u);
    EXPECT_EQ(image.header.mipCount, 3);
    // Three levels were written, yet the image read back holds just the full-size one, equal to
    // the input.
    EXPECT_EQ(image.rgba, px);
    // Each level halves both sides, rounding down but not below 1: 5 x 3, 2 x 1, 1 x 1, which is
    // 18 pixels or 72 bytes.
    EXPECT_EQ(AtfContainer::pixelBytes(5, 3, 3), (5u * 3 + 2 * 1 + 1 * 1) * 4);
}

// Overwrites four bytes in a copy, lowest byte first, as the container stores its numbers. The
// caller must leave room for at + 4 bytes, since there is no range check.
std::vector<std::uint8_t> withU32(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

// Starts from a valid file and damages it in one respect per row. The offsets used are 0 for the
// magic, 4 version, 6 format, 7 mip count, 8 width, 12 height and 16 stream length, so a change of
// the header layout has to be followed here.
TEST(AtfContainerTest, RefusesDamagedFiles) {
    const std::vector<std::uint8_t> px(std::size_t{4} * 4 * 4, 0x80);
    const std::vector<std::uint8_t> good = AtfContainer::write(px, 4, 4);
    const std::vector<std::uint8_t> small = AtfContainer::write(std::span(px).first(std::size_t{2} * 2 * 4), 2, 2);
    // Works on a copy, so good stays intact for the rows that follow.
    auto changed = [&](std::size_t at, std::uint8_t value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    // The 2 x 2 stream under a header that claims 4 x 4.
    auto lying = withU32(withU32(small, 8, 4), 12, 4);
    auto corrupt = good;
    // Flipping all bits of two bytes inside the stream guarantees a change while the header stays
    // valid, so the damage can only come to light when the stream is unpacked.
    corrupt[AtfContainer::kHeaderSize + 4] ^= 0xFF;
    corrupt[AtfContainer::kHeaderSize + 5] ^= 0xFF;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // The huge size needs 2^30 * 2^30 * 4 = 2^62 bytes, which would wrap to 0 in 32 bits, so it
    // must be refused by its sides. The cut stream has its length field corrected to match the
    // shorter file, which takes it past the length check and on to unpacking. A 2 x 2 header needs
    // 16 bytes where the stream holds 64.
    const Case cases[] = {
        {"empty", {}, "truncated header"},
        {"short header", std::vector<std::uint8_t>(good.begin(), good.begin() + 10), "truncated header"},
        {"wrong magic", changed(0, 'X'), "wrong magic"},
        {"unknown version", changed(4, 9), "version"},
        {"unknown format", changed(6, 7), "format"},
        {"no mip level", changed(7, 0), "mip"},
        {"too many mip levels", changed(7, 9), "mip"},
        {"zero width", withU32(good, 8, 0), "empty picture"},
        {"huge size", withU32(withU32(good, 8, 0x40000000), 12, 0x40000000), "too large"},
        {"just over the cap", withU32(good, 8, AtfContainer::kMaxSide + 1), "too large"},
        {"stream longer than the file", withU32(good, 16, 1000000), "truncated data"},
        {"cut stream",
         withU32(std::vector<std::uint8_t>(good.begin(), good.end() - 4), 16,
                 static_cast<std::uint32_t>(good.size() - 4 - AtfContainer::kHeaderSize)),
         "truncated"},
        {"size does not match the data", lying, "needs"},
        {"more data than the size", withU32(withU32(good, 8, 2), 12, 2), "more pixel data"},
        {"corrupt stream", corrupt, "corrupt"},
    };
    for (const Case& c : cases) {
        try {
            (void)AtfContainer::read(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TextureError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

// The buffer holds 16 bytes, just enough for 2 x 2. A size of 2 x 3 needs 24, 0 x 0 is an empty
// picture, and 2 x 2 has two levels, 2 x 2 and 1 x 1, so asking for three is too many.
TEST(AtfContainerTest, WriterRefusesWhatTheReaderWould) {
    const std::vector<std::uint8_t> px(16, 0);
    EXPECT_THROW((void)AtfContainer::write(px, 2, 3), TextureError);
    EXPECT_THROW((void)AtfContainer::write(px, 0, 0), TextureError);
    EXPECT_THROW((void)AtfContainer::write(px, 2, 2, 3), TextureError);
}

}  // namespace
