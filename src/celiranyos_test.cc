#include "celiranyos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "testing.h"

namespace {

// The parts one after another.
std::string Fuz(std::initializer_list<std::string> reszek) {
  std::string s;
  for (const std::string& r : reszek) s += r;
  return s;
}

// Small inputs whose last line is the dependency derived, by Celzo, with
// the steps checked by hand (schemes numbered by their lines).
TEST(CelzoTest, Table) {
  struct Eset {
    std::vector<std::string> sorok;
    std::string vart;
  };
  const Eset esetek[] = {
      // A chain of rules, each in its scheme.
      {{"A,B", "B,C", "C,D", "A->B", "B->C", "C->D", "A->D"}, "0:A>B 1:B>C 2:C>D"},
      // What A gives besides is never needed.
      {{"A,B", "B,C", "A,E,F,G", "A->B", "B->C", "A->E,F,G", "A->C"}, "0:A>B 1:B>C"},
      // A rule waits for both names of its left side, each from a step.
      {{"A,B", "A,C", "B,C,D", "A->B", "A->C", "B,C->D", "A->D"}, "0:A>B 1:A>C 2:B,C>D"},
      // Of two rules ready at once, the one with fewer names to start from.
      {{"A,B,C", "C,D", "A,B->C", "A->C", "C->D", "A,B->D"}, "0:A>C 1:C>D"},
      // Several names sought, each by its own step.
      {{"A,B", "B,C", "B,D", "A->B", "B->C", "B->D", "A->C,D"}, "0:A>B 1:B>C 2:B>D"},
      // A long way round and a short one: the short one.
      {{"A,B", "B,C", "C,D", "A,D", "A->B", "B->C", "C->D", "A->D", "A->B,D"}, "0:A>B 3:A>D"},
      // Only a projection gives it (A->C holds in A,C through B): not here.
      {{"D,A", "A,C", "A->B", "B->C", "D->A", "D->C"}, "-"},
      // Lost: no rule gives it at all.
      {{"A,B", "C,D", "A->B", "C->D", "A->D"}, "-"},
  };
  for (const Eset& e : esetek) {
    Kikerdezett be;
    Kikerdez(e.sorok, true, be);
    Celzo celzo(be.f, 3);
    Lepessor sor;
    const bool van = celzo.Levezet(static_cast<std::uint32_t>(be.f.FuggosegDb() - 1), sor);
    EXPECT_EQ(Lepesei(be.f, van, sor), e.vart) << ::testing::PrintToString(e.sorok);
  }
}

// What a derivation looks at does not grow with what it does not need: the
// names its left side gives besides, and the rules that give a name which a
// rule ready at once gives too.
TEST(CeliranyosTest, WorkStaysWithinTheCone) {
  struct Eset {
    std::string mi;
    std::function<std::vector<std::string>(int)> sorok;  // with k names besides
  };
  const Eset esetek[] = {
      {"names A gives besides",
       [](int k) {
         std::vector<std::string> s = {"A,B", "B,C", "A->B", "B->C"};
         std::string t = "A", j;
         for (int i = 0; i < k; ++i) j += (j.empty() ? "E" : ",E") + std::to_string(i);
         s.push_back(Fuz({t, ",", j}));
         s.push_back(Fuz({t, "->", j}));
         for (int i = 0; i < k; ++i) s.push_back("E" + std::to_string(i) + ",B");
         for (int i = 0; i < k; ++i) s.push_back("E" + std::to_string(i) + "->B");
         s.emplace_back("A->C");
         return s;
       }},
      {"other rules giving a name a ready rule gives",
       [](int k) {
         std::vector<std::string> s = {"A,B", "B,C", "A->B", "B->C"};
         for (int i = 0; i < k; ++i) {
           const std::string d = "D" + std::to_string(i);
           s.push_back(d + ",B");
           s.push_back(d + "->B");
           s.push_back(Fuz({"G", std::to_string(i), ",", d}));
           s.push_back(Fuz({"G", std::to_string(i), "->", d}));
         }
         s.emplace_back("A->C");
         return s;
       }},
  };
  for (const Eset& e : esetek) {
    std::vector<std::size_t> munka;
    for (int k : {1, 10, 100}) {
      Kikerdezett be;
      Kikerdez(e.sorok(k), true, be);
      Celiranyos celiranyos(be.k, be.sors, be.tanu);
      const auto d = static_cast<std::uint32_t>(be.f.FuggosegDb() - 1);
      std::vector<std::int32_t> cel(be.f.Jobb(d).begin(), be.f.Jobb(d).end());
      Lepessor sor;
      ASSERT_TRUE(celiranyos.Levezet(be.f.Bal(d), cel, sor)) << e.mi << " " << k;
      EXPECT_EQ(Lepesei(be.f, true, sor), "0:A>B 1:B>C") << e.mi << " " << k;
      munka.push_back(celiranyos.Munka());
    }
    EXPECT_EQ(munka[0], munka[1]) << e.mi;
    EXPECT_EQ(munka[0], munka[2]) << e.mi;
  }
}

// A walk is given up once one level passes its work limit, with no steps;
// a long chain is many small levels, and a level of many rules one large one.
TEST(CeliranyosTest, GivesUpPastItsLimit) {
  // A chain of n schemes, C0->Cn derived.
  const auto lancolat = [](int n) {
    std::vector<std::string> lanc;
    for (int i = 0; i < n; ++i) {
      const std::string a = "C" + std::to_string(i), b = "C" + std::to_string(i + 1);
      lanc.push_back(Fuz({a, ",", b}));
      lanc.push_back(Fuz({a, "->", b}));
    }
    lanc.push_back("C0->C" + std::to_string(n));
    return lanc;
  };
  const std::vector<std::string> lanc = lancolat(20);
  const std::vector<std::string> hosszu = lancolat(static_cast<int>(Celiranyos::kSzintek));
  const std::vector<std::string> tulHosszu = lancolat(static_cast<int>(Celiranyos::kSzintek) + 1);
  // B by 50 rules from names nothing gives, and by E, which A gives.
  std::vector<std::string> szeles = {"A,E", "E,B", "B,C", "A->E", "E->B", "B->C"};
  for (int i = 0; i < 50; ++i) {
    szeles.push_back("D" + std::to_string(i) + ",B");
    szeles.push_back("D" + std::to_string(i) + "->B");
  }
  szeles.emplace_back("A->C");
  struct Eset {
    std::string mi;
    const std::vector<std::string>& sorok;
    std::size_t keret;
    bool van;
  };
  const Eset esetek[] = {
      {"chain, no limit", lanc, SIZE_MAX, true},
      {"chain, small levels", lanc, 8, true},
      {"chain, a level of nothing", lanc, 0, false},
      {"chain of as many schemes as levels", hosszu, SIZE_MAX, true},
      {"chain of one scheme more", tulHosszu, SIZE_MAX, false},
      {"wide, no limit", szeles, SIZE_MAX, true},
      {"wide, room for the wide level", szeles, 200, true},
      {"wide, half the wide level", szeles, 50, false},
  };
  for (const Eset& e : esetek) {
    Kikerdezett be;
    Kikerdez(e.sorok, true, be);
    Celiranyos celiranyos(be.k, be.sors, be.tanu);
    const auto d = static_cast<std::uint32_t>(be.f.FuggosegDb() - 1);
    const std::vector<std::int32_t> cel(be.f.Jobb(d).begin(), be.f.Jobb(d).end());
    Lepessor sor;
    const bool van = celiranyos.Levezet(be.f.Bal(d), cel, sor, e.keret);
    EXPECT_EQ(van, e.van) << e.mi << ", work " << celiranyos.Munka();
    EXPECT_EQ(sor.Db(), van ? (e.mi[0] == 'c' ? be.f.SemaDb() : 3u) : 0u) << e.mi;
  }
  Kikerdezett be;
  Kikerdez(szeles, true, be);
  Celzo celzo(be.f, 3, 50);
  Lepessor sor;
  EXPECT_FALSE(celzo.Levezet(static_cast<std::uint32_t>(be.f.FuggosegDb() - 1), sor));
}

// Celzo narrows its limit once more than one walk in eight of 64 or more
// was given up at it: a short chain derived first is derived again after 70
// wide walks given up only with the limit as it was.
TEST(CelzoTest, NarrowsItsLimitAfterManyGivenUp) {
  // The short chain's first level: ten more rules give C, none from A.
  std::vector<std::string> sorok = {"A,B", "B,C", "A->B", "B->C"};
  for (int k = 0; k < 10; ++k) {
    sorok.push_back("F" + std::to_string(k) + ",C");
    sorok.push_back("F" + std::to_string(k) + "->C");
  }
  for (int i = 0; i < 70; ++i) {
    const std::string n = std::to_string(i);
    for (int j = 0; j < 50; ++j) {
      const std::string d = Fuz({"D", n, "_", std::to_string(j)});
      sorok.push_back(Fuz({d, ",B", n}));
      sorok.push_back(Fuz({d, "->B", n}));
    }
    sorok.insert(sorok.end(), {"A,E" + n, Fuz({"E", n, ",B", n}), Fuz({"B", n, ",C", n}),
                               "A->E" + n, Fuz({"E", n, "->B", n}), Fuz({"B", n, "->C", n})});
  }
  sorok.emplace_back("A->C");
  for (int i = 0; i < 70; ++i) sorok.push_back("A->C" + std::to_string(i));
  Kikerdezett be;
  Kikerdez(sorok, true, be);
  const auto rovid = static_cast<std::uint32_t>(be.f.FuggosegDb() - 71);
  struct Eset {
    std::size_t keret;
    bool szeles;    // the wide walks go through
    bool vegulVan;  // the short one does, after them
  };
  const Eset esetek[] = {{100, false, false}, {100000, true, true}};
  for (const Eset& e : esetek) {
    Celzo celzo(be.f, 3, e.keret);
    Lepessor sor;
    ASSERT_TRUE(celzo.Levezet(rovid, sor)) << e.keret;
    EXPECT_EQ(Lepesei(be.f, true, sor), "0:A>B 1:B>C") << e.keret;
    for (std::uint32_t d = rovid + 1; d < be.f.FuggosegDb(); ++d) {
      EXPECT_EQ(celzo.Levezet(d, sor), e.szeles) << e.keret << " " << d;
    }
    EXPECT_EQ(celzo.Levezet(rovid, sor), e.vegulVan) << e.keret;
  }
}

// Random inputs: a derivation is found exactly when the names sought follow
// by the rules inside a scheme alone (the plain fixpoint of the testing
// library), every step holds (its start names lie in its scheme and are
// known before it, its names lie in the scheme and follow from the start
// names), every name sought is known at the end, and a derivation is the
// same whatever was derived before it.
TEST(CeliranyosTest, RandomInputs) {
  std::mt19937 gen(61);
  int levezetett = 0, nem = 0;
  for (int kor = 0; kor < 300; ++kor) {
    const VeletlenAlak alak{"N", 6, 3, 16, 2};
    const std::vector<std::string> sorok =
        VeletlenSorok(gen, 3 + static_cast<int>(gen() % 9), alak);
    Kikerdezett be;
    Kikerdez(sorok, true, be);
    const std::size_t n = be.f.Nevek().Meret();
    Celiranyos celiranyos(be.k, be.sors, be.tanu, 3);
    Lepessor sor, friss;
    for (std::uint32_t d = 0; d < be.f.FuggosegDb(); ++d) {
      const Szelet<std::int32_t> bal = be.f.Bal(d);
      std::vector<std::int32_t> cel;
      be.f.Keresett(d, cel);
      if (cel.empty()) continue;
      const std::string hol = ::testing::PrintToString(sorok) + " dependency " + std::to_string(d);
      const bool van = celiranyos.Levezet(bal, cel, sor);
      const std::vector<bool> vart =
          SemabanLezart(be, std::vector<std::int32_t>(bal.begin(), bal.end()));
      bool mind = true;
      for (std::int32_t c : cel) mind = mind && vart[static_cast<std::size_t>(c)];
      ASSERT_EQ(van, mind) << hol;
      Celiranyos uj(be.k, be.sors, be.tanu);
      const bool ujVan = uj.Levezet(bal, cel, friss);
      ASSERT_EQ(Lepesei(be.f, ujVan, friss), Lepesei(be.f, van, sor)) << hol;
      if (!van) {
        EXPECT_EQ(sor.Db(), 0u) << hol;
        ++nem;
        continue;
      }
      ++levezetett;
      std::vector<bool> ismert(n, false);
      for (std::int32_t a : bal) ismert[static_cast<std::size_t>(a)] = true;
      for (std::size_t i = 0; i < sor.Db(); ++i) {
        const Szelet<std::int32_t> sema = be.f.Sema(sor.Sema(i));
        auto semaban = [&](std::int32_t a) {
          return std::binary_search(sema.begin(), sema.end(), a);
        };
        std::vector<bool> ebbol(n, false);
        for (std::int32_t a : sor.Ebbol(i)) {
          ASSERT_TRUE(semaban(a) && ismert[static_cast<std::size_t>(a)]) << hol;
          ebbol[static_cast<std::size_t>(a)] = true;
        }
        const std::vector<bool> lezart = Lezart(be.f, ebbol);
        ASSERT_FALSE(sor.Ad(i).empty()) << hol;
        for (std::int32_t a : sor.Ad(i)) {
          ASSERT_TRUE(semaban(a) && lezart[static_cast<std::size_t>(a)]) << hol;
          ismert[static_cast<std::size_t>(a)] = true;
        }
      }
      for (std::int32_t c : cel) EXPECT_TRUE(ismert[static_cast<std::size_t>(c)]) << hol;
    }
  }
  EXPECT_GT(levezetett, 200);
  EXPECT_GT(nem, 200);
}

// Looking for a rule ready at once by the names Z has taken up gives what
// reading every rule's first name gives: the same steps, the same work
// counted, and the same walks given up at the same limits, on random inputs
// of few names, each given by many rules.
TEST(CeliranyosTest, ReadyRulesLookedUpByZ) {
  std::mt19937 gen(67);
  const std::size_t keretek[] = {SIZE_MAX, 2, 5, 12, 40};
  int feladva = 0, levezetett = 0;
  for (int kor = 0; kor < 200; ++kor) {
    const VeletlenAlak alak{"N", 5, 4, 40, 2};
    const std::vector<std::string> sorok =
        VeletlenSorok(gen, 5 + static_cast<int>(gen() % 6), alak);
    Kikerdezett be;
    Kikerdez(sorok, true, be);
    Celiranyos kikeres(be.k, be.sors, be.tanu, 3), olvas(be.k, be.sors, be.tanu, 3);
    kikeres.Kikeresbol(0);
    olvas.Kikeresbol(SIZE_MAX);
    Lepessor a, b;
    for (std::uint32_t d = 0; d < be.f.FuggosegDb(); ++d) {
      std::vector<std::int32_t> cel;
      be.f.Keresett(d, cel);
      if (cel.empty()) continue;
      for (std::size_t keret : keretek) {
        const std::string hol = ::testing::PrintToString(sorok) + " dependency " +
                                std::to_string(d) + " limit " + std::to_string(keret);
        const bool vanA = kikeres.Levezet(be.f.Bal(d), cel, a, keret);
        const bool vanB = olvas.Levezet(be.f.Bal(d), cel, b, keret);
        ASSERT_EQ(Lepesei(be.f, vanA, a), Lepesei(be.f, vanB, b)) << hol;
        ASSERT_EQ(kikeres.Munka(), olvas.Munka()) << hol;
        ASSERT_EQ(kikeres.Feladta(), olvas.Feladta()) << hol;
        feladva += olvas.Feladta() ? 1 : 0;
        levezetett += vanB ? 1 : 0;
      }
    }
  }
  EXPECT_GT(feladva, 100);
  EXPECT_GT(levezetett, 100);
}

}  // namespace
