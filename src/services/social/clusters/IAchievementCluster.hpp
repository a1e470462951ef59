// The social network's achievement calls: declared, realised by nothing; the manager's achievementCluster is none.
#pragma once

#include <string>

#include "services/platformservice/calls/INetworkCall.hpp"

namespace services::social::clusters {

// Declares the abstract operations for deleting, fetching by URL, listing and saving achievements,
// each with an optional callback and a flag that defaults to true. An implementation can be
// destroyed through this type. Default arguments follow the static type of the call, so an
// override used through its own class needs its own defaults.
class IAchievementCluster {
public:
    using Callback = platformservice::calls::CallCallback;
    virtual ~IAchievementCluster() = default;
    virtual void callDeleteUserAchievement(const std::string& a, const std::string& b, Callback callback = {},
                                           bool flag = true) = 0;
    virtual void callGetGameAchievementByUrl(const std::string& url, Callback callback = {}, bool flag = true) = 0;
    virtual void callListGameAchievements(Callback callback = {}, bool flag = true) = 0;
    virtual void callListUserAchievements(const std::string& user, Callback callback = {}, bool flag = true) = 0;
    virtual void callSaveUserAchievement(const std::string& a, const std::string& b, Callback callback = {},
                                         bool flag = true) = 0;
};

}  // namespace services::social::clusters
