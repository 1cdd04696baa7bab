#include "bitparallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "decomposition.h"
#include "questions.h"
#include "testing.h"

namespace {

// An input whose dependency lines are rules the lower bound may use
// (settled inside a scheme), except those marked with a leading '?': their
// questions are open, and their groups are the ones tested.
struct Bemenet {
  Felbontas f;
  Kerdesek k;
  std::vector<Sors> sors;
  Reszek reszek;
  std::vector<std::uint32_t> csoportok;  // the groups of the '?' lines, each once
};

void Olvas(const std::vector<std::string>& sorok, Bemenet& be) {
  std::vector<std::pair<std::uint32_t, bool>> fuggosegek;  // dependency, open
  for (const std::string& sor : sorok) {
    const bool nyitott = !sor.empty() && sor[0] == '?';
    const Felbontas::Sor s = be.f.Hozzaad(nyitott ? sor.substr(1) : sor);
    if (s.fuggoseg) fuggosegek.emplace_back(s.szam, nyitott);
  }
  be.k = Kerdez(be.f);
  const Szabalyok& sz = be.k.szabalyok;
  be.sors.assign(sz.jobb.Osszes(), Sors::Nyitott);
  for (const auto& [d, nyitott] : fuggosegek) {
    const std::uint32_t g = be.k.fuggCsoportja[d];
    if (nyitott) {
      if (std::find(be.csoportok.begin(), be.csoportok.end(), g) == be.csoportok.end()) {
        be.csoportok.push_back(g);
      }
      continue;
    }
    for (std::int32_t b : be.f.Jobb(d)) {
      const std::int32_t* const hol = std::lower_bound(sz.jobb[g].begin(), sz.jobb[g].end(), b);
      if (hol != sz.jobb[g].end() && *hol == b) {
        be.sors[sz.jobb.Eleje(g) + static_cast<std::size_t>(hol - sz.jobb[g].begin())] =
            Sors::Semaban;
      }
    }
  }
  Sorrend(be.k, be.reszek);
}

// The closure of the classes `kezdo` under the rules over classes that the
// lower bound may use, the slow way.
std::vector<bool> Lassan(const Bemenet& be, std::vector<std::int32_t> kezdo) {
  const Szabalyok& osz = be.k.osztalySzabalyok;
  std::vector<bool> z(osz.nevDb, false);
  for (std::int32_t c : kezdo) z[static_cast<std::size_t>(c)] = true;
  return SzabalyokkalLassan(osz, std::move(z),
                            [&](std::size_t poz) { return Hasznalhato(be.sors, poz); });
}

// After a pass: per group tested its questions that were open (of the '?'
// lines), each followed by "?" while still open; checks that Beir says
// whether some stay open.
std::string Valaszok(Bemenet& be, Kotegelo& kotegelo) {
  const Szabalyok& sz = be.k.szabalyok;
  const std::vector<Sors> elotte = be.sors;
  std::string s;
  for (std::size_t j = 0; j < be.csoportok.size(); ++j) {
    const std::uint32_t g = be.csoportok[j];
    const bool nyitva = kotegelo.Beir(j);
    bool vanNyitott = false;
    s += j == 0 ? "" : " ";
    bool elso = true;
    for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
      if (elotte[sz.jobb.Eleje(g) + i] != Sors::Nyitott) continue;
      const bool nyitott = be.sors[sz.jobb.Eleje(g) + i] == Sors::Nyitott;
      s += (elso ? "" : ",") + std::string(be.f.Nevek()[sz.jobb[g][i]]) + (nyitott ? "?" : "");
      elso = false;
      vanNyitott = vanNyitott || nyitott;
    }
    EXPECT_EQ(nyitva, vanNyitott) << "group " << g;
  }
  return s;
}

MotorBeallitas Allomasokkal() {
  MotorBeallitas b;
  b.allomasMin = 1;
  return b;
}

TEST(KotegeloTest, Table) {
  struct Eset {
    std::vector<std::string> sorok;
    std::string vart;
  };
  const Eset esetek[] = {
      // Each closure from its own left side: a closure's bit must not leak
      // into another's.
      {{"A->B", "B->C", "D->F", "F->E", "?A->C,E", "?D->C,E"}, "C,E? C?,E"},
      {{"A->B", "?B->A", "?A->B,C"}, "A? C?"},
      // A rule fires for a closure only once it holds every class of the
      // left side.
      {{"A->B", "C->D", "B,D->E", "?A->E", "?C->E", "?A,C->E"}, "E? E? E"},
      // A closure stops only when it has found all it seeks: every question
      // of a left side whose names lie along a path.
      {{"A->B", "B->C", "C->D", "D->E", "?A->B,C,D,E", "?B->E,D"}, "C,D,E D,E"},
      {{"A->B", "B->C", "C->D", "?A->D,X", "?B->D"}, "D,X? D"},
      // Rules whose fate is still open (the '?' lines' own questions) are
      // not used.
      {{"?A->B", "?B->C", "?A->C"}, "B?,C? C?"},
  };
  for (const MotorBeallitas& beallitas : {MotorBeallitas{}, Allomasokkal()}) {
    for (const Eset& e : esetek) {
      Bemenet be;
      Olvas(e.sorok, be);
      Kotegelo kotegelo(be.k, be.sors, be.reszek.osztaly, be.f.HalmazTarolt(), beallitas);
      kotegelo.Allomasoz(UINT32_MAX);
      kotegelo.Kotegel(be.csoportok);
      EXPECT_EQ(Valaszok(be, kotegelo), e.vart)
          << ::testing::PrintToString(e.sorok) << " stations " << beallitas.allomasMin;
    }
  }
}

// The look back before a group is set aside: a class held answers t only
// when usable one-class rules lead from it to t, within the few steps a
// pass looks back.
TEST(KotegeloTest, ForerunnersOfOneClass) {
  struct Eset {
    std::vector<std::string> sorok;
    std::string cel;                // the class looked back from
    std::vector<std::string> bent;  // the classes the closure holds
    bool vart;
  };
  std::vector<std::string> hosszu;  // a chain of 300 steps, L0 -> ... -> L300
  hosszu.reserve(300);
  for (int i = 0; i < 300; ++i) {
    hosszu.push_back("L" + std::to_string(i) + "->L" + std::to_string(i + 1));
  }
  const Eset esetek[] = {
      {{"A->B", "B->C", "C->D"}, "D", {"A"}, true},
      {{"A->B", "B->C", "C->D"}, "D", {"X"}, false},
      // t itself is no forerunner: the test has asked for it already.
      {{"A->B", "B->C", "C->D"}, "D", {"D"}, false},
      // Not backwards: D gives nothing.
      {{"A->B", "B->C", "C->D"}, "A", {"D"}, false},
      // A rule whose own question is open is not used; past it, it is.
      {{"A->B", "?B->C", "C->D"}, "D", {"A"}, false},
      {{"A->B", "?B->C", "C->D"}, "D", {"C"}, true},
      // A left side of two classes needs both: no forerunner.
      {{"A,X->B", "B->C"}, "C", {"A", "X"}, false},
      {{"A,X->B", "B->C"}, "C", {"B"}, true},
      // Branches: any of them.
      {{"A->C", "B->C", "E->B", "F->E"}, "C", {"F"}, true},
      // A few steps only: the start of a long chain is too far back, a name
      // 200 steps back is not.
      {hosszu, "L300", {"L0"}, false},
      {hosszu, "L300", {"L100"}, true},
  };
  for (const Eset& e : esetek) {
    Bemenet be;
    Olvas(e.sorok, be);
    Kotegelo kotegelo(be.k, be.sors, be.reszek.osztaly, be.f.HalmazTarolt(), MotorBeallitas{});
    auto osztaly = [&](const std::string& nev) {
      for (std::size_t a = 0; a < be.f.Nevek().Meret(); ++a) {
        if (be.f.Nevek()[static_cast<std::int32_t>(a)] == nev) {
          return static_cast<std::int32_t>(be.k.osztaly[a]);
        }
      }
      return static_cast<std::int32_t>(-1);
    };
    std::vector<std::int32_t> bent;
    bent.reserve(e.bent.size());
    for (const std::string& nev : e.bent) bent.push_back(osztaly(nev));
    const bool van = kotegelo.VanElodje(osztaly(e.cel), [&](std::int32_t c) {
      return std::find(bent.begin(), bent.end(), c) != bent.end();
    });
    EXPECT_EQ(van, e.vart) << ::testing::PrintToString(e.sorok).substr(0, 200) << " from " << e.cel;
  }
}

// Stations hold their class and nothing outside its Z; where every left
// side has one class, they hold the whole Z, also through the stations made
// before them. Over more than 64 classes, so that a station takes several
// words.
TEST(KotegeloTest, StationsHoldTheirZ) {
  std::mt19937 gen(41);
  for (int kor = 0; kor < 200; ++kor) {
    const int nevDb = 10 + static_cast<int>(gen() % 120);
    const bool egyNevu = kor % 2 == 0;
    std::vector<std::string> sorok;
    for (int i = static_cast<int>(gen() % static_cast<unsigned>(2 * nevDb)); i >= 0; --i) {
      // Mostly forward, so that the order of the parts matters.
      const int a = static_cast<int>(gen() % nevDb);
      const int b = gen() % 4 == 0 ? static_cast<int>(gen() % nevDb)
                                   : std::min(nevDb - 1, a + 1 + static_cast<int>(gen() % 5));
      std::string bal = "N" + std::to_string(a);
      if (!egyNevu && gen() % 3 == 0) bal += ",N" + std::to_string(gen() % nevDb);
      sorok.push_back(bal + "->N" + std::to_string(b));
    }
    Bemenet be;
    Olvas(sorok, be);
    MotorBeallitas beallitas = Allomasokkal();
    beallitas.utolsoKor = 3;
    // Room for some stations only, or for all.
    if (kor % 3 == 0) beallitas.allomasTar = 8;
    Kotegelo kotegelo(be.k, be.sors, be.reszek.osztaly, be.f.HalmazTarolt(), beallitas);
    // Part by part, as the tests reach them.
    std::vector<std::uint32_t> reszek(be.reszek.osztaly);
    std::sort(reszek.begin(), reszek.end());
    for (std::uint32_t r : reszek) kotegelo.Allomasoz(r + 1);
    const std::size_t c = be.k.osztalySzabalyok.nevDb;
    std::size_t allomasDb = 0;
    for (std::size_t x = 0; x < c; ++x) {
      const std::int32_t i = kotegelo.Allomasa(x);
      if (i < 0) continue;
      ++allomasDb;
      const std::vector<bool> z = Lassan(be, {static_cast<std::int32_t>(x)});
      ASSERT_TRUE(kotegelo.AllomasBenne(i, x)) << ::testing::PrintToString(sorok) << " class " << x;
      for (std::size_t y = 0; y < c; ++y) {
        if (egyNevu) {
          ASSERT_EQ(kotegelo.AllomasBenne(i, y), z[y])
              << ::testing::PrintToString(sorok) << " station of " << x << " class " << y;
        } else if (kotegelo.AllomasBenne(i, y)) {
          ASSERT_TRUE(z[y]) << ::testing::PrintToString(sorok) << " station of " << x << " class "
                            << y;
        }
      }
    }
    if (kor % 3 != 0) {
      EXPECT_GT(allomasDb, 0u) << ::testing::PrintToString(sorok);
    }
  }
}

// Whether the closures of a pass overlap decides what comes after it: the
// bits its classes gained per class taken, against allomasAtfedes (4).
// Sources that share a trunk: each trunk class gains one bit per source;
// chains of their own: one bit per class. After a pass that shows no
// overlap, no more stations are made and the next pass takes its classes
// first in first out; its answers must still be the slow closure's.
TEST(KotegeloTest, StationsWhereClosuresOverlap) {
  // `forras` sources S<i> -> T0, a trunk T0 -> ... -> T20; each source asks
  // for the trunk's end and for Q, which nothing gives (so no closure stops
  // early): 21 trunk classes gain `forras` bits each, the sources one.
  auto torzs = [](int forras) {
    std::vector<std::string> sorok;
    sorok.reserve(20 + 2 * static_cast<std::size_t>(forras));
    for (int k = 0; k < 20; ++k) {
      sorok.push_back(Fuz({"T", std::to_string(k), "->T", std::to_string(k + 1)}));
    }
    for (int i = 0; i < forras; ++i) {
      sorok.push_back(Fuz({"S", std::to_string(i), "->T0"}));
      sorok.push_back(Fuz({"?S", std::to_string(i), "->T20,Q"}));
    }
    return sorok;
  };
  // 16 chains of six classes, one per source.
  std::vector<std::string> kulon;
  kulon.reserve(std::size_t{16} * 6);
  for (int i = 0; i < 16; ++i) {
    const std::string c = Fuz({"C", std::to_string(i), "_"});
    for (int k = 0; k < 5; ++k) {
      kulon.push_back(Fuz({c, std::to_string(k), "->", c, std::to_string(k + 1)}));
    }
    kulon.push_back(Fuz({"?", c, "0->", c, "5,Q"}));
  }
  struct Eset {
    const char* nev;
    std::vector<std::string> sorok;
    std::size_t atfedes;  // allomasAtfedes
    bool vart;            // Atfedo after the first pass
  };
  const Eset esetek[] = {
      {"16 sources on a trunk", torzs(16), 4, true},  // (16 + 21 * 16) / (16 + 21) = 9.5
      {"5 sources on a trunk", torzs(5), 4, true},    // 110 / 26 = 4.2
      {"4 sources on a trunk", torzs(4), 4, false},   // 88 / 25 = 3.5
      {"16 chains apart", kulon, 4, false},           // 1
      {"16 chains apart, always", kulon, 0, true},    // 0: stations always
      {"16 sources, never", torzs(16), SIZE_MAX, false},
  };
  for (const Eset& e : esetek) {
    Bemenet be;
    Olvas(e.sorok, be);
    MotorBeallitas beallitas = Allomasokkal();
    beallitas.allomasAtfedes = e.atfedes;
    Kotegelo kotegelo(be.k, be.sors, be.reszek.osztaly, be.f.HalmazTarolt(), beallitas);
    EXPECT_TRUE(kotegelo.Atfedo()) << e.nev << ": before any pass";
    const std::vector<Sors> elotte = be.sors;
    for (int menet = 0; menet < 2; ++menet) {
      be.sors = elotte;
      kotegelo.Kotegel(be.csoportok);
      EXPECT_EQ(kotegelo.Atfedo(), e.vart) << e.nev << " pass " << menet;
      // Every group reaches its trunk's or chain's end, never Q.
      const Szabalyok& sz = be.k.szabalyok;
      for (std::size_t j = 0; j < be.csoportok.size(); ++j) {
        const std::uint32_t g = be.csoportok[j];
        EXPECT_TRUE(kotegelo.Beir(j)) << e.nev << " pass " << menet << " group " << j;
        for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
          if (elotte[sz.jobb.Eleje(g) + i] != Sors::Nyitott) continue;
          const bool q = be.f.Nevek()[sz.jobb[g][i]] == "Q";
          EXPECT_EQ(be.sors[sz.jobb.Eleje(g) + i], q ? Sors::Nyitott : Sors::Levezetett)
              << e.nev << " pass " << menet << " group " << j << " question " << i;
        }
      }
    }
    // Stations after the passes: only where they overlap.
    kotegelo.Allomasoz(UINT32_MAX);
    std::size_t allomasDb = 0;
    for (std::size_t x = 0; x < be.k.osztalySzabalyok.nevDb; ++x) {
      allomasDb += kotegelo.Allomasa(x) >= 0 ? 1 : 0;
    }
    EXPECT_EQ(allomasDb > 0, e.vart) << e.nev << ": " << allomasDb << " stations";
  }
}

// Random inputs of up to 64 groups tested at once, with and without
// stations, over more than 64 classes now and then: after a pass, a
// question is answered exactly when its class is in the slow closure of its
// left side, and rules added after the Kotegelo was made take part in the
// next pass.
TEST(KotegeloTest, AgreesWithTheSlowClosure) {
  std::mt19937 gen(43);
  for (int kor = 0; kor < 300; ++kor) {
    const int nevDb = 5 + static_cast<int>(gen() % (kor % 4 == 0 ? 150 : 30));
    auto nev = [&] { return "N" + std::to_string(gen() % nevDb); };
    std::vector<std::string> sorok;
    // Schemes now and then, so that names join into classes.
    for (int i = static_cast<int>(gen() % 3); i > 0; --i) sorok.push_back(nev() + "," + nev());
    for (int i = static_cast<int>(gen() % static_cast<unsigned>(3 * nevDb)); i >= 0; --i) {
      std::string bal = nev();
      if (gen() % 4 == 0) bal += "," + nev();
      sorok.push_back(bal + "->" + nev() + (gen() % 3 == 0 ? "," + nev() : ""));
    }
    for (int i = static_cast<int>(gen() % 80); i >= 0; --i) {
      sorok.push_back("?" + nev() + (gen() % 5 == 0 ? "," + nev() : "") + "->" + nev() + "," +
                      nev());
    }
    std::shuffle(sorok.begin(), sorok.end(), gen);
    Bemenet be;
    Olvas(sorok, be);
    if (be.csoportok.size() > 64) be.csoportok.resize(64);
    MotorBeallitas beallitas = kor % 2 == 0 ? Allomasokkal() : MotorBeallitas{};
    beallitas.utolsoKor = 3;
    if (kor % 3 == 0) beallitas.allomasKerdes = 1;
    // Now and then no pass counts as overlapping: the second pass takes its
    // classes first in first out, a class again whenever it gains bits.
    if (kor % 5 == 1) beallitas.allomasAtfedes = SIZE_MAX;
    Kotegelo kotegelo(be.k, be.sors, be.reszek.osztaly, be.f.HalmazTarolt(), beallitas);
    for (int menet = 0; menet < 2; ++menet) {
      if (menet == 1) {
        // A rule learnt from a projection: its position is past the
        // questions, so the lower bound may use it.
        Szabalyok& osz = be.k.osztalySzabalyok;
        const auto c1 = static_cast<std::int32_t>(gen() % osz.nevDb);
        const auto c2 = static_cast<std::int32_t>(gen() % osz.nevDb);
        if (c1 == c2) continue;
        osz.bal.Hozzafuz(&c1, &c1 + 1);
        osz.jobb.Hozzafuz(&c2, &c2 + 1);
      }
      kotegelo.Allomasoz(UINT32_MAX);
      const std::vector<Sors> elotte = be.sors;
      kotegelo.Kotegel(be.csoportok);
      const Szabalyok& sz = be.k.szabalyok;
      for (std::size_t j = 0; j < be.csoportok.size(); ++j) {
        const std::uint32_t g = be.csoportok[j];
        const bool nyitva = kotegelo.Beir(j);
        bool vanNyitott = false;
        const std::vector<bool> z =
            Lassan(be, std::vector<std::int32_t>(be.k.osztalySzabalyok.bal[g].begin(),
                                                 be.k.osztalySzabalyok.bal[g].end()));
        for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
          const std::size_t poz = sz.jobb.Eleje(g) + i;
          if (elotte[poz] != Sors::Nyitott) continue;
          const bool benne = z[be.k.osztaly[static_cast<std::size_t>(sz.jobb[g][i])]];
          ASSERT_EQ(be.sors[poz], benne ? Sors::Levezetett : Sors::Nyitott)
              << ::testing::PrintToString(sorok) << " pass " << menet << " group " << g
              << " question " << i;
          vanNyitott = vanNyitott || !benne;
        }
        ASSERT_EQ(nyitva, vanNyitott) << ::testing::PrintToString(sorok) << " group " << g;
      }
      // Open again for the next pass (the answers stay true).
      be.sors = elotte;
    }
  }
}

}  // namespace
