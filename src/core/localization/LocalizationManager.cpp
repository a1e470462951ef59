/*
 * Loads the localized texts in a chain of asynchronous steps and then answers lookups from memory.
 * init() loads the fallback table, whose outcome, good or bad, leads to the text files of en-US
 * and the current locale; failed texts lead to another locale or to a reported failure. The batch
 * in progress and its files sit in step_, which each handler reads, and each step detaches the
 * previous batch's listeners before it goes on. Lookups throw until the texts are in, after which
 * getString falls back to en-US for a missing text.
 */
#include "core/localization/LocalizationManager.hpp"

#include <pugixml.hpp>
#include <stdexcept>

#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/FileInfo.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/eventbus/Topic.hpp"
#include "core/localization/LanguageChangeEvent.hpp"
#include "core/localization/LocaleFiles.hpp"
#include "platform/net/UrlLoader.hpp"

namespace core::localization {

using assets::fileManager::FileInfo;
using assets::fileManager::IResource;
using common::Logger;
using platform::events::Event;

namespace {

constexpr std::string_view kBadLocale = "Something wrong with locale formatting";

// Text content is copied into holder and the span points into it, so the caller must keep holder
// alive as long as it uses the span.
std::span<const std::uint8_t> bytesOf(const assets::fileManager::FileContent& content, std::string& holder) {
    if (const auto bytes = content.bytes()) return {bytes->data(), bytes->size()};
    holder = content.asText();
    return {reinterpret_cast<const std::uint8_t*>(holder.data()), holder.size()};
}

}  // namespace

LocalizationManager::LocalizationManager(IApplicationContext& context, std::string baseUrl,
                                         std::optional<std::string> locale)
    : baseUrl_(std::move(baseUrl)),
      currentLocale_(locale && !locale->empty() ? *locale : std::string(DEFAULT_LOCALE)),
      eventBus_(context.getRealization<eventbus::IVelEventBus>()),
      resourceManager_(context.getRealization<assets::resourceManager::IResourceManager>()),
      fileManager_(context.getRealization<assets::fileManager::IFileManager>()) {
    // The paths add their own slash: both "res" and "res/" give "res/data/locale/fallbacks.xml".
    if (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    // Registered ahead of en-US, because the first region of a language is the one
    // setCurrentLanguage falls back to. A locale without exactly one dash makes the constructor
    // throw std::invalid_argument.
    if (locale && !locale->empty()) registerLocale(*locale);
    registerLocale(DEFAULT_LOCALE);
    substitutionManager_->setReplacementSeparator("%");
}

LocalizationManager::~LocalizationManager() {
    endStep();
}

bool LocalizationManager::isLocale(std::string_view locale) {
    // Exactly one dash is required: "en-US" passes, "en" and "zh-Hans-CN" do not.
    const std::size_t dash = locale.find('-');
    return dash != std::string_view::npos && locale.find('-', dash + 1) == std::string_view::npos;
}

std::pair<std::string, std::string> LocalizationManager::splitLocale(std::string_view locale) {
    if (!isLocale(locale)) throw std::invalid_argument(std::string(kBadLocale));
    const std::size_t dash = locale.find('-');
    return {std::string(locale.substr(0, dash)), std::string(locale.substr(dash + 1))};
}

void LocalizationManager::registerLocale(std::string_view locale) {
    auto [language, region] = splitLocale(locale);
    // Regions keep their order of registration and are never doubled; a new language gets its
    // empty list here.
    auto& regions = supportedLocales_[language];
    if (std::find(regions.begin(), regions.end(), region) == regions.end()) regions.push_back(std::move(region));
}

std::string LocalizationManager::fallbacksPath() const {
    return baseUrl_ + "/data/locale/fallbacks.xml";
}

std::string LocalizationManager::textsPath(std::string_view locale) const {
    return baseUrl_ + "/data/locale/" + std::string(locale) + "/localization.xml";
}

// --- loading -----------------------------------------------------------------------------------------------------

LocalizationManager::Step LocalizationManager::startStep(const std::vector<std::pair<std::string, std::string>>& files,
                                                         void (LocalizationManager::*done)(bool)) {
    // Only prepares the batch; the caller stores the step and then starts the load. A file that
    // cannot be created is left out, so step.files may be shorter than the list asked for, or
    // empty.
    Step step;
    step.batch = std::make_shared<assets::resourceManager::BatchResourceLoader>(resourceManager_);
    for (const auto& [key, path] : files) {
        std::shared_ptr<assets::fileManager::IFile> file;
        if (fileManager_)
            file = fileManager_->createFileFromFileInfo(std::make_shared<FileInfo>(path, FileInfo::BINARY_TYPE), false,
                                                        false);
        if (!file) continue;
        step.batch->add(file);
        step.files.emplace_back(key, std::move(file));
    }
    // The listeners hold the manager weakly, so a late report after its end does nothing, and the
    // lock keeps it alive while the handler runs. The manager must be owned by a shared_ptr, since
    // otherwise the lock fails and the chain stops.
    const std::weak_ptr<LocalizationManager> weak = weak_from_this();
    step.batch->addEventListener(
        IResource::COMPLETE,
        [weak, done](Event&) {
            if (const auto self = weak.lock()) ((*self).*done)(true);
        },
        this);
    // The trailing this marks the listener's owner, by which endStep() finds and removes both
    // listeners.
    step.batch->addEventListener(
        IResource::ERROR,
        [weak, done](Event&) {
            if (const auto self = weak.lock()) ((*self).*done)(false);
        },
        this);
    return step;
}

void LocalizationManager::endStep() {
    // Only the listeners go; step_ keeps its batch and files, which the handlers still read after
    // this call.
    if (step_.batch) step_.batch->removeEventListenersOf(this);
}

void LocalizationManager::init() {
    guarded(&LocalizationManager::loadFallbacks);
}

void LocalizationManager::loadFallbacks() {
    endStep();
    // step_ is set before load() starts, so a handler finds its files there however soon the batch
    // reports.
    step_ = startStep({{"", fallbacksPath()}}, &LocalizationManager::onFallbacks);
    step_.batch->load();
}

void LocalizationManager::onFallbacks(bool ok) {
    endStep();
    fallbacksDict_.clear();
    bool read = false;
    // An unreadable table does not stop the chain: the texts are loaded next with an empty
    // fallbacksDict_.
    if (ok && !step_.files.empty()) {
        try {
            read = readFallbacks(step_.files.front().second->content());
        } catch (const std::exception& e) {
            Logger::log("localization", std::string("Error while reading the fallback table: ") + e.what());
            // Drops rows stored before the error, so a half-read table is never used.
            fallbacksDict_.clear();
        }
    }
    if (!read) Logger::log("localization", "Can't load fallbacks xml file");
    guarded(&LocalizationManager::loadTexts);
}

bool LocalizationManager::readFallbacks(const assets::fileManager::FileContent& content) {
    std::string holder;
    const auto doc = LocaleFiles::parse(bytesOf(content, holder));
    if (!doc) return false;
    for (auto& [prefix, locale] : LocaleFiles::fallbacks(*doc)) {
        if (!isLocale(locale)) {
            Logger::log("localization", "The fallback row of \"" + prefix + "\" names \"" + locale +
                                            "\", which is not a locale; the row is skipped");
            continue;
        }
        // For a repeated prefix the last row wins.
        fallbacksDict_.insert_or_assign(prefix, locale);
    }
    return true;
}

void LocalizationManager::loadTexts() {
    endStep();
    std::vector<std::pair<std::string, std::string>> files{{std::string(DEFAULT_LOCALE), textsPath(DEFAULT_LOCALE)}};
    // With en-US as the current locale the list holds one file, so nothing is loaded twice.
    if (currentLocale_ != DEFAULT_LOCALE) files.emplace_back(currentLocale_, textsPath(currentLocale_));
    step_ = startStep(files, &LocalizationManager::onTexts);
    step_.batch->load();
}

void LocalizationManager::onTexts(bool ok) {
    endStep();
    if (ok) {
        // Anything that goes wrong while the texts go in counts as a failed load, and leaves no texts behind.
        const auto texts = stringData_;
        // Adding texts also registers their locale, so both maps are saved; restoring the texts
        // alone could leave a fallback locale marked as supported without its texts.
        const auto locales = supportedLocales_;
        try {
            ok = addLoadedTexts();
        } catch (const std::exception& e) {
            Logger::log("localization", std::string("Error while reading the texts: ") + e.what());
            ok = false;
        }
        if (!ok) {
            stringData_ = texts;
            supportedLocales_ = locales;
        }
    }
    if (!ok) {
        guarded(&LocalizationManager::textsFailed);
        return;
    }
    // Set before the event goes out, so that a listener of "complete" can already call getString.
    initialized_ = true;
    // Keeps the manager alive through the dispatch, in case a listener drops the last other
    // reference.
    const auto self = shared_from_this();
    dispatchEventType(Event::COMPLETE);
}

bool LocalizationManager::addLoadedTexts() {
    // All files are parsed before any text is added, so a malformed second file is found while the
    // tables are still untouched.
    std::vector<std::pair<std::string, std::unique_ptr<pugi::xml_document>>> documents;
    for (const auto& [locale, file] : step_.files) {
        const auto content = file->content();
        // A file without content is passed over and does not fail the load; lookups in its locale
        // then fall back to en-US.
        if (content.empty()) continue;
        std::string holder;
        auto doc = LocaleFiles::parse(bytesOf(content, holder));
        if (!doc) return false;  // a file that is not well-formed XML counts as one that failed
        documents.emplace_back(locale, std::move(doc));
    }
    for (const auto& [locale, doc] : documents) addXMLLanguageData(*doc, locale);
    return true;
}

void LocalizationManager::guarded(void (LocalizationManager::*next)()) {
    try {
        (this->*next)();
    } catch (const std::exception& e) {
        // The chain cannot go on: the load ends as if the en-US texts had failed, so start-up does not wait.
        Logger::log("localization", std::string("Error while loading the texts: ") + e.what());
        endStep();  // a batch already started reports to nobody
        // Releases the batch and its files before the failure is announced.
        step_ = {};
        reportFailure();
    }
}

void LocalizationManager::reportFailure() {
    Logger::log(FILE_ERROR);
    // The failure goes to the bus under the manager's topic, not to the manager's own listeners.
    // initialized_ is not set here, so after a failed first load getString still throws.
    if (eventBus_) {
        platform::net::ErrorEvent error{std::string(IResource::ERROR), std::string(FILE_ERROR)};
        eventBus_->dispatchEvent(error, eventbus::Topic(MANAGER_TOPIC).key());
    }
}

void LocalizationManager::textsFailed() {
    Logger::log("Can't find locale file");
    // The local pointer keeps the batch alive while step_ is emptied, so destroy() runs when it is
    // no longer the current step.
    const Batch failed = step_.batch;
    step_ = {};
    if (failed) failed->destroy();
    if (currentLocale_ == DEFAULT_LOCALE) {
        reportFailure();
        return;
    }
    // A fallback row is followed only once, which keeps the retries finite. Suppose pt-PT fails
    // and the table maps "pt" to "pt-BR": pt-BR is tried next, and if that fails too, the chain
    // restarts with en-US alone, whose failure is reported above.
    if (isUsingFallback_) {
        currentLocale_ = std::string(DEFAULT_LOCALE);
        loadFallbacks();
        return;
    }
    const std::string language = currentLocale_.substr(0, currentLocale_.find('-'));
    if (const auto row = fallbacksDict_.find(language); row != fallbacksDict_.end()) {
        // Changes the locale without sending a LanguageChangeEvent; only setCurrentLanguage
        // announces a change.
        currentLocale_ = row->second;
        isUsingFallback_ = true;
    } else {
        currentLocale_ = std::string(DEFAULT_LOCALE);
    }
    loadTexts();
}

void LocalizationManager::addXMLLanguageData(const pugi::xml_node& document, std::string_view locale) {
    // Comes first because it throws on a malformed locale, before any text is stored.
    registerLocale(locale);
    for (auto& entry : LocaleFiles::texts(document))
        stringData_[entry.key].insert_or_assign(std::string(locale), std::move(entry.text));
}

// --- lookups -----------------------------------------------------------------------------------------------------

std::optional<std::string> LocalizationManager::getString(std::string_view id, std::string_view lang,
                                                          bool doSubstitutions) {
    if (!initialized_) throw std::logic_error("Localization module is not initialized");
    const std::string locale = lang.empty() ? currentLocale_ : std::string(lang);
    const auto entry = stringData_.find(id);
    if (entry == stringData_.end()) {
        if (!id.empty()) Logger::log("localization", "Cannot find string id", id);
        return std::nullopt;
    }
    const auto text = entry->second.find(locale);
    // An empty text counts as missing, so an untranslated entry shows its en-US text.
    if (text == entry->second.end() || text->second.empty()) {
        Logger::log("localization", "Cannot find data for language", locale, "with string id", id);
        // Ends the recursion: the call below asks for en-US, so a lookup falls back at most once.
        if (locale == DEFAULT_LOCALE) return std::nullopt;
        return getString(id, DEFAULT_LOCALE, doSubstitutions);
    }
    if (doSubstitutions) return substitutionManager_->process(text->second);
    return text->second;
}

void LocalizationManager::defineSubstitution(std::string_view tag, std::optional<std::string> value) {
    substitutionManager_->defineSubstitution(tag, std::move(value));
}

const std::string& LocalizationManager::replacementSeparator() const {
    return substitutionManager_->replacementSeparator();
}

void LocalizationManager::setReplacementSeparator(std::string separator) {
    substitutionManager_->setReplacementSeparator(std::move(separator));
}

void LocalizationManager::setCurrentLanguage(std::string_view locale) {
    const auto [language, region] = splitLocale(locale);
    std::string resolved(DEFAULT_LOCALE);
    if (const auto supported = supportedLocales_.find(language);
        supported != supportedLocales_.end() && !supported->second.empty()) {
        const auto& regions = supported->second;
        // An unsupported region takes the first one registered for its language. With "en" holding
        // GB and then US, "en-AU" becomes "en-GB"; a language with no entry at all becomes en-US.
        resolved = std::find(regions.begin(), regions.end(), region) != regions.end()
                       ? std::string(locale)
                       : language + "-" + regions.front();
    }
    if (resolved == currentLocale_) return;
    // The record must be built before the next line overwrites the old locale, and the new locale
    // is in place before the event goes out, so listeners already look up texts in it.
    LanguageChange change{currentLocale_, resolved};
    currentLocale_ = resolved;
    if (eventBus_) {
        LanguageChangeEvent event(change);
        eventBus_->dispatchEvent(event, eventbus::Topic(change).key());
    }
}

void LocalizationManager::destroy() {
    // Listeners go before the batch is destroyed, so nothing it still reports can restart the
    // chain while the tables are being cleared.
    endStep();
    if (step_.batch) step_.batch->destroy();
    step_ = {};
    stringData_.clear();
    supportedLocales_.clear();
    fallbacksDict_.clear();
    if (substitutionManager_) substitutionManager_->destroy();
}

}  // namespace core::localization
