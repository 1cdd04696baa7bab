#include "adjacency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testing.h"

namespace {

TEST(SzomszedsagTest, ListsKeepTheOrderOfThePairs) {
  const std::vector<std::pair<std::size_t, int>> parok = {{2, 7}, {0, 1}, {2, 5}, {0, 3}, {2, 7}};
  const auto sz = Szomszedsag<int>::Epit(4, [&](auto tesz) {
    for (const auto& [k, v] : parok) tesz(k, v);
  });
  ASSERT_EQ(sz.Meret(), 4u);
  EXPECT_EQ(std::vector<int>(sz[0].begin(), sz[0].end()), (std::vector<int>{1, 3}));
  EXPECT_TRUE(sz[1].empty());
  EXPECT_EQ(std::vector<int>(sz[2].begin(), sz[2].end()), (std::vector<int>{7, 5, 7}));
  EXPECT_TRUE(sz[3].empty());
  // Positions run across the keys, and each knows its key.
  EXPECT_EQ(sz.Osszes(), 5u);
  for (std::size_t k = 0; k < sz.Meret(); ++k) {
    for (std::size_t i = 0; i < sz.Db(k); ++i) {
      EXPECT_EQ(sz.Kulcsa(sz.Eleje(k) + i), k);
      EXPECT_EQ(sz.Tag(sz.Eleje(k) + i), sz[k][i]);
    }
  }
}

// The components against the definition: two nodes share one exactly when
// each reaches the other, and every edge leads to the same or a smaller
// component number.
TEST(KomponensekTest, AgreesWithReachability) {
  std::mt19937 gen(3);
  for (int kor = 0; kor < 300; ++kor) {
    const std::size_t n = 1 + gen() % 12;
    std::vector<std::vector<std::uint32_t>> el(n);
    for (std::size_t i = gen() % (3 * n); i > 0; --i) el[gen() % n].push_back(gen() % n);
    const std::vector<std::uint32_t> resz = Komponensek(
        n, [&](std::uint32_t v) { return el[v].size(); },
        [&](std::uint32_t v, std::size_t i) { return el[v][i]; });
    std::vector<std::vector<bool>> eler(n, std::vector<bool>(n, false));
    for (std::size_t a = 0; a < n; ++a) {
      std::vector<std::size_t> sor{a};
      eler[a][a] = true;
      for (std::size_t f = 0; f < sor.size(); ++f) {
        for (std::uint32_t b : el[sor[f]]) {
          if (!eler[a][b]) eler[a][b] = true, sor.push_back(b);
        }
      }
    }
    for (std::size_t a = 0; a < n; ++a) {
      for (std::uint32_t b : el[a]) ASSERT_GE(resz[a], resz[b]) << "round " << kor;
      for (std::size_t b = 0; b < n; ++b) {
        ASSERT_EQ(resz[a] == resz[b], eler[a][b] && eler[b][a]) << "round " << kor;
      }
    }
  }
}

// The numbers themselves, not only the parts: the engine's order of left
// sides and its stations follow them, so they must be those of Tarjan's
// search as published (the testing library's recursive one), whatever the
// search keeps per node. Shapes where a part's numbers are lowered through
// nodes of other parts, where a finished part is met again, and where a part
// closes under another still open.
TEST(KomponensekTest, NumberedAsTheSearchCompletesThem) {
  struct Eset {
    const char* nev;
    std::size_t n;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> elek;
  };
  const Eset esetek[] = {
      {"no edges", 4, {}},
      {"self loop", 3, {{1, 1}}},
      {"path backwards", 4, {{3, 2}, {2, 1}, {1, 0}}},
      {"path forwards", 4, {{0, 1}, {1, 2}, {2, 3}}},
      {"ring", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
      {"two rings, one edge", 6, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 3}}},
      {"finished ring met again", 5, {{0, 1}, {1, 0}, {2, 0}, {2, 3}, {3, 2}, {3, 1}, {4, 2}}},
      {"ring closing inside a ring",
       6,
       {{0, 1}, {1, 2}, {2, 1}, {2, 3}, {3, 0}, {3, 4}, {4, 5}, {5, 4}}},
      {"diamond", 4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}},
      // Three parts of two finished, then a node reached late with an edge
      // into one of them: its visit number must stay below their numbers.
      {"late edge into a finished part",
       8,
       {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 7}, {7, 4}}},
      {"back edge to the root, then a sink", 5, {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 4}}},
      {"cross edges into an open part",
       6,
       {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 3}}},
  };
  auto ellenoriz = [](const std::string& nev, const std::vector<std::vector<std::uint32_t>>& el) {
    const std::vector<std::uint32_t> resz = Komponensek(
        el.size(), [&](std::uint32_t v) { return el[v].size(); },
        [&](std::uint32_t v, std::size_t i) { return el[v][i]; });
    EXPECT_EQ(resz, KomponensekRekurzivan(el)) << nev;
  };
  for (const Eset& e : esetek) {
    std::vector<std::vector<std::uint32_t>> el(e.n);
    for (const auto& [u, v] : e.elek) el[u].push_back(v);
    ellenoriz(e.nev, el);
  }
  std::mt19937 gen(17);
  for (int kor = 0; kor < 500; ++kor) {
    const std::size_t n = 1 + gen() % (kor % 2 == 0 ? 14 : 60);
    std::vector<std::vector<std::uint32_t>> el(n);
    for (std::size_t i = gen() % (2 * n); i > 0; --i) el[gen() % n].push_back(gen() % n);
    ellenoriz("random round " + std::to_string(kor), el);
  }
}

// Bejar against a search written out: from every start set of a few random
// graphs, the marks are exactly the nodes reached, each once in `sor`.
TEST(BejarTest, MarksWhatTheStartReaches) {
  std::mt19937 gen(5);
  for (int kor = 0; kor < 200; ++kor) {
    const std::size_t n = 1 + gen() % 15;
    std::vector<std::pair<std::size_t, std::int32_t>> elek;
    for (std::size_t i = gen() % (2 * n); i > 0; --i) {
      elek.emplace_back(gen() % n, static_cast<std::int32_t>(gen() % n));
    }
    const auto el = Szomszedsag<std::int32_t>::Epit(n, [&](auto tesz) {
      for (const auto& [u, v] : elek) tesz(u, v);
    });
    std::vector<bool> jelolt(n, false);
    std::vector<std::int32_t> sor;
    for (std::size_t a = 0; a < n; ++a) {
      if (gen() % 4 == 0) jelolt[a] = true, sor.push_back(static_cast<std::int32_t>(a));
    }
    std::vector<bool> vart = jelolt;
    for (bool valtozott = true; valtozott;) {
      valtozott = false;
      for (const auto& [u, v] : elek) {
        if (vart[u] && !vart[static_cast<std::size_t>(v)])
          vart[static_cast<std::size_t>(v)] = valtozott = true;
      }
    }
    Bejar(el, jelolt, sor);
    ASSERT_EQ(jelolt, vart) << "round " << kor;
    ASSERT_EQ(sor.size(), static_cast<std::size_t>(std::count(vart.begin(), vart.end(), true)))
        << "round " << kor;
  }
}

// A path of a million nodes: no recursion on the graph's depth.
TEST(KomponensekTest, LongPath) {
  const std::size_t n = 1000000;
  const std::vector<std::uint32_t> resz = Komponensek(
      n, [n](std::uint32_t v) { return v + 1 < n ? 1u : 0u; },
      [](std::uint32_t v, std::size_t) { return v + 1; });
  EXPECT_EQ(resz[n - 1], 0u);
  EXPECT_EQ(resz[0], n - 1);
}

}  // namespace
