// The main procedure: the declarations, the main menu, the section menu, the
// results menu, the review menu and the end of the run; the function-key
// procedures and the heading.
#include "course/course.h"
#include "course/statements.h"

namespace course {

void QUIT() { ENDRUN("************"); }

// F4 raises a flag and nothing more: the procedure that read the key tests JUMP afterwards and
// leaves, and the section set-up procedures put it back to 0.
void NXTSEC() { SETNUM("1,JUMP"); }

void HEADNG() {
    SCREEN("3");
    WAIT("1");
    DISPLY("1,15,12,0,H,1,\"Quorvane - No. 4\"");
    DISPLY("2,30,7,0,H,1,\"Test Form KV12 - 2\"");
}

void courseMain() {
    FUNKEY("F10,QUIT");
    FUNKEY("F4,NXTSEC");
    // The declarations stand before the first label, so that every name exists before a menu or a
    // procedure refers to it in its operands.
    DCLNUM(kMaxSyms, "-32000,32000,GRFROW,GRFCOL,SW3,SW6,ROW,COL,X,JUMP,REMAIN,MAXITM,KEYFRA,C");
    DCLNUM(kMaxSyms, "-32000,32000,BOXROW,BOXCOL,QUEST,CIRROW,CIRCOL,ABCDE,OMIT,QUES21,BEEPED");
    DCLNUM(kMaxSyms, "-32000,32000,ITEM,FRANUM,INTANS,N,TIMESW,RIGHT,WRONG,QSUB1,QSUB2,QSUB3");
    DCLNUM(kMaxSyms, "-32000,32000,QANRIT,VERRIT,ANARIT,SECT,VSUB1,VSUB2,VSUB3,VSUB4,ASUB1,ASUB2");
    DCLSTR(kMaxSyms, kStrSize, "4,DUM2,DUM3,S,KEY,NULL,MODE,S2");
    DCLSTR(kMaxSyms, kStrSize, "47,STIME,TIME,KEYSTR,TEMPAR");
    DCLSTR(kMaxSyms, kStrSize, "80,S1,QNUM,XMIN,DUMMY,TITLE");
    // RESPAR keeps the timed test's responses for all six sections in one string; scoring and
    // review copy one section's slice of it to TEMPAR.
    DCLSTR(kMaxSyms, kStrSize, "200,RESPAR");

MAN010:
    HEADNG();
    DISPLY("4,5,6,0,H,14,799");
    dispatch(INPNUM("1,0,2,X,Y,7,0,Y"));
    if (jumpIf("MAN500,X,=,0")) goto MAN500;
    switch (choice("X,MAN015,MAN020")) {
        case 1: goto MAN015;
        case 2: goto MAN020;
    }

MAN015:
    HEADNG();
    // Mode "P" makes the explanation procedures leave out the statement of the student's recorded
    // response.
    SETSTR("MODE,\"P\"");
    DISPLY("6,5,6,0,H,14,802");
    dispatch(INPNUM("1,0,6,SECT,Y,7,0,Y"));
    if (jumpIf("MAN010,SECT,=,0")) goto MAN010;
    // SECT must keep the number chosen here: four of the six set-up procedures do not set it, and
    // IMED1 picks the explanation by it.
    switch (choice("SECT,V1INIT,A1INIT,Q1INIT,V2INIT,A2INIT,Q2INIT")) {
        case 1: V1INIT(); break;
        case 2: A1INIT(); break;
        case 3: Q1INIT(); break;
        case 4: V2INIT(); break;
        case 5: A2INIT(); break;
        case 6: Q2INIT(); break;
    }
    // Set-up leaves ITEM at 0 and IMED1 starts with the question in ITEM, so it becomes 1 first.
    INCNUM("ITEM");
    IMED1();
    goto MAN015;

MAN020:
    // On return, control falls through into the results menu.
    course::MAN020();

MAN050:
    HEADNG();
    DISPLY("6,5,6,0,H,14,798");
    dispatch(INPNUM("1,0,3,X,Y,7,0,Y"));
    if (jumpIf("MAN010,X,=,0")) goto MAN010;
    switch (choice("X,MAN100,MAN200,MAN300")) {
        case 1: goto MAN100;
        case 2: goto MAN200;
        case 3: goto MAN300;
    }

MAN100:
    course::MAN100();
    goto MAN050;

MAN200:
    course::MAN200();
    goto MAN050;

MAN300:
    HEADNG();
    DISPLY("6,6,6,0,H,14,797");
    dispatch(INPNUM("1,0,6,X,Y,7,0,Y"));
    if (jumpIf("MAN050,X,=,0")) goto MAN050;
    switch (choice("X,VERB1,ANAL1,QUAN1,VERB2,ANAL2,QUAN2")) {
        case 1: VERB1(); break;
        case 2: ANAL1(); break;
        case 3: QUAN1(); break;
        case 4: VERB2(); break;
        case 5: ANAL2(); break;
        case 6: QUAN2(); break;
    }
    goto MAN300;

MAN500:
    ENDRUN("1");
}

}  // namespace course
