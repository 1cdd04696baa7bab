#include "elotagfa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Reads every group's left side back off the tree: the names on the path
// to the node where it ends, or to its tail and then the rest of its own.
std::vector<std::vector<std::int32_t>> Visszaolvas(const Elotagfa& fa,
                                                   const Szomszedsag<std::int32_t>& bal,
                                                   std::size_t nevDb) {
  std::vector<std::vector<std::int32_t>> ki(bal.Meret());
  std::vector<std::int32_t> ut;
  auto bejar = [&](auto& onmaga, std::uint32_t c) -> void {
    ut.push_back(fa[c].nev);
    EXPECT_EQ(fa[c].melyseg + 1, ut.size()) << "node " << c;
    for (std::uint32_t g = fa[c].csoportok; g != Elotagfa::kNincs; g = fa.KovetkezoCsoport(g)) {
      ki[g] = ut;
    }
    if (fa[c].farok != Elotagfa::kNincs) {
      const Szelet<std::int32_t> l = bal[fa[c].farok];
      ki[fa[c].farok] = ut;
      ki[fa[c].farok].insert(ki[fa[c].farok].end(), l.begin() + fa[c].melyseg + 1, l.end());
    }
    for (std::uint32_t d = fa[c].elsoGyerek; d != Elotagfa::kNincs; d = fa[d].testver) {
      onmaga(onmaga, d);
    }
    ut.pop_back();
  };
  for (std::size_t a = 0; a < nevDb; ++a) {
    if (fa.Gyoker(static_cast<std::int32_t>(a)) != Elotagfa::kNincs) {
      bejar(bejar, fa.Gyoker(static_cast<std::int32_t>(a)));
    }
  }
  return ki;
}

// Left sides sharing prefixes, equal ones, and one a prefix of another, in
// every order: each reads back as it went in, and the tree holds one node
// per distinct prefix built at most.
TEST(ElotagfaTest, GivesBackEveryLeftSide) {
  struct Eset {
    std::vector<std::vector<std::int32_t>> bal;
    std::size_t csucsLegfeljebb;
  };
  const Eset esetek[] = {
      {{{0, 1, 2}}, 1},
      {{{0, 1, 2}, {0, 1, 3}}, 4},
      {{{0, 1, 2}, {0, 1, 2}}, 3},
      {{{0, 1}, {0, 1, 2}, {0}}, 3},
      {{{0, 2, 4}, {1, 2}, {0, 3}, {0, 2, 5}, {0, 2}}, 6},
  };
  for (std::size_t e = 0; e < std::size(esetek); ++e) {
    std::vector<std::vector<std::int32_t>> listak = esetek[e].bal;
    std::sort(listak.begin(), listak.end());
    do {
      const auto bal = Szomszedsag<std::int32_t>::Epit(listak.size(), [&](auto tesz) {
        for (std::size_t g = 0; g < listak.size(); ++g) {
          for (std::int32_t a : listak[g]) tesz(g, a);
        }
      });
      Elotagfa fa(6);
      for (std::uint32_t g = 0; g < bal.Meret(); ++g) fa.Betesz(bal, g);
      EXPECT_EQ(Visszaolvas(fa, bal, 6), listak) << "case " << e;
      EXPECT_LE(fa.Meret(), esetek[e].csucsLegfeljebb) << "case " << e;
    } while (std::next_permutation(listak.begin(), listak.end()));
  }

  std::mt19937 gen(5);
  for (int kor = 0; kor < 300; ++kor) {
    const std::size_t nevDb = 2 + gen() % 8;
    std::vector<std::vector<std::int32_t>> listak(1 + gen() % 30);
    for (auto& l : listak) {
      for (std::size_t a = 0; a < nevDb; ++a) {
        if (gen() % 2 == 0) l.push_back(static_cast<std::int32_t>(a));
      }
      if (l.empty()) l.push_back(static_cast<std::int32_t>(gen() % nevDb));
    }
    // Every other round in the order of the left sides, told so.
    const bool sorrendben = kor % 2 == 0;
    if (sorrendben) std::sort(listak.begin(), listak.end());
    const auto bal = Szomszedsag<std::int32_t>::Epit(listak.size(), [&](auto tesz) {
      for (std::size_t g = 0; g < listak.size(); ++g) {
        for (std::int32_t a : listak[g]) tesz(g, a);
      }
    });
    Elotagfa fa(nevDb);
    for (std::uint32_t g = 0; g < bal.Meret(); ++g) fa.Betesz(bal, g, sorrendben);
    std::size_t legtobb = 0;
    for (std::uint32_t c = 0; c < fa.Meret(); ++c) {
      std::size_t db = 0;
      for (std::uint32_t d = fa[c].elsoGyerek; d != Elotagfa::kNincs; d = fa[d].testver) ++db;
      legtobb = std::max(legtobb, db);
    }
    if (kor % 4 < 2) {
      fa.Rendez();
      EXPECT_EQ(fa.LegtobbGyerek(), legtobb) << "round " << kor;
    } else if (!sorrendben) {
      EXPECT_EQ(fa.LegtobbGyerek(), legtobb) << "round " << kor;
    }
    ASSERT_EQ(Visszaolvas(fa, bal, nevDb), listak) << "round " << kor;
  }
}

}  // namespace
