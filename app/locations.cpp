/*
 * Turns the BASE typed on the command line into the path prefix of a course's files, words the
 * line shown when they cannot be opened, and finds the booklet. chooseCourse fills a CourseChoice;
 * openFailureAdvice and findBooklet later read its flags and folderNote to tell the bundled,
 * installed and named cases apart. The bundled places hang on programDirectory, through beside. No
 * state is kept between calls: each looks at the file system afresh.
 */
#include "app/locations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/session.h"

// Relative to the program's directory; the build sets them from its install
// layout (cmake/install.cmake).
#ifndef KV_COURSE_BESIDE
#define KV_COURSE_BESIDE "KV12/KV12"
#endif
#ifndef KV_COURSE_INSTALLED
#define KV_COURSE_INSTALLED "../share/kvplay/KV12/KV12"
#endif
#ifndef KV_BOOKLET_INSTALLED
#define KV_BOOKLET_INSTALLED "../share/doc/kvplay/KV12-booklet.html"
#endif

namespace kvplay {
namespace {

namespace fs = std::filesystem;

// stat follows symbolic links, so a link to a regular file counts as one. A failed stat, for lack
// of permission too, reads as "no".
bool isFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The path without the ".." of the installed layout's relative parts.
std::string tidy(const fs::path& path) { return path.lexically_normal().string(); }

// Empty when the program's directory is unknown, so that a relative part is not looked up in the
// current directory. With the program in /opt/bin, "../share/kvplay/KV12/KV12" gives
// /opt/share/kvplay/KV12/KV12.
std::string beside(const std::string& relative) {
    const std::string dir = programDirectory();
    return dir.empty() ? std::string() : tidy(fs::path(dir) / relative);
}

// Why `path` cannot be opened for reading as a course file.
std::string whyNotOpened(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? "is missing" : std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    // The type is settled before the open below, because opening a FIFO for reading would wait for
    // a writer.
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    ::close(fd);
    // The open worked here although the caller's attempt failed, so there is no system reason to
    // quote.
    return "cannot be read";
}

// A folder BASE: its own name's course, else the only course in it.
CourseChoice folderCourse(const std::string& given) {
    CourseChoice choice;
    choice.given = given;
    std::string folder = given;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "build/KV12/" has become "build/KV12" by now, so the name is KV12 and the base
    // build/KV12/KV12. "." and ".." carry no name of their own and are resolved to the real
    // folder's name.
    std::string name = fs::path(folder).filename().string();
    if (name.empty() || name == "." || name == "..") {
        std::error_code error;
        name = fs::weakly_canonical(folder, error).filename().string();
    }
    // The root already ends in its slash; adding one would give "//".
    const std::string prefix = folder == "/" ? folder : folder + "/";
    choice.base = prefix + name;
    if (isFile(choice.base + ".CFG")) return choice;

    std::vector<std::string> courses;
    std::error_code error;
    // With the error_code a folder that cannot be opened gives an empty loop instead of an
    // exception, and so counts as holding no course. The match on ".CFG" minds case.
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.path().extension() == ".CFG" && isFile(item.path().string()))
            courses.push_back(item.path().stem().string());
    // Directory order is unspecified; sorting keeps the message and its suggested course the same
    // from run to run.
    std::sort(courses.begin(), courses.end());
    if (courses.size() == 1) {
        choice.base = prefix + courses.front();
        return choice;
    }
    // No single course: base keeps the folder's own name, whose .CFG was not found above, and
    // folderNote replaces the per-file reason in openFailureAdvice.
    if (courses.empty()) {
        choice.folderNote = "the folder " + given + " holds no course (no .CFG file in it)";
    } else {
        std::string list;
        for (const auto& course : courses) list += (list.empty() ? "" : ", ") + course + ".CFG";
        choice.folderNote = "the folder " + given + " holds several courses (" + list + "): name one, as in " + prefix +
                            courses.front();
    }
    return choice;
}

}  // namespace

std::string programDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

CourseChoice chooseCourse(const std::string& given) {
    if (!given.empty()) {
        // Whatever is not a folder passes unchecked; a missing file shows up when the course is
        // opened.
        if (!isFile(given + ".CFG") && isFolder(given)) return folderCourse(given);
        CourseChoice choice;
        choice.given = choice.base = given;
        return choice;
    }
    CourseChoice choice;
    choice.bundled = true;
    const std::string build = beside(KV_COURSE_BESIDE), installed = beside(KV_COURSE_INSTALLED);
    // A build folder is told by its own course folder, or by its CMake cache
    // when the course data has not been built (or was removed).
    const std::string dir = programDirectory();
    // The test of dir comes first: with an empty one, CMakeCache.txt would be sought in the
    // current directory.
    const bool buildFolder = !dir.empty() && (isFolder(fs::path(build).parent_path().string()) ||
                                              isFile((fs::path(dir) / "CMakeCache.txt").string()));
    // A build folder with neither course still gets the build's path, so that the advice is to
    // build it rather than to reinstall.
    if (isFile(build + ".CFG") || (buildFolder && !isFile(installed + ".CFG"))) {
        choice.base = build;
    } else {
        choice.base = installed;
        choice.installed = true;
    }
    return choice;
}

std::string openFailureAdvice(const CourseChoice& choice, const char* extension) {
    const fs::path file = choice.base + extension;
    const std::string name = file.filename().string();
    const std::string where = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    const std::string course = fs::path(choice.base).filename().string();
    // Checked before the disk is looked at. The limit is held against the last path component
    // alone; directories do not count.
    if (static_cast<int>(course.size()) > kv::kCourseNameLimit)
        return "the course name '" + course + "' has " + std::to_string(course.size()) +
               " characters; a course name has at most " + std::to_string(kv::kCourseNameLimit) +
               " (rename the course's files, or name a course with a shorter name)";
    if (!choice.folderNote.empty()) return choice.folderNote;
    const std::string what = name + " in " + where + " " + whyNotOpened(file.string());
    if (choice.bundled && choice.installed)
        return "the course that came with kvplay is not there: " + what +
               "; reinstall kvplay, or name a course: kvplay BASE";
    // Two levels up from the base is the build folder: /b/KV12/KV12 gives /b.
    if (choice.bundled)
        return "this build's course is not there: " + what + "; build it with: cmake --build " +
               (fs::path(choice.base).parent_path().parent_path().string()) + " --target play";
    std::string advice = what + "; try 'kvplay' alone for the course it came with, or see 'kvplay --help'";
    // A dot and three letters at the very end may be a typed extension: "kv12.cfg" leads to the
    // advice "kvplay kv12". The search for '/' rules out a dot in a directory name, as in "a.b/c",
    // where four characters also remain from the dot on.
    const std::size_t dot = choice.given.rfind('.');
    if (dot != std::string::npos && choice.given.size() - dot == 4 &&
        choice.given.find('/', dot) == std::string::npos) {
        std::string extension = choice.given.substr(dot);
        for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (extension == ".CFG" || extension == ".FRM" || extension == ".IND")
            advice = what + "; leave out the extension: kvplay " + choice.given.substr(0, dot);
    }
    return advice;
}

std::string findBooklet(const CourseChoice& choice, std::string& looked) {
    // The booklet is written beside a built course; an installed one goes
    // with the documentation, which also serves a course named by hand.
    std::vector<std::string> candidates;
    // A build's course looks beside itself, an installed one in the documentation, and a course
    // named by hand in both, its own folder first.
    if (!choice.installed) candidates.push_back(choice.base + "-booklet.html");
    if (choice.installed || !choice.bundled) candidates.push_back(beside(KV_BOOKLET_INSTALLED));
    looked.clear();
    for (const auto& path : candidates) {
        // beside gives "" when the program's directory is unknown; such an entry is left out of
        // `looked` as well.
        if (path.empty()) continue;
        if (isFile(path)) return path;
        looked += (looked.empty() ? "" : " and ") + path;
    }
    return {};
}

}  // namespace kvplay
