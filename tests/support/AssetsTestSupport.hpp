// Shared fixtures of the asset-layer tests: a temporary file tree, a runtime reading from it, a manual clock,
// scripted HTTP, and builders for zip archives, PNG pictures and .atf textures.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/AtfContainer.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace assets_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

/// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempTree {
public:
    TempTree() {
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("soliva-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~TempTree() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    [[nodiscard]] const fs::path& root() const { return root_; }
    void write(const std::string& relative, std::string_view bytes) const {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& relative, const Bytes& bytes) const {
        write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    fs::path root_;
};

/// Local files that remember every location asked for, reading from the real tree.
class RecordingFiles final : public platform::files::ILocalFiles {
public:
    explicit RecordingFiles(std::vector<fs::path> roots) : files_(std::move(roots)) {}
    [[nodiscard]] platform::files::LocalRead read(std::string_view location) const override {
        reads.emplace_back(location);
        return files_.read(location);
    }
    mutable std::vector<std::string> reads;

private:
    platform::files::RootedLocalFiles files_;
};

/// A runtime over a temporary tree: its clock, HTTP and local files stay reachable for the test.
class TestRuntime {
public:
    TestRuntime() {
        platform::runtime::Runtime::Services services;
        auto clock = std::make_unique<platform::time::ManualClock>();
        clock_ = clock.get();
        services.clock = std::move(clock);
        auto http = std::make_unique<platform::net::FakeHttpTransport>();
        http_ = http.get();
        services.http = std::move(http);
        auto files = std::make_unique<RecordingFiles>(std::vector<fs::path>{tree.root()});
        files_ = files.get();
        services.files = std::move(files);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
    }

    /// Turns of the loop, the clock moving `stepMs` before each.
    void pump(int turns = 1, double stepMs = 0) {
        for (int i = 0; i < turns; ++i) {
            clock_->advance(stepMs);
            runtime->pumpFrame();
        }
    }
    /// Runs turns until `done` or `maxTurns`; true when done.
    template <class Done>
    bool pumpUntil(Done done, int maxTurns = 200, double stepMs = 16) {
        for (int i = 0; i < maxTurns && !done(); ++i) pump(1, stepMs);
        return done();
    }

    TempTree tree;
    platform::time::ManualClock* clock_ = nullptr;
    platform::net::FakeHttpTransport* http_ = nullptr;
    RecordingFiles* files_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime;
};

// --- zip archives ---

inline void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline Bytes rawDeflate(std::string_view data) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&s, static_cast<uLong>(data.size())) + 16);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

/// One local header with its name and data; method 8 deflates `data`, 0 stores it.
inline Bytes zipEntry(std::string_view name, std::string_view data, int method = 0) {
    const Bytes payload = method == 8 ? rawDeflate(data) : Bytes(data.begin(), data.end());
    Bytes out;
    put32(out, 0x04034B50);
    put16(out, 20);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(method));
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);  // CRC: not read
    put32(out, static_cast<std::uint32_t>(payload.size()));
    put32(out, static_cast<std::uint32_t>(data.size()));
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

/// The 22-byte end record that closes every archive (the walk stops at its signature).
inline Bytes zipEnd() {
    Bytes out;
    put32(out, 0x06054B50);
    for (int i = 0; i < 9; ++i) put16(out, 0);
    return out;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::string text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// --- pictures ---

/// RGBA8 of one colour (0xRRGGBBAA).
inline Bytes solid(int width, int height, std::uint32_t rgba) {
    Bytes out;
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(rgba >> shift));
    return out;
}

/// PNG file bytes of the RGBA8 pixels, made with SDL_image.
inline Bytes png(const Bytes& rgba, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    const fs::path path = fs::temp_directory_path() / ("soliva-png-" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    Bytes out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return out;
}

inline Bytes atf(const Bytes& rgba, int width, int height) {
    return platform::display::AtfContainer::write(rgba, static_cast<std::uint32_t>(width),
                                                  static_cast<std::uint32_t>(height));
}

}  // namespace assets_test
