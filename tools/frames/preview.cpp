// kvframes-preview: shows a built frame the way the student sees it.
//   kvframes-preview <course directory> <frame> [picture.png]
// Sets the screen up as the course does for that frame (mode, windows, bars,
// heading), shows the frame with the course's own DISPLY statement, draws the
// figure of a quantitative explanation, and prints the screen as text (figure
// dots as Braille patterns). With a third argument it also writes the screen
// as a PNG picture.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/settings.h"
#include "frames/frames.h"
#include "platform/files.h"
#include "platform/png.h"
#include "platform/render.h"
#include "screen/display.h"
#include "screen/modes.h"
#include "tools/frames/course.h"
#include "tools/frames/figures.h"
#include "tools/source/course_source.h"

namespace {

using kvframes::Role;

// The last operand is either a quoted text or a frame number; the callers below use both forms.
void show(const std::string& operands) { kv::DISPLY(operands.c_str()); }

void heading() {
    show("1,15,12,0,H,1,\"Quorvane - No. 4\"");
    show("2,30,7,0,H,1,\"Test Form KV12 - 2\"");
}

// Shows the question in the upper window and, unless choice is 0, the choice's explanation in the
// lower one. Both arguments are frame numbers, not positions within the section.
void verbal(int question, int choice) {
    kv::SCREEN("3");
    kv::WINDOW("0,4,12,75,1");
    kv::WINDOW("14,3,23,76,7");
    show("0,3,6,6,V,13,\" \"");
    show("0,76,6,6,V,13,\" \"");
    show("1,5,7,1,H,12," + std::to_string(question));
    if (choice != 0) show("15,5,0,7,H,1," + std::to_string(choice));
}

// The frame text goes up before the figure, so the figure's dots are drawn over it. A frame
// without a drawn figure yields no statements and shows its text alone.
void quantitative(const kvframes::FrameUse& use, int frame) {
    kv::SCREEN("4");
    show("1,1,3,0,H,2," + std::to_string(frame));
    const int part = use.role == Role::QuantitativeSecond ? 1 : 0;
    for (const auto& s : kvframes::figureStatements(use.section, use.question, part)) kvframes::drawFigureStatement(s);
}

// Each role sets its own screen mode before it shows anything, so no case depends on what an
// earlier one left behind.
void setUp(const kvframes::FrameUse& use, int frame) {
    const std::string n = std::to_string(frame);
    switch (use.role) {
        case Role::VerbalQuestion: return verbal(frame, 0);
        // The frame asked for is the choice's explanation, so the question that belongs above it
        // is looked up from the section and question numbers.
        case Role::VerbalChoice: return verbal(kvframes::questionFrame(use.section, use.question), frame);
        case Role::AnalyticalExplanation:
        case Role::AnalyticalChoice:
            kv::SCREEN("3");
            kv::CLRSCR("7");
            kv::WINDOW("1,2,21,77,1");
            return show("2,3,7,1,H,12," + n);
        case Role::QuantitativeFirst:
        case Role::QuantitativeSecond:
        case Role::SharedIntroduction: return quantitative(use, frame);
        case Role::MainMenu:
            kv::SCREEN("3");
            heading();
            return show("4,5,6,0,H,14," + n);
        case Role::SectionMenu:
        case Role::ResultsMenu:
            kv::SCREEN("3");
            heading();
            return show("6,5,6,0,H,14," + n);
        case Role::ReviewMenu:
            kv::SCREEN("3");
            heading();
            return show("6,6,6,0,H,14," + n);
        case Role::WrongAnswer: kv::SCREEN("6"); return show("20,10,14,0,H,1," + n);
        case Role::SheetInstructions: kv::SCREEN("6"); return show("20,4,7,0,H,1," + n);
        case Role::ListHeadings: kv::SCREEN("3"); return show("3,1,6,0,H,1," + n);
        case Role::ListPrompt: kv::SCREEN("3"); return show("21,1,4,0,H,1," + n);
        // Roles without a setting of their own are shown from the top left corner.
        default: kv::SCREEN("3"); return show("0,0,7,0,H,1," + n);
    }
}

// Must succeed before setUp runs, since showing a frame by its number needs the settings and the
// two attached files. Both file handles are passed on and not closed here.
bool attach(const std::string& directory) {
    const std::string base = directory + "/KV12";
    const auto settings = course::readWholeFile(base + ".CFG");
    const int text = pc::openFile((base + ".FRM").c_str()), index = pc::openFile((base + ".IND").c_str());
    if (!settings || text < 0 || index < 0) return false;
    kv::takeSettings(reinterpret_cast<const unsigned char*>(settings->data()), static_cast<int>(settings->size()));
    kv::attachFrameFiles(text, index);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: kvframes-preview <course directory> <frame> [picture.png]\n", stderr);
        return 1;
    }
    if (!attach(argv[1])) {
        std::fprintf(stderr, "kvframes-preview: cannot open the course files in %s\n", argv[1]);
        return 1;
    }
    // An argument that is not a number becomes 0 and is looked up as frame 0.
    const int frame = std::atoi(argv[2]);
    const auto use = kvframes::useOf(frame);
    // A frame with no known use is given AnswerKey, which has no case in setUp and so takes the
    // default screen.
    setUp(use ? *use : kvframes::FrameUse{Role::AnswerKey}, frame);
    // The buffers are static to keep them off the stack.
    static pc::ScreenText screen;
    static char text[pc::kScreenTextUtf8Size];
    // Reads the emulated screen as setUp left it, so it has to come after the last drawing.
    pc::renderText(screen);
    pc::screenTextUtf8(screen, text, sizeof text);
    std::fputs(text, stdout);
    if (argc == 4) {
        static pc::RgbImage image;
        pc::renderRgb(image);
        // A picture that cannot be written gives only a message; the text has already been printed
        // and the exit status stays 0.
        if (!pc::writePngFile(image, argv[3])) std::fprintf(stderr, "kvframes-preview: no PNG written\n");
    }
    return 0;
}
