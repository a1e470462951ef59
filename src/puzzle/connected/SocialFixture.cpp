#include "puzzle/connected/SocialFixture.hpp"

namespace puzzle::connected {

std::optional<SocialFixture> SocialFixture::read(std::string_view /*text*/, std::string& error) {
    error = "not read yet";
    return std::nullopt;
}

const SocialFixture::Page* SocialFixture::find(std::string_view key, std::string_view timeFrame, bool friends) const {
    for (const auto& page : pages)
        if (page.key == key && page.timeFrame == timeFrame && page.friends == friends) return &page;
    return nullptr;
}

}  // namespace puzzle::connected
