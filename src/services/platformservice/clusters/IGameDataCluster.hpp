// The game-data operations of the common service.
#pragma once

#include <string_view>

#include "services/platformservice/clusters/ICallsCluster.hpp"

namespace services::platformservice::clusters {

// Lets callers request one game datum or several through an abstract front, with answers going to
// the callback. Its virtual destructor comes from ICallsCluster.
class IGameDataCluster : public ICallsCluster {
public:
    // Views a string literal, so the text stays valid for the whole run of the program.
    static constexpr std::string_view kQualifiedName = "core.networking::IGameDataCluster";

    virtual void callGameDataGet(bool batch, Text gameDivision, Text key, calls::CallCallback callback = {},
                                 bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    virtual void callGameDataGetList(bool batch, Text gameDivision, Text keys, calls::CallCallback callback = {},
                                     bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace services::platformservice::clusters
