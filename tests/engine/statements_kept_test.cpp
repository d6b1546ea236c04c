// A statement that runs again reads what its first run kept (its tokens, the
// numbers and the variables they name): each run must still see the
// variables as the table stands at that run, and a text that is not the one
// kept must be read as itself.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/numeric.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "support/test_support.h"

using namespace kv;

namespace {

std::int32_t valueOf(const char* name) { return numericValue(findSymbol(name)); }

// One statement of the course, run as often as the test likes: always the
// same literal, at the same address.
void setLateToFive() { SETNUM("5,LATE"); }

TEST(StatementsKept, AVariableDeclaredAfterTheFirstRunIsFoundByTheNext) {
    kvtest::freshRunTime();
    setLateToFive();
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, LATE VARIABLE NOT FOUND\n");
    DCLNUM(MAXSYMS, "0,100,LATE");
    setLateToFive();
    EXPECT_EQ(kvtest::takeOutput(), "");
    EXPECT_EQ(valueOf("LATE"), 5);

    // A new run whose declarations put LATE elsewhere in the table.
    kvtest::freshRunTime();
    DCLNUM(MAXSYMS, "0,100,FIRST,LATE");
    setLateToFive();
    EXPECT_EQ(valueOf("LATE"), 5);
    EXPECT_EQ(valueOf("FIRST"), 0);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(StatementsKept, AnotherTextAtTheSameAddressIsReadAsItself) {
    kvtest::freshRunTime();
    DCLNUM(MAXSYMS, "0,100,A,B");
    char statement[32];
    for (const char* text : {"1,A", "2,B", "3,A,B", "4,A"}) {
        std::strcpy(statement, text);
        SETNUM(statement);
    }
    EXPECT_EQ(valueOf("A"), 4);
    EXPECT_EQ(valueOf("B"), 3);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(StatementsKept, EachRunReadsTheSubscriptVariableAnew) {
    kvtest::freshRunTime();
    DCLNUM(MAXSYMS, "0,100,I,ARR[3]");
    for (int i = 0; i < 3; ++i) {
        setNumericValue(findSymbol("I"), i);
        COMPUT("ARR[I],I,10,+");
    }
    EXPECT_EQ(valueOf("ARR[0]"), 10);
    EXPECT_EQ(valueOf("ARR[1]"), 11);
    EXPECT_EQ(valueOf("ARR[2]"), 12);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(StatementsKept, ATokenThatStartsANumberStaysANumber) {
    // A declared name may begin with a digit, and a lookup finds it; as an
    // operand the token is still the number it starts with.
    kvtest::freshRunTime();
    DCLNUM(MAXSYMS, "0,100,7UP");
    for (int run = 0; run < 3; ++run) {
        setOperands("7UP");
        EXPECT_EQ(findSymbol(tokenText(0)), 0);
        EXPECT_EQ(tokenValue(0), 7);
    }
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(StatementsKept, DeclarationsRunAgainDeclareTheSame) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        kvtest::freshRunTime();
        DCLNUM(MAXSYMS, "0,9,N[2],M");
        DCLSTR(MAXSYMS, STRSIZE, "4,S[2],T");
        ASSERT_EQ(symbolCount, 6);
        for (const char* name : {"N[1]", "M", "S[1]", "T"}) EXPECT_GE(findSymbol(name), 0) << name;
        EXPECT_TRUE(isString(findSymbol("S[1]")));
        EXPECT_EQ(kvtest::takeOutput(), "");
    }
}

}  // namespace
