#include "engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "closure.h"
#include "definition.h"
#include "parse.h"
#include "preserve.h"
#include "straightforward.h"
#include "testing.h"

namespace {

// The names of a set of numbers, as the comma list they came from (ascending by name).
std::string Nevsor(const Motor& motor, const std::vector<std::int32_t>& szamok,
                   const std::vector<std::string>& nevek) {
  Halmaz h;
  for (std::int32_t a : szamok) {
    for (const std::string& nev : nevek) {
      if (motor.Sorszam(nev) == a) h.Betesz(nev);
    }
  }
  std::string s;
  for (const Halmaz::Node* p = h.Elso(); p != nullptr; p = p->link_) {
    if (!s.empty()) s += ',';
    s += p->name_;
  }
  return s;
}

std::vector<std::int32_t> Szamok(const Motor& motor, const std::vector<std::string>& nevek) {
  std::vector<std::int32_t> v;
  v.reserve(nevek.size());
  for (const std::string& nev : nevek) v.push_back(motor.Sorszam(nev));
  return v;
}

TEST(SorozattarTest, EqualSequencesShareANumber) {
  Sorozattar tar;
  std::map<std::vector<std::int32_t>, std::uint32_t> modell;
  std::mt19937 gen(7);
  // Enough sequences to make the table grow several times; prefixes of each
  // other and the empty sequence among them.
  for (int i = 0; i < 5000; ++i) {
    std::vector<std::int32_t> v(gen() % 5);
    for (std::int32_t& x : v) x = static_cast<std::int32_t>(gen() % 6);
    bool uj = false;
    const std::uint32_t k = tar.Felvesz(v.data(), v.size(), &uj);
    auto [it, modellUj] = modell.emplace(v, static_cast<std::uint32_t>(modell.size()));
    ASSERT_EQ(uj, modellUj) << i;
    ASSERT_EQ(k, it->second) << i;
    ASSERT_EQ(std::vector<std::int32_t>(tar.Elemek(k), tar.Elemek(k) + tar.Hossz(k)), v);
  }
  EXPECT_EQ(tar.Meret(), modell.size());
  tar.Urit();
  EXPECT_EQ(tar.Meret(), 0u);
  const std::int32_t egy[] = {3};
  EXPECT_EQ(tar.Felvesz(egy, 1), 0u);
}

// One Motor answers many closures in a row; each must equal Lezart's, whatever
// the earlier calls left in the counters.
TEST(MotorTest, ClosuresInARowMatchLezart) {
  const std::vector<std::string> sorok = {"A,B,C,D,E", "A,B->C", "C,D->E", "B->D",
                                          "E->A",      "F->F",   "A,F->B"};
  const std::vector<std::string> nevek = {"A", "B", "C", "D", "E", "F"};
  const Listak b = Beolvas(sorok);
  Motor motor(b.semak_, b.fuggosegek_);
  const std::vector<std::vector<std::string>> kezdok = {
      {"A"}, {"B"}, {"A"}, {"C", "D"}, {"A", "B"}, {"B"}, {"F"}, {"A", "F"}, {}, {"E"}, {"D"},
  };
  for (const auto& kezdo : kezdok) {
    Halmaz h;
    for (const std::string& nev : kezdo) h.Betesz(nev);
    const Halmaz vart = Lezart(h, b.fuggosegek_);
    std::string vartSzoveg;
    for (const Halmaz::Node* p = vart.Elso(); p != nullptr; p = p->link_) {
      if (!vartSzoveg.empty()) vartSzoveg += ',';
      vartSzoveg += p->name_;
    }
    EXPECT_EQ(Nevsor(motor, motor.Lezaras(Szamok(motor, kezdo)), nevek), vartSzoveg)
        << ::testing::PrintToString(kezdo);
  }
}

TEST(MotorTest, ProjectionsAreCachedPerSchemeAndStart) {
  const Listak b = Beolvas({"A,B,C", "B,C,D", "A->D", "D->C", "B->A"});
  const std::vector<std::string> nevek = {"A", "B", "C", "D"};
  Motor motor(b.semak_, b.fuggosegek_);
  struct Eset {
    std::size_t sema;
    std::vector<std::string> kezdo;
    std::string vart;
    bool szamolt;  // computed now, not served from the cache
  };
  const Eset esetek[] = {
      {0, {"A"}, "A,C", true},  // D is reached but lies outside A,B,C
      {0, {"A"}, "A,C", false},
      {1, {"D"}, "C,D", true},
      {0, {"B"}, "A,B,C", true},
      // The same start set in another scheme is another projection.
      {1, {"B"}, "B,C,D", true},
      {0, {"A", "D"}, "A,C", false},  // D is outside the scheme: the start is {A}
      {1, {"B"}, "B,C,D", false},
      {0, {"A", "B", "C"}, "A,B,C", false},  // the whole scheme needs no closure
  };
  for (const Eset& e : esetek) {
    const std::size_t elotte = motor.Szamolt();
    EXPECT_EQ(Nevsor(motor, motor.Vetulet(e.sema, Szamok(motor, e.kezdo)), nevek), e.vart)
        << e.sema << " " << ::testing::PrintToString(e.kezdo);
    EXPECT_EQ(motor.Szamolt() - elotte, e.szamolt ? 1u : 0u)
        << e.sema << " " << ::testing::PrintToString(e.kezdo);
  }
}

TEST(MotorTest, SingleDependencies) {
  const Listak b = Beolvas({"A,B", "B,C", "A->B", "B->C"});
  Motor motor(b.semak_, b.fuggosegek_);
  struct Eset {
    std::string bal, jobb;
    bool vart;
  };
  const Eset esetek[] = {
      {"A", "C", true},   {"A", "A", true},
      {"A,X", "X", true},  // X is unknown, but in the left side
      {"A", "X", false},   // unknown names are never reached
      {"C", "A", false},  {"X", "B", false},
      {"A,B", "C", true},
  };
  for (const Eset& e : esetek) {
    EXPECT_EQ(motor.Megorzott(Nevek(e.bal), Nevek(e.jobb)), e.vart) << e.bal << "->" << e.jobb;
    // The one-dependency entry point of the preservation test says the same.
    EXPECT_EQ(Megorzott(Nevek(e.bal), Nevek(e.jobb), b.semak_, b.fuggosegek_), e.vart)
        << e.bal << "->" << e.jobb;
  }
}

// Random decompositions with names in several schemes, so that chains are common.
std::vector<std::string> Veletlen(std::mt19937& gen, int nevDb, int semaDb, int semaMeret,
                                  int fuggDb) {
  auto nev = [&] { return "N" + std::to_string(gen() % nevDb); };
  auto lista = [&](int db) {
    std::string s = nev();
    for (int i = 1; i < db; ++i) s += "," + nev();
    return s;
  };
  std::vector<std::string> sorok;
  sorok.reserve(semaDb + fuggDb);
  for (int i = 0; i < semaDb; ++i) sorok.push_back(lista(2 + gen() % (semaMeret - 1)));
  for (int i = 0; i < fuggDb; ++i) {
    sorok.push_back(lista(1 + gen() % 3) + "->" + lista(1 + gen() % 2));
  }
  return sorok;
}

// Compares the engine with `vart` on `korok` inputs made by `bemenet`. Both
// verdicts must be well represented, or the comparison proves little.
template <typename Bemenet, typename Vart>
void Osszevet(int korok, Bemenet bemenet, Vart vart) {
  int orzo = 0;
  for (int kor = 0; kor < korok; ++kor) {
    const std::vector<std::string> sorok = bemenet();
    const Listak b = Beolvas(sorok);
    const bool elvart = vart(b);
    ASSERT_EQ(Fuggosegorzo(b.semak_, b.fuggosegek_), elvart) << ::testing::PrintToString(sorok);
    orzo += elvart;
  }
  EXPECT_GT(orzo, korok / 10) << "preserved cases";
  EXPECT_LT(orzo, korok * 9 / 10) << "preserved cases";
}

TEST(MotorTest, AgreesWithDefinitionOnSmallInputs) {
  std::mt19937 gen(2024);
  Osszevet(
      4000, [&] { return Veletlen(gen, 4 + gen() % 5, 1 + gen() % 5, 4, 1 + gen() % 8); },
      [](const Listak& b) { return DefinicioSzerint(b.semak_, b.fuggosegek_); });
}

// Larger inputs whose dependencies mostly lie inside a scheme, with a few that
// cross schemes and are preserved only when a chain carries them.
TEST(MotorTest, AgreesWithStraightforwardOnLargerInputs) {
  std::mt19937 gen(99);
  auto bemenet = [&] {
    const int nevDb = 20 + gen() % 40;
    std::vector<std::string> sorok = Veletlen(gen, nevDb, 5 + gen() % 15, 8, 0);
    const std::size_t semaDb = sorok.size();
    auto belole = [&](const std::string& sema, int db) {
      std::vector<std::string> nevek;
      const Halmaz h = Nevek(sema);
      for (const Halmaz::Node* p = h.Elso(); p != nullptr; p = p->link_) {
        nevek.push_back(p->name_);
      }
      std::string s = nevek[gen() % nevek.size()];
      for (int i = 1; i < db; ++i) s += "," + nevek[gen() % nevek.size()];
      return s;
    };
    const int belsok = 20 + gen() % 150;
    for (int i = 0; i < belsok; ++i) {
      const std::string& sema = sorok[gen() % semaDb];
      sorok.push_back(belole(sema, 1 + gen() % 3) + "->" + belole(sema, 1));
    }
    for (int i = gen() % 3; i > 0; --i) {
      sorok.push_back(belole(sorok[gen() % semaDb], 1 + gen() % 2) + "->" +
                      belole(sorok[gen() % semaDb], 1));
    }
    std::shuffle(sorok.begin() + static_cast<std::ptrdiff_t>(semaDb), sorok.end(), gen);
    return sorok;
  };
  Osszevet(300, bemenet,
           [](const Listak& b) { return EgyszeruFuggosegorzo(b.semak_, b.fuggosegek_); });
}

}  // namespace
