// Unique identifier texts (RFC 4122 form, lower case): random ones from libuuid, or a fixed sequence for tests.
#pragma once

#include <cstdint>
#include <string>

namespace platform::runtime {

class IUniqueIdGenerator {
public:
    virtual ~IUniqueIdGenerator() = default;
    /// A new 36-character identifier, e.g. "1b4e28ba-2fa1-41d2-883f-0016d3cca427".
    [[nodiscard]] virtual std::string next() = 0;
};

/// Random (version 4) identifiers.
class UuidGenerator final : public IUniqueIdGenerator {
public:
    [[nodiscard]] std::string next() override;
};

/// "00000000-0000-4000-8000-000000000001", "...0002", ...: the same ids on every run.
class SequentialIdGenerator final : public IUniqueIdGenerator {
public:
    [[nodiscard]] std::string next() override;

private:
    std::uint64_t counter_ = 0;
};

}  // namespace platform::runtime
