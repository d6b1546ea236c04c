// The four analytical reasoning sets of Section V, worked by brute force: every
// arrangement a set's conditions allow is listed, and each question of the set
// must then have exactly one choice that holds, the one its key names. The keys
// are read from the sources, so an edit to a condition, a choice or a key that
// breaks a question fails here. The section's keys as a whole are checked too:
// spread over the five letters, with no long run of one letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "content/set_enumeration.h"
#include "tools/source/course_source.h"

// The conditions and the questions' cases are laid out as the set reads: keep them so.
// clang-format off
namespace {

using namespace enumeration;

constexpr int kSectionV = 5;

const course::Section& sectionV() {
    // The function-local static loads the course once, on the first call from whichever test runs
    // first, and later calls reuse it. The expectation inside therefore reports against that first
    // test alone, and it fails on any diagnostic of the load, not just one about this section.
    static const course::Course c = [] {
        course::Diagnostics d;
        course::Course loaded = course::loadCourse(KV_CONTENT_DIR, d);
        EXPECT_TRUE(d.empty()) << d.text();
        return loaded;
    }();
    // Section numbers start at 1 and the vector's indices at 0, hence the subtraction.
    return c.sections[kSectionV - 1];
}


// ---- Questions 1-4: six paintings in a row, two of them watercolors ----

enum Painting { F, G, H, J, K, L, kPaintings };
// Two hangings with the same order but different watercolors are different arrangements, so the
// defaulted comparison takes in both fields.
struct Hanging {
    std::array<int, kPaintings> at{};  // the position of each painting, 1 to 6
    unsigned watercolors = 0;          // a bit for each painting that is one
    bool operator==(const Hanging&) const = default;
};

// The shift binds tighter than the mask, so this reads bit p: J is enumerator 3, and a value of
// 0b001000 makes J the one watercolor.
bool watercolor(const Hanging& h, Painting p) { return (h.watercolors >> p & 1u) != 0; }

// Pairs each of the 720 orders with each of the 64 ways to mark watercolors, 46,080 hangings in
// all, with no condition applied yet. Even the number of watercolors is left for hangings() to
// restrict.
std::vector<Hanging> everyHanging() {
    std::vector<Hanging> all;
    for (const auto& order : allOrders<kPaintings>())
        for (unsigned w = 0; w < (1u << kPaintings); ++w) {
            Hanging h;
            // The order is read as painting to place, not place to painting. Either reading gives
            // the same set of hangings, because the inverses of all permutations are again all
            // permutations. Adding 1 turns places 0 to 5 into positions 1 to 6.
            for (int p = 0; p < kPaintings; ++p) h.at[static_cast<std::size_t>(p)] = order[static_cast<std::size_t>(p)] + 1;
            h.watercolors = w;
            all.push_back(h);
        }
    return all;
}

using HangingCondition = Condition<Hanging>;
HangingCondition inPosition(Painting p, int position) {
    // The capture is by copy because the condition is called after this function has returned and
    // its parameters are gone. The other condition builders here do the same.
    return [=](const Hanging& h) { return h.at[p] == position; };
}
HangingCondition isWatercolor(Painting p) {
    return [=](const Hanging& h) { return watercolor(h, p); };
}
// The order only, from position 1: whether some hanging in that order meets the conditions.
HangingCondition inOrder(std::array<Painting, kPaintings> fromOne) {
    // The argument runs from position to painting, the inverse of the way a Hanging stores it: for
    // {K, G, J, ...} the loop wants at[K] == 1, at[G] == 2, at[J] == 3. The watercolors are not
    // looked at, so one order can match several hangings.
    return [=](const Hanging& h) {
        for (int i = 0; i < kPaintings; ++i)
            if (h.at[fromOne[static_cast<std::size_t>(i)]] != i + 1) return false;
        return true;
    };
}

std::vector<Hanging> hangings() {
    // The difference between H and G is signed on purpose: G in 2 and H in 4 gives 2 and passes,
    // while G in 4 and H in 2 gives -2 and fails, so H must come later with at least one painting
    // between. F and L use the absolute value because either may come first.
    return allowed<Hanging>(everyHanging(), {
        [](const Hanging& h) {
            // This comes before the pair loop, so the loop meets exactly two marked paintings and
            // has a single pair to judge.
            if (std::popcount(h.watercolors) != 2) return false;
            for (int a = 0; a < kPaintings; ++a)
                for (int b = a + 1; b < kPaintings; ++b)
                    if (watercolor(h, Painting(a)) && watercolor(h, Painting(b)) && std::abs(h.at[a] - h.at[b]) == 1) return false;
            return true;
        },
        isWatercolor(J), notThat(isWatercolor(F)),
        [](const Hanging& h) { return h.at[H] - h.at[G] >= 2; },
        [](const Hanging& h) { return h.at[K] == 1 || h.at[K] == 6; },
        [](const Hanging& h) { return std::abs(h.at[F] - h.at[L]) == 1; },
    });
}

TEST(SectionVSets, PaintingsQuestions1To4) {
    expectSetServes(sectionV(), 1, 4);
    // A row holds the question's number, the extra condition it supposes (nullptr for none) and
    // its choices in letter order, which must match the source for the key to fit. Question 2
    // shows the reasoning being checked: H in 3 forces G into 1, so K goes to 6; F and L need
    // neighboring positions, which leaves them 4 and 5, and J gets 2. The first choice must be
    // true, while F and L may still swap.
    checkQuestions<Hanging>(sectionV(), hangings(), {
        {1, nullptr, {couldBe(inOrder({K, G, J, H, F, L})), couldBe(inOrder({G, H, J, F, L, K})),
                      couldBe(inOrder({G, K, J, H, F, L})), couldBe(inOrder({K, F, G, L, H, J})),
                      couldBe(inOrder({K, H, F, L, G, J}))}},
        {2, inPosition(H, 3), {mustBe(inPosition(J, 2)), mustBe(inPosition(F, 4)), mustBe(isWatercolor(L)),
                               mustBe(notThat(isWatercolor(K))), mustBe(inPosition(L, 5))}},
        {3, nullptr, {cannotBe(both(isWatercolor(H), inPosition(K, 6))), cannotBe(both(isWatercolor(L), inPosition(L, 1))),
                      cannotBe(both(inPosition(J, 1), inPosition(K, 6))), cannotBe(inPosition(L, 6)),
                      cannotBe(both(isWatercolor(G), inPosition(G, 4)))}},
        {4, isWatercolor(G), {couldBe(inPosition(J, 3)), couldBe(inPosition(H, 4)), couldBe(inPosition(L, 5)),
                              couldBe(both(inPosition(K, 1), inPosition(H, 4))),
                              couldBe(both(inPosition(F, 2), inPosition(J, 6)))}},
    });
}

// ---- Questions 8-12: six volunteers, two at each of three booths ----

enum Volunteer { Abbott, Bishop, Castro, Dunn, Ellis, Yu, kVolunteers };
// The values 0 to 2 are also what everyAssignment() loops over, so kBooths has to stay last and
// the booths consecutive.
enum Booth { BookBooth, FoodBooth, GameBooth, kBooths };
constexpr int kVolunteersPerBooth = 2;
using Assignment = std::array<int, kVolunteers>;  // the booth of each volunteer

Assignment atBooths(std::array<Volunteer, kVolunteersPerBooth> book, std::array<Volunteer, kVolunteersPerBooth> food,
                    std::array<Volunteer, kVolunteersPerBooth> game) {
    // The array starts at zero, which is BookBooth. The caller must name all six volunteers once:
    // one left out would silently count as working at the book booth, and one named twice would
    // keep the later booth.
    Assignment a{};
    for (Volunteer v : book) a[v] = BookBooth;
    for (Volunteer v : food) a[v] = FoodBooth;
    for (Volunteer v : game) a[v] = GameBooth;
    return a;
}

using BoothCondition = Condition<Assignment>;
BoothCondition worksAt(Volunteer v, Booth b) {
    return [=](const Assignment& a) { return a[v] == b; };
}
BoothCondition together(Volunteer x, Volunteer y) {
    return [=](const Assignment& a) { return a[x] == a[y]; };
}

// Every way to put two volunteers at each booth.
std::vector<Assignment> everyAssignment() {
    std::vector<Assignment> out;
    Assignment a{};
    // Places the volunteers one at a time in enumerator order, trying each booth that still has
    // room. It is a std::function because the lambda has to call itself by name, and it captures
    // by reference so that all depths work on the same array.
    std::function<void(int)> place = [&](int v) {
        if (v == kVolunteers) {
            out.push_back(a);
            return;
        }
        for (int b = 0; b < kBooths; ++b) {
            // The count stops before volunteer v because later entries may hold booths left over
            // from an earlier branch. That is also why nothing is undone after the recursive call.
            // With Abbott and Bishop both at booth 0, for example, Castro is tried from booth 1
            // on.
            if (std::count(a.begin(), a.begin() + v, b) == kVolunteersPerBooth) continue;
            a[v] = b;
            place(v + 1);
        }
    };
    place(0);
    return out;
}

std::vector<Assignment> assignments() {
    // The condition on Dunn is an implication written as "not the first, or the second": Dunn at
    // the game booth requires Ellis at the book booth, and Dunn elsewhere requires nothing. The
    // "or" for Yu can hold on one side only, since Yu, Abbott and Castro together would be three
    // at one booth.
    return allowed<Assignment>(everyAssignment(), {
        notThat(together(Abbott, Bishop)),
        notThat(worksAt(Castro, FoodBooth)),
        [](const Assignment& a) { return a[Dunn] != GameBooth || a[Ellis] == BookBooth; },
        [](const Assignment& a) { return a[Yu] == a[Abbott] || a[Yu] == a[Castro]; },
        notThat(together(Ellis, Castro)),
    });
}

TEST(SectionVSets, BoothQuestions8To12) {
    // An assertion rather than an expectation, so that the questions are not judged at all on a
    // faulty enumeration.
    ASSERT_EQ(everyAssignment().size(), 90u);  // 6! / (2! 2! 2!)
    expectSetServes(sectionV(), 8, 12);
    using V = Verdict<Assignment>;
    // In question 9, Yu at the book booth must be joined by Abbott or Castro, so that booth is
    // full without Ellis or Dunn. Dunn at the game booth would need Ellis at the book booth, so
    // Dunn is left with the food booth, and the third choice must be true.
    checkQuestions<Assignment>(sectionV(), assignments(), {
        {8, nullptr, {V(isOneOf(atBooths({Abbott, Dunn}, {Bishop, Ellis}, {Castro, Yu}))),
                      isOneOf(atBooths({Abbott, Yu}, {Castro, Dunn}, {Bishop, Ellis})),
                      isOneOf(atBooths({Bishop, Castro}, {Abbott, Yu}, {Dunn, Ellis})),
                      isOneOf(atBooths({Castro, Ellis}, {Abbott, Yu}, {Bishop, Dunn})),
                      isOneOf(atBooths({Abbott, Castro}, {Dunn, Ellis}, {Bishop, Yu}))}},
        {9, worksAt(Yu, BookBooth), {mustBe(worksAt(Castro, BookBooth)), mustBe(worksAt(Abbott, FoodBooth)),
                                     mustBe(worksAt(Dunn, FoodBooth)), mustBe(worksAt(Ellis, GameBooth)),
                                     mustBe(worksAt(Bishop, GameBooth))}},
        {10, nullptr, {mustBe(worksAt(Castro, GameBooth)), mustBe(worksAt(Dunn, FoodBooth)), mustBe(together(Bishop, Ellis)),
                       mustBe(notThat(together(Abbott, Castro))), mustBe(notThat(worksAt(Ellis, GameBooth)))}},
        {11, nullptr, {couldBe(both(worksAt(Castro, GameBooth), worksAt(Dunn, GameBooth))),
                       couldBe(both(worksAt(Abbott, GameBooth), worksAt(Ellis, BookBooth))),
                       couldBe(both(worksAt(Dunn, GameBooth), worksAt(Bishop, FoodBooth))),
                       couldBe(both(worksAt(Abbott, BookBooth), worksAt(Yu, FoodBooth))),
                       couldBe(both(worksAt(Bishop, GameBooth), worksAt(Yu, GameBooth)))}},
        {12, worksAt(Ellis, FoodBooth), {couldBe(worksAt(Dunn, GameBooth)), couldBe(worksAt(Yu, FoodBooth)),
                                         couldBe(both(worksAt(Castro, BookBooth), worksAt(Yu, BookBooth))),
                                         couldBe(both(worksAt(Abbott, FoodBooth), worksAt(Castro, BookBooth))),
                                         couldBe(both(worksAt(Abbott, GameBooth), worksAt(Yu, GameBooth)))}},
    });
}

// The assignments the explanations show as meeting every condition.
TEST(SectionVSets, BoothAssignmentsTheExplanationsShowAreAllowed) {
    const std::vector<Assignment> all = assignments();
    // The three groups of an entry are the book, food and game booths, in that order. An entry is
    // looked up in the filtered list, so a failure tells that it is excluded but not which
    // condition excludes it.
    for (const Assignment& a : {atBooths({Abbott, Yu}, {Dunn, Ellis}, {Bishop, Castro}),
                                atBooths({Castro, Yu}, {Abbott, Dunn}, {Bishop, Ellis}),
                                atBooths({Castro, Yu}, {Bishop, Dunn}, {Abbott, Ellis}),
                                atBooths({Castro, Dunn}, {Abbott, Yu}, {Bishop, Ellis}),
                                atBooths({Abbott, Dunn}, {Bishop, Ellis}, {Castro, Yu}),
                                atBooths({Abbott, Ellis}, {Bishop, Dunn}, {Castro, Yu}),
                                atBooths({Bishop, Ellis}, {Abbott, Yu}, {Castro, Dunn}),
                                atBooths({Bishop, Castro}, {Dunn, Ellis}, {Abbott, Yu})})
        EXPECT_TRUE(isOneOf(a)(all));
}

// ---- Questions 13-17: six friends at a round table of six seats ----

enum Friend { Farid, Gita, Ilse, Jun, Omar, Vera, kFriends };
// The seat of each friend, counted clockwise from Farid's (seat 0): a seating
// and its turns round the table are one seating.
using Seating = std::array<int, kFriends>;

// Adding kFriends keeps the left side of the remainder positive, as C++ would give a negative
// remainder for a negative difference. From seat 5 to seat 1 is (1 - 5 + 6) % 6 = 2 steps; the
// other way round it is 4, so the order of the arguments matters.
int clockwiseSteps(const Seating& s, Friend from, Friend to) { return (s[to] - s[from] + kFriends) % kFriends; }

Seating clockwiseFromFarid(std::array<Friend, kFriends> list) {
    Seating s{};
    // Turns a list of friends by seat into the seat of each friend. The list has to begin with
    // Farid, or the result matches nothing from everySeating(), where Farid's seat is 0.
    for (int seat = 0; seat < kFriends; ++seat) s[list[seat]] = seat;
    return s;
}

using SeatCondition = Condition<Seating>;
SeatCondition nextTo(Friend a, Friend b) {
    return [=](const Seating& s) {
        const int d = clockwiseSteps(s, a, b);
        // One step clockwise or five, which is one step counterclockwise, so the order of the two
        // friends makes no difference.
        return d == 1 || d == kFriends - 1;
    };
}
SeatCondition opposite(Friend a, Friend b) {
    // Three steps of six is halfway round in both directions, so this too is symmetric.
    return [=](const Seating& s) { return clockwiseSteps(s, a, b) == kFriends / 2; };
}
SeatCondition orCondition(SeatCondition a, SeatCondition b) {
    return [=](const Seating& s) { return a(s) || b(s); };
}

std::vector<Seating> everySeating() {
    std::vector<Seating> out;
    // An order is taken directly as friend to seat. Keeping those with Farid in seat 0 leaves 120
    // of the 720, one for each group of six turns. Mirror images stay separate, because clockwise
    // order matters to the conditions.
    for (const Seating& s : allOrders<kFriends>())
        if (s[Farid] == 0) out.push_back(s);
    return out;
}

// The set's conditions; the second is the one question 17 replaces.
const SeatCondition kIlseClockwiseFromFarid = [](const Seating& s) { return clockwiseSteps(s, Farid, Ilse) == 1; };
// With Ilse fixed in seat 1, one of the two seats beside Farid is already taken, so what this adds
// to the set is that Omar is not in seat 5.
const SeatCondition kOmarNotNextToFarid = notThat(nextTo(Omar, Farid));

// The second condition is a parameter so that question 17 can swap it while the other three stay
// as they are.
std::vector<Seating> seatingsWith(SeatCondition second) {
    return allowed<Seating>(everySeating(), {
        kIlseClockwiseFromFarid,
        second,
        nextTo(Vera, Gita),
        notThat(nextTo(Vera, Ilse)),
    });
}

// Question 17: a choice holds when, put in place of the second condition, it
// allows exactly the seatings the original conditions allow.
Verdict<Seating> sameEffectAsSecondCondition(SeatCondition replacement) {
    // The list passed in must be the full one under the original conditions, which holds because
    // question 17 supposes nothing extra. The vectors are compared element by element, so the test
    // also relies on both lists being in the same order.
    return [replacement](const std::vector<Seating>& all) { return seatingsWith(replacement) == all; };
}

TEST(SectionVSets, RoundTableQuestions13To17) {
    expectSetServes(sectionV(), 13, 17);
    using V = Verdict<Seating>;
    // In question 14, Omar opposite Farid takes seat 3. Vera and Gita need neighboring seats,
    // which leaves them 4 and 5 in either order, so Jun gets seat 2 beside Ilse and the fourth
    // choice must be true.
    checkQuestions<Seating>(sectionV(), seatingsWith(kOmarNotNextToFarid), {
        {13, nullptr, {V(isOneOf(clockwiseFromFarid({Farid, Ilse, Omar, Gita, Vera, Jun}))),
                       isOneOf(clockwiseFromFarid({Farid, Ilse, Vera, Gita, Omar, Jun})),
                       isOneOf(clockwiseFromFarid({Farid, Ilse, Jun, Gita, Vera, Omar})),
                       isOneOf(clockwiseFromFarid({Farid, Jun, Omar, Vera, Gita, Ilse})),
                       isOneOf(clockwiseFromFarid({Farid, Ilse, Gita, Omar, Vera, Jun}))}},
        {14, opposite(Omar, Farid), {mustBe(opposite(Gita, Ilse)), mustBe(nextTo(Vera, Farid)), mustBe(nextTo(Gita, Omar)),
                                     mustBe(nextTo(Jun, Ilse)), mustBe(nextTo(Vera, Omar))}},
        {15, nullptr, {cannotBe(nextTo(Gita, Ilse)), cannotBe(opposite(Omar, Farid)), cannotBe(opposite(Jun, Ilse)),
                       cannotBe(nextTo(Jun, Farid)), cannotBe(opposite(Vera, Ilse))}},
        {16, nextTo(Jun, Gita), {mustBe(nextTo(Vera, Farid)), mustBe(opposite(Gita, Ilse)), mustBe(nextTo(Jun, Farid)),
                                 mustBe(nextTo(Vera, Omar)), mustBe(opposite(Jun, Farid))}},
        {17, nullptr, {sameEffectAsSecondCondition(notThat(opposite(Omar, Ilse))),
                       sameEffectAsSecondCondition(nextTo(Omar, Jun)),
                       sameEffectAsSecondCondition(orCondition(nextTo(Jun, Farid), nextTo(Jun, Omar))),
                       sameEffectAsSecondCondition(nextTo(Omar, Gita)),
                       sameEffectAsSecondCondition([](const Seating& s) {
                           // Asks that the friend directly clockwise of Omar be neither Farid nor
                           // Ilse. Once Ilse is in seat 1, the seat before Ilse is Farid's, so
                           // Omar can never be there; what remains is to keep Omar out of seat 5,
                           // from which Farid is (0 - 5 + 6) % 6 = 1 step away. That is the same
                           // exclusion the second condition makes.
                           for (Friend f : {Gita, Jun, Vera})
                               if (clockwiseSteps(s, Omar, f) == 1) return true;
                           return false;
                       })}},
    });
}

// Question 17's keyed replacement is not the replaced condition put another
// way: on its own, without the other conditions, it allows other seatings, so
// seeing that it has the same effect takes a deduction.
TEST(SectionVSets, Question17sReplacementNeedsTheOtherConditions) {
    // This repeats the last choice of question 17 in the test above; a change to one has to be
    // made in the other.
    const SeatCondition omarsClockwiseNeighbor = [](const Seating& s) {
        for (Friend f : {Gita, Jun, Vera})
            if (clockwiseSteps(s, Omar, f) == 1) return true;
        return false;
    };
    const std::vector<Seating> all = everySeating();
    // Looks through all 120 seatings for one where the two conditions disagree. Omar in seat 1
    // with Jun in seat 2 is such a case: the replacement holds, but Omar is next to Farid.
    // Requiring Ilse in seat 1 removes it.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [&](const Seating& s) { return omarsClockwiseNeighbor(s) != kOmarNotNextToFarid(s); }));
    EXPECT_EQ(seatingsWith(omarsClockwiseNeighbor), seatingsWith(kOmarNotNextToFarid));
}

// ---- Questions 18-22: four chefs, two dishes each, five dishes ----

enum Chef { Goh, Moss, Pike, Vance, kChefs };
// The enumerators serve as bit positions in Dishes, from Fish at bit 0 to Tart at bit 4.
enum Dish { Fish, Lamb, Rice, Soup, Tart, kDishes };
constexpr int kDishesPerChef = 2;
constexpr int kMostChefsPerDish = 2;
using Dishes = std::uint8_t;                // bit d: dish d
using Menu = std::array<Dishes, kChefs>;    // what each chef prepares

constexpr Dishes dish(Dish d) { return static_cast<Dishes>(1u << d); }
// The two dishes must differ: dishes(Rice, Soup) is 4 | 8 = 12, but the same dish twice would set
// a single bit and match no menu, since everyMenu() uses two-bit values alone.
Dishes dishes(Dish a, Dish b) { return dish(a) | dish(b); }
int chefsOf(const Menu& m, Dish d) {
    return static_cast<int>(std::count_if(m.begin(), m.end(), [d](Dishes x) { return (x & dish(d)) != 0; }));
}

std::vector<Menu> everyMenu() {
    std::vector<Dishes> pairs;
    // Of the 32 subsets of five dishes, 10 have exactly two members. Choosing one of them for each
    // of four chefs gives 10,000 menus.
    for (unsigned x = 0; x < (1u << kDishes); ++x)
        if (std::popcount(x) == kDishesPerChef) pairs.push_back(static_cast<Dishes>(x));
    std::vector<Menu> out;
    // The loops' variables go into the menu in the order of the Chef enumerators, which is what
    // allows a menu to be indexed by chef.
    for (Dishes g : pairs)
        for (Dishes m : pairs)
            for (Dishes p : pairs)
                for (Dishes v : pairs) out.push_back({g, m, p, v});
    return out;
}

using MenuCondition = Condition<Menu>;
MenuCondition prepares(Chef c, Dish d) {
    return [=](const Menu& m) { return (m[c] & dish(d)) != 0; };
}

std::vector<Menu> menus() {
    // Four chefs with two dishes each fill eight places. Soup takes one, so the other four dishes
    // share seven with at most two each: three of them have two chefs and one has a single chef.
    return allowed<Menu>(everyMenu(), {
        [](const Menu& m) {
            for (int d = 0; d < kDishes; ++d) {
                const int n = chefsOf(m, static_cast<Dish>(d));
                if (n < 1 || n > kMostChefsPerDish) return false;
            }
            return true;
        },
        prepares(Pike, Tart),
        [](const Menu& m) {
            // Fish requires rice, and a chef has exactly two dishes, so whoever prepares fish
            // prepares fish and rice and nothing else. A chef without fish passes whatever the
            // pair.
            return std::all_of(m.begin(), m.end(), [](Dishes x) { return !(x & dish(Fish)) || (x & dish(Rice)); });
        },
        [](const Menu& m) { return std::popcount(static_cast<unsigned>(m[Goh] & m[Vance])) == 1; },
        [](const Menu& m) { return chefsOf(m, Soup) == 1; },
        notThat(prepares(Goh, Lamb)),
    });
}

TEST(SectionVSets, ChefsQuestions18To22) {
    expectSetServes(sectionV(), 18, 22);
    using V = Verdict<Menu>;
    // The menus of question 18 list the chefs as Goh, Moss, Pike, Vance. In question 19, Goh and
    // Pike use up tart, so Goh and Vance must share Goh's other dish. Soup has one chef, lamb is
    // barred to Goh, and fish would need rice as a third dish, so it is rice. Rice is then full,
    // and fish can go to Vance alone: the fourth choice.
    checkQuestions<Menu>(sectionV(), menus(), {
        {18, nullptr, {V(isOneOf(Menu{dishes(Rice, Soup), dishes(Lamb, Tart), dishes(Fish, Tart), dishes(Fish, Rice)})),
                       isOneOf(Menu{dishes(Fish, Rice), dishes(Lamb, Soup), dishes(Lamb, Tart), dishes(Fish, Rice)}),
                       isOneOf(Menu{dishes(Lamb, Rice), dishes(Soup, Tart), dishes(Lamb, Tart), dishes(Fish, Rice)}),
                       isOneOf(Menu{dishes(Fish, Rice), dishes(Lamb, Tart), dishes(Soup, Tart), dishes(Lamb, Rice)}),
                       isOneOf(Menu{dishes(Rice, Soup), dishes(Soup, Tart), dishes(Lamb, Tart), dishes(Fish, Rice)})}},
        {19, prepares(Goh, Tart), {mustBe(prepares(Vance, Lamb)), mustBe(prepares(Moss, Tart)), mustBe(prepares(Pike, Soup)),
                                   mustBe(prepares(Vance, Fish)), mustBe(prepares(Moss, Rice))}},
        {20, nullptr, {mustBe(prepares(Goh, Fish)), mustBe(prepares(Pike, Lamb)), mustBe(prepares(Vance, Rice)),
                       mustBe(prepares(Moss, Tart)), mustBe(notThat(prepares(Vance, Soup)))}},
        {21, nullptr, {couldBe(both(prepares(Vance, Soup), prepares(Vance, Tart))), couldBe(prepares(Pike, Fish)),
                       couldBe(both(prepares(Goh, Fish), prepares(Vance, Fish))),
                       couldBe(both(prepares(Goh, Tart), prepares(Moss, Tart))), couldBe(prepares(Pike, Soup))}},
        {22, prepares(Vance, Lamb), {mustBe(prepares(Moss, Soup)), mustBe(prepares(Moss, Tart)), mustBe(prepares(Pike, Lamb)),
                                     mustBe(prepares(Pike, Soup)), mustBe(prepares(Goh, Soup))}},
    });
}

// ---- the section's keys ----

constexpr int kFewestOfALetter = 3;
constexpr int kMostOfALetter = 8;
constexpr int kLongestRun = 3;

TEST(SectionVSets, KeysSpreadOverTheLetters) {
    const int questions = course::questionsInSection(kSectionV);
    std::string keys;
    for (int n = 1; n <= questions; ++n) {
        const course::Question* q = sectionV().question(n);
        // Stops the test before the null pointer of an absent question is dereferenced below.
        ASSERT_NE(q, nullptr) << "question " << n << " is not written";
        keys += q->key;
    }
    std::map<char, int> count;
    for (char k : keys) ++count[k];
    for (char letter = 'A'; letter < 'A' + kChoices; ++letter) {
        // Indexing the map inserts a zero for a letter that no key uses, so such a letter fails
        // the minimum instead of being passed over.
        EXPECT_GE(count[letter], kFewestOfALetter) << letter << " in " << keys;
        EXPECT_LE(count[letter], kMostOfALetter) << letter << " in " << keys;
    }
    int run = 1;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The run counts the current key, so it restarts at 1, not 0. For keys A B B B B it goes
        // 1, 1, 2, 3, 4, and the fifth question is reported. The index starts at 0 and questions
        // at 1, hence i + 1 in the message.
        run = keys[i] == keys[i - 1] ? run + 1 : 1;
        EXPECT_LE(run, kLongestRun) << "a run of " << keys[i] << " ending at question " << i + 1;
    }
}

}  // namespace
// clang-format on
