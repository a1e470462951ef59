// The localized texts: loading with the locale fallback chain, lookups with en-US behind them, tags, the locale.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/ILocalizationManager.hpp"
#include "core/localization/SubstitutionManager.hpp"

namespace core {
class IApplicationContext;
}
namespace core::assets::fileManager {
class FileContent;
class IFileManager;
class IFile;
}  // namespace core::assets::fileManager
namespace core::assets::resourceManager {
class BatchResourceLoader;
class IResourceManager;
}  // namespace core::assets::resourceManager
namespace core::eventbus {
class IVelEventBus;
}

namespace core::localization {

/// Takes the event bus, the resource manager and the file manager from the context at construction and
/// shares them. Each loading step is one batch of byte files under the base location. A text file that is not
/// well-formed XML counts as one that failed to load, and so does any error while its texts go in. A fallback row
/// whose locale fails the locale test is skipped with a log line. When the en-US texts fail, or the loading
/// cannot go on, the manager logs "Localization file error", sends the runtime error event of that text on the
/// event bus under the topic "localization_manager", and never completes.
class LocalizationManager : public ILocalizationManager, public std::enable_shared_from_this<LocalizationManager> {
public:
    static constexpr std::string_view DEFAULT_LOCALE = "en-US";
    static constexpr std::string_view MANAGER_TOPIC = "localization_manager";
    static constexpr std::string_view FILE_ERROR = "Localization file error";

    /// Throws std::invalid_argument "Something wrong with locale formatting" for a locale that is given, not
    /// empty, and does not split at "-" into exactly two parts.
    LocalizationManager(IApplicationContext& context, std::string baseUrl,
                        std::optional<std::string> locale = std::nullopt);
    ~LocalizationManager() override;

    void init() override;
    void addXMLLanguageData(const pugi::xml_node& document, std::string_view locale) override;
    [[nodiscard]] std::optional<std::string> getString(std::string_view id, std::string_view lang = {},
                                                       bool doSubstitutions = false) override;
    void defineSubstitution(std::string_view tag, std::optional<std::string> value) override;
    [[nodiscard]] const std::string& currentLanguage() const override { return currentLocale_; }
    void setCurrentLanguage(std::string_view locale) override;
    [[nodiscard]] const std::string& replacementSeparator() const override;
    void setReplacementSeparator(std::string separator) override;
    [[nodiscard]] bool initialized() const override { return initialized_; }
    void setInitialized(bool initialized) override { initialized_ = initialized; }
    void destroy() override;

    [[nodiscard]] std::string_view defaultLocale() const { return DEFAULT_LOCALE; }
    /// The base location as kept (one trailing "/" removed).
    [[nodiscard]] const std::string& baseUrl() const { return baseUrl_; }
    /// Whether the locale in force was taken from the fallback table.
    [[nodiscard]] bool isUsingFallback() const { return isUsingFallback_; }
    /// Where the texts of a locale are read.
    [[nodiscard]] std::string textsPath(std::string_view locale) const;
    [[nodiscard]] std::string fallbacksPath() const;

private:
    using Batch = std::shared_ptr<assets::resourceManager::BatchResourceLoader>;
    struct Step {
        Batch batch;
        std::vector<std::pair<std::string, std::shared_ptr<assets::fileManager::IFile>>> files;  // locale or "" → file
    };

    /// The locale test: exactly two parts around one "-".
    static bool isLocale(std::string_view locale);
    /// Splits into language and region; throws for anything but exactly two parts.
    static std::pair<std::string, std::string> splitLocale(std::string_view locale);
    void registerLocale(std::string_view locale);
    void loadFallbacks();
    void onFallbacks(bool ok);
    /// False when the table is not XML.
    bool readFallbacks(const assets::fileManager::FileContent& content);
    void loadTexts();
    void onTexts(bool ok);
    /// Adds the texts of every loaded file; false when one is not XML.
    bool addLoadedTexts();
    void textsFailed();
    /// Runs a loading step; an error in it ends the loading with the failure report.
    void guarded(void (LocalizationManager::*next)());
    /// "Localization file error" in the log and on the bus.
    void reportFailure();
    Step startStep(const std::vector<std::pair<std::string, std::string>>& files,
                   void (LocalizationManager::*done)(bool));
    void endStep();

    std::string baseUrl_;
    std::string currentLocale_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> stringData_;
    /// Language to its regions, in the order of first registration.
    std::map<std::string, std::vector<std::string>, std::less<>> supportedLocales_;
    std::map<std::string, std::string, std::less<>> fallbacksDict_;
    bool isUsingFallback_ = false;
    bool initialized_ = false;
    std::unique_ptr<SubstitutionManager> substitutionManager_ = std::make_unique<SubstitutionManager>();
    std::shared_ptr<eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<assets::resourceManager::IResourceManager> resourceManager_;
    std::shared_ptr<assets::fileManager::IFileManager> fileManager_;
    Step step_;
};

}  // namespace core::localization
