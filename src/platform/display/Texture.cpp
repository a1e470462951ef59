#include "platform/display/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/display/AtfContainer.hpp"
#include "platform/display/RenderContext.hpp"

namespace platform::display {

namespace {

constexpr int kMaxSide = static_cast<int>(AtfContainer::kMaxSide);

void checkPixelSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw TextureError("texture size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is not between 1 and " + std::to_string(kMaxSide) + " a side");
}

void checkScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) throw TextureError("texture scale must be above 0");
}

void checkContext(const RenderContext& context) {
    if (context.renderer() == nullptr || !context.isValid() || !context.rendererAlive())
        throw TextureError("no render context");
}

constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegMagic[3] = {0xFF, 0xD8, 0xFF};

enum class ImageFormat : std::uint8_t { Png, Jpeg };

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

std::uint32_t readBigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

/// The size in the IHDR chunk, which must come first.
PictureSize pngSize(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kIhdrEnd = sizeof kPngMagic + 8 + 8;  // length, "IHDR", width, height
    if (bytes.size() < kIhdrEnd || readBigEndian(bytes, 8, 4) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw TextureError("cannot decode image: the PNG header cannot be read");
    return {readBigEndian(bytes, 16, 4), readBigEndian(bytes, 20, 4)};
}

/// Every chunk up to IEND lies inside the bytes. The decoder does not stop at their end: on some cut files it
/// reads the last chunk header again and again.
void checkPngChunks(std::span<const std::uint8_t> bytes) {
    std::size_t at = sizeof kPngMagic;
    for (;;) {
        if (bytes.size() - at < 12) throw TextureError("cannot decode image: the PNG is cut short (no IEND chunk)");
        const std::uint32_t length = readBigEndian(bytes, at, 4);  // data only: length, type and CRC add 12
        if (length > 0x7FFFFFFFU || length > bytes.size() - at - 12)
            throw TextureError("cannot decode image: a PNG chunk runs past the end of the bytes");
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return;
        at += 12 + static_cast<std::size_t>(length);
    }
}

/// The size in the first start-of-frame segment, walking the segments before it.
PictureSize jpegSize(std::span<const std::uint8_t> bytes) {
    const auto unreadable = [] { return TextureError("cannot decode image: the JPEG header cannot be read"); };
    std::size_t at = 2;  // after the start-of-image marker
    for (;;) {
        if (at >= bytes.size() || bytes[at] != 0xFF) throw unreadable();
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes before the marker
        if (at >= bytes.size()) throw unreadable();
        const std::uint8_t marker = bytes[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // segments without a length
        // Image data or the image's end before any frame header, or no marker at all.
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) throw unreadable();
        if (at + 2 > bytes.size()) throw unreadable();
        const std::size_t length = readBigEndian(bytes, at, 2);  // counts its own two bytes
        if (length < 2 || at + length > bytes.size()) throw unreadable();
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7) throw unreadable();  // precision, height, width
            const PictureSize size{readBigEndian(bytes, at + 5, 2), readBigEndian(bytes, at + 3, 2)};
            if (size.height == 0) throw unreadable();  // height given after the first scan
            return size;
        }
        at += length;
    }
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

DecodedImage Texture::decodeEncodedBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) throw TextureError("cannot decode image: no bytes");
    ImageFormat format{};
    PictureSize size;
    if (startsWith(bytes, kPngMagic)) {
        format = ImageFormat::Png;
        size = pngSize(bytes);
    } else if (startsWith(bytes, kJpegMagic)) {
        format = ImageFormat::Jpeg;
        size = jpegSize(bytes);
    } else {
        throw TextureError("cannot decode image: not PNG or JPEG bytes");
    }
    const std::string kind = format == ImageFormat::Png ? "PNG" : "JPEG";
    if (size.width == 0 || size.height == 0 || size.width > AtfContainer::kMaxSide ||
        size.height > AtfContainer::kMaxSide)
        throw TextureError("cannot decode image: " + kind + " of " + std::to_string(size.width) + " x " +
                           std::to_string(size.height) + ", not between 1 and " + std::to_string(kMaxSide) + " a side");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw TextureError("cannot decode image: too many bytes");
    if (format == ImageFormat::Png) checkPngChunks(bytes);

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) throw TextureError(std::string("cannot decode image: ") + SDL_GetError());
    Surface loaded(format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded) throw TextureError("cannot decode image: " + kind + ": " + IMG_GetError());
    if (loaded->w != static_cast<int>(size.width) || loaded->h != static_cast<int>(size.height))
        throw TextureError("cannot decode image: " + kind + " decoded to another size than its header gives");
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    loaded.reset();
    if (!rgba) throw TextureError(std::string("cannot convert image: ") + SDL_GetError());

    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(image.height));
    if (SDL_LockSurface(rgba.get()) != 0) throw TextureError(std::string("cannot convert image: ") + SDL_GetError());
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
    SDL_UnlockSurface(rgba.get());
    return image;
}

namespace {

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
        if (rotated) turn = {0, -1, 1, 0, 1, 0};  // stored = (1 - t, s)
        const double pw = parentStoredWidth > 0 ? parentStoredWidth : 1;
        const double ph = parentStoredHeight > 0 ? parentStoredHeight : 1;
        const UvMap region01{region.width / pw, 0, 0, region.height / ph, region.x / pw, region.y / ph};
        map_ = parentMap.after(region01.after(turn));
    }

    [[nodiscard]] double width() const override { return frame_ ? frame_->width : uprightWidth_; }
    [[nodiscard]] double height() const override { return frame_ ? frame_->height : uprightHeight_; }
    [[nodiscard]] double nativeWidth() const override { return uprightWidth_ * scale(); }
    [[nodiscard]] double nativeHeight() const override { return uprightHeight_ * scale(); }
    [[nodiscard]] double scale() const override { return parent_ ? parent_->scale() : 1; }
    [[nodiscard]] const std::optional<geom::Rectangle>& frame() const override { return frame_; }
    [[nodiscard]] const ConcreteTexture* base() const override { return parent_ ? parent_->base() : nullptr; }

    void setupVertices(QuadVertices& vertices) const override {
        const double left = frame_ ? -frame_->x : 0;
        const double top = frame_ ? -frame_->y : 0;
        writeCorners(vertices, left, top, uprightWidth_, uprightHeight_, map_);
    }

    void dispose() override { parent_.reset(); }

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
    Source source = Source::None;
    bool keep = false;
    std::vector<std::uint8_t> kept;  // pixels, encoded bytes or .atf bytes, by source
    std::uint32_t fillArgb = 0;
    bool disposed = false;

    [[nodiscard]] bool rendererUsable() const { return context != nullptr && context->rendererAlive(); }

    void destroyGpu() {
        if (texture != nullptr && rendererUsable()) SDL_DestroyTexture(texture);
        texture = nullptr;
    }

    void createGpu() {
        destroyGpu();
        if (!rendererUsable() || context->renderer() == nullptr) throw TextureError("no render context");
        texture = SDL_CreateTexture(context->renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixelWidth,
                                    pixelHeight);
        if (texture == nullptr) throw TextureError(std::string("cannot create texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }

    void upload(const std::uint8_t* rgba) const {
        if (texture == nullptr) return;
        if (SDL_UpdateTexture(texture, nullptr, rgba, pixelWidth * 4) != 0)
            throw TextureError(std::string("cannot upload texture: ") + SDL_GetError());
    }

    [[nodiscard]] std::size_t byteSize() const {
        return static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) * 4;
    }
};

namespace {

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
    impl_->destroyGpu();
}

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
    return impl_->disposed ? nullptr : this;
}
bool ConcreteTexture::isDisposed() const {
    return impl_->disposed;
}
void* ConcreteTexture::handle() const {
    return impl_->texture;
}
bool ConcreteTexture::keepsData() const {
    return impl_->keep && impl_->source != Impl::Source::None;
}

void ConcreteTexture::setupVertices(QuadVertices& vertices) const {
    writeCorners(vertices, 0, 0, width(), height(), UvMap{});
}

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
    impl_->upload(rgba.data());
    if (impl_->keep) {
        if (impl_->source != Impl::Source::Pixels || impl_->kept.data() != rgba.data())
            impl_->kept.assign(rgba.begin(), rgba.end());
        impl_->source = Impl::Source::Pixels;
    }
}

void ConcreteTexture::uploadAtf(std::span<const std::uint8_t> bytes) {
    if (impl_->disposed) throw TextureError("texture is disposed");
    AtfContainer::Image image = AtfContainer::read(bytes);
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
            if (image.width == impl_->pixelWidth && image.height == impl_->pixelHeight)
                impl_->upload(image.rgba.data());
            return;
        }
        case Impl::Source::Atf:
            impl_->upload(AtfContainer::read(impl_->kept).rgba.data());
            return;
        case Impl::Source::Fill:
            impl_->upload(filled(impl_->pixelWidth, impl_->pixelHeight, impl_->fillArgb).data());
            return;
        case Impl::Source::None:
            impl_->upload(std::vector<std::uint8_t>(impl_->byteSize(), 0).data());
            return;
    }
}

void ConcreteTexture::releaseGpu() {
    impl_->destroyGpu();
}

void ConcreteTexture::recreateGpu() {
    if (impl_->disposed) return;
    impl_->createGpu();
    if (onRestore) {
        onRestore(*this);
    } else {
        reuploadKept();
    }
}

void ConcreteTexture::detachContext() {
    impl_->destroyGpu();
    impl_->context = nullptr;
}

std::shared_ptr<ConcreteTexture> Texture::fromPixels(RenderContext& context, std::span<const std::uint8_t> rgba,
                                                     int width, int height, double scale, bool keepPixels) {
    checkPixelSize(width, height);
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
    checkContext(context);
    const DecodedImage image = decodeEncodedBytes(bytes);
    auto texture = makeConcrete(context, image.width, image.height, scale);
    texture->impl_->upload(image.rgba.data());
    texture->impl_->keep = keepPixels;
    if (keepPixels) {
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
    if (!(width > 0) || !(height > 0) || width * scale > kMaxSide || height * scale > kMaxSide)
        throw TextureError("texture size out of range");
    const int pw = std::max(1, static_cast<int>(width * scale));
    const int ph = std::max(1, static_cast<int>(height * scale));
    auto texture = makeConcrete(context, pw, ph, scale);
    texture->impl_->keep = true;
    texture->impl_->source = ConcreteTexture::Impl::Source::Fill;
    texture->impl_->fillArgb = argb;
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
    if (const auto* sub = dynamic_cast<const SubTexture*>(parent.get())) {
        storedW = sub->storedWidth();
        storedH = sub->storedHeight();
        parentMap = sub->map();
    }
    return std::make_shared<SubTexture>(std::move(parent), region, frame, rotated, storedW, storedH, parentMap);
}

}  // namespace platform::display
