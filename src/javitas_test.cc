#include "javitas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "decomposition.h"
#include "definition.h"
#include "engine.h"
#include "hajsza.h"
#include "halmaz.h"
#include "teljes_tablo.h"
#include "testing.h"

namespace {

Felbontas Olvas(const std::vector<std::string>& sorok) {
  Felbontas f;
  for (const std::string& s : sorok) f.Hozzaad(s);
  return f;
}

Halmaz Halmazba(const Felbontas& f, Szelet<std::int32_t> szamok) {
  Halmaz h;
  for (const std::int32_t a : szamok) h.Betesz(std::string(f.Nevek()[a]));
  return h;
}

// Preserving by the definition, and lossless by the whole tableau.
bool Mindketto(const Felbontas& f) {
  std::vector<Halmaz> semak, fuggosegek;
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s) semak.push_back(Halmazba(f, f.Sema(s)));
  for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
    fuggosegek.push_back(Halmazba(f, f.Bal(d)));
    fuggosegek.push_back(Halmazba(f, f.Jobb(d)));
  }
  return DefinicioSzerint(semak, fuggosegek) && TeljesHajsza(f).vesztesegmentes;
}

// f with the schemes of `semak` added, leaving out the one at `kihagy`.
Felbontas Bovitve(const Felbontas& f, const std::vector<HozzaadottSema>& semak,
                  std::size_t kihagy = SIZE_MAX) {
  Felbontas b = f;
  for (std::size_t i = 0; i < semak.size(); ++i) {
    if (i != kihagy)
      b.SemaSzamokbol(Szelet<std::int32_t>(semak[i].nevek.data(), semak[i].nevek.size()));
  }
  return b;
}

Javitas Javitva(const Felbontas& f, const JavitasBeallitas& b = {}) {
  Motor m(f);
  m.Dont(true);
  std::vector<std::uint32_t> elveszettek;
  for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
    if (m.Sorsa(d) == Sors::Elveszett) elveszettek.push_back(d);
  }
  return Javit(f, m, elveszettek, Hajsza(f), b);
}

// Every repair of random inputs makes the decomposition preserving and
// lossless (by the definition and the whole tableau, apart from the engine
// and the chase that verified it), and none of its schemes can be left out;
// every scheme line it can give reads back as that scheme; a key scheme is a
// key, from which no name can go.
TEST(Javitas, RepairsAreVerifiedAndNoSchemeCanGo) {
  std::mt19937 gen(99);
  int javitott = 0, kulccsal = 0;
  for (int i = 0; i < 700; ++i) {
    const std::vector<std::string> sorok = VeletlenFelbontas(gen, 3 + Alatt(gen, 5), 4, 10);
    const std::string uzenet = ::testing::PrintToString(sorok);
    const Felbontas f = Olvas(sorok);
    const Javitas j = Javitva(f);
    ASSERT_TRUE(j.kesz) << uzenet;
    EXPECT_TRUE(j.ellenorizve) << uzenet;
    EXPECT_EQ(j.kell, !Mindketto(f)) << uzenet;
    if (!j.kell) {
      EXPECT_TRUE(j.hozzaad.empty()) << uzenet;
      continue;
    }
    ++javitott;
    EXPECT_TRUE(Mindketto(Bovitve(f, j.hozzaad))) << uzenet;
    for (std::size_t k = 0; k < j.hozzaad.size(); ++k) {
      const HozzaadottSema& s = j.hozzaad[k];
      EXPECT_FALSE(Mindketto(Bovitve(f, j.hozzaad, k))) << uzenet << " scheme " << k;
      EXPECT_TRUE(std::is_sorted(s.nevek.begin(), s.nevek.end())) << uzenet;
      const std::optional<std::string> sor =
          SemaSor(f, Szelet<std::int32_t>(s.nevek.data(), s.nevek.size()));
      if (sor) {
        Felbontas g = f;
        const Felbontas::Sor mi = g.Hozzaad(*sor);
        ASSERT_FALSE(mi.fuggoseg) << uzenet << " " << *sor;
        EXPECT_EQ(std::vector<std::int32_t>(g.Sema(mi.szam).begin(), g.Sema(mi.szam).end()),
                  s.nevek)
            << uzenet << " " << *sor;
      }
      if (s.kulcs) {
        ++kulccsal;
        EXPECT_TRUE(s.fuggosegek.empty()) << uzenet;
        EXPECT_EQ(Lezartja(f, s.nevek).size(), f.Nevek().Meret()) << uzenet;
        for (std::size_t a = 0; a < s.nevek.size(); ++a) {
          std::vector<std::int32_t> kisebb = s.nevek;
          kisebb.erase(kisebb.begin() + static_cast<std::ptrdiff_t>(a));
          EXPECT_LT(Lezartja(f, kisebb).size(), f.Nevek().Meret()) << uzenet;
        }
        continue;
      }
      ASSERT_FALSE(s.fuggosegek.empty()) << uzenet;
      for (const std::uint32_t d : s.fuggosegek) {
        EXPECT_TRUE(std::includes(s.nevek.begin(), s.nevek.end(), f.Bal(d).begin(), f.Bal(d).end()))
            << uzenet;
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(javitott, 300);
  EXPECT_GT(kulccsal, 100);
}

struct Eset {
  const char* nev;
  std::vector<std::string> sorok;
  std::vector<std::string> hozzaad;  // the scheme lines the repair adds
};

const Eset kEsetek[] = {
    {"B->C lost across AB, AC", {"A,B", "A,C", "A->B", "B->C"}, {"B,C"}},
    {"preserving, lossy: a key scheme", {"A,B", "C,D", "A->B", "C->D"}, {"A,C"}},
    // Lines list names in the order the input first gave them.
    {"street, city, zip", {"A,C", "B,C", "A,B->C", "C->B"}, {"A,C,B"}},
    {"already both", {"A,B", "B,C", "A->B", "B->C"}, {}},
    {"one left side, two lost dependencies, one scheme", {"A,B", "C,D", "A->C", "A->D"}, {"A,C,D"}},
    // A->B's own scheme AB goes, since ABC (for AC->B) preserves it too; the
    // result is still lossy (A, C and D are on no right side), so a key.
    {"a scheme the others make needless", {"A,C", "B,D", "A->B", "A,C->B"}, {"A,C,B", "A,C,D"}},
    // A name no scheme holds, on a left side only: the lost dependency's
    // scheme brings it in; B and X are on no right side, so the key is BX.
    {"a name only on a left side", {"A,B", "X->A"}, {"A,X", "B,X"}},
};

TEST(Javitas, Exercises) {
  for (const Eset& e : kEsetek) {
    const Felbontas f = Olvas(e.sorok);
    const Javitas j = Javitva(f);
    ASSERT_TRUE(j.kesz) << e.nev;
    EXPECT_TRUE(j.ellenorizve) << e.nev;
    EXPECT_EQ(j.kell, !e.hozzaad.empty()) << e.nev;
    std::vector<std::string> sorok;
    for (const HozzaadottSema& s : j.hozzaad) {
      sorok.push_back(
          SemaSor(f, Szelet<std::int32_t>(s.nevek.data(), s.nevek.size())).value_or("?"));
    }
    EXPECT_EQ(sorok, e.hozzaad) << e.nev;
  }
}

// A dependency given as lost that is not is refused.
TEST(Javitas, OnlyLostDependencies) {
  const Felbontas f = Olvas({"A,B", "A,C", "A->B", "B->C"});
  Motor m(f);
  m.Dont(true);
  EXPECT_THROW(Javit(f, m, {0}, Hajsza(f)), std::invalid_argument);  // A->B lies in A,B
  EXPECT_NO_THROW(Javit(f, m, {1}, Hajsza(f)));
}

// A scheme line is what Hozzaad reads back as the scheme, or nothing when
// no line can be.
TEST(Javitas, SchemeLines) {
  Felbontas f;
  f.Hozzaad("A,B->C->D,E\r,");  // names A, B, C->D, E\r and the empty name
  auto sor = [&f](const std::vector<const char*>& nevek) {
    std::vector<std::int32_t> szamok;
    szamok.reserve(nevek.size());
    for (const char* n : nevek) szamok.push_back(f.Nevek().Keres(n));
    std::sort(szamok.begin(), szamok.end());
    return SemaSor(f, Szelet<std::int32_t>(szamok.data(), szamok.size()));
  };
  EXPECT_EQ(sor({"A", "B"}), std::optional<std::string>("A,B"));
  EXPECT_EQ(sor({"A", "C->D"}), std::nullopt);
  EXPECT_EQ(sor({""}), std::optional<std::string>(","));
  EXPECT_EQ(sor({"A", ""}), std::optional<std::string>("A,"));
  EXPECT_EQ(sor({"E\r", "A"}), std::optional<std::string>("E\r,A"));
  EXPECT_EQ(sor({"E\r"}), std::nullopt);
  for (const char* s : {"A,B", ",", "A,", "E\r,A"}) {
    Felbontas g = f;
    const Felbontas::Sor mi = g.Hozzaad(s);
    EXPECT_FALSE(mi.fuggoseg) << s;
  }
}

// The repair's way in: a scheme from name numbers, a right side's "->" name
// included, numbered as a line would be.
TEST(Javitas, SchemeFromNameNumbers) {
  Felbontas f;
  f.Hozzaad("A,B");
  f.Hozzaad("A->B->C");  // names A, B and B->C
  const std::int32_t a = f.Nevek().Keres("A"), bc = f.Nevek().Keres("B->C");
  const std::vector<std::int32_t> uj{a, bc};
  EXPECT_EQ(f.SemaSzamokbol(Szelet<std::int32_t>(uj.data(), uj.size())), 1u);
  EXPECT_EQ(f.SemaDb(), 2u);
  EXPECT_EQ(std::vector<std::int32_t>(f.Sema(1).begin(), f.Sema(1).end()), uj);
  const std::vector<std::int32_t> regi{0, 1};
  EXPECT_EQ(f.SemaSzamokbol(Szelet<std::int32_t>(regi.data(), regi.size())), 0u);
  EXPECT_EQ(f.SemaDb(), 2u);
  const std::vector<std::vector<std::int32_t>> rosszak{{}, {1, 0}, {0, 0}, {0, 3}, {-1}};
  for (const auto& r : rosszak) {
    EXPECT_THROW(f.SemaSzamokbol(Szelet<std::int32_t>(r.data(), r.size())), std::invalid_argument);
  }
  EXPECT_EQ(f.SemaDb(), 2u);
}

// The work limit turned down leaves the repair undone, never wrong.
TEST(Javitas, LimitLeavesItUndone) {
  std::mt19937 gen(4);
  int felbe = 0;
  for (int i = 0; i < 400; ++i) {
    const std::vector<std::string> sorok = VeletlenFelbontas(gen, 3 + Alatt(gen, 5), 4, 10);
    const Felbontas f = Olvas(sorok);
    JavitasBeallitas b;
    b.munka = static_cast<std::uint64_t>(Alatt(gen, 40));
    const Javitas j = Javitva(f, b);
    if (!j.kesz) {
      ++felbe;
      EXPECT_TRUE(j.hozzaad.empty());
      continue;
    }
    if (j.kell) {
      EXPECT_TRUE(Mindketto(Bovitve(f, j.hozzaad))) << ::testing::PrintToString(sorok);
    }
  }
  EXPECT_GT(felbe, 50);
}

}  // namespace
