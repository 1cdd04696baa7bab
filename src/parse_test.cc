#include "parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(ParseTest, LinesToSets) {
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

TEST(ParseTest, AppendsAndNeverMerges) {
  std::vector<Halmaz> lista;
  f("A->B", lista);
  f("A->B", lista);
  f("C", lista);
  EXPECT_EQ(Tartalom(lista),
            (std::vector<std::vector<std::string>>{{"A"}, {"B"}, {"A"}, {"B"}, {"C"}}));
}

// Each line lands in the list its arrow chooses, pairs kept together.
TEST(ParseTest, RoutesLinesToTheirList) {
  const Listak b = Beolvas({"A,B", "A->B", "A-B", "->", "B,C", "A,B->C->D"});
  EXPECT_EQ(Tartalom(b.semak_),
            (std::vector<std::vector<std::string>>{{"A", "B"}, {"A-B"}, {"B", "C"}}));
  EXPECT_EQ(Tartalom(b.fuggosegek_), (std::vector<std::vector<std::string>>{
                                         {"A"}, {"B"}, {""}, {""}, {"A", "B"}, {"C->D"}}));
}

TEST(ParseTest, MillionNamesInOneLine) {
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

}  // namespace
