// What the device offers besides the stage: its languages, external links and the per-user data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime {

/// One thing the device tells about itself: its label and its text, none when the system could not tell.
struct DeviceProperty {
    std::string label;
    std::optional<std::string> value;
};

/// Whether a link may be handed to the system: http, https or market scheme, no control characters.
[[nodiscard]] bool isOpenableLink(std::string_view url);

class ISystemServices {
public:
    virtual ~ISystemServices() = default;
    /// The user's preferred languages, most preferred first, as "xx-YY" or "xx".
    [[nodiscard]] virtual std::vector<std::string> preferredLanguages() const = 0;
    /// Opens an http(s) or market link in the system's browser; false when it could not.
    virtual bool openURL(std::string_view url) = 0;
    /// The per-user folder for saved data, created when missing, ending in a separator; empty when the
    /// system has none or it cannot be made.
    [[nodiscard]] virtual std::string preferencesFolder() const = 0;
    /// The folder the executable was started from, ending in a separator; empty when the system cannot tell.
    [[nodiscard]] virtual std::string executableFolder() const { return {}; }
    /// The operating system and the hardware, in this order: OS name, OS version, OS build, SDK version, SDK
    /// description, product model, brand, product name, product version, board, processor, manufacturer. May
    /// take a while (it reads the system's files): call it off the start-up's path.
    [[nodiscard]] virtual std::vector<DeviceProperty> deviceProperties() const { return {}; }

    /// The first preferred language, or "en" when the system names none.
    [[nodiscard]] std::string language() const;
};

/// SDL's locale list (or a fixed override), SDL_OpenURL (never a shell) and SDL's prefs folder.
class SdlSystemServices : public ISystemServices {
public:
    /// `organization` and `application` name the prefs folder.
    explicit SdlSystemServices(std::string localeOverride = {}, std::string organization = "Soliva",
                               std::string application = "Soliva");
    [[nodiscard]] std::vector<std::string> preferredLanguages() const override;
    bool openURL(std::string_view url) override;
    [[nodiscard]] std::string preferencesFolder() const override;
    [[nodiscard]] std::string executableFolder() const override;
    /// SDL's platform, version and revision, uname, the firmware's DMI names and the first processor's model;
    /// "unknown" where the system has no such file.
    [[nodiscard]] std::vector<DeviceProperty> deviceProperties() const override;

private:
    std::string override_;
    std::string organization_;
    std::string application_;
};

/// SDL's services for a run without a window: a link is written to the debug output as "Link: <url>" instead of
/// opening a browser.
class HeadlessSystemServices : public SdlSystemServices {
public:
    using SdlSystemServices::SdlSystemServices;
    /// True for a link that may be opened, after its line; false for any other.
    bool openURL(std::string_view url) override;
};

/// A scriptable stand-in for tests: fixed languages, links recorded, a prefs folder of the test's choosing.
class FakeSystemServices : public ISystemServices {
public:
    std::vector<std::string> languages{"en-US"};
    std::vector<std::string> openedLinks;
    /// What preferencesFolder() gives (made when missing); empty stands for a system without one.
    std::string prefsFolder = defaultTestFolder();
    /// What executableFolder() gives.
    std::string exeFolder;
    /// What deviceProperties() gives.
    std::vector<DeviceProperty> properties;

    [[nodiscard]] std::vector<std::string> preferredLanguages() const override { return languages; }
    bool openURL(std::string_view url) override {
        if (!isOpenableLink(url)) return false;
        openedLinks.emplace_back(url);
        return true;
    }
    [[nodiscard]] std::string preferencesFolder() const override;

    /// "soliva-test-prefs/" under the system's temporary folder.
    [[nodiscard]] static std::string defaultTestFolder();
    [[nodiscard]] std::string executableFolder() const override { return exeFolder; }
    [[nodiscard]] std::vector<DeviceProperty> deviceProperties() const override { return properties; }
};

}  // namespace platform::runtime
