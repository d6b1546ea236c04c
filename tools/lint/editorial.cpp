// The editor's rules: what a student who takes both sections of a kind would
// notice, checked on the sources themselves (the built files cannot show
// them). See lint.h for the four rules.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "tools/lint/lint.h"

namespace kvlint {
namespace {

using course::Question;
using course::QuestionType;
using course::Text;

// Shorter words carry no cue (a, an, of, to, us ...), nor do these.
constexpr std::size_t kShortestCueWord = 4;
const std::set<std::string, std::less<>> kFunctionWords = {
    "about", "above", "after",   "again",  "against", "also",    "although", "among",   "been",    "before",
    "being", "below", "between", "both",   "but",     "could",   "does",     "down",    "each",    "even",
    "ever",  "every", "from",    "have",   "having",  "here",    "into",     "itself",  "just",    "less",
    "many",  "more",  "most",    "much",   "must",    "neither", "never",    "none",    "nor",     "only",
    "other", "over",  "same",    "should", "since",   "some",    "such",     "than",    "that",    "their",
    "them",  "then",  "there",   "these",  "they",    "this",    "those",    "though",  "through", "under",
    "until", "upon",  "very",    "were",   "what",    "when",    "where",    "whether", "which",   "while",
    "whom",  "whose", "will",    "with",   "within",  "without", "would",    "your"};

// The words of a text as it prints, lower case, in the form written: runs of
// ASCII letters, a hyphen between letters kept ("self-indulgent" is one word,
// not "indulgent"); an apostrophe ends a word.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    auto letter = [&](std::size_t i) { return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (letter(i)) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            continue;
        }
        if (text[i] == '-' && !word.empty() && letter(i + 1)) {
            word += '-';
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool cueWord(const std::string& w) { return w.size() >= kShortestCueWord && kFunctionWords.count(w) == 0; }

// One printed text, lower case, blanks run together: how two stems or two
// answers compare.
std::string normalized(const Text& text) {
    std::string out;
    for (char c : text.plain()) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

char letterOf(std::size_t n) { return static_cast<char>('A' + n); }

std::string itemName(const course::Section& s, const Question& q) {
    return "question " + std::to_string(q.number) + " of Section " + course::romanNumeral(s.number);
}

const Text* keyed(const Question& q) {
    if (q.key < 'A' || q.key > 'E') return nullptr;
    const Text& t = q.choices[static_cast<std::size_t>(q.key - 'A')];
    return t.present() ? &t : nullptr;
}

// The items whose words are their point: a student remembers the stem of an
// analogy or an antonym and the answers of all three, and meets them again
// among another item's words. (Reading, reasoning and quantitative items
// share ordinary words by nature.)
bool wordItem(QuestionType t) {
    return t == QuestionType::SentenceCompletion || t == QuestionType::Analogy || t == QuestionType::Antonym;
}

struct Item {
    const course::Section* section;
    const Question* question;
};

std::vector<Item> allItems(const course::Course& sources) {
    std::vector<Item> items;
    for (const course::Section& s : sources.sections)
        for (const Question& q : s.questions) items.push_back({&s, &q});
    return items;
}

// A word that is the stem or the keyed answer of one item must not stand in
// another item's stem or choices in the same form.
void cues(const course::Course& sources, course::Diagnostics& diagnostics) {
    struct Cue {
        Item item;
        const char* role;  // "the stem", "the keyed answer"
    };
    std::map<std::string, std::vector<Cue>> cues;
    const std::vector<Item> items = allItems(sources);
    for (const Item& it : items) {
        const Question& q = *it.question;
        if (!wordItem(q.type)) continue;
        auto add = [&](const Text& t, const char* role) {
            std::set<std::string> seen;
            for (const std::string& w : wordsOf(t.plain()))
                if (cueWord(w) && seen.insert(w).second) cues[w].push_back({it, role});
        };
        if (q.type != QuestionType::SentenceCompletion) add(q.stem, "the stem");
        if (const Text* k = keyed(q)) add(*k, "the keyed answer");
    }
    for (const Item& it : items) {
        const Question& q = *it.question;
        if (!wordItem(q.type)) continue;
        auto look = [&](const Text& t, const std::string& where) {
            std::set<std::string> seen;
            for (const std::string& w : wordsOf(t.plain())) {
                if (!seen.insert(w).second) continue;
                const auto at = cues.find(w);
                if (at == cues.end()) continue;
                for (const Cue& c : at->second) {
                    if (c.item.question == it.question) continue;
                    diagnostics.error(t.where, itemName(*it.section, q) + ": " + where + " holds \"" + w + "\", " +
                                                   "a word of " + c.role + " of " +
                                                   itemName(*c.item.section, *c.item.question) +
                                                   ": a student who saw that item is handed a cue");
                }
            }
        };
        look(q.stem, "its stem");
        for (std::size_t n = 0; n < q.choices.size(); ++n)
            look(q.choices[n], std::string("its choice (") + letterOf(n) + ")");
    }
}

// Types whose items stand on shared material (a passage, a set of conditions,
// a display): their stems ("Which one of the following must be true?") may
// repeat, since the material differs.
bool standsOnGroup(QuestionType t) {
    return t == QuestionType::ReadingComprehension || t == QuestionType::AnalyticalReasoning ||
           t == QuestionType::DataInterpretation;
}

// Two items of one type in the sections of a kind must not share a stem or a
// keyed answer (an analogy's keyed pair, an antonym's or a completion's keyed
// words). Numbers may well repeat as answers, so quantitative and reasoning
// answers are not compared.
void repeats(const course::Course& sources, course::Diagnostics& diagnostics) {
    std::map<std::pair<int, std::string>, Item> stems, answers;  // (type, text) -> first item
    for (const Item& it : allItems(sources)) {
        const Question& q = *it.question;
        const int type = static_cast<int>(q.type);
        if (!standsOnGroup(q.type)) {
            std::string stem = normalized(q.stem);
            if (q.type == QuestionType::QuantitativeComparison)
                stem = normalized(q.given) + " | " + normalized(q.columnA) + " | " + normalized(q.columnB);
            if (!stem.empty()) {
                const auto [at, fresh] = stems.emplace(std::make_pair(type, stem), it);
                if (!fresh)
                    diagnostics.error(q.stem.present() ? q.stem.where : q.where,
                                      itemName(*it.section, q) + " has the stem of " +
                                          itemName(*at->second.section, *at->second.question) + "; write a fresh item");
            }
        }
        if (!wordItem(q.type)) continue;
        if (const Text* k = keyed(q)) {
            const auto [at, fresh] = answers.emplace(std::make_pair(type, normalized(*k)), it);
            if (!fresh)
                diagnostics.error(k->where, itemName(*it.section, q) + ": its keyed answer \"" + normalized(*k) +
                                                "\" is that of " + itemName(*at->second.section, *at->second.question) +
                                                "; write a fresh item");
        }
    }
}

// British spellings, refused in every source: the course writes American.
// Each entry is a British word, or the beginning of its forms, and the
// American spelling of that part. Only words that are British alone are
// listed: "catalogue" and "towards", which American writers use too, are not.
struct Spelling {
    const char* british;
    const char* american;
    bool prefix;  // also the word's longer forms: "colours", "coloured"
};
constexpr Spelling kBritish[] = {
    {"practis", "practic", true},      {"defence", "defense", true},
    {"offence", "offense", true},      {"pretence", "pretense", true},
    {"licence", "license", true},      {"colour", "color", true},
    {"favour", "favor", true},         {"neighbour", "neighbor", true},
    {"honour", "honor", true},         {"labour", "labor", true},
    {"behaviour", "behavior", true},   {"humour", "humor", true},
    {"rumour", "rumor", true},         {"flavour", "flavor", true},
    {"harbour", "harbor", true},       {"vigour", "vigor", true},
    {"rigour", "rigor", true},         {"candour", "candor", true},
    {"ardour", "ardor", true},         {"splendour", "splendor", true},
    {"valour", "valor", true},         {"fervour", "fervor", true},
    {"endeavour", "endeavor", true},   {"odour", "odor", true},
    {"clamour", "clamor", true},       {"savour", "savor", true},
    {"parlour", "parlor", true},       {"smoulder", "smolder", true},
    {"mould", "mold", true},           {"plough", "plow", true},
    {"sceptic", "skeptic", true},      {"manoeuvre", "maneuver", false},
    {"grey", "gray", false},           {"greys", "grays", false},
    {"centred", "centered", false},    {"centring", "centering", false},
    {"centre", "center", true},        {"metre", "meter", true},
    {"litre", "liter", true},          {"fibre", "fiber", true},
    {"meagre", "meager", false},       {"sombre", "somber", false},
    {"calibre", "caliber", false},     {"programme", "program", false},
    {"programmes", "programs", false}, {"cheque", "check", true},
    {"aluminium", "aluminum", false},  {"jeweller", "jeweler", true},
    {"realise", "realize", false},     {"realised", "realized", false},
    {"recognise", "recognize", false}, {"recognised", "recognized", false},
    {"organise", "organize", false},   {"organised", "organized", false},
    {"emphasise", "emphasize", false}, {"summarise", "summarize", false},
    {"criticise", "criticize", false}, {"apologise", "apologize", false},
    {"analyse", "analyze", false},     {"analysed", "analyzed", false},
    {"analysing", "analyzing", false},
};

const Spelling* british(const std::string& word) {
    const Spelling* best = nullptr;
    for (const Spelling& s : kBritish) {
        const std::string_view b = s.british;
        const bool match = s.prefix ? word.compare(0, b.size(), b) == 0 : word == b;
        if (match && (best == nullptr || b.size() > std::string_view(best->british).size())) best = &s;
    }
    return best;
}

void spellings(const std::string& directory, course::Diagnostics& diagnostics) {
    const std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    std::vector<std::string> files = course::sourceFileNames();
    std::error_code ec;
    std::vector<std::string> recipes;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "pictures", ec))
        if (entry.path().extension() == ".recipe") recipes.push_back("pictures/" + entry.path().filename().string());
    std::sort(recipes.begin(), recipes.end());
    files.insert(files.end(), recipes.begin(), recipes.end());
    for (const std::string& name : files) {
        const auto bytes = course::readWholeFile(dir + name);
        if (!bytes) continue;  // the sources' own reading reports a missing file
        int line = 1;
        std::size_t start = 0;
        while (start <= bytes->size()) {
            const std::size_t end = std::min(bytes->find('\n', start), bytes->size());
            std::vector<std::string> parts;  // "well-centred" spells "centred"
            for (const std::string& w : wordsOf(std::string_view(*bytes).substr(start, end - start)))
                for (std::size_t from = 0; from <= w.size();) {
                    const std::size_t to = std::min(w.find('-', from), w.size());
                    parts.push_back(w.substr(from, to - from));
                    from = to + 1;
                }
            for (const std::string& w : parts) {
                const Spelling* s = british(w);
                if (s == nullptr) continue;
                const std::string american = std::string(s->american) + w.substr(std::string_view(s->british).size());
                diagnostics.error(
                    {dir + name, line},
                    "\"" + w + "\" is the British spelling; the course writes American: \"" + american + "\"");
            }
            start = end + 1;
            ++line;
        }
    }
}

// Answer keys that open alike in two sections are a pattern a student may
// carry from one to the next.
constexpr int kOpeningKeys = 5;

void openings(const course::Course& sources, course::Diagnostics& diagnostics) {
    std::map<std::string, const course::Section*> seen;
    for (const course::Section& s : sources.sections) {
        std::string keys;
        const Question* fifth = nullptr;
        for (int n = 1; n <= kOpeningKeys; ++n) {
            const Question* q = s.question(n);
            if (q == nullptr || q->key == 0) break;
            keys += q->key;
            fifth = q;
        }
        if (static_cast<int>(keys.size()) < kOpeningKeys) continue;
        const auto [at, fresh] = seen.emplace(keys, &s);
        if (!fresh)
            diagnostics.error(fifth->keyWhere, std::string("Section ") + course::romanNumeral(s.number) +
                                                   "'s keys begin " + keys + ", as Section " +
                                                   course::romanNumeral(at->second->number) +
                                                   "'s do; change the order of some answers");
    }
}

}  // namespace

void lintEditorial(const std::string& contentDirectory, const course::Course& sources,
                   course::Diagnostics& diagnostics) {
    cues(sources, diagnostics);
    repeats(sources, diagnostics);
    spellings(contentDirectory, diagnostics);
    openings(sources, diagnostics);
}

}  // namespace kvlint
