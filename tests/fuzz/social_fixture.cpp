// libFuzzer target: the social fixture reader over hostile bytes. It answers a fixture or a message, never an
// exception; what it answers keeps within its caps.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "puzzle/connected/SocialFixture.hpp"

using puzzle::connected::SocialFixture;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto fixture = SocialFixture::read(text, error);
    if (!fixture) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    for (const int ms : {fixture->loginAfterMs, fixture->answerAfterMs})
        if (ms < 0 || ms > SocialFixture::kMaxDelayMs) __builtin_trap();
    if (fixture->pages.size() > SocialFixture::kMaxPages) __builtin_trap();
    std::set<std::tuple<std::string, std::string, bool>> boards;
    for (const auto& page : fixture->pages) {
        if (page.key.empty() || page.timeFrame.empty() || page.rows.size() > SocialFixture::kMaxRows) __builtin_trap();
        if (!boards.emplace(page.key, page.timeFrame, page.friends).second) __builtin_trap();
        if (fixture->find(page.key, page.timeFrame, page.friends) != &page) __builtin_trap();
        for (const auto& row : page.rows)
            if (row.uid.size() > SocialFixture::kMaxText || row.name.size() > SocialFixture::kMaxText ||
                row.picture.size() > SocialFixture::kMaxText)
                __builtin_trap();
    }
    return 0;
}
