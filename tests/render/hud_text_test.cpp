// The counters of the HUD and panels: zero padding, the fixed total of six
// chambers, the singular BANK.
#include <string>

#include <gtest/gtest.h>

#include "render/hud_text.h"

namespace {
// Calls each counter formatter through a table row and compares the whole string, spacing
// included. The lambdas capture nothing, which lets them sit in the table as plain function
// pointers, and wrapping each result in std::string gives the rows one return type and makes the
// comparison one of characters, not addresses.
struct TextCase {
    const char* name;
    std::string (*format)();
    const char* expected;
};

// Seven digits is the score's least width, not a limit: 12345 gains two zeros, 12345678 keeps all
// eight.
const TextCase kTextCases[] = {
    {"chamber 1", [] { return std::string(chamberText(1)); }, "CHAMBER  01 / 06"},
    {"chamber 6", [] { return std::string(chamberText(6)); }, "CHAMBER  06 / 06"},
    {"score 0", [] { return std::string(scoreText(0)); }, "SCORE  0000000"},
    {"score five digits", [] { return std::string(scoreText(12345)); }, "SCORE  0012345"},
    {"score eight digits", [] { return std::string(scoreText(12345678)); }, "SCORE  12345678"},
    {"chain 0", [] { return std::string(chainText(0)); }, "CHAIN  x0"},
    {"chain 12", [] { return std::string(chainText(12)); }, "CHAIN  x12"},
    {"banks 0", [] { return std::string(banksText(0)); }, "0 BANKS LEFT"},
    {"banks 1", [] { return std::string(banksText(1)); }, "1 BANK LEFT"},
    {"banks 6", [] { return std::string(banksText(6)); }, "6 BANKS LEFT"},
    {"panel score", [] { return std::string(panelScoreText(4250, 3)); },
     "SCORE  0004250     BEST CHAIN  x3"},
};
}  // namespace

TEST(HudText, FormatsCountersAsShown) {
    for (const TextCase& c : kTextCases) {
        EXPECT_EQ(c.format(), c.expected) << c.name;
    }
}
