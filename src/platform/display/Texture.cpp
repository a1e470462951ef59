/*
 * Creates SDL textures from raw pixels, encoded pictures, .atf data or a fill colour, and cuts
 * trimmed, rotated or nested regions out of them. Whole textures are created by one helper that
 * registers them with the context; their factory then uploads the pixels and may keep the source
 * data. When the SDL texture has to be made anew, that data or the onRestore callback refills it
 * under the same object. Regions hold no pixels: they share their parent and fold its UV map into
 * their own at construction, while base() follows the parents to the texture to draw with.
 */
#include "platform/display/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/display/AtfContainer.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/image/PictureDecoder.hpp"

namespace platform::display {

namespace {

constexpr int kMaxSide = static_cast<int>(AtfContainer::kMaxSide);

void checkPixelSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw TextureError("texture size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is not between 1 and " + std::to_string(kMaxSide) + " a side");
}

void checkScale(double scale) {
    // Written as !(scale > 0) so that NaN is refused too; the sizes in points divide by this
    // value.
    if (!(scale > 0) || !std::isfinite(scale)) throw TextureError("texture scale must be above 0");
}

void checkContext(const RenderContext& context) {
    if (context.renderer() == nullptr || !context.isValid() || !context.rendererAlive())
        throw TextureError("no render context");
}

}  // namespace

DecodedImage Texture::decodeEncodedBytes(std::span<const std::uint8_t> bytes) {
    image::PictureDecodeResult result = image::PictureDecoder::decode(bytes);
    if (!result) throw TextureError(result.error);
    return std::move(result.picture);
}

namespace {

// Turns 0xAARRGGBB into bytes in R, G, B, A order, the layout of the SDL textures here: 0x80FF0000
// becomes FF 00 00 80.
std::vector<std::uint8_t> filled(int width, int height, std::uint32_t argb) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t px[4] = {static_cast<std::uint8_t>((argb >> 16) & 0xFF),
                                static_cast<std::uint8_t>((argb >> 8) & 0xFF), static_cast<std::uint8_t>(argb & 0xFF),
                                static_cast<std::uint8_t>((argb >> 24) & 0xFF)};
    for (std::size_t i = 0; i < out.size(); i += 4) std::memcpy(out.data() + i, px, 4);
    return out;
}

/// Maps the upright unit square of a texture to base-texture UVs: base = (m00 u + m01 v + ou, m10 u + m11 v + ov).
struct UvMap {
    double m00 = 1, m01 = 0, m10 = 0, m11 = 1, ou = 0, ov = 0;
    [[nodiscard]] float u(double s, double t) const { return static_cast<float>(m00 * s + m01 * t + ou); }
    [[nodiscard]] float v(double s, double t) const { return static_cast<float>(m10 * s + m11 * t + ov); }
    /// This map applied after `inner` (inner maps into our unit square).
    [[nodiscard]] UvMap after(const UvMap& inner) const {
        return {m00 * inner.m00 + m01 * inner.m10,    m00 * inner.m01 + m01 * inner.m11,
                m10 * inner.m00 + m11 * inner.m10,    m10 * inner.m01 + m11 * inner.m11,
                m00 * inner.ou + m01 * inner.ov + ou, m10 * inner.ou + m11 * inner.ov + ov};
    }
};

// Fills position and UV of the four corners in the order top-left, top-right, bottom-left,
// bottom-right. Colour and alpha are left as they were, so callers set those themselves.
void writeCorners(QuadVertices& vertices, double left, double top, double width, double height, const UvMap& map) {
    static constexpr double corner[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const double s = corner[i][0];
        const double t = corner[i][1];
        vertices[i].x = static_cast<float>(left + s * width);
        vertices[i].y = static_cast<float>(top + t * height);
        vertices[i].u = map.u(s, t);
        vertices[i].v = map.v(s, t);
    }
}

/// A region of another texture (possibly itself a region), with trim frame and quarter-turn storage.
class SubTexture final : public Texture {
public:
    SubTexture(std::shared_ptr<Texture> parent, const geom::Rectangle& region, std::optional<geom::Rectangle> frame,
               bool rotated, double parentStoredWidth, double parentStoredHeight, const UvMap& parentMap)
        : parent_(std::move(parent)), frame_(frame) {
        uprightWidth_ = rotated ? region.height : region.width;
        uprightHeight_ = rotated ? region.width : region.height;
        // Upright (s, t) -> stored region unit square: turned back a quarter turn when stored clockwise.
        UvMap turn;
        // The upright top-left (0, 0) lands on the stored top-right (1, 0), and the upright
        // top-right (1, 0) on the stored bottom-right (1, 1).
        if (rotated) turn = {0, -1, 1, 0, 1, 0};  // stored = (1 - t, s)
        // A parent without size would divide by zero and put infinite or NaN values in the map.
        const double pw = parentStoredWidth > 0 ? parentStoredWidth : 1;
        const double ph = parentStoredHeight > 0 ? parentStoredHeight : 1;
        // For a parent of 200 x 100 and a region of 100 x 50 at (50, 20) this gives u = 0.5 s +
        // 0.25 and v = 0.5 t + 0.2.
        const UvMap region01{region.width / pw, 0, 0, region.height / ph, region.x / pw, region.y / ph};
        // Read from the inside out: turn the upright square, place it in the parent's area, then
        // apply the parent's own map. Another order would give wrong UVs for rotated or nested
        // regions.
        map_ = parentMap.after(region01.after(turn));
    }

    // With a frame the reported size is that of the untrimmed picture, while nativeWidth() still
    // measures the region that has pixels.
    [[nodiscard]] double width() const override { return frame_ ? frame_->width : uprightWidth_; }
    [[nodiscard]] double height() const override { return frame_ ? frame_->height : uprightHeight_; }
    [[nodiscard]] double nativeWidth() const override { return uprightWidth_ * scale(); }
    [[nodiscard]] double nativeHeight() const override { return uprightHeight_ * scale(); }
    [[nodiscard]] double scale() const override { return parent_ ? parent_->scale() : 1; }
    [[nodiscard]] const std::optional<geom::Rectangle>& frame() const override { return frame_; }
    [[nodiscard]] const ConcreteTexture* base() const override { return parent_ ? parent_->base() : nullptr; }

    void setupVertices(QuadVertices& vertices) const override {
        // The frame's origin is relative to the region, so trimmed margins have negative
        // coordinates: a frame x of -3 draws the region 3 points to the right.
        const double left = frame_ ? -frame_->x : 0;
        const double top = frame_ ? -frame_->y : 0;
        writeCorners(vertices, left, top, uprightWidth_, uprightHeight_, map_);
    }

    // Gives up only this region's share of the parent; the parent itself is not disposed.
    // Afterwards base() is null and scale() is 1, but the size and UV map remain.
    void dispose() override { parent_.reset(); }

    // The size after undoing the turn, not as laid out in the parent. A nested region is measured
    // in this upright space, which is also what map() takes as input.
    [[nodiscard]] double storedWidth() const { return uprightWidth_; }
    [[nodiscard]] double storedHeight() const { return uprightHeight_; }
    [[nodiscard]] const UvMap& map() const { return map_; }

private:
    std::shared_ptr<Texture> parent_;
    std::optional<geom::Rectangle> frame_;
    double uprightWidth_ = 0;
    double uprightHeight_ = 0;
    UvMap map_;
};

}  // namespace

struct ConcreteTexture::Impl {
    enum class Source : std::uint8_t { None, Pixels, Encoded, Atf, Fill };

    RenderContext* context = nullptr;
    SDL_Texture* texture = nullptr;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1;
    std::optional<geom::Rectangle> frame;
    // Tells how to refill the texture and how to read `kept`. Fill needs only fillArgb; None means
    // nothing is held and a refill gives transparent pixels.
    Source source = Source::None;
    bool keep = false;
    std::vector<std::uint8_t> kept;  // pixels, encoded bytes or .atf bytes, by source
    std::uint32_t fillArgb = 0;
    bool disposed = false;

    [[nodiscard]] bool rendererUsable() const { return context != nullptr && context->rendererAlive(); }

    // Destroying an SDL renderer frees its textures as well, so once it is gone the handle is only
    // forgotten; destroying it again would touch freed memory. With no texture this does nothing.
    void destroyGpu() {
        if (texture != nullptr && rendererUsable()) SDL_DestroyTexture(texture);
        texture = nullptr;
    }

    // The old texture goes first, so after a failure the handle is null and not stale. The new
    // texture's pixels are undefined until an upload.
    void createGpu() {
        destroyGpu();
        if (!rendererUsable() || context->renderer() == nullptr) throw TextureError("no render context");
        // RGBA32 names the byte order R, G, B, A on every platform, so uploads need no swapping by
        // endianness.
        texture = SDL_CreateTexture(context->renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixelWidth,
                                    pixelHeight);
        if (texture == nullptr) throw TextureError(std::string("cannot create texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }

    void upload(const std::uint8_t* rgba) const {
        // With the GPU side released there is nothing to write to, yet this is no error:
        // uploadPixels() can still update the kept copy, which a later recreateGpu() sends.
        if (texture == nullptr) return;
        // The pitch is the bytes in a row, with no padding between rows.
        if (SDL_UpdateTexture(texture, nullptr, rgba, pixelWidth * 4) != 0)
            throw TextureError(std::string("cannot upload texture: ") + SDL_GetError());
    }

    [[nodiscard]] std::size_t byteSize() const {
        return static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) * 4;
    }
};

namespace {

// All checks come before the SDL texture is created, and only a texture whose creation succeeded
// is registered. The pixels are not set here, so each caller uploads next.
std::shared_ptr<ConcreteTexture> makeConcrete(RenderContext& context, int width, int height, double scale) {
    checkContext(context);
    checkPixelSize(width, height);
    checkScale(scale);
    auto impl = std::make_unique<ConcreteTexture::Impl>();
    impl->context = &context;
    impl->pixelWidth = width;
    impl->pixelHeight = height;
    impl->scale = scale;
    impl->createGpu();
    auto texture = std::make_shared<ConcreteTexture>(std::move(impl));
    context.registerTexture(texture);
    return texture;
}

}  // namespace

ConcreteTexture::ConcreteTexture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ConcreteTexture::~ConcreteTexture() {
    // Asks the context whether the renderer lives, so a context that goes away first must have
    // called detachContext().
    impl_->destroyGpu();
}

// Size in points: 256 pixels at scale 2 are 128 points wide.
double ConcreteTexture::width() const {
    return impl_->pixelWidth / impl_->scale;
}
double ConcreteTexture::height() const {
    return impl_->pixelHeight / impl_->scale;
}
double ConcreteTexture::nativeWidth() const {
    return impl_->pixelWidth;
}
double ConcreteTexture::nativeHeight() const {
    return impl_->pixelHeight;
}
double ConcreteTexture::scale() const {
    return impl_->scale;
}
const std::optional<geom::Rectangle>& ConcreteTexture::frame() const {
    return impl_->frame;
}
const ConcreteTexture* ConcreteTexture::base() const {
    // Null once disposed, which regions cut from this texture see through their own base().
    return impl_->disposed ? nullptr : this;
}
bool ConcreteTexture::isDisposed() const {
    return impl_->disposed;
}
void* ConcreteTexture::handle() const {
    return impl_->texture;
}
bool ConcreteTexture::keepsData() const {
    // True for a fill as well, although its `kept` buffer is empty. The source check makes it
    // false after dispose(), which leaves the keep flag set.
    return impl_->keep && impl_->source != Impl::Source::None;
}

void ConcreteTexture::setupVertices(QuadVertices& vertices) const {
    writeCorners(vertices, 0, 0, width(), height(), UvMap{});
}

// Final: later uploads throw and recreateGpu() does nothing. Dropping the callback also frees
// whatever it captured.
void ConcreteTexture::dispose() {
    impl_->destroyGpu();
    impl_->kept.clear();
    impl_->kept.shrink_to_fit();
    impl_->source = Impl::Source::None;
    impl_->disposed = true;
    onRestore = nullptr;
}

void ConcreteTexture::uploadPixels(std::span<const std::uint8_t> rgba) {
    if (impl_->disposed) throw TextureError("texture is disposed");
    if (rgba.size() != impl_->byteSize())
        throw TextureError("upload of " + std::to_string(rgba.size()) + " bytes into a " +
                           std::to_string(impl_->pixelWidth) + " x " + std::to_string(impl_->pixelHeight) + " texture");
    // Uploaded before the kept copy changes, so a failed upload leaves the earlier copy in place.
    impl_->upload(rgba.data());
    if (impl_->keep) {
        // A span over the kept pixels themselves is not copied: vector::assign from its own
        // elements is undefined.
        if (impl_->source != Impl::Source::Pixels || impl_->kept.data() != rgba.data())
            impl_->kept.assign(rgba.begin(), rgba.end());
        impl_->source = Impl::Source::Pixels;
    }
}

void ConcreteTexture::uploadAtf(std::span<const std::uint8_t> bytes) {
    if (impl_->disposed) throw TextureError("texture is disposed");
    AtfContainer::Image image = AtfContainer::read(bytes);
    // The SDL texture keeps its size for life, so the decoded picture must match it exactly;
    // upload() itself gets only a pointer and cannot check.
    if (static_cast<int>(image.header.width) != impl_->pixelWidth ||
        static_cast<int>(image.header.height) != impl_->pixelHeight)
        throw TextureError("atf upload of another size");
    impl_->upload(image.rgba.data());
    if (impl_->keep && impl_->kept.data() != bytes.data()) {
        impl_->kept.assign(bytes.begin(), bytes.end());
        impl_->source = Impl::Source::Atf;
    }
}

void ConcreteTexture::reuploadKept() {
    if (impl_->disposed || impl_->texture == nullptr) return;
    switch (impl_->source) {
        case Impl::Source::Pixels:
            impl_->upload(impl_->kept.data());
            return;
        case Impl::Source::Encoded: {
            const DecodedImage image = decodeEncodedBytes(impl_->kept);
            // Pixels of another size are not sent, since the upload reads as many bytes as the
            // texture's own size calls for.
            if (image.width == impl_->pixelWidth && image.height == impl_->pixelHeight)
                impl_->upload(image.rgba.data());
            return;
        }
        case Impl::Source::Atf:
            // These bytes come from fromAtf() or uploadAtf(), so their size already matches the
            // texture.
            impl_->upload(AtfContainer::read(impl_->kept).rgba.data());
            return;
        case Impl::Source::Fill:
            impl_->upload(filled(impl_->pixelWidth, impl_->pixelHeight, impl_->fillArgb).data());
            return;
        case Impl::Source::None:
            // Nothing was kept, so the texture is cleared to transparent instead of showing
            // undefined contents.
            impl_->upload(std::vector<std::uint8_t>(impl_->byteSize(), 0).data());
            return;
    }
}

// Drops only the SDL texture; the kept data, callback and registration stay, so recreateGpu() can
// bring it back.
void ConcreteTexture::releaseGpu() {
    impl_->destroyGpu();
}

void ConcreteTexture::recreateGpu() {
    if (impl_->disposed) return;
    impl_->createGpu();
    // The callback takes precedence over kept data and must fill the whole texture, as nothing is
    // uploaded before it runs. Regions need no update, because they reach the new handle through
    // base().
    if (onRestore) {
        onRestore(*this);
    } else {
        reuploadKept();
    }
}

void ConcreteTexture::detachContext() {
    // Must come before the context is cleared: without a context destroyGpu() would skip
    // SDL_DestroyTexture and leak the texture. From here on creating a GPU texture throws.
    impl_->destroyGpu();
    impl_->context = nullptr;
}

std::shared_ptr<ConcreteTexture> Texture::fromPixels(RenderContext& context, std::span<const std::uint8_t> rgba,
                                                     int width, int height, double scale, bool keepPixels) {
    checkPixelSize(width, height);
    // The product is taken in size_t, and an exact match is required because the upload reads that
    // many bytes from the span.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw TextureError("pixel buffer of " + std::to_string(rgba.size()) + " bytes for " + std::to_string(width) +
                           " x " + std::to_string(height));
    auto texture = makeConcrete(context, width, height, scale);
    texture->impl_->upload(rgba.data());
    texture->impl_->keep = keepPixels;
    if (keepPixels) {
        texture->impl_->kept.assign(rgba.begin(), rgba.end());
        texture->impl_->source = ConcreteTexture::Impl::Source::Pixels;
    }
    return texture;
}

std::shared_ptr<ConcreteTexture> Texture::fromEncodedBytes(RenderContext& context, std::span<const std::uint8_t> bytes,
                                                           double scale, bool keepPixels) {
    // Checked here as well as in makeConcrete(), so that no picture is decoded when there is
    // nowhere to put it.
    checkContext(context);
    const DecodedImage image = decodeEncodedBytes(bytes);
    auto texture = makeConcrete(context, image.width, image.height, scale);
    texture->impl_->upload(image.rgba.data());
    texture->impl_->keep = keepPixels;
    if (keepPixels) {
        // Keeps the encoded bytes, not the pixels: less memory in exchange for decoding again in
        // reuploadKept().
        texture->impl_->kept.assign(bytes.begin(), bytes.end());
        texture->impl_->source = ConcreteTexture::Impl::Source::Encoded;
    }
    return texture;
}

std::shared_ptr<ConcreteTexture> Texture::fromAtf(RenderContext& context, std::span<const std::uint8_t> bytes,
                                                  double scale, bool keepBytes) {
    checkContext(context);
    AtfContainer::Image image = AtfContainer::read(bytes);
    auto texture =
        makeConcrete(context, static_cast<int>(image.header.width), static_cast<int>(image.header.height), scale);
    texture->impl_->upload(image.rgba.data());
    texture->impl_->keep = keepBytes;
    if (keepBytes) {
        texture->impl_->kept.assign(bytes.begin(), bytes.end());
        texture->impl_->source = ConcreteTexture::Impl::Source::Atf;
    }
    return texture;
}

std::shared_ptr<ConcreteTexture> Texture::empty(RenderContext& context, double width, double height, double scale,
                                                std::uint32_t argb) {
    checkScale(scale);
    // The negated tests refuse NaN, and the upper limit is checked before the casts below, since
    // converting a double beyond the int range is undefined.
    if (!(width > 0) || !(height > 0) || width * scale > kMaxSide || height * scale > kMaxSide)
        throw TextureError("texture size out of range");
    // Sizes are cut to whole pixels, at least one: 10.5 points at scale 1 give 10 pixels, and 0.4
    // points give 1. The texture's width() then follows the pixels, not the requested size.
    const int pw = std::max(1, static_cast<int>(width * scale));
    const int ph = std::max(1, static_cast<int>(height * scale));
    auto texture = makeConcrete(context, pw, ph, scale);
    texture->impl_->keep = true;
    texture->impl_->source = ConcreteTexture::Impl::Source::Fill;
    texture->impl_->fillArgb = argb;
    // The first fill takes the same path as a restore, so both give the same pixels.
    texture->reuploadKept();
    return texture;
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const geom::Rectangle& region,
                                              std::optional<geom::Rectangle> frame, bool rotated) {
    if (!parent) throw TextureError("sub-texture of no texture");
    if (region.width < 0 || region.height < 0) throw TextureError("sub-texture region of negative size");
    double storedW = parent->width();
    double storedH = parent->height();
    UvMap parentMap;
    // A region's width() may be its frame's, so a nested region is measured against the parent's
    // upright size without the frame. For a parent of 40 x 40 in a 50 x 50 frame, UVs are divided
    // by 40.
    if (const auto* sub = dynamic_cast<const SubTexture*>(parent.get())) {
        storedW = sub->storedWidth();
        storedH = sub->storedHeight();
        parentMap = sub->map();
    }
    return std::make_shared<SubTexture>(std::move(parent), region, frame, rotated, storedW, storedH, parentMap);
}

}  // namespace platform::display
