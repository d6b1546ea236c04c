// IFTEST: comparisons of numbers and texts joined by & and |, strictly left to
// right, with or without the course's label in front.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/condition.h"
#include "engine/symbols.h"
#include "support/test_support.h"

using namespace kv;

namespace {

void setNumber(const char* name, std::int32_t value) { setNumericValue(findSymbol(name), value); }
// Copies with no bounds check, so the text must fit the declared size. The longest one used here,
// 100 characters, just fills S.
void setText(const char* name, const std::string& text) { std::strcpy(stringSlot(findSymbol(name)), text.c_str()); }

struct Case {
    std::string operands;
    int result;
};

// Gives every test a fresh run time with the same variables, so values set in one test cannot
// reach another.
class Iftest : public ::testing::Test {
  protected:
    void SetUp() override {
        kvtest::freshRunTime();
        DCLNUM(100, "-32000,32000,X,SECT,ITEM,INTANS,QUEST,REMAIN,BEEPED,N");
        // NULL is an ordinary string variable that no test fills; it serves as the empty text to
        // compare with. The size of 100 leaves room for texts longer than the 79 characters
        // compared.
        DCLSTR(100, 2000, "100,S,NULL,L");
        // Also empties the output, so that later checks see just what the test itself printed.
        ASSERT_EQ(kvtest::takeOutput(), "");
    }

    // Evaluates each case in the given mode with the variables as they stand, then checks once
    // that none of them printed anything.
    void expectAll(int mode, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.operands);
            EXPECT_EQ(IFTEST(mode, c.operands.c_str()), c.result);
        }
        EXPECT_EQ(kvtest::takeOutput(), "");
    }
};

// Outside mode 2 the first operand is dropped unread, even when it looks like a number. "1,2,!=,3"
// is then 2 != 3, which is true; in mode 2 it starts with 1 and finds "2" where the operator
// belongs, which is false.
TEST_F(Iftest, LabelIsSkippedInEveryModeButTwo) {
    setNumber("X", 0);
    EXPECT_EQ(IFTEST(0, "MAN500,X,=,0"), 1);
    EXPECT_EQ(IFTEST(1, "MAN500,X,=,0"), 1);
    setNumber("X", 2);
    EXPECT_EQ(IFTEST(0, "MAN500,X,=,0"), 0);

    for (int mode : {0, 1, 3, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(IFTEST(mode, "1,2,!=,3"), 1);
    }
    EXPECT_EQ(IFTEST(2, "1,2,!=,3"), 0);  // "2" is no operator
    EXPECT_EQ(IFTEST(2, "2,=,2"), 1);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

// The pair of extremes rules out comparing by 32-bit subtraction: 2147483647 minus -2147483648
// wraps to -1 and would make the larger number look smaller. Numbers compare by value, so 05
// equals 5.
TEST_F(Iftest, ComparesNumbersSigned) {
    expectAll(2, {
                     {"3,=,3", 1},
                     {"3,=,4", 0},
                     {"4,>,3", 1},
                     {"3,>,3", 0},
                     {"3,<,4", 1},
                     {"4,<,3", 0},
                     {"3,>=,3", 1},
                     {"2,>=,3", 0},
                     {"3,<=,3", 1},
                     {"4,<=,3", 0},
                     {"3,!=,4", 1},
                     {"3,!=,3", 0},
                     {"-5,<,3", 1},
                     {"2147483647,>,-2147483648", 1},
                     {"5,=,05", 1},
                 });
}

// Byte C8 is 200 unsigned, above "z" at 122, but would be -56 as a signed char and sort below it.
// "10" is under "9" because the first characters decide. A comma inside quotes belongs to the text
// and does not end the operand.
TEST_F(Iftest, ComparesTextsByUnsignedBytes) {
    expectAll(2, {
                     {"\"AB\",<,\"ABC\"", 1},  // a prefix is the smaller
                     {"\"ABC\",>,\"AB\"", 1},
                     {"\"a\",>,\"B\"", 1},
                     {"\"a\",=,\"A\"", 0},  // case matters
                     {"\"\xC8\",>,\"z\"", 1},
                     {"\" \",!=,\"\"", 1},
                     {"\"B\",>=,\"B\"", 1},
                     {"\"A\",<=,\"B\"", 1},
                     {"\"B\",<=,\"A\"", 0},
                     {"\"10\",<,\"9\"", 1},  // texts, not numbers
                     {"\"a,b\",=,\"a,b\"", 1},
                 });
}

// The range condition is true outside A to E: "C" fails both halves, "Z" passes the second, and
// the empty text passes the first because it sorts before "A". A single blank differs from the
// empty text, so blanks are not trimmed.
TEST_F(Iftest, StringVariablesCompareTheirTexts) {
    const char* range = "S,<,\"A\",|,S,>,\"E\"";
    setText("S", "C");
    EXPECT_EQ(IFTEST(2, range), 0);
    setText("S", "Z");
    EXPECT_EQ(IFTEST(2, range), 1);
    setText("S", "");
    EXPECT_EQ(IFTEST(2, range), 1);

    EXPECT_EQ(IFTEST(2, "S,=,NULL"), 1);
    EXPECT_EQ(IFTEST(2, "S,=,\" \""), 0);
    setText("S", " ");
    EXPECT_EQ(IFTEST(2, "S,=,\" \""), 1);
    EXPECT_EQ(IFTEST(2, "S,=,NULL"), 0);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(Iftest, NumericVariablesCompareTheirValues) {
    setNumber("INTANS", 3);
    setNumber("X", 5);
    EXPECT_EQ(IFTEST(2, "INTANS,<,X"), 1);
    EXPECT_EQ(IFTEST(2, "X,<,INTANS"), 0);
    setNumber("QUEST", 22);
    EXPECT_EQ(IFTEST(2, "QUEST,>=,22"), 1);
    setNumber("QUEST", 21);
    EXPECT_EQ(IFTEST(2, "QUEST,>=,22"), 0);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

// With SECT 1 and ITEM 25 the first three conditions join to 0, and the last one then makes the
// whole 1. Grouped from the right, the false SECT condition would be joined last and give 0.
TEST_F(Iftest, CombinesLeftToRightWithoutPrecedence) {
    const char* sections = "SECT,=,3,&,ITEM,>,7,&,ITEM,<,11,|,ITEM,>,22";
    setNumber("SECT", 1);
    setNumber("ITEM", 25);
    EXPECT_EQ(IFTEST(2, sections), 1);
    setNumber("SECT", 3);
    setNumber("ITEM", 12);
    EXPECT_EQ(IFTEST(2, sections), 0);
    setNumber("ITEM", 9);
    EXPECT_EQ(IFTEST(2, sections), 1);

    const char* clock = "REMAIN,<=,5,&,BEEPED,=,0,|,REMAIN,=,0";
    setNumber("REMAIN", 0);
    for (int beeped : {0, 1}) {
        SCOPED_TRACE(beeped);
        setNumber("BEEPED", beeped);
        EXPECT_EQ(IFTEST(2, clock), 1);
    }
    // BEEPED is still 1 from the loop, so (1 and 0) or 0 gives 0.
    setNumber("REMAIN", 4);
    EXPECT_EQ(IFTEST(2, clock), 0);

    expectAll(2, {
                     {"1,=,1,|,1,=,2,&,1,=,2", 0},  // ((1 or 0) and 0)
                     {"1,=,2,&,1,=,2,|,1,=,1", 1},
                     {"1,=,2,||,1,=,1", 1},   // the connector's first character
                     {"1,=,1,and,1,=,2", 0},  // anything but | joins with and
                     {"1,=,2,+,1,=,1", 0},
                 });
    // Just one operand is dropped as the label; the conditions after the connector are read as
    // usual.
    EXPECT_EQ(IFTEST(0, "LBL,1,=,2,|,1,=,1"), 1);
}

// The first condition already settles a chain of | connectors, yet the later ones are still looked
// up. There is no short circuit, and the error lines for undeclared names depend on that.
TEST_F(Iftest, EvaluatesEveryCondition) {
    EXPECT_EQ(IFTEST(2, "1,=,1,|,MISSNG,=,0,|,OTHER,=,0"), 1);
    EXPECT_EQ(kvtest::takeOutput(),
              " ERROR, MISSNG VARIABLE NOT FOUND\n"
              " ERROR, OTHER VARIABLE NOT FOUND\n");
}

// A missing right operand makes the condition false instead of standing for 0 or the empty text,
// so "0,=" is not 0 = 0. An unknown operator still uses up its three operands, which lets the
// chain go on: "1,==,1,|,1,=,1" is 0 or 1, hence 1.
TEST_F(Iftest, IncompleteOrUnknownConditionsCountFalse) {
    expectAll(2, {
                     {"", 0},
                     {"1,==,1", 0},
                     {"1,=>,1", 0},
                     {"1,<>,2", 0},
                     {"1, =,1", 0},  // the whole token is the operator
                     {"1,==,1,|,1,=,1", 1},
                     {"0,=", 0},
                     {"0", 0},
                     {"S,=", 0},
                     {"1,=,1,|,2", 1},
                     {"1,=,1,&,0,=", 0},
                 });
    // Once the label is dropped there is no condition left, and that counts as false too.
    EXPECT_EQ(IFTEST(0, "MAN500"), 0);
    EXPECT_EQ(IFTEST(1, "MAN500,"), 0);
}

// The right operand is converted to the kind of the left one. S holds "5", so 05 on its right is
// the text "05" and differs. X holds 12, so "9" on its right becomes 9 and is smaller, though as
// texts "12" would sort before "9". Reading a number stops at the first character that does not
// fit, so "12abc" is 12.
TEST_F(Iftest, LeftOperandDecidesTheKindOfComparison) {
    setText("S", "5");
    setNumber("X", 12);
    setNumber("N", -45);
    expectAll(2, {
                     {"S,=,5", 1},  // a number compares as written
                     {"S,=,05", 0},
                     {"S,<,10", 0},      // "5" is above "10" as text
                     {"X,=,\"12\"", 1},  // a text compares as the number it spells
                     {"X,=,\"12abc\"", 1},
                     {"X,>,\"9\"", 1},
                     {"\"12\",=,12", 1},
                     {"\"12\",=,012", 0},
                     {"12,=,\"012\"", 1},
                 });
    setText("S", "-45");
    EXPECT_EQ(IFTEST(2, "S,=,N"), 1);  // a numeric variable as its decimal text
    setText("L", "12");
    EXPECT_EQ(IFTEST(2, "X,=,L"), 1);
    EXPECT_EQ(IFTEST(2, "12,=,L"), 1);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

// Both sides are cut to 79 characters before comparing, whether they are variables or quoted
// texts. The 100 letters of S therefore equal 79 of them, and the longer text does not count as
// greater.
TEST_F(Iftest, ComparesAtMostSeventyNineCharacters) {
    setText("S", std::string(100, 'a'));
    const std::string cases[] = {
        "S,=,\"" + std::string(79, 'a') + "\"",
        "S,=,\"" + std::string(80, 'a') + "\"",
        "\"" + std::string(80, 'a') + "\",=,S",
    };
    for (const std::string& operands : cases) {
        SCOPED_TRACE(operands);
        EXPECT_EQ(IFTEST(2, operands.c_str()), 1);
    }
    EXPECT_EQ(IFTEST(2, ("S,>,\"" + std::string(79, 'a') + "\"").c_str()), 0);

    // The "b" is the 90th character, past the limit, so the texts count as equal from either side.
    setText("L", std::string(89, 'a') + "b" + std::string(10, 'a'));
    EXPECT_EQ(IFTEST(2, "S,=,L"), 1);
    EXPECT_EQ(IFTEST(2, "L,=,S"), 1);
    // Here the "b" is the 79th character, the last one compared, so it still decides.
    setText("L", std::string(78, 'a') + "b");
    EXPECT_EQ(IFTEST(2, "S,<,L"), 1);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

}  // namespace
