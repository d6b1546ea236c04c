/*
 * Turns a compiled course into its three files on disk. buildFrameFiles lays the frame texts end
 * to end and records in the index where each begins, so text and index are valid only as a pair.
 * writeCourseFiles builds all the contents in memory before it writes the first file, and
 * removeCourseFiles clears the set after a failure.
 */
#include "tools/frames/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kvframes {
namespace {

const char* const kExtensions[] = {".CFG", ".FRM", ".IND"};

bool writeFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    // The block above has closed the stream, so its buffered bytes are handed on before the file
    // is renamed.
    std::error_code failed;
    std::filesystem::rename(temporary, path, failed);
    if (failed) {
        error = "cannot move " + temporary.string() + " to " + path.string() + ": " + failed.message();
        return false;
    }
    return true;
}

}  // namespace

FrameFiles buildFrameFiles(const std::map<int, std::string>& frames, unsigned char terminator) {
    FrameFiles files;
    // The map is ordered, so its last key is the highest; -1 for an empty map skips the loop and
    // leaves both strings empty.
    const int highest = frames.empty() ? -1 : frames.rbegin()->first;
    for (int n = 0; n <= highest; ++n) {
        char entry[kIndexEntryBytes + 8];
        const auto at = frames.find(n);
        if (at == frames.end()) {
            std::snprintf(entry, sizeof entry, "%*d\r\n", kIndexDigits, -1);
        } else {
            // The offset is taken before the text is appended: after a first text of 10 bytes and
            // its terminator, the next starts at 11.
            std::snprintf(entry, sizeof entry, "%*zu\r\n", kIndexDigits, files.text.size());
            files.text += at->second;
            files.text += static_cast<char>(terminator);
        }
        files.index += entry;
    }
    return files;
}

bool writeCourseFiles(const std::string& directory, const std::string& base, const CompiledCourse& course,
                      std::string& error) {
    std::error_code failed;
    std::filesystem::create_directories(directory, failed);
    const FrameFiles files = buildFrameFiles(course.frames, course.bytes.frameTerminator);
    const std::string settings(course.settings.begin(), course.settings.end());
    const std::filesystem::path dir(directory);
    return writeFile(dir / (base + ".CFG"), settings, error) && writeFile(dir / (base + ".FRM"), files.text, error) &&
           writeFile(dir / (base + ".IND"), files.index, error);
}

void removeCourseFiles(const std::string& directory, const std::string& base) {
    std::error_code ignored;
    // A file that is already absent is no error here.
    for (const char* extension : kExtensions)
        std::filesystem::remove(std::filesystem::path(directory) / (base + extension), ignored);
}

}  // namespace kvframes
