// Scoring: each section's list of responses against the key with its counts,
// then the scaled scores and percentile ranks read from the conversion frames.
#include "course/course.h"
#include "course/statements.h"

namespace course {

// Expects TEMPAR, KEYSTR, MAXITM and TITLE from the caller and leaves the number right in RIGHT.
// Counting is finished before the key is read, so F4 does not cut it short.
void KEYLST() {
    SCREEN("3");
    WAIT("1");
    DISPLY("0,25,12,0,H,1,TITLE");
    DISPLY("1,30,12,0,H,1,\"Test Form KV12 - 2\"");
    DISPLY("3,1,6,0,H,1,794");
    SETNUM("1,ITEM,COL");
    SETNUM("6,ROW");
    SETNUM("0,RIGHT,OMIT");

KEY100:
    // Two-digit numbers start one column further left, which keeps the points in line. Questions
    // 14 and 27 begin new columns at row 6, so a column has at most 13 rows and ends above the
    // totals.
    if (test("ITEM,=,10")) {
        DECNUM("COL");
    } else if (test("ITEM,=,14")) {
        SETNUM("6,ROW");
        SETNUM("31,COL");
    } else if (test("ITEM,=,27")) {
        SETNUM("6,ROW");
        SETNUM("61,COL");
    }
    NUMSTR("DUM2,ITEM");
    RSPKEY();
    // Anything outside A to E is made blank and so counts as omitted, not as wrong.
    if (test("S,<,\"A\",|,S,>,\"E\"")) SETSTR("S,\" \"");
    if (test("S,=,KEY"))
        INCNUM("RIGHT");
    else if (test("S,=,\" \""))
        INCNUM("OMIT");
    SETSTR("DUMMY,DUM2,\".    \",S,\"        \",KEY");
    DISPLY("ROW,COL,7,0,H,1,DUMMY");
    INCNUM("ROW,ITEM");
    if (jumpIf("KEY200,ITEM,>,MAXITM")) goto KEY200;
    goto KEY100;

KEY200:
    NUMSTR("DUM3,RIGHT");
    // Wrong answers are what remains: with 38 questions, 3 omitted and 25 right, 10 are wrong.
    COMPUT("WRONG,MAXITM,OMIT,-,RIGHT,-");
    NUMSTR("DUM2,WRONG");
    NUMSTR("XMIN,OMIT");
    SETSTR(
        "DUMMY,\"Number correct: \",DUM3,\".       Number incorrect: \",DUM2,\".        Number omitted: \",XMIN,\".\"");
    DISPLY("20,2,6,0,H,1,DUMMY");
    DISPLY("21,1,4,0,H,1,795");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("KEY210,S,=,NULL,|,JUMP,=,1")) goto KEY210;
    PRTSCR("");
KEY210:
    return;
}

// Lists all six sections and adds the right answers of the two sections of each kind. F4 leaves
// one list, and the next set-up clears JUMP.
void MAN100() {
    SETNUM("0,QANRIT,VERRIT,ANARIT");

    V1INIT();
    SUBSTR("TEMPAR,RESPAR,31,68");
    // The title must follow set-up, which writes its own.
    SETSTR("TITLE,\"     Section I - Verbal\"");
    KEYLST();
    // RIGHT is added at once, since the next KEYLST starts it again from 0.
    COMPUT("VERRIT,VERRIT,RIGHT,+");

    A1INIT();
    SUBSTR("TEMPAR,RESPAR,69,93");
    SETSTR("TITLE,\"    Section II - Analytical\"");
    KEYLST();
    COMPUT("ANARIT,ANARIT,RIGHT,+");

    Q1INIT();
    SUBSTR("TEMPAR,RESPAR,1,30");
    SETSTR("TITLE,\"   Section III - Quantitative\"");
    KEYLST();
    COMPUT("QANRIT,QANRIT,RIGHT,+");

    V2INIT();
    SUBSTR("TEMPAR,RESPAR,137,174");
    SETSTR("TITLE,\"     Section IV - Verbal\"");
    KEYLST();
    COMPUT("VERRIT,VERRIT,RIGHT,+");

    A2INIT();
    SUBSTR("TEMPAR,RESPAR,176,200");
    SETSTR("TITLE,\"    Section V - Analytical\"");
    KEYLST();
    COMPUT("ANARIT,ANARIT,RIGHT,+");

    Q2INIT();
    SUBSTR("TEMPAR,RESPAR,99,128");
    SETSTR("TITLE,\"   Section VI - Quantitative\"");
    KEYLST();
    COMPUT("QANRIT,QANRIT,RIGHT,+");

    SCREEN("3");
    WAIT("1");
    DISPLY("3,30,6,0,H,1,\"Scaled Score        Percentile Rank\"");
    DISPLY("4,30,6,0,H,1,\"------------        ---------------\"");
    DISPLY("7,10,6,0,H,1,\"Verbal\"");
    DISPLY("9,10,6,0,H,1,\"Quantitative\"");
    DISPLY("11,10,6,0,H,1,\"Analytical\"");
    // The raw count selects the entry. Each kind reads two frames three apart, here 780 for the
    // scaled score and 783 for the percentile rank.
    GETFRM("DUM2,[VERRIT]780");
    DISPLY("7,35,7,0,H,1,DUM2");
    GETFRM("DUM2,[VERRIT]783");
    DISPLY("7,57,7,0,H,1,DUM2");
    GETFRM("DUM2,[QANRIT]781");
    DISPLY("9,35,7,0,H,1,DUM2");
    GETFRM("DUM2,[QANRIT]784");
    DISPLY("9,57,7,0,H,1,DUM2");
    GETFRM("DUM2,[ANARIT]782");
    DISPLY("11,35,7,0,H,1,DUM2");
    GETFRM("DUM2,[ANARIT]785");
    DISPLY("11,57,7,0,H,1,DUM2");
    DISPLY("20,5,4,0,H,1,\"Press space bar to print, or press ENTER to continue.\"");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (test("S,=,\" \",&,JUMP,!=,1")) PRTSCR("");
}

}  // namespace course
