// What a loaded file holds: text, a byte array or a decoded picture; shared, never copied on read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/image/PictureDecoder.hpp"

namespace core::assets::fileManager {

using ByteArray = std::vector<std::uint8_t>;
using Picture = platform::image::DecodedPicture;

/// Empty until a file has loaded. Holders share the bytes and the picture with the file.
class FileContent {
public:
    FileContent() = default;
    explicit FileContent(std::string text) : value_(std::make_shared<const std::string>(std::move(text))) {}
    explicit FileContent(std::shared_ptr<const ByteArray> bytes) : value_(std::move(bytes)) {}
    explicit FileContent(std::shared_ptr<const Picture> picture) : value_(std::move(picture)) {}

    [[nodiscard]] bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    /// Null unless the content is of that form.
    [[nodiscard]] std::shared_ptr<const std::string> text() const { return get<std::string>(); }
    [[nodiscard]] std::shared_ptr<const ByteArray> bytes() const { return get<ByteArray>(); }
    [[nodiscard]] std::shared_ptr<const Picture> picture() const { return get<Picture>(); }
    /// The text, or the bytes read as text, or "" for anything else.
    [[nodiscard]] std::string asText() const;

private:
    template <class T>
    [[nodiscard]] std::shared_ptr<const T> get() const {
        if (const auto* p = std::get_if<std::shared_ptr<const T>>(&value_)) return *p;
        return nullptr;
    }
    std::variant<std::monostate, std::shared_ptr<const std::string>, std::shared_ptr<const ByteArray>,
                 std::shared_ptr<const Picture>>
        value_;
};

}  // namespace core::assets::fileManager
