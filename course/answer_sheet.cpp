// The timed answer sheet: the six sections under time, each on a simulated
// answer sheet in the 640 x 200 mode, their responses kept in RESPAR.
#include "course/course.h"
#include "course/statements.h"

namespace course {

// Takes the six sections in turn: set-up, a blank TEMPAR and a title come first, then INPSHT loops
// over typed entries until JUMP is 1 or REMAIN is 0, and the answers in TEMPAR are laid over
// RESPAR. The procedures pass their state through named run-time variables. ITEM is the question's
// number in the section and QUEST its place on the current page of 21, so the two must move
// together. MOVBOX places the box and pointer from QUEST, MARKIT and UNFILL change one circle, and
// REFILL redraws a mark from TEMPAR after a page change.
void MAN020() {
    SETSTR("MODE,\"T\"");
    V1INIT();
    SETNUM("0,TIMESW");
    SETSTR("TEMPAR,\"                                      \"");
    SETSTR("TITLE,\"SECTION I -- VERBAL        (PG. 68-73)\"");
    INPSHT();
    // The slots in RESPAR do not follow the order of the sections: III takes 1 to 30, I 31 to 68,
    // II 69 to 93, VI 99 to 128, IV 137 to 174 and V 176 to 200. A longer TEMPAR could run into
    // the next slot.
    OVLSTR("RESPAR,TEMPAR,31");

    SETSTR("TEMPAR,\"                         \"");
    A1INIT();
    SETNUM("0,TIMESW");
    SETSTR("TITLE,\"SECTION II -- ANALYTICAL        (PG. 74-78)\"");
    INPSHT();
    OVLSTR("RESPAR,TEMPAR,69");

    Q1INIT();
    SETNUM("0,TIMESW");
    SETSTR("TEMPAR,\"                              \"");
    SETSTR("TITLE,\"SECTION III -- QUANTITATIVE        (PG. 80-85)\"");
    INPSHT();
    OVLSTR("RESPAR,TEMPAR,1");

    V2INIT();
    SETNUM("0,TIMESW");
    SETSTR("TEMPAR,\"                                      \"");
    SETSTR("TITLE,\"SECTION IV -- VERBAL      (PG. 86-91)\"");
    INPSHT();
    OVLSTR("RESPAR,TEMPAR,137");

    A2INIT();
    SETNUM("0,TIMESW");
    SETSTR("TEMPAR,\"                         \"");
    SETSTR("TITLE,\"SECTION V -- ANALYTICAL      (PG. 92-97)\"");
    INPSHT();
    OVLSTR("RESPAR,TEMPAR,176");

    Q2INIT();
    SETNUM("0,TIMESW");
    SETSTR("TEMPAR,\"                              \"");
    SETSTR("TITLE,\"SECTION VI -- QUANTITATIVE      (PG. 98-104)\"");
    INPSHT();
    OVLSTR("RESPAR,TEMPAR,99");
}

void INPSHT() {
    SETNUM("0,RIGHT,JUMP,BEEPED");
    SETNUM("1,ITEM,QUEST");
    SHEET1();
    GETTIM("STIME");
    MOVBOX();

INP020:
    GLYPH("\"^\",GRFROW,GRFCOL,X,7");
    TIMCHK();
    dispatch(INPSTR("S1,Y,7,0,U,Y"));
    if (jumpIf("INPEND,JUMP,=,1")) goto INPEND;
    if (jumpIf("INPEND,REMAIN,=,0")) goto INPEND;
    if (jumpIf("INP022,S1,=,\"T\"")) goto INP022;
    if (jumpIf("INP026,S1,=,\" \"")) goto INP026;
    // An entry that starts with A to E is marked as typed. An empty one marks the letter at the
    // pointer, or just moves on when ABCDE is 0. The rest is read as a question number, so 5 jumps
    // to question 5 and 0 beeps.
    SUBSTR("S,S1,1,1");
    if (jumpIf("INP024,S,>=,\"A\",&,S,<=,\"E\"")) goto INP024;
    if (jumpIf("INP025,S1,=,NULL,&,ABCDE,=,0")) goto INP025;
    if (jumpIf("INP024,S1,=,NULL")) goto INP024;
    STRNUM("N,S1");
    if (jumpIf("INP040,N,>,0,&,N,<=,MAXITM")) goto INP040;
    beep();
    goto INP020;

INP022:
    if (test("TIMESW,=,0")) {
        SETNUM("1,TIMESW");
        TIMCHK();
        if (jumpIf("INPEND,REMAIN,=,0")) goto INPEND;
    } else {
        SETNUM("0,TIMESW");
        DISPLY("3,1,7,0,H,41,\" \"");
        UNDLIN("3,17,4,0");
    }
    goto INP020;

INP026:
    GLYPH("\"^\",GRFROW,GRFCOL,X,0");
    if (jumpIf("INP030,ABCDE,=,5")) goto INP030;
    INCNUM("ABCDE");
    // ABCDE is 0 at the box and 1 to 5 at the circles, which lie four text columns of 8 dots
    // apart. With BOXCOL 3 and ABCDE 2 the pointer goes to (3 + 8) * 8 = 88.
    COMPUT("GRFCOL,BOXCOL,4,ABCDE,*,+,8,*");
    goto INP020;
INP030:
    COMPUT("GRFCOL,BOXCOL,8,*");
    SETNUM("0,ABCDE");
    goto INP020;

INP024:
    // The place after the last question has no response position: recording
    // there would make TEMPAR longer than the section.
    if (jumpIf("INP027,ITEM,>,MAXITM")) goto INP027;
    MARKIT();

INP025:
    if (jumpIf("INP027,ITEM,>,MAXITM")) goto INP027;
    INCNUM("QUEST,ITEM");
    if (test("QUEST,>=,22")) {
        SHEET2();
        // SHEET2 uses QUEST as its refill counter, so the place is set only after it: question 22
        // is place 1 of the second page.
        SETNUM("1,QUEST");
    }
    MOVBOX();
    goto INP020;
INP027:
    beep();
    goto INP020;

INP040:
    if (test("N,>,21,&,ITEM,<,22")) {
        SHEET2();
        COMPUT("QUEST,N,21,-");
        SETNUM("N,ITEM");
    } else if (test("N,<,22,&,ITEM,>,21")) {
        SHEET1();
        // SHEET1 does not put marks back as SHEET2 does, so questions 1 to 21 are refilled here; N
        // holds the target meanwhile.
        SETNUM("0,ITEM,QUEST");
        for (;;) {
            INCNUM("ITEM,QUEST");
            if (jumpIf("INP042,ITEM,>,21")) break;
            REFILL();
        }
        SETNUM("N,QUEST,ITEM");
    } else {
        SETNUM("N,ITEM");
        if (test("ITEM,<,22"))
            SETNUM("N,QUEST");
        else
            COMPUT("QUEST,ITEM,21,-");
    }
    MOVBOX();
    goto INP020;

INPEND:
    SETNUM("0,JUMP");
}

void TIMCHK() {
    GETTIM("TIME");
    ELAPSE("STIME,TIME,X");
    // X is in hundredths of a second, out of 1800 seconds. At the start the result is 31, trimmed
    // to 30 below; after 1560 seconds it is 240 / 60 + 1 = 5, and the warning sounds. BEEPED then
    // keeps it quiet until REMAIN is 0.
    COMPUT("REMAIN,1800,X,100,/,-,60,/,1,+");
    if (test("REMAIN,<,0"))
        SETNUM("0,REMAIN");
    else if (test("REMAIN,=,31"))
        SETNUM("30,REMAIN");
    if (test("REMAIN,<=,5,&,BEEPED,=,0,|,REMAIN,=,0")) {
        beep();
        beep();
        beep();
        SETNUM("1,BEEPED");
    }
    NUMSTR("XMIN,REMAIN");
    if (test("TIMESW,=,1")) {
        DISPLY("3,1,7,0,H,1,\"TIME REMAINING:      MINUTES\"");
        DISPLY("3,17,7,0,H,1,XMIN");
        UNDLIN("3,17,4,7");
    }
}

void SHEET1() {
    SCREEN("6");
    WAIT("1");
    PICTUR("\"B:PAGE1.PIC\",X,F");
    SHTHDG();
}

void SHEET2() {
    SCREEN("6");
    WAIT("1");
    PICTUR("\"B:PAGE2.PIC\",X,F");
    SHTHDG();
    FILPG2();
}

void SHTHDG() {
    DISPLY("1,30,7,0,H,1,TITLE");
    DISPLY("2,1,7,0,H,1,\"Simulated Answer Sheet:  Answer from questions in book.\"");
    DISPLY("3,42,7,0,H,1,\"TO DISPLAY TIME, PRESS T, THEN ENTER.\"");
    DISPLY("23,40,7,0,H,1,\"WHEN YOU ARE DONE, PRESS F4.\"");
}

void FILPG2() {
    SETNUM("0,QUEST");
    SETNUM("ITEM,SW3");
    SETNUM("21,ITEM");
    for (;;) {
        INCNUM("ITEM,QUEST");
        if (jumpIf("FILP02,ITEM,>,MAXITM")) break;
        REFILL();
    }
    SETNUM("SW3,ITEM");
}

void MOVBOX() {
    GLYPH("\"^\",GRFROW,GRFCOL,X,0");
    // The old box must be wiped before BOXPOS overwrites its position.
    TXTBOX("BOXROW,BOXCOL,2,0");
    SETNUM("0,ABCDE");
    BOXPOS();
    TXTBOX("BOXROW,BOXCOL,2,7");
    COMPUT("GRFROW,BOXROW,1,+,8,*,1,+");
    COMPUT("GRFCOL,BOXCOL,8,*");
}

void BOXPOS() {
    if (test("QUEST,<,8")) {
        COMPUT("BOXROW,QUEST,2,*,3,+");
        SETNUM("3,BOXCOL");
    } else if (test("QUEST,<,15")) {
        COMPUT("BOXROW,QUEST,7,-,2,*,3,+");
        SETNUM("30,BOXCOL");
    } else {
        COMPUT("BOXROW,QUEST,14,-,2,*,3,+");
        SETNUM("57,BOXCOL");
    }
}

void CIRPOS() {
    if (test("QUEST,<,8")) {
        COMPUT("ROW,QUEST,1,-,2,*,5,+");
        SETNUM("3,COL");
        SETNUM("59,CIRCOL");
    } else if (test("QUEST,<,15")) {
        COMPUT("ROW,QUEST,8,-,2,*,5,+");
        SETNUM("30,COL");
        SETNUM("275,CIRCOL");
    } else {
        COMPUT("ROW,QUEST,15,-,2,*,5,+");
        SETNUM("57,COL");
        SETNUM("491,CIRCOL");
    }
}

void MARKIT() {
    // The pointer stands on the dot row under the circles: left there, it
    // would carry UNFILL's clearing of an old mark past the circle's rim. The
    // loop draws it again before the next entry.
    GLYPH("\"^\",GRFROW,GRFCOL,X,0");
    SUBSTR("S1,TEMPAR,ITEM,ITEM");
    // UNFILL shifts COL and CIRCOL to the old answer, so CIRPOS has to run after it.
    if (callIf("UNFILL,S1,!=,\" \"")) UNFILL();
    CIRPOS();
    if (test("S,=,NULL")) CARLTR();
    OVLSTR("TEMPAR,S,ITEM");
    LTRNUM();
    COMPUT("COL,COL,INTANS,4,*,+");
    // For question 1 and INTANS 3, COL becomes 3 + 12 = 15 and CIRCOL 59 + 64 = 123, a dot within
    // that text column.
    COMPUT("CIRCOL,CIRCOL,INTANS,1,-,32,*,+");
    COMPUT("CIRROW,BOXROW,1,+,8,*,5,-");
    DISPLY("ROW,COL,7,0,H,1,\" \"");
    FILL("CIRROW,CIRCOL,7");
}

void UNFILL() {
    CIRPOS();
    OVLSTR("TEMPAR,\" \",ITEM");
    // LTRNUM works on S, so the new answer waits in S2 while the old letter gives INTANS.
    SETSTR("S2,S");
    SETSTR("S,S1");
    LTRNUM();
    SETSTR("S,S2");
    COMPUT("COL,COL,INTANS,4,*,+");
    COMPUT("CIRCOL,CIRCOL,INTANS,1,-,32,*,+");
    COMPUT("CIRROW,BOXROW,1,+,8,*,5,-");
    CLRFIL("CIRROW,CIRCOL,0");
    DISPLY("ROW,COL,7,0,H,1,S1");
}

void REFILL() {
    SUBSTR("S,TEMPAR,ITEM,ITEM");
    if (jumpIf("OFEND,S,=,\" \"")) return;
    CIRPOS();
    LTRNUM();
    COMPUT("COL,COL,INTANS,4,*,+");
    COMPUT("CIRCOL,CIRCOL,INTANS,1,-,32,*,+");
    // No MOVBOX runs between refilled questions, so BOXROW is worked out here before CIRROW needs
    // it.
    BOXPOS();
    COMPUT("CIRROW,BOXROW,1,+,8,*,5,-");
    DISPLY("ROW,COL,7,0,H,1,\" \"");
    FILL("CIRROW,CIRCOL,7");
}

}  // namespace course
