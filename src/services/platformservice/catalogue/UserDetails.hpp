// One user record of "User/Details/GetList": names, contact, place, dates and locale of a platform user.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/platformservice/calls/BaseEntity.hpp"
#include "services/platformservice/catalogue/Locale.hpp"

namespace services::platformservice::catalogue {

class UserDetails final : public calls::BaseEntity {
public:
    /// A null record keeps the defaults.
    explicit UserDetails(const nlohmann::ordered_json& record = nullptr);

    /// Reads every field from its reply member; a text member that is absent leaves none.
    void deserializeObject(const nlohmann::ordered_json& record) override;
    /// Drops the two dates.
    void destroy() override;

    /// The leading whole number of a member's text (or the member's number); 0 when absent, unreadable or
    /// beyond 32 bits.
    [[nodiscard]] static std::int32_t parseAsInt(const nlohmann::ordered_json& value);

    [[nodiscard]] std::int32_t userId() const { return userId_; }
    [[nodiscard]] const std::optional<std::string>& username() const { return username_; }
    [[nodiscard]] const std::optional<std::string>& login() const { return login_; }
    [[nodiscard]] const std::optional<std::string>& fullName() const { return fullName_; }
    [[nodiscard]] const std::optional<std::string>& firstName() const { return firstName_; }
    [[nodiscard]] const std::optional<std::string>& lastName() const { return lastName_; }
    [[nodiscard]] const std::optional<std::string>& gender() const { return gender_; }
    [[nodiscard]] const std::optional<std::string>& birthday() const { return birthday_; }
    [[nodiscard]] const std::optional<std::string>& email() const { return email_; }
    [[nodiscard]] std::int32_t subscriptionFlag() const { return subscriptionFlag_; }
    [[nodiscard]] const std::optional<std::string>& city() const { return city_; }
    [[nodiscard]] const std::optional<std::string>& state() const { return state_; }
    [[nodiscard]] const std::optional<std::string>& country() const { return country_; }
    /// Milliseconds since 1970.
    [[nodiscard]] std::optional<std::int64_t> dateEntered() const { return dateEntered_; }
    [[nodiscard]] std::optional<std::int64_t> dateChanged() const { return dateChanged_; }
    /// Never filled: stays null.
    [[nodiscard]] const std::shared_ptr<Locale>& locale() const { return locale_; }
    [[nodiscard]] const std::optional<std::string>& localeKey() const { return localeKey_; }
    [[nodiscard]] std::int32_t localeId() const { return localeId_; }
    [[nodiscard]] bool isSubscribed() const { return subscriptionFlag_ != 0; }

private:
    std::int32_t userId_ = 0;
    std::optional<std::string> username_;
    std::optional<std::string> login_;
    std::optional<std::string> fullName_;
    std::optional<std::string> firstName_;
    std::optional<std::string> lastName_;
    std::optional<std::string> gender_;
    std::optional<std::string> birthday_;
    std::optional<std::string> email_;
    std::int32_t subscriptionFlag_ = 0;
    std::optional<std::string> city_;
    std::optional<std::string> state_;
    std::optional<std::string> country_;
    std::optional<std::int64_t> dateEntered_;
    std::optional<std::int64_t> dateChanged_;
    std::shared_ptr<Locale> locale_;
    std::optional<std::string> localeKey_;
    std::int32_t localeId_ = 0;
};

}  // namespace services::platformservice::catalogue
