// The bridge to a hosting web page, handed out by the service locator as the context serves it.
#pragma once

#include <string_view>

namespace services::platformservice {

class ICommunicationManager {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::ICommunicationManager";
    virtual ~ICommunicationManager() = default;
};

}  // namespace services::platformservice
