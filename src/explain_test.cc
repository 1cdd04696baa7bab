#include "explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "alloc_failure.h"
#include "closure.h"
#include "definition.h"
#include "halmaz.h"
#include "parse.h"
#include "testing.h"
#include "preserve.h"

namespace {

// The engine's limits turned down, so that the reports are also built through
// the projection cache's emptying and the epoch markers' wrap.
constexpr MotorBeallitas kSzuk{16, 0xFFFFFFF0u};

std::string Felolvas(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char puffer[4096];
  for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, f)) > 0;) s.append(puffer, n);
  return s;
}

// The text report of a model built from `sorok`.
std::string Jelentes(Magyarazat& m, SzovegBeallitas beallitas = {}) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return "(no temporary file)";
  SzovegIr(m, beallitas, f);
  std::string s = Felolvas(f);
  std::fclose(f);
  return s;
}

std::string Jelentes(const std::vector<std::string>& sorok, SzovegBeallitas beallitas = {}) {
  Magyarazat m(kSzuk);
  for (const std::string& sor : sorok) m.Sor(sor);
  m.Dont();
  return Jelentes(m, beallitas);
}

// The part of `jelentes` from the line that starts with `cim` to the next
// empty line or the end.
std::string Resz(const std::string& jelentes, const std::string& cim) {
  const std::size_t eleje = jelentes.find("\n" + cim);
  if (eleje == std::string::npos) return "(no " + cim + ")";
  const std::size_t vege = jelentes.find("\n\n", eleje + 1);
  return jelentes.substr(eleje + 1, vege == std::string::npos ? std::string::npos : vege - eleje);
}

// Each kind of warning, where it must appear and where it must not.
TEST(ExplainTest, Warnings) {
  struct Eset {
    std::vector<std::string> sorok;
    std::string vart;  // the Warnings section
  };
  const std::string ures =
      " the empty name (a side with nothing, two commas in a row, or a comma "
      "at an end)\n";
  const std::string szokoz = " (names keep their spaces)\n";
  const std::string nyil = "\": a dependency meant?\n";
  const std::string semaSor = "  line ";
  const std::string tartja = R"(: a scheme line (it has no "->") that holds ")";
  const std::string jobbNyil = "\xE2\x86\x92";  // U+2192 in UTF-8
  const Eset esetek[] = {
      {{"A,B", "A->B"}, "Warnings: none\n"},
      // Spaces and tabs at either end of a name, one warning per name and line;
      // inside a name they are no slip.
      {{"A, B", "A->B", "A\t,B C", " B->A, B"},
       "Warnings\n"
       "  line 1: the name \" B\" begins with a space" +
           szokoz +
           "  line 2: the name \"B\" is in a dependency but in no scheme\n"
           "  line 3: the name \"A\t\" ends with a tab" +
           szokoz + "  line 4: the name \" B\" begins with a space" + szokoz},
      {{"A,B", " A\t->B"},
       "Warnings\n"
       "  line 2: the name \" A\t\" begins with a space and ends with a tab" +
           szokoz + "  line 2: the name \" A\t\" is in a dependency but in no scheme\n"},
      // Look-alikes of the arrow on a line without it; a dependency line may
      // hold them in a name.
      {{"A,B", "A=>B", "A" + jobbNyil + "B", "A- >B", "A->B=>C", "A=>B- >C"},
       "Warnings\n" + semaSor + "2" + tartja + "=>" + nyil + semaSor + "3" + tartja + jobbNyil +
           nyil + semaSor + "4" + tartja + "- >" + nyil +
           R"(  line 5: the name "B=>C" is in a dependency but in no scheme)" + "\n" + semaSor +
           "6" + tartja + "=>" + nyil},
      // The empty name on either side of a dependency; in a scheme it is no
      // warning (and makes "" a name some scheme holds).
      {{"A,B", "C->", "->A", "A,,B->C", "A,B->C,", "A,B,", ",->A,"},
       "Warnings\n"
       "  line 2: the right side holds" +
           ures +
           "  line 2: the name \"C\" is in a dependency but in no scheme\n"
           "  line 3: the left side holds" +
           ures + "  line 4: the left side holds" + ures + "  line 5: the right side holds" + ures +
           "  line 7: both sides hold" + ures},
      // A scheme line with the names of an earlier one, in any order or with
      // repeats; empty lines count in the numbers.
      {{"A,B", "B,A", "", "A,B,A", "C", "", "A,B,C", "C"},
       "Warnings\n"
       "  line 2: the scheme repeats the one of line 1\n"
       "  line 4: the scheme repeats the one of line 1\n"
       "  line 8: the scheme repeats the one of line 5\n"},
      // Names in no scheme: once each, at the first dependency line using them.
      {{"X->Y", "A,B", "Y,X->Z", "A->B"},
       "Warnings\n"
       "  line 1: the name \"X\" is in a dependency but in no scheme\n"
       "  line 1: the name \"Y\" is in a dependency but in no scheme\n"
       "  line 3: the name \"Z\" is in a dependency but in no scheme\n"},
  };
  for (const Eset& e : esetek) {
    EXPECT_EQ(Resz(Jelentes(e.sorok), "Warnings"), e.vart) << ::testing::PrintToString(e.sorok);
  }
}

// Lost dependencies and chains as the report writes them: repeated lines
// listed with the first, in input order; --lost-only leaves the chains out.
TEST(ExplainTest, LostAndChains) {
  struct Eset {
    std::vector<std::string> sorok;
    bool csakVesztes;
    std::string vesztes;  // the Lost dependencies section
    std::string lanc;     // the chains section
  };
  const Eset esetek[] = {
      {{"A,B", "B,C", "A->B", "B->C", "A->C", "", "A->C"},
       false,
       "Lost dependencies: none\n",
       "Preserved only through a chain of schemes\n"
       "  lines 5, 7: A->C\n"
       "    1. in A,B (line 1): A gives B\n"
       "    2. in B,C (line 2): B gives C\n"},
      {{"C,B,A", "D,E", "A->B", "D->E", "A->D", "B,A->E,C", "A->D"},
       false,
       // A dependency is written as its first line has it; name lists in the
       // order of first appearance. Z is what the scheme C,B,A gives from A
       // (through line 6 itself).
       "Lost dependencies\n"
       "  lines 5, 7: A->D\n"
       "    the schemes give from its left side: C,B,A\n"
       "    missing from its right side: D\n"
       "  line 6: B,A->E,C\n"
       "    the schemes give from its left side: C,B,A\n"
       "    missing from its right side: E\n",
       "Preserved only through a chain of schemes: none\n"},
      {{"A,B", "B,C", "A->B", "B->C", "A->C"},
       true,
       "Lost dependencies: none\n",
       "(no Preserved only)"},
  };
  for (const Eset& e : esetek) {
    SzovegBeallitas beallitas;
    beallitas.csakVesztes = e.csakVesztes;
    const std::string jelentes = Jelentes(e.sorok, beallitas);
    EXPECT_EQ(Resz(jelentes, "Lost dependencies"), e.vesztes) << jelentes;
    EXPECT_EQ(Resz(jelentes, "Preserved only"), e.lanc) << jelentes;
  }
}

TEST(ExplainTest, HungarianVerdictInCodePages) {
  struct Eset {
    bool orzo;
    unsigned kodlap;
    std::string vart;
  };
  const Eset esetek[] = {
      {true, 65001, "f\xC3\xBCgg\xC5\x91s\xC3\xA9g\xC5\x91rz\xC5\x91"},
      {false, 65001, "nem f\xC3\xBCgg\xC5\x91s\xC3\xA9g\xC5\x91rz\xC5\x91"},
      {true, 1250, "f\xFCgg\xF5s\xE9g\xF5rz\xF5"},
      {false, 852, "nem f\x81gg\x8Bs\x82g\x8Brz\x8B"},
      {false, 437, "nem fuggosegorzo"},
      {true, 0, "fuggosegorzo"},
  };
  for (const Eset& e : esetek) {
    EXPECT_EQ(MagyarItelet(e.orzo, e.kodlap), e.vart) << e.kodlap;
  }
  // Code page 1250 gives the bytes of the tool's output file.
  for (bool orzo : {true, false}) EXPECT_EQ("\n" + MagyarItelet(orzo, 1250), Itelet(orzo));
}

// Memory that runs out at any allocation of a run: status 2 and the one-line
// reason, never a crash, and what the report had printed is its start. Once
// enough allocations succeed, the report is whole.
TEST(ExplainTest, AllocationFailureGivesStatusTwo) {
  namespace fs = std::filesystem;
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_explain_allocation";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "in").string();
  std::ofstream(be, std::ios::binary) << "A,B\nB,C\nA,D\n\nA->B\nB->C\nA->C\nD->B\n A->D\n";
  const char* argv[] = {"fdpreserve-explain", be.c_str()};
  auto futtat = [&argv](long k, std::string& kimenet, std::string& uzenet) {
    std::FILE* ki = std::tmpfile();
    std::FILE* hiba = std::tmpfile();
    if (ki == nullptr || hiba == nullptr) return -1;
    int status = -1;
    {
      const Hiany hiany(k);
      status = Magyaraz(2, argv, ki, hiba);
    }
    kimenet = Felolvas(ki);
    uzenet = Felolvas(hiba);
    std::fclose(ki);
    std::fclose(hiba);
    return status;
  };
  std::string teljes, uzenet;
  ASSERT_EQ(futtat(std::numeric_limits<long>::max(), teljes, uzenet), 1);
  ASSERT_NE(teljes.find("  line 8: D->B"), std::string::npos) << teljes;
  long k = 0;
  for (;; ++k) {
    ASSERT_LT(k, 100000) << "the run never completed";
    std::string kimenet;
    const int status = futtat(k, kimenet, uzenet);
    if (status != 2) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(kimenet, teljes);
      EXPECT_EQ(uzenet, "");
      break;
    }
    // The reader reports a block it could not allocate as an input it could
    // not open.
    ASSERT_TRUE(uzenet == "fdpreserve-explain: out of memory reading '" + be + "'\n" ||
                uzenet == "fdpreserve-explain: out of memory deciding '" + be + "'\n" ||
                uzenet == "fdpreserve-explain: cannot open '" + be + "'\n")
        << "after " << k << " allocations: " << uzenet;
    ASSERT_EQ(teljes.compare(0, kimenet.size(), kimenet), 0)
        << "after " << k << " allocations the report is not the start of the whole";
  }
  EXPECT_GT(k, 0);
  fs::remove_all(mappa);
}

// Random inputs: names with the awkward bytes a user may write, empty lines,
// and repeated lines with their names reordered.
std::vector<std::string> Veletlen(std::mt19937& gen) {
  const std::vector<std::string> abc = {"", " A", "a-", ">b", "\xF5", "N5", "N6", "N7", "N8"};
  const std::size_t nevDb = 4 + gen() % 5;
  auto lista = [&](std::size_t db) {
    std::string s;
    for (std::size_t i = 0; i < db; ++i) s += (i > 0 ? "," : "") + abc[gen() % nevDb];
    return s;
  };
  std::vector<std::string> sorok;
  const int db = 3 + static_cast<int>(gen() % 12);
  for (int i = 0; i < db; ++i) {
    const unsigned fajta = gen() % 10;
    if (fajta == 0) {
      sorok.emplace_back();
    } else if (fajta == 1 && !sorok.empty()) {
      // A repeat: the same names, the first two swapped.
      std::string sor = sorok[gen() % sorok.size()];
      const std::size_t vesszo = sor.find(',');
      if (vesszo != std::string::npos && sor.find("->") > vesszo) {
        const std::size_t vege = std::min({sor.find(',', vesszo + 1), sor.find("->"), sor.size()});
        sor = sor.substr(vesszo + 1, vege - vesszo - 1) + "," + sor.substr(0, vesszo) +
              sor.substr(vege);
      }
      sorok.push_back(sor);
    } else if (fajta < 5) {
      sorok.push_back(lista(2 + gen() % 3));
    } else {
      sorok.push_back(lista(1 + gen() % 3) + "->" + lista(1 + gen() % 2));
    }
  }
  return sorok;
}

Halmaz Halmazza(const Magyarazat& m, const std::vector<std::int32_t>& nevek) {
  Halmaz h;
  for (std::int32_t a : nevek) h.Betesz(std::string(m.Nev(a)));
  return h;
}

template <typename Nevek>
std::vector<std::int32_t> Vektor(const Nevek& nevek) {
  return std::vector<std::int32_t>(nevek.begin(), nevek.end());
}

// The report against the definition: the lost dependency lines are exactly
// the ones it rejects, each with its Z and missing names; every chain is a
// valid derivation; every dependency line is counted once; each lost or
// chained dependency is written so that it reads back as itself.
void Ellenoriz(const std::vector<std::string>& sorok) {
  Magyarazat m(kSzuk);
  for (const std::string& sor : sorok) m.Sor(sor);
  m.Dont();
  const std::string jelentes = Jelentes(m);
  const std::string hol = ::testing::PrintToString(sorok) + "\n" + jelentes;

  // The definition on the non-empty lines; each dependency line's number.
  std::vector<std::string> nemUres;
  std::map<std::uint64_t, std::size_t> fuggSor;  // line number -> dependency index
  std::uint64_t semaSor = 0;
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    if (sorok[i].empty()) continue;
    if (Fuggoseg(sorok[i])) {
      const std::size_t k = fuggSor.size();
      fuggSor[i + 1] = k;
    } else {
      ++semaSor;
    }
    nemUres.push_back(sorok[i]);
  }
  const Listak listak = Beolvas(nemUres);
  const std::vector<Halmaz> z = DefinicioSzerintiZ(listak.semak_, listak.fuggosegek_);
  std::set<std::uint64_t> vartVesztes;
  std::uint64_t trivialis = 0;
  for (const auto& [sor, k] : fuggSor) {
    if (!(listak.fuggosegek_[2 * k + 1] < z[k])) vartVesztes.insert(sor);
    if (listak.fuggosegek_[2 * k + 1] < listak.fuggosegek_[2 * k]) ++trivialis;
  }

  // Each entry of the two lists writes its dependency so that it reads back
  // as the sets of every line it names: "  line 5: A->C", "  lines 5, 7: A->C".
  for (const char* cim : {"Lost dependencies", "Preserved only"}) {
    const std::string resz = Resz(jelentes, cim);
    for (std::size_t eleje = 0, vege; eleje < resz.size(); eleje = vege + 1) {
      vege = resz.find('\n', eleje);
      const std::string sor = resz.substr(eleje, vege - eleje);
      if (sor.rfind("  line", 0) != 0) continue;
      const std::size_t kettospont = sor.find(": ");
      ASSERT_NE(kettospont, std::string::npos) << hol;
      const Listak vissza = Beolvas({sor.substr(kettospont + 2)});
      ASSERT_EQ(vissza.fuggosegek_.size(), 2u) << sor << "\n" << hol;
      std::string szamok = sor.substr(sor.find(' ', 2) + 1, kettospont - sor.find(' ', 2) - 1);
      for (std::size_t p = 0, q; p < szamok.size(); p = q + 2) {
        q = std::min(szamok.find(',', p), szamok.size());
        const std::size_t k = fuggSor.at(std::stoull(szamok.substr(p, q - p)));
        EXPECT_TRUE(vissza.fuggosegek_[0] == listak.fuggosegek_[2 * k] &&
                    vissza.fuggosegek_[1] == listak.fuggosegek_[2 * k + 1])
            << sor << "\n"
            << hol;
      }
    }
  }

  std::set<std::uint64_t> kapottVesztes;
  std::uint64_t elozo = 0;
  for (std::size_t i = 0; i < m.VesztesDb(); ++i) {
    const Vesztes v = m.Vesztett(i);
    ASSERT_FALSE(v.sorok.empty()) << hol;
    EXPECT_LT(elozo, v.sorok[0]) << "lost dependencies out of input order\n" << hol;
    elozo = v.sorok[0];
    const std::size_t k = fuggSor.at(v.sorok[0]);
    const Halmaz kapottZ = Halmazza(m, v.z);
    EXPECT_TRUE(kapottZ == z[k]) << "line " << v.sorok[0] << "\n" << hol;
    EXPECT_TRUE(Halmazza(m, v.hianyzo) == listak.fuggosegek_[2 * k + 1] - z[k]) << hol;
    for (std::uint64_t sor : v.sorok) {
      EXPECT_TRUE(kapottVesztes.insert(sor).second) << "line " << sor << " twice\n" << hol;
    }
  }
  EXPECT_EQ(kapottVesztes, vartVesztes) << hol;

  std::uint64_t lancSorok = 0;
  for (std::size_t i = 0; i < m.LancDb(); ++i) {
    const Lanc l = m.Lancolt(i);
    ASSERT_FALSE(l.sorok.empty() || l.lepesek.empty()) << hol;
    const std::size_t k = fuggSor.at(l.sorok[0]);
    Halmaz ismert = listak.fuggosegek_[2 * k];
    for (const Lepes& lepes : l.lepesek) {
      const Halmaz sema = Halmazza(m, Vektor(m.Bontas().Sema(lepes.sema)));
      // The scheme is named by a line that holds exactly its names.
      const std::uint64_t semaSora = m.SemaSora(lepes.sema);
      ASSERT_TRUE(semaSora >= 1 && semaSora <= sorok.size()) << hol;
      EXPECT_TRUE(Nevek(sorok[semaSora - 1]) == sema && !Fuggoseg(sorok[semaSora - 1])) << hol;
      EXPECT_EQ(m.SemaSzoveg(lepes.sema), sorok[semaSora - 1]) << hol;
      const Halmaz ebbol = Halmazza(m, lepes.ebbol);
      const Halmaz ad = Halmazza(m, lepes.ad);
      ASSERT_TRUE(ebbol < sema && ebbol < ismert && ad < sema && !ad.Ures()) << hol;
      ASSERT_TRUE(ad < Lezart(ebbol, listak.fuggosegek_)) << hol;
      ismert = ismert + ad;
    }
    for (std::uint64_t sor : l.sorok) {
      const std::size_t j = fuggSor.at(sor);
      EXPECT_TRUE(listak.fuggosegek_[2 * j + 1] < ismert) << "line " << sor << "\n" << hol;
      EXPECT_EQ(vartVesztes.count(sor), 0u) << hol;
      ++lancSorok;
    }
  }

  const Osszesites& o = m.Osszegzes();
  EXPECT_EQ(o.semaSor, semaSor) << hol;
  EXPECT_EQ(o.fuggosegSor, fuggSor.size()) << hol;
  EXPECT_EQ(o.trivialis + o.semaban + o.levezetett + o.elveszett, fuggSor.size()) << hol;
  EXPECT_EQ(o.elveszett, vartVesztes.size()) << hol;
  EXPECT_EQ(o.levezetett, lancSorok) << hol;
  EXPECT_EQ(o.trivialis, trivialis) << hol;
  EXPECT_EQ(o.orzo, vartVesztes.empty()) << hol;
}

TEST(ExplainTest, AgreesWithDefinitionOnRandomInputs) {
  std::mt19937 gen(8);
  for (int kor = 0; kor < 2000; ++kor) {
    Ellenoriz(Veletlen(gen));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
