// The course's own 58 declarations, for the benchmarks and the fuzz harnesses
// that work on the course's symbol table without running the course.
#pragma once

#include "engine/symbols.h"

namespace kvtest {

inline void declareCourseVariables() {
    kv::DCLNUM(100, "-32000,32000,GRFROW,GRFCOL,SW3,SW6,ROW,COL,X,JUMP,REMAIN,MAXITM,KEYFRA,C");
    kv::DCLNUM(100, "-32000,32000,BOXROW,BOXCOL,QUEST,CIRROW,CIRCOL,ABCDE,OMIT,QUES21,BEEPED");
    kv::DCLNUM(100, "-32000,32000,ITEM,FRANUM,INTANS,N,TIMESW,RIGHT,WRONG,QSUB1,QSUB2,QSUB3");
    kv::DCLNUM(100, "-32000,32000,QANRIT,VERRIT,ANARIT,SECT,VSUB1,VSUB2,VSUB3,VSUB4,ASUB1,ASUB2");
    kv::DCLSTR(100, 2000, "4,DUM2,DUM3,S,KEY,NULL,MODE,S2");
    kv::DCLSTR(100, 2000, "47,STIME,TIME,KEYSTR,TEMPAR");
    kv::DCLSTR(100, 2000, "80,S1,QNUM,XMIN,DUMMY,TITLE");
    kv::DCLSTR(100, 2000, "200,RESPAR");
}

}  // namespace kvtest
