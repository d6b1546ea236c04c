// The readable sources of the KV12 course (content/KV12/*.txt) as data: the six
// test sections with their questions, passages, condition sets and data
// displays, and the course's own frames. The frame compiler, the course lint
// and the booklet generator all read the sources through this one parser, so
// they agree on what a source says.
//
// Text is kept as authors wrote it (UTF-8, highlight braces and all); laying
// it out on the screen is the frame compiler's job (tools/frames/layout.h), and
// Text::plain() gives the words for print.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace course {

// ---- where a thing was written, and what was wrong with it ----

struct Location {
    std::string file;
    int line = 0;  // 1-based; 0 for "the file as a whole"
};

struct Diagnostic {
    Location where;
    std::string message;
};

// Errors collected while reading or compiling; each reads "file:line: message".
class Diagnostics {
  public:
    void error(const Location& where, std::string message);
    bool empty() const { return list_.empty(); }
    std::size_t count() const { return list_.size(); }
    const std::vector<Diagnostic>& all() const { return list_; }
    // Every error on its own line, in the order found.
    std::string text() const;

  private:
    std::vector<Diagnostic> list_;
};

std::string describe(const Location& where);  // "file:line"

// ---- text as authors write it ----

// One source line of a text, without its indentation and trailing blanks.
struct TextLine {
    int line = 0;
    std::string text;  // UTF-8
};

// A paragraph is either flowing text (its lines run together and are wrapped
// to the window) or a block of verbatim lines (each written "| like this"),
// which keep their own line breaks and blanks.
struct Paragraph {
    enum class Form { Flowing, Verbatim };
    Form form = Form::Flowing;
    std::vector<TextLine> lines;
    bool spaceBefore = false;  // a blank line came before it: one empty row
    int firstIndent = 0;       // blanks before the first row
    int hangingIndent = 0;     // blanks before every further row; a flowing
                               // paragraph that starts with a label like "(A) "
                               // hangs its rows under the text after the label
};

struct Text {
    Location where;  // the line of the field that holds the text
    std::vector<Paragraph> paragraphs;

    bool present() const { return !paragraphs.empty(); }
    // The words for print: flowing paragraphs as one line each, verbatim lines
    // as they stand, paragraphs apart by an empty line; "{{" and "}}" become
    // single braces and highlight braces are dropped.
    std::string plain() const;
};

// ---- the test ----

enum class Kind { Verbal, Analytical, Quantitative };

enum class QuestionType {
    SentenceCompletion,
    Analogy,
    ReadingComprehension,
    Antonym,
    LogicalReasoning,
    AnalyticalReasoning,
    QuantitativeComparison,
    DiscreteQuantitative,
    DataInterpretation,
};

constexpr int kSections = 6;
constexpr int kLetters = 5;  // A to E

// Sections are numbered 1 to 6 in book order (I to VI), as both menus number them.
Kind kindOfSection(int section);
int questionsInSection(int section);    // 38, 25 or 30
const char* romanNumeral(int section);  // "I" to "VI"
const char* kindName(Kind kind);        // "verbal", "analytical", "quantitative"
// The type every question of that number has; the course's analysis counts by it.
QuestionType typeOfQuestion(int section, int number);
const char* typeName(QuestionType type);  // as the sources spell it: "sentence completion"
std::optional<QuestionType> typeByName(const std::string& name);
// Quantitative comparisons have four answers (A to D), all others five.
int lettersOfType(QuestionType type);

// What the course shows for a question beyond its first frame, and how.
bool hasChoiceFrames(int section, int number);   // analytical: why each wrong choice is wrong
bool hasSecondFrame(int section, int number);    // quantitative: a second explanation frame
bool hasPictureFigure(int section, int number);  // quantitative: a figure from a picture file

// A rectangle of text cells (40-column rows and columns) that a picture covers.
struct CellRectangle {
    Location where;
    int top = 0, left = 0, bottom = 0, right = 0;
};

struct Question {
    Location where;  // the "[question n]" line
    int number = 0;
    QuestionType type = QuestionType::SentenceCompletion;
    char key = 0;  // 'A' to 'E'
    Location keyWhere;

    // Printed in the booklet (and, for verbal questions, the question frame).
    Text stem;
    std::array<Text, kLetters> choices;  // absent for quantitative comparisons
    Text given, columnA, columnB;        // quantitative comparisons only
    std::vector<Text> figures;           // what the booklet draws beside it

    // Frames the course shows.
    Text questionFrame;                        // verbal: replaces the frame made from stem and choices
    std::array<Text, kLetters> explainChoice;  // verbal: all five; analytical: the four wrong ones
    Text explanation;                          // analytical and quantitative: the first frame
    Text explanation2;                         // quantitative: the second frame, where there is one
    std::vector<CellRectangle> pictures;       // quantitative: cells a picture file covers
};

// Booklet material that several questions share.
struct Group {
    enum class Form { Passage, Set, Display };
    Form form = Form::Passage;
    Location where;
    int first = 0, last = 0;  // the questions it serves
    Text title;               // optional heading in the booklet
    Text text;                // a passage's lines are numbered in the booklet
    std::vector<Text> figures;
};

const char* groupFormName(Group::Form form);  // "passage", "set", "display"

// A frame written out in full: the course's menus and prompts, and the shared
// introduction frames of the data-interpretation questions.
struct FrameSource {
    Location where;
    int number = 0;
    Text text;
};

struct Section {
    std::string file;
    int number = 0;  // 1 to 6
    Kind kind = Kind::Verbal;
    bool complete = false;  // "complete: yes": every question and frame is written
    Location completeWhere;
    // "page rule: waived": the booklet may print a set or a display of this
    // section and its questions across a page turn, because its pages cannot
    // hold them otherwise (never a passage: one read across a turn is a build
    // error); the booklet generator warns on every build while it stands.
    bool pageRuleWaived = false;
    Location pageRuleWhere;
    std::vector<Question> questions;  // in the order written
    std::vector<Group> groups;
    std::vector<FrameSource> frames;

    const Question* question(int number) const;
    const Group* groupOf(int question, Group::Form form) const;
    const FrameSource* frame(int number) const;
};

// One row of a conversion table: a raw score and what it converts to.
struct ConversionRow {
    Location where;
    int raw = 0;
    int scaled = 0;      // 200 to 800 in steps of 10
    int percentile = 0;  // 1 to 99
};

struct ConversionTable {
    Kind kind = Kind::Verbal;
    Location where;
    std::vector<ConversionRow> rows;  // raw scores 0 to the most, in order
};

// The most questions right in the two sections of a kind: 76, 60, 50.
int mostRight(Kind kind);

struct Course {
    std::array<Section, kSections> sections;  // book order
    std::vector<FrameSource> frames;          // from course-frames.txt
    std::array<ConversionTable, 3> conversions{
        {{Kind::Verbal, {}, {}}, {Kind::Quantitative, {}, {}}, {Kind::Analytical, {}, {}}}};

    const ConversionTable& conversion(Kind kind) const;
};

// ---- the files ----

// The source files of a course directory, in the order they are read.
const char* sectionFileName(int section);  // "section1-verbal.txt" ...
constexpr const char* kCourseFramesFile = "course-frames.txt";
constexpr const char* kConversionFile = "conversion.txt";
constexpr const char* kSettingsFile = "settings.txt";
std::vector<std::string> sourceFileNames();  // all of them, settings.txt included

// Reads every source of `directory` (no trailing slash needed). Whatever is
// wrong goes to `diagnostics`; the result then holds what could be read.
Course loadCourse(const std::string& directory, Diagnostics& diagnostics);

// The single files, from their bytes; `path` names them in messages.
Section parseSection(const std::string& path, const std::string& bytes, int expectedSection, Diagnostics& diagnostics);
std::vector<FrameSource> parseCourseFrames(const std::string& path, const std::string& bytes, Diagnostics& diagnostics);
std::array<ConversionTable, 3> parseConversions(const std::string& path, const std::string& bytes,
                                                Diagnostics& diagnostics);

// The bytes of a file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace course
