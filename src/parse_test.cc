#include "parse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The grammar on its own: where the arrow is, and the names each side is cut
// into, in order and with repeats, every byte kept.
TEST(ParseTest, ArrowsAndNames) {
  struct Eset {
    std::string sor;
    std::size_t nyil;                              // npos for a scheme line
    std::vector<std::vector<std::string>> reszek;  // the names of each side, or of the line
  };
  constexpr std::size_t kNincs = std::string_view::npos;
  const Eset esetek[] = {
      {"A,B,C", kNincs, {{"A", "B", "C"}}},
      {"C,A,B,A", kNincs, {{"C", "A", "B", "A"}}},
      {"A", kNincs, {{"A"}}},
      {"", kNincs, {{""}}},
      {",", kNincs, {{"", ""}}},
      {",A,", kNincs, {{"", "A", ""}}},
      {"A,,B", kNincs, {{"A", "", "B"}}},
      {" ", kNincs, {{" "}}},
      {"A, B", kNincs, {{"A", " B"}}},
      {"A,B->C", 3, {{"A", "B"}, {"C"}}},
      {"A->B->C", 1, {{"A"}, {"B->C"}}},
      {"A->B,C->D", 1, {{"A"}, {"B", "C->D"}}},
      {"->", 0, {{""}, {""}}},
      {"->B", 0, {{""}, {"B"}}},
      {"A->", 1, {{"A"}, {""}}},
      {"A-->B", 2, {{"A-"}, {"B"}}},
      {"A->>B", 1, {{"A"}, {">B"}}},
      {"A-B", kNincs, {{"A-B"}}},
      {"A>B", kNincs, {{"A>B"}}},
      {"A-,>B", kNincs, {{"A-", ">B"}}},
      {"A -> B", 2, {{"A "}, {" B"}}},
      {"\xF5,z,\x01", kNincs, {{"\xF5", "z", "\x01"}}},
      {std::string("A\0B,C", 5), kNincs, {{std::string("A\0B", 3), "C"}}},
      {"A\r,B", kNincs, {{"A\r", "B"}}},
      {"-", kNincs, {{"-"}}},
      {"A,-", kNincs, {{"A", "-"}}},
      {",->,", 1, {{"", ""}, {"", ""}}},
      {"A>-B->C", 4, {{"A>-B"}, {"C"}}},
      // Eight bytes and more, the arrow and the commas on either side of
      // an eight-byte boundary.
      {"ABCDEFG->H", 7, {{"ABCDEFG"}, {"H"}}},
      {"ABCDEF->GH", 6, {{"ABCDEF"}, {"GH"}}},
      {"ABCDEFGH->I", 8, {{"ABCDEFGH"}, {"I"}}},
      {"AB,CD,EF,GH,IJ,KL", kNincs, {{"AB", "CD", "EF", "GH", "IJ", "KL"}}},
      {"A-B-C-D-E-F-G-H-I->J,K->L,-", 17, {{"A-B-C-D-E-F-G-H-I"}, {"J", "K->L", "-"}}},
      {"ABCDEFG-", kNincs, {{"ABCDEFG-"}}},
      {"ABCDEFG->", 7, {{"ABCDEFG"}, {""}}},
      {",,,,,,,,,", kNincs, {{"", "", "", "", "", "", "", "", "", ""}}},
  };
  for (const Eset& e : esetek) {
    const std::string_view sor = e.sor;
    const std::size_t nyil = Nyil(sor);
    EXPECT_EQ(nyil, e.nyil) << "line: " << ::testing::PrintToString(e.sor);
    EXPECT_EQ(Fuggoseg(sor), e.nyil != kNincs) << "line: " << ::testing::PrintToString(e.sor);
    std::vector<std::string_view> oldalak = {sor};
    if (nyil != kNincs) oldalak = {sor.substr(0, nyil), sor.substr(nyil + kNyil.size())};
    std::vector<std::vector<std::string>> reszek;
    for (const std::string_view oldal : oldalak) {
      reszek.emplace_back();
      Nevenkent(oldal, [&reszek](std::string_view nev) { reszek.back().emplace_back(nev); });
    }
    EXPECT_EQ(reszek, e.reszek) << "line: " << ::testing::PrintToString(e.sor);
    // The one pass over the line cuts it alike.
    std::vector<std::vector<std::string>> egyben(1);
    const std::size_t hol = Sorkent(
        sor, [&egyben](std::string_view nev) { egyben.back().emplace_back(nev); },
        [&egyben] { egyben.emplace_back(); });
    EXPECT_EQ(hol, e.nyil) << "one pass, line: " << ::testing::PrintToString(e.sor);
    EXPECT_EQ(egyben, e.reszek) << "one pass, line: " << ::testing::PrintToString(e.sor);
  }
}

// The one pass against Nyil and Nevenkent on random lines of commas,
// dashes, arrow heads and a letter, of every length to 40 (so every place
// of the arrow and the commas against the eight-byte words).
TEST(ParseTest, OnePassCutsAsTheArrowAndTheCommas) {
  std::mt19937 gen(5);
  const char abc[] = {',', '-', '>', 'a'};
  for (int i = 0; i < 20000; ++i) {
    std::string sor(gen() % 41, 'a');
    for (char& c : sor) c = abc[gen() % 4];
    const std::size_t nyil = Nyil(sor);
    std::vector<std::vector<std::string>> vart;
    std::vector<std::string_view> oldalak = {sor};
    if (nyil != std::string_view::npos) {
      oldalak = {std::string_view(sor).substr(0, nyil),
                 std::string_view(sor).substr(nyil + kNyil.size())};
    }
    for (const std::string_view oldal : oldalak) {
      vart.emplace_back();
      Nevenkent(oldal, [&vart](std::string_view nev) { vart.back().emplace_back(nev); });
    }
    std::vector<std::vector<std::string>> kapott(1);
    const std::size_t hol = Sorkent(
        sor, [&kapott](std::string_view nev) { kapott.back().emplace_back(nev); },
        [&kapott] { kapott.emplace_back(); });
    ASSERT_EQ(hol, nyil) << "line: " << sor;
    ASSERT_EQ(kapott, vart) << "line: " << sor;
  }
}

}  // namespace
