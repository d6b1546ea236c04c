// The analysis of strengths and weaknesses: questions right by type over both
// sections of each kind, as percentages judged above, about or below average.
#include "course/course.h"
#include "course/statements.h"

namespace course {

// Adds one section's right answers to the four verbal counters without clearing them, so a second
// call for the other section adds to the first. ITEM must be 0, and TEMPAR and KEYSTR must belong
// to the same section.
void GETVRB() {
    INCNUM("ITEM");
GET100:
    RSPKEY();
    if (jumpIf("GET150,S,!=,KEY")) goto GET150;
    // Questions 1 to 7, 8 to 16, 17 to 27 and 28 to 38 make 7, 9, 11 and 11, which over two
    // sections gives the divisors 14, 18, 22 and 22 used later.
    if (test("ITEM,<,8"))
        INCNUM("VSUB1");
    else if (test("ITEM,>,7,&,ITEM,<,17"))
        INCNUM("VSUB2");
    else if (test("ITEM,>,16,&,ITEM,<,28"))
        INCNUM("VSUB3");
    else
        INCNUM("VSUB4");
GET150:
    INCNUM("ITEM");
    if (jumpIf("GET200,ITEM,>,MAXITM")) return;
    goto GET100;
}

// Works like GETVRB for the quantitative sections, adding to three counters.
void GETQNT() {
    INCNUM("ITEM");
GET300:
    RSPKEY();
    if (jumpIf("GET350,S,!=,KEY")) goto GET350;
    // Questions 1 to 15 are the first type, 16 to 20 and 26 to 30 the second, 21 to 25 the third:
    // 15, 10 and 5, or 30, 20 and 10 over both sections.
    if (test("ITEM,<,16"))
        INCNUM("QSUB1");
    else if (test("ITEM,>,15,&,ITEM,<,21,|,ITEM,>,25"))
        INCNUM("QSUB2");
    else
        INCNUM("QSUB3");
GET350:
    INCNUM("ITEM");
    if (jumpIf("GET400,ITEM,>,MAXITM")) return;
    goto GET300;
}

// Needs SECT at 3 or 7 to tell the two sections apart. The first type is questions 8 to 10 in one
// and 5 to 7 in the other, plus 23 to 25 in both: six each, 12 together. The other 19 of each
// section make 38.
void GETANL() {
    INCNUM("ITEM");
GET500:
    RSPKEY();
    if (jumpIf("GET550,S,!=,KEY")) goto GET550;
    // The two sections are tested apart, each with its own question ranges.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (test("SECT,=,3,&,ITEM,>,7,&,ITEM,<,11,|,ITEM,>,22"))
        INCNUM("ASUB1");
    else if (test("SECT,=,7,&,ITEM,>,4,&,ITEM,<,8,|,ITEM,>,22"))
        INCNUM("ASUB1");
    else
        INCNUM("ASUB2");
    // NOLINTEND(bugprone-branch-clone)
GET550:
    INCNUM("ITEM");
    if (jumpIf("GET600,ITEM,>,MAXITM")) return;
    goto GET500;
}

// Counts the recorded responses anew on each visit and shows one screen for each kind of section.
// Each type gets its number right and a word chosen by the percentage.
void MAN200() {
    SCREEN("3");
    WAIT("1");
    DISPLY("1,20,12,0,H,1,\"Analysis of Strengths and Weaknesses\"");
    DISPLY("2,20,12,0,H,1,\"             Verbal\"");
    DISPLY("23,1,6,8,H,1,\"calculating...\"");
    // The blanks in this sentence take the verdict word: the sentence starts at column 12 and the
    // gap begins 20 characters later, at column 32.
    SETSTR("DUMMY,\"correctly.  This is       average.\"");
    // Cleared once, before both sections of each kind are added up.
    SETNUM("0,VSUB1,VSUB2,VSUB3,VSUB4,QSUB1,QSUB2,QSUB3,ASUB1,ASUB2");
    V1INIT();
    SUBSTR("TEMPAR,RESPAR,31,68");
    GETVRB();
    V2INIT();
    SUBSTR("TEMPAR,RESPAR,137,174");
    GETVRB();
    // The count is copied to text first, because the next line replaces it with the percentage.
    NUMSTR("DUM2,VSUB1");
    // Multiplying before dividing keeps the precision: 7 right of 14 gives 700 / 14 = 50.
    COMPUT("VSUB1,VSUB1,100,*,14,/");
    DISPLY("23,1,0,0,H,40,\" \"");
    DISPLY("5,10,7,0,H,1,\"Of 14 Sentence Completion questions, you answered\"");
    DISPLY("5,60,14,0,H,1,DUM2");
    DISPLY("6,12,7,0,H,1,DUMMY");
    // Both limits belong to the middle band: 54 to 74 is about average, so 50 is below.
    if (test("VSUB1,>,74"))
        DISPLY("6,32,7,0,H,1,\"above\"");
    else if (test("VSUB1,<,54"))
        DISPLY("6,32,7,0,H,1,\"below\"");
    else
        DISPLY("6,32,7,0,H,1,\"about\"");
    NUMSTR("DUM2,VSUB2");
    COMPUT("VSUB2,VSUB2,100,*,18,/");
    DISPLY("8,10,7,0,H,1,\"Of 18 Analogies questions, you answered\"");
    DISPLY("8,50,14,0,H,1,DUM2");
    DISPLY("9,12,7,0,H,1,DUMMY");
    // The limits differ by type: 9 of 18 is also 50 percent, but here that lies within 43 to 63
    // and is about average.
    if (test("VSUB2,>,63"))
        DISPLY("9,32,7,0,H,1,\"above\"");
    else if (test("VSUB2,<,43"))
        DISPLY("9,32,7,0,H,1,\"below\"");
    else
        DISPLY("9,32,7,0,H,1,\"about\"");
    NUMSTR("DUM2,VSUB3");
    COMPUT("VSUB3,VSUB3,100,*,22,/");
    DISPLY("11,10,7,0,H,1,\"Of 22 Reading Comprehension questions, you answered\"");
    DISPLY("11,62,14,0,H,1,DUM2");
    DISPLY("12,12,7,0,H,1,DUMMY");
    if (test("VSUB3,>,68"))
        DISPLY("12,32,7,0,H,1,\"above\"");
    else if (test("VSUB3,<,48"))
        DISPLY("12,32,7,0,H,1,\"below\"");
    else
        DISPLY("12,32,7,0,H,1,\"about\"");
    NUMSTR("DUM2,VSUB4");
    COMPUT("VSUB4,VSUB4,100,*,22,/");
    DISPLY("14,10,7,0,H,1,\"Of 22 Antonyms questions, you answered\"");
    DISPLY("14,49,14,0,H,1,DUM2");
    DISPLY("15,12,7,0,H,1,DUMMY");
    if (test("VSUB4,>,65"))
        DISPLY("15,32,7,0,H,1,\"above\"");
    else if (test("VSUB4,<,45"))
        DISPLY("15,32,7,0,H,1,\"below\"");
    else
        DISPLY("15,32,7,0,H,1,\"about\"");
    DISPLY("22,60,12,0,H,1,\"Press ENTER.\"");
    // F4 at this pause does not skip the remaining screens, as JUMP is not tested here and the
    // next set-up clears it.
    dispatch(INPKEY("0,X,Y"));

    SCREEN("3");
    WAIT("1");
    DISPLY("1,20,12,0,H,1,\"Analysis of Strengths and Weaknesses\"");
    DISPLY("2,20,12,0,H,1,\"           Quantitative\"");
    DISPLY("23,1,6,8,H,1,\"calculating...\"");
    Q1INIT();
    SUBSTR("TEMPAR,RESPAR,1,30");
    GETQNT();
    Q2INIT();
    SUBSTR("TEMPAR,RESPAR,99,128");
    GETQNT();
    NUMSTR("DUM2,QSUB1");
    COMPUT("QSUB1,QSUB1,100,*,30,/");
    DISPLY("23,1,0,0,H,40,\" \"");
    DISPLY("5,10,7,0,H,1,\"Of 30 Quantitative Comparison questions, you answered\"");
    DISPLY("5,64,14,0,H,1,DUM2");
    DISPLY("6,12,7,0,H,1,DUMMY");
    // The band is 59 to 79, so 15 of 30, or 50 percent, is below average.
    if (test("QSUB1,>,79"))
        DISPLY("6,32,7,0,H,1,\"above\"");
    else if (test("QSUB1,<,59"))
        DISPLY("6,32,7,0,H,1,\"below\"");
    else
        DISPLY("6,32,7,0,H,1,\"about\"");
    NUMSTR("DUM2,QSUB2");
    COMPUT("QSUB2,QSUB2,100,*,20,/");
    DISPLY("8,10,7,0,H,1,\"Of 20 Discrete Quantitative questions, you answered\"");
    DISPLY("8,62,14,0,H,1,DUM2");
    DISPLY("9,12,7,0,H,1,DUMMY");
    if (test("QSUB2,>,69"))
        DISPLY("9,32,7,0,H,1,\"above\"");
    else if (test("QSUB2,<,49"))
        DISPLY("9,32,7,0,H,1,\"below\"");
    else
        DISPLY("9,32,7,0,H,1,\"about\"");
    NUMSTR("DUM2,QSUB3");
    COMPUT("QSUB3,QSUB3,100,*,10,/");
    DISPLY("11,10,7,0,H,1,\"Of 10 Data Interpretation questions, you answered\"");
    DISPLY("11,60,14,0,H,1,DUM2");
    DISPLY("12,12,7,0,H,1,DUMMY");
    // With ten questions a step is 10 percent, so 5 or 6 right is about average, 7 is above and 4
    // is below.
    if (test("QSUB3,>,67"))
        DISPLY("12,32,7,0,H,1,\"above\"");
    else if (test("QSUB3,<,47"))
        DISPLY("12,32,7,0,H,1,\"below\"");
    else
        DISPLY("12,32,7,0,H,1,\"about\"");
    DISPLY("22,60,12,0,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));

    SCREEN("3");
    WAIT("1");
    DISPLY("1,20,12,0,H,1,\"Analysis of Strengths and Weaknesses\"");
    DISPLY("2,20,12,0,H,1,\"            Analytical\"");
    DISPLY("23,1,6,8,H,1,\"calculating...\"");
    // A1INIT does not set SECT, so the value GETANL tests is set here, and again before the second
    // section.
    SETNUM("3,SECT");
    A1INIT();
    SUBSTR("TEMPAR,RESPAR,69,93");
    GETANL();
    SETNUM("7,SECT");
    A2INIT();
    SUBSTR("TEMPAR,RESPAR,176,200");
    GETANL();
    NUMSTR("DUM2,ASUB1");
    COMPUT("ASUB1,ASUB1,100,*,12,/");
    DISPLY("23,1,0,0,H,40,\" \"");
    DISPLY("5,10,7,0,H,1,\"Of 12 Logical Reasoning questions, you answered\"");
    DISPLY("5,58,14,0,H,1,DUM2");
    DISPLY("6,12,7,0,H,1,DUMMY");
    if (test("ASUB1,>,64"))
        DISPLY("6,32,7,0,H,1,\"above\"");
    else if (test("ASUB1,<,44"))
        DISPLY("6,32,7,0,H,1,\"below\"");
    else
        DISPLY("6,32,7,0,H,1,\"about\"");
    NUMSTR("DUM2,ASUB2");
    COMPUT("ASUB2,ASUB2,100,*,38,/");
    DISPLY("8,10,7,0,H,1,\"Of 38 Analytical Reasoning questions, you answered\"");
    DISPLY("8,61,14,0,H,1,DUM2");
    DISPLY("9,12,7,0,H,1,DUMMY");
    // 19 of 38 is exactly 50, which is not less than the lower limit and so counts as about
    // average.
    if (test("ASUB2,>,70"))
        DISPLY("9,32,7,0,H,1,\"above\"");
    else if (test("ASUB2,<,50"))
        DISPLY("9,32,7,0,H,1,\"below\"");
    else
        DISPLY("9,32,7,0,H,1,\"about\"");
    DISPLY("22,60,12,0,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));
}

}  // namespace course
