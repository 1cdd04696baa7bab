#include "preserve.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "definition.h"
#include "parse.h"
#include "testing.h"

namespace {

TEST(PreserveTest, VerdictBytes) {
  EXPECT_EQ(Itelet(true), "\n\x66\xFC\x67\x67\xF5\x73\xE9\x67\xF5\x72\x7A\xF5");
  EXPECT_EQ(Itelet(false), "\n\x6E\x65\x6D\x20\x66\xFC\x67\x67\xF5\x73\xE9\x67\xF5\x72\x7A\xF5");
}

TEST(PreserveTest, Table) {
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
    EXPECT_EQ(Fuggosegorzo(b.semak, b.fuggosegek), e.orzo) << ::testing::PrintToString(e.sorok);
    EXPECT_EQ(DefinicioSzerint(b.semak, b.fuggosegek), e.orzo)
        << "the case itself is wrong: " << ::testing::PrintToString(e.sorok);
  }
}

// Thousands of small random decompositions, against the definition itself.
TEST(PreserveTest, AgreesWithDefinition) {
  std::mt19937 gen(42);
  const std::string abc = "ABCDEF";
  auto lista = [&](int legfeljebb) {
    std::string s;
    const int db = 1 + gen() % legfeljebb;
    for (int i = 0; i < db; ++i) {
      if (i > 0) s += ',';
      s += abc[gen() % abc.size()];
    }
    return s;
  };
  int orzo = 0;
  for (int kor = 0; kor < 3000; ++kor) {
    std::vector<std::string> sorok;
    const int semak = gen() % 6, fuggosegek = 1 + gen() % 4;
    sorok.reserve(semak + fuggosegek);
    for (int i = 0; i < semak; ++i) sorok.push_back(lista(5));
    for (int i = 0; i < fuggosegek; ++i) sorok.push_back(lista(2) + "->" + lista(2));
    const Listak b = Beolvas(sorok);
    const bool vart = DefinicioSzerint(b.semak, b.fuggosegek);
    ASSERT_EQ(Fuggosegorzo(b.semak, b.fuggosegek), vart) << ::testing::PrintToString(sorok);
    orzo += vart;
  }
  // Both verdicts must be well represented, or the comparison proves little.
  EXPECT_GT(orzo, 300) << "preserved cases";
  EXPECT_LT(orzo, 2700) << "preserved cases";
}

}  // namespace
