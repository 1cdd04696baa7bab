#include "reached.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "testing.h"

namespace {

using Futam = std::pair<std::uint32_t, std::uint32_t>;

std::vector<Futam> Parok(const std::vector<Elertek::Tartomany>& t) {
  std::vector<Futam> p;
  p.reserve(t.size());
  for (const Elertek::Tartomany& r : t) p.emplace_back(r.also, r.felso);
  std::sort(p.begin(), p.end());
  return p;
}

std::vector<Futam> Parok(Szelet<Elertek::Tartomany> t) {
  return Parok(std::vector<Elertek::Tartomany>(t.begin(), t.end()));
}

// The lengths of the runs, longest first.
std::vector<std::uint32_t> Hosszak(const std::vector<Futam>& futamok) {
  std::vector<std::uint32_t> h;
  h.reserve(futamok.size());
  for (const Futam& f : futamok) h.push_back(f.second - f.first + 1);
  std::sort(h.rbegin(), h.rend());
  return h;
}

std::vector<std::uint64_t> Szavak(const std::vector<bool>& bitek) {
  std::vector<std::uint64_t> w((bitek.size() + 63) / 64, 0);
  for (std::size_t p = 0; p < bitek.size(); ++p) {
    if (bitek[p]) w[p / 64] |= std::uint64_t{1} << (p % 64);
  }
  return w;
}

// Bitsets over positions, their runs read a word at a time: runs across word
// boundaries, words all set, lone bits at either end of a word, and random
// ones. Every run is the slow one's, and of a few only the longest are kept.
TEST(ElertekTest, RunsOfBitsAreTheSlowRuns) {
  struct Eset {
    const char* nev;
    std::size_t hossz;
    std::vector<Futam> futamok;  // set bits
  };
  const Eset esetek[] = {
      {"none", 0, {}},
      {"one word, all set", 64, {{0, 63}}},
      {"two words, all set", 128, {{0, 127}}},
      {"across a boundary", 128, {{63, 64}}},
      {"the last bit of a word", 128, {{63, 63}}},
      {"the first bit of a word", 128, {{64, 64}}},
      {"a word set between clear ones", 192, {{64, 127}}},
      {"set, clear, set", 192, {{0, 63}, {128, 191}}},
      {"ends at a word's end", 192, {{100, 127}, {129, 130}}},
      {"every other bit", 70, {{0, 0}, {2, 2}, {4, 4}, {6, 6}, {62, 62}, {64, 64}, {66, 66}}},
      {"three words, one run", 200, {{1, 190}}},
  };
  std::mt19937 gen(5);
  std::vector<std::vector<bool>> bitsetek;
  std::vector<const char*> nevek;
  for (const Eset& e : esetek) {
    std::vector<bool> b(e.hossz, false);
    for (const Futam& f : e.futamok) {
      for (std::uint32_t p = f.first; p <= f.second; ++p) b[p] = true;
    }
    bitsetek.push_back(b);
    nevek.push_back(e.nev);
  }
  for (int kor = 0; kor < 300; ++kor) {
    std::vector<bool> b(1 + gen() % 300, false);
    // Runs of random lengths, so that some cover whole words.
    for (std::size_t p = 0; p < b.size();) {
      const std::size_t hossz = 1 + gen() % (kor % 3 == 0 ? 150 : 8);
      const bool be = gen() % 2 == 0;
      for (std::size_t i = 0; i < hossz && p < b.size(); ++i, ++p) b[p] = be;
    }
    bitsetek.push_back(b);
    nevek.push_back("random");
  }
  for (std::size_t i = 0; i < bitsetek.size(); ++i) {
    const std::vector<Futam> vart = FutamokLassan(bitsetek[i]);
    const std::vector<std::uint64_t> w = Szavak(bitsetek[i]);
    const Szelet<std::uint64_t> szavak(w.data(), w.size());
    EXPECT_EQ(Parok(Elertek::Bitek(szavak, 1000)), vart) << nevek[i] << " (" << i << ")";
    // Of two, the two longest, each a whole run.
    const std::vector<Futam> ketto = Parok(Elertek::Bitek(szavak, 2));
    std::vector<std::uint32_t> vartHossz = Hosszak(vart);
    vartHossz.resize(std::min<std::size_t>(2, vartHossz.size()));
    EXPECT_EQ(Hosszak(ketto), vartHossz) << nevek[i] << " (" << i << ")";
    for (const Futam& f : ketto) {
      EXPECT_TRUE(std::find(vart.begin(), vart.end(), f) != vart.end())
          << nevek[i] << " (" << i << ") keeps " << f.first << ".." << f.second;
    }
  }
}

// The positions are the classes sorted by part, then by number.
TEST(ElertekTest, PositionsFollowTheParts) {
  const std::vector<std::vector<std::uint32_t>> esetek = {
      {}, {0}, {3, 1, 2, 0}, {1, 1, 0, 0, 1}, {5, 0, 5, 2, 2, 0, 7}};
  for (const std::vector<std::uint32_t>& resz : esetek) {
    const std::vector<std::uint32_t> hely = Helyek(resz);
    ASSERT_EQ(hely.size(), resz.size());
    std::vector<std::uint32_t> sorban(resz.size());
    for (std::uint32_t c = 0; c < resz.size(); ++c) sorban[c] = c;
    std::sort(sorban.begin(), sorban.end(), [&](std::uint32_t c, std::uint32_t d) {
      return std::make_pair(resz[c], c) < std::make_pair(resz[d], d);
    });
    for (std::uint32_t p = 0; p < sorban.size(); ++p) {
      EXPECT_EQ(hely[sorban[p]], p) << ::testing::PrintToString(resz) << " class " << sorban[p];
    }
  }
}

// One save of what a class's closure reached.
struct Mentes {
  std::uint32_t c;
  std::vector<std::int32_t> elert;
  std::vector<Futam> tobbi;
};

// What every class holds, the slow way, without leaving anything out: the
// positions of the classes reached, what each of them holds, the ranges
// given, and what the class held before.
struct Lassu {
  std::vector<std::uint32_t> hely;
  std::vector<std::vector<bool>> tart;  // per class, per position

  explicit Lassu(const std::vector<std::uint32_t>& resz)
      : hely(Helyek(resz)), tart(resz.size(), std::vector<bool>(resz.size(), false)) {}
  void Ment(const Mentes& m) {
    std::vector<bool> uj = tart[m.c];
    for (std::int32_t x : m.elert) {
      uj[hely[static_cast<std::size_t>(x)]] = true;
      for (std::size_t p = 0; p < uj.size(); ++p) {
        if (tart[static_cast<std::size_t>(x)][p]) uj[p] = true;
      }
    }
    for (const Futam& f : m.tobbi) {
      for (std::uint32_t p = f.first; p <= f.second; ++p) uj[p] = true;
    }
    tart[m.c] = uj;
  }
};

void Ment(Elertek& e, const Mentes& m) {
  std::vector<Elertek::Tartomany> tobbi;
  for (const Futam& f : m.tobbi) tobbi.push_back(Elertek::Tartomany{f.first, f.second});
  e.Ment(m.c, Szelet<std::int32_t>(m.elert.data(), m.elert.size()),
         Szelet<Elertek::Tartomany>(tobbi.data(), tobbi.size()));
}

// Saves one after another, and what each class then holds. With room for
// every run, a class holds exactly the slow union; with room for fewer, it
// holds the longest runs of what it was given, and never a position that it
// was not given.
TEST(ElertekTest, KeepsTheLongestOfWhatWasReached) {
  struct Eset {
    const char* nev;
    std::vector<std::uint32_t> resz;
    std::size_t tartomanyDb;
    std::vector<Mentes> mentesek;
    std::uint32_t c;
    std::vector<Futam> vart;  // class c's ranges after the saves
  };
  const Eset esetek[] = {
      // Classes 0..4 in parts 0..4: positions equal the classes.
      {"nothing saved", {0, 1, 2, 3, 4}, 4, {}, 2, {}},
      {"the classes reached",
       {0, 1, 2, 3, 4},
       4,
       {{4, {4, 2, 0}, {}}},
       4,
       {{0, 0}, {2, 2}, {4, 4}}},
      {"neighbours merge", {0, 1, 2, 3, 4}, 4, {{4, {4, 3, 2}, {}}}, 4, {{2, 4}}},
      {"a chain takes in what the next one kept",
       {0, 1, 2, 3, 4},
       4,
       {{1, {1, 0}, {}}, {2, {2, 1}, {}}, {3, {3, 2}, {}}},
       3,
       {{0, 3}}},
      {"ranges given beside",
       {0, 1, 2, 3, 4, 5, 6},
       4,
       {{6, {6}, {{0, 2}, {4, 4}}}},
       6,
       {{0, 2}, {4, 4}, {6, 6}}},
      {"what it held before stays",
       {0, 1, 2, 3, 4},
       4,
       {{4, {4, 0}, {}}, {4, {4, 2}, {}}},
       4,
       {{0, 0}, {2, 2}, {4, 4}}},
      {"only the longest two",
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       2,
       {{8, {8, 7, 5, 3, 2, 1}, {}}},
       8,
       {{1, 3}, {7, 8}}},
      // Parts out of the classes' order: class 0 at position 2, class 2 at 0.
      {"positions by parts", {2, 1, 0}, 4, {{0, {0, 2}, {}}}, 0, {{0, 0}, {2, 2}}},
  };
  for (const Eset& e : esetek) {
    Elertek elertek(e.resz, e.tartomanyDb, 1000);
    for (const Mentes& m : e.mentesek) Ment(elertek, m);
    EXPECT_EQ(Parok(elertek[e.c]), e.vart) << e.nev;
    const std::vector<std::uint32_t> hely = Helyek(e.resz);
    for (std::uint32_t t = 0; t < e.resz.size(); ++t) {
      bool benne = false;
      for (const Futam& f : e.vart) benne = benne || (f.first <= hely[t] && hely[t] <= f.second);
      EXPECT_EQ(elertek.Tartja(e.c, t), benne) << e.nev << " class " << t;
    }
  }

  std::mt19937 gen(17);
  for (int kor = 0; kor < 400; ++kor) {
    const std::size_t n = 1 + gen() % 40;
    std::vector<std::uint32_t> resz(n);
    for (std::uint32_t& p : resz) p = static_cast<std::uint32_t>(gen() % (1 + n / 2));
    const std::size_t tartomanyDb = kor % 2 == 0 ? 255 : 1 + gen() % 3;
    Elertek elertek(resz, tartomanyDb, kor % 5 == 0 ? 8 : 100000);
    Lassu lassu(resz);  // everything given, nothing left out
    for (int lepes = 0; lepes < 30; ++lepes) {
      Mentes m;
      m.c = static_cast<std::uint32_t>(gen() % n);
      m.elert.push_back(static_cast<std::int32_t>(m.c));
      for (std::size_t i = gen() % 6; i > 0; --i) {
        m.elert.push_back(static_cast<std::int32_t>(gen() % n));
      }
      if (gen() % 4 == 0) {
        const auto a = static_cast<std::uint32_t>(gen() % n);
        m.tobbi.emplace_back(a, a + static_cast<std::uint32_t>(gen() % (n - a)));
      }
      Ment(elertek, m);
      lassu.Ment(m);
      const std::vector<Futam> futamok = FutamokLassan(lassu.tart[m.c]);
      const std::vector<Futam> van = Parok(elertek[m.c]);
      if (tartomanyDb == 255 && kor % 5 != 0) {
        ASSERT_EQ(van, futamok) << "round " << kor << " step " << lepes << " class " << m.c;
      }
      ASSERT_LE(van.size(), tartomanyDb);
      for (std::uint32_t t = 0; t < n; ++t) {
        if (elertek.Tartja(m.c, t)) {
          ASSERT_TRUE(lassu.tart[m.c][lassu.hely[t]])
              << "round " << kor << " step " << lepes << ": class " << m.c << " holds " << t;
        }
      }
      for (std::size_t i = 1; i < van.size(); ++i) {
        ASSERT_GT(van[i].first, van[i - 1].second + 1) << "round " << kor << " step " << lepes;
      }
    }
  }
}

}  // namespace
