// Numeric commands: COMPUT's postfix expressions on the Long Stack with the
// range check, and the unchecked SETNUM, INCNUM, DECNUM, STRNUM and NUMSTR.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/numeric.h"
#include "engine/symbols.h"
#include "support/test_support.h"

using namespace kv;

namespace {

std::int32_t valueOf(const char* name) { return numericValue(findSymbol(name)); }
void setNumber(const char* name, std::int32_t value) { setNumericValue(findSymbol(name), value); }
std::string textOf(const char* name) { return stringText(findSymbol(name)); }
void setText(const char* name, const char* text) { std::strcpy(stringSlot(findSymbol(name)), text); }

// The course's usual variables (range -32000..32000), BIG over the full 32-bit
// range, and string variables of 10 (S, T), 12 (W) and 3 (SHORT) characters.
void declareVariables() {
    DCLNUM(100, "-32000,32000,X,Y,FRANUM,REMAIN,CIRCOL,INTANS,ITEM,JUMP,QUEST,A[3],N");
    DCLNUM(100, "-2147483648,2147483647,BIG");
    DCLSTR(100, 2000, "10,S,T");
    DCLSTR(100, 2000, "12,W");
    DCLSTR(100, 2000, "3,SHORT");
    ASSERT_EQ(kvtest::takeOutput(), "");
}

TEST(Comput, EvaluatesPostfixExpressions) {
    struct Case {
        const char* operands;
        const char* target;
        std::int32_t result;
    };
    const Case cases[] = {
        {"FRANUM,FRANUM,4,+", "FRANUM", 254},
        {"REMAIN,1800,X,100,/,-,60,/,1,+", "REMAIN", 28},
        {"Y,CIRCOL,INTANS,1,-,32,*,+", "Y", 74},
        {"Y,0,7,-,2,/", "Y", -3},  // the quotient is truncated toward zero
        {"Y,0,7,-,2,%", "Y", -1},  // the remainder has the sign of the dividend
        {"Y,7,0,2,-,%", "Y", 1},
        {"Y,1,2,3", "Y", 3},  // the top of the stack
        {"Y,12AB,1,+", "Y", 13},
        {"Y,A[1],2,*", "Y", 42},
        {"Y,A[N],2,*", "Y", 44},
        {"Y,7,3,-x", "Y", 4},  // the first character alone decides
        {"Y,-5", "Y", 0},      // an operator, not a negative number
        {"Y,5,-", "Y", -5},    // an empty stack pops 0
        {"Y,+", "Y", 0},
        {"Y", "Y", 0},        // an empty expression
        {"Y,S,1,+", "Y", 1},  // a string variable counts 0
        {"A[2],5,5,*", "A[2]", 25},
        {"BIG,2147483647,1,+", "BIG", INT32_MIN},  // arithmetic wraps
        {"BIG,0,2147483647,-,1,-,1,-", "BIG", INT32_MAX},
        {"BIG,65536,65537,*", "BIG", 65536},  // the low 32 bits of the product
        {"BIG,0,2147483647,-,1,-,0,1,-,/", "BIG", INT32_MIN},
        {"BIG,0,2147483647,-,1,-,0,1,-,%", "BIG", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        kvtest::freshRunTime();
        declareVariables();
        setNumber("FRANUM", 250);
        setNumber("X", 12345);
        setNumber("CIRCOL", 10);
        setNumber("INTANS", 3);
        setNumber("A[1]", 21);
        setNumber("A[2]", 22);
        setNumber("N", 2);
        setNumber("Y", 9);
        setNumber("BIG", 9);
        setText("S", "5");
        COMPUT(c.operands);
        EXPECT_EQ(valueOf(c.target), c.result);
        EXPECT_EQ(kvtest::takeOutput(), "");
    }
}

TEST(Comput, ResultOutsideTheRangeLeavesTheTarget) {
    kvtest::freshRunTime();
    declareVariables();
    setNumber("X", 7);
    COMPUT("X,32000,1,+");
    EXPECT_EQ(kvtest::takeOutput(), "\nCOMPUT ERROR, illegal value, X =32001");
    EXPECT_EQ(valueOf("X"), 7);

    COMPUT("X,0,32001,-");
    EXPECT_EQ(kvtest::takeOutput(), "\nCOMPUT ERROR, illegal value, X =-32001");
    EXPECT_EQ(valueOf("X"), 7);

    setNumber("N", 1);
    COMPUT("A[N],40000");  // the target as written, subscript included
    EXPECT_EQ(kvtest::takeOutput(), "\nCOMPUT ERROR, illegal value, A[N] =40000");
    EXPECT_EQ(valueOf("A[1]"), 0);

    COMPUT("X,32000");
    EXPECT_EQ(valueOf("X"), 32000);
    COMPUT("X,0,32000,-");
    EXPECT_EQ(valueOf("X"), -32000);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(Comput, LongStackOverflowEmptiesTheStack) {
    kvtest::freshRunTime();
    declareVariables();
    COMPUT("Y,1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(kvtest::takeOutput(), "");
    EXPECT_EQ(valueOf("Y"), 10);

    setNumber("Y", 9);
    COMPUT("Y,1,2,3,4,5,6,7,8,9,10,11");  // the eleventh is dropped with the rest
    EXPECT_EQ(kvtest::takeOutput(), "\nERROR, Long Stack Overflow has occurred");
    EXPECT_EQ(valueOf("Y"), 0);

    COMPUT("Y,1,2,3,4,5,6,7,8,9,10,11,12,5,+");  // and evaluation goes on after it
    EXPECT_EQ(kvtest::takeOutput(), "\nERROR, Long Stack Overflow has occurred");
    EXPECT_EQ(valueOf("Y"), 17);
}

TEST(Comput, StartsWithAnEmptyStack) {
    kvtest::freshRunTime();
    declareVariables();
    COMPUT("Y,1,2,3,4,5,6,7,8,9,10");
    COMPUT("X,+");
    EXPECT_EQ(valueOf("X"), 0);
    COMPUT("Y,1,2,3,4,5,6,7,8,9,10");
    COMPUT("X,1");
    EXPECT_EQ(valueOf("X"), 1);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(Comput, DivisionByZeroEndsTheStatement) {
    kvtest::freshRunTime();
    declareVariables();
    setNumber("X", 7);
    COMPUT("X,5,0,/");
    EXPECT_EQ(kvtest::takeOutput(), "\nCOMPUT ERROR, division by zero, X");
    EXPECT_EQ(valueOf("X"), 7);

    COMPUT("X,5,Y,%");
    EXPECT_EQ(kvtest::takeOutput(), "\nCOMPUT ERROR, division by zero, X");
    EXPECT_EQ(valueOf("X"), 7);

    // Nothing after the division runs: no overflow, no range check.
    COMPUT("A[N],5,0,/,1,2,3,4,5,6,7,8,9,10,11,99999");
    EXPECT_EQ(kvtest::takeOutput(), "\nCOMPUT ERROR, division by zero, A[N]");
}

TEST(Comput, StringTargetIsLeftAlone) {
    kvtest::freshRunTime();
    declareVariables();
    setText("S", "abc");
    COMPUT("S,5");
    EXPECT_EQ(textOf("S"), "abc");
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(Comput, UndeclaredItemCountsZero) {
    kvtest::freshRunTime();
    declareVariables();
    COMPUT("Y,MISSNG,1,+");
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, MISSNG VARIABLE NOT FOUND\n");
    EXPECT_EQ(valueOf("Y"), 1);
}

// COMPUT gives up on an undeclared target, a string target or a division by
// zero, but only after every name among its items has been looked up: each
// undeclared one prints its line, in item order.
TEST(Comput, EveryUndeclaredNameIsReportedBeforeTheStatementGivesUp) {
    const std::string zz = " ERROR, ZZ VARIABLE NOT FOUND\n";
    const std::string yy = " ERROR, YY VARIABLE NOT FOUND\n";
    const std::string ww = " ERROR, WW VARIABLE NOT FOUND\n";
    struct Case {
        const char* operands;
        std::string output;
    };
    const Case cases[] = {
        {"ZZ,YY,1,+", zz + yy},
        {"ZZ,1,0,/", zz},  // nothing is computed for a target that is not there
        {"ZZ,YY,X,WW,*,+", zz + yy + ww},
        {"ZZ,A[YY],2,*", zz + yy},
        {"S,YY,WW,+", yy + ww},
        {"X,1,0,/,YY,+", "\nCOMPUT ERROR, division by zero, X" + yy},
        {"X,YY,0,%,WW,+", yy + "\nCOMPUT ERROR, division by zero, X" + ww},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operands);
        kvtest::freshRunTime();
        declareVariables();
        setNumber("X", 7);
        COMPUT(c.operands);
        EXPECT_EQ(kvtest::takeOutput(), c.output);
        EXPECT_EQ(valueOf("X"), 7);
    }
}

TEST(Setnum, AssignsOneValueToEveryVariable) {
    kvtest::freshRunTime();
    declareVariables();
    setNumber("ITEM", 5);
    setNumber("JUMP", 6);
    SETNUM("0,ITEM,JUMP");
    EXPECT_EQ(valueOf("ITEM"), 0);
    EXPECT_EQ(valueOf("JUMP"), 0);

    setNumber("X", 4);
    SETNUM("X,A[0],A[2],X");
    EXPECT_EQ(valueOf("A[0]"), 4);
    EXPECT_EQ(valueOf("A[2]"), 4);
    EXPECT_EQ(valueOf("X"), 4);

    SETNUM("99999,X");  // no range check
    EXPECT_EQ(valueOf("X"), 99999);
    EXPECT_EQ(kvtest::takeOutput(), "");

    setText("S", "abc");
    SETNUM("3,S,NOPE,Y");  // a string or an undeclared name is skipped
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, NOPE VARIABLE NOT FOUND\n");
    EXPECT_EQ(textOf("S"), "abc");
    EXPECT_EQ(valueOf("Y"), 3);
}

TEST(IncnumDecnum, CountWithoutRangeCheckAndWrap) {
    kvtest::freshRunTime();
    declareVariables();
    setNumber("ITEM", 3);
    setNumber("QUEST", 32000);
    INCNUM("ITEM,QUEST");
    EXPECT_EQ(valueOf("ITEM"), 4);
    EXPECT_EQ(valueOf("QUEST"), 32001);

    INCNUM("X,X,A[1]");
    EXPECT_EQ(valueOf("X"), 2);
    EXPECT_EQ(valueOf("A[1]"), 1);

    DECNUM("ITEM,Y");
    EXPECT_EQ(valueOf("ITEM"), 3);
    EXPECT_EQ(valueOf("Y"), -1);

    setNumber("BIG", INT32_MAX);
    INCNUM("BIG");
    EXPECT_EQ(valueOf("BIG"), INT32_MIN);
    DECNUM("BIG");
    EXPECT_EQ(valueOf("BIG"), INT32_MAX);
    EXPECT_EQ(kvtest::takeOutput(), "");

    INCNUM("NOPE,X");
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, NOPE VARIABLE NOT FOUND\n");
    EXPECT_EQ(valueOf("X"), 3);
}

TEST(Strnum, ReadsTheNumberWrittenInTheText) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"  12", 12}, {"", 0}, {"7A", 7}, {"-45", -45}, {"\t+8", 8}, {"x5", 0}, {"2147483648", INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kvtest::freshRunTime();
        declareVariables();
        setNumber("BIG", 99);
        setText("S", c.text);
        STRNUM("BIG,S");
        EXPECT_EQ(valueOf("BIG"), c.value);
        EXPECT_EQ(kvtest::takeOutput(), "");
    }

    kvtest::freshRunTime();
    declareVariables();
    setText("T", "40000");
    STRNUM("A[1],T");  // no range check
    EXPECT_EQ(valueOf("A[1]"), 40000);
}

TEST(Numstr, WritesTheValueInDecimal) {
    struct Case {
        std::int32_t value;
        const char* target;
        const char* text;
    };
    const Case cases[] = {
        {0, "W", "0"},
        {-45, "W", "-45"},
        {1000, "W", "1000"},
        {INT32_MAX, "W", "2147483647"},
        {INT32_MIN, "W", "-2147483648"},
        {12345, "SHORT", "123"},  // keeps what fits
        {-45, "SHORT", "-45"},
        {-456, "SHORT", "-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        kvtest::freshRunTime();
        declareVariables();
        setText(c.target, "zz");
        setNumber("BIG", c.value);
        const std::string command = std::string(c.target) + ",BIG";
        NUMSTR(command.c_str());
        EXPECT_EQ(textOf(c.target), c.text);
        EXPECT_EQ(kvtest::takeOutput(), "");
    }
}

TEST(Numstr, ShorterTextReplacesTheOldOne) {
    kvtest::freshRunTime();
    declareVariables();
    setText("S", "abcdefgh");
    setNumber("X", 7);
    NUMSTR("S,X");
    EXPECT_EQ(textOf("S"), "7");
}

}  // namespace
