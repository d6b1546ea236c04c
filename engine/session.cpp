#include "engine/session.h"

#include <cstdio>
#include <cstring>

#include "engine/settings.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kv {
namespace {

constexpr std::size_t kPathSize = 4096;

char directory[kPathSize];
char name[kCourseNameLimit + 1];
RunEnding runEnding = nullptr;

// A character DOS allows in a file name: letters, digits and a few marks; no
// blank, no control byte, no separator of paths or of name and extension, no
// wildcard. Bytes above 127 are refused too: the host's names are UTF-8, where
// a lone such byte is no character.
bool fileNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// The kinds of file a course reads: the three that start-up opens and the
// picture files (screen images .PIC, compressed pictures .CMP). A print target
// never takes one of these extensions, whatever the case of its letters, so
// that no print could empty a course file, whether or not the run has read it
// yet and whatever the file system makes of the case of names.
constexpr const char* kCourseExtensions[] = {"CFG", "FRM", "IND", "PIC", "CMP"};

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool courseExtension(const char* extension) {
    for (const char* course : kCourseExtensions) {
        int k = 0;
        while (k < 3 && upperCase(extension[k]) == course[k]) ++k;
        if (k == 3) return true;
    }
    return false;
}

bool usableExtension(const char* extension) {
    for (const char* c = extension; *c != '\0'; ++c)
        if (!fileNameCharacter(*c)) return false;
    return std::strlen(extension) == 3;
}

bool refusePrinting(const char* path, const char* why) {
    pc::warnAboutFile("printing is off:", path, why);
    return false;
}

}  // namespace

bool setCourseBaseName(const char* baseName) {
    const char* slash = std::strrchr(baseName, '/');
    const char* course = slash != nullptr ? slash + 1 : baseName;
    const std::size_t directoryLength = static_cast<std::size_t>(course - baseName);
    directory[0] = name[0] = '\0';
    if (std::strlen(course) > kCourseNameLimit || directoryLength >= kPathSize) return false;
    std::memcpy(directory, baseName, directoryLength);
    directory[directoryLength] = '\0';
    std::strcpy(name, course);
    return true;
}

const char* courseDirectory() { return directory; }
const char* courseName() { return name; }

bool courseFilePath(const char* fileName, char* path, std::size_t size) {
    const char* colon = std::strchr(fileName, ':');
    if (colon != nullptr) fileName = colon + 1;
    const int written = std::snprintf(path, size, "%s%s", directory, fileName);
    return written >= 0 && static_cast<std::size_t>(written) < size;
}

bool checkPrintTarget() {
    if (printsToPrinter()) return true;
    const char* extension = settings.printTarget;
    char path[kPathSize + 16];
    std::snprintf(path, sizeof path, "%s%s.%s", directory, name, extension);
    // The three bytes as they stand, a NUL among them too (which would
    // shorten the name).
    const unsigned char* bytes = settings.raw + 7;
    if (std::memchr(bytes, '\0', 3) != nullptr || !usableExtension(extension)) {
        char why[96];
        std::snprintf(why, sizeof why, "the print target (bytes %02X %02X %02X) is not a file name extension", bytes[0],
                      bytes[1], bytes[2]);
        return refusePrinting(path, why);
    }
    if (courseExtension(extension)) return refusePrinting(path, "the extension of a file the course reads");
    const pc::OutputRefusal refusal = pc::checkPrintFile(path);
    if (refusal != pc::OutputRefusal::None) return refusePrinting(path, pc::refusalText(refusal));
    return true;
}

void setRunEnding(RunEnding ending) { runEnding = ending; }

void endRun(int status) {
    if (runEnding != nullptr) runEnding();
    pc::endProgram(status);
}

}  // namespace kv
