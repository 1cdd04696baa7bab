#include "closure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testing.h"

namespace {

// Random rules over `nevDb` names: left sides of 0 to 3 names (sorted, no
// name twice), right sides of 1 to 3.
Szabalyok VeletlenSzabalyok(std::mt19937& gen, int nevDb, int csoportDb) {
  std::vector<std::vector<std::int32_t>> bal(csoportDb), jobb(csoportDb);
  for (int g = 0; g < csoportDb; ++g) {
    for (int i = static_cast<int>(gen() % 4); i > 0; --i) {
      bal[g].push_back(static_cast<std::int32_t>(gen() % nevDb));
    }
    std::sort(bal[g].begin(), bal[g].end());
    bal[g].erase(std::unique(bal[g].begin(), bal[g].end()), bal[g].end());
    for (int i = 1 + static_cast<int>(gen() % 3); i > 0; --i) {
      jobb[g].push_back(static_cast<std::int32_t>(gen() % nevDb));
    }
  }
  Szabalyok sz;
  sz.nevDb = static_cast<std::size_t>(nevDb);
  auto epit = [&](const std::vector<std::vector<std::int32_t>>& listak) {
    return Szomszedsag<std::int32_t>::Epit(listak.size(), [&](auto tesz) {
      for (std::size_t g = 0; g < listak.size(); ++g) {
        for (std::int32_t a : listak[g]) tesz(g, a);
      }
    });
  };
  sz.bal = epit(bal);
  sz.jobb = epit(jobb);
  return sz;
}

// The closure the slow way: apply every rule until nothing changes.
std::vector<bool> Lassan(const Szabalyok& sz, std::vector<bool> z) {
  return SzabalyokkalLassan(sz, std::move(z));
}

// Gives `lezaro` the base of the name k, both halves by the slow closure:
// `alap` the names k gives, `kivalto` the names that give k. The two vectors
// are the caller's, since the closure keeps pointing at them.
void LassuAlap(const Szabalyok& sz, int nevDb, std::int32_t k, std::vector<bool>& alap,
               std::vector<bool>& kivalto, Lezaro& lezaro) {
  std::vector<bool> egy(nevDb, false);
  egy[k] = true;
  alap = Lassan(sz, egy);
  kivalto.assign(nevDb, false);
  for (int a = 0; a < nevDb; ++a) {
    std::vector<bool> z(nevDb, false);
    z[a] = true;
    kivalto[a] = Lassan(sz, z)[k];
  }
  lezaro.Alap(&alap, &kivalto);
}

// One Lezaro answers many closures in a row, with its epochs running out
// every few closures: each must equal the slow closure, whatever earlier closures left in
// the watches, also when a run is stopped after every name and resumed, and
// also with a base (the closure of one name, brought in by every name from
// which that name follows through one-name left sides), with rules added
// between closures, with closures left unfinished midway, and with the
// waiting lists packed and rebuilt as often as they can be.
TEST(MeddoTest, Table) {
  struct Eset {
    std::vector<std::int32_t> bal, jobb;
    bool vart;
  };
  const Eset esetek[] = {
      {{0}, {0}, true},           {{0, 2, 5}, {5, 0}, true}, {{0, 2}, {1}, false},
      {{0, 2}, {2, 3}, false},    {{}, {0}, false},          {{1}, {}, true},
      {{3, 4}, {4, 3, 9}, false},
  };
  for (const Eset& e : esetek) {
    Szabalyok sz;
    sz.nevDb = 10;
    sz.bal = Szomszedsag<std::int32_t>::Epit(1, [&](auto tesz) {
      for (std::int32_t a : e.bal) tesz(0, a);
    });
    sz.jobb = Szomszedsag<std::int32_t>::Epit(1, [&](auto tesz) {
      for (std::int32_t a : e.jobb) tesz(0, a);
    });
    EXPECT_EQ(Meddo(sz, 0), e.vart)
        << ::testing::PrintToString(e.bal) << " -> " << ::testing::PrintToString(e.jobb);
  }
}

// Groups that give nothing (a ring of names in one class, over classes: N
// rules from the class to itself) are never woken, however many closures
// reach their name, also when added after the Lezaro was made; the others
// still fire.
TEST(LezaroTest, LeavesOutGroupsThatGiveNothing) {
  const int meddoDb = 1000;
  std::vector<std::vector<std::int32_t>> bal(meddoDb + 2), jobb(meddoDb + 2);
  for (int g = 0; g < meddoDb; ++g) bal[g] = jobb[g] = {0};
  bal[meddoDb] = {0};
  jobb[meddoDb] = {1};
  bal[meddoDb + 1] = {0};
  jobb[meddoDb + 1] = {0};  // added later
  Szabalyok sz;
  sz.nevDb = 2;
  auto epit = [&](const std::vector<std::vector<std::int32_t>>& listak, std::size_t db) {
    return Szomszedsag<std::int32_t>::Epit(db, [&](auto tesz) {
      for (std::size_t g = 0; g < db; ++g) {
        for (std::int32_t a : listak[g]) tesz(g, a);
      }
    });
  };
  sz.bal = epit(bal, meddoDb + 1);
  sz.jobb = epit(jobb, meddoDb + 1);
  Lezaro lezaro(sz);
  for (int kor = 0; kor < 100; ++kor) {
    if (kor == 50) {
      sz.bal.Hozzafuz(bal[meddoDb + 1].data(), bal[meddoDb + 1].data() + 1);
      sz.jobb.Hozzafuz(jobb[meddoDb + 1].data(), jobb[meddoDb + 1].data() + 1);
      lezaro.UjCsoport();
    }
    lezaro.Kezd();
    lezaro.Tesz(0);
    lezaro.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
    ASSERT_TRUE(lezaro.Benne(1)) << "closure " << kor;
  }
  // One group woken per closure: 0 -> 1.
  EXPECT_LE(lezaro.Ebresztes(), 100u);
}

// Over the tree of left sides a closure meets only the left sides whose
// first names it holds: many groups {0, 1, x} and {1, x, y}, and closures
// that hold every x and y but not 0 look at none of the first and only the
// children of 1 among the second; a closure that brings in 0 and 1 then
// fires them all. The watches would wake every group each time.
TEST(LezaroTest, TreeMeetsOnlyThePrefixesHeld) {
  constexpr int kDb = 200;
  std::vector<std::vector<std::int32_t>> bal, jobb;
  for (int x = 0; x < kDb; ++x) {
    bal.push_back({0, 1, 2 + x});
    jobb.push_back({2 + kDb + x});
  }
  for (int x = 0; x + 1 < kDb; ++x) {
    bal.push_back({1, 2 + x, 3 + x});
    jobb.push_back({2 + 2 * kDb});
  }
  Szabalyok sz;
  sz.nevDb = 3 + 2 * kDb;
  auto epit = [](const std::vector<std::vector<std::int32_t>>& listak) {
    return Szomszedsag<std::int32_t>::Epit(listak.size(), [&](auto tesz) {
      for (std::size_t g = 0; g < listak.size(); ++g) {
        for (std::int32_t a : listak[g]) tesz(g, a);
      }
    });
  };
  sz.bal = epit(bal);
  sz.jobb = epit(jobb);
  Lezaro lezaro(sz);
  lezaro.Fa();
  const auto fut = [&lezaro](const std::vector<std::int32_t>& kezdo) {
    lezaro.Kezd();
    for (std::int32_t a : kezdo) lezaro.Tesz(a);
    lezaro.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
  };
  std::vector<std::int32_t> xek(kDb);
  std::iota(xek.begin(), xek.end(), 2);
  for (int kor = 0; kor < 10; ++kor) fut(xek);
  // Nothing follows without 1; the tree's root has no node for any x.
  EXPECT_EQ(lezaro.Ebresztes(), 0u);
  EXPECT_FALSE(lezaro.Benne(2 + 2 * kDb));
  xek.push_back(1);
  fut(xek);
  // 1 alone, then its children and each group read on once.
  EXPECT_LE(lezaro.Ebresztes(), 1u + 3 * kDb);
  EXPECT_TRUE(lezaro.Benne(2 + 2 * kDb));
  EXPECT_FALSE(lezaro.Benne(2 + kDb));
  xek.push_back(0);
  fut(xek);
  for (int x = 0; x < kDb; ++x) EXPECT_TRUE(lezaro.Benne(2 + kDb + x)) << "x " << x;
}

// A node with more children than the tree allows (a name on every left
// side, first in the order) sends the closures back to the watches: a
// closure from that name alone then wakes nothing, where the tree would
// look over every child each time.
TEST(LezaroTest, WideNodeGoesBackToTheWatches) {
  constexpr int kDb = static_cast<int>(Lezaro::kFaGyerek) + 1;
  Szabalyok sz;
  sz.nevDb = 2 + kDb;
  sz.bal = Szomszedsag<std::int32_t>::Epit(kDb, [](auto tesz) {
    for (int x = 0; x < kDb; ++x) {
      tesz(static_cast<std::size_t>(x), 0);
      tesz(static_cast<std::size_t>(x), 2 + x);
    }
  });
  sz.jobb = Szomszedsag<std::int32_t>::Epit(kDb, [](auto tesz) {
    for (int x = 0; x < kDb; ++x) tesz(static_cast<std::size_t>(x), 1);
  });
  Lezaro lezaro(sz);
  lezaro.Fa();
  for (int kor = 0; kor < 10; ++kor) {
    lezaro.Kezd();
    lezaro.Tesz(0);
    lezaro.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
    EXPECT_FALSE(lezaro.Benne(1)) << "closure " << kor;
  }
  EXPECT_EQ(lezaro.Ebresztes(), 0u);
  lezaro.Kezd();
  lezaro.Tesz(0);
  lezaro.Tesz(2 + kDb / 2);
  lezaro.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
  EXPECT_TRUE(lezaro.Benne(1));
}

TEST(LezaroTest, AgreesWithTheSlowClosure) {
  std::mt19937 gen(17);
  for (int kor = 0; kor < 2000; ++kor) {
    const int nevDb = 3 + static_cast<int>(gen() % 12);
    Szabalyok sz = VeletlenSzabalyok(gen, nevDb, 1 + static_cast<int>(gen() % 20));
    Lezaro lezaro(sz, 3, kor % 4 < 2 ? 0 : 1 << 16);
    // Over the tree of left sides on some rounds; a base then takes the
    // closure back to the watches.
    if (kor % 8 >= 4) lezaro.Fa();
    std::vector<bool> alap, kivalto;
    const bool alappal = kor % 2 == 1;
    if (alappal) {
      LassuAlap(sz, nevDb, static_cast<std::int32_t>(gen() % nevDb), alap, kivalto, lezaro);
    }
    for (int zar = 0; zar < 40; ++zar) {
      if (zar % 7 == 6) {
        // A rule added between closures, as the engine adds what it learns;
        // with a base, only one under which the base stays closed.
        const Szabalyok uj = VeletlenSzabalyok(gen, nevDb, 1);
        bool zart = true;
        if (alappal) {
          bool balBenn = true;
          for (std::int32_t a : uj.bal[0]) balBenn = balBenn && alap[a];
          for (std::int32_t b : uj.jobb[0]) zart = zart && (!balBenn || alap[b]);
        }
        if (zart && !uj.bal[0].empty()) {
          sz.bal.Hozzafuz(uj.bal[0].begin(), uj.bal[0].end());
          sz.jobb.Hozzafuz(uj.jobb[0].begin(), uj.jobb[0].end());
          lezaro.UjCsoport();
        }
      }
      if (zar % 5 == 4) {
        // A closure left after its first derived name, in the middle of a
        // list; the next one starts afresh.
        lezaro.Kezd();
        lezaro.Tesz(static_cast<std::int32_t>(gen() % nevDb));
        lezaro.Fut([](std::size_t) { return true; },
                   [](std::int32_t, std::size_t) { return true; });
      }
      std::vector<bool> kezdo(nevDb, false);
      lezaro.Kezd();
      for (int i = static_cast<int>(gen() % 3); i > 0; --i) {
        const auto a = static_cast<std::int32_t>(gen() % nevDb);
        kezdo[a] = true;
        lezaro.Tesz(a);
      }
      // Stops after each name it derives on odd closures, then goes on.
      const bool megall = zar % 2 == 1;
      while (lezaro.Fut([](std::size_t) { return true; },
                        [megall](std::int32_t, std::size_t) { return megall; })) {
      }
      const std::vector<bool> vart = Lassan(sz, kezdo);
      for (std::int32_t a = 0; a < nevDb; ++a) {
        ASSERT_EQ(lezaro.Benne(a), vart[a])
            << "round " << kor << " closure " << zar << " name " << a;
      }
      std::vector<bool> tagok(nevDb, false);
      for (std::int32_t a : lezaro.Tagok()) tagok[a] = true;
      for (std::int32_t a = 0; a < nevDb; ++a) {
        const bool varhato = vart[a] && !(lezaro.AlapBent() && alap[a] && !tagok[a]);
        EXPECT_EQ(tagok[a], varhato) << "round " << kor << " closure " << zar << " name " << a;
      }
    }
  }
}

// Ranks for the cut the slow way: parts of the graph name -> right-side
// name numbered sinks first (adjacency.h), and per name the lowest rank of
// a name it reaches, found by a walk from each name.
struct Rangok {
  std::vector<std::uint32_t> rang, alja;
};
Rangok LassanRangsoroz(const Szabalyok& sz) {
  const std::size_t n = sz.nevDb;
  std::vector<std::vector<std::uint32_t>> el(n);
  for (std::size_t g = 0; g < sz.bal.Meret(); ++g) {
    for (std::int32_t a : sz.bal[g]) {
      for (std::int32_t b : sz.jobb[g]) el[a].push_back(static_cast<std::uint32_t>(b));
    }
  }
  Rangok r;
  r.rang = Komponensek(
      n, [&](std::uint32_t v) { return el[v].size(); },
      [&](std::uint32_t v, std::size_t i) { return el[v][i]; });
  for (std::size_t a = 0; a < n; ++a) {
    std::vector<bool> latott(n, false);
    std::vector<std::uint32_t> sor(1, static_cast<std::uint32_t>(a));
    latott[a] = true;
    std::uint32_t legalabb = r.rang[a];
    for (std::size_t i = 0; i < sor.size(); ++i) {
      legalabb = std::min(legalabb, r.rang[sor[i]]);
      for (std::uint32_t b : el[sor[i]]) {
        if (!latott[b]) {
          latott[b] = true;
          sor.push_back(b);
        }
      }
    }
    r.alja.push_back(legalabb);
  }
  return r;
}

// A cut at the lowest and highest rank of some names sought: the closure
// under it holds every name of the whole closure ranked within the cut, and
// no name outside the whole closure; loosened, it goes on to the whole
// closure. Fixed cases (a chain that need not be walked past the name
// sought, a branch that leads nowhere sought) check that the cut holds
// names back, random ones that it keeps what it must, with runs stopped
// after every name, a base, and the cut given before or after the start.
TEST(LezaroTest, CutKeepsWhatLeadsToTheNamesSought) {
  struct Eset {
    std::vector<std::vector<std::int32_t>> bal, jobb;
    int nevDb;
    std::vector<std::int32_t> kezdo, keresett;
    std::size_t ebresztesLegfeljebb;  // woken entries under the cut
  };
  const Eset esetek[] = {
      // 0 -> 1 -> 2 -> 3 -> 4, seeking 1: the names past it are not woken
      // (4 entries uncut).
      {{{0}, {1}, {2}, {3}}, {{1}, {2}, {3}, {4}}, 5, {0}, {1}, 2},
      // 0 -> 1, 0 -> 2 -> 3 -> 4, seeking 1: the branch through 2 leads to
      // nothing sought (4 uncut).
      {{{0}, {0}, {2}, {3}}, {{1}, {2}, {3}, {4}}, 5, {0}, {1}, 2},
      // 0 -> 1, 0 -> 2, 1,2 -> 3, 0 -> 5 -> 6, seeking 3: both names of the
      // left side are woken, 5 is not (6 uncut).
      {{{0}, {0}, {1, 2}, {0}, {5}}, {{1}, {2}, {3}, {5}, {6}}, 7, {0}, {3}, 5},
  };
  for (std::size_t e = 0; e < std::size(esetek); ++e) {
    const Eset& eset = esetek[e];
    Szabalyok sz;
    sz.nevDb = static_cast<std::size_t>(eset.nevDb);
    auto epit = [](const std::vector<std::vector<std::int32_t>>& listak) {
      return Szomszedsag<std::int32_t>::Epit(listak.size(), [&](auto tesz) {
        for (std::size_t g = 0; g < listak.size(); ++g) {
          for (std::int32_t a : listak[g]) tesz(g, a);
        }
      });
    };
    sz.bal = epit(eset.bal);
    sz.jobb = epit(eset.jobb);
    const Rangok r = LassanRangsoroz(sz);
    Lezaro lezaro(sz);
    lezaro.Rangsor(&r.rang, &r.alja);
    lezaro.Kezd();
    std::uint32_t also = UINT32_MAX, felso = 0;
    for (std::int32_t b : eset.keresett) {
      also = std::min(also, r.rang[b]);
      felso = std::max(felso, r.rang[b]);
    }
    lezaro.Vag(also, felso);
    for (std::int32_t a : eset.kezdo) lezaro.Tesz(a);
    lezaro.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
    for (std::int32_t b : eset.keresett)
      EXPECT_TRUE(lezaro.Benne(b)) << "case " << e << " name " << b;
    EXPECT_LE(lezaro.Ebresztes(), eset.ebresztesLegfeljebb) << "case " << e;
    // Loosened, the same closure goes on to the end.
    lezaro.Vag(0, UINT32_MAX);
    lezaro.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
    std::vector<bool> kezdo(sz.nevDb, false);
    for (std::int32_t a : eset.kezdo) kezdo[a] = true;
    const std::vector<bool> vart = Lassan(sz, kezdo);
    for (std::int32_t a = 0; a < eset.nevDb; ++a) {
      EXPECT_EQ(lezaro.Benne(a), vart[a]) << "case " << e << " name " << a;
    }
  }

  std::mt19937 gen(29);
  for (int kor = 0; kor < 1500; ++kor) {
    const int nevDb = 3 + static_cast<int>(gen() % 12);
    Szabalyok sz = VeletlenSzabalyok(gen, nevDb, 1 + static_cast<int>(gen() % 20));
    const Rangok r = LassanRangsoroz(sz);
    Lezaro lezaro(sz, 3, kor % 4 < 2 ? 0 : 1 << 16);
    if (kor % 8 >= 4) lezaro.Fa();
    lezaro.Rangsor(&r.rang, kor % 3 == 0 ? nullptr : &r.alja);
    std::vector<bool> alap, kivalto;
    if (kor % 2 == 1) {
      LassuAlap(sz, nevDb, static_cast<std::int32_t>(gen() % nevDb), alap, kivalto, lezaro);
    }
    for (int zar = 0; zar < 20; ++zar) {
      std::vector<bool> kezdo(nevDb, false);
      std::vector<std::int32_t> kezdoNevek;
      for (int i = 1 + static_cast<int>(gen() % 2); i > 0; --i) {
        kezdoNevek.push_back(static_cast<std::int32_t>(gen() % nevDb));
      }
      std::uint32_t also = UINT32_MAX, felso = 0;
      for (int i = 1 + static_cast<int>(gen() % 2); i > 0; --i) {
        const std::uint32_t p = r.rang[gen() % nevDb];
        also = std::min(also, p);
        felso = std::max(felso, p);
      }
      lezaro.Kezd();
      const bool elobb = zar % 2 == 0;
      if (elobb) lezaro.Vag(also, felso);
      for (std::int32_t a : kezdoNevek) {
        kezdo[a] = true;
        lezaro.Tesz(a);
      }
      if (!elobb) lezaro.Vag(also, felso);
      const bool megall = zar % 3 == 1;
      while (lezaro.Fut([](std::size_t) { return true; },
                        [megall](std::int32_t, std::size_t) { return megall; })) {
      }
      const std::vector<bool> vart = Lassan(sz, kezdo);
      for (std::int32_t a = 0; a < nevDb; ++a) {
        if (lezaro.Benne(a)) {
          ASSERT_TRUE(vart[a]) << "round " << kor << " closure " << zar << " name " << a;
        } else if (r.rang[a] >= also && r.rang[a] <= felso) {
          ASSERT_FALSE(vart[a]) << "round " << kor << " closure " << zar << " name " << a
                                << " (ranked within the cut)";
        }
      }
      lezaro.Vag(0, UINT32_MAX);
      while (lezaro.Fut([](std::size_t) { return true; },
                        [megall](std::int32_t, std::size_t) { return megall; })) {
      }
      for (std::int32_t a = 0; a < nevDb; ++a) {
        ASSERT_EQ(lezaro.Benne(a), vart[a])
            << "round " << kor << " closure " << zar << " name " << a << " (loosened)";
      }
    }
  }
}

}  // namespace
