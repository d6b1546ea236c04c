// The SymbolTable and StringPool: what the declarations make, and how a
// reference finds its element.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/symbols.h"
#include "engine/tokens.h"
#include "support/test_support.h"

using namespace kv;

namespace {

// The limits in both messages are the ones passed to the call, so tests that pass other limits
// spell out their own text.
const std::string kDclnumFull = "DCLNUM ERROR, MAXSYMS=100\n";
const std::string kDclstrFull = "DCLSTR ERROR, MAXSYMS=100 STRSIZE=2000\n";

// A refused declaration prints one full line per element, so the expected output is the same line
// several times over.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

TEST(Dclnum, DeclaresPlainVariables) {
    kvtest::freshRunTime();
    // The first two operands are the range shared by the twelve names after them.
    DCLNUM(100, "-32000,32000,GRFROW,GRFCOL,SW3,SW6,ROW,COL,X,JUMP,REMAIN,MAXITM,KEYFRA,C");
    EXPECT_EQ(kvtest::takeOutput(), "");
    const char* names[] = {"GRFROW", "GRFCOL", "SW3",    "SW6",    "ROW",    "COL",
                           "X",      "JUMP",   "REMAIN", "MAXITM", "KEYFRA", "C"};
    ASSERT_EQ(symbolCount, 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(names[i]);
        const SymbolEntry& entry = SymbolTable[i];
        EXPECT_STREQ(entry.name, names[i]);
        EXPECT_EQ(entry.min, -32000);
        EXPECT_EQ(entry.max, 32000);
        EXPECT_EQ(entry.type, 'N');
        EXPECT_EQ(entry.value, 0);
        EXPECT_EQ(entry.count, 1);
        EXPECT_EQ(findSymbol(names[i]), i);
    }
}

TEST(Dclnum, ValueStartsAtZeroEvenOutsideTheRange) {
    kvtest::freshRunTime();
    // Zero lies below the minimum of 5, so the starting value is not pulled into the declared
    // range.
    DCLNUM(100, "5,10,X");
    EXPECT_EQ(numericValue(findSymbol("X")), 0);
    EXPECT_EQ(SymbolTable[0].min, 5);
    EXPECT_EQ(SymbolTable[0].max, 10);
}

TEST(Dclstr, HandsOutSlotsInDeclarationOrder) {
    kvtest::freshRunTime();
    DCLSTR(100, 2000, "200,RESPAR");
    DCLSTR(100, 2000, "4,MODE,KEY");
    EXPECT_EQ(kvtest::takeOutput(), "");
    ASSERT_EQ(symbolCount, 3);
    const SymbolEntry& respar = SymbolTable[0];
    EXPECT_STREQ(respar.name, "RESPAR");
    EXPECT_EQ(respar.type, 'S');
    EXPECT_EQ(respar.min, 0);
    EXPECT_EQ(respar.max, 200);
    // For a string entry, value is the offset of its slot in the pool, not a number the program
    // can read.
    EXPECT_EQ(respar.value, 0);
    EXPECT_EQ(respar.count, 1);
    EXPECT_EQ(SymbolTable[1].value, 201);  // RESPAR's slot is 201 bytes
    EXPECT_EQ(SymbolTable[2].value, 206);
    // A slot is the length plus one byte for the terminator: 201 + 5 + 5 = 211.
    EXPECT_EQ(stringPoolUsed, 211);
    EXPECT_STREQ(stringText(findSymbol("RESPAR")), "");
}

TEST(Declarations, ArraysMakeOneEntryPerElement) {
    kvtest::freshRunTime();
    // P takes entry 0, A entries 1 to 3 and N entry 4. The two elements of T follow at 5 and 6,
    // which makes seven.
    DCLNUM(100, "0,9,P,A[3],N");
    DCLSTR(100, 2000, "2,T[2]");
    ASSERT_EQ(symbolCount, 7);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(SymbolTable[i].name, "A");
        // An element carries the size of its whole array, not its own position. Lookups depend on
        // this count to check subscripts and to step to the next variable.
        EXPECT_EQ(SymbolTable[i].count, 3);
        EXPECT_EQ(SymbolTable[i].max, 9);
    }
    EXPECT_EQ(SymbolTable[4].count, 1);
    EXPECT_EQ(SymbolTable[5].value, 0);
    // T[0] has length 2 and so fills bytes 0 to 2, which puts T[1] at offset 3.
    EXPECT_EQ(SymbolTable[6].value, 3);
    EXPECT_EQ(SymbolTable[6].count, 2);

    DCLNUM(100, "0,9,Z[65538]");  // the count is a 16-bit number
    // 65538 - 65536 = 2, so Z adds two entries to the seven already there, at 7 and 8.
    EXPECT_EQ(symbolCount, 9);
    EXPECT_EQ(SymbolTable[8].count, 2);
}

TEST(Declarations, CountOfZeroOrLessDeclaresNothing) {
    kvtest::freshRunTime();
    DCLNUM(100, "0,1,A[0],B[-2],C");
    DCLSTR(100, 2000, "5,S[0],T");
    EXPECT_EQ(kvtest::takeOutput(), "");
    ASSERT_EQ(symbolCount, 2);
    EXPECT_STREQ(SymbolTable[0].name, "C");
    EXPECT_STREQ(SymbolTable[1].name, "T");
    // T's slot starts at offset 0 because S[0] took no pool bytes either.
    EXPECT_EQ(SymbolTable[1].value, 0);
}

TEST(Declarations, SecondDeclarationOfANameIsNeverReached) {
    kvtest::freshRunTime();
    DCLNUM(100, "0,9,X,B[2]");
    // This adds a second X at entry 3 and a second B at 4 to 7. Nothing is printed and the first
    // entries stay as they were.
    DCLNUM(100, "5,50,X,B[4]");
    ASSERT_EQ(symbolCount, 8);
    EXPECT_EQ(SymbolTable[3].min, 5);
    EXPECT_EQ(findSymbol("X"), 0);
    EXPECT_EQ(findSymbol("B[1]"), 2);
    // The search stops at the first B and checks the subscript against its count of 2. It does not
    // go on to the later B, which has four elements.
    EXPECT_EQ(findSymbol("B[3]"), -1);  // the first B has two elements
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(Declarations, NamesLongerThanSixCharactersAreNotDeclared) {
    kvtest::freshRunTime();
    DCLNUM(100, "0,1,SEVENCH,SIXCHR");
    DCLSTR(100, 2000, "5,LONGNAME,S");
    // The overlong names are dropped without a message. The first sign of trouble is the not-found
    // line when one of them is used.
    EXPECT_EQ(kvtest::takeOutput(), "");
    ASSERT_EQ(symbolCount, 2);
    EXPECT_EQ(findSymbol("SIXCHR"), 0);
    EXPECT_EQ(SymbolTable[1].value, 0);  // the long name took no slot
    EXPECT_EQ(findSymbol("SEVENCH"), -1);
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, SEVENCH VARIABLE NOT FOUND\n");
}

TEST(Dclnum, FullTableRefusesEachElementThatDoesNotFit) {
    kvtest::freshRunTime();
    DCLNUM(100, "0,1,A[98]");
    DCLNUM(100, "0,1,B[5],C");
    // A fills entries 0 to 97, so B gets 98 and 99. Its other three elements and C are refused,
    // one line each.
    EXPECT_EQ(kvtest::takeOutput(), repeated(kDclnumFull, 4));
    EXPECT_EQ(symbolCount, 100);
    EXPECT_EQ(findSymbol("B[1]"), 99);
    EXPECT_EQ(findSymbol("B[2]"), -1);  // declared only in part
    // B itself is found, so the missing element gives -1 without a message. C has no entry, so
    // looking it up does print one.
    EXPECT_EQ(kvtest::takeOutput(), "");
    EXPECT_EQ(findSymbol("C"), -1);
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, C VARIABLE NOT FOUND\n");

    DCLSTR(100, 2000, "5,S");
    EXPECT_EQ(kvtest::takeOutput(), kDclstrFull);
    // With the symbol table full, a string takes no pool bytes, although the pool is still empty.
    EXPECT_EQ(stringPoolUsed, 0);
}

TEST(Dclnum, TableLimitComesFromTheParameterAndIsCapped) {
    kvtest::freshRunTime();
    DCLNUM(3, "0,1,A,B,C,D");
    EXPECT_EQ(kvtest::takeOutput(), "DCLNUM ERROR, MAXSYMS=3\n");
    EXPECT_EQ(symbolCount, 3);

    kvtest::freshRunTime();
    DCLNUM(150, "0,1,A[99],B,C");
    // A and B fill the 100 entries, so C is refused although the parameter allows 150. The message
    // still shows the 150 that was passed, not the cap that applied.
    EXPECT_EQ(kvtest::takeOutput(), "DCLNUM ERROR, MAXSYMS=150\n");
    EXPECT_EQ(symbolCount, 100);
}

TEST(Declarations, AnArrayCutShortByASmallerLimitHidesWhatIsDeclaredInsideIt) {
    // A lookup steps from a variable's first entry to the next by its count,
    // so an entry declared where the cut array's elements would have been is
    // stepped over; one declared past them is found.
    kvtest::freshRunTime();
    // A gets entries 0 to 2, but they keep the declared count of 5. A lookup therefore steps from
    // entry 0 straight to entry 5, past B at 3 and C at 4.
    DCLNUM(3, "0,1,A[5]");
    DCLNUM(100, "0,1,B,C,D,E");
    EXPECT_EQ(kvtest::takeOutput(), repeated("DCLNUM ERROR, MAXSYMS=3\n", 2));
    ASSERT_EQ(symbolCount, 7);
    EXPECT_EQ(findSymbol("B"), -1);
    EXPECT_EQ(findSymbol("C"), -1);
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, B VARIABLE NOT FOUND\n ERROR, C VARIABLE NOT FOUND\n");
    EXPECT_EQ(findSymbol("D"), 5);
    EXPECT_EQ(findSymbol("E"), 6);
    EXPECT_EQ(findSymbol("A[2]"), 2);
    EXPECT_EQ(findSymbol("A[3]"), 3);  // the entry declared in its place
}

TEST(Dclstr, PoolFilledToTheLastByte) {
    kvtest::freshRunTime();
    // A takes 1998 + 1 = 1999 bytes, and B, with length 0, takes the last one for its terminator.
    DCLSTR(100, 2000, "1998,A");
    DCLSTR(100, 2000, "0,B");
    EXPECT_EQ(kvtest::takeOutput(), "");
    EXPECT_EQ(stringPoolUsed, 2000);
    // Even a string of length 0 needs one byte, so neither name fits in the full pool.
    DCLSTR(100, 2000, "0,C,D");
    EXPECT_EQ(kvtest::takeOutput(), repeated(kDclstrFull, 2));
    EXPECT_EQ(symbolCount, 2);
    EXPECT_EQ(findSymbol("C"), -1);
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, C VARIABLE NOT FOUND\n");
}

TEST(Dclstr, PoolLimitComesFromTheParameterAndIsCapped) {
    kvtest::freshRunTime();
    // S and T take 5 bytes each and reach the limit of 10, which leaves nothing for U.
    DCLSTR(100, 10, "4,S,T,U");
    EXPECT_EQ(kvtest::takeOutput(), "DCLSTR ERROR, MAXSYMS=100 STRSIZE=10\n");
    EXPECT_EQ(stringPoolUsed, 10);

    kvtest::freshRunTime();
    DCLSTR(100, 5000, "1000,S,T");
    // S and T would need 2 x 1001 = 2002 bytes, more than the 2000 the pool is capped at, whatever
    // the parameter says.
    EXPECT_EQ(kvtest::takeOutput(), "DCLSTR ERROR, MAXSYMS=100 STRSIZE=5000\n");
    EXPECT_EQ(stringPoolUsed, 1001);

    kvtest::freshRunTime();
    DCLNUM(100, "0,1,A[98]");
    DCLSTR(150, 2000, "1,S,T,U");
    // Here the symbol table runs out, not the pool: 98 + 2 entries reach 100, and U is refused
    // despite the limit of 150.
    EXPECT_EQ(kvtest::takeOutput(), "DCLSTR ERROR, MAXSYMS=150 STRSIZE=2000\n");
    EXPECT_EQ(symbolCount, 100);
}

TEST(Dclstr, NegativeLengthRefusesEveryElement) {
    kvtest::freshRunTime();
    DCLSTR(100, 2000, "-5,S,T[2]");
    // S counts once and T twice, since each array element is refused on its own.
    EXPECT_EQ(kvtest::takeOutput(), repeated(kDclstrFull, 3));
    EXPECT_EQ(symbolCount, 0);
    EXPECT_EQ(stringPoolUsed, 0);

    // The length is a 16-bit number: 40000 is negative, 65541 is 5.
    DCLSTR(100, 2000, "40000,S");
    EXPECT_EQ(kvtest::takeOutput(), kDclstrFull);
    DCLSTR(100, 2000, "65541,S");
    EXPECT_EQ(kvtest::takeOutput(), "");
    EXPECT_EQ(stringCapacity(findSymbol("S")), 5);
    // 65541 - 65536 = 5, plus the terminator, makes 6 bytes. The refused declarations before it
    // used none.
    EXPECT_EQ(stringPoolUsed, 6);
}

// P = 0, A[3] = 1..3, N = 4, M = 5, W = 6, A[1] holds 2, N 1, M 65538, W 65535.
class References : public ::testing::Test {
  protected:
    void SetUp() override {
        kvtest::freshRunTime();
        // The range covers all 32-bit values, so 65538 and 65535 lie inside it and can be used to
        // test how subscripts are cut to 16 bits.
        DCLNUM(100, "-2147483648,2147483647,P,A[3],N,M,W");
        setNumericValue(2, 2);
        setNumericValue(4, 1);
        setNumericValue(5, 65538);
        setNumericValue(6, 65535);
        ASSERT_EQ(kvtest::takeOutput(), "");
    }
};

TEST_F(References, ResolveToTheirElement) {
    struct Case {
        std::string reference;
        int index;
    };
    // A starts at entry 1, so a subscript s leads to entry 1 + s. In A[A[N]], N is 1, A[1] holds
    // 2, and the result is entry 3. An empty subscript counts as 0, and a missing closing bracket
    // is accepted.
    const Case cases[] = {
        {"P", 0},
        {"A", 1},
        {"A[0]", 1},
        {"A[2]", 3},
        {"A[ 2]", 3},
        {"A[+1]", 2},
        {"A[1", 2},
        {"A[", 1},
        {"A[N]", 2},
        {"A[M]", 3},     // the low 16 bits of 65538
        {"A[A[1]]", 3},  // a subscript variable with a subscript of its own
        {"A[A[N]]", 3},
        {"N[0][5]", 4},                           // only the first bracket counts
        {"A[" + std::string(25, '0') + "1]", 2},  // 29 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(findSymbol(c.reference.c_str()), c.index);
    }
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(References, OutsideTheElementsNameNothingSilently) {
    // A[3] would land on N and P[1] on A's first entry, so the check against count keeps a
    // reference inside its own variable. The thirty Z's are undeclared but print nothing: at 30
    // characters a reference is turned away for its length, without the not-found line.
    const std::string cases[] = {
        "A[3]",
        "A[-1]",
        "P[1]",
        "A[W]",                              // the low 16 bits of 65535 are -1
        "A[" + std::string(26, '0') + "1]",  // 30 characters
        std::string(30, 'Z'),
    };
    for (const std::string& reference : cases) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(findSymbol(reference.c_str()), -1);
    }
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(References, UndeclaredNamePrintsTheNotFoundLine) {
    struct Case {
        const char* reference;
        const char* message;
    };
    // The subscript is resolved before the name in front of it, so NOPE[Q] reports Q first. A[Q]
    // reports just Q, because A is declared. The message shows the name without its bracket.
    const Case cases[] = {
        {"NOPE", " ERROR, NOPE VARIABLE NOT FOUND\n"},
        {"NOPE[2]", " ERROR, NOPE VARIABLE NOT FOUND\n"},
        {"p", " ERROR, p VARIABLE NOT FOUND\n"},  // names are case-sensitive
        {"A[Q]", " ERROR, Q VARIABLE NOT FOUND\n"},
        {"NOPE[Q]", " ERROR, Q VARIABLE NOT FOUND\n ERROR, NOPE VARIABLE NOT FOUND\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(findSymbol(c.reference), -1);
        // Taking the output inside the loop keeps one case's message from running into the next.
        EXPECT_EQ(kvtest::takeOutput(), c.message);
    }
}

}  // namespace
