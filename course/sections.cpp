// Section set-up: size, heading and answer key of each of the six sections, and
// the small procedures the later parts of the course share.
#include "course/course.h"
#include "course/statements.h"

namespace course {

// Leaves ITEM at 0, so the caller raises it before the first question. TEMPAR is not touched and
// must be filled separately.
void V1INIT() {
    SETNUM("38,MAXITM");
    SETNUM("240,KEYFRA");
    SETSTR("TITLE,\"SECTION I -- VERBAL        (PG. 68-73)\"");
    // V1D chooses its frame base by SECT, so both verbal set-ups fix it themselves.
    SETNUM("1,SECT");
    GETFRM("KEYSTR,KEYFRA");
    SETNUM("0,JUMP,ITEM");
}

// SECT is left as the caller set it; IMED1 and GETANL depend on that value afterwards.
void A1INIT() {
    SETNUM("25,MAXITM");
    SETNUM("695,KEYFRA");
    SETSTR("TITLE,\"SECTION II -- ANALYTICAL        (PG. 74-78)\"");
    GETFRM("KEYSTR,KEYFRA");
    SETNUM("0,ITEM,JUMP");
}

void Q1INIT() {
    SETNUM("30,MAXITM");
    SETSTR("TITLE,\"SECTION III -- QUANTITATIVE        (PG. 80-85)\"");
    SETNUM("290,KEYFRA");
    SETNUM("0,ITEM,JUMP,QUES21");
    GETFRM("KEYSTR,KEYFRA");
}

void V2INIT() {
    SETNUM("38,MAXITM");
    SETNUM("530,KEYFRA");
    SETSTR("TITLE,\"SECTION IV -- VERBAL      (PG. 86-91)\"");
    SETNUM("4,SECT");
    SETNUM("0,ITEM,JUMP");
    GETFRM("KEYSTR,KEYFRA");
}

void A2INIT() {
    SETNUM("25,MAXITM");
    SETNUM("770,KEYFRA");
    SETSTR("TITLE,\"SECTION V -- ANALYTICAL      (PG. 92-97)\"");
    GETFRM("KEYSTR,KEYFRA");
    SETNUM("0,ITEM,JUMP");
}

void Q2INIT() {
    SETNUM("30,MAXITM");
    SETNUM("580,KEYFRA");
    SETSTR("TITLE,\"SECTION VI -- QUANTITATIVE      (PG. 98-104)\"");
    SETNUM("0,ITEM,JUMP,QUES21");
    GETFRM("KEYSTR,KEYFRA");
}

// Takes one character from each string at the same position, so ITEM must lie between 1 and
// MAXITM.
void RSPKEY() {
    SUBSTR("S,TEMPAR,ITEM,ITEM");
    SUBSTR("KEY,KEYSTR,ITEM,ITEM");
}

// Any other S leaves INTANS at its old value, so callers rule out blanks and other keys first.
void LTRNUM() {
    if (test("S,=,\"A\""))
        SETNUM("1,INTANS");
    else if (test("S,=,\"B\""))
        SETNUM("2,INTANS");
    else if (test("S,=,\"C\""))
        SETNUM("3,INTANS");
    else if (test("S,=,\"D\""))
        SETNUM("4,INTANS");
    else if (test("S,=,\"E\""))
        SETNUM("5,INTANS");
}

// With ABCDE at 0, S stays unchanged; PRTANS refuses ENTER in that case.
void CARLTR() {
    if (test("ABCDE,=,1"))
        SETSTR("S,\"A\"");
    else if (test("ABCDE,=,2"))
        SETSTR("S,\"B\"");
    else if (test("ABCDE,=,3"))
        SETSTR("S,\"C\"");
    else if (test("ABCDE,=,4"))
        SETSTR("S,\"D\"");
    else if (test("ABCDE,=,5"))
        SETSTR("S,\"E\"");
}

}  // namespace course
