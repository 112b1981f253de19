// tests/app/PasswordGateTest.cpp
// The edit-password gate: free without a password, asked once, locked
// after three failed answers.
#include <gtest/gtest.h>

#include "app/PasswordGate.h"

TEST(PasswordGate, Table)
{
    const struct { bool noPassword; std::vector<int> answers; std::vector<int> results; int asked; const char* why; } cases[] = {
        {true, {0, 0, 0, 0}, {1, 1, 1, 1}, 0, "no password: never asked"},
        {false, {1, 0}, {1, 1}, 1, "a right answer holds for the rest of the run"},
        {false, {0, 1}, {0, 1}, 2, "one failure, then right"},
        {false, {0, 0, 0, 1}, {0, 0, 0, 0}, 3, "three failures lock, the fourth is not asked"},
    };
    for (const auto& c : cases) {
        // A new gate for each row, because failures and a right answer are remembered in the gate.
        CPasswordGate gate;
        if (c.noPassword)
            gate.SetNoPassword();
        int asked = 0;
        size_t next = 0;
        for (size_t i = 0; i < c.results.size(); ++i) {
            int r = gate.Check([&] {
                ++asked;
                // next moves on only when the gate really asks. In the last row the fourth answer
                // would be right, so a result of 0 with asked at 3 shows that the lock and not the
                // answer decided.
                return c.answers[next++];
            });
            EXPECT_EQ(r, c.results[i]) << c.why << " call " << i;
        }
        EXPECT_EQ(asked, c.asked) << c.why;
    }
}
