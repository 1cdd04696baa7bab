#include "hajsza.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decomposition.h"
#include "engine.h"
#include "tablo.h"
#include "teljes_tablo.h"
#include "testing.h"

namespace {

Felbontas Olvas(const std::vector<std::string>& sorok) {
  Felbontas f;
  for (const std::string& s : sorok) f.Hozzaad(s);
  return f;
}

// Applies the steps to a whole tableau of its own (a union-find per column
// over the rows): each step's rows must agree on its left side when it comes,
// its names must be on its right side outside the left, its kituntetett must
// be exactly the cells it makes distinguished, and row `sor` must end
// distinguished everywhere.
void Igazol(const Felbontas& f, std::uint32_t sor, const std::vector<HajszaLepes>& lepesek,
            const std::string& uzenet) {
  const std::size_t n = f.Nevek().Meret();
  const std::size_t sorDb = f.SemaDb();
  std::vector<std::vector<std::size_t>> szulo(n, std::vector<std::size_t>(sorDb));
  std::vector<std::vector<bool>> kit(n, std::vector<bool>(sorDb, false));
  auto gyoker = [&](std::size_t a, std::size_t r) {
    while (szulo[a][r] != r) r = szulo[a][r];
    return r;
  };
  for (std::size_t a = 0; a < n; ++a) {
    std::size_t elso = sorDb;
    for (std::size_t r = 0; r < sorDb; ++r) {
      szulo[a][r] = r;
      const Szelet<std::int32_t> s = f.Sema(static_cast<std::uint32_t>(r));
      if (!std::binary_search(s.begin(), s.end(), static_cast<std::int32_t>(a))) continue;
      kit[a][r] = true;
      if (elso == sorDb) elso = r;
      szulo[a][r] = elso;
    }
  }
  for (std::size_t k = 0; k < lepesek.size(); ++k) {
    const HajszaLepes& l = lepesek[k];
    for (const std::int32_t x : f.Bal(l.fuggoseg)) {
      const auto a = static_cast<std::size_t>(x);
      ASSERT_EQ(gyoker(a, l.sor), gyoker(a, l.masik)) << uzenet << " step " << k;
    }
    std::vector<std::pair<std::uint32_t, std::int32_t>> lett;
    ASSERT_FALSE(l.nevek.empty()) << uzenet << " step " << k;
    for (const std::int32_t y : l.nevek) {
      ASSERT_TRUE(std::find(f.Jobb(l.fuggoseg).begin(), f.Jobb(l.fuggoseg).end(), y) !=
                      f.Jobb(l.fuggoseg).end() &&
                  std::find(f.Bal(l.fuggoseg).begin(), f.Bal(l.fuggoseg).end(), y) ==
                      f.Bal(l.fuggoseg).end())
          << uzenet << " step " << k;
      const auto a = static_cast<std::size_t>(y);
      const std::size_t u = gyoker(a, l.sor), v = gyoker(a, l.masik);
      if (u == v) continue;
      if (kit[a][u] != kit[a][v]) {
        for (std::size_t r = 0; r < sorDb; ++r) {
          if (gyoker(a, r) == (kit[a][u] ? v : u))
            lett.emplace_back(static_cast<std::uint32_t>(r), y);
        }
      }
      szulo[a][u] = v;
      kit[a][v] = kit[a][v] || kit[a][u];
    }
    std::vector<std::pair<std::uint32_t, std::int32_t>> mondott;
    for (const HajszaCella& c : l.kituntetett) mondott.emplace_back(c.sor, c.nev);
    std::sort(lett.begin(), lett.end());
    std::sort(mondott.begin(), mondott.end());
    EXPECT_EQ(mondott, lett) << uzenet << " step " << k;
  }
  for (std::size_t a = 0; a < n; ++a) {
    EXPECT_TRUE(kit[a][gyoker(a, sor)])
        << uzenet << " name " << f.Nevek()[static_cast<std::int32_t>(a)];
  }
}

// The table of a lossy answer is a witness: it satisfies every dependency,
// each scheme's row is distinguished on its scheme (so the projections join
// to the row distinguished everywhere), and no row is distinguished
// everywhere.
void TanuTabla(const Felbontas& f, const HajszaTabla& t, const std::string& uzenet) {
  const std::size_t n = f.Nevek().Meret();
  Relacio r(t.SorDb(), std::vector<std::int32_t>(n));
  for (std::uint32_t s = 0; s < t.SorDb(); ++s) {
    for (std::int32_t a = 0; static_cast<std::size_t>(a) < n; ++a)
      r[s][static_cast<std::size_t>(a)] = t.Jel(s, a);
    for (const std::int32_t a : f.Sema(s)) EXPECT_EQ(t.Jel(s, a), 0) << uzenet << " row " << s;
    EXPECT_FALSE(std::all_of(r[s].begin(), r[s].end(), [](std::int32_t v) { return v == 0; }))
        << uzenet << " row " << s;
  }
  EXPECT_TRUE(Kielegiti(r, f)) << uzenet;
}

// Hajsza on the lines `sorok` against the whole tableau: the answer (unless
// a limit left it open), and the witness when there is one. With `orzo`,
// Hajsza is told the engine's verdict.
void Osszevet(const std::vector<std::string>& sorok, const HajszaBeallitas& b = {},
              bool orzo = false) {
  const Felbontas f = Olvas(sorok);
  const std::string uzenet = ::testing::PrintToString(sorok) + (orzo ? " (told the verdict)" : "");
  const TeljesEredmeny vart = TeljesHajsza(f);
  const bool megorzo = Motor(f).Dont(false);
  const HajszaEredmeny e = Hajsza(f, b, orzo && megorzo);
  auto korlat = [](HajszaOk ok) {
    return ok == HajszaOk::MunkaKeret || ok == HajszaOk::CellaKeret;
  };
  if (e.valasz == Osszekapcsolas::Nyitott) {
    ASSERT_TRUE(korlat(e.ok)) << uzenet;  // only a limit leaves it open
    return;
  }
  ASSERT_EQ(e.valasz == Osszekapcsolas::Vesztesegmentes, vart.vesztesegmentes) << uzenet;
  if (e.ok == HajszaOk::OrzoKulcs) {
    EXPECT_TRUE(orzo && megorzo) << uzenet;
    EXPECT_EQ(
        Lezartja(f, std::vector<std::int32_t>(f.Sema(e.sor).begin(), f.Sema(e.sor).end())).size(),
        f.Nevek().Meret())
        << uzenet;
  }
  if (!e.tanuKesz) {
    const bool nincs = e.ok == HajszaOk::HianyzoNev || e.ok == HajszaOk::NincsSema;
    EXPECT_TRUE(nincs ? e.tanuOk == e.ok : (korlat(e.tanuOk) || !b.tanu)) << uzenet;
  }
  if (e.ok == HajszaOk::NincsSema) {
    EXPECT_EQ(f.SemaDb(), 0u) << uzenet;
  }
  if (e.ok == HajszaOk::HianyzoNev) {
    EXPECT_FALSE(e.hianyzoNevek.empty()) << uzenet;
    for (const std::int32_t a : e.hianyzoNevek) {
      for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
        EXPECT_FALSE(std::binary_search(f.Sema(s).begin(), f.Sema(s).end(), a)) << uzenet;
      }
    }
  } else {
    EXPECT_TRUE(e.hianyzoNevek.empty()) << uzenet;
  }
  if (!e.tanuKesz) return;
  if (e.valasz == Osszekapcsolas::Vesztesegmentes) {
    ASSERT_LT(e.sor, f.SemaDb()) << uzenet;
    Igazol(f, e.sor, e.lepesek, uzenet);
    return;
  }
  ASSERT_EQ(e.tabla.SorDb(), vart.tabla.size()) << uzenet;
  for (std::uint32_t r = 0; r < vart.tabla.size(); ++r) {
    for (std::int32_t a = 0; static_cast<std::size_t>(a) < f.Nevek().Meret(); ++a) {
      ASSERT_EQ(e.tabla.Jel(r, a), vart.tabla[r][static_cast<std::size_t>(a)])
          << uzenet << " row " << r << " name " << f.Nevek()[a];
    }
  }
  TanuTabla(f, e.tabla, uzenet);
}

// Sizes of the random inputs: names, schemes, dependencies.
struct Meretek {
  int nev, sema, fugg;
};
constexpr Meretek kMeretek[] = {{3, 3, 4}, {5, 4, 10}, {6, 4, 20}, {8, 3, 30}};

TEST(Hajsza, AgreesWithTheWholeTableauOnRandomInputs) {
  std::mt19937 gen(20240618);
  HajszaBeallitas csakValasz;
  csakValasz.tanu = false;
  HajszaBeallitas hasitva;  // the hash table of cells, not the plain array
  hasitva.suru = 0;
  for (const Meretek& m : kMeretek) {
    for (int i = 0; i < 1000; ++i) {
      const std::vector<std::string> sorok =
          VeletlenFelbontas(gen, 2 + Alatt(gen, m.nev), m.sema, m.fugg);
      Osszevet(sorok);
      Osszevet(sorok, hasitva);
      Osszevet(sorok, {}, true);
      Osszevet(sorok, csakValasz, true);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The whole chase alone, without the shortcuts before it: it ends lossless
// exactly when the reference does, its final rows are the reference's, and
// the steps Indoklas reads back make the row distinguished.
TEST(Tablo, KimeritAgreesWithTheWholeTableau) {
  std::mt19937 gen(77);
  int vesztesegmentes = 0;
  for (const Meretek& m : kMeretek) {
    for (int i = 0; i < 1500; ++i) {
      const std::vector<std::string> sorok =
          VeletlenFelbontas(gen, 2 + Alatt(gen, m.nev), m.sema, m.fugg);
      const std::string uzenet = ::testing::PrintToString(sorok);
      const Felbontas f = Olvas(sorok);
      if (f.SemaDb() == 0) continue;
      const TeljesEredmeny vart = TeljesHajsza(f);
      const HajszaSzabalyok sz = HajszaSzabalyok::Keszit(f);
      Tablo t(f, sz, true, i % 2 == 0 ? Tablo::SuruKeret(f) : 0);
      const Tablo::Vege v = t.Kimerit(UINT64_MAX, UINT64_MAX);
      ASSERT_EQ(v == Tablo::Vege::Kituntetett, vart.vesztesegmentes) << uzenet;
      if (v == Tablo::Vege::Kituntetett) {
        ++vesztesegmentes;
        std::vector<HajszaLepes> lepesek = t.Indoklas(t.Gyoztes());
        Tablo ujra(f, sz, false, i % 3 == 0 ? Tablo::SuruKeret(f) : 0);
        for (HajszaLepes& l : lepesek) ASSERT_TRUE(ujra.Alkalmaz(l)) << uzenet;
        Igazol(f, t.Gyoztes(), lepesek, uzenet);
        continue;
      }
      ASSERT_EQ(v, Tablo::Vege::Fixpont) << uzenet;
      const HajszaTabla tabla = t.Tabla();
      for (std::uint32_t r = 0; r < vart.tabla.size(); ++r) {
        for (std::int32_t a = 0; static_cast<std::size_t>(a) < f.Nevek().Meret(); ++a) {
          ASSERT_EQ(tabla.Jel(r, a), vart.tabla[r][static_cast<std::size_t>(a)])
              << uzenet << " row " << r << " name " << f.Nevek()[a];
        }
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(vesztesegmentes, 300);  // the random inputs reach both answers
}

// The counting closure: the closure of any start set, also when a run is
// stopped midway and names are added after it ran.
TEST(HajszaLezaro, GivesTheClosure) {
  std::mt19937 gen(8);
  for (int i = 0; i < 500; ++i) {
    const std::vector<std::string> sorok = VeletlenFelbontas(gen, 2 + Alatt(gen, 7), 3, 14);
    const Felbontas f = Olvas(sorok);
    const HajszaSzabalyok sz = HajszaSzabalyok::Keszit(f);
    HajszaLezaro z(sz);
    const auto n = static_cast<int>(f.Nevek().Meret());
    for (int k = 0; k < 4 && n > 0; ++k) {
      std::vector<std::int32_t> kezdo;
      z.Kezd();
      for (int j = Alatt(gen, 3); j > 0; --j) {
        kezdo.push_back(Alatt(gen, n));
        z.Tesz(kezdo.back());
      }
      int megallas = Alatt(gen, 4);  // stop after this many names, then go on
      while (z.Fut([&megallas](std::int32_t, std::size_t) { return --megallas == 0; })) {
      }
      kezdo.push_back(Alatt(gen, n));  // one more name, after the run
      z.Tesz(kezdo.back());
      z.Fut([](std::int32_t, std::size_t) { return false; });
      std::vector<std::int32_t> tagok = z.Tagok();
      std::sort(tagok.begin(), tagok.end());
      EXPECT_EQ(tagok, Lezartja(f, kezdo)) << ::testing::PrintToString(sorok);
    }
  }
}

// Limits turned down: the answer may be open, or lossy without its table,
// but never wrong.
TEST(Hajsza, LimitsGiveNoWrongAnswer) {
  std::mt19937 gen(5);
  int korlatolt = 0;  // answers a limit cut short
  for (int i = 0; i < 3000; ++i) {
    HajszaBeallitas b;
    b.munka = static_cast<std::uint64_t>(Alatt(gen, 100));
    if (i % 3 == 0) b.tanuMunka = static_cast<std::uint64_t>(Alatt(gen, 50));
    b.cellak = static_cast<std::uint64_t>(Alatt(gen, 40));
    if (i % 2 == 0) b.suru = 0;
    const std::vector<std::string> sorok = VeletlenFelbontas(gen, 2 + Alatt(gen, 7), 5, 14);
    const HajszaEredmeny e = Hajsza(Olvas(sorok), b);
    korlatolt += e.valasz == Osszekapcsolas::Nyitott ||
                 (!e.tanuKesz && e.ok != HajszaOk::HianyzoNev && e.ok != HajszaOk::NincsSema);
    Osszevet(sorok, b);
    Osszevet(sorok, b, true);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(korlatolt, 500);
}

// The work a chase reports (and where a limit stops it) is the same from
// run to run: each run hashes with a key of its own, so work must not count
// what the key decides, such as the entries a look-up passes over.
TEST(Hajsza, SameWorkEveryRun) {
  std::mt19937 gen(17);
  for (int i = 0; i < 200; ++i) {
    HajszaBeallitas b;
    b.suru = 0;  // the hash tables, not the plain array
    const std::vector<std::string> sorok = VeletlenFelbontas(gen, 4 + Alatt(gen, 6), 6, 20);
    const HajszaEredmeny elso = Hajsza(Olvas(sorok), b);
    for (int ujra = 0; ujra < 3; ++ujra) {
      const HajszaEredmeny e = Hajsza(Olvas(sorok), b);
      ASSERT_EQ(e.munka, elso.munka) << ::testing::PrintToString(sorok);
      ASSERT_EQ(e.lepesek.size(), elso.lepesek.size()) << ::testing::PrintToString(sorok);
    }
  }
}

// Exercises of the kind textbooks set, each worked out by hand from the
// definition of the chase (and checked against the whole tableau as well).
struct Feladat {
  const char* nev;
  std::vector<std::string> sorok;
  bool vesztesegmentes;
};

const Feladat kFeladatok[] = {
    // The five-scheme chase: A->C and B->C give rows AD, AB, BE, AE one C
    // symbol, C->D makes their D distinguished, DE->C gives BE, CDE and AE
    // the distinguished C, CE->A then makes row BE distinguished everywhere.
    {"five schemes of ABCDE",
     {"A,D", "A,B", "B,E", "C,D,E", "A,E", "A->C", "B->C", "C->D", "D,E->C", "C,E->A"},
     true},
    // Without CE->A no row gains A but those holding it, and no such row
    // reaches B and E both.
    {"five schemes, CE->A left out",
     {"A,D", "A,B", "B,E", "C,D,E", "A,E", "A->C", "B->C", "C->D", "D,E->C"},
     false},
    // Two schemes: lossless exactly when their common names determine one.
    {"AB, AC with A->B", {"A,B", "A,C", "A->B"}, true},
    {"AB, BC with A->B", {"A,B", "B,C", "A->B"}, false},
    {"ABC, ADE under A->BC, CD->E, B->D, E->A",
     {"A,B,C", "A,D,E", "A->B,C", "C,D->E", "B->D", "E->A"},
     true},
    {"ABC, CDE under the same", {"A,B,C", "C,D,E", "A->B,C", "C,D->E", "B->D", "E->A"}, false},
    // Lossless but not preserving: street, city, zip.
    {"AC, BC under AB->C, C->B", {"A,C", "B,C", "A,B->C", "C->B"}, true},
    // Preserving but lossy: two independent halves.
    {"AB, CD under A->B, C->D", {"A,B", "C,D", "A->B", "C->D"}, false},
    // A chain of schemes, lossless from its first.
    {"AB, BC, CD, DE down a chain",
     {"A,B", "B,C", "C,D", "D,E", "A->B", "B->C", "C->D", "D->E"},
     true},
    // Three pairs, no dependency: every pair shares a name, still lossy.
    {"AB, BC, AC and nothing", {"A,B", "B,C", "A,C"}, false},
    // A name of a dependency that no scheme holds.
    {"D in no scheme", {"A,B", "B,C", "B->C", "C->D"}, false},
    // A row reaches C only with a row that agrees with it on a shared
    // symbol that neither holds distinguished.
    {"agreement through a shared symbol",
     {"A,B", "A,C", "B,D", "A->E", "E->C", "B->D", "C,D->B"},
     false},
    {"one scheme of every name", {"A,B,C", "A->B"}, true},
};

TEST(Hajsza, TextbookExercises) {
  for (const Feladat& fa : kFeladatok) {
    const Felbontas f = Olvas(fa.sorok);
    EXPECT_EQ(TeljesHajsza(f).vesztesegmentes, fa.vesztesegmentes) << fa.nev;
    const HajszaEredmeny e = Hajsza(f);
    EXPECT_EQ(e.valasz,
              fa.vesztesegmentes ? Osszekapcsolas::Vesztesegmentes : Osszekapcsolas::Veszteseges)
        << fa.nev;
    Osszevet(fa.sorok);
    Osszevet(fa.sorok, {}, true);
  }
}

TEST(Hajsza, SaysWhyItIsLossy) {
  // A name in no scheme: listed, and no table.
  HajszaEredmeny e = Hajsza(Olvas({"A,B", "B->C", "D->A"}));
  EXPECT_EQ(e.ok, HajszaOk::HianyzoNev);
  ASSERT_EQ(e.hianyzoNevek.size(), 2u);
  // No scheme holds a key: lossy, with the chase's rows.
  e = Hajsza(Olvas({"A,B", "B,C"}));
  EXPECT_EQ(e.valasz, Osszekapcsolas::Veszteseges);
  EXPECT_EQ(e.ok, HajszaOk::NincsKulcs);
  ASSERT_TRUE(e.tanuKesz);
  EXPECT_EQ(e.tabla.Jel(0, 0), 0);
  EXPECT_EQ(e.tabla.Jel(0, 2), -1);
  EXPECT_EQ(e.tabla.Jel(1, 0), -1);
  // No schemes at all.
  e = Hajsza(Olvas({"A->B"}));
  EXPECT_EQ(e.valasz, Osszekapcsolas::Veszteseges);
  EXPECT_EQ(e.ok, HajszaOk::NincsSema);
  // The rows of AB and AC agree on A, so A->D gives them one symbol for D,
  // which neither scheme holds: the table numbers it 1.
  e = Hajsza(Olvas({"A,B", "A,C", "C,D", "A->D"}));
  ASSERT_TRUE(e.tanuKesz);
  EXPECT_EQ(e.tabla.Jel(0, 3), 1);  // AB's D, shared with AC's
  EXPECT_EQ(e.tabla.Jel(1, 3), 1);
  EXPECT_EQ(e.tabla.Jel(2, 3), 0);
}

}  // namespace
