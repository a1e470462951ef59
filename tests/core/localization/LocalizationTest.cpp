// Localized texts through the module on real files: the fallback chain, lookups with en-US behind them, the
// backslash-n rule, tags, the locale in force, malformed and missing files, and the module's parameters.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/AssetsTestSupport.hpp"
#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/eventbus/EventBusModule.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/LanguageChangeEvent.hpp"
#include "core/localization/LocalizationModule.hpp"
#include "core/modules/exceptions/ModuleError.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::localization::ILocalizationManager;
using core::localization::LocalizationModule;
using platform::events::Event;
using platform::trace::TraceCapture;
using Lines = std::vector<std::string>;

// Maps the part of a locale before the dash to one full locale. There is no row for "pt", and the
// "de" row names a locale for which writeShipped() writes no file; the fallback chain cases depend
// on both gaps.
const char* const kFallbacks = R"(<?xml version="1.0" encoding="UTF-8"?>
<Fallbacks>
    <!-- rows -->
    <fallback prefix="en" locale="en-US"/>
    <fallback prefix="fr" locale="fr-FR"/>
    <fallback prefix="de" locale="de-DE"/>
</Fallbacks>)";

// Each odd entry feeds a test: "hello" appears in two Texts groups, one text has no key attribute,
// and the Other group must stay unread. In a raw literal the \n of "lines" is a backslash followed
// by an n, not a line feed, so turning it into one is left to the code under test.
const char* const kEnglish = R"(<?xml version="1.0" encoding="UTF-8"?>
<Localization>
    <Texts>
        <text key="hello">Hello</text>
        <text key="onlyEnglish">  Only in English  </text>
        <text key="emptyInFrench">Not empty</text>
        <text key="blankInFrench">Not blank</text>
        <text key="lines">one\ntwo</text>
        <text key="tagged">Score:%NEWLINE%%AMT% of %AMT% %UNKNOWN%</text>
        <text key="entities">Tom &amp; Jerry &#233;</text>
    </Texts>
    <Other><text key="ignored">not read</text></Other>
    <Texts>
        <text key="second">from the second group</text>
        <text key="hello">Hello again</text>
        <text>no key</text>
    </Texts>
</Localization>)";

// The UTF-8 byte order mark stands in an ordinary literal because escapes are not processed inside
// a raw one; the compiler joins the two. The empty and the blank text both have to count as
// missing, so a lookup of either gives the English text.
const char* const kFrench =
    "\xEF\xBB\xBF"
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Localization>
    <Texts>
        <text key="hello">Bonjour</text>
        <text key="emptyInFrench"></text>
        <text key="blankInFrench">   </text>
    </Texts>
</Localization>)";

/// The assets, event-bus and localization modules in a context over a runtime reading a temporary tree.
class TextsRig {
public:
    // The error log is reached through a static call and so outlives a rig; it is cleared at both
    // ends to keep one run from seeing what another left.
    TextsRig() { core::common::ErrorLog::reset(); }
    // Destroys the context only if start() got as far as using it. This body runs before the
    // members go, so the context is still whole and the runtime behind it is alive.
    ~TextsRig() {
        if (started_) context.destroy();
        core::common::ErrorLog::reset();
    }
    // Not copyable: the listener set in start() holds this, and the context holds a pointer to the
    // clock of this rig's own runtime.
    TextsRig(const TextsRig&) = delete;
    TextsRig& operator=(const TextsRig&) = delete;

    // Writes texts for en-US and fr-FR only. Call it before start(); a test that wants a broken or
    // missing file overwrites or removes it between the two calls.
    void writeShipped() {
        env.tree.write("assets/data/locale/fallbacks.xml", std::string(kFallbacks));
        env.tree.write("assets/data/locale/en-US/localization.xml", std::string(kEnglish));
        env.tree.write("assets/data/locale/fr-FR/localization.xml", std::string(kFrench));
    }
    /// Starts the three modules with the locale; runs frames until the texts are in or `frames` have run.
    void start(const std::optional<std::string>& locale, const std::string& base = "assets/", int frames = 100) {
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &env.runtime->stage();
        (*params)[std::string(LocalizationModule::PARAM_BASE_URL)] = base;
        // Without a locale the parameter is left out altogether, which is not the same input as an
        // empty string.
        if (locale) (*params)[std::string(LocalizationModule::PARAM_LOCALE)] = *locale;
        context.addModule(std::make_shared<core::assets::AssetsModule>());
        context.addModule(std::make_shared<core::eventbus::EventBusModule>());
        context.addModule(module);
        // Registered before initialize(), so the event is caught even if it is raised within that
        // call.
        context.addEventListener("event.appContext.initialized", [this](Event&) { ready = true; });
        // Set before initialize() so that the destructor still destroys the context when
        // initialize() throws.
        started_ = true;
        context.initialize(params);
        // With 0 frames start() returns while the texts are still to be loaded, which lets a test
        // add listeners or look something up before the load ends.
        env.pumpUntil([this] { return ready; }, frames, 16);
    }
    std::shared_ptr<ILocalizationManager> texts() { return context.getRealization<ILocalizationManager>(); }
    // Asks the module itself instead of the context, then narrows to the concrete class for
    // members such as isUsingFallback() and baseUrl(). The any_cast needs exactly the shared_ptr
    // to the interface and throws std::bad_any_cast otherwise.
    std::shared_ptr<core::localization::LocalizationManager> manager() {
        return std::dynamic_pointer_cast<core::localization::LocalizationManager>(
            std::any_cast<std::shared_ptr<ILocalizationManager>>(
                module->getRealization(ILocalizationManager::kQualifiedName)));
    }
    // Keeps the order and the repeats of the reads, so a test can tell a file read once from one
    // tried again. Reads outside the locale folder are dropped.
    std::vector<std::string> localeReads() const {
        std::vector<std::string> out;
        for (const auto& r : env.files_->reads)
            if (r.find("data/locale") != std::string::npos) out.push_back(r);
        return out;
    }

    // Declared first and so destroyed last: the context below is built on the clock of this
    // runtime.
    assets_test::TestRuntime env;
    core::ApplicationContext context{&env.runtime->clock()};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
    std::shared_ptr<LocalizationModule> module = std::make_shared<LocalizationModule>();
    bool ready = false;

private:
    bool started_ = false;
};

// Deriving from the rig lets a test use env, params and start() directly. Tests that go through
// several cases create a local TextsRig for each one and leave the fixture's own unstarted.
class LocalizationTest : public ::testing::Test, public TextsRig {};

TEST_F(LocalizationTest, FrenchWithBothFilesFallsBackToEnglishForMissingEmptyAndBlankTexts) {
    writeShipped();
    start("fr-FR");
    ASSERT_TRUE(ready);
    auto t = texts();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->currentLanguage(), "fr-FR");
    EXPECT_EQ(t->getString("hello"), "Bonjour");
    TraceCapture trace;
    EXPECT_EQ(t->getString("onlyEnglish"), "Only in English");
    EXPECT_EQ(t->getString("emptyInFrench"), "Not empty");
    EXPECT_EQ(t->getString("blankInFrench"), "Not blank");
    EXPECT_EQ(trace.lines()[0],
              "4: Log :  localization,Cannot find data for language,fr-FR,with string id,onlyEnglish");
    EXPECT_EQ(t->getString("hello", "en-US"), "Hello again");  // a later entry replaces an earlier one
    EXPECT_EQ(t->getString("second"), "from the second group");
    EXPECT_EQ(t->getString("entities"), "Tom & Jerry \xC3\xA9");
    // An element without a key attribute is stored under the empty key, so asking for "" finds it.
    EXPECT_EQ(t->getString(""), "no key");
    EXPECT_EQ(t->getString("hello", "de-DE"), "Hello again");  // a locale without texts gives the en-US ones
    EXPECT_EQ(t->getString("ignored"), std::nullopt);
    // Checked after the lookups, so it also shows that they read nothing: the de-DE lookup above
    // did not go looking for a file. The table comes first, then en-US, then the locale asked for.
    EXPECT_EQ(localeReads(),
              (Lines{"assets/data/locale/fallbacks.xml?v=0.0", "assets/data/locale/en-US/localization.xml?v=0.0",
                     "assets/data/locale/fr-FR/localization.xml?v=0.0"}));
}

TEST_F(LocalizationTest, TheFallbackChainOfLocalesWithoutFiles) {
    struct Case {
        const char* locale;
        const char* resolved;
        bool usingFallback;
    };
    // "pt-BR" has no row and goes straight to en-US, with the flag left false. "fr-BE" has no
    // file, but its "fr" row leads to fr-FR. "de-DE" has a row naming itself, whose file is
    // missing too, so it ends in en-US with the flag still true from the attempt through the row.
    for (const Case& c : {Case{"pt-BR", "en-US", false}, Case{"fr-BE", "fr-FR", true}, Case{"de-DE", "en-US", true},
                          Case{"en-US", "en-US", false}}) {
        TextsRig run;
        run.writeShipped();
        run.start(c.locale);
        ASSERT_TRUE(run.ready) << c.locale;
        EXPECT_EQ(run.texts()->currentLanguage(), c.resolved) << c.locale;
        EXPECT_EQ(run.manager()->isUsingFallback(), c.usingFallback) << c.locale;
        EXPECT_TRUE(run.texts()->getString("hello").has_value());
    }
}

TEST_F(LocalizationTest, ALocaleFileThatIsNotXmlCountsAsAFailedOne) {
    writeShipped();
    // Replaces the good French file with markup whose elements are never closed, which the parser
    // rejects.
    env.tree.write("assets/data/locale/fr-FR/localization.xml", std::string("<Localization><Texts>"));
    TraceCapture trace;
    start("fr-FR");
    ASSERT_TRUE(ready);
    EXPECT_EQ(texts()->currentLanguage(), "en-US");
    EXPECT_EQ(texts()->getString("hello"), "Hello again");
    // Tried once as given, once from its row, then en-US alone after the table was read again.
    EXPECT_EQ(
        localeReads(),
        (Lines{"assets/data/locale/fallbacks.xml?v=0.0", "assets/data/locale/en-US/localization.xml?v=0.0",
               "assets/data/locale/fr-FR/localization.xml?v=0.0", "assets/data/locale/en-US/localization.xml?v=0.0",
               "assets/data/locale/fr-FR/localization.xml?v=0.0", "assets/data/locale/fallbacks.xml?v=0.0",
               "assets/data/locale/en-US/localization.xml?v=0.0"}));
}

TEST_F(LocalizationTest, WithoutAReadableFallbackTableOnlyTheLanguageFallbackIsLost) {
    // The two rounds cover a missing table and an unparsable one; the first writes the file only
    // to remove it again below.
    for (const char* table : {"", "not xml <"}) {
        TextsRig run;
        run.writeShipped();
        run.env.tree.write("assets/data/locale/fallbacks.xml", std::string(table));
        if (std::string(table).empty())
            std::filesystem::remove(run.env.tree.root() / "assets/data/locale/fallbacks.xml");
        TraceCapture trace;
        run.start("fr-BE");
        ASSERT_TRUE(run.ready);
        // The fr-FR file is there, but only the table links "fr-BE" to it, so without the table
        // the run ends in en-US.
        EXPECT_EQ(run.texts()->currentLanguage(), "en-US");
        EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(),
                            "4: Log :  localization,Can't load fallbacks xml file"),
                  trace.lines().end());
    }
}

TEST_F(LocalizationTest, AFallbackRowWhoseLocaleFailsTheTestIsSkippedWithALine) {
    // The rows of "pt" and "de" name no locale; a "pt" folder exists, so the row of "pt" would be loaded.
    const char* const table = R"(<Fallbacks>
        <fallback prefix="pt" locale="pt"/>
        <fallback prefix="fr" locale="fr-FR"/>
        <fallback prefix="de" locale="de-DE-x"/>
    </Fallbacks>)";
    struct Case {
        const char* locale;
        const char* resolved;
    };
    // Only the "fr" row passes the locale test. "pt-BR" and "de-AT" match rows that were skipped
    // and so end in en-US as if they had none.
    for (const Case& c : {Case{"pt-BR", "en-US"}, Case{"fr-BE", "fr-FR"}, Case{"de-AT", "en-US"}}) {
        TextsRig run;
        run.writeShipped();
        run.env.tree.write("assets/data/locale/fallbacks.xml", std::string(table));
        // Makes the bad "pt" row loadable: if the row were followed, currentLanguage() would not
        // be en-US.
        run.env.tree.write("assets/data/locale/pt/localization.xml", std::string(kFrench));
        TraceCapture trace;
        run.start(c.locale);
        ASSERT_TRUE(run.ready) << c.locale;
        EXPECT_EQ(run.texts()->currentLanguage(), c.resolved) << c.locale;
        Lines skipped;
        for (const auto& line : trace.lines())
            if (line.find("the row is skipped") != std::string::npos) skipped.push_back(line);
        // The same two lines are expected for all three locales, in row order, so the test covers
        // the whole table and not just the row matching the locale asked for.
        EXPECT_EQ(skipped,
                  (Lines{"4: Log :  localization,The fallback row of \"pt\" names \"pt\", which is not a locale; "
                         "the row is skipped",
                         "4: Log :  localization,The fallback row of \"de\" names \"de-DE-x\", which is not a "
                         "locale; the row is skipped"}))
            << c.locale;
    }
}

/// Texts that cannot take the texts of one locale: adding them fails as an unforeseen error would.
class RefusingTexts : public core::localization::LocalizationManager {
public:
    RefusingTexts(core::IApplicationContext& context, std::string refused, const std::string& locale)
        : LocalizationManager(context, "assets/", locale), refused_(std::move(refused)) {}
    // Lets the base class add the texts first and throws afterwards, so the failure comes when the
    // refused texts are already in. That is what makes it possible to check that they are taken
    // out again.
    void addXMLLanguageData(const pugi::xml_node& document, std::string_view locale) override {
        LocalizationManager::addXMLLanguageData(document, locale);
        if (locale == refused_) throw std::runtime_error("refused " + refused_);
    }

private:
    std::string refused_;
};

TEST_F(LocalizationTest, AnErrorWhileTheTextsGoInCountsAsAFailedLoad) {
    struct Case {
        const char* refused;
        bool completes;
    };
    // A refused fr-FR still has en-US to fall back on and completes. A refused en-US has nothing
    // behind it, so the load ends in an error report instead.
    for (const Case& c : {Case{"fr-FR", true}, Case{"en-US", false}}) {
        TextsRig run;
        run.writeShipped();
        // This run only supplies a working context with its bus and assets; the object under test
        // is the second manager created below.
        run.start("en-US");
        ASSERT_TRUE(run.ready);
        auto bus = run.context.getRealization<core::eventbus::IVelEventBus>();
        std::vector<std::string> reports;
        bus->addEventListener(
            "error",
            [&](Event& e) {
                if (auto* error = e.as<platform::net::ErrorEvent>()) reports.push_back(error->text);
            },
            false, "localization_manager");
        TraceCapture trace;
        auto texts = std::make_shared<RefusingTexts>(run.context, c.refused, "fr-FR");
        bool complete = false;
        // Added before init() so that the completion cannot be missed.
        texts->addEventListener(Event::COMPLETE, [&](Event&) { complete = true; });
        texts->init();
        // Stops at either outcome, so the case that never completes does not have to use up all
        // 200 frames.
        run.env.pumpUntil([&] { return complete || !reports.empty(); }, 200, 16);
        EXPECT_EQ(complete, c.completes) << c.refused;
        EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(),
                            "4: Log :  localization,Error while reading the texts: refused " + std::string(c.refused)),
                  trace.lines().end())
            << c.refused;
        if (c.completes) {
            // Tried as given and from its row, then en-US alone; nothing of the refused locale stays.
            EXPECT_EQ(texts->currentLanguage(), "en-US");
            // The French "hello" had been added before the throw; "Bonjour" here would mean that
            // the failed load left its texts behind.
            EXPECT_EQ(texts->getString("hello", "fr-FR"), "Hello again");
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_EQ(reports, (Lines{"Localization file error"}));
            EXPECT_FALSE(texts->initialized());
        }
        // This manager was made by the test and not by the module, so it is shut down by hand
        // while the context it refers to still exists.
        texts->destroy();
    }
}

TEST_F(LocalizationTest, UnreadableEnglishTextsReportOnTheBusAndEndTheRunWithAnError) {
    // A missing en-US file and an unparsable one must have the same result: one report on the bus,
    // a trace line and exit code 1.
    for (const bool malformed : {false, true}) {
        TextsRig run;
        run.writeShipped();
        if (malformed) {
            run.env.tree.write("assets/data/locale/en-US/localization.xml", std::string("\x01\x02 not xml"));
        } else {
            std::filesystem::remove(run.env.tree.root() / "assets/data/locale/en-US/localization.xml");
        }
        std::vector<std::string> reports;
        TraceCapture trace;
        (*run.params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &run.env.runtime->stage();
        // No frames are run yet, because the listener below needs the bus, and the bus can be had
        // only after initialize(). The failure then happens while pumpUntil() runs.
        run.start("fr-FR", "assets/", 0);
        auto bus = run.context.getRealization<core::eventbus::IVelEventBus>();
        ASSERT_NE(bus, nullptr);
        bus->addEventListener(
            "error",
            [&](Event& e) {
                if (auto* error = e.as<platform::net::ErrorEvent>()) reports.push_back(error->text);
            },
            false, "localization_manager");
        run.env.pumpUntil([&] { return run.env.runtime->exitRequested(); }, 200, 16);
        EXPECT_FALSE(run.ready) << malformed;
        // Comparing the whole list also checks that the error is reported once and not repeated.
        EXPECT_EQ(reports, (Lines{"Localization file error"})) << malformed;
        EXPECT_TRUE(run.env.runtime->exitRequested()) << malformed;
        EXPECT_EQ(run.env.runtime->exitCode(), 1);
        EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(), "4: Log :  Localization file error"),
                  trace.lines().end());
        EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(),
                            "LocalizationModule: the en-US texts (assets/data/locale/en-US/localization.xml) could "
                            "not be read; the application cannot start"),
                  trace.lines().end());
    }
}

TEST_F(LocalizationTest, LookupsOfMissingKeysAndBeforeTheTextsAreIn) {
    writeShipped();
    (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &env.runtime->stage();
    // Stops before the texts are loaded; the manager already exists and can be asked, but a lookup
    // must throw instead of returning an empty result.
    start("en-US", "assets/", 0);
    ASSERT_FALSE(ready);
    try {
        (void)manager()->getString("hello");
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Localization module is not initialized");
    }
    env.pumpUntil([this] { return ready; }, 100, 16);
    ASSERT_TRUE(ready);
    TraceCapture trace;
    EXPECT_EQ(texts()->getString("nowhere"), std::nullopt);
    // In en-US there is no other locale to try, so a missing key gives this single line and not
    // the "Cannot find data for language" one.
    EXPECT_EQ(trace.lines(), (Lines{"4: Log :  localization,Cannot find string id,nowhere"}));
    trace.clear();
    TextsRig empty;
    // This tree has no fallback table and an en-US file with no texts, which is still enough for
    // the start to succeed.
    empty.env.tree.write("assets/data/locale/en-US/localization.xml", std::string("<L><Texts/></L>"));
    empty.start("en-US");
    ASSERT_TRUE(empty.ready);
    // Starting without a table writes a line of its own, so the capture is emptied to leave just
    // what the lookup writes.
    trace.clear();
    // When no text is stored under the empty key, the lookup gives nothing and, unlike one for a
    // named key, writes no trace line.
    EXPECT_EQ(empty.texts()->getString(""), std::nullopt);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(LocalizationTest, BackslashNIsALineFeedAndTagsAreFilledOnlyWhenAsked) {
    writeShipped();
    start("en-US");
    ASSERT_TRUE(ready);
    auto t = texts();
    // The file holds a backslash and an n, while the expected value here has a real line feed. The
    // conversion happens whether or not tags are filled, as the next check shows.
    EXPECT_EQ(t->getString("lines"), "one\ntwo");
    EXPECT_EQ(t->getString("lines", {}, true), "one\ntwo");
    t->defineSubstitution("NEWLINE", "\n");
    t->defineSubstitution("AMT", "3");
    EXPECT_EQ(t->getString("tagged"), "Score:%NEWLINE%%AMT% of %AMT% %UNKNOWN%");
    // NEWLINE becomes a line feed and both AMT tags become 3, while UNKNOWN has no definition and
    // stays as written, with its percent signs.
    EXPECT_EQ(t->getString("tagged", {}, true), "Score:\n3 of 3 %UNKNOWN%");
    // A tag name may not contain a space.
    EXPECT_THROW(t->defineSubstitution("TWO WORDS", "x"), std::invalid_argument);
    t->setReplacementSeparator("#");
    EXPECT_EQ(t->replacementSeparator(), "#");
    // With "#" as the separator, %AMT% is plain text, so the same call now returns the string
    // unfilled although the definitions were made earlier.
    EXPECT_EQ(t->getString("tagged", {}, true), "Score:%NEWLINE%%AMT% of %AMT% %UNKNOWN%");
}

TEST_F(LocalizationTest, ChangingTheLocaleResolvesItAgainstTheSupportedOnesAndAnnouncesIt) {
    writeShipped();
    start("fr-FR");
    ASSERT_TRUE(ready);
    auto bus = context.getRealization<core::eventbus::IVelEventBus>();
    std::vector<std::string> changes;
    bus->addEventListener(
        "change",
        [&](Event& e) {
            if (auto* c = e.as<core::localization::LanguageChangeEvent>())
                changes.push_back(c->change.oldLanguage + ">" + c->change.newLanguage);
        },
        false, "[object Object]");
    auto t = texts();
    t->setCurrentLanguage("fr-CA");  // French is supported with the region FR only
    EXPECT_EQ(t->currentLanguage(), "fr-FR");
    t->setCurrentLanguage("ja-JP");
    EXPECT_EQ(t->currentLanguage(), "en-US");
    EXPECT_EQ(t->getString("hello"), "Hello again");
    // Resolves to en-US, which is already in force, so nothing is announced.
    t->setCurrentLanguage("en-GB");
    t->setCurrentLanguage("fr-FR");
    EXPECT_EQ(t->getString("hello"), "Bonjour");
    // Five calls give two events, because only a change of the resolved locale counts: fr-CA stays
    // at fr-FR, ja-JP moves to en-US, en-GB stays there, and fr-FR moves back.
    EXPECT_EQ(changes, (Lines{"fr-FR>en-US", "en-US>fr-FR"}));
    // A string that is not shaped like a locale throws, whereas a well-formed but unsupported one
    // such as ja-JP falls back to en-US.
    EXPECT_THROW(t->setCurrentLanguage("french"), std::invalid_argument);
}

TEST_F(LocalizationTest, BaseLocationsWithAndWithoutATrailingSlashReadTheSameFiles) {
    for (const char* base : {"assets", "assets/"}) {
        TextsRig run;
        run.writeShipped();
        run.start("en-US", base);
        ASSERT_TRUE(run.ready) << base;
        // The trailing slash is taken off, so both forms join to the same paths without a doubled
        // slash.
        EXPECT_EQ(run.manager()->baseUrl(), "assets");
        EXPECT_EQ(run.localeReads(),
                  (Lines{"assets/data/locale/fallbacks.xml?v=0.0", "assets/data/locale/en-US/localization.xml?v=0.0"}));
    }
}

TEST_F(LocalizationTest, TheModulesParametersAndItsLocaleRule) {
    struct Case {
        std::optional<std::string> base;
        std::optional<std::string> locale;
        const char* error;
    };
    // The base location is tested before the locale: with both absent, the third case reports the
    // location. Empty strings count as absent, and the last two cases are present but fail the
    // format test.
    for (const Case& c : {Case{std::nullopt, "en-US", "There is not default app location defined!"},
                          Case{"", "en-US", "There is not default app location defined!"},
                          Case{std::nullopt, std::nullopt, "There is not default app location defined!"},
                          Case{"assets/", std::nullopt, "There are not supported locales defined!"},
                          Case{"assets/", "", "There are not supported locales defined!"},
                          Case{"assets/", "zh-CN-TW-x", "Something wrong with locale formatting"},
                          Case{"assets/", "english", "Something wrong with locale formatting"}}) {
        TextsRig run;
        if (c.base) (*run.params)[std::string(LocalizationModule::PARAM_BASE_URL)] = *c.base;
        if (c.locale) (*run.params)[std::string(LocalizationModule::PARAM_LOCALE)] = *c.locale;
        auto localization = std::make_shared<LocalizationModule>();
        // A context separate from the rig's own; the rig serves here only for its clock and
        // parameters and is never started.
        core::ApplicationContext context(&run.env.runtime->clock());
        context.addModule(std::make_shared<core::assets::AssetsModule>());
        context.addModule(std::make_shared<core::eventbus::EventBusModule>());
        context.addModule(localization);
        try {
            context.initialize(run.params);
            // Reached only if initialize() did not throw. It records the failure without leaving
            // the test, so the remaining cases still run.
            ADD_FAILURE() << c.error;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // From here on the fixture's own module is used; its name, version and dependencies can be
    // read before it is started.
    EXPECT_EQ(module->getModuleInfo()->getName(), "LocalizationModule");
    EXPECT_EQ(module->getModuleInfo()->getVersion(), "1.0.2 dev");
    EXPECT_EQ(module->getModuleInfo()->getDependencies(), (Lines{"EventBusModule", "AssetsModule"}));

    (*params)[std::string(LocalizationModule::PARAM_DEFAULT_LOCALE)] = std::string("en-US");
    writeShipped();
    start("en-US");
    EXPECT_EQ(module->defaultLocale(), "en-US");
    EXPECT_EQ(manager()->defaultLocale(), "en-US");
}

TEST_F(LocalizationTest, AnAbsentLocaleRunsInEnglish) {
    writeShipped();
    auto context = std::make_shared<core::ApplicationContext>(&env.runtime->clock());
    core::modules::ParametersPtr p = std::make_shared<core::modules::Parameters>();
    (*p)[std::string(core::CommonContextParams::PARAM_STAGE)] = &env.runtime->stage();
    context->addModule(std::make_shared<core::assets::AssetsModule>());
    context->addModule(std::make_shared<core::eventbus::EventBusModule>());
    context->initialize(p);
    // The locale argument is left out. The context has no localization module, so this manager is
    // the only one, and en-US is in force even before init().
    auto absent = std::make_shared<core::localization::LocalizationManager>(*context, "assets/");
    EXPECT_EQ(absent->currentLanguage(), "en-US");
    bool complete = false;
    absent->addEventListener(Event::COMPLETE, [&](Event&) { complete = true; });
    absent->init();
    env.pumpUntil([&] { return complete; }, 100, 16);
    EXPECT_TRUE(absent->initialized());
    // The manager was built with a reference to the context, so it is shut down first.
    absent->destroy();
    context->destroy();
}

// Reads the real assets from the source tree instead of a temporary one, so it needs
// SOLIVA_SOURCE_DIR to point at a complete checkout.
TEST(ShippedLocales, EveryShippedLocaleLoadsWithItsOwnTexts) {
    for (const char* locale : {"de-DE", "es-ES", "fr-FR", "it-IT", "ru-RU", "en-US"}) {
        platform::runtime::Runtime::Services services;
        auto clock = std::make_unique<platform::time::ManualClock>();
        // The clock is about to be moved into the services; this plain pointer is kept so that the
        // loop can advance it and is good only while its new owner lives.
        auto* manual = clock.get();
        services.clock = std::move(clock);
        services.files = std::make_unique<platform::files::RootedLocalFiles>(
            std::vector<std::filesystem::path>{std::filesystem::path(SOLIVA_SOURCE_DIR)});
        platform::runtime::Runtime runtime(std::move(services));
        core::ApplicationContext context(&runtime.clock());
        auto p = std::make_shared<core::modules::Parameters>();
        (*p)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
        (*p)[std::string(LocalizationModule::PARAM_BASE_URL)] = std::string("assets/");
        (*p)[std::string(LocalizationModule::PARAM_LOCALE)] = std::string(locale);
        context.addModule(std::make_shared<core::assets::AssetsModule>());
        context.addModule(std::make_shared<core::eventbus::EventBusModule>());
        context.addModule(std::make_shared<LocalizationModule>());
        bool ready = false;
        context.addEventListener("event.appContext.initialized", [&](Event&) { ready = true; });
        context.initialize(p);
        // Time passes only when the test advances it, so each round moves the clock before pumping
        // a frame. After 100 rounds the loop gives up and the assertion below names the locale.
        for (int i = 0; i < 100 && !ready; ++i) {
            manual->advance(16);
            runtime.pumpFrame();
        }
        ASSERT_TRUE(ready) << locale;
        auto texts = context.getRealization<ILocalizationManager>();
        // This is what proves that the locale's own file was loaded: had it failed, the fallback
        // chain would have ended in another locale while still giving texts.
        EXPECT_EQ(texts->currentLanguage(), locale);
        const auto score = texts->getString("game_ui_score");
        ASSERT_TRUE(score.has_value()) << locale;
        EXPECT_FALSE(score->empty());
        if (std::string(locale) == "fr-FR") {
            EXPECT_EQ(*score, "SCORE");
            texts->defineSubstitution("SPACE", " ");
            // Texts are trimmed on reading and blank ones count as missing, so a single space can
            // only reach the caller through a tag, here SPACE, and only when filling is asked for.
            EXPECT_EQ(texts->getString("utility_bigNumber_delimiter", {}, true), std::string(" "));
        }
        context.destroy();
    }
}

}  // namespace
