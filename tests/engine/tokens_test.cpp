// The operand string of a statement: how it splits into tokens, and what the
// numeric and text accessors make of each kind of token.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/symbols.h"
#include "engine/tokens.h"
#include "support/test_support.h"

using namespace kv;

namespace {

std::vector<std::string> presentTokens() {
    std::vector<std::string> tokens;
    // The loop goes through all the token places instead of stopping at the first absent one, so a
    // token left over from an earlier statement would show up.
    for (int i = 0; i < kMaxTokens; ++i)
        if (tokenPresent(i)) tokens.emplace_back(tokenText(i));
    return tokens;
}

// The name must be declared first, since the index from findSymbol is passed on unchecked.
void setNumber(const char* name, std::int32_t value) { setNumericValue(findSymbol(name), value); }
// The copy has no length check: the text and its terminator must fit the slot, as "hello" does in
// the 11 bytes of S.
void setText(const char* name, const char* text) { std::strcpy(stringSlot(findSymbol(name)), text); }

// X = 77 and S = "hello", the variables most cases below read.
void declareVariables() {
    // Call this after freshRunTime. In a table that already holds X or S, lookups would go on
    // finding the older entries.
    DCLNUM(100, "-32000,32000,X");
    DCLSTR(100, 2000, "10,S");
    setNumber("X", 77);
    setText("S", "hello");
    ASSERT_EQ(kvtest::takeOutput(), "");
}

TEST(SetOperands, SplitsAtCommasOutsideQuotes) {
    kvtest::freshRunTime();
    struct Case {
        const char* operands;
        std::vector<std::string> tokens;
    };
    // Quotes stay part of the token, which is how the accessors later tell a text from a name. An
    // empty string has no tokens at all, while a comma always has a token on both sides, even if
    // it is empty.
    const Case cases[] = {
        {"MAN500,X,=,0", {"MAN500", "X", "=", "0"}},
        {"TITLE,\"SECTION I -- VERBAL        (PG. 68-73)\"", {"TITLE", "\"SECTION I -- VERBAL        (PG. 68-73)\""}},
        {"DUMMY,\"Number correct: \",DUM3", {"DUMMY", "\"Number correct: \"", "DUM3"}},
        {"S,\"a,b\"", {"S", "\"a,b\""}},
        {"\"a\",\"b,c\",d", {"\"a\"", "\"b,c\"", "d"}},
        {"A,\"b,c,D", {"A", "\"b,c,D"}},  // an unmatched quote takes the rest
        {"", {}},
        {",A", {"", "A"}},
        {"A,,B", {"A", "", "B"}},
        {"A,", {"A", ""}},
        {" A , B", {" A ", " B"}},  // blanks are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        setOperands(c.operands);
        EXPECT_EQ(presentTokens(), c.tokens);
        // The place right after the last token must be absent, which also tells an empty last
        // token from none.
        EXPECT_FALSE(tokenPresent(static_cast<int>(c.tokens.size())));
    }
}

TEST(SetOperands, AbsentTokensAreEmptyAndZero) {
    kvtest::freshRunTime();
    setOperands("");
    EXPECT_FALSE(tokenPresent(0));
    EXPECT_EQ(tokenValue(0), 0);
    EXPECT_STREQ(tokenText(0), "");

    setOperands("0,1,2,3,4,5,6");
    EXPECT_TRUE(tokenPresent(6));
    EXPECT_FALSE(tokenPresent(7));
    EXPECT_EQ(tokenValue(7), 0);
    EXPECT_STREQ(tokenText(7), "");
    // Indexes outside the table count as absent, so callers may ask without checking the range
    // first.
    EXPECT_FALSE(tokenPresent(-1));
    EXPECT_FALSE(tokenPresent(kMaxTokens));
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(SetOperands, NothingOfThePreviousStatementSurvives) {
    kvtest::freshRunTime();
    setOperands("A,B,C,D");
    // One token after four: places 1 to 3 must be cleared, not just place 0 overwritten.
    setOperands("E");
    EXPECT_EQ(presentTokens(), std::vector<std::string>{"E"});
}

TEST(SetOperands, CutsALongStringAtItsLimit) {
    kvtest::freshRunTime();
    const std::string longToken(200, 'y');
    setOperands(longToken.c_str());
    EXPECT_EQ(std::string(tokenText(0)), std::string(155, 'y'));

    // A comma after the 155th character no longer separates anything.
    const std::string full = std::string(155, 'x') + ",B";
    setOperands(full.c_str());
    // The comma is character 156 and is cut off together with the B.
    EXPECT_EQ(presentTokens(), std::vector<std::string>{std::string(155, 'x')});

    // 153 characters, the comma and the B make exactly 155, so nothing is lost.
    const std::string justFits = std::string(153, 'x') + ",B";
    setOperands(justFits.c_str());
    EXPECT_EQ(presentTokens(), (std::vector<std::string>{std::string(153, 'x'), "B"}));
}

TEST(SetOperands, KeepsThirtyTokensAndIgnoresTheRest) {
    kvtest::freshRunTime();
    std::string operands;
    std::vector<std::string> first30;
    // The 36 numbers and their commas come to 97 characters, well under 155, so it is the token
    // limit that drops the last six.
    for (int i = 0; i < 36; ++i) {
        if (i > 0) operands += ',';
        operands += std::to_string(i);
        if (i < 30) first30.push_back(std::to_string(i));
    }
    setOperands(operands.c_str());
    EXPECT_EQ(presentTokens(), first30);
    // The thirtieth token ends at its own comma and does not take in the text of the ignored ones.
    EXPECT_STREQ(tokenText(29), "29");
    EXPECT_EQ(tokenValue(29), 29);

    // Exactly thirty tokens: the last one runs to the end of the string.
    setOperands("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,last");
    // The numbers 0 to 28 are 29 tokens, so "last" is the thirtieth and has no comma after it.
    EXPECT_STREQ(tokenText(29), "last");
}

TEST(TokenValue, ConvertsNumbersAndReadsVariables) {
    kvtest::freshRunTime();
    declareVariables();
    struct Case {
        const char* operands;
        int token;
        std::int32_t value;
    };
    // Digits are read up to the first other character, and the result keeps its low 32 bits:
    // 4294967301 is 2^32 + 5 and gives 5. The literal with \xC8 is split in two because a hex
    // escape would otherwise take the 5 as another digit.
    const Case cases[] = {
        {"-32000", 0, -32000},
        {"12AB", 0, 12},
        {" 12", 0, 12},
        {"\t12", 0, 12},
        {"+7", 0, 7},
        {"--5", 0, 0},  // one sign at most
        {"+-5", 0, 0},
        {"- 5", 0, 0},
        {"************", 0, 0},
        {"\"5\"", 0, 0},  // a quoted text counts as a number without digits
        {",1", 0, 0},     // an empty token
        {"\xC8"
         "5",
         0, 0},
        {"2147483647", 0, 2147483647},
        {"2147483648", 0, INT32_MIN},  // wraps
        {"4294967301", 0, 5},
        {"X", 0, 77},
        {"X[0]", 0, 77},
        {"MAN500,X,=,0", 1, 77},
        {"MAN500,X,=,0", 3, 0},
        {"S", 0, 0},  // a string variable has no numeric value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        setOperands(c.operands);
        EXPECT_EQ(tokenValue(c.token), c.value);
    }
    // Reading the string variable S as a number gives 0 without a message, because the name itself
    // is declared.
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(TokenValue, ReadsTheVariableAgainOnEveryCall) {
    kvtest::freshRunTime();
    declareVariables();
    setOperands("X");
    EXPECT_EQ(tokenValue(0), 77);
    setNumber("X", -3);
    // setOperands was not called again, so the token keeps the variable's name and the value is
    // looked up at the time of the call.
    EXPECT_EQ(tokenValue(0), -3);
}

TEST(TokenValue, UndeclaredVariableGivesZeroAfterTheMessage) {
    kvtest::freshRunTime();
    setOperands("NOPE");
    EXPECT_EQ(tokenValue(0), 0);
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, NOPE VARIABLE NOT FOUND\n");
}

TEST(TokenString, QuotedTextsAndStringVariables) {
    kvtest::freshRunTime();
    declareVariables();
    struct Case {
        const char* operands;
        int token;
        std::size_t size;
        const char* text;
    };
    // The size includes the terminator, so 4 leaves room for "abc" and 1 for nothing but the empty
    // text. Token 4 of "S,T" does not exist, so no name is looked up and no message appears.
    const Case cases[] = {
        {"TITLE,\"SECTION I -- VERBAL        (PG. 68-73)\"", 1, 255, "SECTION I -- VERBAL        (PG. 68-73)"},
        {"DUMMY,\"Number correct: \",DUM3", 1, 255, "Number correct: "},
        {"\"a,b\"", 0, 255, "a,b"},
        {"\"\"", 0, 255, ""},
        {"\"", 0, 255, ""},
        {"\"abc", 0, 255, "ab"},  // the last character is taken for the closing quote
        {"S", 0, 255, "hello"},
        {"S[0]", 0, 255, "hello"},
        {"X", 0, 255, ""},    // a numeric variable has no text
        {"S,T", 4, 255, ""},  // absent token
        {"\"abcdef\"", 0, 4, "abc"},
        {"S", 0, 3, "he"},
        {"S", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        setOperands(c.operands);
        char destination[255];
        // The filler makes sure that the terminator found by the comparison was written by
        // tokenString and was not a zero already there.
        std::memset(destination, '#', sizeof destination);
        tokenString(c.token, destination, c.size);
        EXPECT_STREQ(destination, c.text);
    }
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(TokenString, ATokenStartingWithADigitIsAName) {
    kvtest::freshRunTime();
    DCLSTR(100, 2000, "5,7UP");
    setText("7UP", "fizz");
    setOperands("7UP");
    char text[16];
    tokenString(0, text, sizeof text);
    EXPECT_STREQ(text, "fizz");
    EXPECT_EQ(tokenValue(0), 7);  // while the numeric accessor reads a number

    // Without quotes, 12 is not a text but a name to look up, and an undeclared one.
    setOperands("12");
    tokenString(0, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, 12 VARIABLE NOT FOUND\n");
}

TEST(TokenString, UndeclaredVariableGivesEmptyTextAfterTheMessage) {
    kvtest::freshRunTime();
    setOperands("NOPE");
    // The old content shows that a failed lookup still overwrites the destination with an empty
    // text.
    char text[8] = "junk";
    tokenString(0, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, NOPE VARIABLE NOT FOUND\n");
}

}  // namespace
