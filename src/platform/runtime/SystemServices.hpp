// What the device offers besides the stage: its languages and external links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime {

/// Whether a link may be handed to the system: http, https or market scheme, no control characters.
[[nodiscard]] bool isOpenableLink(std::string_view url);

class ISystemServices {
public:
    virtual ~ISystemServices() = default;
    /// The user's preferred languages, most preferred first, as "xx-YY" or "xx".
    [[nodiscard]] virtual std::vector<std::string> preferredLanguages() const = 0;
    /// Opens an http(s) or market link in the system's browser; false when it could not.
    virtual bool openURL(std::string_view url) = 0;
    /// The folder the executable was started from, ending in a separator; empty when the system cannot tell.
    [[nodiscard]] virtual std::string executableFolder() const { return {}; }

    /// The first preferred language, or "en" when the system names none.
    [[nodiscard]] std::string language() const;
};

/// SDL's locale list (or a fixed override) and SDL_OpenURL; never a shell.
class SdlSystemServices : public ISystemServices {
public:
    explicit SdlSystemServices(std::string localeOverride = {});
    [[nodiscard]] std::vector<std::string> preferredLanguages() const override;
    bool openURL(std::string_view url) override;
    [[nodiscard]] std::string executableFolder() const override;

private:
    std::string override_;
};

/// A scriptable stand-in for tests: fixed languages, links recorded.
class FakeSystemServices : public ISystemServices {
public:
    std::vector<std::string> languages{"en-US"};
    std::vector<std::string> openedLinks;
    /// What executableFolder() gives.
    std::string exeFolder;

    [[nodiscard]] std::vector<std::string> preferredLanguages() const override { return languages; }
    bool openURL(std::string_view url) override {
        if (!isOpenableLink(url)) return false;
        openedLinks.emplace_back(url);
        return true;
    }
    [[nodiscard]] std::string executableFolder() const override { return exeFolder; }
};

}  // namespace platform::runtime
