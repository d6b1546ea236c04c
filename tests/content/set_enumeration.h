// What the enumeration tests of the analytical sets share: conditions and
// verdicts over every arrangement a set allows, and the check that each
// question of a set has exactly one choice that holds, the one its key names.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "tools/source/course_source.h"

namespace enumeration {

constexpr int kChoices = course::kLetters;

template <class A>
using Condition = std::function<bool(const A&)>;
// Whether a choice answers its question, given every arrangement the set's
// conditions and the question's own supposition allow.
template <class A>
using Verdict = std::function<bool(const std::vector<A>&)>;

template <class A>
Verdict<A> couldBe(Condition<A> c) {
    return [c](const std::vector<A>& all) { return std::any_of(all.begin(), all.end(), c); };
}
template <class A>
Verdict<A> mustBe(Condition<A> c) {
    return [c](const std::vector<A>& all) { return std::all_of(all.begin(), all.end(), c); };
}
template <class A>
Verdict<A> cannotBe(Condition<A> c) {
    return [c](const std::vector<A>& all) { return std::none_of(all.begin(), all.end(), c); };
}
template <class A>
Verdict<A> isOneOf(A candidate) {
    return [candidate](const std::vector<A>& all) { return std::find(all.begin(), all.end(), candidate) != all.end(); };
}
// "... if true, determines the entire arrangement": exactly one is left.
template <class A>
Verdict<A> determines(Condition<A> c) {
    return [c](const std::vector<A>& all) { return std::count_if(all.begin(), all.end(), c) == 1; };
}

template <class A>
Condition<A> both(Condition<A> a, Condition<A> b) {
    return [a, b](const A& x) { return a(x) && b(x); };
}
template <class A>
Condition<A> notThat(Condition<A> a) {
    return [a](const A& x) { return !a(x); };
}

template <class A>
std::vector<A> allowed(const std::vector<A>& universe, const std::vector<Condition<A>>& conditions) {
    std::vector<A> out;
    for (const A& a : universe)
        if (std::all_of(conditions.begin(), conditions.end(), [&](const auto& c) { return c(a); })) out.push_back(a);
    return out;
}

template <class A>
struct SetQuestion {
    int number;
    Condition<A> supposing;  // the question's "If ...", or null
    std::array<Verdict<A>, kChoices> choices;
};

// Every question: exactly one choice holds, and it is the source's key.
template <class A>
void checkQuestions(const course::Section& section, const std::vector<A>& arrangements,
                    const std::vector<SetQuestion<A>>& questions) {
    ASSERT_FALSE(arrangements.empty());
    for (const SetQuestion<A>& q : questions) {
        SCOPED_TRACE("question " + std::to_string(q.number));
        std::vector<A> cases = arrangements;
        if (q.supposing) std::erase_if(cases, [&](const A& a) { return !q.supposing(a); });
        EXPECT_FALSE(cases.empty()) << "the supposition allows no arrangement";
        std::string holding;
        for (int i = 0; i < kChoices; ++i)
            if (q.choices[i](cases)) holding += static_cast<char>('A' + i);
        const course::Question* source = section.question(q.number);
        ASSERT_NE(source, nullptr) << "not written";
        EXPECT_EQ(source->type, course::QuestionType::AnalyticalReasoning);
        EXPECT_EQ(holding, std::string(1, source->key)) << "choices that hold: " << holding;
    }
}

inline void expectSetServes(const course::Section& section, int first, int last) {
    for (int n = first; n <= last; ++n) {
        const course::Group* g = section.groupOf(n, course::Group::Form::Set);
        ASSERT_NE(g, nullptr) << "question " << n;
        EXPECT_EQ(g->first, first);
        EXPECT_EQ(g->last, last);
    }
}

// Every ordering of n things: order[i] is the place of thing i.
template <std::size_t N>
std::vector<std::array<int, N>> allOrders() {
    std::array<int, N> a{};
    std::iota(a.begin(), a.end(), 0);
    std::vector<std::array<int, N>> out;
    do out.push_back(a);
    while (std::next_permutation(a.begin(), a.end()));
    return out;
}

}  // namespace enumeration
