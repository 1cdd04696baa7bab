// Properties of the verdict on random decompositions, with fixed seeds: the
// verdict is a property of the sets of schemes and dependencies, so the order
// of the lines, the order of the names within a line and repeated lines never
// change it; and a further scheme can only keep dependencies, never lose one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "parse.h"
#include "preserve.h"
#include "testing.h"

namespace {

using Nevsor = std::vector<std::string>;

struct Feladat {
  std::vector<Nevsor> semak;
  std::vector<std::pair<Nevsor, Nevsor>> fuggosegek;
};

std::string Osszefuz(const Nevsor& nevek) {
  std::string s;
  for (std::size_t i = 0; i < nevek.size(); ++i) s += (i > 0 ? "," : "") + nevek[i];
  return s;
}

std::vector<std::string> SemaSorok(const Feladat& f) {
  std::vector<std::string> sorok;
  for (const Nevsor& s : f.semak) sorok.push_back(Osszefuz(s));
  return sorok;
}

std::vector<std::string> FuggosegSorok(const Feladat& f) {
  std::vector<std::string> sorok;
  for (const auto& [bal, jobb] : f.fuggosegek)
    sorok.push_back(Osszefuz(bal) + "->" + Osszefuz(jobb));
  return sorok;
}

// The verdict the tool gives for these lines, in this order.
bool Itel(const std::vector<std::string>& sorok) {
  const Listak b = Beolvas(sorok);
  return Fuggosegorzo(b.semak_, b.fuggosegek_);
}

class Generator {
 public:
  Generator(unsigned mag, int nevek) : gen(mag) {
    // Names with the awkward bytes a user may write: a space, an empty name,
    // bytes above 0x7F.
    const Nevsor kulonos = {"", " A", "\xF5", "a-b", "A\r"};
    for (int i = 0; i < nevek; ++i) {
      abc.push_back(i < static_cast<int>(kulonos.size()) ? kulonos[i] : "N" + std::to_string(i));
    }
  }

  Nevsor Nevek(int legfeljebb) {
    Nevsor s;
    for (int db = 1 + Szam(legfeljebb); db > 0; --db) s.push_back(abc[Szam(abc.size())]);
    return s;
  }

  // Most dependencies are drawn from inside one scheme, `idegen` percent of
  // them from all the names, so that both verdicts come up at every size.
  Feladat Uj(int semak, int fuggosegek, int idegen) {
    Feladat f;
    for (int i = Szam(semak + 1); i > 0; --i) f.semak.push_back(Nevek(5));
    for (int i = 1 + Szam(fuggosegek); i > 0; --i) {
      if (f.semak.empty() || Szam(100) < idegen) {
        f.fuggosegek.emplace_back(Nevek(2), Nevek(2));
        continue;
      }
      const Nevsor& sema = f.semak[Szam(f.semak.size())];
      auto resz = [&] {
        Nevsor s;
        for (int db = 1 + Szam(2); db > 0; --db) s.push_back(sema[Szam(sema.size())]);
        return s;
      };
      f.fuggosegek.emplace_back(resz(), resz());
    }
    return f;
  }

  int Szam(std::size_t n) { return static_cast<int>(gen() % n); }
  template <typename T>
  void Kever(std::vector<T>& v) {
    std::shuffle(v.begin(), v.end(), gen);
  }

 private:
  std::mt19937 gen;
  Nevsor abc;
};

TEST(PropertiesTest, VerdictIgnoresOrderAndRepeats) {
  struct Eset {
    unsigned mag;
    int korok, nevek, semak, fuggosegek, idegen;
  };
  const Eset esetek[] = {
      {1, 1500, 6, 5, 4, 50},
      {2, 1000, 10, 8, 8, 25},
      {3, 150, 40, 25, 60, 3},
  };
  for (const Eset& e : esetek) {
    Generator g(e.mag, e.nevek);
    int orzo = 0;
    for (int kor = 0; kor < e.korok; ++kor) {
      const Feladat f = g.Uj(e.semak, e.fuggosegek, e.idegen);
      std::vector<std::string> sorok = SemaSorok(f), fsorok = FuggosegSorok(f);
      sorok.insert(sorok.end(), fsorok.begin(), fsorok.end());
      const bool vart = Itel(sorok);
      orzo += vart;
      const std::string hol = "seed " + std::to_string(e.mag) + ", round " + std::to_string(kor) +
                              ": " + ::testing::PrintToString(sorok);

      // Scheme lines reordered, then dependency lines reordered.
      std::vector<std::string> semak = SemaSorok(f), fuggosegek = FuggosegSorok(f);
      g.Kever(semak);
      std::vector<std::string> valtozat = semak;
      valtozat.insert(valtozat.end(), fsorok.begin(), fsorok.end());
      ASSERT_EQ(Itel(valtozat), vart) << "schemes reordered, " << hol;
      g.Kever(fuggosegek);
      valtozat = SemaSorok(f);
      valtozat.insert(valtozat.end(), fuggosegek.begin(), fuggosegek.end());
      ASSERT_EQ(Itel(valtozat), vart) << "dependencies reordered, " << hol;

      // Every line in any place: schemes and dependencies mixed.
      valtozat = sorok;
      g.Kever(valtozat);
      ASSERT_EQ(Itel(valtozat), vart) << "lines mixed, " << hol;

      // Names reordered within every line, each side of an arrow on its own.
      Feladat kevert = f;
      for (Nevsor& s : kevert.semak) g.Kever(s);
      for (auto& [bal, jobb] : kevert.fuggosegek) {
        g.Kever(bal);
        g.Kever(jobb);
      }
      valtozat = SemaSorok(kevert);
      fsorok = FuggosegSorok(kevert);
      valtozat.insert(valtozat.end(), fsorok.begin(), fsorok.end());
      ASSERT_EQ(Itel(valtozat), vart) << "names reordered, " << hol;

      // A line repeated, anywhere.
      valtozat = sorok;
      const std::string ismetelt = valtozat[g.Szam(valtozat.size())];
      valtozat.insert(valtozat.begin() + g.Szam(valtozat.size() + 1), ismetelt);
      ASSERT_EQ(Itel(valtozat), vart) << "repeated '" << ismetelt << "', " << hol;

      // A further scheme never loses a dependency.
      if (vart) {
        valtozat = sorok;
        const std::string uj = Osszefuz(g.Nevek(5));
        valtozat.insert(valtozat.begin() + g.Szam(valtozat.size() + 1), uj);
        ASSERT_TRUE(Itel(valtozat)) << "scheme '" << uj << "' added, " << hol;
      }
    }
    // Both verdicts must be well represented, or the properties prove little.
    EXPECT_GT(orzo, e.korok / 10) << "preserved cases, seed " << e.mag;
    EXPECT_LT(orzo, e.korok - e.korok / 10) << "preserved cases, seed " << e.mag;
  }
}

}  // namespace
