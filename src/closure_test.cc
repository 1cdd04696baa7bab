#include "closure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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
  for (bool valtozott = true; valtozott;) {
    valtozott = false;
    for (std::size_t g = 0; g < sz.bal.Meret(); ++g) {
      bool mind = true;
      for (std::int32_t a : sz.bal[g]) mind = mind && z[static_cast<std::size_t>(a)];
      if (!mind) continue;
      for (std::int32_t b : sz.jobb[g]) {
        if (!z[static_cast<std::size_t>(b)]) z[static_cast<std::size_t>(b)] = valtozott = true;
      }
    }
  }
  return z;
}

// One Lezaro answers many closures in a row, with its epochs running out
// every few closures: each must equal the slow closure, whatever earlier closures left in
// the watches, also when a run is stopped after every name and resumed, and
// also with a base (the closure of one name, brought in by every name from
// which that name follows through one-name left sides), with rules added
// between closures, with closures left unfinished midway, and with the
// waiting lists packed and rebuilt as often as they can be.
TEST(LezaroTest, AgreesWithTheSlowClosure) {
  std::mt19937 gen(17);
  for (int kor = 0; kor < 2000; ++kor) {
    const int nevDb = 3 + static_cast<int>(gen() % 12);
    Szabalyok sz = VeletlenSzabalyok(gen, nevDb, 1 + static_cast<int>(gen() % 20));
    Lezaro lezaro(sz, 3, kor % 4 < 2 ? 0 : 1 << 16);
    std::vector<bool> alap, kivalto;
    const bool alappal = kor % 2 == 1;
    if (alappal) {
      const auto k = static_cast<std::int32_t>(gen() % nevDb);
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

}  // namespace
