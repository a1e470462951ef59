// "User/Details/Save": the player's stored details; POST, signed over all twelve arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Hands the endpoint name and twelve values to CatalogueNetworkCall and leaves the rest to that
// base. It adds no state and overrides nothing, so the constructor is the whole class.
class UserDetailsSaveNetworkCall final : public CatalogueNetworkCall {
public:
    // The list has no names, so position alone tells the values apart: eleven go through text()
    // and would still compile if two were swapped. subscriptionFlag, in eighth place, is a plain
    // integer and cannot be none. The birthday is text too, with no format check here.
    UserDetailsSaveNetworkCall(std::optional<std::string> username, std::optional<std::string> fullName,
                               std::optional<std::string> firstName, std::optional<std::string> lastName,
                               std::optional<std::string> gender, std::optional<std::string> birthday,
                               std::optional<std::string> email, std::int32_t subscriptionFlag,
                               std::optional<std::string> city, std::optional<std::string> state,
                               std::optional<std::string> country, std::optional<std::string> localeKey,
                               calls::CallCallback callback = {}, bool useCachedData = true,
                               bool preventDuplicateSends = true)
        : CatalogueNetworkCall(
              "User/Details/Save",
              {text(username), text(fullName), text(firstName), text(lastName), text(gender), text(birthday),
               text(email), subscriptionFlag, text(city), text(state), text(country), text(localeKey)},
              std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
