#include "lepesnaplo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A chain written as letters, one step each: letter c is the step in scheme
// l % 32 from name l, l being c in lower case, that gives name c + 1000, so
// 'a' and 'A' share their scheme and the name they are from but give other
// names; '2' to '9' give two names (c + 1000, c + 2000) from two (c, c + 1).
Lepessor Lancba(const std::string& lanc) {
  Lepessor s;
  for (const char c : lanc) {
    const auto a = static_cast<std::int32_t>(static_cast<unsigned char>(c));
    const std::int32_t l = c >= 'A' && c <= 'Z' ? a - 'A' + 'a' : a;
    const bool ketto = c >= '2' && c <= '9';
    const std::vector<std::int32_t> ebbol =
        ketto ? std::vector<std::int32_t>{l, l + 1} : std::vector<std::int32_t>{l};
    s.Uj(static_cast<std::uint32_t>(l % 32), Szelet<std::int32_t>(ebbol.data(), ebbol.size()));
    s.Betold(a + 1000);
    if (ketto) s.Betold(a + 2000);
  }
  return s;
}

// The pieces as text: "*" a step taken by no earlier chain, "c1@2x3" three
// steps as chain 1's from its step 2 (from 0).
std::string Szoveg(const std::vector<Lepesdarab>& darabok) {
  std::string ki;
  for (const Lepesdarab& d : darabok) {
    if (!ki.empty()) ki += " ";
    if (d.lanc == Lepesdarab::kNincs) {
      ki += "*";
      if (d.vege != d.eleje + 1) ki += "x" + std::to_string(d.vege - d.eleje);
    } else {
      ki += "c" + std::to_string(d.lanc) + "@" + std::to_string(d.tol) + "x" +
            std::to_string(d.vege - d.eleje);
    }
  }
  return ki;
}

struct Eset {
  const char* nev;
  std::vector<std::string> lancok;
  std::vector<std::string> vart;  // per chain, its pieces as Szoveg writes them
};

TEST(LepesnaploTest, SplitsChainsIntoRunsOfEarlierSteps) {
  const Eset esetek[] = {
      {"a run of an earlier chain", {"abcd", "bcd"}, {"* * * *", "c0@1x3"}},
      {"a partial overlap, new steps on both sides", {"abc", "xbcy"}, {"* * *", "* c0@1x2 *"}},
      {"no step shared", {"ab", "cd"}, {"* *", "* *"}},
      {"same scheme and from-names, other names given",
       {"abc", "aBc"},
       {"* * *", "c0@0x1 * c0@2x1"}},
      {"two names from and given", {"a23", "23"}, {"* * *", "c0@1x2"}},
      {"the order changed breaks the run", {"abc", "ac"}, {"* * *", "c0@0x1 c0@2x1"}},
      {"the first places give the longer run",
       {"abc", "bcde", "abcde"},
       {"* * *", "c0@1x2 * *", "c0@0x3 c1@2x2"}},
      {"the places that go on longest give the longer run",
       {"ab", "abcd", "abcd"},
       {"* *", "c0@0x2 * *", "c1@0x4"}},
      {"a run of one kind of place goes on in the other",
       {"d", "abcde", "abcxyzw", "abcde"},
       {"*", "* * * c0@0x1 *", "c1@0x3 * * * *", "c1@0x5"}},
      {"a chain that referred is referred to", {"ab", "abc", "abc"}, {"* *", "c0@0x2 *", "c1@0x3"}},
      {"a tie keeps the earlier place", {"xab", "yab", "ab"}, {"* * *", "* c0@1x2", "c0@1x2"}},
      {"a run from two chains", {"abc", "def", "bcde"}, {"* * *", "* * *", "c0@1x2 c1@0x2"}},
      {"an empty chain", {"", "ab", ""}, {"", "* *", ""}},
  };
  for (const Eset& e : esetek) {
    Lepesnaplo naplo;
    for (std::size_t i = 0; i < e.lancok.size(); ++i) {
      EXPECT_EQ(Szoveg(naplo.Felbont(Lancba(e.lancok[i]))), e.vart[i])
          << e.nev << ": chain " << i << " \"" << e.lancok[i] << "\"";
    }
    EXPECT_EQ(naplo.LancDb(), e.lancok.size()) << e.nev;
  }
}

// On random chains over few steps (runs of a ring's letters, with jumps),
// every piece is steps of an earlier chain taken in the same order, a new
// step is in no earlier chain, the pieces cover the chain in order, and no
// two pieces in a row could have been one.
TEST(LepesnaploTest, PiecesAreEarlierStepsOnRandomChains) {
  std::mt19937 gen(5);
  for (int kor = 0; kor < 300; ++kor) {
    const std::string abc = kor % 2 == 0 ? "abcdefghij" : "abcAB23";
    Lepesnaplo naplo;
    std::vector<std::string> lancok;
    const int db = 1 + static_cast<int>(gen() % 12);
    for (int l = 0; l < db; ++l) {
      std::string lanc;
      std::size_t hol = gen() % abc.size();
      const std::size_t hossz = gen() % 9;
      for (std::size_t i = 0; i < hossz; ++i) {
        lanc += abc[hol];
        hol = gen() % 5 == 0 ? gen() % abc.size() : (hol + 1) % abc.size();
      }
      const std::vector<Lepesdarab> darabok = naplo.Felbont(Lancba(lanc));
      const std::string hol2 = "round " + std::to_string(kor) + ", chain " + std::to_string(l) +
                               " \"" + lanc + "\": " + Szoveg(darabok);
      std::size_t vart = 0;
      for (std::size_t k = 0; k < darabok.size(); ++k) {
        const Lepesdarab& d = darabok[k];
        ASSERT_EQ(d.eleje, vart) << hol2;
        ASSERT_GT(d.vege, d.eleje) << hol2;
        vart = d.vege;
        if (d.lanc == Lepesdarab::kNincs) {
          ASSERT_EQ(d.vege, d.eleje + 1) << hol2;
          for (const std::string& elozo : lancok) {
            ASSERT_EQ(elozo.find(lanc[d.eleje]), std::string::npos) << hol2;
          }
          continue;
        }
        ASSERT_LT(d.lanc, lancok.size()) << hol2;
        ASSERT_EQ(lancok[d.lanc].substr(d.tol, d.vege - d.eleje),
                  lanc.substr(d.eleje, d.vege - d.eleje))
            << hol2;
        if (k > 0 && darabok[k - 1].lanc == d.lanc) {
          ASSERT_NE(darabok[k - 1].tol + (darabok[k - 1].vege - darabok[k - 1].eleje), d.tol)
              << hol2;
        }
      }
      ASSERT_EQ(vart, lanc.size()) << hol2;
      lancok.push_back(lanc);
    }
  }
}

}  // namespace
