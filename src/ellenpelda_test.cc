#include "ellenpelda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "decomposition.h"
#include "definition.h"
#include "engine.h"
#include "halmaz.h"
#include "teljes_tablo.h"
#include "testing.h"

namespace {

Halmaz Nevei(const Felbontas& f, const std::vector<std::int32_t>& szamok) {
  Halmaz h;
  for (const std::int32_t a : szamok) h.Betesz(std::string(f.Nevek()[a]));
  return h;
}

bool Resze(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
  return std::includes(b.begin(), b.end(), a.begin(), a.end());
}

// For every lost dependency of random inputs: the two rows agree exactly on
// the definition's Z; each scheme holding a name of the dependency passes
// every dependency of its projection (from the definition) on them, and so
// does every other scheme; together they break the dependency.
TEST(Ellenpelda, RowsPassEverySchemeAndBreakTheDependency) {
  std::mt19937 gen(31);
  int vizsgalt = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::vector<std::string> sorok = VeletlenFelbontas(gen, 3 + Alatt(gen, 6), 4, 10);
    const std::string uzenet = ::testing::PrintToString(sorok);
    Felbontas f;
    std::vector<std::uint32_t> fuggSzama;  // per dependency line
    for (const std::string& s : sorok) {
      const Felbontas::Sor sor = f.Hozzaad(s);
      if (sor.fuggoseg) fuggSzama.push_back(sor.szam);
    }
    const Listak listak = Beolvas(sorok);
    const std::vector<Halmaz> vartZ = DefinicioSzerintiZ(listak.semak_, listak.fuggosegek_);
    Motor m(f);
    m.Dont(true);
    Ellenpeldak ep(f, m);
    for (std::size_t k = 0; k < fuggSzama.size(); ++k) {
      const std::uint32_t d = fuggSzama[k];
      if (m.Sorsa(d) != Sors::Elveszett) {
        EXPECT_THROW(ep.Adj(d), std::invalid_argument) << uzenet;
        continue;
      }
      ++vizsgalt;
      const Ellenpelda e = ep.Adj(d);
      EXPECT_EQ(Nevei(f, e.z).Darab(), vartZ[k].Darab()) << uzenet;
      EXPECT_TRUE(Nevei(f, e.z) < vartZ[k]) << uzenet;
      // The rows break X->Y: X within Z, hianyzo exactly Y outside Z, not empty.
      std::vector<std::int32_t> bal(f.Bal(d).begin(), f.Bal(d).end());
      EXPECT_TRUE(Resze(bal, e.z)) << uzenet;
      std::vector<std::int32_t> kint;
      for (const std::int32_t b : f.Jobb(d)) {
        if (!e.Egyezik(b)) kint.push_back(b);
      }
      EXPECT_EQ(e.hianyzo, kint) << uzenet;
      EXPECT_FALSE(e.hianyzo.empty()) << uzenet;
      // Every scheme's projection holds on the two rows.
      std::vector<std::int32_t> egyezo, eltero;
      std::vector<std::uint32_t> erintett;
      for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
        for (const auto& [x, y] : Vetulet(f, s)) {
          if (Resze(x, e.z)) {
            EXPECT_TRUE(Resze(y, e.z)) << uzenet << " scheme " << s;
          }
        }
        e.Vetit(f, s, egyezo, eltero);
        EXPECT_EQ(egyezo.size() + eltero.size(), f.Sema(s).size()) << uzenet;
        for (const std::int32_t a : egyezo) EXPECT_TRUE(e.Egyezik(a)) << uzenet;
        for (const std::int32_t a : eltero) EXPECT_FALSE(e.Egyezik(a)) << uzenet;
        bool tart = false;
        for (const std::int32_t a : f.Sema(s)) {
          tart = tart || std::find(f.Bal(d).begin(), f.Bal(d).end(), a) != f.Bal(d).end() ||
                 std::find(f.Jobb(d).begin(), f.Jobb(d).end(), a) != f.Jobb(d).end();
        }
        if (tart) erintett.push_back(s);
      }
      EXPECT_EQ(e.semak, erintett) << uzenet;
      EXPECT_EQ(e.semaDb, erintett.size()) << uzenet;
      const Ellenpelda ket = ep.Adj(d, 2);
      EXPECT_EQ(ket.semak.size(), std::min<std::size_t>(2, erintett.size())) << uzenet;
      EXPECT_EQ(ket.semaDb, erintett.size()) << uzenet;
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(vizsgalt, 500);
}

// The street, city and zip exercise: AB->C is lost; Z is AB, so the rows
// agree on A and B and differ on C, and scheme BC (under C->B) sees two rows
// that agree on B and differ on C, which C->B allows.
TEST(Ellenpelda, StreetCityZip) {
  Felbontas f;
  for (const char* s : {"A,C", "B,C", "A,B->C", "C->B"}) f.Hozzaad(s);
  Motor m(f);
  ASSERT_FALSE(m.Dont(true));
  Ellenpeldak ep(f, m);
  const Ellenpelda e = ep.Adj(0);
  const std::int32_t a = f.Nevek().Keres("A"), b = f.Nevek().Keres("B"), c = f.Nevek().Keres("C");
  EXPECT_TRUE(e.Egyezik(a));
  EXPECT_TRUE(e.Egyezik(b));
  EXPECT_FALSE(e.Egyezik(c));
  EXPECT_EQ(e.hianyzo, std::vector<std::int32_t>{c});
  EXPECT_EQ(e.semak, (std::vector<std::uint32_t>{0, 1}));
}

}  // namespace
