#include "closure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse.h"

namespace {

std::vector<Halmaz> Fuggosegek(const std::vector<std::string>& sorok) {
  std::vector<Halmaz> lista;
  for (const std::string& sor : sorok) f(sor, lista);
  return lista;
}

TEST(ClosureTest, Table) {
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
    const Halmaz kezdo = e.ures ? Halmaz() : Nevek(e.kezdo);
    const Halmaz vart = e.ures ? Halmaz() : Nevek(e.vart);
    EXPECT_TRUE(Lezart(kezdo, fuggosegek) == vart)
        << ::testing::PrintToString(e.fuggosegek) << " from {" << e.kezdo << "}";
  }
}

}  // namespace
