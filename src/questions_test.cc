#include "questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "decomposition.h"
#include "halmaz.h"
#include "model.h"
#include "parse.h"
#include "testing.h"

namespace {

void Olvas(const std::vector<std::string>& sorok, Felbontas& f) {
  for (const std::string& sor : sorok) f.Hozzaad(sor);
}

// The groups as "left side:questions" and the classes as their names, each
// list in the order the engine numbers them.
std::string Csoportok(const Felbontas& f, const Kerdesek& k) {
  std::string s;
  for (std::size_t g = 0; g < k.szabalyok.bal.Meret(); ++g) {
    s +=
        (s.empty() ? "" : " ") + Nevei(f, k.szabalyok.bal[g]) + ":" + Nevei(f, k.szabalyok.jobb[g]);
  }
  return s;
}
std::string Osztalyok(const Felbontas& f, const Kerdesek& k) {
  std::string s;
  for (std::size_t c = 0; c < k.osztalyTagjai.Meret(); ++c) {
    s += (c == 0 ? "" : "|") + Nevei(f, k.osztalyTagjai[c]);
  }
  return s;
}

TEST(KerdezTest, Table) {
  struct Eset {
    std::vector<std::string> sorok;
    std::string csoportok;
    std::string osztalyok;
  };
  const Eset esetek[] = {
      // Equal left sides are one group; its questions are the names outside
      // the left side of all its dependencies, each once, ascending.
      {{"A,B", "A->B", "A->C,B", "B->A", "A,B->A"}, "A:B,C B:A A,B:", "A,B|C"},
      {{"A,B,C", "A,B->A,C", "B,A->C"}, "A,B:C", "A|B|C"},
      // A ring round schemes of two names is one class.
      {{"A,B", "B,C", "C,D", "A->B", "B->C", "C->D", "D->A"}, "A:B B:C C:D D:A", "A,B,C,D"},
      // Names that reach each other but share no scheme stay apart, and so
      // do names of one scheme of which only one reaches the other.
      {{"A,X", "B,Y", "A->B", "B->A"}, "A:B B:A", "A|X|B|Y"},
      {{"A,B", "A->B"}, "A:B", "A|B"},
      // Two-name left sides join nothing.
      {{"A,B,C", "A,C->B", "B->A", "B->C"}, "A,C:B B:A,C", "A|B|C"},
      // Classes are numbered by their first name, whichever name the joins
      // of the schemes start from: A and C are one class, B another.
      {{"A,B,C", "A->C", "C->A"}, "A:C C:A", "A,C|B"},
      // No name gives another alone: every name its own class, as numbered.
      {{"B,A,C"}, "", "B|A|C"},
      {{"A,B,C", "A,B->C", "C,B->A"}, "A,B:C B,C:A", "A|B|C"},
      // Roots reached through lower names: D's class through C and B to A.
      {{"A,B", "B,C", "C,D", "D->C", "C->D", "C->B", "B->C", "B->A", "A->B"},
       "D:C C:B,D B:A,C A:B",
       "A,B,C,D"},
      {{"C,D", "A,B", "B,C", "C->D", "D->A", "A->B", "B->C", "E->A"},
       "C:D D:A A:B B:C E:A",
       "C,D,A,B|E"},
  };
  for (const Eset& e : esetek) {
    Felbontas f;
    Olvas(e.sorok, f);
    const Kerdesek k = Kerdez(f);
    EXPECT_EQ(Csoportok(f, k), e.csoportok) << ::testing::PrintToString(e.sorok);
    EXPECT_EQ(Osztalyok(f, k), e.osztalyok) << ::testing::PrintToString(e.sorok);
    ASSERT_EQ(k.fuggCsoportja.size(), f.FuggosegDb());
    for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
      EXPECT_EQ(Nevei(f, k.szabalyok.bal[k.fuggCsoportja[d]]), Nevei(f, f.Bal(d)));
    }
  }
}

// Random inputs of few names, with rings and shared schemes so that classes
// join across schemes in every order. The classes must be exactly the
// joins of "share a scheme and reach each other through one-name left
// sides", numbered by their first name, and the rules over classes must be
// the rules over names mapped entry by entry.
TEST(KerdezTest, ClassesAgreeWithTheirDefinition) {
  std::mt19937 gen(5);
  for (int kor = 0; kor < 500; ++kor) {
    const int nevDb = 2 + static_cast<int>(gen() % 10);
    auto nev = [&] { return "N" + std::to_string(gen() % nevDb); };
    std::vector<std::string> sorok;
    for (int i = static_cast<int>(gen() % 6); i >= 0; --i) sorok.push_back(nev() + "," + nev());
    for (int i = static_cast<int>(gen() % 12); i >= 0; --i) {
      sorok.push_back((gen() % 4 == 0 ? nev() + "," : "") + nev() + "->" + nev());
    }
    std::shuffle(sorok.begin(), sorok.end(), gen);
    Felbontas f;
    Olvas(sorok, f);
    const Kerdesek k = Kerdez(f);
    const std::size_t n = f.Nevek().Meret();
    // Reachability through one-name left sides, the slow way.
    std::vector<std::vector<bool>> eler(n, std::vector<bool>(n, false));
    for (std::size_t a = 0; a < n; ++a) eler[a][a] = true;
    for (bool valtozott = true; valtozott;) {
      valtozott = false;
      for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
        if (f.Bal(d).size() != 1) continue;
        const auto x = static_cast<std::size_t>(f.Bal(d)[0]);
        for (std::int32_t b : f.Jobb(d)) {
          for (std::size_t a = 0; a < n; ++a) {
            if (eler[a][x] && !eler[a][static_cast<std::size_t>(b)]) {
              eler[a][static_cast<std::size_t>(b)] = valtozott = true;
            }
          }
        }
      }
    }
    // The classes by repeated joining, the slow way.
    std::vector<std::size_t> osztaly(n);
    for (std::size_t a = 0; a < n; ++a) osztaly[a] = a;
    for (bool valtozott = true; valtozott;) {
      valtozott = false;
      for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
        for (std::int32_t x : f.Sema(s)) {
          for (std::int32_t y : f.Sema(s)) {
            const auto a = static_cast<std::size_t>(x), b = static_cast<std::size_t>(y);
            if (!eler[a][b] || !eler[b][a] || osztaly[a] == osztaly[b]) continue;
            const std::size_t regi = std::max(osztaly[a], osztaly[b]);
            const std::size_t uj = std::min(osztaly[a], osztaly[b]);
            for (std::size_t& o : osztaly) {
              if (o == regi) o = uj;
            }
            valtozott = true;
          }
        }
      }
    }
    std::size_t kovetkezo = 0;
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) {
        ASSERT_EQ(k.osztaly[a] == k.osztaly[b], osztaly[a] == osztaly[b])
            << ::testing::PrintToString(sorok) << " names " << a << ", " << b;
      }
      if (osztaly[a] == a) {
        ASSERT_EQ(k.osztaly[a], kovetkezo++) << ::testing::PrintToString(sorok) << " name " << a;
      }
    }
    const Szabalyok& osz = k.osztalySzabalyok;
    ASSERT_EQ(osz.nevDb, kovetkezo);
    ASSERT_EQ(osz.jobb.Osszes(), k.szabalyok.jobb.Osszes());
    for (std::size_t g = 0; g < k.szabalyok.bal.Meret(); ++g) {
      std::vector<std::int32_t> bal;
      for (std::int32_t a : k.szabalyok.bal[g]) {
        bal.push_back(static_cast<std::int32_t>(k.osztaly[a]));
      }
      std::sort(bal.begin(), bal.end());
      bal.erase(std::unique(bal.begin(), bal.end()), bal.end());
      EXPECT_EQ(std::vector<std::int32_t>(osz.bal[g].begin(), osz.bal[g].end()), bal);
      for (std::size_t i = 0; i < k.szabalyok.jobb.Db(g); ++i) {
        EXPECT_EQ(osz.jobb[g][i], static_cast<std::int32_t>(k.osztaly[k.szabalyok.jobb[g][i]]));
      }
    }
  }
}

TEST(TerkepezTest, Table) {
  Felbontas f;
  Olvas({"A,B", "B,C,D", "A->B", "B,C->D", "E->E"}, f);
  const Kerdesek k = Kerdez(f);
  const Sematerkep t = Terkepez(f, k.szabalyok);
  auto szam = [&](const char* nev) { return static_cast<std::size_t>(f.Nevek().Keres(nev)); };
  EXPECT_EQ(std::vector<std::uint32_t>(t.nevSemai[szam("B")].begin(), t.nevSemai[szam("B")].end()),
            (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(t.nevSemai.Db(szam("D")), 1u);
  // E starts only a rule that gives nothing (E->E asks no question).
  const char* const nevek[] = {"A", "B", "C", "D", "E"};
  const bool balon[] = {true, true, true, false, false};
  const bool jobbon[] = {false, true, false, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.balon[szam(nevek[i])], balon[i]) << nevek[i];
    EXPECT_EQ(t.jobbon[szam(nevek[i])], jobbon[i]) << nevek[i];
  }
  EXPECT_EQ(t.semaJobbDb, (std::vector<std::uint32_t>{1, 2}));
}

// Every set that comes in holds a name; one without (only Halmaz lists can
// build it) is refused, not mistaken for a set of names.
TEST(KerdezTest, RefusesSetsWithoutNames) {
  const Felbontas uresBal = Listakbol({NevHalmaz("A,B")}, {Halmaz(), NevHalmaz("B")});
  EXPECT_THROW(Kerdez(uresBal), std::invalid_argument);
  const Felbontas uresJobb = Listakbol({NevHalmaz("A,B")}, {NevHalmaz("A"), Halmaz()});
  EXPECT_THROW(Kerdez(uresJobb), std::invalid_argument);
  const Felbontas uresSema = Listakbol({NevHalmaz("A,B"), Halmaz()}, {});
  const Kerdesek k = Kerdez(uresSema);
  EXPECT_THROW(Terkepez(uresSema, k.szabalyok), std::invalid_argument);
}

// The order: every edge of the graph class -> group (its left side holds the
// class) -> class (of a question) leads to a part of the same or a lower
// number, nodes that reach each other share a part, and the groups come by
// ascending part.
TEST(SorrendTest, SinksFirst) {
  std::mt19937 gen(11);
  for (int kor = 0; kor < 300; ++kor) {
    const int nevDb = 2 + static_cast<int>(gen() % 8);
    auto nev = [&] { return "N" + std::to_string(gen() % nevDb); };
    std::vector<std::string> sorok;
    for (int i = static_cast<int>(gen() % 4); i >= 0; --i) sorok.push_back(nev() + "," + nev());
    for (int i = static_cast<int>(gen() % 10); i >= 0; --i) {
      sorok.push_back((gen() % 3 == 0 ? nev() + "," : "") + nev() + "->" + nev());
    }
    Felbontas f;
    Olvas(sorok, f);
    const Kerdesek k = Kerdez(f);
    Reszek reszek;
    const std::vector<std::uint32_t> sorrend = Sorrend(k, reszek);
    const Szabalyok& osz = k.osztalySzabalyok;
    const std::size_t c = osz.nevDb, csoportDb = osz.bal.Meret();
    ASSERT_EQ(reszek.osztaly.size(), c);
    ASSERT_EQ(reszek.csoport.size(), csoportDb);
    // Nodes 0..c-1 classes, c.. groups; reachability the slow way.
    const std::size_t m = c + csoportDb;
    std::vector<std::vector<bool>> el(m, std::vector<bool>(m, false));
    std::vector<std::uint32_t> resz(reszek.osztaly);
    resz.insert(resz.end(), reszek.csoport.begin(), reszek.csoport.end());
    for (std::size_t g = 0; g < csoportDb; ++g) {
      if (osz.jobb[g].empty()) continue;
      for (std::int32_t a : osz.bal[g]) el[static_cast<std::size_t>(a)][c + g] = true;
      for (std::int32_t b : osz.jobb[g]) el[c + g][static_cast<std::size_t>(b)] = true;
    }
    for (std::size_t u = 0; u < m; ++u) {
      for (std::size_t v = 0; v < m; ++v) {
        if (el[u][v]) {
          EXPECT_LE(resz[v], resz[u]) << ::testing::PrintToString(sorok);
        }
      }
    }
    std::vector<std::vector<bool>> eler = el;
    for (std::size_t w = 0; w < m; ++w) {
      for (std::size_t u = 0; u < m; ++u) {
        for (std::size_t v = 0; v < m; ++v) eler[u][v] = eler[u][v] || (eler[u][w] && eler[w][v]);
      }
    }
    for (std::size_t u = 0; u < m; ++u) {
      for (std::size_t v = u + 1; v < m; ++v) {
        EXPECT_EQ(resz[u] == resz[v], eler[u][v] && eler[v][u])
            << ::testing::PrintToString(sorok) << " nodes " << u << ", " << v;
      }
    }
    std::vector<std::uint32_t> mind(sorrend);
    std::sort(mind.begin(), mind.end());
    for (std::size_t g = 0; g < csoportDb; ++g) ASSERT_EQ(mind[g], g);
    for (std::size_t i = 1; i < sorrend.size(); ++i) {
      EXPECT_LE(reszek.csoport[sorrend[i - 1]], reszek.csoport[sorrend[i]]);
    }
  }
}

// The parts themselves, not only their properties: the order of the left
// sides and the stations follow the numbers, which must be those of the
// search as published (the testing library's) on the graph class -> group
// -> class, whatever Sorrend skips or reuses. Each input is ordered twice
// into the same Reszek, as the engine does on a second Dont.
TEST(SorrendTest, PartsAsTheSearchNumbersThem) {
  const std::vector<std::string> esetek[] = {
      {"A,B,C"},                          // no groups
      {"A,B", "C,D"},                     // no groups, two schemes
      {"A,B", "A->A"},                    // a group asking nothing
      {"A,B", "A->B"},                    // one edge
      {"A,B,C", "A->B", "B->C", "C->A"},  // one class
      {"A,B", "B,C", "A->B", "B->C", "C->A", "D->A"},
      {"A,B", "C,D", "A,C->B", "B->D", "D->A", "E,F"},
      {"A,X", "B,Y", "A->B", "B->A", "X,Y->A"},
  };
  for (const auto& sorok : esetek) {
    Felbontas f;
    Olvas(sorok, f);
    const Kerdesek k = Kerdez(f);
    const Szabalyok& osz = k.osztalySzabalyok;
    const std::size_t c = osz.nevDb, csoportDb = osz.bal.Meret();
    std::vector<std::vector<std::uint32_t>> el(c + csoportDb);
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      if (osz.jobb[g].empty()) continue;
      for (std::int32_t a : osz.bal[g]) el[static_cast<std::size_t>(a)].push_back(c + g);
      for (std::int32_t b : osz.jobb[g]) el[c + g].push_back(static_cast<std::uint32_t>(b));
    }
    const std::vector<std::uint32_t> vart = KomponensekRekurzivan(el);
    Reszek reszek;
    for (int kor = 0; kor < 2; ++kor) {
      const std::vector<std::uint32_t> sorrend = Sorrend(k, reszek);
      EXPECT_EQ(reszek.osztaly, std::vector<std::uint32_t>(vart.begin(), vart.begin() + c))
          << ::testing::PrintToString(sorok) << " round " << kor;
      EXPECT_EQ(reszek.csoport, std::vector<std::uint32_t>(vart.begin() + c, vart.end()))
          << ::testing::PrintToString(sorok) << " round " << kor;
      // Groups by ascending part, equal parts by number.
      std::vector<std::uint32_t> vartSorrend(csoportDb);
      for (std::uint32_t g = 0; g < csoportDb; ++g) vartSorrend[g] = g;
      std::stable_sort(vartSorrend.begin(), vartSorrend.end(),
                       [&](std::uint32_t x, std::uint32_t y) { return vart[c + x] < vart[c + y]; });
      EXPECT_EQ(sorrend, vartSorrend) << ::testing::PrintToString(sorok) << " round " << kor;
    }
  }
}

}  // namespace
