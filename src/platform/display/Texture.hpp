// GPU textures: concrete (pixels on the GPU) and sub-textures (a region of another texture).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/QuadVertex.hpp"
#include "platform/geom/Rectangle.hpp"
#include "platform/image/PictureDecoder.hpp"

namespace platform::display {

class ConcreteTexture;
class RenderContext;

/// Thrown by the factories: undecodable bytes, a bad .atf header, or no render context.
class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Decoded RGBA8 pixels, rows top to bottom.
using DecodedImage = image::DecodedPicture;

/// Shared by images and atlases. Sizes are in points: pixels divided by the texture's scale, so a
/// picture keeps its size on screen whatever texture scale folder it came from.
class Texture {
public:
    virtual ~Texture() = default;

    /// Size in points of the whole picture (the frame's size when there is a frame).
    [[nodiscard]] virtual double width() const = 0;
    [[nodiscard]] virtual double height() const = 0;
    /// Size in pixels of the region on the base texture.
    [[nodiscard]] virtual double nativeWidth() const = 0;
    [[nodiscard]] virtual double nativeHeight() const = 0;
    [[nodiscard]] virtual double scale() const = 0;
    /// Trim offsets: where the stored region sits in the full picture (x, y negative), in points.
    [[nodiscard]] virtual const std::optional<geom::Rectangle>& frame() const = 0;
    /// The concrete texture under it; null once disposed.
    [[nodiscard]] virtual const ConcreteTexture* base() const = 0;

    /// Positions (points, frame offsets applied, so a trimmed picture lands where the full one would) and
    /// base-texture UVs for a quad showing the whole texture; colours are left as they are.
    virtual void setupVertices(QuadVertices& vertices) const = 0;

    /// Releases the GPU texture (a concrete texture) or forgets the parent (a sub-texture).
    virtual void dispose() = 0;

    // Factories. A context is needed for every GPU texture; textures register with it for restore.
    /// RGBA8, rows top to bottom, not premultiplied. `keepPixels` keeps a copy for the lost-context restore.
    [[nodiscard]] static std::shared_ptr<ConcreteTexture> fromPixels(RenderContext& context,
                                                                     std::span<const std::uint8_t> rgba, int width,
                                                                     int height, double scale = 1,
                                                                     bool keepPixels = true);
    /// PNG or JPEG bytes, told by their magic bytes; no render context needed. The size is read from the PNG
    /// IHDR chunk or the JPEG frame header and checked (1 to 8192 a side) before anything is decoded. Throws
    /// TextureError for any other format, a header that cannot be read, a size out of range or bytes that do not
    /// decode.
    [[nodiscard]] static DecodedImage decodeEncodedBytes(std::span<const std::uint8_t> bytes);
    /// decodeEncodedBytes, then a texture of those pixels.
    [[nodiscard]] static std::shared_ptr<ConcreteTexture> fromEncodedBytes(RenderContext& context,
                                                                           std::span<const std::uint8_t> bytes,
                                                                           double scale = 1, bool keepPixels = true);
    /// Our .atf container: header, then zlib-compressed RGBA8 (see AtfContainer.hpp).
    [[nodiscard]] static std::shared_ptr<ConcreteTexture> fromAtf(RenderContext& context,
                                                                  std::span<const std::uint8_t> bytes, double scale = 1,
                                                                  bool keepBytes = true);
    /// A texture of width x height points filled with one colour (0xAARRGGBB; default transparent).
    [[nodiscard]] static std::shared_ptr<ConcreteTexture> empty(RenderContext& context, double width, double height,
                                                                double scale = 1, std::uint32_t argb = 0);
    /// A region of `parent` (in the parent's points). `frame` gives trim offsets; `rotated` means the region
    /// is stored turned a quarter turn clockwise in the atlas (region width and height are the stored ones);
    /// the texture shows it upright.
    [[nodiscard]] static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent,
                                                              const geom::Rectangle& region,
                                                              std::optional<geom::Rectangle> frame = std::nullopt,
                                                              bool rotated = false);
};

/// A texture that owns GPU pixels. Owned by whoever holds the shared pointer (atlases, images);
/// the render context only keeps weak references for restore.
class ConcreteTexture final : public Texture {
public:
    ~ConcreteTexture() override;

    [[nodiscard]] double width() const override;
    [[nodiscard]] double height() const override;
    [[nodiscard]] double nativeWidth() const override;
    [[nodiscard]] double nativeHeight() const override;
    [[nodiscard]] double scale() const override;
    [[nodiscard]] const std::optional<geom::Rectangle>& frame() const override;
    [[nodiscard]] const ConcreteTexture* base() const override;
    void setupVertices(QuadVertices& vertices) const override;
    void dispose() override;
    [[nodiscard]] bool isDisposed() const;

    /// Replaces the pixels (same size); used by restore routines and render-to-texture stand-ins.
    /// Throws TextureError when the size does not match. A texture that keeps its data keeps these pixels.
    void uploadPixels(std::span<const std::uint8_t> rgba);
    /// As uploadPixels, from .atf bytes of the same size (restore of compressed textures).
    void uploadAtf(std::span<const std::uint8_t> bytes);
    /// The default restore: uploads the kept pixels or bytes again (transparent when nothing was kept).
    void reuploadKept();
    /// Whether pixels or bytes were kept for restore.
    [[nodiscard]] bool keepsData() const;
    /// Called after a lost context has been re-created; the default re-uploads the kept pixels or bytes.
    /// The asset layer may set its own (reload from file).
    std::function<void(ConcreteTexture&)> onRestore;

    /// The platform texture handle (SDL_Texture*), null while the context is lost. For the renderer only.
    [[nodiscard]] void* handle() const;

    // For the render context: drop the GPU texture (a lost device), make it again and run onRestore
    // (or reuploadKept), or forget the context when it goes away first.
    void releaseGpu();
    void recreateGpu();
    void detachContext();

    struct Impl;
    explicit ConcreteTexture(std::unique_ptr<Impl> impl);

private:
    friend class Texture;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::display
