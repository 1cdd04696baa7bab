#include "model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "definition.h"
#include "parse.h"
#include "run.h"
#include "straightforward.h"
#include "testing.h"

namespace {

std::vector<std::vector<std::string>> Tartalom(const std::vector<Halmaz>& lista) {
  std::vector<std::vector<std::string>> eredmeny;
  for (const Halmaz& h : lista) {
    eredmeny.emplace_back();
    for (const Halmaz::Node* n = h.Elso(); n != nullptr; n = n->link_) {
      eredmeny.back().push_back(n->name_);
    }
  }
  return eredmeny;
}

TEST(ModelTest, LinesToSets) {
  struct Eset {
    std::string sor;
    bool fuggoseg;
    std::vector<std::vector<std::string>> halmazok;
  };
  const Eset esetek[] = {
      {"A,B,C", false, {{"A", "B", "C"}}},
      {"C,A,B,A", false, {{"A", "B", "C"}}},
      {"A", false, {{"A"}}},
      {"A,B->C", true, {{"A", "B"}, {"C"}}},
      {"A->A", true, {{"A"}, {"A"}}},
      {"A->B->C", true, {{"A"}, {"B->C"}}},
      {"A->B,C->D", true, {{"A"}, {"B", "C->D"}}},
      {"->", true, {{""}, {""}}},
      {"->B", true, {{""}, {"B"}}},
      {"A->", true, {{"A"}, {""}}},
      {"A-->B", true, {{"A-"}, {"B"}}},
      {"A->>B", true, {{"A"}, {">B"}}},
      {"A-B", false, {{"A-B"}}},
      {"A>B", false, {{"A>B"}}},
      {"A-,>B", false, {{">B", "A-"}}},
      {",A,", false, {{"", "A"}}},
      {"A,,B", false, {{"", "A", "B"}}},
      {",", false, {{""}}},
      {" ", false, {{" "}}},
      {"A, B", false, {{" B", "A"}}},
      {"A -> B", true, {{"A "}, {" B"}}},
      {"\xF5,z,\x01", false, {{"\x01", "z", "\xF5"}}},
      // Around the length where a list is sorted as a whole rather than
      // inserted name by name: both ways give the same set.
      {"P,O,N,M,L,K,J,I,H,G,F,E,D,C,B,A",
       false,
       {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P"}}},
      {"Q,P,O,N,M,L,K,J,I,H,G,F,E,D,C,B,A",
       false,
       {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q"}}},
      {"B,A,C,A,B,,B,A,C,A,B,,B,A,C,A,B,,B,A,C,A,B,", false, {{"", "A", "B", "C"}}},
      {std::string("A\0B,C", 5), false, {{std::string("A\0B", 3), "C"}}},
      {"A\r,B", false, {{"A\r", "B"}}},
  };
  for (const Eset& e : esetek) {
    std::vector<Halmaz> lista;
    EXPECT_EQ(Fuggoseg(e.sor), e.fuggoseg) << "line: " << e.sor;
    f(e.sor, lista);
    EXPECT_EQ(Tartalom(lista), e.halmazok) << "line: " << e.sor;
  }
}

TEST(ModelTest, AppendsAndNeverMerges) {
  std::vector<Halmaz> lista;
  f("A->B", lista);
  f("A->B", lista);
  f("C", lista);
  EXPECT_EQ(Tartalom(lista),
            (std::vector<std::vector<std::string>>{{"A"}, {"B"}, {"A"}, {"B"}, {"C"}}));
}

// Each line lands in the list its arrow chooses, pairs kept together.
TEST(ModelTest, RoutesLinesToTheirList) {
  const Listak b = Beolvas({"A,B", "A->B", "A-B", "->", "B,C", "A,B->C->D"});
  EXPECT_EQ(Tartalom(b.semak_),
            (std::vector<std::vector<std::string>>{{"A", "B"}, {"A-B"}, {"B", "C"}}));
  EXPECT_EQ(Tartalom(b.fuggosegek_), (std::vector<std::vector<std::string>>{
                                         {"A"}, {"B"}, {""}, {""}, {"A", "B"}, {"C->D"}}));
}

TEST(ModelTest, MillionNamesInOneLine) {
  std::string sor;
  for (int i = 999999; i >= 0; --i) sor += std::to_string(i) + ",";
  sor += "0";  // a repeat
  std::vector<Halmaz> lista;
  f(sor, lista);
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].Darab(), 1000000u);
  EXPECT_EQ(lista[0].Elso()->name_, "0");
  EXPECT_EQ(lista[0].Utolso()->name_, "999999");
}

std::vector<Halmaz> Fuggosegek(const std::vector<std::string>& sorok) {
  std::vector<Halmaz> lista;
  for (const std::string& sor : sorok) f(sor, lista);
  return lista;
}

TEST(ModelTest, LezartTable) {
  struct Eset {
    std::vector<std::string> fuggosegek;
    std::string kezdo;  // a name list; "" with `ures` for the empty set
    bool ures;
    std::string vart;
  };
  const Eset esetek[] = {
      {{}, "A", false, "A"},
      {{"A->B"}, "", true, ""},
      {{"A->B"}, "A", false, "A,B"},
      {{"A->B", "B->C"}, "A", false, "A,B,C"},
      {{"B->C", "A->B"}, "A", false, "A,B,C"},
      {{"C->D", "B->C", "A->B"}, "A", false, "A,B,C,D"},
      {{"A,B->C"}, "A", false, "A"},
      {{"A,B->C"}, "A,B", false, "A,B,C"},
      {{"->B"}, "A", false, "A"},
      {{"->B"}, ",A", false, ",A,B"},
      {{"A->B"}, "A,X", false, "A,B,X"},
      {{"A->B", "A->B"}, "A", false, "A,B"},
      {{"A->B,C", "C,D->E", "B->D"}, "A", false, "A,B,C,D,E"},
  };
  for (const Eset& e : esetek) {
    const std::vector<Halmaz> fuggosegek = Fuggosegek(e.fuggosegek);
    const Halmaz kezdo = e.ures ? Halmaz() : NevHalmaz(e.kezdo);
    const Halmaz vart = e.ures ? Halmaz() : NevHalmaz(e.vart);
    EXPECT_TRUE(Lezart(kezdo, fuggosegek) == vart)
        << ::testing::PrintToString(e.fuggosegek) << " from {" << e.kezdo << "}";
  }
}

TEST(ModelTest, FuggosegorzoTable) {
  struct Eset {
    std::vector<std::string> sorok;
    bool orzo;
  };
  const Eset esetek[] = {
      {{"A,B", "A->B"}, true},
      {{"A,B,C", "A->B"}, true},
      {{"A,B", "A,C", "A->B", "A->C", "A->B,C"}, true},
      // Chains across schemes: Z carries B from A,B into B,C.
      {{"A,B", "B,C", "A->B", "B->C", "A->C"}, true},
      {{"A,B", "B,C", "C,D", "A->B", "B->C", "C->D", "D->A"}, true},
      // The classic loss (city, street -> zip; zip -> city, split as street,zip
      // and city,zip): no scheme holds both names of the left side.
      {{"B,C", "A,C", "A,B->C", "C->A"}, false},
      {{"A,B", "C,D", "A->C"}, false},
      {{"A,B->A"}, true},
      {{"A->B"}, false},
      {{"A, B", "A->B"}, false},
      {{}, true},
      {{"A,B,C"}, true},
      // Repeated lines and names change nothing.
      {{"A,B", "A,B", "B,A,B", "A->B", "A->B"}, true},
      // The empty name is a name like any other.
      {{",A", "A,B", "->A", "A->B", "->B"}, true},
      {{"A", "->B"}, false},
      // One lost dependency among preserved ones decides.
      {{"A,B", "C,D", "A->B", "C->D", "A->C"}, false},
      // ...but a cycle through both schemes brings C->A back.
      {{"A,B", "B,C", "A->B", "B->C", "C->A"}, true},
      // Needs three walks over the schemes: each scheme comes before the one
      // that gives it its name.
      {{"C,D", "B,C", "A,B", "A->B", "B->C", "C->D", "A->D"}, true},
  };
  for (const Eset& e : esetek) {
    const Listak b = Beolvas(e.sorok);
    EXPECT_EQ(Fuggosegorzo(b.semak_, b.fuggosegek_), e.orzo) << ::testing::PrintToString(e.sorok);
    EXPECT_EQ(DefinicioSzerint(b.semak_, b.fuggosegek_), e.orzo)
        << "the case itself is wrong: " << ::testing::PrintToString(e.sorok);
  }
}

// Thousands of small random decompositions, against the definition itself.
TEST(ModelTest, FuggosegorzoAgreesWithDefinition) {
  std::mt19937 gen(42);
  const std::string abc = "ABCDEF";
  auto lista = [&](int legfeljebb) {
    std::string s;
    const int db = 1 + Alatt(gen, legfeljebb);
    for (int i = 0; i < db; ++i) {
      if (i > 0) s += ',';
      s += abc[gen() % abc.size()];
    }
    return s;
  };
  int orzo = 0;
  for (int kor = 0; kor < 3000; ++kor) {
    std::vector<std::string> sorok;
    const int semak = Alatt(gen, 6), fuggosegek = 1 + Alatt(gen, 4);
    sorok.reserve(semak + fuggosegek);
    for (int i = 0; i < semak; ++i) sorok.push_back(lista(5));
    for (int i = 0; i < fuggosegek; ++i) sorok.push_back(lista(2) + "->" + lista(2));
    const Listak b = Beolvas(sorok);
    const bool vart = DefinicioSzerint(b.semak_, b.fuggosegek_);
    ASSERT_EQ(Fuggosegorzo(b.semak_, b.fuggosegek_), vart) << ::testing::PrintToString(sorok);
    orzo += vart;
  }
  // Both verdicts must be well represented, or the comparison proves little.
  EXPECT_GT(orzo, 300) << "preserved cases";
  EXPECT_LT(orzo, 2700) << "preserved cases";
}

// The same input given as sets gives the same numbering.
TEST(ModelTest, ListsAgreeWithLines) {
  const std::vector<std::string> semak = {"A,B", "B,C"};
  const std::vector<std::string> fuggosegek = {"A->B", "B->C", "A->C"};
  Felbontas sorokbol;
  std::vector<Halmaz> semaLista, fuggLista;
  for (const std::string& s : semak) {
    sorokbol.Hozzaad(s);
    semaLista.push_back(NevHalmaz(s));
  }
  for (const std::string& s : fuggosegek) {
    sorokbol.Hozzaad(s);
    f(s, fuggLista);
  }
  const Felbontas listakbol = Listakbol(semaLista, fuggLista);
  ASSERT_EQ(listakbol.SemaDb(), sorokbol.SemaDb());
  ASSERT_EQ(listakbol.FuggosegDb(), sorokbol.FuggosegDb());
  for (std::uint32_t d = 0; d < sorokbol.FuggosegDb(); ++d) {
    EXPECT_EQ(Nevei(listakbol, listakbol.Bal(d)), Nevei(sorokbol, sorokbol.Bal(d)));
    EXPECT_EQ(Nevei(listakbol, listakbol.Jobb(d)), Nevei(sorokbol, sorokbol.Jobb(d)));
  }
}

// A set with no names at all (only sets built from Halmaz lists can be
// empty) is interned as the empty set, and the sets after it keep theirs.
TEST(ModelTest, EmptySetsFromLists) {
  const Felbontas f =
      Listakbol({Halmaz(), NevHalmaz("A,B"), Halmaz()},
                {Halmaz(), NevHalmaz("A"), NevHalmaz("B"), Halmaz(), Halmaz(), Halmaz()});
  ASSERT_EQ(f.SemaDb(), 2u);
  EXPECT_EQ(f.Sema(0).size(), 0u);
  EXPECT_EQ(Nevei(f, f.Sema(1)), "A,B");
  ASSERT_EQ(f.FuggosegDb(), 3u);
  EXPECT_EQ(f.Bal(0).size(), 0u);
  EXPECT_EQ(Nevei(f, f.Jobb(0)), "A");
  EXPECT_EQ(Nevei(f, f.Bal(1)), "B");
  EXPECT_EQ(f.Jobb(1).size(), 0u);
  EXPECT_EQ(f.Bal(2).size() + f.Jobb(2).size(), 0u);
  EXPECT_EQ(f.BalHalmaz(2), f.BalHalmaz(0));  // one empty set, however often
}

// The lists the last run gave Gyujt.
Listak gyujtott;

bool Gyujt(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  gyujtott = Listak{semak, fuggosegek};
  return true;
}

std::string Fajl(const std::filesystem::path& ut) {
  std::ifstream be(ut, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(be), {});
}

// A run with another test in place of the engine reads, echoes and ends as
// the tool's own: the same status and the same bytes, whichever test decides;
// the lists it decides on are the texts the reading rules give.
TEST(ModelTest, RunWithAnotherTest) {
  namespace fs = std::filesystem;
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_model_run";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "in").string(), ki = (mappa / "out").string();
  const char* argv[] = {"fdpreserve", be.c_str(), ki.c_str()};
  const std::string jel = "\xEF\xBB\xBF";
  const std::string bemenetek[] = {
      "A,B\nB,C\n\nA->B\nB->C\nA->C\n", "A,B\nA,C\nB->C", jel + "A,B\n\n\nA->B", "", "\n\n",
  };
  for (const std::string& bemenet : bemenetek) {
    std::ofstream(be, std::ios::binary) << bemenet;
    fs::remove(ki);
    const int status = Futtat(3, argv);
    const std::string vart = Fajl(ki);
    EXPECT_EQ(status, 0) << ::testing::PrintToString(bemenet);
    for (const Elemzo elemzo : {&Fuggosegorzo, &EgyszeruFuggosegorzo}) {
      fs::remove(ki);
      EXPECT_EQ(Futtat(3, argv, elemzo), status) << ::testing::PrintToString(bemenet);
      EXPECT_EQ(Fajl(ki), vart) << ::testing::PrintToString(bemenet);
    }
  }
  std::ofstream(be, std::ios::binary) << "\xEF\xBB\xBF\r\n\nB,A\r\n\r\nA->B\n";
  ASSERT_EQ(Futtat(3, argv, &Gyujt), 0);
  EXPECT_EQ(Tartalom(gyujtott.semak_), (std::vector<std::vector<std::string>>{{"A", "B"}}));
  EXPECT_EQ(Tartalom(gyujtott.fuggosegek_), (std::vector<std::vector<std::string>>{{"A"}, {"B"}}));
  const char* rossz[] = {"fdpreserve", be.c_str()};
  EXPECT_EQ(Futtat(2, rossz, &Gyujt), 1);
  fs::remove_all(mappa);
}

}  // namespace
