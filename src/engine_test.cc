#include "engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "closure.h"
#include "decomposition.h"
#include "definition.h"
#include "parse.h"
#include "preserve.h"
#include "straightforward.h"
#include "testing.h"

namespace {

// Only the projections turned down: under Szuk the base of the largest
// class often brings in at once what a stopped projection would have to be
// finished for.
MotorBeallitas RovidVetites() {
  MotorBeallitas b;
  b.vetitesLepes = 1;
  return b;
}

// Only the limit of a closure before its group is set aside turned down:
// under Szuk the base often answers first.
MotorBeallitas FelreSzuk() {
  MotorBeallitas b;
  b.felretevesKuszob = 2;
  return b;
}

// An input read the way the tool reads it, and the dependency number of each
// dependency line.
struct Bemenet {
  Felbontas f;
  std::vector<std::uint32_t> fuggSzama;  // per dependency line, in order
};

void Olvas(const std::vector<std::string>& sorok, Bemenet& be) {
  for (const std::string& sor : sorok) {
    const Felbontas::Sor s = be.f.Hozzaad(sor);
    if (s.fuggoseg) be.fuggSzama.push_back(s.szam);
  }
}

Halmaz Nevei(const Felbontas& f, const std::vector<std::int32_t>& szamok) {
  Halmaz h;
  for (std::int32_t a : szamok) h.Betesz(std::string(f.Nevek()[a]));
  return h;
}

std::string Szoveg(const Halmaz& h) {
  std::string s;
  for (const Halmaz::Node* p = h.Elso(); p != nullptr; p = p->link_) {
    s += (s.empty() ? "" : ",") + p->name_;
  }
  return s;
}

// Checks Motor's account of every dependency line of `sorok` against the
// definition: the lost ones are exactly those the definition loses, Z is the
// definition's Z, and every derivation is valid: each step's start names are
// in its scheme and were known before it, and the names it gives are in its
// scheme and in the closure of its start names.
void Ellenoriz(const std::vector<std::string>& sorok, MotorBeallitas beallitas) {
  Bemenet be;
  Olvas(sorok, be);
  const Listak listak = Beolvas(sorok);
  // The definition handles up to 64 names and schemes of up to 20; beyond,
  // the straightforward test gives the verdict, and the derivations are checked.
  std::vector<Halmaz> vartZ;
  bool definicio = true;
  try {
    vartZ = DefinicioSzerintiZ(listak.semak_, listak.fuggosegek_);
  } catch (const std::length_error&) {
    definicio = false;
  }
  Motor motor(be.f, beallitas);
  const bool orzo = motor.Dont(true);
  bool vartOrzo = definicio || EgyszeruFuggosegorzo(listak.semak_, listak.fuggosegek_);
  for (std::size_t k = 0; k < be.fuggSzama.size(); ++k) {
    const std::uint32_t d = be.fuggSzama[k];
    const Halmaz& bal = listak.fuggosegek_[2 * k];
    const Halmaz& jobb = listak.fuggosegek_[2 * k + 1];
    const bool megorzott = definicio ? jobb < vartZ[k] : motor.Sorsa(d) != Sors::Elveszett;
    if (definicio) vartOrzo = vartOrzo && megorzott;
    const Sors sors = motor.Sorsa(d);
    ASSERT_EQ(sors == Sors::Elveszett, !megorzott)
        << ::testing::PrintToString(sorok) << " line " << k;
    ASSERT_NE(sors, Sors::Nyitott);
    EXPECT_EQ(sors == Sors::Trivialis, jobb < bal);
    if (!megorzott && definicio) {
      EXPECT_EQ(Szoveg(Nevei(be.f, motor.Z(d))), Szoveg(vartZ[k]))
          << ::testing::PrintToString(sorok) << " line " << k;
      continue;
    }
    if (!megorzott || sors != Sors::Levezetett) continue;
    Halmaz ismert = bal;
    for (const Lepes& lepes : motor.Levezetes(d)) {
      const Halmaz sema = Nevei(be.f, std::vector<std::int32_t>(be.f.Sema(lepes.sema).begin(),
                                                                be.f.Sema(lepes.sema).end()));
      const Halmaz ebbol = Nevei(be.f, lepes.ebbol);
      const Halmaz ad = Nevei(be.f, lepes.ad);
      ASSERT_TRUE(ebbol < sema && ebbol < ismert && ad < sema && !ad.Ures())
          << ::testing::PrintToString(sorok) << " line " << k;
      ASSERT_TRUE(ad < Lezart(ebbol, listak.fuggosegek_))
          << ::testing::PrintToString(sorok) << " line " << k;
      ismert = ismert + ad;
    }
    EXPECT_TRUE(jobb < ismert) << ::testing::PrintToString(sorok) << " line " << k;
  }
  EXPECT_EQ(orzo, vartOrzo) << ::testing::PrintToString(sorok);
  Motor elso(be.f, beallitas);
  EXPECT_EQ(elso.Dont(false), vartOrzo) << ::testing::PrintToString(sorok);

  // As the tool runs it: the names and then the dependencies freed, and only
  // the verdict kept.
  Bemenet csak;
  Olvas(sorok, csak);
  csak.f.Elenged(true);
  MotorBeallitas itelet = beallitas;
  itelet.csakItelet = true;
  Motor motorItelet(csak.f, itelet);
  csak.f.FuggosegeketElenged();
  EXPECT_EQ(csak.f.FuggosegDb(), 0U);
  EXPECT_EQ(motorItelet.Dont(false), vartOrzo) << ::testing::PrintToString(sorok);
  if (!csak.fuggSzama.empty()) {
    EXPECT_THROW(motorItelet.Sorsa(csak.fuggSzama[0]), std::logic_error);
    EXPECT_THROW(motorItelet.Levezetes(csak.fuggSzama[0]), std::logic_error);
  }
}

TEST(MotorTest, Table) {
  struct Eset {
    std::vector<std::string> sorok;
    std::vector<Sors> vart;  // per dependency line
  };
  using S = Sors;
  const Eset esetek[] = {
      {{"A,B", "A->B"}, {S::Semaban}},
      {{"A,B", "B,C", "A->B", "B->C", "A->C"}, {S::Semaban, S::Semaban, S::Levezetett}},
      {{"A,B", "C,D", "A->C"}, {S::Elveszett}},
      {{"A->A", "A,B->A"}, {S::Trivialis, S::Trivialis}},
      {{"B,C", "A,C", "A,B->C", "C->A"}, {S::Elveszett, S::Semaban}},
      // Each name of the right side in a scheme of its own with the left side.
      {{"K,A", "K,B", "K->A,B"}, {S::Levezetett}},
      // Needs a projection: A->H lies in no scheme, but H,B gives B from H.
      {{"A,H", "H,B", "A->X", "X->H", "H->B", "A->B"},
       {S::Elveszett, S::Elveszett, S::Semaban, S::Levezetett}},
      // B follows from A in the projection onto A,B only through C and D,
      // which no scheme holds: a projection stopped after its first name
      // gives nothing, and must be finished before A->E is called lost.
      {{"A,B", "B,E", "A->C", "C->D", "D->B", "B->E", "A->E"},
       {S::Elveszett, S::Elveszett, S::Elveszett, S::Semaban, S::Levezetett}},
      // A chain whose closure gives up past its limit (FelreSzuk: two
      // classes) is met from its far end: F follows from C, which the
      // closure holds; Z has no forerunner in it and stays for the pass,
      // which loses it.
      {{"A,B", "B,C", "C,D", "D,E", "E,F", "Y,Z", "A->B", "B->C", "C->D", "D->E", "E->F", "Y->Z",
        "A->F", "A->Z"},
       {S::Semaban, S::Semaban, S::Semaban, S::Semaban, S::Semaban, S::Semaban, S::Levezetett,
        S::Elveszett}},
      // An ER model's keys: K0 reaches A through the keys it refers to,
      // each link inside a table, and B lies beside K0 only: K1 does not
      // reach it.
      {{"K0,K1", "K0,B", "K1,K2", "K2,K3", "K3,A", "K0->K1", "K0->B", "K1->K2", "K2->K3", "K3->A",
        "K0->A", "K1->B"},
       {S::Semaban, S::Semaban, S::Semaban, S::Semaban, S::Semaban, S::Levezetett, S::Elveszett}},
      // The empty name is a name like any other.
      {{",B", "A,", "->B", "A->", "A->B"}, {S::Semaban, S::Semaban, S::Levezetett}},
      // More than 64 names, through one scheme that holds most of them: the
      // lower bound and the standard test must read past any word boundary.
      {{"N0,N1,P",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one scheme line in four pieces
        "F00,F01,F02,F03,F04,F05,F06,F07,F08,F09,F10,F11,F12,F13,F14,F15,F16,F17,F18,"
        "F19,F20,F21,F22,F23,F24,F25,F26,F27,F28,F29,F30,F31,F32,F33,F34,F35,F36,F37,"
        "F38,F39,F40,F41,F42,F43,F44,F45,F46,F47,F48,F49,F50,F51,F52,F53,F54,F55,F56,"
        "F57,F58,F59,F60,F61",
        "N0,N1,X", "P->N0", "P->N1", "N0->N1", "N0,N1->X", "P->X"},
       {S::Semaban, S::Semaban, S::Semaban, S::Semaban, S::Levezetett}},
  };
  for (const Eset& e : esetek) {
    for (const MotorBeallitas& beallitas :
         {MotorBeallitas{}, Szuk(), RovidVetites(), FelreSzuk()}) {
      Bemenet be;
      Olvas(e.sorok, be);
      Motor motor(be.f, beallitas);
      motor.Dont(true);
      ASSERT_EQ(be.fuggSzama.size(), e.vart.size());
      for (std::size_t k = 0; k < e.vart.size(); ++k) {
        EXPECT_EQ(static_cast<int>(motor.Sorsa(be.fuggSzama[k])), static_cast<int>(e.vart[k]))
            << ::testing::PrintToString(e.sorok) << " line " << k;
      }
      Ellenoriz(e.sorok, beallitas);
    }
  }
}

// Every set the reader gives holds a name (`->B` has the empty name on its
// left); a set without names can come only from Halmaz lists, and the engine
// refuses it rather than give a verdict that leaves out what such a set
// would start.
TEST(MotorTest, RefusesSetsWithoutNames) {
  struct Eset {
    std::vector<Halmaz> semak;
    std::vector<Halmaz> fuggosegek;
  };
  const Eset esetek[] = {
      {{NevHalmaz("A,B"), Halmaz()}, {NevHalmaz("A"), NevHalmaz("B")}},
      {{NevHalmaz("A,B")}, {Halmaz(), NevHalmaz("B")}},
      {{NevHalmaz("A,B")}, {NevHalmaz("A"), Halmaz()}},
  };
  for (std::size_t i = 0; i < sizeof esetek / sizeof esetek[0]; ++i) {
    const Felbontas f = Listakbol(esetek[i].semak, esetek[i].fuggosegek);
    EXPECT_THROW(Motor{f}, std::invalid_argument) << "case " << i;
  }
  const Felbontas f = Listakbol({NevHalmaz("A,B")}, {NevHalmaz("A"), NevHalmaz("B")});
  EXPECT_TRUE(Motor(f).Dont(false));
}

// A scheme must be visited again when Z gains a name in it that starts a
// rule: C,D,E is first visited with {C} (which gives nothing); E arrives two
// projections later (A,Y gives Y, then Y,E gives E), and only {C, E} gives D.
TEST(MotorTest, SchemeVisitedAgain) {
  const std::vector<std::string> sorok = {"A,C",  "A,Y",  "C,D,E", "Y,E",    "A->C", "A->W",
                                          "W->Y", "Y->V", "V->E",  "C,E->D", "A->D"};
  for (const MotorBeallitas& beallitas : {MotorBeallitas{}, Szuk()}) Ellenoriz(sorok, beallitas);
}

// Random decompositions with names in several schemes, so that chains are common.
std::vector<std::string> Veletlen(std::mt19937& gen, int nevDb, int semaDb, int semaMeret,
                                  int fuggDb) {
  auto nev = [&] { return "N" + std::to_string(gen() % nevDb); };
  auto lista = [&](int db) {
    std::string s = nev();
    for (int i = 1; i < db; ++i) s += "," + nev();
    return s;
  };
  std::vector<std::string> sorok;
  sorok.reserve(semaDb + fuggDb);
  for (int i = 0; i < semaDb; ++i) sorok.push_back(lista(2 + Alatt(gen, semaMeret - 1)));
  for (int i = 0; i < fuggDb; ++i) {
    sorok.push_back(lista(Alatt(gen, 4)) + "->" + lista(1 + Alatt(gen, 2)));
  }
  std::shuffle(sorok.begin(), sorok.end(), gen);
  return sorok;
}

TEST(MotorTest, AgreesWithDefinitionOnSmallInputs) {
  std::mt19937 gen(2024);
  for (int kor = 0; kor < 3000; ++kor) {
    const std::vector<std::string> sorok =
        Veletlen(gen, 4 + Alatt(gen, 6), 1 + Alatt(gen, 5), 4, 1 + Alatt(gen, 9));
    Ellenoriz(sorok, kor % 3 == 0 ? Szuk() : kor % 3 == 1 ? RovidVetites() : MotorBeallitas{});
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Long paths, where the bases answer most questions: names N0..N(n-1), a
// scheme and a dependency for every step forward of one to four names (and
// now and then a gap), some two-name left sides inside a scheme of three, and
// questions between random pairs, preserved exactly when the second is
// reachable from the first. With
// the limits turned down every name that starts a rule is a base, a base's
// closure takes in the bases after it, and the left sides are set aside after
// two classes, so a base's Z that holds too much or too little shows up as a
// wrong fate.
TEST(MotorTest, AgreesWithDefinitionOnPaths) {
  std::mt19937 gen(7);
  for (int kor = 0; kor < 200; ++kor) {
    const int n = 20 + Alatt(gen, 40);
    auto nev = [](int i) { return "N" + std::to_string(i); };
    std::vector<std::string> sorok;
    for (int i = 0; i + 1 < n; ++i) {
      for (int lepes = 1; lepes <= 4 && i + lepes < n; ++lepes) {
        if (lepes > 1 && Alatt(gen, 3) != 0) continue;
        // Now and then a gap: the path breaks, and questions across it are lost.
        if (lepes == 1 && Alatt(gen, 8) == 0) continue;
        sorok.push_back(nev(i) + "," + nev(i + lepes));
        sorok.push_back(nev(i) + "->" + nev(i + lepes));
      }
      if (i + 2 < n && Alatt(gen, 4) == 0) {
        const int j = i + 1 + Alatt(gen, std::min(4, n - i - 2));
        sorok.push_back(nev(i) + "," + nev(j) + "," + nev(j + 1));
        sorok.push_back(nev(i) + "," + nev(j) + "->" + nev(j + 1));
      }
    }
    // Forward questions (one-name ones backwards would close cycles and
    // merge the names into one class), and backward ones from two names.
    for (int q = 0; q < 30; ++q) {
      const int a = Alatt(gen, n), b = Alatt(gen, n), c = Alatt(gen, n);
      if (a < b) sorok.push_back(nev(a) + "->" + nev(b));
      if (b < a && b < c) sorok.push_back(nev(a) + "," + nev(c) + "->" + nev(b));
    }
    std::shuffle(sorok.begin(), sorok.end(), gen);
    Ellenoriz(sorok, Szuk());
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// More than 64 left sides set aside, so that a pass follows another: the
// first decides whether the closures overlap, and the later ones go on with
// stations and the order of the parts, or without (allomasAtfedes: 0 always
// with, 4 as the tool decides, SIZE_MAX never after the first pass). Every
// step of a chain needs two names, so the look back before setting a left
// side aside finds nothing and the passes answer. Each input's fates are
// known by construction; the verdict is also the straightforward test's.
TEST(MotorTest, ClosuresApartOrOverlapping) {
  struct Kerdes {
    std::string sor;
    bool megorzott;
  };
  // 80 chains apart: A<i>_0 .. A<i>_5, each step with B<i> beside it inside a
  // scheme of three. From the start and B<i>: the chain's end is preserved,
  // the next chain's end is not, nor V<i>, which needs W<i> besides the end.
  auto kulon = [](std::vector<std::string>& sorok, std::vector<Kerdes>& kerdesek) {
    for (int i = 0; i < 80; ++i) {
      const std::string a = Fuz({"A", std::to_string(i), "_"}), b = Fuz({"B", std::to_string(i)});
      for (int k = 0; k < 5; ++k) {
        const std::string x = Fuz({a, std::to_string(k)}), y = Fuz({a, std::to_string(k + 1)});
        sorok.push_back(Fuz({x, ",", b, ",", y}));
        sorok.push_back(Fuz({x, ",", b, "->", y}));
      }
      const std::string w = Fuz({"W", std::to_string(i)}), v = Fuz({"V", std::to_string(i)});
      sorok.push_back(Fuz({a, "5,", w, ",", v}));
      sorok.push_back(Fuz({a, "5,", w, "->", v}));
      kerdesek.push_back({Fuz({a, "0,", b, "->", a, "5"}), true});
      kerdesek.push_back({Fuz({a, "0,", b, "->A", std::to_string((i + 1) % 80), "_5"}), false});
      kerdesek.push_back({Fuz({a, "0,", b, "->", v}), false});
    }
  };
  // 80 sources on one trunk T0 .. T8 (each step with U beside it), reached
  // after 0 to 4 steps of their own, so that the trunk's classes gain their
  // bits at different times.
  auto torzs = [](std::vector<std::string>& sorok, std::vector<Kerdes>& kerdesek) {
    for (int k = 0; k < 8; ++k) {
      const std::string x = Fuz({"T", std::to_string(k)}), y = Fuz({"T", std::to_string(k + 1)});
      sorok.push_back(Fuz({x, ",U,", y}));
      sorok.push_back(Fuz({x, ",U->", y}));
    }
    for (int i = 0; i < 80; ++i) {
      const std::string s = Fuz({"S", std::to_string(i), "_"});
      const int hossz = i % 5;
      for (int k = 0; k < hossz; ++k) {
        sorok.push_back(Fuz({s, std::to_string(k), ",U,", s, std::to_string(k + 1)}));
        sorok.push_back(Fuz({s, std::to_string(k), ",U->", s, std::to_string(k + 1)}));
      }
      sorok.push_back(Fuz({s, std::to_string(hossz), ",U,T0"}));
      sorok.push_back(Fuz({s, std::to_string(hossz), ",U->T0"}));
      kerdesek.push_back({Fuz({s, "0,U->T8"}), true});
      kerdesek.push_back({Fuz({s, "0,U->Y"}), false});
    }
    sorok.emplace_back("Y,Z");
  };
  struct Eset {
    const char* nev;
    void (*epit)(std::vector<std::string>&, std::vector<Kerdes>&);
  };
  const Eset esetek[] = {{"chains apart", kulon}, {"one trunk", torzs}};
  for (const Eset& e : esetek) {
    std::vector<std::string> sorok;
    std::vector<Kerdes> kerdesek;
    e.epit(sorok, kerdesek);
    sorok.reserve(sorok.size() + kerdesek.size());
    for (const Kerdes& q : kerdesek) sorok.push_back(q.sor);
    const Listak listak = Beolvas(sorok);
    const bool vart = EgyszeruFuggosegorzo(listak.semak_, listak.fuggosegek_);
    EXPECT_FALSE(vart) << e.nev;
    for (const std::size_t atfedes : {std::size_t{0}, std::size_t{4}, SIZE_MAX}) {
      MotorBeallitas beallitas = FelreSzuk();
      beallitas.allomasMin = 1;
      beallitas.allomasTar = 64;
      beallitas.allomasAtfedes = atfedes;
      Bemenet be;
      Olvas(sorok, be);
      Motor motor(be.f, beallitas);
      EXPECT_EQ(motor.Dont(true), vart) << e.nev << " atfedes " << atfedes;
      const std::size_t fuggElott = be.fuggSzama.size() - kerdesek.size();
      for (std::size_t k = 0; k < kerdesek.size(); ++k) {
        const Sors s = motor.Sorsa(be.fuggSzama[fuggElott + k]);
        EXPECT_EQ(s == Sors::Levezetett, kerdesek[k].megorzott)
            << e.nev << " atfedes " << atfedes << ": " << kerdesek[k].sor;
        EXPECT_EQ(s == Sors::Elveszett, !kerdesek[k].megorzott)
            << e.nev << " atfedes " << atfedes << ": " << kerdesek[k].sor;
      }
      Motor elso(be.f, beallitas);
      EXPECT_EQ(elso.Dont(false), vart) << e.nev << " atfedes " << atfedes;
    }
  }
}

// Larger inputs whose dependencies mostly lie inside a scheme, with a few that
// cross schemes and are preserved only when a chain carries them.
TEST(MotorTest, AgreesWithStraightforwardOnLargerInputs) {
  std::mt19937 gen(99);
  int orzo = 0;
  const int korok = 300;
  for (int kor = 0; kor < korok; ++kor) {
    const int nevDb = 20 + Alatt(gen, 40);
    std::vector<std::string> sorok = Veletlen(gen, nevDb, 5 + Alatt(gen, 15), 8, 0);
    const std::size_t semaDb = sorok.size();
    auto belole = [&](const std::string& sema, int db) {
      std::vector<std::string> nevek;
      const Halmaz h = NevHalmaz(sema);
      for (const Halmaz::Node* p = h.Elso(); p != nullptr; p = p->link_) nevek.push_back(p->name_);
      std::string s = nevek[gen() % nevek.size()];
      for (int i = 1; i < db; ++i) s += "," + nevek[gen() % nevek.size()];
      return s;
    };
    const int belsok = 20 + Alatt(gen, 150);
    for (int i = 0; i < belsok; ++i) {
      const std::string& sema = sorok[gen() % semaDb];
      sorok.push_back(belole(sema, 1 + Alatt(gen, 3)) + "->" + belole(sema, 1));
    }
    for (int i = Alatt(gen, 3); i > 0; --i) {
      sorok.push_back(belole(sorok[gen() % semaDb], 1 + Alatt(gen, 2)) + "->" +
                      belole(sorok[gen() % semaDb], 1));
    }
    std::shuffle(sorok.begin(), sorok.end(), gen);
    const Listak b = Beolvas(sorok);
    const bool vart = EgyszeruFuggosegorzo(b.semak_, b.fuggosegek_);
    Bemenet be;
    Olvas(sorok, be);
    ASSERT_EQ(Motor(be.f, kor % 2 == 0 ? Szuk() : MotorBeallitas{}).Dont(false), vart)
        << ::testing::PrintToString(sorok);
    orzo += vart;
  }
  // Both verdicts must be well represented, or the comparison proves little.
  EXPECT_GT(orzo, korok / 10);
  EXPECT_LT(orzo, korok * 9 / 10);
}

}  // namespace
