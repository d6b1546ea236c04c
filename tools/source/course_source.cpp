// The course's fixed shape (sections, question types, what is shown for which
// question), diagnostics, and reading a whole course directory.
#include "tools/source/course_source.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace course {
namespace {

// These counts belong to a kind, not a section: questionsInSection looks them up by kind, and
// mostRight doubles them because each kind fills two of the six sections.
constexpr int kVerbalQuestions = 38;
constexpr int kAnalyticalQuestions = 25;
constexpr int kQuantitativeQuestions = 30;

struct TypeName {
    QuestionType type;
    const char* name;
};
// Read in both directions: typeName goes from value to spelling, typeByName from spelling to
// value. A type without a row here would print as "?" and could not be named in a source.
constexpr TypeName kTypeNames[] = {
    {QuestionType::SentenceCompletion, "sentence completion"},
    {QuestionType::Analogy, "analogy"},
    {QuestionType::ReadingComprehension, "reading comprehension"},
    {QuestionType::Antonym, "antonym"},
    {QuestionType::LogicalReasoning, "logical reasoning"},
    {QuestionType::AnalyticalReasoning, "analytical reasoning"},
    {QuestionType::QuantitativeComparison, "quantitative comparison"},
    {QuestionType::DiscreteQuantitative, "discrete quantitative"},
    {QuestionType::DataInterpretation, "data interpretation"},
};

bool among(int number, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), number) != list.end();
}

constexpr int kSectionII = 2, kSectionIII = 3, kSectionV = 5, kSectionVI = 6;

}  // namespace

// Errors are appended and never sorted or merged, so text() gives them in the order they were
// reported.
void Diagnostics::error(const Location& where, std::string message) { list_.push_back({where, std::move(message)}); }

std::string Diagnostics::text() const {
    std::string out;
    for (const auto& d : list_) out += describe(d.where) + ": error: " + d.message + "\n";
    return out;
}

std::string describe(const Location& where) {
    if (where.line <= 0) return where.file;
    return where.file + ":" + std::to_string(where.line);
}

// Works in two passes for each paragraph: the lines are joined first, then the braces are resolved
// on the joined text. The separator goes in only once something has been written, so spaceBefore
// on the first paragraph has no effect.
std::string Text::plain() const {
    std::string out;
    for (const auto& p : paragraphs) {
        if (!out.empty()) out += p.spaceBefore ? "\n\n" : "\n";
        std::string body;
        for (const auto& line : p.lines) {
            // The blank or line break put between lines also keeps a brace ending one line from
            // pairing with a brace starting the next.
            if (!body.empty()) body += p.form == Paragraph::Form::Flowing ? " " : "\n";
            body += line.text;
        }
        for (std::size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            // A doubled brace is consumed as a pair and gives one; a brace on its own is dropped.
            // So "{{x}} {y}" becomes "{x} y".
            if ((c == '{' || c == '}') && i + 1 < body.size() && body[i + 1] == c) {
                out += c;
                ++i;
            } else if (c != '{' && c != '}') {
                out += c;
            }
        }
    }
    return out;
}

// The kinds repeat after three sections. Every number other than 1, 2, 4 and 5 lands in the
// default, so an out-of-range section counts as quantitative instead of being reported.
Kind kindOfSection(int section) {
    switch (section) {
        case 1:
        case 4: return Kind::Verbal;
        case 2:
        case 5: return Kind::Analytical;
        default: return Kind::Quantitative;
    }
}

int questionsInSection(int section) {
    switch (kindOfSection(section)) {
        case Kind::Verbal: return kVerbalQuestions;
        case Kind::Analytical: return kAnalyticalQuestions;
        default: return kQuantitativeQuestions;
    }
}

const char* romanNumeral(int section) {
    // Slot 0 holds the "?" for out-of-range numbers, which lets sections 1 to 6 index the array
    // directly.
    static const char* const kNumerals[] = {"?", "I", "II", "III", "IV", "V", "VI"};
    return section >= 1 && section <= kSections ? kNumerals[section] : kNumerals[0];
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Verbal: return "verbal";
        case Kind::Analytical: return "analytical";
        default: return "quantitative";
    }
}

// The number is not checked against the section's length; a number past the end still gets a type,
// so callers must check the range themselves.
QuestionType typeOfQuestion(int section, int n) {
    switch (kindOfSection(section)) {
        case Kind::Verbal:
            // The limits are tested in rising order, so each line needs only its upper end:
            // question 16 fails the first test and is an analogy, 17 begins reading comprehension.
            if (n <= 7) return QuestionType::SentenceCompletion;
            if (n <= 16) return QuestionType::Analogy;
            if (n <= 27) return QuestionType::ReadingComprehension;
            return QuestionType::Antonym;
        case Kind::Analytical: {
            // Logical reasoning questions come in two separate runs, placed differently in
            // sections II and V. Six of the 25 are logical in either section, which leaves 19
            // analytical ones.
            const bool logical =
                section == kSectionII ? among(n, {8, 9, 10, 23, 24, 25}) : among(n, {5, 6, 7, 23, 24, 25});
            return logical ? QuestionType::LogicalReasoning : QuestionType::AnalyticalReasoning;
        }
        default:
            if (n <= 15) return QuestionType::QuantitativeComparison;
            // Data interpretation sits in the middle of the discrete questions: 16 to 20 and 26 to
            // 30 both fall through to the last line.
            if (n >= 21 && n <= 25) return QuestionType::DataInterpretation;
            return QuestionType::DiscreteQuantitative;
    }
}

const char* typeName(QuestionType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return "?";
}

// The match is exact, including case and blanks. An unknown name gives nullopt, leaving it to the
// caller to report it with a location.
std::optional<QuestionType> typeByName(const std::string& name) {
    for (const auto& t : kTypeNames)
        if (name == t.name) return t.type;
    return std::nullopt;
}

int lettersOfType(QuestionType type) { return type == QuestionType::QuantitativeComparison ? 4 : kLetters; }

// The numbers are a fixed list for each section and follow no rule of question type: in section
// II, 8 is logical reasoning and 2 analytical reasoning, and both are listed.
bool hasChoiceFrames(int section, int n) {
    if (section == kSectionII) return among(n, {2, 6, 7, 8, 9, 10, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 25});
    if (section == kSectionV) return among(n, {7, 8, 9, 12, 13, 14, 22, 23, 24, 25});
    return false;
}

bool hasSecondFrame(int section, int n) {
    if (section == kSectionIII) return among(n, {7, 11, 16, 28});
    if (section == kSectionVI) return among(n, {11, 13, 24});
    return false;
}

bool hasPictureFigure(int section, int n) { return section == kSectionVI && among(n, {7, 9}); }

const char* groupFormName(Group::Form form) {
    switch (form) {
        case Group::Form::Passage: return "passage";
        case Group::Form::Set: return "set";
        default: return "display";
    }
}

// Sections 1, 2 and 3 stand in for their kinds, which is enough because both sections of a kind
// have the same length: 2 * 38 = 76 for verbal.
int mostRight(Kind kind) { return 2 * questionsInSection(kind == Kind::Verbal ? 1 : kind == Kind::Analytical ? 2 : 3); }

// The first question with the number wins if a source repeats it. The pointer leads into the
// section's own vector, so it is good only while the section lives and its questions are not added
// to or replaced.
const Question* Section::question(int n) const {
    for (const auto& q : questions)
        if (q.number == n) return &q;
    return nullptr;
}

// Both ends of the range count. The form must match too, so a question served by groups of two
// different forms can be asked for each separately.
const Group* Section::groupOf(int n, Group::Form form) const {
    for (const auto& g : groups)
        if (g.form == form && n >= g.first && n <= g.last) return &g;
    return nullptr;
}

const FrameSource* Section::frame(int n) const {
    for (const auto& f : frames)
        if (f.number == n) return &f;
    return nullptr;
}

// Searches by kind because the tables are not stored in the order of the enum. The first table is
// the fallback, so the returned reference always refers to a real table.
const ConversionTable& Course::conversion(Kind kind) const {
    for (const auto& t : conversions)
        if (t.kind == kind) return t;
    return conversions[0];
}

const char* sectionFileName(int section) {
    static const char* const kNames[] = {"",
                                         "section1-verbal.txt",
                                         "section2-analytical.txt",
                                         "section3-quantitative.txt",
                                         "section4-verbal.txt",
                                         "section5-analytical.txt",
                                         "section6-quantitative.txt"};
    return section >= 1 && section <= kSections ? kNames[section] : kNames[0];
}

std::vector<std::string> sourceFileNames() {
    // Bare names, to be joined to a directory by the caller. The settings file is listed here
    // although loadCourse does not open it.
    std::vector<std::string> names{kSettingsFile, kCourseFramesFile, kConversionFile};
    for (int s = 1; s <= kSections; ++s) names.push_back(sectionFileName(s));
    return names;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    // Binary mode keeps line endings and every other byte as stored. An empty file gives an empty
    // string, which is distinct from the nullopt of a file that cannot be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Course loadCourse(const std::string& directory, Diagnostics& diagnostics) {
    Course course;
    // An empty directory stays empty, so the names resolve against the current directory; adding a
    // slash would point them at the root.
    const std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    auto read = [&](const std::string& name) -> std::optional<std::string> {
        auto bytes = readWholeFile(dir + name);
        if (!bytes) diagnostics.error({dir + name, 0}, "cannot read this source file");
        return bytes;
    };
    for (int s = 1; s <= kSections; ++s) {
        // Number and kind are set before reading so that a section whose file cannot be read still
        // knows what it is. A successful read replaces the whole section with the parser's result.
        course.sections[static_cast<std::size_t>(s - 1)].number = s;
        course.sections[static_cast<std::size_t>(s - 1)].kind = kindOfSection(s);
        if (auto bytes = read(sectionFileName(s)))
            course.sections[static_cast<std::size_t>(s - 1)] =
                parseSection(dir + sectionFileName(s), *bytes, s, diagnostics);
    }
    if (auto bytes = read(kCourseFramesFile))
        course.frames = parseCourseFrames(dir + kCourseFramesFile, *bytes, diagnostics);
    // When this file cannot be read, the tables keep their defaults, each with its kind and no
    // rows, so conversion() still finds the right one.
    if (auto bytes = read(kConversionFile))
        course.conversions = parseConversions(dir + kConversionFile, *bytes, diagnostics);
    return course;
}

}  // namespace course
