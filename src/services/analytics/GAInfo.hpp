// The web-analytics provider's settings: the address its tracker reports from and its property id; a plain value.
#pragma once

#include <string>

namespace services::analytics {

class GAInfo {
public:
    GAInfo(std::string domain, std::string account) : domain_(std::move(domain)), account_(std::move(account)) {}
    [[nodiscard]] const std::string& domain() const { return domain_; }
    [[nodiscard]] const std::string& account() const { return account_; }

private:
    std::string domain_;
    std::string account_;
};

}  // namespace services::analytics
