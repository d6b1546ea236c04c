// String commands: SETSTR joins items, SUBSTR copies positions of one slot
// into another, OVLSTR writes characters into a slot at a position.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/strings.h"
#include "engine/symbols.h"
#include "support/test_support.h"

using namespace kv;

namespace {

void setNumber(const char* name, std::int32_t value) { setNumericValue(findSymbol(name), value); }
std::string textOf(const char* name) { return stringText(findSymbol(name)); }

// Every byte of the variable's slot, NULs included.
std::string slotOf(const char* name) {
    const int index = findSymbol(name);
    return std::string(stringSlot(index), static_cast<std::size_t>(stringCapacity(index) + 1));
}

// Writes bytes at the start of a slot, NULs included.
void fillSlot(const char* name, const std::string& bytes) {
    std::memcpy(stringSlot(findSymbol(name)), bytes.data(), bytes.size());
}

// PREV, FOUR and NEXT are neighbours in the pool, in that order.
class StringCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        kvtest::freshRunTime();
        DCLSTR(100, 2000, "4,PREV,FOUR,NEXT");
        DCLSTR(100, 2000, "1,MODE");
        DCLSTR(100, 2000, "10,S,T,U");
        DCLSTR(100, 2000, "200,RESPAR,TEMPAR");
        DCLSTR(100, 2000, "2,P[2]");
        DCLNUM(100, "-32000,32000,ITEM,N");
        ASSERT_EQ(kvtest::takeOutput(), "");
    }
};

TEST_F(StringCommands, SetstrJoinsItems) {
    SETSTR("MODE,\"P\"");
    EXPECT_EQ(textOf("MODE"), "P");

    fillSlot("T", std::string("cd\0", 3));
    SETSTR("S,\"ab\",T,\".\",U");
    EXPECT_EQ(textOf("S"), "abcd.");

    SETSTR("S,\"xy\"");  // a shorter text ends with its own NUL
    EXPECT_EQ(textOf("S"), "xy");

    SETSTR("S");
    EXPECT_EQ(textOf("S"), "");

    SETSTR("FOUR,\"ab\",\"cd\"");  // exactly the maximum
    EXPECT_EQ(textOf("FOUR"), "abcd");
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(StringCommands, SetstrKeepsTheItemsThatFitted) {
    struct Case {
        const char* operands;
        const char* text;
    };
    const Case cases[] = {
        {"FOUR,\"abc\",\"de\"", "abc"},
        {"FOUR,\"abc\",\"defg\",\"x\"", "abc"},  // nothing is taken after the refused item
        {"FOUR,\"abcde\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        fillSlot("FOUR", std::string("zz\0", 3));
        SETSTR(c.operands);
        EXPECT_EQ(kvtest::takeOutput(), "\nSETSTR ERROR, Exceeds maximum length, FOUR");
        EXPECT_EQ(textOf("FOUR"), c.text);
    }
    SETSTR("P[1],\"abc\"");  // the target as written
    EXPECT_EQ(kvtest::takeOutput(), "\nSETSTR ERROR, Exceeds maximum length, P[1]");
}

TEST_F(StringCommands, SetstrItemNamingTheTargetReadsItsOldText) {
    fillSlot("S", std::string("ab\0", 3));
    SETSTR("S,\"x\",S");
    EXPECT_EQ(textOf("S"), "xab");
    SETSTR("S,S,S");
    EXPECT_EQ(textOf("S"), "xabxab");
}

TEST_F(StringCommands, SetstrSkipsAnUndeclaredItem) {
    SETSTR("S,\"a\",MISSNG,\"b\"");
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, MISSNG VARIABLE NOT FOUND\n");
    EXPECT_EQ(textOf("S"), "ab");
}

TEST_F(StringCommands, SubstrCopiesAPositionRange) {
    fillSlot("TEMPAR", std::string("ABCDEFGH\0", 9));
    setNumber("ITEM", 5);
    struct Case {
        const char* operands;
        const char* text;
    };
    const Case cases[] = {
        {"S,TEMPAR,ITEM,ITEM", "E"},    {"S,TEMPAR,2,4", "BCD"},
        {"S,TEMPAR,6,10", "FGH"},        // the source's text ends first
        {"S,TEMPAR,1,10", "ABCDEFGH"},   // a range of exactly the maximum
        {"S,TEMPAR,65538,65539", "BC"},  // positions are 16-bit
        {"S,TEMPAR,0,3", ""},            // position 0 lies outside the slot
        {"S,TEMPAR,-5,3", ""},          {"S,TEMPAR,201,205", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        fillSlot("S", std::string("old\0", 4));
        SUBSTR(c.operands);
        EXPECT_EQ(textOf("S"), c.text);
    }
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(StringCommands, SubstrClearsTheRangeAfterWhatItCopied) {
    fillSlot("S", "abcdefghij");
    fillSlot("T", std::string("ABC\0", 4));
    SUBSTR("S,T,1,7");
    EXPECT_EQ(slotOf("S"), std::string("ABC\0\0\0\0\0ij\0", 11));
}

TEST_F(StringCommands, SubstrReadsPastANul) {
    fillSlot("T", std::string("AB\0\0XYZ\0", 8));
    SUBSTR("S,T,5,7");
    EXPECT_EQ(textOf("S"), "XYZ");
    SUBSTR("S,T,1,7");
    EXPECT_EQ(textOf("S"), "AB");
}

TEST_F(StringCommands, SubstrStaysInsideTheSourceSlot) {
    fillSlot("FOUR", std::string("abcd\0", 5));
    fillSlot("NEXT", std::string("zzzz\0", 5));
    SUBSTR("S,FOUR,4,8");
    EXPECT_EQ(textOf("S"), "d");
    SUBSTR("S,FOUR,7,9");  // would be NEXT's bytes
    EXPECT_EQ(textOf("S"), "");
}

TEST_F(StringCommands, SubstrFromTheTargetItself) {
    fillSlot("S", std::string("abcdef\0", 7));
    SUBSTR("S,S,3,5");
    EXPECT_EQ(textOf("S"), "cde");
}

TEST_F(StringCommands, SubstrRefusesABadRangeAndKeepsTheTarget) {
    fillSlot("TEMPAR", std::string("ABCDEFGHIJKL\0", 13));
    struct Case {
        const char* operands;
        const char* message;
    };
    const Case cases[] = {
        {"S,TEMPAR,5,4", "\nSUBSTR ERROR, End position < Start position, S"},
        {"S,TEMPAR,5,2", "\nSUBSTR ERROR, End position < Start position, S"},
        {"S,TEMPAR,1,11", "\nSUBSTR ERROR, Exceeds maximum length, S"},
        {"S,TEMPAR,2,12", "\nSUBSTR ERROR, Exceeds maximum length, S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        fillSlot("S", std::string("keep\0", 5));
        SUBSTR(c.operands);
        EXPECT_EQ(kvtest::takeOutput(), c.message);
        EXPECT_EQ(textOf("S"), "keep");
    }
}

TEST_F(StringCommands, OvlstrWritesCharactersWithoutANul) {
    // The answer sheet's use: a fresh record written at a section's positions.
    const std::string blanks(38, ' ');
    OVLSTR(("RESPAR,\"" + blanks + "\",31").c_str());
    EXPECT_EQ(textOf("RESPAR"), "");
    SUBSTR("TEMPAR,RESPAR,31,68");
    EXPECT_EQ(textOf("TEMPAR"), blanks);

    fillSlot("S", std::string("abcde\0", 6));
    OVLSTR("S,\"X\",3");
    EXPECT_EQ(textOf("S"), "abXde");
    OVLSTR("S,\"YZ\",4");
    EXPECT_EQ(textOf("S"), "abXYZ");

    fillSlot("S", std::string("abcde\0gh\0", 9));
    OVLSTR("S,\"X\",6");
    EXPECT_EQ(textOf("S"), "abcdeXgh");

    fillSlot("T", std::string("Q\0", 2));
    setNumber("ITEM", 2);
    OVLSTR("S,T,ITEM,junk,MISSNG");  // tokens after the third are not read
    EXPECT_EQ(textOf("S"), "aQcdeXgh");
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(StringCommands, OvlstrStaysInsideTheTargetSlot) {
    fillSlot("PREV", std::string("pppp\0", 5));
    fillSlot("NEXT", std::string("nnnn\0", 5));
    OVLSTR("FOUR,\"abcdef\",1");
    EXPECT_EQ(slotOf("FOUR"), std::string("abcd\0", 5));
    OVLSTR("FOUR,\"xyz\",3");
    EXPECT_EQ(slotOf("FOUR"), std::string("abxy\0", 5));
    OVLSTR("FOUR,\"xyz\",0");
    EXPECT_EQ(slotOf("FOUR"), std::string("yzxy\0", 5));
    OVLSTR("FOUR,\"xyz\",-20");
    EXPECT_EQ(slotOf("FOUR"), std::string("yzxy\0", 5));
    EXPECT_EQ(slotOf("PREV"), std::string("pppp\0", 5));
    EXPECT_EQ(slotOf("NEXT"), std::string("nnnn\0", 5));
    EXPECT_EQ(kvtest::takeOutput(), "");
}

// A statement whose target is not declared still reads every other operand,
// so each undeclared name it was given is reported, in operand order, before
// it gives up; the variables it would have read or changed stay as they were.
TEST_F(StringCommands, EveryUndeclaredNameIsReportedBeforeTheCommandGivesUp) {
    const std::string nope = " ERROR, NOPE VARIABLE NOT FOUND\n";
    const std::string missng = " ERROR, MISSNG VARIABLE NOT FOUND\n";
    const std::string other = " ERROR, OTHER VARIABLE NOT FOUND\n";
    struct Case {
        void (*command)(const char*);
        const char* operands;
        std::string output;
    };
    const Case cases[] = {
        {SETSTR, "NOPE,MISSNG", nope + missng},
        {SETSTR, "NOPE,\"x\",MISSNG,S,OTHER", nope + missng + other},
        {SUBSTR, "NOPE,S,5,4", nope},
        {SUBSTR, "NOPE,S,1,50", nope},
        {SUBSTR, "NOPE,MISSNG,1,2", nope + missng},
        {SUBSTR, "NOPE,S,MISSNG,OTHER", nope + missng + other},
        {OVLSTR, "NOPE,MISSNG,1", nope + missng},
        {OVLSTR, "NOPE,\"x\",MISSNG", nope + missng},
        {OVLSTR, "NOPE,MISSNG,OTHER", nope + missng + other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        fillSlot("S", "abc");
        c.command(c.operands);
        EXPECT_EQ(kvtest::takeOutput(), c.output);
        EXPECT_EQ(std::string(stringSlot(findSymbol("S")), 3), "abc");
    }
}

}  // namespace
