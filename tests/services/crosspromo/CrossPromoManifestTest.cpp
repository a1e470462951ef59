/*
 * Checks how promotion XML text becomes a tree of read-only records, and what those records answer
 * when input is odd or missing. Most tests push a text through CrossPromoManifest::fromText and
 * read the result from the root down: configurations, widgets, then assets sets and menu buttons.
 * Edge cases sit in tables, one row per input, and each row names itself or its text when it
 * fails. The last test leaves XML aside and checks the plain values that SyncStatus and
 * CrossPromoEvent hold.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "services/crosspromo/CrossPromoEvent.hpp"
#include "services/crosspromo/manifest/CrossPromoManifest.hpp"
#include "services/crosspromo/manifest/SyncStatus.hpp"

namespace {

using services::crosspromo::CrossPromoEvent;
using services::crosspromo::manifest::CrossPromoManifest;
using services::crosspromo::manifest::SyncStatus;
using services::crosspromo::manifest::WidgetButtonInfo;

// A null result is reported here but still returned, because a fatal assertion cannot be used in a
// function that returns a value. A caller needs its own ASSERT_NE to stop before dereferencing.
std::shared_ptr<const CrossPromoManifest> parse(const std::string& text) {
    auto manifest = CrossPromoManifest::fromText(text);
    EXPECT_NE(manifest, nullptr) << text;
    return manifest;
}

// The whole text must be one decimal number, apart from blanks around it: "3abc" and "1 2" give 0
// rather than 3 or 1. Whole numbers beyond the 32-bit range wrap, so 2147483648 - 4294967296 =
// -2147483648 and 4294967297 - 4294967296 = 1. A size that no double can hold, such as 1e400,
// gives 0.
TEST(CrossPromoManifest, ReadsIntegersAsDecimalCutTowardZero) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"7", 7},
        {" 12\t", 12},
        {"3.9", 3},
        {"-3.9", -3},
        {"+4", 4},
        {".5", 0},
        {"5.", 5},
        {"1e3", 1000},
        {"2.5E1", 25},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"3abc", 0},
        {"0x10", 0},
        {"Infinity", 0},
        {"NaN", 0},
        {"1e400", 0},
        {"1e-400", 0},
        {"-", 0},
        {"1e", 0},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::numeric_limits<std::int32_t>::min()},
        {"4294967297", 1},
        {"1 2", 0},
    };
    for (const auto& c : cases) {
        // The quotes in the failure text tell the empty row from the row of blanks.
        EXPECT_EQ(CrossPromoManifest::readInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Element names vary within a level (first and second, w and other, image and pic, b and x), yet
// each one yields a record, so depth decides what such an element becomes. The names assets and
// buttons are the exception, as they are matched.
TEST(CrossPromoManifest, BuildsTheWholeTreeInDocumentOrder) {
    const auto manifest = parse(R"(<promo version="5" promoType="Random">
  <first id="c1" order="2" landingUrl="https://a.example/land">
    <w id="w1" type="PopupWithMenu" assetsUrl="https://a.example/w1/" hitAreaButtonName="hit" closeButtonName="close">
      <assets texturesSetIndex="1" guiConfigFile="layout.xml">
        <image name="back" fileName="back.png"/>
        <pic name="icon" fileName="icon.png"/>
      </assets>
      <buttons><b name="play" landingUrl="https://a.example/play"/><x name="more"/></buttons>
    </w>
    <other id="w2"/>
  </first>
  <second id="c2"/>
</promo>)");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->version(), 5);
    EXPECT_EQ(manifest->promoType(), "Random") << "kept as written";
    EXPECT_STREQ(manifest->xml().document_element().name(), "promo");
    ASSERT_EQ(manifest->configurations().size(), 2U);
    const auto& c1 = *manifest->configurations()[0];
    EXPECT_EQ(c1.id(), "c1");
    EXPECT_EQ(c1.order(), 2);
    EXPECT_EQ(c1.landingPageURL(), "https://a.example/land");
    ASSERT_EQ(c1.widgets().size(), 2U);
    const auto& w1 = *c1.widgets()[0];
    EXPECT_EQ(w1.id(), "w1");
    EXPECT_EQ(w1.type(), "PopupWithMenu");
    EXPECT_EQ(w1.assetsUrl(), "https://a.example/w1/");
    EXPECT_EQ(w1.hitAreaButtonName(), "hit");
    EXPECT_EQ(w1.closeButtonName(), "close");
    // The argument is compared with texturesSetIndex and is not a position: this widget has a
    // single set, and it answers to 1.
    const auto assets = w1.getAssets(1);
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(assets->guiConfigName(), "layout.xml");
    ASSERT_EQ(assets->images().size(), 2U);
    EXPECT_EQ(assets->images()[0]->name(), "back");
    EXPECT_EQ(assets->images()[1]->fileName(), "icon.png");
    // Buttons are compared as whole values, so order and content both count. The one without a
    // landingUrl carries the empty text.
    EXPECT_EQ(w1.menuButtons(), (std::vector<WidgetButtonInfo>{WidgetButtonInfo("play", "https://a.example/play"),
                                                               WidgetButtonInfo("more", "")}));
    const auto& w2 = *c1.widgets()[1];
    EXPECT_EQ(w2.id(), "w2");
    EXPECT_EQ(w2.type(), "") << "absent texts read as empty";
    // 0 is also what an absent texturesSetIndex reads as, so this shows that a missing assets
    // element does not turn into a default set.
    EXPECT_EQ(w2.getAssets(0), nullptr);
    EXPECT_TRUE(w2.menuButtons().empty());
    const auto& c2 = *manifest->configurations()[1];
    EXPECT_EQ(c2.id(), "c2");
    EXPECT_EQ(c2.order(), 0);
    EXPECT_EQ(c2.landingPageURL(), "");
    EXPECT_TRUE(c2.widgets().empty());
}

// One widget per row: what its children make of its assets sets and menu buttons.
TEST(CrossPromoManifest, WidgetChildrenEdgeCases) {
    // Each row is judged on two results, the layout of the set found for index and the number of
    // menu buttons, so a row about assets also shows that no button appears by accident.
    struct Case {
        const char* name;
        const char* children;
        std::int32_t index;
        const char* expectedLayout;  // null: getAssets answers null
        std::size_t expectedButtons;
    };
    const std::vector<Case> cases = {
        {"no assets element", "", 1, nullptr, 0},
        {"assets for another index", R"(<assets texturesSetIndex="2" guiConfigFile="a.xml"/>)", 1, nullptr, 0},
        {"index read from a fraction", R"(<assets texturesSetIndex="1.7" guiConfigFile="a.xml"/>)", 1, "a.xml", 0},
        {"absent index is 0", R"(<assets guiConfigFile="a.xml"/>)", 0, "a.xml", 0},
        {"two sets for one index: the first",
         R"(<assets texturesSetIndex="1" guiConfigFile="first.xml"/><assets texturesSetIndex="1" guiConfigFile="second.xml"/>)",
         1, "first.xml", 0},
        {"capitals in assets and buttons",
         R"(<ASSETS texturesSetIndex="1" guiConfigFile="a.xml"/><BuTtOnS><b name="x"/><b name="y"/></BuTtOnS>)", 1,
         "a.xml", 2},
        {"buttons without children", R"(<buttons/>)", 1, nullptr, 0},
        {"two buttons elements add up", R"(<buttons><b name="x"/></buttons><buttons><b name="y"/></buttons>)", 1,
         nullptr, 2},
        {"other children skipped with their content",
         R"(<extra><assets texturesSetIndex="1" guiConfigFile="inner.xml"/><buttons><b/></buttons></extra>)", 1,
         nullptr, 0},
        {"assetsX is not assets", R"(<assetsX texturesSetIndex="1" guiConfigFile="a.xml"/>)", 1, nullptr, 0},
        {"text and comments are no children",
         R"(text<!-- c --><assets texturesSetIndex="1" guiConfigFile="a.xml">t</assets>)", 1, "a.xml", 0},
    };
    for (const auto& c : cases) {
        // The wrapping puts the row's children at the depth of a widget's content: r is the root,
        // c the configuration and w the widget.
        const auto manifest = parse(std::string("<r><c><w>") + c.children + "</w></c></r>");
        ASSERT_NE(manifest, nullptr) << c.name;
        const auto& widget = *manifest->configurations().at(0)->widgets().at(0);
        const auto assets = widget.getAssets(c.index);
        // The null case is split off first, since comparing a std::string with a null character
        // pointer is undefined.
        if (c.expectedLayout == nullptr) {
            EXPECT_EQ(assets, nullptr) << c.name;
        } else {
            ASSERT_NE(assets, nullptr) << c.name;
            EXPECT_EQ(assets->guiConfigName(), c.expectedLayout) << c.name;
        }
        EXPECT_EQ(widget.menuButtons().size(), c.expectedButtons) << c.name;
    }
}

// The last row has two version attributes, 1.0 in the XML declaration and 8 on the root. The
// expected 8 shows that the root element is the one read, and that a comment inside it does not
// count as a configuration.
TEST(CrossPromoManifest, RootAttributesWithoutConfigurations) {
    struct Case {
        const char* xml;
        std::int32_t version;
        const char* promoType;
    };
    const std::vector<Case> cases = {
        {R"(<r version="3.9" promoType="one_by_one"/>)", 3, "one_by_one"},
        {R"(<r/>)", 0, ""},
        {R"(<r version="new"/>)", 0, ""},
        {R"(<?xml version="1.0"?><r version=" 8 "><!-- nothing --></r>)", 8, ""},
    };
    for (const auto& c : cases) {
        const auto manifest = parse(c.xml);
        ASSERT_NE(manifest, nullptr) << c.xml;
        EXPECT_EQ(manifest->version(), c.version) << c.xml;
        EXPECT_EQ(manifest->promoType(), c.promoType) << c.xml;
        EXPECT_TRUE(manifest->configurations().empty()) << c.xml;
    }
}

// A document needs exactly one root element, closed and with quoted attributes. Text or CDATA
// beside the root spoils it too, so "<r/>tail" is refused as a whole instead of being cut down to
// its root. Failure is told by a null pointer, so callers test the result and need no catch.
TEST(CrossPromoManifest, TextThatIsNotAWellFormedDocumentGivesNoManifest) {
    for (const char* text : {"", "   ", "not xml", "<r>", "<r></s>", "<r/><r/>", "<!-- only -->", "<r a=1/>",
                             "<r><c></r>", "<r/>tail", "lead<r/>", "<r/><![CDATA[x]]>"}) {
        EXPECT_EQ(CrossPromoManifest::fromText(text), nullptr) << text;
    }
}

TEST(CrossPromoManifest, ChosenRecordsOutliveTheManifest) {
    // Declared outside the block, so it is the pointer that remains once the manifest is gone. The
    // widget and its assets must stay alive through it alone; had they lain in storage freed with
    // the manifest, the reads below would dangle.
    std::shared_ptr<const services::crosspromo::manifest::CrossPromoWidget> widget;
    {
        const auto manifest =
            parse(R"(<r><c><w id="kept"><assets texturesSetIndex="1" guiConfigFile="l.xml"/></w></c></r>)");
        widget = manifest->configurations().at(0)->widgets().at(0);
    }
    EXPECT_EQ(widget->id(), "kept");
    EXPECT_EQ(widget->getAssets(1)->guiConfigName(), "l.xml");
}

// Null and empty are different answers here: bare leaves its three optional texts unset, while
// full passes an empty widget id and gets it back as a text that is present but empty.
TEST(CrossPromoRecords, SyncStatusKeepsWhatItIsGivenAndEventsDefaultToNulls) {
    const SyncStatus bare(3);
    EXPECT_EQ(bare.statusId(), 3);
    EXPECT_FALSE(bare.configurationId().has_value());
    EXPECT_FALSE(bare.widgetId().has_value());
    EXPECT_FALSE(bare.description().has_value());
    const SyncStatus full(2, "c", "", "d");
    EXPECT_EQ(full.configurationId(), "c");
    EXPECT_EQ(full.widgetId(), "") << "the empty text is not null";
    EXPECT_EQ(full.description(), "d");

    const CrossPromoEvent plain(CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_FAILED);
    EXPECT_EQ(plain.type(), "crosspromo.event.sync.allSyncFailed");
    EXPECT_EQ(plain.code(), 0);
    EXPECT_FALSE(plain.message().has_value());
    EXPECT_FALSE(plain.data().has_value());
    EXPECT_FALSE(plain.bubbles());
    EXPECT_FALSE(plain.cancelable());

    const auto open = CrossPromoEvent::widgetOpen("widget.popupWithMenu");
    EXPECT_EQ(open.type(), "crosspromo.event.widget.open");
    EXPECT_EQ(open.message(), std::optional<std::string>("")) << "the empty text, not null";
    // any_cast by value throws unless the stored type is exactly std::string, so this also fixes
    // the type that listeners must ask for.
    EXPECT_EQ(std::any_cast<std::string>(open.data()), "widget.popupWithMenu");

    // clone() is cast back to the event's own class because a copy made as the base event would
    // have lost message and data.
    const auto copy = std::dynamic_pointer_cast<CrossPromoEvent>(open.clone());
    ASSERT_NE(copy, nullptr) << "a relayed copy keeps its extras";
    EXPECT_EQ(copy->message(), std::optional<std::string>(""));
    EXPECT_EQ(std::any_cast<std::string>(copy->data()), "widget.popupWithMenu");
}

}  // namespace
