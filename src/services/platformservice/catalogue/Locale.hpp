// A locale of the platform: its id, key and names. Nothing fills one yet; UserDetails keeps a slot for it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/platformservice/calls/BaseEntity.hpp"

namespace services::platformservice::catalogue {

class Locale final : public calls::BaseEntity {
public:
    /// A null record keeps the defaults.
    explicit Locale(const nlohmann::ordered_json& record = nullptr);

    /// "LocaleId", "Key", "NativeName", "EnglishName".
    void deserializeObject(const nlohmann::ordered_json& record) override;

    [[nodiscard]] std::int32_t localeId() const { return localeId_; }
    [[nodiscard]] const std::optional<std::string>& key() const { return key_; }
    [[nodiscard]] const std::optional<std::string>& nativeName() const { return nativeName_; }
    [[nodiscard]] const std::optional<std::string>& englishName() const { return englishName_; }

private:
    std::int32_t localeId_ = 0;
    std::optional<std::string> key_;
    std::optional<std::string> nativeName_;
    std::optional<std::string> englishName_;
};

}  // namespace services::platformservice::catalogue
