// The analytical reasoning sets of Section II, worked by brute force: every
// arrangement each set's conditions allow is listed, and every question of the
// set must then have exactly one choice that holds, the one its key names. The
// keys come from the sources through the parser, so a change to a set, a
// question or a key that breaks a question fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "content/content_source.h"
#include "content/set_enumeration.h"
#include "tools/source/course_source.h"

// The conditions and the questions' cases are laid out as the set reads: keep them so.
// clang-format off
namespace {

using namespace enumeration;

// Each set is turned into data that can be listed in full: recitals and castings are arrays giving
// each person's evening or role, teams are bit masks. Small functions build conditions on one
// arrangement, a list builder filters the candidates down to those that meet every condition of
// the set, and each choice is a verdict on the resulting list. The question tables pair a question
// number and an extra supposition, or nullptr, with the choices in letter order. Further tests
// check the arrangements the explanations show, why question 22's key works, and how the keys are
// spread.
constexpr int kSectionII = 2;

using contenttest::loaded;

// The loaded course is shared by the tests here, and they only read it.
const course::Course& theCourse() { return loaded().course; }

// Sections are stored from index 0, so Section II sits at index 1. TheSectionReads checks that the
// section found there really carries the number 2.
const course::Section& sectionII() { return theCourse().sections[kSectionII - 1]; }

// Faults in other sections' files are theirs to report; this file's must read.
TEST(SectionIISets, TheSectionReads) {
    const std::string file = course::sectionFileName(kSectionII);
    // Only diagnostics whose file name contains this section's file name fail here; npos means the
    // fault lies in some other file.
    for (const course::Diagnostic& e : loaded().diagnostics.all())
        EXPECT_EQ(e.where.file.find(file), std::string::npos) << course::describe(e.where) << ": " << e.message;
    EXPECT_EQ(sectionII().number, kSectionII);
}


// ---- Questions 1-7: six recitals, Monday through Saturday ----

enum Performer { Fenn, Garza, Holt, Ibarra, Kato, Lund, kPerformers };
// The order matters: evenings count from 0 to 5 in calendar order, so conditions can compare them
// with < and measure gaps by subtraction. Neighboring evenings differ by exactly 1.
enum Evening { Mon, Tue, Wed, Thu, Fri, Sat };
using Recitals = std::array<int, kPerformers>;  // the evening of each performer

// Turns a list read by evening into one indexed by performer. For Lund, Fenn, Ibarra, Kato, Garza,
// Holt it sets r[Lund] = 0, r[Fenn] = 1 and so on up to r[Holt] = 5. Each performer must be named
// once: one left out would keep the initial 0 and read as Monday.
Recitals schedule(std::array<Performer, kPerformers> mondayToSaturday) {
    Recitals r{};
    for (int e = Mon; e <= Sat; ++e) r[mondayToSaturday[e]] = e;
    return r;
}

// The lambda copies its arguments, so the condition stays valid after this call returns.
Condition<Recitals> on(Performer p, Evening e) {
    return [=](const Recitals& r) { return r[p] == e; };
}
// Strict, so a performer is not earlier than himself or herself.
Condition<Recitals> earlier(Performer a, Performer b) {
    return [=](const Recitals& r) { return r[a] < r[b]; };
}

// No condition here keeps two performers off the same evening; that rule has to come from the
// orders being filtered. The adjacency test uses the absolute difference because Fenn and Lund may
// come in either order.
std::vector<Recitals> recitals() {
    return allowed<Recitals>(allOrders<kPerformers>(), {
        earlier(Garza, Holt),
        [](const Recitals& r) { return r[Kato] == Wed || r[Kato] == Thu; },
        [](const Recitals& r) { return std::abs(r[Fenn] - r[Lund]) == 1; },
        [](const Recitals& r) { return r[Ibarra] != Mon && r[Ibarra] != Sat; },
    });
}

TEST(SectionIISets, RecitalsQuestions1To7) {
    expectSetServes(sectionII(), 1, 7);
    using V = Verdict<Recitals>;
    // Question 2 shows how a row works. Holt on Tuesday puts Garza on Monday. Kato on Wednesday
    // then leaves Ibarra Thursday, and Kato on Thursday leaves Ibarra Wednesday; either way Fenn
    // and Lund share Friday and Saturday in some order. So Kato is earlier than Lund in every
    // case, choice (D), while each other choice fails in at least one.
    checkQuestions<Recitals>(sectionII(), recitals(), {
        {1, nullptr, {V(isOneOf(schedule({Lund, Fenn, Ibarra, Kato, Garza, Holt}))),
                      isOneOf(schedule({Ibarra, Garza, Kato, Holt, Fenn, Lund})),
                      isOneOf(schedule({Garza, Ibarra, Fenn, Kato, Lund, Holt})),
                      isOneOf(schedule({Holt, Fenn, Lund, Kato, Ibarra, Garza})),
                      isOneOf(schedule({Garza, Holt, Ibarra, Fenn, Lund, Kato}))}},
        {2, on(Holt, Tue), {mustBe(on(Kato, Wed)), mustBe(on(Ibarra, Thu)), mustBe(on(Fenn, Fri)),
                            mustBe(earlier(Kato, Lund)), mustBe(earlier(Kato, Ibarra))}},
        {3, on(Garza, Thu), {mustBe(on(Ibarra, Fri)), mustBe(on(Holt, Fri)), mustBe(on(Fenn, Mon)),
                             mustBe(on(Kato, Thu)), mustBe(on(Lund, Tue))}},
        {4, nullptr, {cannotBe(on(Holt, Wed)), cannotBe(on(Fenn, Wed)), cannotBe(on(Lund, Wed)),
                      cannotBe(on(Garza, Wed)), cannotBe(on(Garza, Tue))}},
        {5, on(Lund, Thu), {mustBe(on(Fenn, Wed)), mustBe(on(Holt, Fri)), mustBe(on(Ibarra, Tue)),
                            mustBe(on(Kato, Thu)), mustBe(on(Garza, Wed))}},
        {6, earlier(Fenn, Garza), {mustBe(on(Fenn, Mon)), mustBe(on(Holt, Sat)), mustBe(on(Kato, Thu)),
                                   mustBe(on(Ibarra, Wed)), mustBe(earlier(Garza, Ibarra))}},
        {7, [](const Recitals& r) { return r[Holt] - r[Garza] == 3; },
         {couldBe(on(Kato, Wed)), couldBe(on(Ibarra, Wed)), couldBe(on(Holt, Fri)), couldBe(on(Fenn, Wed)),
          couldBe<Recitals>([](const Recitals& r) { return r[Kato] == r[Holt] + 1; })}},
    });
}

// The schedules the explanations show as meeting every condition.
TEST(SectionIISets, RecitalSchedulesTheExplanationsShowAreAllowed) {
    const std::vector<Recitals> all = recitals();
    // Each schedule is written from Monday to Saturday, and isOneOf then looks for it in the full
    // list of allowed recitals.
    for (const Recitals& r : {schedule({Lund, Fenn, Garza, Kato, Ibarra, Holt}), schedule({Fenn, Lund, Kato, Garza, Ibarra, Holt}),
                              schedule({Fenn, Lund, Garza, Kato, Ibarra, Holt}), schedule({Fenn, Lund, Ibarra, Kato, Garza, Holt}),
                              schedule({Garza, Holt, Ibarra, Kato, Fenn, Lund}), schedule({Garza, Lund, Fenn, Kato, Ibarra, Holt}),
                              schedule({Garza, Ibarra, Kato, Lund, Fenn, Holt}), schedule({Garza, Ibarra, Kato, Holt, Lund, Fenn})})
        EXPECT_TRUE(isOneOf(r)(all));
}

// ---- Questions 11-16: a team of four from eight players ----

enum Player { Alma, Boris, Cyrus, Delia, Enzo, Freya, Gideon, Hugo, kPlayers };
using Team = unsigned;  // one bit per player chosen

// A player's place in the enum is the bit number, so Alma is 1, Boris 2 and Hugo 128. Reordering
// the enum changes the masks but not the results, as long as kPlayers stays last.
constexpr Team bit(Player p) { return 1u << p; }
// Boris, Delia, Gideon and Hugo give 2 + 8 + 64 + 128 = 202. The order of the names doesn't
// matter, and a name given twice sets its bit once, leaving a smaller team.
Team team(std::initializer_list<Player> members) {
    Team t = 0;
    for (Player p : members) t |= bit(p);
    return t;
}
// Builds the team from the players left off it. The mask 255 keeps only the eight player bits,
// since the complement also sets all the higher ones. Leaving out Boris, Cyrus, Delia and Hugo
// (142) gives 113: Alma, Enzo, Freya and Gideon.
Team leaving(std::initializer_list<Player> out) { return ((1u << kPlayers) - 1) & ~team(out); }

Condition<Team> chosen(Player p) {
    return [=](Team t) { return (t & bit(p)) != 0; };
}
Condition<Team> both(Player a, Player b) {
    return [=](Team t) { return (t & bit(a)) && (t & bit(b)); };
}
Condition<Team> notChosen(Player p) {
    return [=](Team t) { return (t & bit(p)) == 0; };
}

constexpr int kTeamSize = 4;

// "Exactly one of Alma and Boris" is written as !=, and "if Enzo, then Freya or Gideon" as "not
// Enzo, or one of them". Worked through for Alma: Boris is out, so Delia is in and Cyrus out, and
// Gideon is out too. Two of Enzo, Freya and Hugo must fill the team, and only Enzo with Freya
// passes, so Alma is on a single allowed team.
std::vector<Team> teams() {
    std::vector<Team> everyTeam;
    // Runs through all 256 subsets of the eight players and keeps the 70 that have four members.
    // The conditions say nothing about size, so it must be settled here.
    for (Team t = 0; t < (1u << kPlayers); ++t)
        if (std::popcount(t) == kTeamSize) everyTeam.push_back(t);
    return allowed<Team>(everyTeam, {
        [](Team t) { return chosen(Alma)(t) != chosen(Boris)(t); },
        [](Team t) { return !both(Cyrus, Delia)(t); },
        [](Team t) { return !chosen(Enzo)(t) || chosen(Freya)(t) || chosen(Gideon)(t); },
        [](Team t) { return chosen(Delia)(t) || chosen(Boris)(t); },
        [](Team t) { return !both(Freya, Hugo)(t); },
        [](Team t) { return !both(Alma, Gideon)(t); },
    });
}

TEST(SectionIISets, TeamQuestions11To16) {
    expectSetServes(sectionII(), 11, 16);
    using V = Verdict<Team>;
    // In question 12, Hugo rules out Freya and, through the single Alma team, Alma. Boris, Gideon
    // and one of Cyrus, Delia or Enzo must join him, so only Gideon (C) is certain among the
    // choices. In question 16, Alma leaves one team, while Cyrus with Enzo still leaves two,
    // completed by Boris and either Freya or Gideon.
    checkQuestions<Team>(sectionII(), teams(), {
        {11, nullptr, {V(isOneOf(team({Boris, Delia, Gideon, Hugo}))), isOneOf(team({Alma, Delia, Enzo, Gideon})),
                       isOneOf(team({Boris, Cyrus, Delia, Freya})), isOneOf(team({Cyrus, Enzo, Freya, Gideon})),
                       isOneOf(team({Boris, Cyrus, Freya, Hugo}))}},
        {12, chosen(Hugo), {mustBe(chosen(Cyrus)), mustBe(chosen(Delia)), mustBe(chosen(Gideon)),
                            mustBe(notChosen(Enzo)), mustBe(chosen(Alma))}},
        {13, chosen(Enzo), {couldBe(both(Alma, Cyrus)), couldBe(both(Delia, Hugo)), couldBe(both(Cyrus, Hugo)),
                            couldBe<Team>([](Team t) { return notChosen(Boris)(t) && notChosen(Freya)(t); }),
                            couldBe(both(Delia, Gideon))}},
        {14, nullptr, {cannotBe(both(Boris, Hugo)), cannotBe(both(Cyrus, Enzo)), cannotBe(both(Alma, Hugo)),
                       cannotBe(both(Delia, Enzo)), cannotBe(both(Freya, Gideon))}},
        {15, nullptr, {V(isOneOf(leaving({Boris, Cyrus, Delia, Hugo}))), isOneOf(leaving({Alma, Boris, Enzo, Freya})),
                       isOneOf(leaving({Alma, Delia, Enzo, Gideon})), isOneOf(leaving({Alma, Delia, Gideon, Hugo})),
                       isOneOf(leaving({Alma, Freya, Gideon, Hugo}))}},
        {16, nullptr, {determines(chosen(Alma)), determines(both(Cyrus, Enzo)), determines(chosen(Hugo)),
                       determines(both(Delia, Freya)), determines(both(Enzo, Gideon))}},
    });
}

TEST(SectionIISets, TeamsTheExplanationsShowAreAllowed) {
    const std::vector<Team> all = teams();
    // These are examples, not the whole list: Boris, Enzo, Freya and Gideon are also allowed but
    // not shown here.
    for (Team t : {team({Boris, Delia, Gideon, Hugo}), team({Boris, Cyrus, Gideon, Hugo}), team({Boris, Enzo, Gideon, Hugo}),
                   team({Boris, Delia, Enzo, Gideon}), team({Boris, Cyrus, Enzo, Freya}), team({Boris, Delia, Enzo, Freya}),
                   team({Boris, Cyrus, Freya, Gideon}), team({Alma, Delia, Enzo, Freya}), team({Boris, Cyrus, Enzo, Gideon}),
                   team({Boris, Delia, Freya, Gideon})})
        EXPECT_TRUE(isOneOf(t)(all));
}

// ---- Questions 17-22: five actors in five roles ----

enum Actor { Rhee, Sato, Tovar, Upton, Wolfe, kActors };
// Captain to Sailor run from 0 to 4, the same order in which cast() takes its actors.
enum Role { Captain, Doctor, Innkeeper, Poet, Sailor };
using Casting = std::array<int, kActors>;  // the role of each actor

// The actors who play the captain, the doctor, the innkeeper, the poet and the sailor.
Casting cast(std::array<Actor, kActors> byRole) {
    Casting c{};
    // Turns the list by role into one by actor: Tovar, Rhee, Upton, Wolfe, Sato gives c[Tovar] = 0
    // up to c[Sato] = 4. Each actor must appear once, or the one left out would read as the
    // captain.
    for (int r = Captain; r <= Sailor; ++r) c[byRole[r]] = r;
    return c;
}

Condition<Casting> plays(Actor a, Role r) {
    return [=](const Casting& c) { return c[a] == r; };
}
Condition<Casting> andAlso(Condition<Casting> x, Condition<Casting> y) {
    return [=](const Casting& c) { return x(c) && y(c); };
}
// Holds whenever x fails, whatever y says; it is false only when x holds and y does not.
Condition<Casting> implies(Condition<Casting> x, Condition<Casting> y) {
    return [=](const Casting& c) { return !x(c) || y(c); };
}
Condition<Casting> negation(Condition<Casting> x) {
    return [=](const Casting& c) { return !x(c); };
}

// All but the last condition, which question 22 replaces.
std::vector<Condition<Casting>> castingConditionsButTheLast() {
    // Together the first two conditions keep both Rhee and Upton from being the captain, which
    // leaves Sato, Tovar or Wolfe. Question 22 turns on this.
    return {
        [](const Casting& c) { return c[Rhee] != Captain && c[Rhee] != Poet; },
        [](const Casting& c) { return c[Upton] == Innkeeper || c[Upton] == Poet; },
        negation(plays(Tovar, Innkeeper)),
        implies(plays(Sato, Doctor), plays(Tovar, Sailor)),
    };
}
// If Rhee is not the doctor, Wolfe must be the captain. Both may hold at once: Rhee as doctor does
// not stop Wolfe from being captain.
const Condition<Casting> kLastCastingCondition = implies(negation(plays(Rhee, Doctor)), plays(Wolfe, Captain));

// The last condition is a parameter so that question 22 can swap in each replacement while the
// other four stay the same.
std::vector<Casting> castingsWith(Condition<Casting> last) {
    std::vector<Condition<Casting>> conditions = castingConditionsButTheLast();
    conditions.push_back(last);
    return allowed<Casting>(allOrders<kActors>(), conditions);
}

Condition<Casting> either(Condition<Casting> x, Condition<Casting> y) {
    return [=](const Casting& c) { return x(c) || y(c); };
}
// Question 22's key.
const Condition<Casting> kSatoOrTovarCaptainThenRheeDoctor =
    implies(either(plays(Sato, Captain), plays(Tovar, Captain)), plays(Rhee, Doctor));

// The replacement allows exactly the castings the original conditions do.
Verdict<Casting> sameEffect(Condition<Casting> replacement) {
    // The list passed in is ignored, because it was already filtered by the original last
    // condition. Both lists are built afresh from the same orders, so comparing them with == also
    // compares the castings in the same sequence.
    return [=](const std::vector<Casting>&) { return castingsWith(replacement) == castingsWith(kLastCastingCondition); };
}

TEST(SectionIISets, CastingQuestions17To22) {
    expectSetServes(sectionII(), 17, 22);
    using V = Verdict<Casting>;
    // In question 18, Wolfe as poet is not the captain, so Rhee must be the doctor, and Upton,
    // with the poet taken, is the innkeeper. Sato and Tovar can then be captain and sailor either
    // way round, so only choice (C) must be true.
    checkQuestions<Casting>(sectionII(), castingsWith(kLastCastingCondition), {
        {17, nullptr, {V(isOneOf(cast({Tovar, Rhee, Upton, Wolfe, Sato}))), isOneOf(cast({Sato, Rhee, Wolfe, Tovar, Upton})),
                       isOneOf(cast({Wolfe, Sato, Upton, Tovar, Rhee})), isOneOf(cast({Sato, Tovar, Upton, Wolfe, Rhee})),
                       isOneOf(cast({Wolfe, Tovar, Upton, Rhee, Sato}))}},
        {18, plays(Wolfe, Poet), {mustBe(plays(Sato, Captain)), mustBe(plays(Tovar, Sailor)),
                                  mustBe(plays(Upton, Innkeeper)), mustBe(plays(Rhee, Sailor)),
                                  mustBe(plays(Tovar, Doctor))}},
        {19, plays(Rhee, Sailor), {couldBe(plays(Tovar, Poet)), couldBe(plays(Sato, Innkeeper)),
                                   couldBe(plays(Upton, Captain)), couldBe(plays(Sato, Doctor)),
                                   couldBe(plays(Wolfe, Innkeeper))}},
        {20, nullptr, {cannotBe(plays(Rhee, Innkeeper)), cannotBe(plays(Tovar, Captain)), cannotBe(plays(Wolfe, Sailor)),
                       cannotBe(andAlso(plays(Sato, Doctor), plays(Upton, Innkeeper))), cannotBe(plays(Sato, Poet))}},
        {21, nullptr, {couldBe(andAlso(plays(Sato, Doctor), plays(Tovar, Captain))),
                       couldBe(andAlso(plays(Wolfe, Doctor), plays(Sato, Captain))),
                       couldBe(andAlso(plays(Tovar, Doctor), plays(Sato, Captain))),
                       couldBe(andAlso(plays(Rhee, Doctor), plays(Upton, Captain))),
                       couldBe(andAlso(plays(Sato, Doctor), plays(Wolfe, Captain)))}},
        {22, nullptr, {sameEffect(kSatoOrTovarCaptainThenRheeDoctor),
                       sameEffect(implies(plays(Rhee, Doctor), negation(plays(Wolfe, Captain)))),
                       sameEffect(implies(either(plays(Sato, Doctor), plays(Tovar, Doctor)), plays(Wolfe, Captain))),
                       sameEffect(implies(plays(Wolfe, Captain), plays(Rhee, Doctor))),
                       sameEffect([](const Casting& c) { return (c[Rhee] == Doctor) != (c[Wolfe] == Captain); })}},
    });
}

TEST(SectionIISets, CastingsTheExplanationsShowAreAllowed) {
    const std::vector<Casting> all = castingsWith(kLastCastingCondition);
    for (const Casting& c : {cast({Tovar, Rhee, Upton, Wolfe, Sato}), cast({Sato, Rhee, Upton, Wolfe, Tovar}),
                             cast({Wolfe, Tovar, Sato, Upton, Rhee}), cast({Wolfe, Tovar, Upton, Sato, Rhee}),
                             cast({Wolfe, Sato, Rhee, Upton, Tovar}), cast({Sato, Rhee, Upton, Tovar, Wolfe}),
                             cast({Wolfe, Rhee, Upton, Sato, Tovar}), cast({Wolfe, Rhee, Sato, Upton, Tovar})})
        EXPECT_TRUE(isOneOf(c)(all));
    // Question 22's choices (B) and (C) let in castings the original conditions refuse.
    const Casting wolfeDoctor = cast({Sato, Wolfe, Rhee, Upton, Tovar});
    // Refused because Rhee, the innkeeper here, is not the doctor and yet Sato, not Wolfe, is the
    // captain.
    EXPECT_FALSE(isOneOf(wolfeDoctor)(all));
    // Choice (C) lets it in because neither Sato nor Tovar is the doctor, so the implication asks
    // nothing of the captain.
    EXPECT_TRUE(isOneOf(wolfeDoctor)(
        castingsWith(implies(either(plays(Sato, Doctor), plays(Tovar, Doctor)), plays(Wolfe, Captain)))));
    const Casting refused = cast({Sato, Tovar, Rhee, Upton, Wolfe});
    // Refused for the same reason: Tovar is the doctor and Sato the captain.
    EXPECT_FALSE(isOneOf(refused)(all));
    // Choice (B) restricts only castings with Rhee as the doctor, so it says nothing against this
    // one.
    EXPECT_TRUE(isOneOf(refused)(castingsWith(implies(plays(Rhee, Doctor), negation(plays(Wolfe, Captain))))));
}

// Question 22's key is not the replaced condition turned around: on its own it
// allows castings the replaced condition does not (Rhee or Upton as the
// captain), so seeing that it has the same effect takes the other conditions.
TEST(SectionIISets, Question22sKeyNeedsTheOtherConditions) {
    const std::vector<Casting> every = allOrders<kActors>();
    // Tries the two conditions on every order, without the other four. With Rhee as captain, for
    // example, the key holds because neither Sato nor Tovar is captain, while the replaced
    // condition fails because Wolfe is not.
    EXPECT_TRUE(std::any_of(every.begin(), every.end(), [](const Casting& c) {
        return kSatoOrTovarCaptainThenRheeDoctor(c) != kLastCastingCondition(c);
    }));
    // Once Rhee and Upton cannot be captain, "Sato or Tovar is captain" means "Wolfe is not
    // captain". The key then says that if Wolfe is not captain, Rhee is doctor, the contrapositive
    // of the replaced condition.
    EXPECT_EQ(castingsWith(kSatoOrTovarCaptainThenRheeDoctor), castingsWith(kLastCastingCondition));
}

// No letter is the key of more than 8 questions or fewer than 3, and no
// letter is the key of more than three questions in a row.
TEST(SectionIISets, KeysSpreadOverTheLetters) {
    constexpr int kFewest = 3, kMost = 8, kLongestRun = 3;
    std::array<int, kChoices> count{};
    int run = 0;
    // Zero matches no letter, so the first question always starts a run of 1.
    char previous = 0;
    for (int n = 1; n <= course::questionsInSection(kSectionII); ++n) {
        const course::Question* q = sectionII().question(n);
        // ASSERT rather than EXPECT: the test must stop here, since the lines below read through
        // q.
        ASSERT_NE(q, nullptr) << "question " << n << " is not written";
        // The key must lie within the first kChoices letters from A, as it is used directly as an
        // index.
        ++count[q->key - 'A'];
        // Counts the current streak: keys B, B, B, B give 1, 2, 3, 4, and the fourth fails the
        // check below.
        run = q->key == previous ? run + 1 : 1;
        previous = q->key;
        EXPECT_LE(run, kLongestRun) << "question " << n;
    }
    // The totals mean something only after every question has been counted, so these limits are
    // checked last, unlike the run, which is checked at each question.
    for (int i = 0; i < kChoices; ++i) {
        EXPECT_GE(count[i], kFewest) << static_cast<char>('A' + i);
        EXPECT_LE(count[i], kMost) << static_cast<char>('A' + i);
    }
}

}  // namespace
// clang-format on
