// Tags and their tokens: the tag rule, filling, tokens left alone, and the separator.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/localization/SubstitutionManager.hpp"

namespace {

using core::localization::SubstitutionManager;

TEST(Substitutions, TokensAreFilledByTheValuesOfTheirTags) {
    SubstitutionManager tags;
    tags.defineSubstitution("NEWLINE", "\n");
    tags.defineSubstitution("AMT", "5");
    tags.defineSubstitution("AMT", "12");  // the second value stands
    tags.defineSubstitution("LOOP", "%AMT%");
    tags.defineSubstitution("NESTED", "%SPACE%");
    tags.defineSubstitution("NOTHING", std::nullopt);
    struct Case {
        const char* text;
        const char* filled;
    };
    for (const Case& c : {
             Case{"a%NEWLINE%b", "a\nb"},
             Case{"%AMT% of %AMT%", "12 of 12"},
             Case{"%UNDEFINED% stays", "%UNDEFINED% stays"},
             Case{"%NOTHING% stays", "%NOTHING% stays"},
             Case{"%NESTED%", "%SPACE%"},    // a token a value brought in is not filled
             Case{"%LOOP% %AMT%", "12 12"},  // unless it also stood in the text
             Case{"%AMT%AMT%", "12AMT%"},    // tokens sharing a separator: only the first is one
             Case{"100% and %AMT", "100% and %AMT"},
             Case{"%A-B%", "%A-B%"},
             Case{"no tokens", "no tokens"},
             Case{"", ""},
         }) {
        EXPECT_EQ(tags.process(c.text), c.filled) << c.text;
    }
}

TEST(Substitutions, ATagHoldsExactlyOneRunOfWordCharacters) {
    SubstitutionManager tags;
    for (const char* bad : {"TWO WORDS", "TWO-WORDS", "", "-", "A B C"}) {
        try {
            tags.defineSubstitution(bad, "x");
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("SubstitutionManager: bad tag value: ") + bad);
        }
    }
    // Accepted, but no token names it.
    tags.defineSubstitution("-AMT", "x");
    EXPECT_EQ(tags.process("%AMT% %-AMT%"), "%AMT% %-AMT%");
}

TEST(Substitutions, TheSeparatorCanChange) {
    SubstitutionManager tags;
    EXPECT_EQ(tags.replacementSeparator(), "%");
    tags.defineSubstitution("N", "7");
    tags.setReplacementSeparator("{{");
    EXPECT_EQ(tags.process("{{N{{ and %N%"), "7 and %N%");
    tags.destroy();
    EXPECT_EQ(tags.process("{{N{{"), "{{N{{");
}

}  // namespace
