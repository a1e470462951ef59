// The player-data operations of the common service.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/platformservice/clusters/ICallsCluster.hpp"

namespace services::platformservice::clusters {

// Abstract front for reading stored data of several users and saving a single datum, usable
// through ICallsCluster as well.
class IUserDataCluster : public ICallsCluster {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::IUserDataCluster";

    // keys and logins are one text each, not containers, and are told apart by position alone.
    // Pass std::nullopt for a list that has no value.
    virtual void callUserOrvenaDataGetList(bool batch, Text keys, Text logins, calls::CallCallback callback = {},
                                           bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    /// `expirationDate` in ms since 1970; none sends none.
    virtual void callUserOrvenaDataSave(bool batch, Text key, Text value, std::optional<std::int64_t> expirationDate,
                                        Text referralUserLogin, Text access, calls::CallCallback callback = {},
                                        bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace services::platformservice::clusters
