// The plain reference of the benchmark: its verdicts against hand-checked
// inputs and against the tool's engine on random ones, and its output bytes
// against a real run of the tool.
#include "plain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "linefile.h"
#include "parse.h"
#include "preserve.h"
#include "run.h"
#include "straightforward.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;

bool Sima(const std::string& szoveg) { return SimaFuggosegorzo(SimaOlvas(szoveg)); }

struct Eset {
  const char* nev;
  std::string szoveg;
  bool orzo;
};

// Each case turns on one step of the test or one rule of the reading.
TEST(PlainTest, VerdictsOfHandCheckedInputs) {
  static const Eset kEsetek[] = {
      {"no dependencies", "A,B\n", true},
      {"inside one scheme", "A,B,C\n\nA,B->C\n", true},
      {"right side within the left side", "A\nB\n\nA,B->A\n", true},
      {"chain through two schemes", "A,B\nB,C\n\nA->B\nB->C\nA->C\n", true},
      {"split across two schemes", "A,B\nA,C\n\nA->B\nB->C\n", false},
      // D->A needs C first and then B: the pass over the schemes must repeat
      // (one pass in input order reaches only C).
      {"around a cycle, against the scheme order", "A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\nD->A\n",
       true},
      // X->Z through a projection that needs two names of Z at once.
      {"two names of Z at once", "X,A\nX,B\nA,B,Z\n\nX->A\nX->B\nA,B->Z\nX->Z\n", true},
      {"two-name left side apart", "A,C\nB,C\n\nA,B->C\n", false},
      {"one name of the right side missing", "A,B\nC,D\n\nA->B,C\n", false},
      {"a name in no scheme", "A,B\n\nA->H\nH->B\nA->B\n", false},
      {"dependencies but no schemes", "A->B\n", false},
      {"names are not trimmed", "A,B\n\nA-> B\n", false},
      {"the empty name", "A,\n\nA->\n", true},
      {"only the first arrow splits", "A,B\n\nA->B->C\n", false},
      {"CR LF line ends", "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\nA->C\r\n", true},
      {"a CR inside a line is a byte of the name", "A,B\rX\n\nA->B\n", false},
      {"a last line without a line feed", "A,B\n\nA->B", true},
      {"a byte-order mark before the first name",
       "\xEF\xBB\xBF"
       "A,B\n\nA->B\n",
       true},
      {"a first line of nothing but the mark", "\xEF\xBB\xBF\nA,B\n\nA->B\n", true},
      {"the mark only at the start of the file",
       "A,B\n\xEF\xBB\xBF"
       "C,D\n\nC->D\n",
       false},
  };
  for (const Eset& e : kEsetek) {
    EXPECT_EQ(Sima(e.szoveg), e.orzo) << e.nev;
    const Listak listak = Beolvas([&] {
      std::vector<std::string> sorok;
      SimaSorok(e.szoveg, [&](std::string_view s) {
        if (!s.empty()) sorok.emplace_back(s);
      });
      return sorok;
    }());
    if (e.szoveg.rfind("\xEF\xBB\xBF", 0) != 0) {
      EXPECT_EQ(Fuggosegorzo(listak.semak_, listak.fuggosegek_), e.orzo) << e.nev << " (engine)";
    }
  }
}

TEST(PlainTest, NumbersEachNameOnce) {
  const SimaBemenet be = SimaOlvas("B,A,B\nA\n\nA,A->C\n");
  ASSERT_EQ(be.nevDb, 3u);
  EXPECT_EQ(be.semak, (std::vector<std::vector<std::int32_t>>{{0, 1}, {1}}));
  EXPECT_EQ(be.bal, (std::vector<std::vector<std::int32_t>>{{1}}));
  EXPECT_EQ(be.jobb, (std::vector<std::vector<std::int32_t>>{{2}}));
}

// A random decomposition as text: names with awkward bytes, four
// dependencies in five drawn from inside one scheme and the rest from all the
// names, so that both verdicts come up often.
std::string Veletlen(std::mt19937& gen) {
  static const char* const kNevek[] = {"A", "B", "C", "D", "E", "F", "G", "", " A", "\xF5"};
  auto lista = [](const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i > 0 ? "," : "") + v[i];
    return s;
  };
  auto huz = [&](const std::vector<std::string>& v, int legfeljebb) {
    std::vector<std::string> s;
    for (int db = 1 + Alatt(gen, legfeljebb); db > 0; --db)
      s.push_back(v[Alatt(gen, static_cast<int>(v.size()))]);
    return s;
  };
  const std::vector<std::string> mind(std::begin(kNevek), std::end(kNevek));
  std::vector<std::vector<std::string>> semak;
  std::string szoveg;
  for (int i = Alatt(gen, 5); i > 0; --i) {
    semak.push_back(huz(mind, 4));
    szoveg += lista(semak.back()) + (Alatt(gen, 4) == 0 ? "\n\n" : "\n");
  }
  for (int i = 1 + Alatt(gen, 6); i > 0; --i) {
    const std::vector<std::string>& honnan =
        semak.empty() || Alatt(gen, 5) == 0 ? mind
                                            : semak[Alatt(gen, static_cast<int>(semak.size()))];
    szoveg += lista(huz(honnan, 2)) + "->" + lista(huz(honnan, 1)) + '\n';
  }
  return szoveg;
}

// The engine and the straightforward test are the references the plain one
// must agree with, on every input and both verdicts.
TEST(PlainTest, AgreesWithTheEngineOnRandomInputs) {
  std::mt19937 gen(20240521);
  int orzo = 0;
  constexpr int kDb = 3000;
  for (int i = 0; i < kDb; ++i) {
    const std::string szoveg = Veletlen(gen);
    std::vector<std::string> sorok;
    SimaSorok(szoveg, [&](std::string_view s) {
      if (!s.empty()) sorok.emplace_back(s);
    });
    const Listak listak = Beolvas(sorok);
    const bool vart = Fuggosegorzo(listak.semak_, listak.fuggosegek_);
    ASSERT_EQ(EgyszeruFuggosegorzo(listak.semak_, listak.fuggosegek_), vart) << szoveg;
    ASSERT_EQ(Sima(szoveg), vart) << "input:\n" << szoveg;
    orzo += vart ? 1 : 0;
  }
  // Both verdicts must be well represented for the agreement to mean anything.
  EXPECT_GT(orzo, kDb / 10);
  EXPECT_LT(orzo, kDb - kDb / 10);
}

std::string Olvas(const fs::path& ut) {
  std::ifstream be(ut, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(be), {});
}

// SimaKimenet is what the benchmark compares with the tool's output file
// byte for byte, so it must be exactly what a run writes.
TEST(PlainTest, OutputIsTheToolsOutput) {
  const std::string jel = "\xEF\xBB\xBF";  // the UTF-8 byte-order mark
  const std::string szovegek[] = {
      "A,B\nB,C\n\nA->B\nB->C\nA->C\n",
      "\n\n\nA,B\n\n\n\nA->B\n\n\n",
      "A,B\r\n\r\nA->C\r\nlast",
      jel + "A,B\n\nA->B\n",
      "",
      "\n\n",
      "A,B\nB,C\n\nA->C",
  };
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_plain_output";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "in").string(), ki = (mappa / "out").string();
  for (const std::string& szoveg : szovegek) {
    std::ofstream(be, std::ios::binary) << szoveg;
    const char* argv[] = {"fdpreserve", be.c_str(), ki.c_str()};
    ASSERT_EQ(Futtat(3, argv), 0) << szoveg;
    std::string vart;
    for (const char c : SimaKimenet(szoveg, Sima(szoveg))) {
      if (c == '\n' && HelyiSzovegmod().crlf_) vart += '\r';
      vart += c;
    }
    EXPECT_EQ(Olvas(ki), vart) << "input:\n" << szoveg;
  }
  fs::remove_all(mappa);
}

}  // namespace
