#include "reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr Szovegmod kLinux{false, false};
constexpr Szovegmod kWindows{true, true};

// What the rules make of one input.
struct Olvasas {
  std::vector<std::string> echo;  // the lines OUT receives before the verdict
  std::vector<std::pair<std::uint64_t, std::string>> szovegek;  // (number, text to parse)
  std::uint64_t sorDb = 0;
};

class ReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mappa_ = fs::temp_directory_path() /
             ("fdpreserve_reading_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(mappa_);
    fs::create_directories(mappa_);
  }
  void TearDown() override { fs::remove_all(mappa_); }

  // The bytes `tartalom` read as a file, in blocks of `blokk` bytes.
  Olvasas Olvas(const std::string& tartalom, Szovegmod mod, std::size_t blokk) {
    const std::string ut = (mappa_ / "be").string();
    std::ofstream(ut, std::ios::binary) << tartalom;
    Input be(ut, mod, blokk);
    Sorolvaso olvaso(be);
    Olvasas o;
    while (olvaso.Kovetkezo()) {
      if (olvaso.UresElotte()) o.echo.emplace_back();
      o.echo.emplace_back(olvaso.Sor());
      o.szovegek.emplace_back(olvaso.Szam(), olvaso.Szoveg());
    }
    o.sorDb = olvaso.SorDb();
    EXPECT_FALSE(olvaso.Kovetkezo()) << "after the end";
    return o;
  }

  fs::path mappa_;
};

// The rules, each in the cases where it can go wrong, in the tool's blocks and
// in blocks of 3 bytes, where the mark, a CR LF pair and the line ends
// straddle the blocks.
TEST_F(ReadingTest, Rules) {
  using E = std::vector<std::string>;
  using Sz = std::vector<std::pair<std::uint64_t, std::string>>;
  const std::string jel = "\xEF\xBB\xBF";
  struct Eset {
    std::string tartalom;
    E echo;
    Sz szovegek;
    std::uint64_t sorDb;
    Szovegmod mod = kLinux;
  };
  const Eset esetek[] = {
      {"", {}, {}, 0},
      {"A,B\n", {"A,B"}, {{1, "A,B"}}, 1},
      // The last line without its line feed.
      {"A,B\nA->B", {"A,B", "A->B"}, {{1, "A,B"}, {2, "A->B"}}, 2},
      // The mark is echoed and no part of the first name; a line of nothing
      // but the mark has an empty text; only the first bytes of the input are
      // a mark.
      {jel + "A,B\nA->B\n", {jel + "A,B", "A->B"}, {{1, "A,B"}, {2, "A->B"}}, 2},
      {jel, {jel}, {{1, ""}}, 1},
      {jel + "\n\nA\n", {jel, "", "A"}, {{1, ""}, {3, "A"}}, 3},
      {jel + "\r\nA", {jel, "A"}, {{1, ""}, {2, "A"}}, 2},
      {jel + jel + "A", {jel + jel + "A"}, {{1, jel + "A"}}, 1},
      {"A\n" + jel + "B", {"A", jel + "B"}, {{1, "A"}, {2, jel + "B"}}, 2},
      {"\n" + jel + "B", {"", jel + "B"}, {{2, jel + "B"}}, 2},
      {"\xEF\xBB"
       "A",
       {"\xEF\xBB"
        "A"},
       {{1,
         "\xEF\xBB"
         "A"}},
       1},
      // A CR before a line feed is dropped, any other stays.
      {"A,B\r\nA->B\r\n", {"A,B", "A->B"}, {{1, "A,B"}, {2, "A->B"}}, 2},
      {"A\rB\n\r\nC\r", {"A\rB", "", "C\r"}, {{1, "A\rB"}, {3, "C\r"}}, 3},
      {"A\n\r", {"A", "\r"}, {{1, "A"}, {2, "\r"}}, 2},
      // Runs of empty lines: one empty line before the next non-empty line,
      // nothing at the end; every empty line is numbered.
      {"\n\nA\n", {"", "A"}, {{3, "A"}}, 3},
      {"A\n\n\n\nB\n", {"A", "", "B"}, {{1, "A"}, {5, "B"}}, 5},
      {"A\n\n\n", {"A"}, {{1, "A"}}, 3},
      {"\n\n", {}, {}, 2},
      {"\r\n", {}, {}, 1},
      {"A\n \nB\n", {"A", " ", "B"}, {{1, "A"}, {2, " "}, {3, "B"}}, 3},
      // An empty line before a last line without its line feed.
      {"A\n\nB", {"A", "", "B"}, {{1, "A"}, {3, "B"}}, 3},
      {"A\r\n\r\n\r\nB", {"A", "", "B"}, {{1, "A"}, {4, "B"}}, 4},
      {"\nB", {"", "B"}, {{2, "B"}}, 2},
      {jel + "\n\nB", {jel, "", "B"}, {{1, ""}, {3, "B"}}, 3},
      // On Windows a 0x1A ends the input: what is before it is the last line.
      {"A\n\n\x1A\nB\n", {"A"}, {{1, "A"}}, 2, kWindows},
      {"A\n\nB\x1A\n", {"A", "", "B"}, {{1, "A"}, {3, "B"}}, 3, kWindows},
  };
  for (const Eset& e : esetek) {
    for (const std::size_t blokk : {kOlvasoBlokk, std::size_t{3}}) {
      const Olvasas o = Olvas(e.tartalom, e.mod, blokk);
      const std::string hol = ::testing::PrintToString(e.tartalom) +
                              (e.mod.ctrl_z_vege_ ? " (Windows)" : "") + " in blocks of " +
                              std::to_string(blokk);
      EXPECT_EQ(o.echo, e.echo) << hol;
      EXPECT_EQ(o.szovegek, e.szovegek) << hol;
      EXPECT_EQ(o.sorDb, e.sorDb) << hol;
    }
  }
}

// Once the input is read, the room of its longest line is given back.
TEST_F(ReadingTest, LongestLineFreedAtTheEnd) {
  const std::string ut = (mappa_ / "be").string();
  std::ofstream(ut, std::ios::binary) << std::string(1 << 20, 'x') << "\nA\n\n";
  Input be(ut);
  Sorolvaso olvaso(be);
  ASSERT_TRUE(olvaso.Kovetkezo());
  EXPECT_EQ(olvaso.Sor().size(), std::size_t{1} << 20);
  ASSERT_TRUE(olvaso.Kovetkezo());
  EXPECT_EQ(olvaso.Sor(), "A");
  EXPECT_FALSE(olvaso.Kovetkezo());
  EXPECT_TRUE(olvaso.Sor().empty());
  EXPECT_LT(be.Tarolt(), std::size_t{1} << 10);
  EXPECT_EQ(olvaso.SorDb(), 3u);
}

}  // namespace
