#include "containment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "decomposition.h"
#include "questions.h"
#include "testing.h"

namespace {

using Bemenet = Kikerdezett;

// Every question left open: these tests settle them.
void Olvas(const std::vector<std::string>& sorok, Bemenet& be) { Kikerdez(sorok, false, be); }

bool Tartja(const Felbontas& f, std::uint32_t s, std::int32_t a) {
  return std::binary_search(f.Sema(s).begin(), f.Sema(s).end(), a);
}

// Per group its questions (groups apart by spaces), each followed by "?" unless settled inside a
// scheme; checks that the scheme given holds the left side and the name.
std::string Kerdesei(const Bemenet& be) {
  const Szabalyok& sz = be.k.szabalyok;
  std::string s;
  for (std::size_t g = 0; g < sz.bal.Meret(); ++g) {
    s += s.empty() ? "" : " ";
    for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
      s += i == 0 ? "" : ",";
      const std::size_t poz = sz.jobb.Eleje(g) + i;
      const std::int32_t b = sz.jobb[g][i];
      s += std::string(be.f.Nevek()[b]) + (be.sors[poz] == Sors::Semaban ? "" : "?");
      if (be.sors[poz] != Sors::Semaban) continue;
      bool tartja = Tartja(be.f, be.tanu[poz], b);
      for (std::int32_t a : sz.bal[g]) tartja = tartja && Tartja(be.f, be.tanu[poz], a);
      EXPECT_TRUE(tartja) << "group " << g << " name " << be.f.Nevek()[b];
    }
  }
  return s;
}

TEST(TartalmazasTest, Table) {
  struct Eset {
    std::vector<std::string> sorok;
    std::string vart;
  };
  const Eset esetek[] = {
      {{"A,B", "A->B"}, "B"},
      {{"A,B", "B,C", "A->C"}, "C?"},
      // A scheme of exactly the left side and the name.
      {{"A,B,C", "A,B->C"}, "C"},
      {{"A,B", "A,B->C"}, "C?"},
      {{"A,B,C", "B,C->A", "A,B->C,D"}, "A C,D?"},
      // Each name in its own scheme with the left side.
      {{"A,B", "A,C", "A->B,C,D"}, "B,C,D?"},
      // Found from the left side's rarest name (B), whichever side is
      // looked up: E lies in fewer schemes than hold the left side, F in
      // more.
      {{"A,B,C", "A,B,E", "A,D", "A,X", "B,C", "E,Y", "F,A,B", "F,1", "F,2", "F,3", "F,4",
        "A,B->C,E,F,X"},
       "C,E,X?,F"},
      {{"A,B", "B,C", "C,A", "A->B", "B->A", "B->C", "C->B", "A->C"}, "B,C A,C B"},
  };
  for (const Eset& e : esetek) {
    Bemenet be;
    Olvas(e.sorok, be);
    Tartalmazas(be.f, be.k, be.t, UINT32_MAX, be.sors, be.tanu);
    EXPECT_EQ(Kerdesei(be), e.vart) << ::testing::PrintToString(e.sorok);
  }
}

// Random inputs, with the epochs running out every few left sides: a
// question is settled exactly when one scheme holds its left side and name;
// nothing else changes; without a place for them, no schemes are written.
TEST(TartalmazasTest, AgreesWithItsDefinition) {
  std::mt19937 gen(3);
  for (int kor = 0; kor < 500; ++kor) {
    const int nevDb = 2 + static_cast<int>(gen() % 8);
    const std::vector<std::string> sorok = VeletlenSorok(gen, nevDb, {"", 8, 4, 10, 3});
    Bemenet be;
    Olvas(sorok, be);
    if (!be.sors.empty()) be.sors[0] = Sors::Elveszett;  // left as it is unless settled
    const std::vector<Sors> elotte = be.sors;
    Tartalmazas(be.f, be.k, be.t, 3, be.sors, be.tanu);
    Kerdesei(be);
    const Szabalyok& sz = be.k.szabalyok;
    for (std::size_t g = 0; g < sz.bal.Meret(); ++g) {
      for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
        const std::size_t poz = sz.jobb.Eleje(g) + i;
        bool van = false;
        for (std::uint32_t s = 0; s < be.f.SemaDb(); ++s) {
          bool tartja = Tartja(be.f, s, sz.jobb[g][i]);
          for (std::int32_t a : sz.bal[g]) tartja = tartja && Tartja(be.f, s, a);
          van = van || tartja;
        }
        EXPECT_EQ(be.sors[poz], van ? Sors::Semaban : elotte[poz])
            << ::testing::PrintToString(sorok) << " group " << g << " question " << i;
      }
    }
    std::vector<Sors> sors(elotte);
    std::vector<std::uint32_t> nincs;
    Tartalmazas(be.f, be.k, be.t, 3, sors, nincs);
    EXPECT_TRUE(nincs.empty());
    EXPECT_EQ(sors, be.sors);
  }
}

// Inputs of many schemes over few names, so that most names lie in a
// sixteenth of the schemes or more and left sides are looked up through
// bitsets of schemes, beside names in few schemes (looked up through their
// lists): a question is settled exactly when one scheme holds its left side
// and name, and the scheme given is the first that does, whichever way it
// was found.
TEST(TartalmazasTest, ManySchemesAgreeWithTheDefinition) {
  std::mt19937 gen(5);
  for (int kor = 0; kor < 60; ++kor) {
    const int nevDb = 4 + static_cast<int>(gen() % 12);
    const int semaDb = 64 + static_cast<int>(gen() % 300);
    auto nev = [&] {
      return gen() % 8 == 0 ? "R" + std::to_string(gen() % 40) : std::to_string(gen() % nevDb);
    };
    auto lista = [&](int db) {
      std::string s = nev();
      for (int i = 1; i < db; ++i) s += "," + nev();
      return s;
    };
    std::vector<std::string> sorok;
    sorok.reserve(static_cast<std::size_t>(semaDb) + 61);
    for (int i = 0; i < semaDb; ++i) sorok.push_back(lista(2 + static_cast<int>(gen() % 5)));
    for (int i = static_cast<int>(gen() % 60); i >= 0; --i) {
      sorok.push_back(lista(1 + static_cast<int>(gen() % 3)) + "->" +
                      lista(1 + static_cast<int>(gen() % 4)));
    }
    Bemenet be;
    Olvas(sorok, be);
    Tartalmazas(be.f, be.k, be.t, 3, be.sors, be.tanu);
    const Szabalyok& sz = be.k.szabalyok;
    for (std::size_t g = 0; g < sz.bal.Meret(); ++g) {
      for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
        const std::size_t poz = sz.jobb.Eleje(g) + i;
        std::int64_t elso = -1;
        for (std::uint32_t s = 0; s < be.f.SemaDb() && elso < 0; ++s) {
          bool tartja = Tartja(be.f, s, sz.jobb[g][i]);
          for (std::int32_t a : sz.bal[g]) tartja = tartja && Tartja(be.f, s, a);
          if (tartja) elso = s;
        }
        ASSERT_EQ(be.sors[poz], elso >= 0 ? Sors::Semaban : Sors::Nyitott)
            << ::testing::PrintToString(sorok) << " group " << g << " question " << i;
        if (elso >= 0) {
          ASSERT_EQ(be.tanu[poz], static_cast<std::uint32_t>(elso))
              << ::testing::PrintToString(sorok) << " group " << g << " question " << i;
        }
      }
    }
  }
}

TEST(TartoTest, Table) {
  Bemenet be;
  Olvas({"A,B,C", "C,D", "D,E", "A,B", "E"}, be);
  struct Eset {
    std::vector<std::string> nevek;
    std::int64_t vart;
  };
  const Eset esetek[] = {
      {{"A", "B", "C"}, 0}, {{"A", "B"}, 0},  {{"C", "D"}, 1},
      {{"E"}, 2},           {{"A", "D"}, -1}, {{"A", "B", "C", "D"}, -1},
  };
  for (const Eset& e : esetek) {
    std::vector<std::int32_t> w;
    for (const std::string& nev : e.nevek) w.push_back(be.f.Nevek().Keres(nev));
    std::sort(w.begin(), w.end());
    EXPECT_EQ(Tarto(be.f, be.t, Szelet<std::int32_t>(w.data(), w.size())), e.vart)
        << ::testing::PrintToString(e.nevek);
  }
}

}  // namespace
