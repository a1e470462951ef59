#include "platform/files/LocalFiles.hpp"

#include <fstream>
#include <system_error>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "%41" -> "A"; none for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// A "name:" before the first separator: a URL scheme or a drive letter.
bool hasSchemeOrDrive(std::string_view path) {
    const std::size_t colon = path.find(':');
    if (colon == std::string_view::npos) return false;
    const std::size_t separator = path.find_first_of("/\\");
    return separator == std::string_view::npos || colon < separator;
}

/// No NUL, no ".." segment (either separator counts, so a path written for another system is judged alike).
bool segmentsAreSafe(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

/// Whether `inner` is `outer` or lies below it; both already normal and absolute.
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

fs::path realPlace(const fs::path& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return path.lexically_normal();
    return real;
}

}  // namespace

std::optional<fs::path> resolveInsideRoots(const std::vector<fs::path>& roots, std::string_view location) {
    if (roots.empty()) return std::nullopt;
    std::string_view text = location;
    if (const std::size_t cut = text.find_first_of("?#"); cut != std::string_view::npos) text = text.substr(0, cut);

    std::string path;
    if (text.starts_with("file://")) {
        std::string_view rest = text.substr(7);
        if (rest.starts_with("localhost/")) rest.remove_prefix(9);
        if (!rest.starts_with("/")) return std::nullopt;  // another host
        auto decoded = percentDecoded(rest);
        if (!decoded) return std::nullopt;
        path = std::move(*decoded);
    } else {
        if (hasSchemeOrDrive(text)) return std::nullopt;
        path = std::string(text);
    }
    if (path.empty() || path.front() == '\\' || !segmentsAreSafe(path)) return std::nullopt;
    if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') return std::nullopt;

    const fs::path candidate = path.front() == '/' ? fs::path(path) : fs::absolute(roots.front()) / path;
    const fs::path normal = candidate.lexically_normal();
    const fs::path real = realPlace(normal);
    for (const fs::path& root : roots) {
        const fs::path rootNormal = fs::absolute(root).lexically_normal();
        if (isInside(normal, rootNormal) && isInside(real, realPlace(rootNormal))) return normal;
    }
    return std::nullopt;
}

RootedLocalFiles::RootedLocalFiles(std::vector<fs::path> roots, std::size_t maxBytes)
    : roots_(std::move(roots)), maxBytes_(maxBytes) {}

LocalRead RootedLocalFiles::read(std::string_view location) const {
    LocalRead result;
    const auto path = resolveInsideRoots(roots_, location);
    if (!path) {
        result.outcome = LocalRead::Outcome::SecurityError;
        result.errorText = "outside the asset roots: " + std::string(location);
        return result;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        result.errorText = "no such file: " + path->string();
        return result;
    }
    const auto size = fs::file_size(*path, ec);
    if (ec || size > maxBytes_) {
        result.errorText = ec ? "cannot read the size of " + path->string() : "file too large: " + path->string();
        return result;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        result.errorText = "cannot open " + path->string();
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(result.bytes.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        result.bytes.clear();
        result.errorText = "short read of " + path->string();
        return result;
    }
    result.outcome = LocalRead::Outcome::Completed;
    return result;
}

}  // namespace platform::files
