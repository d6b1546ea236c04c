#include "fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "engine/commands.h"
#include "engine/settings.h"
#include "frames/frames.h"
#include "graphics/pictures.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "screen/screen_state.h"

namespace kvfuzz {
namespace {
FuzzHost theHost;
}

void freshRunTime() {
    pc::setHost(theHost);
    pc::useVirtualClock(pc::DateTime{2026, 1, 5, 9, 0, 0, 0});
    pc::clearKeys();
    pc::setVideoMode(3);
    kv::closeFrameFiles();
    kv::resetSymbols();
    kv::resetScreenState();
    kv::resetPictures();
    static const char record[] = "C      LPT000013032\x1eN 000   000201205187186200188Y\x1a";
    kv::takeSettings(reinterpret_cast<const unsigned char*>(record), 51);
}

void declareCourseVariables() {
    kv::DCLNUM(100, "-32000,32000,GRFROW,GRFCOL,SW3,SW6,ROW,COL,X,JUMP,REMAIN,MAXITM,KEYFRA,C");
    kv::DCLNUM(100, "-32000,32000,BOXROW,BOXCOL,QUEST,CIRROW,CIRCOL,ABCDE,OMIT,QUES21,BEEPED");
    kv::DCLNUM(100, "-32000,32000,ITEM,FRANUM,INTANS,N,TIMESW,RIGHT,WRONG,QSUB1,QSUB2,QSUB3");
    kv::DCLNUM(100, "-32000,32000,QANRIT,VERRIT,ANARIT,SECT,VSUB1,VSUB2,VSUB3,VSUB4,ASUB1,ASUB2");
    kv::DCLSTR(100, 2000, "4,DUM2,DUM3,S,KEY,NULL,MODE,S2");
    kv::DCLSTR(100, 2000, "47,STIME,TIME,KEYSTR,TEMPAR");
    kv::DCLSTR(100, 2000, "80,S1,QNUM,XMIN,DUMMY,TITLE");
    kv::DCLSTR(100, 2000, "200,RESPAR");
}

const std::string& scratchDirectory() {
    static const std::string directory = [] {
        char pattern[] = "/tmp/kvfuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return directory;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace kvfuzz
