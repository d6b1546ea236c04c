/*
 * Supplies the booklet's fixed wording and builds the sentences that name question numbers. The
 * fixed texts come back as lists with one string per paragraph, without markup, and are selected
 * by question type where they differ. For shared material, groupHeading composes a standard
 * heading from the group's form and numbers, and headingOf decides whether the group's own title
 * may replace it. The two functions for unwritten material follow the same singular and plural
 * pattern. Nothing here keeps state between calls, apart from one constant list built on first
 * use.
 */
#include "tools/booklet/words.h"

namespace booklet::words {

using course::QuestionType;

// The default covers the quantitative kind, so a kind added later would get that title too until
// it has a case here.
const char* kindTitle(course::Kind kind) {
    switch (kind) {
        case course::Kind::Verbal: return "Verbal";
        case course::Kind::Analytical: return "Analytical";
        default: return "Quantitative";
    }
}

// Adjacent literals join into one string, so the commas alone separate the paragraphs; dropping
// one would silently merge two. The page numbers and section counts are written into the
// sentences, not computed, and must be edited by hand if the test's layout changes.
std::vector<std::string> aboutBooklet() {
    return {
        "This booklet contains the practice test KV12 of the book, pages 68 to 104: six timed sections of "
        "multiple-choice questions, two verbal, two analytical and two quantitative. The pages keep the book's "
        "numbers, so the pages that the course names in each section's heading on the screen (Section I, pages 68 "
        "to 73, and so on) are the pages of this booklet. Page 79, between Sections II and III, is left for scratch "
        "work. The answer key follows the test, on a page of its own.",
        "Work the test on paper, in this booklet, and record your answers on the answer sheet that the course "
        "shows on the screen. After the test the course scores your answers, shows your strengths and weaknesses by "
        "type of question, and explains every question you missed. You may also practice one section at a time, "
        "untimed, with an explanation after each answer.",
    };
}

// The 30 minutes, the six sections and the choices A to E are plain wording here. They have to
// agree with how the course times and scores the test, because nothing in this function checks
// them.
std::vector<std::string> generalDirections() {
    return {
        "The test has six sections, and you have 30 minutes for each. Choose the timed test on the course's main "
        "menu: the answer sheet of each section shows the minutes that remain.",
        "Work only on the section that is being timed. Do not turn back to a section you have finished or ahead to "
        "one you have not begun.",
        "Every question has five answer choices, A to E, except the quantitative comparisons, which have the four "
        "answers A to D given in their directions. For each question, choose the best answer and record its letter "
        "on the answer sheet.",
        "Your score in a section is the number of questions you answer correctly; nothing is taken off for a wrong "
        "answer. Answer every question, even where you must guess, but do not spend too long on any one of them.",
        "Use the margins of these pages for figuring. Figures are drawn as accurately as possible unless a note "
        "beside them says otherwise.",
    };
}

std::vector<std::string> directions(QuestionType type) {
    switch (type) {
        case QuestionType::SentenceCompletion:
            return {
                "Each sentence below has one or two blanks, each standing for a word or phrase that has been "
                "left out. Beneath the sentence are five words or pairs of words. Choose the one that, put in "
                "the blank or blanks, best completes the meaning of the sentence as a whole."};
        case QuestionType::Analogy:
            return {
                "Each question below gives a pair of words or phrases in capital letters, followed by five "
                "lettered pairs. Choose the pair whose relationship is most like the relationship between the "
                "two in capitals."};
        case QuestionType::ReadingComprehension:
            return {
                "Each passage below is followed by questions about what it says. Answer them on the basis of "
                "what the passage states or implies; the lines are numbered for reference."};
        case QuestionType::Antonym:
            return {
                "Each question below gives a word in capital letters, followed by five lettered words or "
                "phrases. Choose the one most nearly opposite in meaning to the word in capitals. Some choices "
                "differ only slightly, so consider every one before you decide."};
        // Both analytical types give the same text, so a caller that printed directions at each
        // change of type would repeat it within a section.
        case QuestionType::AnalyticalReasoning:
        case QuestionType::LogicalReasoning:
            return {
                "Each question or group of questions is based on a set of conditions or on a short passage. "
                "For a group, it may help to draw a rough diagram of the conditions. For each question, choose "
                "the best answer."};
        // The first paragraph stops at "choose" without a period because the comparisonAnswers,
        // each beginning with "if", complete the sentence. The second paragraph is separate so
        // that the answers can stand between the two.
        case QuestionType::QuantitativeComparison:
            // The literal is split after the dash because a hex escape takes in as many hex digits
            // as follow: joined to "15", the escape would read as \x9315, which does not fit in a
            // char. The range 1 to 15 is fixed text.
            return {
                "Each of Questions 1\xE2\x80\x93"
                "15 gives two quantities, one in Column A and one in Column B. Compare "
                "them and choose",
                "Information about one or both quantities is centered above the two columns. A symbol that "
                "appears in both columns stands for the same thing in Column A as in Column B."};
        case QuestionType::DiscreteQuantitative:
            // Split before "30" for the same reason as above; this range, 16 to 30, has to
            // continue where the comparisons end.
            return {
                "Each of Questions 16\xE2\x80\x93"
                "30 has five answer choices. For each question, solve the problem and "
                "choose the best of the answers given."};
        // Leads to the empty list below, meaning no directions. As the switch has no default, a
        // compiler can warn when a question type is added without a case.
        case QuestionType::DataInterpretation: break;
    }
    return {};
}

std::vector<std::string> quantitativeNotes() {
    return {
        "Notes: All numbers used are real numbers. A figure is drawn as accurately as possible unless a note "
        "says otherwise; lines shown as straight are straight, and a figure lies in a plane unless the question "
        "says it does not."};
}

// The position is the letter: index 0 is answer A and index 3 is D, so the order must not change.
// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& comparisonAnswers() {
    static const std::vector<std::string> kAnswers = {
        "if the quantity in Column A is greater;",
        "if the quantity in Column B is greater;",
        "if the two quantities are equal;",
        "if the relationship cannot be determined from the information given.",
    };
    return kAnswers;
}

std::string groupHeading(const course::Group& g) {
    const std::string range = "Questions " + std::to_string(g.first) + kEnDash + std::to_string(g.last);
    const std::string one = "Question " + std::to_string(g.first);
    // A group of one question takes the singular, and the verbs below follow: "Question 5 refers
    // to", "Questions 17–20 refer to". The numbers are used as given, so first must not exceed
    // last.
    const std::string which = g.first == g.last ? one : range;
    switch (g.form) {
        case course::Group::Form::Passage:
            return which + (g.first == g.last ? " is" : " are") + " based on the following passage.";
        case course::Group::Form::Set:
            return which + " refer" + (g.first == g.last ? "s" : "") + " to the following conditions.";
        default: return which + " refer" + (g.first == g.last ? "s" : "") + " to the following data.";
    }
}

std::string headingOf(const course::Group& g, std::string& fault) {
    // Cleared on entry, so an empty fault after the call means the heading was accepted, even if
    // the caller reuses the string.
    fault.clear();
    std::string standard = groupHeading(g);
    if (!g.title.present()) return standard;
    std::string title = g.title.plain();
    const bool one = g.first == g.last;
    // Written with a plain hyphen, as the sources type it. The standard heading has an en dash, so
    // a title could not be compared with that directly.
    const std::string range = one ? "Question " + std::to_string(g.first)
                                  : "Questions " + std::to_string(g.first) + "-" + std::to_string(g.last);
    if (title == range) return standard;
    const std::string lead = range + (one ? " is based on the following " : " are based on the following ");
    const std::string refer = range + (one ? " refers to the following " : " refer to the following ");
    // rfind with position 0 tests only the start of the title. For questions 21 to 25, "Questions
    // 21-25 refer to the following table and graph." passes, while a title that starts "Questions
    // 21-24" matches neither opening and is a fault. The title must also end in a period and have
    // no line break.
    const bool styled = (title.rfind(lead, 0) == 0 || title.rfind(refer, 0) == 0) && title.size() > refer.size() &&
                        title.back() == '.' && title.find('\n') == std::string::npos;
    if (!styled) {
        fault = "the title must read like the standard heading \"" + std::string(standard) +
                "\" (naming these questions, \"" + range +
                " refer to the following ...\" or \"... are based on the following ...\", one sentence), or be the "
                "range alone";
        // Even with a fault the caller gets a usable heading, so it can report the problem and
        // still lay out the page.
        return standard;
    }
    // The accepted title keeps its plain hyphen; typeset makes that an en dash, since the word
    // "Questions" stands before the numbers.
    return title;
}

// Equal numbers give the singular sentence, so a gap of one never reads "Questions 7–7".
std::string missingQuestions(int first, int last) {
    if (first == last) return "Question " + std::to_string(first) + " is not written yet.";
    return "Questions " + std::to_string(first) + kEnDash + std::to_string(last) + " are not written yet.";
}

std::string missingGroup(course::Group::Form form, int first, int last) {
    const char* what = form == course::Group::Form::Passage ? "The passage"
                       : form == course::Group::Form::Set   ? "The conditions"
                                                            : "The data";
    const std::string which = first == last ? "question " + std::to_string(first)
                                            : "questions " + std::to_string(first) + kEnDash + std::to_string(last);
    // The verb follows the noun, not the number of questions: "The passage for questions 17–20
    // is", but "The conditions for question 7 are".
    const char* verb = form == course::Group::Form::Passage ? " is" : " are";
    return std::string(what) + " for " + which + verb + " not written yet.";
}

}  // namespace booklet::words
