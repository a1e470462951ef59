/*
 * Writes each identifier into a 37-byte buffer, 36 characters and the terminator, and returns the
 * text.
 */
#include "platform/runtime/UniqueIds.hpp"

#include <uuid/uuid.h>

#include <array>
#include <cstdio>

namespace platform::runtime {

std::string UuidGenerator::next() {
    uuid_t id;
    uuid_generate_random(id);
    std::array<char, 37> text{};
    uuid_unparse_lower(id, text.data());
    return std::string(text.data(), 36);
}

std::string SequentialIdGenerator::next() {
    ++counter_;
    std::array<char, 37> text{};
    // The mask keeps 48 bits, twelve hex digits, so the text stays 36 characters long.
    std::snprintf(text.data(), text.size(), "00000000-0000-4000-8000-%012llx",
                  static_cast<unsigned long long>(counter_ & 0xFFFFFFFFFFFFull));
    return std::string(text.data(), 36);
}

}  // namespace platform::runtime
