// The KV12 course: a practice test of six timed sections with an answer sheet,
// scores, strengths, review and practice. Its procedures are made of run-time
// statements (a command and its operand string) and the course's own control
// statements; its words and tables are frames of KV12.FRM.
#pragma once

namespace course {

// The main procedure, started by start-up; it never returns (the run ends in
// ENDRUN).
void courseMain();

// Function keys.
void QUIT();
void NXTSEC();

// Menus.
void HEADNG();

// Section set-up and the small shared procedures.
void V1INIT();
void A1INIT();
void Q1INIT();
void V2INIT();
void A2INIT();
void Q2INIT();
void RSPKEY();
void LTRNUM();
void CARLTR();

// The timed answer sheet.
void MAN020();
void INPSHT();
void TIMCHK();
void SHEET1();
void SHEET2();
void SHTHDG();
void FILPG2();
void MOVBOX();
void BOXPOS();
void CIRPOS();
void MARKIT();
void UNFILL();
void REFILL();

// Scores.
void MAN100();
void KEYLST();

// Strengths and weaknesses.
void MAN200();
void GETVRB();
void GETQNT();
void GETANL();

// Review and explanations.
void VERB1();
void ANAL1();
void QUAN1();
void VERB2();
void ANAL2();
void QUAN2();
void V1D();
void A1D();
void A2D();
void ABC();
void DISANS();

// Explanation figures.
void Q1D();
void Q2D();

// Practice.
void IMED1();
void PRTANS();

}  // namespace course
