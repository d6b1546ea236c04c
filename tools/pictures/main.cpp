// kvpics: builds the course's picture files at build time.
//
//   kvpics sheets DIR           PAGE1.PIC and PAGE2.PIC into DIR, each checked
//   kvpics figure RECIPE FILE   a figure recipe drawn and written as a type C file
//   kvpics check DIR            the checks of the pictures in a built course directory
//   kvpics png FILE PNG         a .PIC (640 x 200) or .CMP (320 x 200) file as a PNG
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png.h"
#include "platform/render.h"
#include "screen/modes.h"
#include "tools/pictures/builder.h"

namespace {

constexpr int kFailed = 1;
constexpr const char* kUsage = "usage: kvpics sheets DIR | figure RECIPE FILE | check DIR | png FILE PNG\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "kvpics: %s\n", message.c_str());
    return kFailed;
}

// Every problem on its own line; true when there were none.
bool report(const std::string& file, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::fprintf(stderr, "kvpics: %s: %s\n", file.c_str(), p.c_str());
    return problems.empty();
}

int buildSheets(const std::string& directory) {
    bool good = true;
    for (int page = 1; page <= kvpics::kSheetPages; ++page) {
        const std::string path = directory + "/PAGE" + std::to_string(page) + ".PIC";
        kvpics::drawSheetPage(page);
        const kvpics::Bytes file = kvpics::pictureFileX(kvpics::screenImage());
        std::string error;
        if (!kvpics::writeBytes(path, file, error)) return fail(error);
        good = report(path, kvpics::checkSheetPicture(file, page)) && good;
    }
    return good ? 0 : kFailed;
}

int buildFigure(const std::string& recipePath, const std::string& path) {
    kvpics::Bytes recipe;
    std::string error;
    if (!kvpics::readBytes(recipePath, recipe, error)) return fail(error);
    if (!kvpics::drawRecipe(std::string(recipe.begin(), recipe.end()), error)) return fail(recipePath + ": " + error);
    if (!kvpics::writeBytes(path, kvpics::pictureFileC(kvpics::screenImage()), error)) return fail(error);
    return 0;
}

int checkDirectory(const std::string& directory) {
    const std::vector<kvpics::PictureProblem> problems = kvpics::checkCoursePictures(directory);
    for (const kvpics::PictureProblem& p : problems)
        std::fprintf(stderr, "kvpics: %s/%s: %s\n", directory.c_str(), p.file.c_str(), p.message.c_str());
    return problems.empty() ? 0 : kFailed;
}

bool endsWith(const std::string& text, const char* end) {
    const std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// A picture file on the screen it is made for, as the student would see it.
int showAsPng(const std::string& path, const std::string& pngPath) {
    kvpics::Bytes file;
    std::string error;
    if (!kvpics::readBytes(path, file, error)) return fail(error);
    kvpics::CgaImage image{};
    if (endsWith(path, ".CMP") || endsWith(path, ".cmp")) {
        kv::SCREEN("4");
        image = kvpics::decodePictureC(file);
    } else {
        kv::SCREEN("6");
        const std::size_t header = kvpics::kPictureHeaderBytes;
        if (file.size() > header)
            std::copy_n(file.begin() + header, std::min(file.size() - header, image.size()), image.begin());
    }
    kvpics::showImage(image);
    if (!pc::pngSupported()) return fail("this build writes no PNG pictures (libpng is missing)");
    static pc::RgbImage rgb;  // 384 KB: not on the stack
    pc::renderRgb(rgb);
    if (!pc::writePngFile(rgb, pngPath.c_str())) return fail("cannot write " + pngPath);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "sheets") return buildSheets(args[1]);
    if (args.size() == 3 && args[0] == "figure") return buildFigure(args[1], args[2]);
    if (args.size() == 2 && args[0] == "check") return checkDirectory(args[1]);
    if (args.size() == 3 && args[0] == "png") return showAsPng(args[1], args[2]);
    std::fputs(kUsage, stderr);
    return 2;
}
