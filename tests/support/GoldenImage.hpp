// Compares a rendered surface with a PNG in tests/render/golden (SOLIVA_UPDATE_GOLDENS=1 rewrites them).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace render_test {

/// Each channel may differ by `tolerance`; a failure writes the actual image beside the build for a look.
inline ::testing::AssertionResult matchesGolden(SDL_Surface* actual, const std::string& name, int tolerance = 3) {
    namespace fs = std::filesystem;
    // The name may contain a subfolder, which is why the rewrite below creates the golden's parent
    // folder.
    const fs::path golden = fs::path(SOLIVA_GOLDEN_DIR) / (name + ".png");
    const char* update = std::getenv("SOLIVA_UPDATE_GOLDENS");
    // Only the exact value 1 rewrites. In that mode nothing is compared, so the check passes as
    // long as the file can be written.
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        if (IMG_SavePNG(actual, golden.c_str()) != 0)
            return ::testing::AssertionFailure() << "cannot write " << golden << ": " << IMG_GetError();
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    // Called only while a failure message is being built, so a passing comparison leaves no image
    // behind.
    auto keepActual = [&] {
        fs::create_directories(SOLIVA_GOLDEN_OUT);
        const fs::path out = fs::path(SOLIVA_GOLDEN_OUT) / (name + ".png");
        IMG_SavePNG(actual, out.c_str());
        return out;
    };
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    if (loaded == nullptr)
        return ::testing::AssertionFailure()
               << "no golden " << golden << " (run with SOLIVA_UPDATE_GOLDENS=1); actual in " << keepActual();
    // Both images are converted to the same 32-bit format, so their bytes can be compared one to
    // one whatever the source formats were. The caller's surface is only read and stays the
    // caller's to free.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    SDL_Surface* got = SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_ARGB8888, 0);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // Sizes must agree first, since the loops below use one set of bounds for both images.
    if (expected->w != got->w || expected->h != got->h) {
        result = ::testing::AssertionFailure()
                 << name << ": size " << got->w << "x" << got->h << ", golden " << expected->w << "x" << expected->h;
    } else {
        int bad = 0;
        int firstX = -1;
        int firstY = -1;
        int worst = 0;
        for (int y = 0; y < got->h; ++y) {
            // Rows are stepped by each surface's own pitch, because rows may be padded and the two
            // pitches may differ.
            const auto* a = static_cast<const std::uint8_t*>(got->pixels) + static_cast<std::ptrdiff_t>(y) * got->pitch;
            const auto* e =
                static_cast<const std::uint8_t*>(expected->pixels) + static_cast<std::ptrdiff_t>(y) * expected->pitch;
            // x counts bytes, four to a pixel, so alpha is compared too.
            for (int x = 0; x < got->w * 4; ++x) {
                const int d = std::abs(static_cast<int>(a[x]) - static_cast<int>(e[x]));
                // Strictly greater: with the default tolerance of 3, a difference of 3 passes and
                // 4 counts as bad.
                if (d > tolerance) {
                    if (bad++ == 0) {
                        // Back from byte to pixel: byte 42 belongs to pixel 10.
                        firstX = x / 4;
                        firstY = y;
                    }
                    worst = std::max(worst, d);
                }
            }
        }
        if (bad > 0)
            result = ::testing::AssertionFailure()
                     << name << ": " << bad << " channels off by more than " << tolerance << " (worst " << worst
                     << ", first at " << firstX << "," << firstY << "); actual in " << keepActual();
    }
    // Frees the two converted copies made here, on a match and a mismatch alike.
    SDL_FreeSurface(expected);
    SDL_FreeSurface(got);
    return result;
}

}  // namespace render_test
