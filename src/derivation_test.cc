#include "derivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "containment.h"
#include "decomposition.h"
#include "questions.h"
#include "testing.h"

namespace {

using Bemenet = Kikerdezett;

// With the questions inside one scheme settled, as the engine leaves them.
void Olvas(const std::vector<std::string>& sorok, Bemenet& be) { Kikerdez(sorok, true, be); }

std::int32_t Szam(const Bemenet& be, const std::string& nev) { return be.f.Nevek().Keres(nev); }

std::string Nevei(const Bemenet& be, const std::vector<std::int32_t>& szamok) {
  std::string s;
  for (std::int32_t a : szamok) s += (s.empty() ? "" : ",") + std::string(be.f.Nevek()[a]);
  return s;
}

// Steps as "scheme:from>gives", apart by spaces.
std::string Lepesei(const Bemenet& be, const std::vector<Lepes>& lepesek) {
  std::string s;
  for (const Lepes& l : lepesek) {
    s += (s.empty() ? "" : " ") + std::to_string(l.sema) + ":" + Nevei(be, l.ebbol) + ">" +
         Nevei(be, l.ad);
  }
  return s;
}

// The position of the question (left side `bal`, name `b`).
std::int64_t Poz(const Bemenet& be, const std::vector<std::string>& bal, const std::string& b) {
  const Szabalyok& sz = be.k.szabalyok;
  std::vector<std::int32_t> x;
  x.reserve(bal.size());
  for (const std::string& a : bal) x.push_back(Szam(be, a));
  std::sort(x.begin(), x.end());
  for (std::size_t g = 0; g < sz.bal.Meret(); ++g) {
    if (!std::equal(x.begin(), x.end(), sz.bal[g].begin(), sz.bal[g].end())) continue;
    for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
      if (sz.jobb[g][i] == Szam(be, b)) return static_cast<std::int64_t>(sz.jobb.Eleje(g) + i);
    }
  }
  ADD_FAILURE() << "no question " << b;
  return 0;
}

// Logs written by hand: the steps kept are those the names sought need, in
// the order found, one per rule or projection, and a step's names all come
// from one rule's group in one scheme or from one projection.
TEST(LepesekTest, Table) {
  Bemenet be;
  Olvas({"A,B,X", "B,C", "C,D", "B,C,D", "A,Y", "A->B,X", "B->C", "C->D", "A->Y"}, be);
  struct Bejegyzes {
    std::string nev;
    std::vector<std::string> bal;  // a rule's left side; empty with projection
    int vetites;                   // the projection's number from 1, or 0
  };
  struct Eset {
    std::vector<Bejegyzes> z;  // in the order the names entered Z
    std::vector<std::pair<std::uint32_t, std::vector<std::string>>> vetitesek;
    std::vector<std::string> cel;
    std::string vart;
  };
  const Eset esetek[] = {
      // A chain of rules, each in its scheme.
      {{{"A", {}, 0}, {"B", {"A"}, 0}, {"C", {"B"}, 0}, {"D", {"C"}, 0}},
       {},
       {"D"},
       "0:A>B 1:B>C 2:C>D"},
      // What the names sought do not need is left out.
      {{{"A", {}, 0}, {"X", {"A"}, 0}, {"B", {"A"}, 0}, {"C", {"B"}, 0}}, {}, {"C"}, "0:A>B 1:B>C"},
      // Two names of one rule's group in one scheme make one step.
      {{{"A", {}, 0}, {"B", {"A"}, 0}, {"X", {"A"}, 0}}, {}, {"B", "X"}, "0:A>B,X"},
      // ...but names of one group in two schemes make two.
      {{{"A", {}, 0}, {"B", {"A"}, 0}, {"Y", {"A"}, 0}}, {}, {"B", "Y"}, "0:A>B 4:A>Y"},
      // Names of one projection make one step.
      {{{"A", {}, 0}, {"B", {"A"}, 0}, {"C", {}, 1}, {"D", {}, 1}},
       {{3, {"B"}}},
       {"D", "C"},
       "0:A>B 3:B>C,D"},
      // Two projections, each a step, each from names found before it.
      {{{"A", {}, 0}, {"B", {"A"}, 0}, {"C", {}, 1}, {"D", {}, 2}},
       {{1, {"B"}}, {2, {"C"}}},
       {"D"},
       "0:A>B 1:B>C 2:C>D"},
      // Two projections onto one scheme in a row are two steps.
      {{{"A", {}, 0}, {"B", {"A"}, 0}, {"C", {}, 1}, {"D", {}, 2}},
       {{3, {"B"}}, {3, {"B", "C"}}},
       {"D"},
       "0:A>B 3:B>C 3:B,C>D"},
      // A name of the left side needs no step.
      {{{"A", {}, 0}, {"B", {}, 0}, {"C", {"B"}, 0}}, {}, {"C"}, "1:B>C"},
  };
  Jelolo kell(be.f.Nevek().Meret());
  for (const Eset& e : esetek) {
    Naplo naplo;
    naplo.eredet.assign(be.f.Nevek().Meret(), 0);
    std::vector<std::int32_t> tagok;
    for (const Bejegyzes& b : e.z) {
      const std::int32_t x = Szam(be, b.nev);
      tagok.push_back(x);
      naplo.eredet[static_cast<std::size_t>(x)] = b.vetites > 0   ? -b.vetites
                                                  : b.bal.empty() ? Naplo::kBalbol
                                                                  : Poz(be, b.bal, b.nev);
    }
    for (const auto& [s, t] : e.vetitesek) {
      std::vector<std::int32_t> szamok;
      for (const std::string& a : t) szamok.push_back(Szam(be, a));
      naplo.vetitesek.emplace_back(s, szamok);
    }
    std::vector<std::int32_t> cel;
    for (const std::string& b : e.cel) cel.push_back(Szam(be, b));
    EXPECT_EQ(Lepesei(be, Lepesek(tagok, naplo, cel, be.k.szabalyok, be.tanu, kell)), e.vart)
        << ::testing::PrintToString(e.cel);
  }
}

// A comma list of `db` names N0..N(nevDb-1) drawn from `gen`, repeats allowed.
std::string Lista(std::mt19937& gen, int nevDb, int db) {
  std::string s = "N" + std::to_string(gen() % static_cast<unsigned>(nevDb));
  for (int i = 1; i < db; ++i) s += ",N" + std::to_string(gen() % static_cast<unsigned>(nevDb));
  return s;
}

// The engine's settings for round `kor` of the random tests: every third
// round a projection cache of 8, every second projections cut after a name.
MotorBeallitas Korbeli(int kor) {
  MotorBeallitas b;
  b.vetuletTar = kor % 3 == 0 ? 8 : 1 << 20;
  b.vetitesLepes = kor % 2 == 0 ? 1 : 1024;
  b.utolsoKor = 3;
  return b;
}

// Random inputs: every derivation that Levezet gives is valid step by step
// (each step's start names lie in its scheme and are known before it, its
// names lie in the scheme and follow from the start names), ends with every
// name sought known, and is empty exactly when a name sought does not
// follow.
TEST(LevezetoTest, EveryStepHolds) {
  std::mt19937 gen(47);
  int levezetett = 0;
  for (int kor = 0; kor < 300; ++kor) {
    const int nevDb = 3 + static_cast<int>(gen() % 8);
    auto lista = [&](int db) { return Lista(gen, nevDb, db); };
    std::vector<std::string> sorok;
    for (int i = static_cast<int>(gen() % 6); i >= 0; --i) {
      sorok.push_back(lista(2 + static_cast<int>(gen() % 3)));
    }
    for (int i = static_cast<int>(gen() % 14); i >= 0; --i) {
      sorok.push_back(lista(1 + static_cast<int>(gen() % 2)) + "->" + lista(1));
    }
    Bemenet be;
    Olvas(sorok, be);
    const MotorBeallitas b = Korbeli(kor);
    Zteszt zteszt(be.f, be.k, be.t, be.sors, b);
    Levezeto levezeto(be.k, be.sors, b);
    const std::size_t n = be.f.Nevek().Meret();
    for (std::uint32_t d = 0; d < be.f.FuggosegDb(); ++d) {
      const Szelet<std::int32_t> bal = be.f.Bal(d);
      std::vector<std::int32_t> cel;
      be.f.Keresett(d, cel);
      if (cel.empty()) continue;
      const std::vector<Lepes> lepesek = levezeto.Levezet(zteszt, bal, cel, be.tanu);
      std::vector<bool> ismert(n, false);
      for (std::int32_t a : bal) ismert[static_cast<std::size_t>(a)] = true;
      for (const Lepes& l : lepesek) {
        const Szelet<std::int32_t> sema = be.f.Sema(l.sema);
        auto semaban = [&](std::int32_t a) {
          return std::binary_search(sema.begin(), sema.end(), a);
        };
        std::vector<bool> ebbol(n, false);
        for (std::int32_t a : l.ebbol) {
          ASSERT_TRUE(semaban(a) && ismert[static_cast<std::size_t>(a)])
              << ::testing::PrintToString(sorok) << " dependency " << d;
          ebbol[static_cast<std::size_t>(a)] = true;
        }
        const std::vector<bool> lezart = Lezart(be.f, ebbol);
        ASSERT_FALSE(l.ad.empty());
        for (std::int32_t a : l.ad) {
          ASSERT_TRUE(semaban(a) && lezart[static_cast<std::size_t>(a)])
              << ::testing::PrintToString(sorok) << " dependency " << d;
          ismert[static_cast<std::size_t>(a)] = true;
        }
      }
      bool mind = true;
      for (std::int32_t c : cel) mind = mind && ismert[static_cast<std::size_t>(c)];
      // Preserved exactly when the standard test over classes finds them.
      const bool megorzott = zteszt.Osztalyokon(bal, Szelet<std::int32_t>(cel.data(), cel.size()));
      EXPECT_EQ(mind, megorzott) << ::testing::PrintToString(sorok) << " dependency " << d;
      EXPECT_EQ(lepesek.empty(), !megorzott) << ::testing::PrintToString(sorok);
      levezetett += megorzott;
    }
  }
  EXPECT_GT(levezetett, 100);
}

// Random inputs, every dependency derived in turn by two twins that see the
// same history: one into a single Lepessor kept from one derivation to the
// next (as the companion's report does), the other step by step with a
// Lezaro and log of its own and a fresh walk each time. Their steps must be
// equal: room kept between derivations (the packed steps, the walk's names,
// the groups of the positions) must never leak from one derivation into the
// next, whatever shapes follow each other (shared prefixes, diamonds, a step
// needed by two dependencies with different left sides).
TEST(LevezetoTest, PackedStepsAgreeWithAFreshWalk) {
  std::mt19937 gen(91);
  int lepesDb = 0;
  for (int kor = 0; kor < 300; ++kor) {
    const int nevDb = 3 + static_cast<int>(gen() % 9);
    auto lista = [&](int db) { return Lista(gen, nevDb, db); };
    std::vector<std::string> sorok;
    for (int i = static_cast<int>(gen() % 7); i >= 0; --i) {
      sorok.push_back(lista(2 + static_cast<int>(gen() % 3)));
    }
    for (int i = static_cast<int>(gen() % 16); i >= 0; --i) {
      sorok.push_back(lista(1 + static_cast<int>(gen() % 3)) + "->" +
                      lista(1 + static_cast<int>(gen() % 2)));
    }
    Bemenet be;
    Olvas(sorok, be);
    const MotorBeallitas b = Korbeli(kor);
    Zteszt zteszt(be.f, be.k, be.t, be.sors, b);
    Levezeto levezeto(be.k, be.sors, b);
    Lepessor sor;
    Zteszt ikerZteszt(be.f, be.k, be.t, be.sors, b);
    Lezaro also(be.k.szabalyok, b.utolsoKor, b.varolistaTartalek);
    Naplo naplo;
    naplo.eredet.assign(be.k.szabalyok.nevDb, Naplo::kBalbol);
    Jelolo kell(be.k.szabalyok.nevDb, b.utolsoKor);
    // Twice over the dependencies, backwards the second time, so that long
    // derivations follow short ones and the other way round.
    for (int menet = 0; menet < 2; ++menet) {
      for (std::uint32_t i = 0; i < be.f.FuggosegDb(); ++i) {
        const std::uint32_t d = menet == 0 ? i : be.f.FuggosegDb() - 1 - i;
        const Szelet<std::int32_t> bal = be.f.Bal(d);
        std::vector<std::int32_t> cel;
        be.f.Keresett(d, cel);
        if (cel.empty()) continue;
        levezeto.Levezet(zteszt, bal, cel, be.tanu, sor);
        naplo.vetitesek.clear();
        std::vector<Lepes> vart;
        if (ikerZteszt.Neveken(also, bal, Szelet<std::int32_t>(cel.data(), cel.size()), naplo)) {
          vart = Lepesek(also.Tagok(), naplo, cel, be.k.szabalyok, be.tanu, kell);
        }
        std::vector<Lepes> kapott;
        for (std::size_t j = 0; j < sor.Db(); ++j) kapott.push_back(sor.Lepese(j));
        ASSERT_EQ(Lepesei(be, kapott), Lepesei(be, vart))
            << ::testing::PrintToString(sorok) << " dependency " << d << " pass " << menet;
        lepesDb += static_cast<int>(vart.size());
      }
    }
  }
  EXPECT_GT(lepesDb, 500);
}

}  // namespace
