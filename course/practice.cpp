// Practice of one section without a clock: a one-question answer sheet, the
// verdict at once, another try or the explanation, and the closing list.
#include "course/course.h"
#include "course/statements.h"

namespace course {

// Draws the sheet for question ITEM and returns the chosen letter in S. The space bar moves a mark
// along the choices and ENTER takes the marked one; a typed letter is taken directly. F4 returns
// with JUMP at 1 and no valid choice, so the caller must test JUMP before it uses S.
void PRTANS() {
    SCREEN("6");
    WAIT("1");
    DISPLY("1,30,7,0,H,1,TITLE");
    DISPLY("2,1,7,0,H,1,\"Simulated Answer Sheet:  Answer from questions in book.\"");
    NUMSTR("QNUM,ITEM");
    DISPLY("5,3,7,0,H,1,QNUM");
    DISPLY("5,7,7,0,H,1,\"A\"");
    CIRCLE("43,59,14,7");
    DISPLY("5,11,7,0,H,1,\"B\"");
    CIRCLE("43,91,14,7");
    DISPLY("5,15,7,0,H,1,\"C\"");
    CIRCLE("43,123,14,7");
    DISPLY("5,19,7,0,H,1,\"D\"");
    CIRCLE("43,155,14,7");
    DISPLY("5,23,7,0,H,1,\"E\"");
    CIRCLE("43,187,14,7");
    DISPLY("20,4,7,0,H,1,793");
    TXTBOX("5,3,2,7");

PRT020:
    // ABCDE counts the marked choice, 0 being the place left of A, where ENTER is refused with a
    // beep.
    SETNUM("0,ABCDE");
    SETNUM("24,GRFCOL");
PRT022:
    GLYPH("\"^\",49,GRFCOL,X,7");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("PRT100,JUMP,=,1")) goto PRT100;
    if (jumpIf("PRT026,S,=,\" \"")) goto PRT026;
    if (jumpIf("PRT024,S,=,\"A\",|,S,=,\"B\",|,S,=,\"C\",|,S,=,\"D\",|,S,=,\"E\"")) goto PRT024;
    if (jumpIf("PRT023,S,=,NULL,&,ABCDE,>,0")) goto PRT023;
    beep();
    goto PRT022;

PRT026:
    // The old mark is painted over in colour 0 before GRFCOL changes, or it would stay on the
    // screen.
    GLYPH("\"^\",49,GRFCOL,X,0");
    if (jumpIf("PRT020,ABCDE,=,5")) goto PRT020;
    INCNUM("ABCDE");
    // Postfix for (3 + 4 * ABCDE) * 8: choice 1 gives 56 and choice 5 gives 184, while 0 would
    // give the starting 24.
    COMPUT("GRFCOL,3,4,ABCDE,*,+,8,*");
    goto PRT022;

PRT023:
    // ENTER gives no letter, so the mark's place is turned into one; from here both ways of
    // answering share the same steps.
    CARLTR();
PRT024:
    LTRNUM();
    COMPUT("COL,3,4,INTANS,*,+");
    // This gives the centre of the circle drawn above: 59 for A, and 59 + 32 * 4 = 187 for E.
    COMPUT("CIRCOL,59,32,INTANS,1,-,*,+");
    DISPLY("5,COL,7,0,H,1,\" \"");
    FILL("43,CIRCOL,7");
PRT100:
    return;
}

// Starts at the question in ITEM, which the caller has set along with KEYSTR, MAXITM and SECT.
// TEMPAR begins blank, so questions that are jumped over appear as omitted in the closing list.
void IMED1() {
    SETSTR("TEMPAR,\"                                      \"");

IMED10:
    PRTANS();
    if (jumpIf("IMED1E,JUMP,=,1")) goto IMED1E;
IMED15:
    SUBSTR("KEY,KEYSTR,ITEM,ITEM");
    // A second try comes back through here and replaces the first response, so the closing list
    // judges the last one given.
    OVLSTR("TEMPAR,S,ITEM,ITEM");
    if (jumpIf("IMED45,S,=,KEY")) goto IMED45;
    DISPLY("20,1,14,0,H,75,\" \"");
    DISPLY("21,1,14,0,H,75,\" \"");
    DISPLY("20,10,14,0,H,1,792");
IMED20:
    dispatch(INPSTR("S1,Y,3,0,U,Y"));
    if (jumpIf("IMED1E,JUMP,=,1")) goto IMED1E;
    if (jumpIf("IMED46,S1,=,NULL")) goto IMED46;
    if (jumpIf("IMED30,S1,=,\" \"")) goto IMED30;
    // STRNUM writes straight into ITEM, so the current question is kept in X. At question 7 of 25,
    // an entry of 40 fails the range test and ITEM goes back to 7.
    SETNUM("ITEM,X");
    STRNUM("ITEM,S1");
    if (jumpIf("IMED10,ITEM,>,0,&,ITEM,<=,MAXITM")) goto IMED10;
    beep();
    SETNUM("X,ITEM");
    goto IMED20;

IMED30:
    DISPLY("20,1,14,0,H,75,\" \"");
    DISPLY("21,1,14,0,H,75,\" \"");
    DISPLY("20,10,14,0,H,1,\"Enter your new response, A, B, C, D, or E.\"");
IMED35:
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("IMED1E,JUMP,=,1")) goto IMED1E;
    // The new letter is recorded and judged at IMED15; going to IMED10 would draw the sheet again
    // and ask once more.
    if (jumpIf("IMED15,S,=,\"A\",|,S,=,\"B\",|,S,=,\"C\",|,S,=,\"D\",|,S,=,\"E\"")) goto IMED15;
    beep();
    goto IMED35;

IMED45:
    DISPLY("12,5,14,0,H,1,\"Correct.                                              \"");
    WAIT("2");
IMED46:
    // Both verbal sections share V1D, which tells them apart by SECT. The screen is changed here
    // because PRTANS left it in mode 6.
    if (test("SECT,=,1,|,SECT,=,4")) {
        SCREEN("3");
        WAIT("1");
        V1D();
    } else if (test("SECT,=,3")) {
        Q1D();
    } else if (test("SECT,=,6")) {
        Q2D();
    } else if (test("SECT,=,2")) {
        SCREEN("3");
        WAIT("1");
        CLRSCR("7");
        A1D();
    } else {
        SCREEN("3");
        WAIT("1");
        CLRSCR("7");
        A2D();
    }
    // F4 inside the explanation ends the practice at once, as at any wait.
    if (jumpIf("IMED1E,JUMP,=,1")) goto IMED1E;

IMED50:
    if (test("SECT,=,3,|,SECT,=,6")) {
        // Row 22 may still hold the paging prompt of a two-frame explanation,
        // whose space bar the practice prompt does not take.
        DISPLY("22,0,1,0,H,40,\" \"");
        DISPLY("23,1,1,0,H,1,\"  Press ENTER or a new question number.\"");
        dispatch(INPSTR("S,Y,7,0,U,Y"));
    } else if (test("SECT,=,1,|,SECT,=,4")) {
        DISPLY("22,4,4,7,H,1,\"Press ENTER or press a question number to jump to a different question.\"");
        DISPLY("23,3,4,7,H,39,\" \"");
        dispatch(INPSTR("S,Y,4,7,U,Y"));
    } else {
        DISPLY("22,1,4,7,H,1,\"Press ENTER to continue, or a question number to jump to a different question.\"");
        DISPLY("23,0,4,7,H,40,\" \"");
        dispatch(INPSTR("S,Y,4,7,U,Y"));
    }
    if (jumpIf("IMED1E,JUMP,=,1")) goto IMED1E;
    if (test("S,!=,NULL")) {
        SETNUM("ITEM,X");
        STRNUM("ITEM,S");
        if (jumpIf("IMED10,ITEM,>,0,&,ITEM,<=,MAXITM")) goto IMED10;
        SETNUM("X,ITEM");
        beep();
        goto IMED50;
    }
    // ENTER alone moves to the next question, and after the last one the closing list follows.
    INCNUM("ITEM");
    if (jumpIf("IMED10,ITEM,<=,MAXITM")) goto IMED10;

    // Any other value of SECT goes on to the first target, which follows.
    switch (choice("SECT,IMED76,IMED77,IMED78,IMED79,IMED80,IMED81")) {
        case 1: goto IMED76;
        case 2: goto IMED77;
        case 3: goto IMED78;
        case 4: goto IMED79;
        case 5: goto IMED80;
        case 6: goto IMED81;
    }
IMED76:
    // Set-up runs again for the list but does not touch TEMPAR, so the responses survive. TITLE is
    // set afterwards because set-up writes its own.
    V1INIT();
    SETSTR("TITLE,\"     Section I - Verbal\"");
    goto IMED90;
IMED77:
    A1INIT();
    SETSTR("TITLE,\"Section II - Analytical\"");
    goto IMED90;
IMED78:
    Q1INIT();
    SETSTR("TITLE,\"Section III - Quantitative\"");
    goto IMED90;
IMED79:
    V2INIT();
    SETSTR("TITLE,\"    Section IV - Verbal\"");
    goto IMED90;
IMED80:
    A2INIT();
    SETSTR("TITLE,\"Section V - Analytical\"");
    goto IMED90;
IMED81:
    Q2INIT();
    SETSTR("TITLE,\"Section VI - Quantitative\"");
IMED90:
    KEYLST();
IMED1E:
    return;
}

}  // namespace course
