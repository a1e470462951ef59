#include "platform/files/LocalFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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
    const auto path = resolveInsideRoots(roots_, location);
    if (!path) {
        LocalRead refused;
        refused.outcome = LocalRead::Outcome::SecurityError;
        refused.errorText = "outside the asset roots: " + std::string(location);
        return refused;
    }
    LocalRead result = readRegularFile(*path, maxBytes_);
    if (result.outcome != LocalRead::Outcome::Completed) result.errorText += ": " + path->string();
    return result;
}

namespace {

/// The reason a status cannot be read as a file; empty for a regular file.
std::string kindRefusal(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "a folder, not a file";
    return "not a regular file";
}

std::string tooLarge(std::size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

LocalRead readRegularFile(const fs::path& path, std::size_t maxBytes) {
    LocalRead result;
    const auto fail = [&result](std::string reason) {
        result.errorText = std::move(reason);
        result.bytes.clear();
        return result;
    };
    // Judged before opening, so a device is never opened; judged again on what was opened, in case the file
    // changed in between. Opening without blocking keeps a FIFO from holding the call.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? std::string("no such file") : std::strerror(errno));
    if (auto refusal = kindRefusal(info); !refusal.empty()) return fail(std::move(refusal));
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return fail(std::strerror(errno));
    if (auto refusal = kindRefusal(info); !refusal.empty()) return fail(std::move(refusal));
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) return fail(tooLarge(maxBytes));

    // The size is only a hint: the file may grow or shrink while it is read, and is read to its end either way,
    // never past one byte over the cap.
    const std::size_t limit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    result.bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, limit));
    std::size_t total = 0;
    for (;;) {
        if (total == result.bytes.size()) {
            if (total >= limit) return fail(tooLarge(maxBytes));
            result.bytes.resize(std::min(limit, std::max<std::size_t>(total * 2, 4096)));
        }
        const ssize_t got = ::read(file.get(), result.bytes.data() + total, result.bytes.size() - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("read failed: ") + std::strerror(errno));
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    if (total > maxBytes) return fail(tooLarge(maxBytes));
    result.bytes.resize(total);
    result.outcome = LocalRead::Outcome::Completed;
    return result;
}

}  // namespace platform::files
