// A zip archive loaded as bytes whose entries become loaded binary files of their own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/fileManager/FileBinary.hpp"
#include "core/assets/fileManager/ZipReader.hpp"

namespace core::assets::fileManager {

/// On arrival the archive is read whole (see ZipReader): success sends "extracted" then "complete"; a
/// truncated or hostile archive sends "error" and registers nothing. Shares its entries with whoever asks.
class FileZip : public FileBinary {
public:
    static constexpr std::string_view EXTRACTED = "extracted";

    FileZip(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info,
            ZipReader::Limits limits = ZipReader::Limits{});

    /// The entries by key (the archive's folder followed by the entry name); none before extraction.
    [[nodiscard]] const std::optional<std::map<std::string, std::shared_ptr<FileBinary>>>& files() const {
        return entries_;
    }
    /// The entries of `bytes`, read with this archive's folder prefix; none for a broken archive.
    [[nodiscard]] std::optional<std::map<std::string, std::shared_ptr<FileBinary>>> unZipFile(
        const ByteArray& bytes, std::string* error = nullptr) const;
    /// The archive name's folders followed by "/", or "" for a bare name.
    [[nodiscard]] static std::string folderPrefix(std::string_view name);

protected:
    void completeLoadHandler(std::string data) override;

private:
    std::optional<std::map<std::string, std::shared_ptr<FileBinary>>> entries_;
    std::string prefix_;
    ZipReader::Limits limits_;
};

}  // namespace core::assets::fileManager
