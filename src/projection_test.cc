#include "projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "decomposition.h"
#include "questions.h"
#include "teljes_tablo.h"
#include "testing.h"

namespace {

using Bemenet = Kikerdezett;

void Olvas(const std::vector<std::string>& sorok, Bemenet& be) { Kikerdez(sorok, false, be); }

// (t)+ ∩ R_s minus t, the slow way: every dependency applied until nothing
// changes.
std::vector<std::int32_t> Lassan(const Felbontas& f, std::uint32_t s,
                                 const std::vector<std::int32_t>& t) {
  const std::vector<std::int32_t> z = Lezartja(f, t);
  std::vector<std::int32_t> ad;
  for (std::int32_t a : f.Sema(s)) {
    if (std::binary_search(z.begin(), z.end(), a) && !std::binary_search(t.begin(), t.end(), a)) {
      ad.push_back(a);
    }
  }
  return ad;
}

TEST(VetitoTest, Table) {
  struct Eset {
    std::vector<std::string> sorok;
    std::uint32_t sema;
    std::vector<std::string> kezdo;  // sorted by number
    std::string vart;
  };
  const Eset esetek[] = {
      {{"A,B", "A->B"}, 0, {"A"}, "B"},
      {{"A,B", "A->B"}, 0, {"B"}, ""},
      // Through names outside the scheme.
      {{"A,C", "A->B", "B->C"}, 0, {"A"}, "C"},
      {{"A,B,C", "A->X", "X,B->C"}, 0, {"A", "B"}, "C"},
      {{"A,B,C", "A->X", "X,B->C"}, 0, {"A"}, ""},
      // Names of the scheme that no question asks are never derived.
      {{"A,B,C", "A->B"}, 0, {"A"}, "B"},
      {{"A,B,C,D", "A->B,C,D", "B->A"}, 0, {"B"}, "A,C,D"},
  };
  MotorBeallitas b;
  b.vetuletTar = 1 << 20;
  for (const Eset& e : esetek) {
    Bemenet be;
    Olvas(e.sorok, be);
    std::vector<std::int32_t> t;
    for (const std::string& nev : e.kezdo) t.push_back(be.f.Nevek().Keres(nev));
    Vetito v(be.f, be.k.szabalyok, be.t, b);
    EXPECT_EQ(Nevei(be.f, v.Vetit(e.sema, t, true)), e.vart) << ::testing::PrintToString(e.sorok);
    EXPECT_FALSE(v.Hianyos());
    // Again, from the cache.
    EXPECT_EQ(Nevei(be.f, v.Vetit(e.sema, t, false)), e.vart) << ::testing::PrintToString(e.sorok);
  }
}

// A closure stopped after one name gives part of the projection and says
// so; asked whole, the same projection is finished.
TEST(VetitoTest, PartThenWhole) {
  Bemenet be;
  Olvas({"A,B,C,D", "A->X", "X->B", "B->Y", "Y->C", "C->Z", "Z->D"}, be);
  MotorBeallitas b;
  b.vetuletTar = 1 << 20;
  b.vetitesLepes = 1;
  Vetito v(be.f, be.k.szabalyok, be.t, b);
  const std::vector<std::int32_t> t = {be.f.Nevek().Keres("A")};
  const std::string resz = Nevei(be.f, v.Vetit(0, t, false));
  EXPECT_TRUE(v.Hianyos());
  EXPECT_EQ(resz, "");  // X is the first name derived, and lies outside the scheme
  EXPECT_EQ(Nevei(be.f, v.Vetit(0, t, false)), resz);
  EXPECT_TRUE(v.Hianyos());
  EXPECT_EQ(Nevei(be.f, v.Vetit(0, t, true)), "B,C,D");
  EXPECT_FALSE(v.Hianyos());
  EXPECT_EQ(Nevei(be.f, v.Vetit(0, t, false)), "B,C,D");
  EXPECT_FALSE(v.Hianyos());
}

// Random inputs and random start sets, asked in runs with the same start
// set (which resume one closure), with the cache emptied after every few
// entries or never, projections stopped after one name or not, and with or
// without a base: whole projections equal the slow ones, parts are parts,
// and a projection not marked partial is whole.
TEST(VetitoTest, AgreesWithTheSlowClosure) {
  std::mt19937 gen(23);
  for (int kor = 0; kor < 600; ++kor) {
    const int nevDb = 3 + static_cast<int>(gen() % 9);
    const std::vector<std::string> sorok = VeletlenSorok(gen, nevDb, {"", 4, 4, 14, 2});
    Bemenet be;
    Olvas(sorok, be);
    MotorBeallitas b;
    b.utolsoKor = 3;
    b.vetuletTar = kor % 3 == 0 ? 4 : 1 << 20;
    b.vetitesLepes = kor % 2 == 0 ? 1 : 0;
    b.varolistaTartalek = kor % 4 < 2 ? 0 : 1 << 16;
    Vetito v(be.f, be.k.szabalyok, be.t, b);
    if (kor % 5 < 2) {
      const auto a = static_cast<std::int32_t>(gen() % be.f.Nevek().Meret());
      v.Alapoz(Szelet<std::int32_t>(&a, 1));
    }
    std::vector<std::int32_t> t;
    for (int k = 0; k < 30; ++k) {
      const auto s = static_cast<std::uint32_t>(gen() % be.f.SemaDb());
      if (k % 3 == 0) {
        // A new start set: names of a scheme, as the standard test takes.
        t.clear();
        for (std::int32_t a : be.f.Sema(s)) {
          if (gen() % 2 == 0) t.push_back(a);
        }
      }
      std::vector<std::int32_t> tS;  // t within s
      for (std::int32_t a : t) {
        if (std::binary_search(be.f.Sema(s).begin(), be.f.Sema(s).end(), a)) tS.push_back(a);
      }
      const bool teljesen = gen() % 3 == 0;
      const Szelet<std::int32_t> ad = v.Vetit(s, tS, teljesen);
      const std::vector<std::int32_t> kapott(ad.begin(), ad.end());
      const std::vector<std::int32_t> vart = Lassan(be.f, s, tS);
      ASSERT_TRUE(std::is_sorted(kapott.begin(), kapott.end()));
      if (teljesen || !v.Hianyos()) {
        ASSERT_EQ(kapott, vart) << ::testing::PrintToString(sorok) << " round " << kor
                                << " projection " << k;
      } else {
        ASSERT_TRUE(std::includes(vart.begin(), vart.end(), kapott.begin(), kapott.end()))
            << ::testing::PrintToString(sorok) << " round " << kor << " projection " << k;
      }
    }
  }
}

// The cache's hash key is drawn for each Vetito, as the name tables' keys
// are: start sets written to collide under one run's key say nothing of
// another's.
TEST(VetitoTest, EveryRunDrawsItsOwnKey) {
  Bemenet be;
  Olvas({"A,B", "A->B"}, be);
  MotorBeallitas b;
  b.vetuletTar = 1 << 20;
  const Vetito egyik(be.f, be.k.szabalyok, be.t, b);
  const Vetito masik(be.f, be.k.szabalyok, be.t, b);
  const HasitoKulcs k1 = egyik.Kulcs(), k2 = masik.Kulcs();
  EXPECT_FALSE(k1.k0 == k2.k0 && k1.k1 == k2.k1);
}

}  // namespace
