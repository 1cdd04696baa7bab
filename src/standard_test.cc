#include "standard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bitparallel.h"
#include "containment.h"
#include "decomposition.h"
#include "questions.h"
#include "testing.h"

namespace {

struct Bemenet : Kikerdezett {
  Reszek reszek;
};

// Read, with the questions inside a scheme settled (as the engine does
// before any test) when `tartalmaz`, and put in the order of the test.
void Olvas(const std::vector<std::string>& sorok, bool tartalmaz, Bemenet& be) {
  Kikerdez(sorok, tartalmaz, be);
  Sorrend(be.k, be.reszek);
}

// The standard test the slow way: every scheme R adds (Z ∩ R)+ ∩ R until Z
// stops growing.
std::vector<bool> LassanZ(const Felbontas& f, const std::vector<std::int32_t>& x) {
  const std::size_t n = f.Nevek().Meret();
  std::vector<bool> z(n, false);
  for (std::int32_t a : x) z[static_cast<std::size_t>(a)] = true;
  for (bool valtozott = true; valtozott;) {
    valtozott = false;
    for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
      std::vector<bool> t(n, false);
      for (std::int32_t a : f.Sema(s))
        t[static_cast<std::size_t>(a)] = z[static_cast<std::size_t>(a)];
      const std::vector<bool> lezart = Lezart(f, t);
      for (std::int32_t a : f.Sema(s)) {
        const auto ai = static_cast<std::size_t>(a);
        if (lezart[ai] && !z[ai]) z[ai] = valtozott = true;
      }
    }
  }
  return z;
}

std::vector<std::string> Veletlen(std::mt19937& gen, int nevDb) {
  std::vector<std::string> sorok = VeletlenSorok(gen, nevDb, {"N", 6, 3, 14, 2});
  std::shuffle(sorok.begin(), sorok.end(), gen);
  return sorok;
}

// The limits of round `kor`: every combination of a cache emptied at once,
// projections stopped after one name, no targeted projections, epochs
// running out, and lists rebuilt often.
MotorBeallitas Korlatok(int kor) {
  MotorBeallitas b;
  b.vetuletTar = kor % 3 == 0 ? 8 : 1 << 20;
  b.vetitesLepes = kor % 2 == 0 ? 1 : 1024;
  b.celzottMunka = kor % 5 == 0 ? 0 : 4096;
  b.utolsoKor = kor % 7 == 0 ? 3 : UINT32_MAX;
  b.varolistaTartalek = kor % 4 == 0 ? 0 : std::size_t{1} << 16;
  b.allomasMin = 1;
  b.allomasKerdes = kor % 6 == 0 ? 1 : 256;
  return b;
}

// Random inputs, many tests on one Zteszt (so that what it learns carries
// over), with and without the questions inside a scheme settled, a base,
// and stations: Z is the slow Z, and a test with names sought says whether
// it found them all, and which.
// Every round with kor % 5 >= 3 gives z stations over every class; the
// Kotegelo returned must outlive z's use of it.
std::unique_ptr<Kotegelo> Allomasok(int kor, Bemenet& be, const MotorBeallitas& beallitas,
                                    Zteszt& z) {
  if (kor % 5 < 3) return nullptr;
  auto allomasok =
      std::make_unique<Kotegelo>(be.k, be.sors, be.reszek.osztaly, be.f.HalmazTarolt(), beallitas);
  allomasok->Allomasoz(UINT32_MAX);
  z.Allomasokkal(allomasok.get());
  return allomasok;
}

TEST(ZtesztTest, AgreesWithTheSlowStandardTest) {
  std::mt19937 gen(31);
  for (int kor = 0; kor < 400; ++kor) {
    const std::vector<std::string> sorok = Veletlen(gen, 3 + static_cast<int>(gen() % 8));
    Bemenet be;
    Olvas(sorok, kor % 4 != 3, be);
    const MotorBeallitas beallitas = Korlatok(kor);
    Zteszt z(be.f, be.k, be.t, be.sors, beallitas);
    const std::size_t n = be.f.Nevek().Meret();
    const std::size_t osztalyDb = be.k.osztalyTagjai.Meret();
    if (kor % 3 == 1) z.Alapoz(gen() % osztalyDb);
    const std::unique_ptr<Kotegelo> allomasok = Allomasok(kor, be, beallitas, z);
    for (int teszt = 0; teszt < 12; ++teszt) {
      std::vector<std::int32_t> x;
      for (int i = 1 + static_cast<int>(gen() % 2); i > 0; --i) {
        x.push_back(static_cast<std::int32_t>(gen() % n));
      }
      std::sort(x.begin(), x.end());
      x.erase(std::unique(x.begin(), x.end()), x.end());
      const std::vector<bool> vart = LassanZ(be.f, x);
      const Szelet<std::int32_t> kezdo(x.data(), x.size());
      if (teszt % 2 == 0) {
        EXPECT_FALSE(z.Osztalyokon(kezdo, Szelet<std::int32_t>()));
        std::vector<std::int32_t> vartNevek;
        for (std::size_t a = 0; a < n; ++a) {
          if (vart[a]) vartNevek.push_back(static_cast<std::int32_t>(a));
        }
        ASSERT_EQ(z.ZNevei(), vartNevek)
            << ::testing::PrintToString(sorok) << " round " << kor << " test " << teszt;
        continue;
      }
      std::vector<std::int32_t> cel;
      for (int i = 1 + static_cast<int>(gen() % 3); i > 0; --i) {
        const auto b = static_cast<std::int32_t>(gen() % n);
        if (!std::binary_search(x.begin(), x.end(), b)) cel.push_back(b);
      }
      std::sort(cel.begin(), cel.end());
      cel.erase(std::unique(cel.begin(), cel.end()), cel.end());
      if (cel.empty()) continue;  // runs to the end, as above
      bool mind = true;
      for (std::int32_t b : cel) mind = mind && vart[static_cast<std::size_t>(b)];
      ASSERT_EQ(z.Osztalyokon(kezdo, Szelet<std::int32_t>(cel.data(), cel.size())), mind)
          << ::testing::PrintToString(sorok) << " round " << kor << " test " << teszt << " from "
          << ::testing::PrintToString(x) << " seeking " << ::testing::PrintToString(cel);
      EXPECT_FALSE(z.Tullepve());
      if (mind) continue;
      for (std::int32_t b : cel) {
        EXPECT_EQ(z.Talalt(be.k.osztaly[static_cast<std::size_t>(b)]),
                  vart[static_cast<std::size_t>(b)])
            << ::testing::PrintToString(sorok) << " round " << kor << " name " << b;
      }
    }
  }
}

// With the parts known (as only the verdict is kept), each test from one
// class keeps what its closure reached, and a later closure that reaches
// that class is answered from it. Fixtures first: a closure from two
// classes gives what neither gives alone, so it is kept for neither; then
// random inputs, many tests from single names on one Zteszt, with a base
// and stations now and then: every answer is the slow Z's.
TEST(ZtesztTest, AnswersFromWhatEachClassReachedBefore) {
  struct Kerdes {
    std::vector<const char*> bal;
    const char* cel;
    bool vart;
  };
  struct Eset {
    const char* nev;
    std::vector<std::string> sorok;
    std::vector<Kerdes> kerdesek;
  };
  const Eset esetek[] = {
      {"two classes give what one does not",
       {"A,B,X", "X,T", "C,A", "A,B->X", "X->T", "C->A"},
       {{{"A", "B"}, "T", true}, {{"C"}, "T", false}, {{"A"}, "T", false}}},
      {"a chain, each link answered by the next",
       {"A,B", "B,C", "C,D", "D,E", "A->B", "B->C", "C->D", "D->E"},
       {{{"D"}, "E", true},
        {{"C"}, "E", true},
        {{"B"}, "E", true},
        {{"A"}, "E", true},
        {{"E"}, "A", false},
        {{"C"}, "B", false}}},
      {"a branch beside the chain",
       {"A,B", "B,C", "A,D", "D,E", "C,F", "A->B", "B->C", "A->D", "D->E", "C->F"},
       {{{"B"}, "F", true},
        {{"D"}, "E", true},
        {{"A"}, "F", true},
        {{"B"}, "E", false},
        {{"A"}, "E", true},
        {{"D"}, "F", false}}},
  };
  for (const Eset& e : esetek) {
    Bemenet be;
    Olvas(e.sorok, true, be);
    const MotorBeallitas beallitas;
    Zteszt z(be.f, be.k, be.t, be.sors, beallitas);
    z.Rangsor(&be.reszek);
    for (const Kerdes& q : e.kerdesek) {
      std::vector<std::int32_t> x;
      for (const char* a : q.bal) x.push_back(be.f.Nevek().Keres(a));
      std::sort(x.begin(), x.end());
      const std::int32_t b = be.f.Nevek().Keres(q.cel);
      ASSERT_EQ(LassanZ(be.f, x)[static_cast<std::size_t>(b)], q.vart) << e.nev << " " << q.cel;
      EXPECT_EQ(
          z.Osztalyokon(Szelet<std::int32_t>(x.data(), x.size()), Szelet<std::int32_t>(&b, 1)),
          q.vart)
          << e.nev << ": from " << ::testing::PrintToString(q.bal) << " seeking " << q.cel;
    }
  }

  std::mt19937 gen(43);
  for (int kor = 0; kor < 400; ++kor) {
    const std::vector<std::string> sorok = Veletlen(gen, 3 + static_cast<int>(gen() % 10));
    Bemenet be;
    Olvas(sorok, kor % 4 != 3, be);
    const MotorBeallitas beallitas = Korlatok(kor);
    Zteszt z(be.f, be.k, be.t, be.sors, beallitas);
    z.Rangsor(&be.reszek);
    const std::size_t n = be.f.Nevek().Meret();
    if (kor % 3 == 1) z.Alapoz(gen() % be.k.osztalyTagjai.Meret());
    const std::unique_ptr<Kotegelo> allomasok = Allomasok(kor, be, beallitas, z);
    for (int teszt = 0; teszt < 24; ++teszt) {
      std::vector<std::int32_t> x = {static_cast<std::int32_t>(gen() % n)};
      if (teszt % 6 == 5) x.push_back(static_cast<std::int32_t>(gen() % n));
      std::sort(x.begin(), x.end());
      x.erase(std::unique(x.begin(), x.end()), x.end());
      std::vector<std::int32_t> cel;
      for (int i = 1 + static_cast<int>(gen() % 2); i > 0; --i) {
        const auto b = static_cast<std::int32_t>(gen() % n);
        if (!std::binary_search(x.begin(), x.end(), b)) cel.push_back(b);
      }
      std::sort(cel.begin(), cel.end());
      cel.erase(std::unique(cel.begin(), cel.end()), cel.end());
      if (cel.empty()) continue;
      const std::vector<bool> vart = LassanZ(be.f, x);
      bool mind = true;
      for (std::int32_t b : cel) mind = mind && vart[static_cast<std::size_t>(b)];
      ASSERT_EQ(z.Osztalyokon(Szelet<std::int32_t>(x.data(), x.size()),
                              Szelet<std::int32_t>(cel.data(), cel.size())),
                mind)
          << ::testing::PrintToString(sorok) << " round " << kor << " test " << teszt << " from "
          << ::testing::PrintToString(x) << " seeking " << ::testing::PrintToString(cel);
      for (std::int32_t b : cel) {
        if (mind) break;
        EXPECT_EQ(z.Talalt(be.k.osztaly[static_cast<std::size_t>(b)]),
                  vart[static_cast<std::size_t>(b)])
            << ::testing::PrintToString(sorok) << " round " << kor << " name " << b;
      }
    }
  }
}

// A test over names, as derivations run it, logs where every name of Z came
// from, and each origin holds: a rule inside a scheme whose left side came
// before, or a projection from names that came before onto a scheme that
// holds the name, which follows from them.
TEST(ZtesztTest, LogsWhereEveryNameCameFrom) {
  std::mt19937 gen(37);
  for (int kor = 0; kor < 300; ++kor) {
    const std::vector<std::string> sorok = Veletlen(gen, 3 + static_cast<int>(gen() % 8));
    Bemenet be;
    Olvas(sorok, true, be);
    const MotorBeallitas beallitas = Korlatok(kor);
    Zteszt z(be.f, be.k, be.t, be.sors, beallitas);
    Lezaro also(be.k.szabalyok, beallitas.utolsoKor, beallitas.varolistaTartalek);
    const std::size_t n = be.f.Nevek().Meret();
    Naplo naplo;
    naplo.eredet.assign(n, 0);
    for (int teszt = 0; teszt < 6; ++teszt) {
      const std::vector<std::int32_t> x = {static_cast<std::int32_t>(gen() % n)};
      naplo.vetitesek.clear();
      EXPECT_FALSE(
          z.Neveken(also, Szelet<std::int32_t>(x.data(), x.size()), Szelet<std::int32_t>(), naplo));
      const std::vector<bool> vart = LassanZ(be.f, x);
      std::vector<bool> elotte(n, false);
      std::size_t db = 0;
      for (std::int32_t a : also.Tagok()) {
        const auto ai = static_cast<std::size_t>(a);
        ASSERT_TRUE(vart[ai]) << ::testing::PrintToString(sorok) << " name " << a;
        const std::int64_t e = naplo.eredet[ai];
        if (a == x[0]) {
          EXPECT_EQ(e, Naplo::kBalbol);
        } else if (e >= 0) {
          const auto p = static_cast<std::size_t>(e);
          ASSERT_LT(p, be.sors.size());
          EXPECT_EQ(be.sors[p], Sors::Semaban);
          EXPECT_EQ(be.k.szabalyok.jobb.Tag(p), a);
          for (std::int32_t b : be.k.szabalyok.bal[be.k.szabalyok.jobb.Kulcsa(p)]) {
            EXPECT_TRUE(elotte[static_cast<std::size_t>(b)]) << ::testing::PrintToString(sorok);
          }
        } else {
          ASSERT_NE(e, Naplo::kBalbol) << ::testing::PrintToString(sorok) << " name " << a;
          const auto i = static_cast<std::size_t>(-e - 1);
          ASSERT_LT(i, naplo.vetitesek.size());
          const auto& [s, t] = naplo.vetitesek[i];
          const Szelet<std::int32_t> sema = be.f.Sema(s);
          EXPECT_TRUE(std::binary_search(sema.begin(), sema.end(), a));
          std::vector<bool> tz(n, false);
          for (std::int32_t b : t) {
            EXPECT_TRUE(elotte[static_cast<std::size_t>(b)] &&
                        std::binary_search(sema.begin(), sema.end(), b))
                << ::testing::PrintToString(sorok);
            tz[static_cast<std::size_t>(b)] = true;
          }
          EXPECT_TRUE(Lezart(be.f, tz)[ai]) << ::testing::PrintToString(sorok) << " name " << a;
        }
        elotte[ai] = true;
        ++db;
      }
      EXPECT_EQ(db, static_cast<std::size_t>(std::count(vart.begin(), vart.end(), true)))
          << ::testing::PrintToString(sorok);
    }
  }
}

// A lower bound that passes its kuszob gives up and says so; a test that
// ends within it does not.
TEST(ZtesztTest, GivesUpPastItsKuszob) {
  Bemenet be;
  Olvas({"A,B", "B,C", "C,D", "D,E", "A->B", "B->C", "C->D", "D->E", "A->X"}, true, be);
  MotorBeallitas b;
  b.vetuletTar = 1 << 20;
  Zteszt z(be.f, be.k, be.t, be.sors, b);
  const std::int32_t a = be.f.Nevek().Keres("A");
  const std::int32_t e = be.f.Nevek().Keres("E");
  const std::int32_t x = be.f.Nevek().Keres("X");
  const Szelet<std::int32_t> kezdo(&a, 1);
  EXPECT_FALSE(z.Osztalyokon(kezdo, Szelet<std::int32_t>(&x, 1), 2));
  EXPECT_TRUE(z.Tullepve());
  EXPECT_TRUE(z.Osztalyokon(kezdo, Szelet<std::int32_t>(&e, 1), 8));
  EXPECT_FALSE(z.Tullepve());
  EXPECT_FALSE(z.Osztalyokon(kezdo, Szelet<std::int32_t>(&x, 1)));
  EXPECT_FALSE(z.Tullepve());
  EXPECT_FALSE(z.Talalt(be.k.osztaly[static_cast<std::size_t>(x)]));
}

}  // namespace
