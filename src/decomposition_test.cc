#include "decomposition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse.h"

namespace {

std::string Nevei(const Felbontas& f, Szelet<std::int32_t> szamok) {
  std::string s;
  for (std::int32_t a : szamok) s += (s.empty() ? "" : ",") + std::string(f.Nevek()[a]);
  return s;
}

// Lines become numbered sets; equal schemes (in any order, with repeats) and
// equal dependency lines get one number; names are numbered in order of
// first appearance, left side before right side.
TEST(FelbontasTest, LinesToNumberedSets) {
  struct Eset {
    std::string sor;
    bool fuggoseg;
    std::uint32_t szam;
    std::string bal, jobb;  // names in number order
  };
  const Eset esetek[] = {
      {"B,A", false, 0, "B,A", ""},
      {"A,B,A", false, 0, "B,A", ""},  // the same scheme
      {"C", false, 1, "C", ""},
      {"A->B,C", true, 0, "A", "B,C"},
      {"A->C,B,C", true, 0, "A", "B,C"},  // the same dependency
      {"A,,->", true, 1, "A,", ""},       // the empty name, first seen here, numbered after A
      {"->", true, 2, "", ""},
      {"X->B->C", true, 3, "X", "B->C"},  // only the first arrow splits
      {",,,", false, 2, "", ""},          // one empty name
  };
  Felbontas f;
  for (const Eset& e : esetek) {
    const Felbontas::Sor s = f.Hozzaad(e.sor);
    ASSERT_EQ(s.fuggoseg, e.fuggoseg) << e.sor;
    EXPECT_EQ(s.szam, e.szam) << e.sor;
    if (e.fuggoseg) {
      EXPECT_EQ(Nevei(f, f.Bal(s.szam)), e.bal) << e.sor;
      EXPECT_EQ(Nevei(f, f.Jobb(s.szam)), e.jobb) << e.sor;
    } else {
      EXPECT_EQ(Nevei(f, f.Sema(s.szam)), e.bal) << e.sor;
    }
  }
  EXPECT_EQ(f.SemaDb(), 3u);
  EXPECT_EQ(f.FuggosegDb(), 4u);
}

// The same input given as sets gives the same numbering.
TEST(FelbontasTest, ListsAgreeWithLines) {
  const std::vector<std::string> semak = {"A,B", "B,C"};
  const std::vector<std::string> fuggosegek = {"A->B", "B->C", "A->C"};
  Felbontas sorokbol;
  std::vector<Halmaz> semaLista, fuggLista;
  for (const std::string& s : semak) {
    sorokbol.Hozzaad(s);
    semaLista.push_back(Nevek(s));
  }
  for (const std::string& s : fuggosegek) {
    sorokbol.Hozzaad(s);
    f(s, fuggLista);
  }
  const Felbontas listakbol = Felbontas::Listakbol(semaLista, fuggLista);
  ASSERT_EQ(listakbol.SemaDb(), sorokbol.SemaDb());
  ASSERT_EQ(listakbol.FuggosegDb(), sorokbol.FuggosegDb());
  for (std::uint32_t d = 0; d < sorokbol.FuggosegDb(); ++d) {
    EXPECT_EQ(Nevei(listakbol, listakbol.Bal(d)), Nevei(sorokbol, sorokbol.Bal(d)));
    EXPECT_EQ(Nevei(listakbol, listakbol.Jobb(d)), Nevei(sorokbol, sorokbol.Jobb(d)));
  }
}

}  // namespace
