// The course's variables: one table of fixed entries and one pool of fixed text
// slots, filled by the declarations and never shrunk.
#pragma once

#include <cstdint>

namespace kv {

constexpr int MAXSYMS = 100;   // entries of the SymbolTable
constexpr int STRSIZE = 2000;  // bytes of the StringPool
constexpr int kNameLimit = 6;
constexpr int kReferenceLimit = 29;

struct SymbolEntry {
    char name[kNameLimit + 1];
    std::int32_t min;
    std::int32_t max;    // numeric: the largest value; string: the longest text
    char type;           // 'N' or 'S'
    std::int32_t value;  // numeric: the value; string: the slot's offset in the pool
    std::int16_t count;  // elements of the variable this entry belongs to
};

extern SymbolEntry SymbolTable[MAXSYMS];
extern std::int16_t symbolCount;
extern char StringPool[STRSIZE];
extern std::int16_t stringPoolUsed;

// Empty table and pool, as at start-up.
void resetSymbols();

// Moves on with every change to the table (a declaration, a reset), never
// back and never 0: a lookup kept with the generation it was made in holds
// while the generation is the same.
extern std::uint32_t symbolGeneration;

// Index of the element a reference (NAME, NAME[n], NAME[VAR]) names, or -1.
// An undeclared name prints the not-found line; a subscript outside the
// variable's elements, or a reference longer than 29 characters, names nothing.
int findSymbol(const char* reference);

// The variable of that plain name (no subscript) as findSymbol finds it, or -1,
// without a word: for the player's own look at the course's state beside the
// screen, where a name the course has not declared yet is no error.
int declaredVariable(const char* name);

// Declarations. The course passes the table limits it expects; the run-time
// never lets them exceed its own fixed areas.
void DCLNUM(int maxsyms, const char* operands);
void DCLSTR(int maxsyms, int strsize, const char* operands);

// Field access by index, each safe for -1 and for the other type of variable:
// a string variable has no numeric value (0, never changed), a numeric variable
// has no text ("" and a slot of size 0).
inline bool isNumeric(int index) { return index >= 0 && index < symbolCount && SymbolTable[index].type == 'N'; }
inline bool isString(int index) { return index >= 0 && index < symbolCount && SymbolTable[index].type == 'S'; }
inline std::int32_t numericValue(int index) { return isNumeric(index) ? SymbolTable[index].value : 0; }
void setNumericValue(int index, std::int32_t value);
const char* stringText(int index);
// The writable slot of a string element and its longest text (the slot holds
// one byte more, which always stays NUL so that every text ends inside it).
char* stringSlot(int index);
int stringCapacity(int index);

}  // namespace kv
