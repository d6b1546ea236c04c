// The review of a section of the timed test: every question answered wrongly
// or omitted, with its explanations; the verbal and analytical explanations,
// the choice explanations and the statement of the student's response.
#include "course/course.h"
#include "course/statements.h"

namespace course {

// ITEM starts at 0 from set-up and is raised before each question. Right answers are passed over;
// an omitted one is blank, differs from the key and is therefore explained. F4 at any pause ends
// the review of this section.
void VERB1() {
    V1INIT();
    // Positions 31 to 68 are 38 responses, the MAXITM of this section; the two must agree, as
    // RSPKEY uses one index for response and key.
    SUBSTR("TEMPAR,RESPAR,31,68");
    SCREEN("3");
    WAIT("1");
VER280:
    INCNUM("ITEM");
    if (jumpIf("VERB1E,ITEM,>,MAXITM")) goto VERB1E;
    RSPKEY();
    if (jumpIf("VER280,S,=,KEY")) goto VER280;
    V1D();
    if (jumpIf("VERB1E,JUMP,=,1")) goto VERB1E;
    DISPLY("23,50,4,7,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("VERB1E,JUMP,=,1")) goto VERB1E;
    goto VER280;
VERB1E:
    return;
}

// Same loop as VERB1 over the 25 responses at 69 to 93. The screen is cleared for each question
// because A1D draws its window without clearing what was there.
void ANAL1() {
    A1INIT();
    SUBSTR("TEMPAR,RESPAR,69,93");
ANA200:
    INCNUM("ITEM");
    if (jumpIf("ANAL1E,ITEM,>,MAXITM")) goto ANAL1E;
    RSPKEY();
    if (jumpIf("ANA200,S,=,KEY")) goto ANA200;
    CLRSCR("7");
    A1D();
    if (jumpIf("ANAL1E,JUMP,=,1")) goto ANAL1E;
    DISPLY("23,50,4,7,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("ANAL1E,JUMP,=,1")) goto ANAL1E;
    goto ANA200;
ANAL1E:
    return;
}

// The 30 responses are at 1 to 30. No ENTER prompt follows Q1D here, so the loop goes straight on
// to the next question.
void QUAN1() {
    Q1INIT();
    SUBSTR("TEMPAR,RESPAR,1,30");
QAN200:
    INCNUM("ITEM");
    if (jumpIf("QUAN1E,ITEM,>,MAXITM")) goto QUAN1E;
    RSPKEY();
    if (jumpIf("QAN200,S,=,KEY")) goto QAN200;
    Q1D();
    if (jumpIf("QUAN1E,JUMP,=,1")) goto QUAN1E;
    goto QAN200;
QUAN1E:
    return;
}

// Responses 137 to 174 are again 38. V2INIT sets SECT to 4, and V1D needs that to take its frames
// from the second verbal section.
void VERB2() {
    V2INIT();
    SUBSTR("TEMPAR,RESPAR,137,174");
    SCREEN("3");
    WAIT("1");
VER700:
    INCNUM("ITEM");
    if (jumpIf("VERB2E,ITEM,>,MAXITM")) goto VERB2E;
    RSPKEY();
    if (jumpIf("VER700,S,=,KEY")) goto VER700;
    V1D();
    if (jumpIf("VERB2E,JUMP,=,1")) goto VERB2E;
    DISPLY("23,50,4,7,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("VERB2E,JUMP,=,1")) goto VERB2E;
    goto VER700;
VERB2E:
    return;
}

// Positions 176 to 200 hold the 25 responses.
void ANAL2() {
    A2INIT();
    SUBSTR("TEMPAR,RESPAR,176,200");
ANA700:
    INCNUM("ITEM");
    if (jumpIf("ANAL2E,ITEM,>,MAXITM")) goto ANAL2E;
    RSPKEY();
    if (jumpIf("ANA700,S,=,KEY")) goto ANA700;
    CLRSCR("7");
    A2D();
    if (jumpIf("ANAL2E,JUMP,=,1")) goto ANAL2E;
    DISPLY("23,50,4,7,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("ANAL2E,JUMP,=,1")) goto ANAL2E;
    goto ANA700;
ANAL2E:
    return;
}

// Positions 99 to 128 hold the 30 responses.
void QUAN2() {
    Q2INIT();
    SUBSTR("TEMPAR,RESPAR,99,128");
    BKGRND("0");
QAN700:
    INCNUM("ITEM");
    if (jumpIf("QUAN2E,ITEM,>,MAXITM")) goto QUAN2E;
    RSPKEY();
    if (jumpIf("QAN700,S,=,KEY")) goto QAN700;
    Q2D();
    if (jumpIf("QUAN2E,JUMP,=,1")) goto QUAN2E;
    goto QAN700;
QUAN2E:
    return;
}

// Needs S and KEY from the caller, and SECT for the frame base. In review it explains the
// student's own choice first and then the key; in practice, or for an omitted question, it goes
// straight to the key.
void V1D() {
    // Each question has six frames: the question and one for each choice. Question 2 is frame 7 in
    // section 1 and frame 306 in the other.
    if (test("SECT,=,1"))
        COMPUT("FRANUM,ITEM,1,-,6,*,1,+");
    else
        COMPUT("FRANUM,ITEM,1,-,6,*,300,+");
    WINDOW("0,4,12,75,1");
    WINDOW("14,3,23,76,7");
    DISPLY("0,3,6,6,V,13,\" \"");
    DISPLY("0,76,6,6,V,13,\" \"");
    DISPLY("1,5,7,1,H,12,FRANUM");
    // S is overwritten with the key below, so the response is kept in S1 for DISANS.
    SETSTR("S1,S");
    if (jumpIf("VER285,S,=,\" \",|,MODE,=,\"P\"")) goto VER285;
    LTRNUM();
    // Choices A to E follow the question's frame in order: for question 2 of section 1, frame 7,
    // choice C is frame 10.
    COMPUT("SW6,FRANUM,INTANS,+");
    WINDOW("14,3,23,76,7");
    DISPLY("15,5,0,7,H,1,SW6");
    DISPLY("22,40,4,7,H,1,\"Press ENTER for the correct response.\"");
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("V1DEND,JUMP,=,1")) goto V1DEND;
VER285:
    SETSTR("S,KEY");
    LTRNUM();
    COMPUT("SW6,FRANUM,INTANS,+");
    WINDOW("14,3,23,76,7");
    DISPLY("15,5,0,7,H,1,SW6");
    if (callIf("DISANS,MODE,!=,\"P\"")) DISANS();
V1DEND:
    return;
}

// Finds the explanation frame of question ITEM. Questions with choice explanations take four more
// frames after their own, so later questions shift by four for each of them: question 2 is 601,
// its choices are 602 to 605, and question 3 is 606.
void A1D() {
    WINDOW("1,2,21,77,1");
    COMPUT("FRANUM,ITEM,599,+");
    if (jumpIf("A1D205,ITEM,<=,2")) goto A1D205;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A1D205,ITEM,<=,6")) goto A1D205;
    // Questions 7 to 10 each shift by four more, as 6 to 9 have choice frames: question 7 is 614
    // and question 10 is 629. From 11 on the whole shift of 20 applies.
    if (test("ITEM,<,11"))
        COMPUT("FRANUM,FRANUM,4,ITEM,6,-,*,+");
    else
        COMPUT("FRANUM,FRANUM,20,+");
    if (jumpIf("A1D205,ITEM,<=,13")) goto A1D205;
    if (test("ITEM,<,17"))
        COMPUT("FRANUM,FRANUM,4,ITEM,13,-,*,+");
    else
        COMPUT("FRANUM,FRANUM,16,+");
    if (jumpIf("A1D205,ITEM,<=,18")) goto A1D205;
    if (test("ITEM,<,24"))
        COMPUT("FRANUM,FRANUM,4,ITEM,18,-,*,+");
    else
        COMPUT("FRANUM,FRANUM,24,+");
A1D205:
    DISPLY("2,3,7,1,H,12,FRANUM");
    SETSTR("S1,S");
    if (callIf("DISANS,MODE,!=,\"P\"")) DISANS();
    // These ranges must match the shifts above, because ABC reads the four frames that follow
    // FRANUM.
    if (jumpIf("A1D207,ITEM,>,5,&,ITEM,<,11")) goto A1D207;
    if (jumpIf("A1D207,ITEM,>,12,&,ITEM,<,17")) goto A1D207;
    if (jumpIf("A1D207,ITEM,>,17,&,ITEM,<,24")) goto A1D207;
    if (jumpIf("A1D207,ITEM,=,2,|,ITEM,=,25")) goto A1D207;
    return;
A1D207:
    ABC();
}

// Same scheme as A1D with one step of four after each question that has choice frames: question 7
// is 706, question 8 is 711 and question 25 is 760.
void A2D() {
    WINDOW("1,2,21,77,1");
    COMPUT("FRANUM,699,ITEM,+");
    if (jumpIf("A2D705,ITEM,<,8")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,9")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,10")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,13")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,14")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,15")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,23")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,24")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
    if (jumpIf("A2D705,ITEM,<,25")) goto A2D705;
    COMPUT("FRANUM,FRANUM,4,+");
A2D705:
    DISPLY("2,3,7,1,H,12,FRANUM");
    SETSTR("S1,S");
    if (callIf("DISANS,MODE,!=,\"P\"")) DISANS();
    if (jumpIf("A2D715,ITEM,>,6,&,ITEM,<,10")) goto A2D715;
    if (jumpIf("A2D715,ITEM,>,11,&,ITEM,<,15,|,ITEM,>,21")) goto A2D715;
    return;
A2D715:
    ABC();
}

// Shows one wrong choice's explanation on request. ENTER or F4 leaves without showing one, and
// other keys beep and ask again.
void ABC() {
ABC100:
    DISPLY("23,50,4,7,H,12,\" \"");
    dispatch(INPSTR("S,Y,0,7,U,Y"));
    if (jumpIf("ABCEND,JUMP,=,1,|,S,=,NULL")) goto ABCEND;
    if (jumpIf("ABC200,S,=,\"A\",|,S,=,\"B\",|,S,=,\"C\",|,S,=,\"D\",|,S,=,\"E\"")) goto ABC200;
    beep();
    goto ABC100;
ABC200:
    LTRNUM();
    // LTRNUM puts its result in INTANS, so the chosen number moves to X before the key is
    // converted.
    SETNUM("INTANS,X");
    SETSTR("S,KEY");
    LTRNUM();
    // The key has no frame of its own among the four, so choices after it move down by one. With
    // key C, A and B are FRANUM + 1 and + 2, D and E are + 3 and + 4.
    if (test("INTANS,<,X")) {
        COMPUT("SW6,FRANUM,X,+,1,-");
    } else if (test("INTANS,=,X")) {
        beep();
        goto ABC100;
    } else {
        COMPUT("SW6,FRANUM,X,+");
    }
    WINDOW("1,2,21,77,1");
    DISPLY("2,3,7,1,H,12,SW6");
    if (callIf("DISANS,MODE,!=,\"P\"")) DISANS();
ABCEND:
    return;
}

void DISANS() {
    if (test("S1,=,\" \"")) {
        DISPLY("23,4,4,7,H,1,\"You omitted this item.     \"");
    } else {
        DISPLY("23,4,4,7,H,1,\"Your response was  .\"");
        // Column 22 is the gap before the full stop in the sentence that starts at column 4.
        DISPLY("23,22,4,7,H,1,S1");
    }
}

}  // namespace course
