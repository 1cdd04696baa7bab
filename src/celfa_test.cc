#include "celfa.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "celiranyos.h"
#include "engine.h"
#include "testing.h"

namespace {

// A chain of n schemes C0,C1 ... C(n-1),Cn, each with its rule.
std::vector<std::string> Lancolat(int n) {
  std::vector<std::string> s;
  for (int i = 0; i < n; ++i) {
    const std::string a = "C" + std::to_string(i), b = "C" + std::to_string(i + 1);
    s.push_back(Fuz({a, ",", b}));
    s.push_back(Fuz({a, "->", b}));
  }
  return s;
}

// Small inputs whose last line is the dependency asked, with the steps
// checked by hand (schemes numbered by their lines), or "-" where a way
// through the tree would not be the one a walk forwards takes.
TEST(CelfaTest, Table) {
  struct Eset {
    std::string mi;
    std::vector<std::string> sorok;
    std::string vart;
  };
  const Eset esetek[] = {
      {"a chain", {"A,B", "B,C", "C,D", "A->B", "B->C", "C->D", "A->D"}, "0:A>B 1:B>C 2:C>D"},
      {"the short way, not the long one",
       {"A,B", "B,C", "C,D", "A,D", "A->B", "B->C", "C->D", "A->D", "A->C"},
       "0:A>B 1:B>C"},
      {"two shortest ways",
       {"A,B", "B,D", "A,C", "C,D", "A->B", "B->D", "A->C", "C->D", "A->D"},
       "-"},
      {"two shortest ways meeting before the end",
       {"A,B", "A,C", "B,D", "C,D", "D,E", "A->B", "A->C", "B->D", "C->D", "D->E", "A->E"},
       "-"},
      {"a rule of two names gives the name sought",
       {"A,B", "B,C", "A,E,C", "A->B", "B->C", "A,E->C", "A->C"},
       "-"},
      {"a rule of two names gives a name as near the name sought",
       {"A,B", "B,C", "C,D", "E,F,C", "A->B", "B->C", "C->D", "E,F->C", "A->D"},
       "-"},
      {"a rule of two names farther off than A",
       {"A,B", "B,C", "C,D", "E,F,A", "A->B", "B->C", "C->D", "E,F->A", "A->D"},
       "0:A>B 1:B>C 2:C>D"},
      {"a rule of two names gives a name as far off as A",
       {"A,B", "B,C", "C,D", "W,C", "V,W", "E,F,V", "A->B", "B->C", "C->D", "W->C", "V->W",
        "E,F->V", "A->D"},
       "0:A>B 1:B>C 2:C>D"},
      {"a rule with two names on the right, one of them on the way",
       {"A,B,E", "B,C", "A->B,E", "B->C", "A->C"},
       "0:A>B 1:B>C"},
      {"the rule back is not a way", {"A,B", "B,C", "B->A", "C->B", "A->C"}, "-"},
      {"only a projection gives it", {"D,A", "A,C", "A->B", "B->C", "D->A", "D->C"}, "-"},
  };
  for (const Eset& e : esetek) {
    Kikerdezett be;
    Kikerdez(e.sorok, true, be);
    Celfa fa(be.k.szabalyok, be.sors, be.tanu);
    const auto d = static_cast<std::uint32_t>(be.f.FuggosegDb() - 1);
    std::vector<std::int32_t> cel;
    be.f.Keresett(d, cel);
    ASSERT_EQ(cel.size(), 1u) << e.mi;
    Lepessor sor;
    const bool van = fa.Levezet(be.f.Bal(d)[0], cel[0], sor);
    EXPECT_EQ(Lepesei(be.f, van, sor), e.vart) << e.mi;
  }
}

// Chains that seek one name share the tree: a chain past the goal-directed
// walk's levels is given whole, a nearer name then costs no rule more, a
// farther one only the rules beyond the first chain's start, and a limit
// below what the tree still needs says no and keeps what it took in.
TEST(CelfaTest, OneTreePerNameSought) {
  const int n = static_cast<int>(Celiranyos::kSzintek) * 2;
  Kikerdezett be;
  Kikerdez(Lancolat(n), true, be);
  const auto nev = [&be](int i) { return be.f.Nevek().Keres("C" + std::to_string(i)); };
  Celfa fa(be.k.szabalyok, be.sors, be.tanu);
  Lepessor sor;
  struct Eset {
    int tol;
    std::size_t keret;
    bool van;
    std::size_t munka;  // the rules taken in so far
  };
  const Eset esetek[] = {
      {n / 2, SIZE_MAX, true, static_cast<std::size_t>(n / 2)},
      {n / 2 + 10, SIZE_MAX, true, static_cast<std::size_t>(n / 2)},
      {0, 5, false, static_cast<std::size_t>(n / 2 + 5)},
      {0, SIZE_MAX, true, static_cast<std::size_t>(n)},
      {1, SIZE_MAX, true, static_cast<std::size_t>(n)},
  };
  for (const Eset& e : esetek) {
    const bool van = fa.Levezet(nev(e.tol), nev(n), sor, e.keret);
    ASSERT_EQ(van, e.van) << "from C" << e.tol;
    EXPECT_EQ(fa.Munka(), e.munka) << "from C" << e.tol;
    if (!van) continue;
    ASSERT_EQ(sor.Db(), static_cast<std::size_t>(n - e.tol)) << "from C" << e.tol;
    for (std::size_t i = 0; i < sor.Db(); ++i) {
      const int a = e.tol + static_cast<int>(i);
      ASSERT_EQ(Nevei(be.f, sor.Ebbol(i)) + ">" + Nevei(be.f, sor.Ad(i)),
                Fuz({"C", std::to_string(a), ">C", std::to_string(a + 1)}))
          << "from C" << e.tol << " step " << i;
    }
  }
  // Another name sought: a tree of its own.
  EXPECT_TRUE(fa.Levezet(nev(0), nev(3), sor));
  EXPECT_EQ(Lepesei(be.f, true, sor), "0:C0>C1 1:C1>C2 2:C2>C3");
}

// A derivation reads on the steps earlier ones wrote, across the jumps
// where an earlier way ran into one written before it: the tree
// G <- C <- A <- E and C <- B <- D, asked in turn from A, D, E, D and B.
TEST(CelfaTest, ReadsOnTheWaysWrittenBefore) {
  Kikerdezett be;
  Kikerdez({"A,C", "C,G", "B,C", "D,B", "E,A", "A->C", "C->G", "B->C", "D->B", "E->A"}, true, be);
  Celfa fa(be.k.szabalyok, be.sors, be.tanu);
  const std::int32_t g = be.f.Nevek().Keres("G");
  struct Eset {
    const char* x;
    std::string vart;
  };
  const Eset esetek[] = {
      {"A", "0:A>C 1:C>G"},       {"D", "3:D>B 2:B>C 1:C>G"}, {"E", "4:E>A 0:A>C 1:C>G"},
      {"D", "3:D>B 2:B>C 1:C>G"}, {"B", "2:B>C 1:C>G"},
  };
  Lepessor sor;
  for (const Eset& e : esetek) {
    const bool van = fa.Levezet(be.f.Nevek().Keres(e.x), g, sor);
    EXPECT_EQ(Lepesei(be.f, van, sor), e.vart) << "from " << e.x;
  }
}

// Random inputs of rules with one and two names on the left: wherever the
// tree answers, the goal-directed walk and the engine's derivation give the
// same steps, and so does a tree grown for that dependency alone.
TEST(CelfaTest, RandomInputsAgreeWithTheWalks) {
  std::mt19937 gen(71);
  int adott = 0, nem = 0;
  for (int kor = 0; kor < 400; ++kor) {
    const VeletlenAlak alak{"N", 12, 2, 24, 1 + static_cast<int>(gen() % 2)};
    const std::vector<std::string> sorok =
        VeletlenSorok(gen, 4 + static_cast<int>(gen() % 10), alak);
    Kikerdezett be;
    Kikerdez(sorok, true, be);
    Celfa fa(be.k.szabalyok, be.sors, be.tanu);
    Celiranyos celiranyos(be.k, be.sors, be.tanu);
    Motor motor(be.f);
    motor.Dont(true);
    Lepessor sor, iranyos, motore, friss;
    for (std::uint32_t d = 0; d < be.f.FuggosegDb(); ++d) {
      std::vector<std::int32_t> cel;
      be.f.Keresett(d, cel);
      if (be.f.Bal(d).size() != 1 || cel.size() != 1) continue;
      const std::string hol = ::testing::PrintToString(sorok) + " dependency " + std::to_string(d);
      const bool van = fa.Levezet(be.f.Bal(d)[0], cel[0], sor);
      Celfa uj(be.k.szabalyok, be.sors, be.tanu);
      const bool ujVan = uj.Levezet(be.f.Bal(d)[0], cel[0], friss);
      ASSERT_EQ(Lepesei(be.f, ujVan, friss), Lepesei(be.f, van, sor)) << hol;
      if (!van) {
        ++nem;
        continue;
      }
      ++adott;
      ASSERT_TRUE(celiranyos.Levezet(be.f.Bal(d), cel, iranyos)) << hol;
      EXPECT_EQ(Lepesei(be.f, true, iranyos), Lepesei(be.f, true, sor)) << hol;
      motor.Levezetes(d, motore);
      EXPECT_EQ(Lepesei(be.f, true, motore), Lepesei(be.f, true, sor)) << hol;
    }
  }
  EXPECT_GT(adott, 300);
  EXPECT_GT(nem, 300);
}

}  // namespace
