// A picture file: PNG or JPEG bytes decoded into pixels, optionally placed into a native container.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/assets/fileManager/BaseFile.hpp"

namespace platform::events {
class Event;
}
namespace platform::native {
class NativeSprite;
class NativeBitmap;
}  // namespace platform::native

namespace core::assets::fileManager {

/// Loads like a binary file (three attempts); bytes that do not decode as a picture count as a failed
/// attempt. Shares its decoded picture with whoever reads the content.
class FileImage : public BaseFile {
public:
    static constexpr std::string_view CENTER = "center";
    static constexpr std::string_view LEFT_TOP = "leftTop";

    /// `parent` (may be null) receives the picture once it has loaded, placed by width, height and align.
    FileImage(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info,
              std::shared_ptr<platform::native::NativeSprite> parent = nullptr, int width = -1, int height = -1,
              std::string align = std::string(LEFT_TOP), bool smoothing = false);
    ~FileImage() override;

    [[nodiscard]] FileContent content() const override { return FileContent(picture_); }
    /// The picture's native object once loaded into a container; null otherwise.
    [[nodiscard]] const std::shared_ptr<platform::native::NativeBitmap>& bitmap() const { return bitmap_; }
    void load() override;
    void unload() override;

protected:
    void initLoader() override;
    void completeLoadHandler(const std::string& data);
    void errorLoadHandler();
    void removeListeners();
    void progressHandler(platform::events::Event& event);
    /// Scales and masks the picture into the width x height box and centres it for "center".
    void alignContent();

private:
    std::unique_ptr<platform::runtime::FileLoader> loader_;
    std::shared_ptr<platform::native::NativeSprite> parent_;
    int width_;
    int height_;
    std::string align_;
    bool smoothing_;
    std::shared_ptr<const Picture> picture_;
    std::shared_ptr<platform::native::NativeBitmap> bitmap_;
};

}  // namespace core::assets::fileManager
