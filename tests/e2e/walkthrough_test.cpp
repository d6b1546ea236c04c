// The walkthrough that the benchmark times, on the fixture course: it must
// really go through the whole course and end at the main menu.
#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

TEST(Walkthrough, GoesThroughTheWholeCourseAndEndsAtTheMainMenu) {
    const Played walk = play(walkthroughScript());
    EXPECT_EQ(walk.status, kStatusMenuEnd) << walk.err;
    EXPECT_EQ(walk.out, "");
    // It passed every part of the course on its way.
    for (const auto& [row, text] :
         {std::pair{0, std::string(28, ' ') + "Section VI - Quantitative"},
          std::pair{2, std::string(32, ' ') + "Analytical"}, std::pair{21, std::string(" FRAME 573")},
          std::pair{0, std::string(25, ' ') + "Section III - Quantitative"}})
        EXPECT_FALSE(lastScreenWith(walk, row, text).empty()) << text;
    EXPECT_EQ(play(firstMenuScript()).status, kStatusMenuEnd);
}

}  // namespace
}  // namespace e2e
