#include "preserve.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "definition.h"
#include "parse.h"
#include "testing.h"

namespace {

// The bytes of `valtozo='..'` in tests/verdicts.sh, where the scripts take the
// verdict lines from, written there as hex; empty when the line is missing.
std::string SzkriptBajtjai(const std::string& valtozo) {
  std::ifstream be(std::string(FDPRESERVE_SOURCE_DIR) + "/tests/verdicts.sh");
  const std::string eleje = valtozo + "='";
  for (std::string sor; std::getline(be, sor);) {
    if (sor.compare(0, eleje.size(), eleje) != 0) continue;
    std::istringstream hex(sor.substr(eleje.size(), sor.find('\'', eleje.size()) - eleje.size()));
    std::string bajtok;
    for (unsigned bajt = 0; hex >> std::hex >> bajt;) bajtok += static_cast<char>(bajt);
    return bajtok;
  }
  return "";
}

// The tool's verdict lines, an empty line and the verdict, are the bytes the
// test scripts expect.
TEST(PreserveTest, VerdictBytes) {
  const std::string igen = SzkriptBajtjai("verdict_yes_hex");
  const std::string nem = SzkriptBajtjai("verdict_no_hex");
  ASSERT_EQ(igen.size(), 12u) << "tests/verdicts.sh";
  ASSERT_EQ(nem.size(), 16u) << "tests/verdicts.sh";
  EXPECT_EQ(Itelet(true), "\n" + igen);
  EXPECT_EQ(Itelet(false), "\n" + nem);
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
    EXPECT_EQ(Fuggosegorzo(b.semak_, b.fuggosegek_), e.orzo) << ::testing::PrintToString(e.sorok);
    EXPECT_EQ(DefinicioSzerint(b.semak_, b.fuggosegek_), e.orzo)
        << "the case itself is wrong: " << ::testing::PrintToString(e.sorok);
  }
}

// Thousands of small random decompositions, against the definition itself.
TEST(PreserveTest, AgreesWithDefinition) {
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

}  // namespace
