// A loadable file: its info, byte counts and content once loaded.
#pragma once

#include <memory>

#include "core/assets/fileManager/FileContent.hpp"
#include "core/assets/fileManager/FileInfo.hpp"
#include "core/assets/fileManager/IResource.hpp"

namespace core::assets::fileManager {

class IFile : public IResource {
public:
    /// Null once the file has been unloaded.
    [[nodiscard]] virtual std::shared_ptr<FileInfo> file() const = 0;
    [[nodiscard]] virtual double bytesLoaded() const = 0;
    [[nodiscard]] virtual double bytesTotal() const = 0;
    /// Empty before loading.
    [[nodiscard]] virtual FileContent content() const = 0;
};

}  // namespace core::assets::fileManager
