/*
 * Carries out file operations on names relative to one data folder. A name first goes through
 * resolve(), which checks its spelling and then where its links lead; the operation runs on the
 * path that comes back, or reports the refusal. Writes go to a temporary file that is renamed over
 * the target, and changes to folder entries are synced through the helpers below. Deferred writes
 * leave their file and folder in two pending sets, which syncPending() later syncs and empties.
 */
#include "platform/files/PrivateFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace platform::files {

namespace fs = std::filesystem;

// Either `path` is set and `refusal` is empty, or `path` is none and `refusal` holds the full
// error text.
struct PrivateFiles::Resolved {
    std::optional<fs::path> path;
    std::string refusal;
};

namespace {

FileChange failed(std::string why) {
    return {false, std::move(why)};
}

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

/// Whether `inner` is `outer` or lies below it; both normal and absolute.
bool isInside(const fs::path& inner, const fs::path& outer) {
    // Compared part by part, not as text, so "/data/ab" does not count as lying inside "/data/a".
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

/// Why a name is not a plain relative name; empty when it is one. Either separator splits parts, so a name
/// written for another system is judged alike.
std::string nameRefusal(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return "a NUL in the name";
    // front() needs a non-empty name; resolve() deals with the empty one before calling this.
    if (name.front() == '/' || name.front() == '\\') return "an absolute path";
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return "an absolute path";
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing separator is seen: for "a/" the second
    // round starts at 2, finds an empty part and refuses the name.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty()) return "an empty part in the name";
        if (part == "..") return "\"..\" in the name";
        if (part == ".") return "\".\" in the name";
        start = end + 1;
    }
    return {};
}

// Owns one file descriptor and closes it once; copying is deleted because two owners would close
// the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    [[nodiscard]] int get() const { return fd_; }
    /// False when closing reported an error (a write that never reached the file).
    bool close() {
        if (fd_ < 0) return true;
        const int result = ::close(fd_);
        // Cleared even when closing failed, so a later close() or the destructor does nothing
        // instead of closing a number that may have been reused.
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

// Opens the path anew just to fsync it; `flags` adds what the caller demands of it, such as being
// a folder. `error` is set only on failure.
bool syncPath(const fs::path& path, int flags, std::string& error) {
    const Descriptor fd(::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return true;  // gone since: nothing left to sync
        error = errnoText("cannot open to sync");
        return false;
    }
    if (::fsync(fd.get()) != 0) {
        error = errnoText("sync failed");
        return false;
    }
    return true;
}

bool syncFolder(const fs::path& folder, std::string& error) {
    return syncPath(folder, O_DIRECTORY, error);
}

// write() may take fewer bytes than asked: if it takes 4 of 10, the next round starts at the fifth
// byte with 6 left. On false, errno still tells why.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// The counter separates calls within a process and the process id separates processes; the clock
// makes a clash with leftovers of an earlier process that had the same id unlikely. Uniqueness is
// not guaranteed, so the caller still creates the file exclusively.
std::string uniquePart() {
    static std::atomic<std::uint64_t> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
           std::to_string(static_cast<std::uint64_t>(now) % 1000000007ULL);
}

bool isFolder(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

PrivateFiles::PrivateFiles(std::optional<fs::path> root) {
    // Made absolute once, so a later change of the working directory does not move the data
    // folder.
    if (root) root_ = fs::absolute(*root).lexically_normal();
}

// An empty name stands for the data folder itself, and only where `rootAllowed` is set, as list()
// and makeFolder() do; elsewhere it is refused, so remove() cannot be aimed at the root.
PrivateFiles::Resolved PrivateFiles::resolve(std::string_view name, bool rootAllowed) const {
    const auto refuse = [](std::string why) { return Resolved{std::nullopt, "security error: " + std::move(why)}; };
    if (!root_) return refuse("no data folder");
    if (name.empty()) {
        if (rootAllowed) return Resolved{*root_, {}};
        return refuse("an empty name");
    }
    if (auto why = nameRefusal(name); !why.empty()) return refuse(std::move(why));

    const fs::path candidate = (*root_ / fs::path(name)).lexically_normal();
    std::error_code ec;
    // The root is resolved too, since it may itself be reached through a link; comparing a
    // resolved path with an unresolved root would refuse good names. weakly_canonical accepts
    // parts that do not exist yet, which new files and folders need.
    const fs::path realRoot = fs::weakly_canonical(*root_, ec);
    if (ec) return refuse("the data folder cannot be resolved");
    const fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec) return refuse("the name's links cannot be followed");
    if (!isInside(real, realRoot) || (!rootAllowed && real == realRoot))
        return refuse("the name leads outside the data folder");
    // The unresolved path is returned, so remove() and move() act on a link itself and not on what
    // it points to.
    return Resolved{candidate, {}};
}

LocalRead PrivateFiles::read(std::string_view name, std::size_t maxBytes) const {
    const Resolved place = resolve(name);
    if (!place.path) {
        LocalRead refused;
        refused.outcome = LocalRead::Outcome::SecurityError;
        refused.errorText = place.refusal;
        return refused;
    }
    return readRegularFile(*place.path, maxBytes);
}

FolderListing PrivateFiles::list(std::string_view folder) const {
    FolderListing listing;
    const Resolved place = resolve(folder, true);
    if (!place.path) {
        listing.errorText = place.refusal;
        return listing;
    }
    std::error_code ec;
    const auto status = fs::status(*place.path, ec);
    if (ec || !fs::exists(status)) {
        listing.errorText = "no such folder";
        return listing;
    }
    if (!fs::is_directory(status)) {
        listing.errorText = "not a folder";
        return listing;
    }
    // The error_code forms keep iteration from throwing; an error ends the loop and is handled
    // below, where the names gathered so far are dropped so that a partial list never passes for a
    // whole one.
    for (fs::directory_iterator it(*place.path, ec), end; !ec && it != end; it.increment(ec))
        listing.names.push_back(it->path().filename().string());
    if (ec) {
        listing.names.clear();
        listing.errorText = "cannot list: " + ec.message();
        return listing;
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(listing.names.begin(), listing.names.end());
    listing.ok = true;
    return listing;
}

FileChange PrivateFiles::remove(std::string_view name) {
    const Resolved place = resolve(name);
    if (!place.path) return failed(place.refusal);
    std::error_code ec;
    // Does not follow links, so a link whose target is gone still counts as present and gets
    // removed.
    const auto status = fs::symlink_status(*place.path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return failed("cannot remove: " + ec.message());
    if (!fs::exists(status)) return {true, {}};
    // Links inside a removed folder are removed themselves, never followed.
    fs::remove_all(*place.path, ec);
    if (ec) return failed("cannot remove: " + ec.message());
    return {true, {}};
}

FileChange PrivateFiles::makeFolder(std::string_view name) {
    const Resolved place = resolve(name, true);
    if (!place.path) return failed(place.refusal);
    // The first missing ancestor: from there up, each new entry is synced into its parent.
    fs::path firstNew;
    std::error_code ec;
    // With only "a" present, "a/b/c" leaves firstNew at "a/b". The filesystem root is its own
    // parent, which ends the climb at the latest.
    for (fs::path at = *place.path; !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
        firstNew = at;
        if (at == at.parent_path()) break;
    }
    fs::create_directories(*place.path, ec);
    if (ec) return failed("cannot make the folder: " + ec.message());
    if (!isFolder(*place.path)) return failed("not a folder");
    if (!firstNew.empty()) {
        std::string error;
        // For that "a/b/c" this syncs "a/b" and then "a", the two folders that gained an entry.
        for (fs::path at = *place.path;; at = at.parent_path()) {
            if (!syncFolder(at.parent_path(), error)) return failed(error);
            if (at == firstNew) break;
        }
    }
    return {true, {}};
}

FileChange PrivateFiles::writeAtomic(std::string_view name, std::string_view bytes, Durability durability) {
    const Resolved place = resolve(name);
    if (!place.path) return failed(place.refusal);
    const fs::path& target = *place.path;
    const fs::path folder = target.parent_path();
    if (!isFolder(folder)) return failed("no such folder");

    fs::path temporary;
    int fd = -1;
    // Only a name already in use leads to another try; any other error ends the write. The
    // temporary file sits beside the target because rename() cannot cross filesystems.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = folder / (target.filename().string() + "." + uniquePart() + std::string(kTemporarySuffix));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) return failed(errnoText("cannot create the temporary file"));
    }
    if (fd < 0) return failed("cannot create the temporary file: no free name");
    Descriptor file(fd);
    // The errnoText() argument is built before this body runs, so close() and unlink() cannot
    // overwrite the errno being reported.
    const auto abandon = [&temporary, &file](std::string why) {
        file.close();
        ::unlink(temporary.c_str());
        return failed(std::move(why));
    };
    if (!writeAll(file.get(), bytes)) return abandon(errnoText("write failed"));
    // Must come before the rename: otherwise a crash could leave the target's name on contents
    // that never reached the disk.
    if (durability == Durability::Now && ::fsync(file.get()) != 0) return abandon(errnoText("sync failed"));
    if (!file.close()) return abandon(errnoText("close failed"));
    if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errnoText("rename failed"));

    if (durability == Durability::Deferred) {
        pendingFiles_.insert(target);
        pendingFolders_.insert(folder);
        return {true, {}};
    }
    std::string error;
    // A failure here comes after the rename, so the target already shows the new content although
    // the call reports an error.
    if (!syncFolder(folder, error)) return failed(error);
    return {true, {}};
}

FileChange PrivateFiles::move(std::string_view from, std::string_view to) {
    const Resolved source = resolve(from);
    if (!source.path) return failed(source.refusal);
    const Resolved target = resolve(to);
    if (!target.path) return failed(target.refusal);
    if (::rename(source.path->c_str(), target.path->c_str()) != 0) {
        // rename() gives ENOENT both for a missing source and for a missing target folder; looking
        // at the folder tells them apart.
        if (errno == ENOENT) return failed(isFolder(target.path->parent_path()) ? "no such file" : "no such folder");
        return failed(errnoText("rename failed"));
    }
    std::string error;
    if (!syncFolder(target.path->parent_path(), error)) return failed(error);
    if (source.path->parent_path() != target.path->parent_path() && !syncFolder(source.path->parent_path(), error))
        return failed(error);
    return {true, {}};
}

FileChange PrivateFiles::syncPending() {
    if (!root_) return failed("security error: no data folder");
    std::string firstError;
    std::string error;
    // Contents first, then the folder entries that name them.
    for (const fs::path& file : pendingFiles_) {
        // A failure does not stop the loop; the remaining entries are still synced and the first
        // error is the one reported. O_NONBLOCK keeps a FIFO now at that path from holding the
        // call.
        if (!syncPath(file, O_NOFOLLOW | O_NONBLOCK, error) && firstError.empty()) firstError = error;
    }
    for (const fs::path& folder : pendingFolders_) {
        if (!syncFolder(folder, error) && firstError.empty()) firstError = error;
    }
    // Emptied after a failure as well, so the next call covers only later writes.
    pendingFiles_.clear();
    pendingFolders_.clear();
    if (!firstError.empty()) return failed(firstError);
    return {true, {}};
}

}  // namespace platform::files
