// The explanations of the quantitative sections in the 320 x 200 mode: the
// explanation frame, the figure drawn over it, second frames paged to and back
// from, and the shared introduction of the data questions.
#include "course/course.h"
#include "course/statements.h"

namespace course {

// Works as a small state machine over labels: it computes the frame from ITEM, shows it, then
// picks by ITEM the figure or second frame that goes with it. Plain figures meet at QAN300 for the
// closing prompt; the paged items loop back to QAN205 until the reader leaves. FRANUM must hold
// the item's first frame whenever QAN205 is entered.
void Q1D() {
    SCREEN("4");
    WAIT("1");
    COMPUT("FRANUM,250,ITEM,+");
    // The frames are not numbered evenly, because some items own a second frame and one frame is
    // the shared introduction. Passing a threshold skips one such frame: item 7 gives 257 and
    // pages to 258, so item 8 must start at 259; item 21 passes four and gives 275, just after the
    // introduction at 274.
    if (jumpIf("QAN205,ITEM,<,8")) goto QAN205;
    INCNUM("FRANUM");
    if (jumpIf("QAN205,ITEM,<,12")) goto QAN205;
    INCNUM("FRANUM");
    if (jumpIf("QAN205,ITEM,<,17")) goto QAN205;
    INCNUM("FRANUM");
    if (jumpIf("QAN205,ITEM,<,21")) goto QAN205;
    INCNUM("FRANUM");
    if (jumpIf("QAN205,ITEM,<,29")) goto QAN205;
    INCNUM("FRANUM");

QAN205:
    // Items 21 to 25 branch off before the display, since the introduction may have to come ahead
    // of their own frame.
    if (jumpIf("QAN206,ITEM,>,20,&,ITEM,<,26")) goto QAN206;
    DISPLY("1,1,3,0,H,2,FRANUM");
    if (jumpIf("QAN207,ITEM,=,7,|,ITEM,=,16")) goto QAN207;
    if (jumpIf("QAN208,ITEM,=,4")) goto QAN208;
    if (jumpIf("QAN209,ITEM,=,11")) goto QAN209;
    if (jumpIf("QAN210,ITEM,=,13")) goto QAN210;
    if (jumpIf("QAN215,ITEM,=,15")) goto QAN215;
    if (jumpIf("QAN220,ITEM,=,28")) goto QAN220;
    goto QAN300;

QAN206:
    if (test("QUES21,=,0")) {
        // Set before the key is awaited, so the introduction is not repeated for the next data
        // question. Q2D tests the same variable, and neither procedure clears it.
        SETNUM("1,QUES21");
        DISPLY("1,1,3,0,H,2,274");
        dispatch(INPKEY("0,X,Y"));
        // Tested after dispatch so that a requested jump returns to the caller at once instead of
        // drawing more.
        if (jumpIf("QAN350,JUMP,=,1")) goto QAN350;
    }
    SCREEN("4");
    WAIT("1");
    DISPLY("1,1,3,0,H,2,FRANUM");
    goto QAN300;

QAN207:
    // An empty answer (ENTER alone) leaves the explanation here; other text pages on to the second
    // frame.
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("QAN350,JUMP,=,1")) goto QAN350;
    if (jumpIf("QAN350,S,=,NULL")) goto QAN350;
    INCNUM("FRANUM");
    SCREEN("4");
    WAIT("1");
    DISPLY("1,1,3,0,H,2,FRANUM");
    DISPLY("22,1,1,0,H,1,\"Press space bar to back up, or ENTER.  \"");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("QAN350,JUMP,=,1")) goto QAN350;
    if (jumpIf("QAN350,S,=,NULL")) goto QAN350;
    SCREEN("4");
    WAIT("1");
    // Undoes the increment above, as QAN205 shows whatever FRANUM holds. Without it item 7 would
    // come back to 258 instead of 257. The screen is cleared here because QAN205 does not do it.
    DECNUM("FRANUM");
    goto QAN205;

QAN208:
    UNDLIN("9,17,9,3");
    UNDLIN("13,17,9,3");
    goto QAN300;

QAN209:
    // Unlike QAN207, the first frame takes a single key and does not look at S, so ENTER here also
    // leads to the second frame.
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("QAN350,JUMP,=,1")) goto QAN350;
    INCNUM("FRANUM");
    SCREEN("4");
    WAIT("1");
    DISPLY("1,1,3,0,H,2,FRANUM");
    DISPLY("22,1,1,0,H,1,\"Press space bar to back up, or ENTER.\"");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("QAN350,JUMP,=,1")) goto QAN350;
    if (jumpIf("QAN350,S,=,NULL")) goto QAN350;
    SCREEN("4");
    WAIT("1");
    DECNUM("FRANUM");
    goto QAN205;

QAN210:
    // Points are given as row, then column. The radius of 2 at the same centre makes the centre
    // dot.
    CIRCLE("35,150,40,1");
    CIRCLE("35,150,2,1");
    TRIANG("35,112,66,150,35,188,1,0");
    LINE("61,150,64,153,1,0");
    LINE("61,150,64,149,1,0");
    goto QAN300;

QAN215:
    LINE("15,145,70,115,1,0");
    LINE("70,115,70,175,1,0");
    LINE("70,175,15,205,1,0");
    LINE("15,205,15,145,1,0");
    // The height of the parallelogram, dropped from its upper left corner to the base at row 70;
    // the next two lines mark the right angle at its foot.
    LINE("15,145,70,145,1,1");
    LINE("70,141,66,141,1,0");
    LINE("66,141,66,145,1,0");
    GLYPH("11,15,11,U,3");
    goto QAN300;

QAN220:
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("QAN350,JUMP,=,1")) goto QAN350;
    SCREEN("4");
    WAIT("1");
    INCNUM("FRANUM");
    DISPLY("1,1,3,0,H,2,FRANUM");
    DISPLY("22,1,1,0,H,1,\"Press space bar to back up, or ENTER.  \"");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("QAN350,JUMP,=,1")) goto QAN350;
    if (jumpIf("QAN350,S,=,NULL")) goto QAN350;
    SCREEN("4");
    WAIT("1");
    DECNUM("FRANUM");
    goto QAN205;

QAN300:
    // In mode "P" the procedure returns with the figure still up, without a prompt or a wait. The
    // paged items do not pass through here.
    if (jumpIf("QAN350,MODE,=,\"P\"")) goto QAN350;
    DISPLY("23,28,1,0,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));
QAN350:
    return;
}

// Figure A of question 11 of Section VI: two circles, each with an inscribed
// four-sided figure and its diagonals.
static void figureEleven() {
    CIRCLE("47,60,40,1");
    CIRCLE("47,200,40,1");
    // The corners lie 40 columns but only about 32 rows from the centre, because pixels in this
    // mode are taller than wide. Moving a circle means moving its corners and diagonals too.
    LINE("47,20,47,100,1,1");
    LINE("29,169,29,231,1,1");
    LINE("15,60,78,60,1,1");
    LINE("15,200,78,200,1,");
    LINE("15,60,47,20,1,0");
    LINE("15,60,47,100,1,0");
    LINE("78,60,47,20,1,0");
    LINE("78,60,47,100,1,0");
    LINE("15,200,29,169,1,0");
    LINE("15,200,29,231,1,0");
    LINE("78,200,29,169,1,0");
    LINE("78,200,29,231,1,0");
}

// Follows the same plan as Q1D with its own frame base and figures: QAN705 shows the frame and
// chooses, QAN800 prompts, QAN830 returns.
void Q2D() {
    SCREEN("4");
    WAIT("1");
    COMPUT("FRANUM,ITEM,539,+");
    // Again one number is skipped for an extra frame: item 11 has 550 and 551, so item 12 starts
    // at 552. Item 20 gives 561, the introduction is 562, and item 21 gives 563.
    if (jumpIf("QAN705,ITEM,<,12")) goto QAN705;
    INCNUM("FRANUM");
    if (jumpIf("QAN705,ITEM,<,14")) goto QAN705;
    INCNUM("FRANUM");
    if (jumpIf("QAN705,ITEM,<,21")) goto QAN705;
    INCNUM("FRANUM");
    if (jumpIf("QAN705,ITEM,<,25")) goto QAN705;
    INCNUM("FRANUM");

QAN705:
    if (jumpIf("QAN707,ITEM,>,20,&,ITEM,<,26")) goto QAN707;
    DISPLY("1,1,3,0,H,2,FRANUM");
    if (jumpIf("QAN708,ITEM,=,11")) goto QAN708;
    if (jumpIf("QAN709,ITEM,=,13")) goto QAN709;
    if (jumpIf("QAN710,ITEM,=,3")) goto QAN710;
    if (jumpIf("QAN720,ITEM,=,7")) goto QAN720;
    if (jumpIf("QAN740,ITEM,=,16")) goto QAN740;
    if (jumpIf("QAN750,ITEM,=,19")) goto QAN750;
    if (jumpIf("QAN760,ITEM,=,26")) goto QAN760;
    if (jumpIf("QAN770,ITEM,=,9")) goto QAN770;
    if (jumpIf("QAN780,ITEM,=,18")) goto QAN780;
    if (jumpIf("QAN781,ITEM,=,30")) goto QAN781;
    goto QAN800;

QAN707:
    // This also matters when item 24 pages back through QAN705: the flag is set by then, so its
    // own frame returns without the introduction.
    if (test("QUES21,=,0")) {
        SETNUM("1,QUES21");
        DISPLY("1,1,3,0,H,2,562");
        dispatch(INPKEY("0,X,Y"));
        if (jumpIf("QAN830,JUMP,=,1")) goto QAN830;
    }
    SCREEN("4");
    WAIT("1");
    DISPLY("1,1,3,0,H,2,FRANUM");
    // Item 24 shares the two-frame pager with item 13; its frames are 566 and 567.
    if (jumpIf("QAN709,ITEM,=,24")) goto QAN709;
    goto QAN800;

QAN708:
    figureEleven();
    TRIANG("151,46,144,50,151,54,3,0");
    TRIANG("151,140,144,144,151,148,3,0");
    dispatch(INPKEY("0,X,Y"));
    if (jumpIf("QAN830,JUMP,=,1")) goto QAN830;
    INCNUM("FRANUM");
    SCREEN("4");
    WAIT("1");
    DISPLY("1,1,3,0,H,2,FRANUM");
    // Clearing the screen for the second frame removed the circles, so they are drawn again under
    // the new marks.
    figureEleven();
    GLYPH("10,17,6,U,3");
    GLYPH("10,17,18,U,3");
    DISPLY("22,1,1,0,H,1,\"Press space bar to back up, or ENTER.  \"");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("QAN830,JUMP,=,1")) goto QAN830;
    if (jumpIf("QAN830,S,=,NULL")) goto QAN830;
    SCREEN("4");
    WAIT("1");
    // Back to 550 before QAN705 shows the frame and item 11 is sent to QAN708 again.
    DECNUM("FRANUM");
    goto QAN705;

QAN709:
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("QAN830,JUMP,=,1")) goto QAN830;
    if (jumpIf("QAN830,S,=,NULL")) goto QAN830;
    INCNUM("FRANUM");
    SCREEN("4");
    WAIT("1");
    DISPLY("1,1,3,0,H,2,FRANUM");
    DISPLY("22,1,1,0,H,1,\"Press space bar to back up, or ENTER.  \"");
    dispatch(INPSTR("S,Y,7,0,U,Y"));
    if (jumpIf("QAN830,JUMP,=,1")) goto QAN830;
    if (jumpIf("QAN830,S,=,NULL")) goto QAN830;
    SCREEN("4");
    WAIT("1");
    DECNUM("FRANUM");
    goto QAN705;

QAN710:
    LINE("26,100,26,210,1,0");
    LINE("52,100,52,210,1,0");
    LINE("66,100,13,190,1,0");
    LINE("88,230,96,230,3,0");
    LINE("88,233,96,233,3,0");
    goto QAN800;

QAN720:
    PICTUR("\"B:KOV27.CMP\",C");
    PICTUR("\"B:KOV27A.CMP\",C");
    goto QAN800;

QAN740:
    RADICL("1,6,17,3");
    RADICL("3,15,8,3");
    RADICL("5,15,2,3");
    RADICL("5,21,2,3");
    goto QAN800;

QAN750:
    LINE("15,75,15,205,1,0");
    LINE("8,80,50,140,1,0");
    LINE("50,140,5,200,1,0");
    GLYPH("11,10,21,U,3");
    GLYPH("11,12,6,U,3");
    GLYPH("11,13,6,U,3");
    GLYPH("10,14,32,U,3");
    DISPLY("0,11,3,0,H,1,\"B\"");
    DISPLY("0,22,3,0,H,1,\"C\"");
    goto QAN800;

QAN760:
    RECTNG("15,80,87,224,1,0");
    // The inner rectangle is inset by 16 rows and 24 columns on both sides, so a change to one
    // rectangle needs the matching change to the other.
    RECTNG("31,104,71,200,1,0");
    GLYPH("\"1\",2,20,D,3");
    GLYPH("\"1\",9,20,D,3");
    DISPLY("0,19,3,0,H,1,\"9\"");
    goto QAN800;

QAN770:
    PICTUR("\"B:KOV9.CMP\",C");
    goto QAN800;

QAN780:
    GLYPH("18,84,142,X,3");
    GLYPH("18,124,52,X,3");
    GLYPH("19,124,151,X,3");
    GLYPH("19,84,160,X,3");
    goto QAN800;

QAN781:
    GLYPH("18,92,116,X,3");
    GLYPH("19,92,140,X,3");

QAN800:
    // Same rule as QAN300 in Q1D: mode "P" skips the prompt and the key.
    if (jumpIf("QAN830,MODE,=,\"P\"")) goto QAN830;
    DISPLY("23,27,2,0,H,1,\"Press ENTER.\"");
    dispatch(INPKEY("0,X,Y"));
QAN830:
    return;
}

}  // namespace course
