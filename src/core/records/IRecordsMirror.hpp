// A remote copy of the persistent records (the hosting page's), as the records manager uses it; served by the
// context when a build has one. The manager holds it shared.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace core::records {

class IRecordsMirror {
public:
    static constexpr std::string_view kQualifiedName = "core.records::IRecordsMirror";
    /// Gets the JSON text of every record, only for a successful, non-empty load.
    using Loaded = std::function<void(const std::string& json)>;

    virtual ~IRecordsMirror() = default;

    /// Whether the remote copy is kept at all; nothing else is asked when it is not.
    [[nodiscard]] virtual bool isMirroring() const = 0;
    /// Asks for the remote copy; `loaded` runs at most once, possibly later, until stop().
    virtual void load(Loaded loaded) = 0;
    /// Sends the JSON text of every record.
    virtual void save(std::string_view json) = 0;
    /// Drops the callback that load was given.
    virtual void stop() = 0;
};

}  // namespace core::records
