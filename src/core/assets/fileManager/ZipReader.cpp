/*
 * Parses a zip held in memory by stepping from one local header to the next, without consulting
 * the central directory. For each entry, read() checks the lengths against the bytes left, vets
 * the name, works out how many bytes the entry may still produce, then inflates or copies the
 * data. The first failure discards what was gathered, so a caller never gets a partial result.
 */
#include "core/assets/fileManager/ZipReader.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

namespace core::assets::fileManager {

namespace {

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Assembling the value byte by byte avoids unaligned reads and dependence on host byte order: 50
// 4B 03 04 becomes 0x04034B50.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

/// Raw DEFLATE into at most `cap` bytes; false with a reason when the stream is broken, ends early or is larger.
bool inflateRaw(std::span<const std::uint8_t> in, std::size_t cap, std::vector<std::uint8_t>& out, std::string& why) {
    z_stream stream{};
    // Negative window bits tell zlib to expect raw DEFLATE with no zlib header or checksum, which
    // is how zip stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        why = "inflate cannot start";
        return false;
    }
    std::uint8_t chunk[16384];
    std::size_t consumed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // avail_in is a uInt, which can be narrower than size_t, so large input is fed in pieces,
        // each once the previous one is used up.
        if (stream.avail_in == 0 && consumed < in.size()) {
            const std::size_t step = std::min<std::size_t>(in.size() - consumed, std::numeric_limits<uInt>::max());
            stream.next_in = const_cast<Bytef*>(in.data() + consumed);  // zlib does not write through it
            stream.avail_in = static_cast<uInt>(step);
            consumed += step;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            why = status == Z_BUF_ERROR ? "deflate data ends early" : "deflate data is broken";
            break;
        }
        // Checked before appending, so out never grows past cap and a small stream that expands
        // enormously stops within one chunk of it. Output of exactly cap bytes passes.
        if (out.size() + produced > cap) {
            why = "entry larger than its cap once inflated";
            // The last call may have returned Z_OK or even Z_STREAM_END; overwriting the status
            // makes the final return report failure.
            status = Z_DATA_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0 && consumed >= in.size()) {
            why = "deflate data ends early";
            status = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

}  // namespace

// Only a whole ".." component is refused: "a/../b" fails while "a..b" passes. Both slash kinds
// separate components, whatever the platform.
bool ZipReader::isSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

ZipReadResult ZipReader::read(std::span<const std::uint8_t> archive, std::string_view prefix, const Limits& limits) {
    ZipReadResult result;
    // Clearing the entries keeps the rule that an error comes with no entries; the non-empty error
    // text is what makes the result test false.
    auto fail = [&](std::string why, std::size_t at) {
        result.entries.clear();
        result.error = std::move(why) + " at byte " + std::to_string(at);
        return result;
    };
    std::map<std::string, std::size_t, std::less<>> indexOf;
    std::size_t total = 0;
    std::size_t pos = 0;
    const std::size_t size = archive.size();
    constexpr std::uint8_t kSignature[4] = {0x50, 0x4B, 0x03, 0x04};
    while (pos < size) {
        const std::size_t left = size - pos;
        const std::uint8_t* header = archive.data() + pos;
        // With fewer than four bytes left the signature cannot be read whole. A tail of 50 4B
        // matches its start and counts as a cut-off header; other bytes end the walk normally.
        if (left < 4) {
            // The start of a local header that the archive cuts off, or trailing bytes of something else.
            if (std::memcmp(header, kSignature, left) == 0) return fail("archive ends inside a local header", pos);
            break;
        }
        if (le32(header) != kLocalHeaderSignature) break;
        if (left < kLocalHeaderSize) return fail("archive ends inside a local header", pos);
        const std::uint16_t method = le16(header + 8);
        const std::uint32_t compressedSize = le32(header + 18);
        const std::uint16_t nameLength = le16(header + 26);
        const std::uint16_t extraLength = le16(header + 28);
        std::size_t at = pos + kLocalHeaderSize;
        // The bounds checks subtract from size instead of adding to at. Since at never exceeds
        // size here, the difference cannot wrap, whereas a sum with a length from the file might.
        if (size - at < nameLength) return fail("archive ends inside an entry name", at);
        const std::string name(reinterpret_cast<const char*>(archive.data() + at), nameLength);
        at += nameLength;
        if (size - at < extraLength) return fail("archive ends inside an extra field", at);
        at += extraLength;
        if (compressedSize == 0) {
            pos = at;
            continue;
        }
        if (!isSafeEntryName(name)) return fail("entry name \"" + name + "\" leaves the archive's folder", pos);
        if (size - at < compressedSize) return fail("archive ends inside the data of \"" + name + "\"", at);
        const std::span<const std::uint8_t> data = archive.subspan(at, compressedSize);
        std::vector<std::uint8_t> bytes;
        // The entry may use its own limit or what remains of the total, whichever is less. With
        // the defaults and 240 MiB already read, the cap is 16 MiB, not 64. The inner min keeps
        // the subtraction from wrapping.
        const std::size_t cap =
            std::min(limits.maxEntryBytes, limits.maxTotalBytes - std::min(total, limits.maxTotalBytes));
        if (method == 8) {
            std::string why;
            if (!inflateRaw(data, cap, bytes, why)) return fail(why + " (\"" + name + "\")", at);
        } else {
            if (data.size() > cap) return fail("entry \"" + name + "\" larger than its cap", at);
            bytes.assign(data.begin(), data.end());
        }
        // Bytes of an entry that is later replaced stay in the total, so repeating a name does not
        // win back any allowance.
        total += bytes.size();
        if (total > limits.maxTotalBytes) return fail("archive larger than its cap once inflated", at);
        std::string key = std::string(prefix) + name;
        if (auto it = indexOf.find(key); it != indexOf.end()) {
            result.entries[it->second].second = std::move(bytes);
        } else {
            // Only a new key counts against maxEntries; a replacement reuses its existing slot.
            if (result.entries.size() >= limits.maxEntries) return fail("too many entries", pos);
            indexOf.emplace(key, result.entries.size());
            result.entries.emplace_back(std::move(key), std::move(bytes));
        }
        pos = at + compressedSize;
    }
    return result;
}

}  // namespace core::assets::fileManager
