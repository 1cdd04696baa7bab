#include "explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "alloc_failure.h"
#include "closure.h"
#include "definition.h"
#include "halmaz.h"
#include "linefile.h"
#include "parse.h"
#include "preserve.h"
#include "testing.h"

namespace {

// The engine's limits turned down, so that the reports are also built through
// the projection cache's emptying and the epoch markers' clearing.
MotorBeallitas Szuk() {
  MotorBeallitas b;
  b.vetuletTar = 16;
  b.utolsoKor = 5;
  return b;
}

std::string Felolvas(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char puffer[4096];
  for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, f)) > 0;) s.append(puffer, n);
  return s;
}

// The lines `sorok` into `m`, numbered from 1 as a file of them would be.
void Betolt(Magyarazat& m, const std::vector<std::string>& sorok) {
  for (std::size_t i = 0; i < sorok.size(); ++i) m.Sor(i + 1, sorok[i]);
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
  Magyarazat m(Szuk());
  Betolt(m, sorok);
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
       // The two rows: the same row twice in C,B,A, which holds Z whole.
       "Lost dependencies\n"
       "  lines 5, 7: A->D\n"
       "    the schemes give from its left side: C,B,A\n"
       "    missing from its right side: D\n"
       "    two rows that every scheme accepts (1 in every name; the second row 2\n"
       "    outside what the schemes give from the left side):\n"
       "      in C,B,A (line 1): C=1,B=1,A=1 and C=1,B=1,A=1: the same row twice: every check "
       "passes\n"
       "      in D,E (line 2): D=1,E=1 and D=2,E=2: they agree on no name: no check "
       "applies\n"
       "      joined, the rows agree on A and differ on D, so A->D fails\n"
       "  line 6: B,A->E,C\n"
       "    the schemes give from its left side: C,B,A\n"
       "    missing from its right side: E\n"
       "    two rows that every scheme accepts (1 in every name; the second row 2\n"
       "    outside what the schemes give from the left side):\n"
       "      in C,B,A (line 1): C=1,B=1,A=1 and C=1,B=1,A=1: the same row twice: every check "
       "passes\n"
       "      in D,E (line 2): D=1,E=1 and D=2,E=2: they agree on no name: no check "
       "applies\n"
       "      joined, the rows agree on B,A and differ on E, so B,A->E,C fails\n",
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

// Repeated lines of several dependencies interleaved, more of each than a
// sort that is not stable keeps in order by accident (16): every dependency
// lists its lines in input order.
TEST(ExplainTest, InterleavedRepeatsInLineOrder) {
  std::vector<std::string> sorok = {"A,B", "B,C", "A,D"};
  std::string lanc = "  lines", vesztes = "  lines";
  for (int i = 0; i < 20; ++i) {
    for (const char* fugg : {"A->C", "D->B", "A->B", "B->C"}) sorok.emplace_back(fugg);
    lanc += (i == 0 ? " " : ", ") + std::to_string(4 * i + 4);
    vesztes += (i == 0 ? " " : ", ") + std::to_string(4 * i + 5);
  }
  const std::string jelentes = Jelentes(sorok);
  const std::string vart = "Lost dependencies\n" + vesztes +
                           ": D->B\n"
                           "    the schemes give from its left side: D\n"
                           "    missing from its right side: B\n";
  EXPECT_EQ(Resz(jelentes, "Lost dependencies").substr(0, vart.size()), vart) << jelentes;
  EXPECT_EQ(Resz(jelentes, "Preserved only"), "Preserved only through a chain of schemes\n" + lanc +
                                                  ": A->C\n"
                                                  "    1. in A,B (line 1): A gives B\n"
                                                  "    2. in B,C (line 2): B gives C\n")
      << jelentes;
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
// enough allocations succeed, the report is whole. The same for the text and
// the JSON report.
TEST(ExplainTest, AllocationFailureGivesStatusTwo) {
  namespace fs = std::filesystem;
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_explain_allocation";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "in").string();
  std::ofstream(be, std::ios::binary) << "A,B\nB,C\nA,D\n\nA->B\nB->C\nA->C\nD->B\n A->D\n";
  const char* argv[] = {"fdpreserve-explain", be.c_str()};
  for (const bool json : {false, true}) {
    auto futtat = [&argv, json](long k, std::string& kimenet, std::string& uzenet) {
      std::FILE* ki = std::tmpfile();
      std::FILE* hiba = std::tmpfile();
      if (ki == nullptr || hiba == nullptr) return -1;
      int status = -1;
      {
        const Hiany hiany(k);
        status =
            json ? JsonMagyaraz(argv[1], JsonBeallitas{}, ki, hiba) : Magyaraz(2, argv, ki, hiba);
      }
      kimenet = Felolvas(ki);
      uzenet = Felolvas(hiba);
      std::fclose(ki);
      std::fclose(hiba);
      return status;
    };
    std::string teljes, uzenet;
    ASSERT_EQ(futtat(std::numeric_limits<long>::max(), teljes, uzenet), 1);
    ASSERT_NE(teljes.find(json ? "\"dependency\":\"D->B\"" : "  line 8: D->B"), std::string::npos)
        << teljes;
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
      // Memory is memory wherever it runs out, the opening of the input
      // included.
      ASSERT_TRUE(uzenet == "fdpreserve-explain: out of memory reading '" + be + "'\n" ||
                  uzenet == "fdpreserve-explain: out of memory deciding '" + be + "'\n")
          << "after " << k << " allocations: " << uzenet;
      ASSERT_EQ(teljes.compare(0, kimenet.size(), kimenet), 0)
          << "after " << k << " allocations the report is not the start of the whole";
    }
    EXPECT_GT(k, 0);
  }
  fs::remove_all(mappa);
}

// Every exception a run can end in has its one-line reason and status 2, one
// that no part of the program throws on purpose included (it would otherwise
// end the companion through std::terminate).
TEST(ExplainTest, EveryExceptionHasItsReason) {
  struct Eset {
    const char* nev;
    void (*dob)();
    bool olvasva;
    int hibaszam;
    std::string vart;
  };
  const std::string p = "fdpreserve-explain: ";
  const Eset esetek[] = {
      {"OpenError", [] { throw OpenError; }, false, ENOENT,
       p + "cannot open 'in.txt': " + std::strerror(ENOENT) + "\n"},
      {"ReadError", [] { throw ReadError; }, false, 0, p + "cannot read 'in.txt'\n"},
      {"WriteError", [] { throw WriteError; }, true, 0, p + "cannot write the report\n"},
      {"EncodingError", [] { throw EncodingError; }, false, 0,
       p + "cannot read 'in.txt': it is UTF-16 text; convert it first, e.g. iconv -f UTF-16 -t "
           "UTF-8 'in.txt' > utf8.txt\n"},
      {"bad_alloc reading", [] { throw std::bad_alloc(); }, false, 0,
       p + "out of memory reading 'in.txt'\n"},
      {"bad_alloc deciding", [] { throw std::bad_alloc(); }, true, 0,
       p + "out of memory deciding 'in.txt'\n"},
      {"logic_error", [] { throw std::logic_error("a broken invariant"); }, true, 0,
       p + "unexpected failure on 'in.txt': a broken invariant\n"},
      {"system_error",
       [] {
         throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
       },
       false, 0,
       p + "unexpected failure on 'in.txt': " +
           std::make_error_code(std::errc::resource_deadlock_would_occur).message() + "\n"},
      {"an int", [] { throw 42; }, true, 0, p + "unexpected failure on 'in.txt'\n"},
  };
  for (const Eset& e : esetek) {
    std::FILE* hiba = std::tmpfile();
    ASSERT_NE(hiba, nullptr);
    int status = -1;
    try {
      e.dob();
    } catch (...) {
      errno = e.hibaszam;
      status = Bajjelentes("in.txt", e.olvasva, hiba);
    }
    EXPECT_EQ(status, 2) << e.nev;
    EXPECT_EQ(Felolvas(hiba), e.vart) << e.nev;
    std::fclose(hiba);
  }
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
  Magyarazat m(Szuk());
  Betolt(m, sorok);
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
      EXPECT_TRUE(NevHalmaz(sorok[semaSora - 1]) == sema && !Fuggoseg(sorok[semaSora - 1])) << hol;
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

// The JSON report read back: strict JSON with unsigned integers only, which is
// all the report holds; anything else (a raw control character or a byte that
// is not UTF-8 in a string, an unknown escape, a trailing comma, text after the
// value) throws.
struct Json {
  enum Tipus { Null, Logikai, Szam, Szoveg, Tomb, Objektum };
  Tipus tipus = Null;
  bool logikai = false;
  std::uint64_t szam = 0;
  std::string szoveg;  // UTF-8
  std::vector<Json> elemek;
  std::vector<std::pair<std::string, Json>> mezok;

  const Json& operator[](const std::string& kulcs) const {
    for (const auto& [k, v] : mezok) {
      if (k == kulcs) return v;
    }
    throw std::runtime_error("no field " + kulcs);
  }
  friend bool operator==(const Json& a, const Json& b) {
    return a.tipus == b.tipus && a.logikai == b.logikai && a.szam == b.szam &&
           a.szoveg == b.szoveg && a.elemek == b.elemek && a.mezok == b.mezok;
  }
};

class JsonOlvaso {
 public:
  static Json Olvas(const std::string& s) {
    JsonOlvaso o(s);
    Json j = o.Ertek();
    o.Ures();
    if (o.i_ != s.size()) o.Hiba("text after the value");
    return j;
  }

 private:
  explicit JsonOlvaso(const std::string& s) : s_(s) {}
  [[noreturn]] void Hiba(const std::string& mi) const {
    throw std::runtime_error(mi + " at byte " + std::to_string(i_));
  }
  void Ures() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) {
      ++i_;
    }
  }
  bool Jon(std::string_view t) {
    if (s_.compare(i_, t.size(), t) != 0) return false;
    i_ += t.size();
    return true;
  }
  void Var(char c) {
    Ures();
    if (i_ >= s_.size() || s_[i_] != c) Hiba(std::string("expected ") + c);
    ++i_;
  }
  static void Utf8be(std::uint32_t c, std::string& ki) {
    if (c < 0x80) {
      ki += static_cast<char>(c);
    } else if (c < 0x800) {
      ki += static_cast<char>(0xC0 | (c >> 6));
      ki += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      ki += static_cast<char>(0xE0 | (c >> 12));
      ki += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      ki += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      ki += static_cast<char>(0xF0 | (c >> 18));
      ki += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      ki += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      ki += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::uint32_t Hex4() {
    if (s_.size() - i_ < 4) Hiba("short \\u escape");
    std::uint32_t c = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      const auto d = std::string_view("0123456789abcdef").find(static_cast<char>(std::tolower(h)));
      if (d == std::string_view::npos) Hiba("bad \\u escape");
      c = c * 16 + static_cast<std::uint32_t>(d);
    }
    return c;
  }
  // One character of raw UTF-8 in a string, checked by its code point.
  void Utf8Karakter(std::string& ki) {
    const auto c = static_cast<unsigned char>(s_[i_]);
    const int tobb = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (tobb < 0 || c > 0xF4 || s_.size() - i_ <= static_cast<std::size_t>(tobb)) Hiba("bad UTF-8");
    std::uint32_t kod = c & (0x3F >> tobb);
    for (int k = 1; k <= tobb; ++k) {
      const auto b = static_cast<unsigned char>(s_[i_ + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) Hiba("bad UTF-8");
      kod = (kod << 6) | (b & 0x3F);
    }
    constexpr std::uint32_t kLegkisebb[] = {0, 0x80, 0x800, 0x10000};
    if (kod < kLegkisebb[tobb] || (kod >= 0xD800 && kod < 0xE000) || kod > 0x10FFFF) {
      Hiba("bad UTF-8");
    }
    ki.append(s_, i_, static_cast<std::size_t>(tobb) + 1);
    i_ += static_cast<std::size_t>(tobb) + 1;
  }
  std::string Szoveg() {
    Var('"');
    std::string ki;
    for (;;) {
      if (i_ >= s_.size()) Hiba("unterminated string");
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') break;
      if (c < 0x20) Hiba("raw control character");
      if (c >= 0x80) {
        Utf8Karakter(ki);
        continue;
      }
      ++i_;
      if (c != '\\') {
        ki += static_cast<char>(c);
        continue;
      }
      if (i_ >= s_.size()) Hiba("unterminated escape");
      const char e = s_[i_++];
      const std::string_view be = "\"\\/bfnrt";
      const std::string_view mi = "\"\\/\b\f\n\r\t";
      if (be.find(e) != std::string_view::npos) {
        ki += mi[be.find(e)];
      } else if (e == 'u') {
        std::uint32_t kod = Hex4();
        if (kod >= 0xD800 && kod < 0xDC00 && Jon("\\u")) {
          kod = 0x10000 + ((kod - 0xD800) << 10) + (Hex4() - 0xDC00);
        }
        Utf8be(kod, ki);
      } else {
        Hiba("unknown escape");
      }
    }
    ++i_;
    return ki;
  }
  Json Ertek() {
    Ures();
    Json j;
    if (i_ >= s_.size()) Hiba("no value");
    if (s_[i_] == '{') {
      j.tipus = Json::Objektum;
      ++i_;
      Ures();
      if (Jon("}")) return j;
      do {
        std::string kulcs = Szoveg();
        Var(':');
        j.mezok.emplace_back(std::move(kulcs), Ertek());
        Ures();
      } while (Jon(","));
      Var('}');
    } else if (s_[i_] == '[') {
      j.tipus = Json::Tomb;
      ++i_;
      Ures();
      if (Jon("]")) return j;
      do {
        j.elemek.push_back(Ertek());
        Ures();
      } while (Jon(","));
      Var(']');
    } else if (s_[i_] == '"') {
      j.tipus = Json::Szoveg;
      j.szoveg = Szoveg();
    } else if (Jon("true") || Jon("false")) {
      j.tipus = Json::Logikai;
      j.logikai = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
    } else if (Jon("null")) {
    } else if (std::isdigit(static_cast<unsigned char>(s_[i_])) != 0) {
      j.tipus = Json::Szam;
      if (s_[i_] == '0' && i_ + 1 < s_.size() &&
          std::isdigit(static_cast<unsigned char>(s_[i_ + 1])) != 0) {
        Hiba("leading zero");
      }
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])) != 0) {
        j.szam = j.szam * 10 + static_cast<std::uint64_t>(s_[i_++] - '0');
      }
    } else {
      Hiba("unexpected character");
    }
    return j;
  }

  const std::string& s_;
  std::size_t i_ = 0;
};

// The JSON report of a model built from `sorok`.
std::string JsonJelentes(const std::vector<std::string>& sorok, JsonBeallitas beallitas = {}) {
  Magyarazat m(Szuk());
  Betolt(m, sorok);
  m.Dont();
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return "(no temporary file)";
  JsonIr(m, beallitas, f);
  std::string s = Felolvas(f);
  std::fclose(f);
  return s;
}

// The lines Input::Read gives for the bytes `b`: cut at line feeds, the text
// after the last one a line when it is not empty.
std::vector<std::string> Sorokra(const std::string& b) {
  std::vector<std::string> sorok;
  std::size_t eleje = 0;
  for (std::size_t lf; (lf = b.find('\n', eleje)) != std::string::npos; eleje = lf + 1) {
    sorok.push_back(b.substr(eleje, lf - eleje));
  }
  if (eleje < b.size()) sorok.push_back(b.substr(eleje));
  return sorok;
}

// ASCII `szoveg` as UTF-16 without a byte-order mark, cut into lines as the
// reader cuts it.
std::vector<std::string> Utf16Sorai(std::string_view szoveg, bool kisVegu) {
  std::string b;
  for (char c : szoveg) {
    b += kisVegu ? c : '\0';
    b += kisVegu ? '\0' : c;
  }
  return Sorokra(b);
}

// NUL bytes: a file that reads as UTF-16 without a byte-order mark is warned
// about once, at its first line that does, with the byte order its NULs tell
// and the command that converts it; any other NUL byte in a name once per name.
TEST(ExplainTest, NulBytes) {
  using namespace std::string_literals;
  const std::string utf16 =
      ": NUL bytes at every other position, as in UTF-16 text without a byte-order mark: "
      "convert the file first, e.g. iconv -f UTF-16";
  const std::string le = utf16 + "LE -t UTF-8 IN > utf8.txt\n";
  const std::string be = utf16 + "BE -t UTF-8 IN > utf8.txt\n";
  const std::string nul =
      "\" holds a NUL byte (a UTF-16 file? convert it first, e.g. iconv -f UTF-16LE -t UTF-8 "
      "IN > utf8.txt)\n";
  const std::string nincs = "\" is in a dependency but in no scheme\n";
  std::vector<std::string> utanaNul = Utf16Sorai("A,B\n", true);
  utanaNul.push_back("P\0Q"s);
  struct Eset {
    std::string nev;
    std::vector<std::string> sorok;
    std::string vart;  // the Warnings section
  };
  const Eset esetek[] = {
      {"little-endian, CR LF", Utf16Sorai("A,B\r\nB,C\r\n\r\nA->B\r\nA->C\r\n", true),
       "Warnings\n  line 1" + le},
      {"big-endian", Utf16Sorai("A,B\nB,C\n\nA->B\nA->C\n", false), "Warnings\n  line 1" + be},
      // A first line of one letter has one NUL: a name with a NUL byte; the
      // next line, which starts at an odd offset, shows the byte order.
      {"little-endian from a line of one letter", Utf16Sorai("C\nA,B\n", true),
       "Warnings\n  line 1: the name \"C\0"s + nul + "  line 2" + le},
      {"no name warnings after the UTF-16 warning", utanaNul, "Warnings\n  line 1" + le},
      // NULs at both parities, or too few for their parity: names that hold
      // NUL bytes, each warned about once, on either side of a dependency.
      {"NUL bytes in names",
       {"A\0B,C"s, "A\0B->C"s, "X\0->\0Y"s, "ABCD\0EFG\0"s, "A\0\0\0B\0"s},
       "Warnings\n  line 1: the name \"A\0B"s + nul + "  line 3: the name \"X\0"s + nul +
           "  line 3: the name \"\0Y"s + nul + "  line 3: the name \"X\0"s + nincs +
           "  line 3: the name \"\0Y"s + nincs + "  line 4: the name \"ABCD\0EFG\0"s + nul +
           "  line 5: the name \"A\0\0\0B\0"s + nul},
  };
  for (const Eset& e : esetek) {
    EXPECT_EQ(Resz(Jelentes(e.sorok), "Warnings"), e.vart) << e.nev;
  }
  // The JSON report: its kinds, the byte order, the name and the same words.
  EXPECT_NE(JsonJelentes(esetek[0].sorok)
                .find(R"j({"line":1,"kind":"utf16Like","byteOrder":"little-endian",)j"
                      R"j("message":"NUL bytes at every other position, as in UTF-16 text )j"),
            std::string::npos);
  EXPECT_NE(JsonJelentes(esetek[1].sorok).find(R"j("byteOrder":"big-endian",)j"),
            std::string::npos);
  EXPECT_NE(JsonJelentes({"A\0B,C"s})
                .find(R"j({"line":1,"kind":"nulInName","name":"A\u0000B","message":"the name )j"
                      R"j(\"A\u0000B\" holds a NUL byte (a UTF-16 file? )j"),
            std::string::npos);
}

// The JSON report whole, for a few inputs: what each field holds, how names
// with quotes, backslashes and control characters are escaped, names that are
// not UTF-8 decoded as ISO 8859-2 (every byte of its upper half), and the
// lists cut to `legtobb` entries while the counts stay whole.
// `json` without the fields `kulcsok` (wherever they are, each after a comma
// and perhaps a line feed), so that a test of some fields is not restated by
// every field added later. Skips each value whole, strings and all.
std::string Kihagy(std::string json, std::initializer_list<std::string_view> kulcsok) {
  for (const std::string_view kulcs : kulcsok) {
    for (const char* elotte : {",\"", ",\n\""}) {
      const std::string minta = elotte + std::string(kulcs) + "\":";
      for (std::size_t i; (i = json.find(minta)) != std::string::npos;) {
        std::size_t j = i + minta.size();
        int mely = 0;
        bool szovegben = false;
        for (; j < json.size(); ++j) {
          const char c = json[j];
          if (szovegben) {
            if (c == '\\') {
              ++j;
            } else if (c == '"') {
              szovegben = false;
            }
          } else if (c == '"') {
            szovegben = true;
          } else if (c == '{' || c == '[') {
            ++mely;
          } else if (c == '}' || c == ']') {
            if (mely == 0) break;
            --mely;
          } else if (c == ',' && mely == 0) {
            break;
          }
        }
        json.erase(i, j - i);
      }
    }
  }
  return json;
}

// The fields of the three answers (the lossless join, the two rows, the
// repair) and the split count of derived dependencies, which JsonAnswers
// checks.
std::string RegiMezok(const std::string& json) {
  return Kihagy(json, {"derivedFromProjections", "derivedInOneScheme",
                       "derivedThroughSeveralSchemes", "lossless", "rows", "why", "repair"});
}

TEST(ExplainTest, JsonReport) {
  const std::string orzo =
      "\"preserving\":true,\"fdpreserveWrites\":"
      "\"f\xC3\xBCgg\xC5\x91s\xC3\xA9g\xC5\x91rz\xC5\x91\"}";
  const std::string nemOrzo =
      "\"preserving\":false,\"fdpreserveWrites\":\"nem "
      "f\xC3\xBCgg\xC5\x91s\xC3\xA9g\xC5\x91rz\xC5\x91\"}";
  const std::string nincsLanc = ",\n\"chains\":{\"count\":0,\"items\":[]}";
  const std::string nincsIntes = ",\n\"warnings\":{\"count\":0,\"items\":[]}}\n";
  // Bytes 0x80 to 0xFF, and the same as ISO 8859-2 in UTF-8.
  std::string felso;
  for (int b = 0x80; b <= 0xFF; ++b) felso += static_cast<char>(b);
  std::string felsoUtf8;
  for (int b = 0x80; b < 0xA0; ++b) felsoUtf8 += "\xC2" + std::string(1, static_cast<char>(b));
  felsoUtf8 +=
      "\xC2\xA0\xC4\x84\xCB\x98\xC5\x81\xC2\xA4\xC4\xBD\xC5\x9A\xC2\xA7\xC2\xA8\xC5\xA0\xC5\x9E"
      "\xC5\xA4\xC5\xB9\xC2\xAD\xC5\xBD\xC5\xBB\xC2\xB0\xC4\x85\xCB\x9B\xC5\x82\xC2\xB4\xC4\xBE"
      "\xC5\x9B\xCB\x87\xC2\xB8\xC5\xA1\xC5\x9F\xC5\xA5\xC5\xBA\xCB\x9D\xC5\xBE\xC5\xBC\xC5\x94"
      "\xC3\x81\xC3\x82\xC4\x82\xC3\x84\xC4\xB9\xC4\x86\xC3\x87\xC4\x8C\xC3\x89\xC4\x98\xC3\x8B"
      "\xC4\x9A\xC3\x8D\xC3\x8E\xC4\x8E\xC4\x90\xC5\x83\xC5\x87\xC3\x93\xC3\x94\xC5\x90\xC3\x96"
      "\xC3\x97\xC5\x98\xC5\xAE\xC3\x9A\xC5\xB0\xC3\x9C\xC3\x9D\xC5\xA2\xC3\x9F\xC5\x95\xC3\xA1"
      "\xC3\xA2\xC4\x83\xC3\xA4\xC4\xBA\xC4\x87\xC3\xA7\xC4\x8D\xC3\xA9\xC4\x99\xC3\xAB\xC4\x9B"
      "\xC3\xAD\xC3\xAE\xC4\x8F\xC4\x91\xC5\x84\xC5\x88\xC3\xB3\xC3\xB4\xC5\x91\xC3\xB6\xC3\xB7"
      "\xC5\x99\xC5\xAF\xC3\xBA\xC5\xB1\xC3\xBC\xC3\xBD\xC5\xA3\xCB\x99";
  const std::string jobbNyil = "\xE2\x86\x92";  // U+2192 in UTF-8
  struct Eset {
    std::string nev;
    std::vector<std::string> sorok;
    std::uint64_t legtobb;
    std::string vart;
  };
  const Eset esetek[] = {
      {"a lost dependency",
       {"A,B", "A,C", "", "A->B", "B->C"},
       UINT64_MAX,
       "{\"encoding\":\"UTF-8\",\n"
       "\"summary\":{\"schemeLines\":2,\"dependencyLines\":2,\"distinctNames\":3,"
       "\"triviallyPreserved\":0,\"insideOneScheme\":1,\"throughSeveralSchemes\":0,\"lost\":1," +
           nemOrzo +
           ",\n\"lost\":{\"count\":1,\"items\":[\n"
           "{\"lines\":[5],\"dependency\":\"B->C\",\"z\":[\"B\"],\"missing\":[\"C\"]}]}" +
           nincsLanc + nincsIntes},
      {"a chain stated twice",
       {"A,B", "B,C", "A->B", "B->C", "A->C", "", "A->C"},
       UINT64_MAX,
       "{\"encoding\":\"UTF-8\",\n"
       "\"summary\":{\"schemeLines\":2,\"dependencyLines\":4,\"distinctNames\":3,"
       "\"triviallyPreserved\":0,\"insideOneScheme\":2,\"throughSeveralSchemes\":2,\"lost\":0," +
           orzo +
           ",\n\"lost\":{\"count\":0,\"items\":[]},\n"
           "\"chains\":{\"count\":1,\"items\":[\n"
           "{\"lines\":[5,7],\"dependency\":\"A->C\",\"steps\":["
           "{\"scheme\":\"A,B\",\"schemeLine\":1,\"from\":[\"A\"],\"gives\":[\"B\"]},"
           "{\"scheme\":\"B,C\",\"schemeLine\":2,\"from\":[\"B\"],\"gives\":[\"C\"]}]}]}" +
           nincsIntes},
      {"quotes, backslashes and control characters in names",
       {"x\"y,b\\c", " x\"y->b\\c,\x01\x1f"},
       UINT64_MAX,
       "{\"encoding\":\"UTF-8\",\n"
       "\"summary\":{\"schemeLines\":1,\"dependencyLines\":1,\"distinctNames\":4,"
       "\"triviallyPreserved\":0,\"insideOneScheme\":0,\"throughSeveralSchemes\":0,\"lost\":1," +
           nemOrzo +
           ",\n\"lost\":{\"count\":1,\"items\":[\n"
           R"j({"lines":[2],"dependency":" x\"y->b\\c,\u0001\u001f","z":[" x\"y"],)j"
           R"j("missing":["b\\c","\u0001\u001f"]}]})j" +
           nincsLanc +
           ",\n\"warnings\":{\"count\":3,\"items\":[\n"
           R"j({"line":2,"kind":"space","name":" x\"y","message":"the name \" x\"y\" begins )j"
           R"j(with a space (names keep their spaces)"},)j"
           "\n"
           R"j({"line":2,"kind":"notInScheme","name":" x\"y","message":"the name \" x\"y\" is )j"
           R"j(in a dependency but in no scheme"},)j"
           "\n"
           R"j({"line":2,"kind":"notInScheme","name":"\u0001\u001f","message":"the name )j"
           R"j(\"\u0001\u001f\" is in a dependency but in no scheme"}]}})j"
           "\n"},
      // Not UTF-8 (0xF5 alone, 0xE9 before a letter): every name as ISO 8859-2,
      // the arrow's UTF-8 bytes too; the warning's own words keep the arrow.
      {"ISO 8859-2 names",
       {"N\xE9v,\xF5", "A" + jobbNyil + "B", "N\xE9v->\xF5", "\xF5->A" + jobbNyil + "B"},
       UINT64_MAX,
       "{\"encoding\":\"ISO-8859-2\",\n"
       "\"summary\":{\"schemeLines\":2,\"dependencyLines\":2,\"distinctNames\":3,"
       "\"triviallyPreserved\":0,\"insideOneScheme\":1,\"throughSeveralSchemes\":0,\"lost\":1," +
           nemOrzo +
           ",\n\"lost\":{\"count\":1,\"items\":[\n"
           "{\"lines\":[4],\"dependency\":\"\xC5\x91->A\xC3\xA2\xC2\x86\xC2\x92"
           "B\",\"z\":[\"\xC5\x91\"],\"missing\":[\"A\xC3\xA2\xC2\x86\xC2\x92"
           "B\"]}]}" +
           nincsLanc +
           ",\n\"warnings\":{\"count\":1,\"items\":[\n"
           "{\"line\":2,\"kind\":\"arrowLookalike\",\"holds\":\"" +
           jobbNyil + R"j(","message":"a scheme line (it has no \"->\") that holds \")j" +
           jobbNyil + "\\\": a dependency meant?\"}]}}\n"},
      {"every byte of the upper half",
       {felso, "Y->" + felso},
       UINT64_MAX,
       "{\"encoding\":\"ISO-8859-2\",\n"
       "\"summary\":{\"schemeLines\":1,\"dependencyLines\":1,\"distinctNames\":2,"
       "\"triviallyPreserved\":0,\"insideOneScheme\":0,\"throughSeveralSchemes\":0,\"lost\":1," +
           nemOrzo +
           ",\n\"lost\":{\"count\":1,\"items\":[\n"
           "{\"lines\":[2],\"dependency\":\"Y->" +
           felsoUtf8 + R"j(","z":["Y"],"missing":[")j" + felsoUtf8 + "\"]}]}" + nincsLanc +
           ",\n\"warnings\":{\"count\":1,\"items\":[\n"
           R"j({"line":2,"kind":"notInScheme","name":"Y","message":"the name \"Y\" is in a )j"
           R"j(dependency but in no scheme"}]}})j"
           "\n"},
      // One entry of each list; the empty name, a repeated scheme.
      {"lists cut to one entry",
       {"A,B", "B,C", "C,D", "A->B", "B->C", "A->C", "C->D", "B->D", "A->", "->A", "B,A"},
       1,
       "{\"encoding\":\"UTF-8\",\n"
       "\"summary\":{\"schemeLines\":4,\"dependencyLines\":7,\"distinctNames\":5,"
       "\"triviallyPreserved\":0,\"insideOneScheme\":3,\"throughSeveralSchemes\":2,\"lost\":2," +
           nemOrzo +
           ",\n\"lost\":{\"count\":2,\"items\":[\n"
           R"j({"lines":[9],"dependency":"A->","z":["A","B","C","D"],"missing":[""]}]},)j"
           "\n\"chains\":{\"count\":2,\"items\":[\n"
           "{\"lines\":[6],\"dependency\":\"A->C\",\"steps\":["
           "{\"scheme\":\"A,B\",\"schemeLine\":1,\"from\":[\"A\"],\"gives\":[\"B\"]},"
           "{\"scheme\":\"B,C\",\"schemeLine\":2,\"from\":[\"B\"],\"gives\":[\"C\"]}]}]},\n"
           "\"warnings\":{\"count\":3,\"items\":[\n"
           R"j({"line":9,"kind":"emptyName","side":"right","message":"the right side holds )j"
           R"j(the empty name (a side with nothing, two commas in a row, or a comma at an end)"}]}})j"
           "\n"},
  };
  for (const Eset& eset : esetek) {
    JsonBeallitas beallitas;
    beallitas.legtobb = eset.legtobb;
    const std::string jelentes = JsonJelentes(eset.sorok, beallitas);
    EXPECT_EQ(RegiMezok(jelentes), eset.vart) << eset.nev;
    EXPECT_NO_THROW(JsonOlvaso::Olvas(jelentes)) << eset.nev << "\n" << jelentes;
  }
}

// Which encoding the names are given in: UTF-8 only when every name is
// well-formed UTF-8 as a browser's strict decoder takes it (so the page shows
// them as it shows the input); one name that is not puts all in ISO 8859-2.
TEST(ExplainTest, JsonEncodingOfNames) {
  struct Eset {
    std::string nev;  // a name beside the ASCII ones
    bool utf8;
  };
  const Eset esetek[] = {
      {"plain", true},
      {"\xC3\xA9", true},          // 2 bytes
      {"\xE2\x86\x92", true},      // 3 bytes
      {"\xED\x9F\xBF", true},      // U+D7FF, below the surrogates
      {"\xF0\x9F\x98\x80", true},  // 4 bytes
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {"\xE9", false},             // ISO 8859-2
      {"\x80", false},             // a continuation byte alone
      {"\xC3", false},             // cut short
      {"\xE2\x86", false},
      {"\xF0\x9F\x98", false},
      {"\xC3\x41", false},  // a continuation byte missing
      {"\xC0\xAF", false},  // overlong
      {"\xC1\xBF", false},
      {"\xE0\x80\xAF", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
  };
  for (const Eset& e : esetek) {
    const std::string jelentes = JsonJelentes({"A,B", "A->" + e.nev});
    try {
      EXPECT_EQ(JsonOlvaso::Olvas(jelentes)["encoding"].szoveg, e.utf8 ? "UTF-8" : "ISO-8859-2")
          << ::testing::PrintToString(e.nev);
    } catch (const std::exception& x) {
      ADD_FAILURE() << x.what() << "\n" << jelentes;
    }
  }
}

// The text under a lost dependency, from its JSON entry `v`: the two rows
// per scheme and why they break it. `nev`, `lista` and `sema` write a name,
// a list and a scheme as the text does.
template <typename Nev, typename Lista, typename Sema>
std::string SorparSzoveg(const Json& v, const std::string& fugg, Nev nev, Lista lista, Sema sema) {
  const Json& r = v["rows"];
  std::string ki =
      "    two rows that every scheme accepts (1 in every name; the second row 2\n"
      "    outside what the schemes give from the left side):\n";
  for (const Json& s : r["schemes"].elemek) {
    ki += "      in " + sema(s) + ": ";
    for (std::size_t sor = 0; sor < 2; ++sor) {
      ki += sor == 0 ? "" : " and ";
      for (std::size_t i = 0; i < s["names"].elemek.size(); ++i) {
        ki += (i > 0 ? "," : "") + nev(s["names"].elemek[i]) + "=" +
              std::to_string(s["values"].elemek[sor].elemek[i].szam);
      }
    }
    if (s["differ"].elemek.empty()) {
      ki += ": the same row twice: every check passes\n";
    } else if (s["agree"].elemek.empty()) {
      ki += ": they agree on no name: no check applies\n";
    } else {
      ki += ": they agree only on " + lista(s["agree"]) +
            ", which gives nothing more in it: its checks pass\n";
    }
  }
  if (r["schemeCount"].szam > r["schemes"].elemek.size()) {
    ki += "      (" + std::to_string(r["schemeCount"].szam - r["schemes"].elemek.size()) +
          " more schemes hold its names; each accepts the rows for the same reason)\n";
  }
  ki += "      joined, the rows agree on " +
        (r["agreeOn"].elemek.empty() ? std::string("the (empty) left side") : lista(r["agreeOn"])) +
        " and differ on " + lista(r["differ"]) + ", so " + fugg + " fails\n";
  return ki;
}

// The section "Lossless join" from the JSON's "lossless".
template <typename Bajtok, typename Nev, typename Lista, typename Sema>
std::string HajszaSzoveg(const Json& h, Bajtok bajtok, Nev nev, Lista lista, Sema sema) {
  const std::string valasz = h["verdict"].szoveg;
  std::string ki = "\nLossless join: ";
  if (valasz == "nothing to join") return ki + "nothing to join (the input has no names)\n";
  if (valasz == "not decided") return ki + "not decided\n  " + h["message"].szoveg + "\n";
  ki += valasz == "lossless"
            ? "lossless (joining the schemes' projections gives back exactly the rows)\n"
            : "lossy (joining the schemes' projections can give rows that were not there)\n";
  const std::string ok = h["reason"].szoveg;
  if (ok == "noSchemes")
    return ki + "  there are no schemes: no row of the relation can be joined back\n";
  if (ok == "nameInNoScheme") {
    return ki + "  no scheme holds " + lista(h["namesInNoScheme"]) +
           (h["namesInNoScheme"].elemek.size() == 1 ? ", so the join has no value for it\n"
                                                    : ", so the join has no value for them\n");
  }
  const Json& t = h["witness"];
  if (t.tipus == Json::Null) return ki + "  no witness: " + h["witnessMissing"].szoveg + "\n";
  if (valasz == "lossy") {
    ki +=
        "  the chase ends with these rows; they satisfy every dependency, yet joining\n"
        "  their projections onto the schemes gives the row of a in every name, which is\n"
        "  not among them (a: the distinguished value; b1, b2, ...: a value that the\n"
        "  cells so marked share; -: a value no other cell holds):\n";
    const std::vector<Json>& sorok = t["rows"].elemek;
    const std::size_t sorDb = std::min<std::size_t>(sorok.size(), 20);
    const std::size_t oszlopDb = std::min<std::size_t>(t["names"].elemek.size(), 12);
    std::size_t elso = 3;
    for (std::size_t r = 0; r < sorDb; ++r) elso = std::max(elso, sema(sorok[r]).size());
    std::vector<std::size_t> szeles(oszlopDb);
    for (std::size_t a = 0; a < oszlopDb; ++a) {
      szeles[a] = std::max<std::size_t>(nev(t["names"].elemek[a]).size(), 1);
      for (std::size_t r = 0; r < sorDb; ++r) {
        szeles[a] = std::max(szeles[a], sorok[r]["cells"].elemek[a].szoveg.size());
      }
    }
    auto cella = [&](const std::string& c, std::size_t a) {
      return "  " + c + std::string(a + 1 < oszlopDb ? szeles[a] - c.size() : 0, ' ');
    };
    ki += "    row" + std::string(elso - 3, ' ');
    for (std::size_t a = 0; a < oszlopDb; ++a) ki += cella(nev(t["names"].elemek[a]), a);
    ki += "\n";
    for (std::size_t r = 0; r < sorDb; ++r) {
      ki += "    " + sema(sorok[r]) + std::string(elso - sema(sorok[r]).size(), ' ');
      for (std::size_t a = 0; a < oszlopDb; ++a) ki += cella(sorok[r]["cells"].elemek[a].szoveg, a);
      ki += "\n";
    }
    if (sorDb < t["rowCount"].szam || oszlopDb < t["names"].elemek.size()) {
      ki += "    (abridged: the first " + std::to_string(sorDb) + " of " +
            std::to_string(t["rowCount"].szam) + " rows and " + std::to_string(oszlopDb) + " of " +
            std::to_string(t["names"].elemek.size()) +
            " names; fdpreserve-explain --json gives them all)\n";
    }
    return ki;
  }
  ki += "  the row of " + sema(t["row"]);
  const std::vector<Json>& lepesek = t["steps"].elemek;
  if (lepesek.empty()) return ki + " holds every name: it is a in every name from the start\n";
  ki += " becomes a (the distinguished value) in every name:\n";
  const std::size_t lepesDb = std::min<std::size_t>(lepesek.size(), 100);
  for (std::size_t i = 0; i < lepesDb; ++i) {
    const Json& l = lepesek[i];
    ki += "    " + std::to_string(i + 1) + ". " + bajtok(l["dependency"]) + " (line " +
          std::to_string(l["line"].szam) + "): rows " + sema(l["rows"].elemek[0]) + " and " +
          sema(l["rows"].elemek[1]) + " agree on " +
          (l["agreeOn"].elemek.empty() ? std::string("nothing") : lista(l["agreeOn"])) +
          ", so on " + lista(l["equal"]);
    const std::vector<Json>& sorok = l["distinguished"].elemek;
    for (const Json& d : sorok) {
      ki += (sorok.size() == 1 ? ": " : "; ") + lista(d["names"]) + " now a in row " + sema(d);
    }
    ki += "\n";
  }
  if (lepesDb < lepesek.size()) {
    ki += "    (abridged: the first " + std::to_string(lepesDb) + " of " +
          std::to_string(lepesek.size()) + " steps; fdpreserve-explain --json gives them all)\n";
  }
  return ki;
}

// The section "Repair" from the JSON's "repair".
template <typename Bajtok, typename Lista>
std::string JavitasSzoveg(const Json& j, Bajtok bajtok, Lista lista) {
  std::string ki = "\nRepair";
  if (!j["needed"].logikai) {
    return ki + ": nothing to add (the decomposition preserves its dependencies and is lossless)\n";
  }
  if (!j["done"].logikai)
    return ki + ": not found within the work limit; --chase-limit=N raises it\n";
  ki += ": add these scheme lines (a small repair, not necessarily the smallest)\n";
  for (std::size_t i = 0; i < j["add"].elemek.size(); ++i) {
    const Json& sor = j["lines"].elemek[i];
    ki += sor.tipus == Json::Null
              ? "  (no line can add the scheme of " + lista(j["add"].elemek[i]) +
                    ": a name holds \"->\" or every name ends in a carriage return)\n"
              : bajtok(sor) + "\n";
  }
  ki += j["verified"].logikai
            ? "  verified: with them the decomposition preserves every dependency and is a "
              "lossless join\n"
            : "  NOT verified: the check of the repaired decomposition failed or stopped at its "
              "limit\n";
  return ki;
}

// The text report drawn from the JSON one: names back to their bytes, every
// list in the text's layout; with `hivatkozik` false, every chain step
// written out whole.
std::string SzovegkentJson(const Json& j, bool hivatkozik = true) {
  const bool latin2 = j["encoding"].szoveg == "ISO-8859-2";
  // A string of the report back to the input's bytes. The random inputs hold
  // one byte outside ASCII, 0xF5, which ISO 8859-2 reads as U+0151.
  auto bajtok = [latin2](const Json& s) {
    if (!latin2) return s.szoveg;
    std::string ki;
    for (std::size_t i = 0; i < s.szoveg.size(); ++i) {
      if (s.szoveg.compare(i, 2, "\xC5\x91") == 0) {
        ki += '\xF5';
        ++i;
      } else {
        ki += s.szoveg[i];
      }
    }
    return ki;
  };
  // A name as a list writes it: in quotes when a space or tab ends it.
  auto nev = [&](const Json& n) {
    const std::string b = bajtok(n);
    const bool idez = !b.empty() && (b.front() == ' ' || b.front() == '\t' || b.back() == ' ' ||
                                     b.back() == '\t');
    return idez ? "\"" + b + "\"" : b;
  };
  auto lista = [&](const Json& t) {
    if (t.elemek.size() == 1 && t.elemek[0].szoveg.empty()) return std::string("\"\"");
    std::string ki;
    for (std::size_t i = 0; i < t.elemek.size(); ++i) ki += (i > 0 ? "," : "") + nev(t.elemek[i]);
    return ki;
  };
  auto sema = [&](const Json& t) {
    return bajtok(t["scheme"]) + " (line " + std::to_string(t["schemeLine"].szam) + ")";
  };
  auto sorok = [](const Json& t) {
    std::string ki = t.elemek.size() == 1 ? "  line " : "  lines ";
    for (std::size_t i = 0; i < t.elemek.size(); ++i) {
      ki += (i > 0 ? ", " : "") + std::to_string(t.elemek[i].szam);
    }
    return ki + ": ";
  };
  auto cimke = [](const std::string& c) {
    return "  " + c + ":" + std::string(30 - c.size(), ' ');
  };
  const Json& o = j["summary"];
  std::string ki = "Summary\n";
  const std::pair<const char*, const char*> szamlalok[] = {
      {"scheme lines", "schemeLines"},
      {"dependency lines", "dependencyLines"},
      {"distinct names", "distinctNames"},
      {"trivially preserved", "triviallyPreserved"},
      {"inside one scheme", "insideOneScheme"},
      {"derived from the projections", "derivedFromProjections"},
      {"  of one scheme", "derivedInOneScheme"},
      {"  of two or more schemes", "derivedThroughSeveralSchemes"},
      {"lost", "lost"},
  };
  for (const auto& [c, k] : szamlalok) {
    ki += cimke(c) + std::to_string(o[k].szam);
    if (std::string(k) == "triviallyPreserved") ki += " (right side within left side)";
    ki += "\n";
  }
  ki += cimke("verdict") +
        (o["preserving"].logikai ? "dependency preserving\n" : "not dependency preserving\n");
  ki += cimke("fdpreserve writes") + o["fdpreserveWrites"].szoveg + "\n";
  ki += cimke("lossless join") + j["lossless"]["verdict"].szoveg + "\n";
  const Json& javitas = j["repair"];
  const std::size_t hozzaad = javitas["add"].elemek.size();
  ki += cimke("repair") +
        (!javitas["needed"].logikai ? std::string("nothing to add")
         : !javitas["done"].logikai
             ? std::string("not found within the work limit")
             : "add " + std::to_string(hozzaad) + (hozzaad == 1 ? " scheme" : " schemes") +
                   (javitas["verified"].logikai ? ", verified" : ", NOT verified")) +
        "\n";
  ki += "\nLost dependencies" + std::string(j["lost"]["count"].szam == 0 ? ": none" : "") + "\n";
  for (const Json& v : j["lost"]["items"].elemek) {
    ki += sorok(v["lines"]) + bajtok(v["dependency"]) + "\n";
    ki += "    the schemes give from its left side: " + lista(v["z"]) + "\n";
    ki += "    missing from its right side: " + lista(v["missing"]) + "\n";
    ki += SorparSzoveg(v, bajtok(v["dependency"]), nev, lista, sema);
  }
  ki += "\nPreserved only through a chain of schemes" +
        std::string(j["chains"]["count"].szam == 0 ? ": none" : "") + "\n";
  // A step taken before is referred to at its first place or at the place
  // from which its chain goes on longest, whichever runs further; a run goes
  // on while each next step is at the next place of the same chain.
  struct Hely {
    std::size_t lanc;
    std::size_t tol;
    std::size_t marad;
  };
  std::map<std::string, Hely> elso;
  std::map<std::string, Hely> hosszu;
  std::vector<std::uint64_t> lancSora;
  auto kulcs = [&](const Json& lepes) {
    return sema(lepes) + "|" + lista(lepes["from"]) + "|" + lista(lepes["gives"]);
  };
  auto nehany = [&](const Json& t) {
    if (t.elemek.empty()) return std::string("nothing");
    if (t.elemek.size() <= 4) return lista(t);
    return nev(t.elemek[0]) + "," + nev(t.elemek[1]) + "," + nev(t.elemek[2]) + " and " +
           std::to_string(t.elemek.size() - 3) + " more";
  };
  for (const Json& l : j["chains"]["items"].elemek) {
    ki += sorok(l["lines"]) + bajtok(l["dependency"]) + "\n";
    const std::vector<Json>& lepesek = l["steps"].elemek;
    std::vector<std::string> kulcsok;
    kulcsok.reserve(lepesek.size());
    for (const Json& lepes : lepesek) kulcsok.push_back(kulcs(lepes));
    const auto futas = [&](const std::map<std::string, Hely>& helyek, std::size_t n) {
      const Hely h = helyek.at(kulcsok[n]);
      std::size_t k = n + 1;
      while (k < kulcsok.size() && helyek.count(kulcsok[k]) == 1 &&
             helyek.at(kulcsok[k]).lanc == h.lanc && helyek.at(kulcsok[k]).tol == h.tol + (k - n)) {
        ++k;
      }
      return k;
    };
    // (first step, end, chain, its first step there); no chain: written out
    std::vector<std::array<std::size_t, 4>> darabok;
    constexpr std::size_t kKiirva = std::numeric_limits<std::size_t>::max();
    for (std::size_t n = 0; n < lepesek.size();) {
      if (!hivatkozik || elso.count(kulcsok[n]) == 0) {
        darabok.push_back({n, n + 1, kKiirva, 0});
        ++n;
        continue;
      }
      const std::size_t k1 = futas(elso, n);
      const std::size_t k2 = futas(hosszu, n);
      const Hely h = k2 > k1 ? hosszu.at(kulcsok[n]) : elso.at(kulcsok[n]);
      const std::size_t k = std::max(k1, k2);
      if (!darabok.empty() && darabok.back()[2] == h.lanc &&
          darabok.back()[3] + (darabok.back()[1] - darabok.back()[0]) == h.tol) {
        darabok.back()[1] = k;
      } else {
        darabok.push_back({n, k, h.lanc, h.tol});
      }
      n = k;
    }
    for (const auto& [n, k, lanc, tol0] : darabok) {
      if (lanc == kKiirva) {
        const Json& lepes = lepesek[n];
        ki += "    " + std::to_string(n + 1) + ". in " + sema(lepes) + ": " +
              (lepes["from"].elemek.empty() ? "nothing" : lista(lepes["from"])) + " gives " +
              lista(lepes["gives"]) + "\n";
        continue;
      }
      const std::string tol = std::to_string(tol0 + 1);
      const std::string ig = std::to_string(tol0 + (k - n));
      ki += "    " + std::to_string(n + 1);
      if (k - n > 1) {
        ki += "-" + std::to_string(k);
        ki += ". as steps " + tol;
        ki += "-" + ig;
      } else {
        ki += ". as step " + tol;
      }
      ki += " under line " + std::to_string(lancSora[lanc]) + " (" + nehany(lepesek[n]["from"]) +
            (k - n > 1 ? " gives ... " : " gives ") + nehany(lepesek[k - 1]["gives"]) + ")\n";
    }
    for (std::size_t n = 0; n < lepesek.size(); ++n) {
      const Hely itt{lancSora.size(), n, lepesek.size() - n};
      elso.try_emplace(kulcsok[n], itt);
      const auto [it, uj] = hosszu.try_emplace(kulcsok[n], itt);
      if (!uj && itt.marad > it->second.marad) it->second = itt;
    }
    lancSora.push_back(l["lines"].elemek[0].szam);
  }
  ki += "\nWarnings" + std::string(j["warnings"]["count"].szam == 0 ? ": none" : "") + "\n";
  for (const Json& f : j["warnings"]["items"].elemek) {
    ki += "  line " + std::to_string(f["line"].szam) + ": " + bajtok(f["message"]) + "\n";
  }
  ki += HajszaSzoveg(j["lossless"], bajtok, nev, lista, sema);
  ki += JavitasSzoveg(j["repair"], bajtok, lista);
  return ki;
}

// On random inputs the JSON report is valid JSON and says what the text report
// says, entry for entry, names byte for byte; cut to a few entries, each list
// is the start of the whole and its count stays whole.
TEST(ExplainTest, JsonAgreesWithTextOnRandomInputs) {
  std::mt19937 gen(11);
  for (int kor = 0; kor < 1000; ++kor) {
    const std::vector<std::string> sorok = Veletlen(gen);
    Magyarazat m(Szuk());
    Betolt(m, sorok);
    m.Dont();
    const std::string szoveg = Jelentes(m);
    const std::string hol = ::testing::PrintToString(sorok);
    Json teljes;
    Json vagott;
    try {
      teljes = JsonOlvaso::Olvas(JsonJelentes(sorok));
      vagott = JsonOlvaso::Olvas(JsonJelentes(sorok, JsonBeallitas{2}));
      ASSERT_EQ(SzovegkentJson(teljes), szoveg) << hol;
    } catch (const std::exception& e) {
      FAIL() << e.what() << "\n" << hol;
    }
    for (const char* lista : {"lost", "chains", "warnings"}) {
      const std::vector<Json>& mind = teljes[lista]["items"].elemek;
      const std::vector<Json>& elso = vagott[lista]["items"].elemek;
      EXPECT_EQ(teljes[lista]["count"].szam, mind.size()) << lista << " " << hol;
      EXPECT_EQ(vagott[lista]["count"].szam, mind.size()) << lista << " " << hol;
      ASSERT_EQ(elso.size(), std::min<std::size_t>(mind.size(), 2)) << lista << " " << hol;
      for (std::size_t i = 0; i < elso.size(); ++i) {
        EXPECT_TRUE(elso[i] == mind[i]) << lista << " entry " << i << " " << hol;
      }
    }
  }
}

// `vagott` is `egesz` with every list inside it cut to its first `n` items and
// the whole length beside each cut one (JsonBeallitas::belulLegtobb): under
// key + "Count", and for a step's scheme text, its first n names and
// "schemeCount". Returns what differs, or "" when nothing does.
std::string Vagotte(const Json& egesz, const Json& vagott, std::uint64_t n,
                    const std::string& hol) {
  if (egesz.tipus != Json::Objektum) {
    return egesz == vagott ? "" : hol + " differs";
  }
  if (vagott.tipus != Json::Objektum) return hol + " is no object";
  std::size_t vartMezok = egesz.mezok.size();
  for (const auto& [kulcs, ertek] : egesz.mezok) {
    std::string itt = hol;
    itt.append(".").append(kulcs);
    const Json* v = nullptr;
    for (const auto& [k, e] : vagott.mezok) {
      if (k == kulcs) v = &e;
    }
    if (v == nullptr) return itt + " is missing";
    const auto szamlalo = [&](const std::string& k, std::uint64_t db) -> std::string {
      for (const auto& [kk, e] : vagott.mezok) {
        if (kk == k) {
          return e.tipus == Json::Szam && e.szam == db
                     ? ""
                     : std::string(itt).append(": wrong ").append(k);
        }
      }
      return std::string(itt).append(": no ").append(k);
    };
    if (ertek.tipus == Json::Objektum) {  // the two rows of a lost dependency
      if (std::string baj = Vagotte(ertek, *v, n, itt); !baj.empty()) return baj;
    } else if (kulcs == "values") {  // the two rows, each as long as its names
      if (v->elemek.size() != ertek.elemek.size()) return itt + " has other rows";
      for (std::size_t i = 0; i < ertek.elemek.size(); ++i) {
        const std::vector<Json>& e = ertek.elemek[i].elemek;
        const std::vector<Json>& ve = v->elemek[i].elemek;
        if (ve.size() != std::min<std::size_t>(e.size(), n) ||
            !std::equal(ve.begin(), ve.end(), e.begin()))
          return itt + " differs";
      }
    } else if (kulcs == "schemes") {  // "schemeCount" beside them says how many
      const std::size_t db = std::min<std::size_t>(ertek.elemek.size(), n);
      if (v->elemek.size() != db)
        return itt + " has " + std::to_string(v->elemek.size()) + " items";
      for (std::size_t i = 0; i < db; ++i) {
        std::string baj =
            Vagotte(ertek.elemek[i], v->elemek[i], n, itt + "[" + std::to_string(i) + "]");
        if (!baj.empty()) return baj;
      }
    } else if (kulcs == "scheme") {
      std::vector<std::string> nevek = {""};
      for (char c : ertek.szoveg) {
        if (c == ',')
          nevek.emplace_back();
        else
          nevek.back() += c;
      }
      std::string eleje;
      for (std::size_t i = 0; i < nevek.size() && i < n; ++i)
        eleje += (i > 0 ? "," : "") + nevek[i];
      if (v->szoveg != eleje) {
        return std::string(itt).append(" is ").append(v->szoveg).append(", not ").append(eleje);
      }
      if (nevek.size() > n) {
        ++vartMezok;
        if (std::string baj = szamlalo("schemeCount", nevek.size()); !baj.empty()) return baj;
      }
    } else if (ertek.tipus == Json::Tomb) {
      const std::size_t db = std::min<std::size_t>(ertek.elemek.size(), n);
      if (v->elemek.size() != db)
        return itt + " has " + std::to_string(v->elemek.size()) + " items";
      for (std::size_t i = 0; i < db; ++i) {
        std::string baj =
            Vagotte(ertek.elemek[i], v->elemek[i], n, itt + "[" + std::to_string(i) + "]");
        if (!baj.empty()) return baj;
      }
      if (ertek.elemek.size() > n) {
        ++vartMezok;
        if (std::string baj = szamlalo(kulcs + "Count", ertek.elemek.size()); !baj.empty())
          return baj;
      }
    } else if (!(ertek == *v)) {
      return itt + " differs";
    }
  }
  return vagott.mezok.size() == vartMezok ? "" : hol + " has other fields";
}

// The lossless join's witness is cut as the lists inside an entry are: its
// table's rows and names, its steps and their names, each with its whole
// length beside; the repair stays whole.
// A ring of names R0.. with a scheme and a dependency each way per link,
// a few chords, and dependencies across the ring that hold only through
// chains; sometimes five names P0..P4 that give Q, which reaches the ring
// and gives five names S1..S5, so that a step is from or gives more names
// than a reference lists.
std::vector<std::string> Gyuru(std::mt19937& gen) {
  const std::size_t k = 3 + gen() % 10;
  auto r = [](std::size_t i) { return "R" + std::to_string(i); };
  std::vector<std::string> semak;
  std::vector<std::string> fuggosegek;
  for (std::size_t i = 0; i < k; ++i) {
    semak.push_back(r(i) + "," + r((i + 1) % k));
    if (gen() % 10 != 0) fuggosegek.push_back(r(i) + "->" + r((i + 1) % k));
    if (gen() % 10 != 0) fuggosegek.push_back(r((i + 1) % k) + "->" + r(i));
  }
  for (std::size_t c = gen() % 3; c > 0; --c) {
    const std::size_t i = gen() % k;
    const std::size_t j = gen() % k;
    semak.push_back(r(i) + "," + r(j));
    fuggosegek.push_back(r(i) + "->" + r(j));
  }
  const bool p = gen() % 2 == 0;
  if (p) {
    semak.emplace_back("P0,P1,P2,P3,P4,Q");
    semak.emplace_back("Q,R0");
    fuggosegek.emplace_back("P0,P1,P2,P3,P4->Q");
    fuggosegek.emplace_back("Q->R0");
    semak.emplace_back("Q,S1,S2,S3,S4,S5");
    fuggosegek.emplace_back("Q->S1,S2,S3,S4,S5");
  }
  for (std::size_t c = 2 + gen() % 10; c > 0; --c) {
    const bool s = p && gen() % 3 == 0;
    fuggosegek.push_back((s ? std::string("P0,P1,P2,P3,P4") : r(gen() % k)) + "->" +
                         (s && gen() % 2 == 0 ? "S1,S2,S3,S4,S5," : "") + r(gen() % k));
  }
  std::shuffle(fuggosegek.begin(), fuggosegek.end(), gen);
  semak.insert(semak.end(), fuggosegek.begin(), fuggosegek.end());
  return semak;
}

// What a reference lists of names: "nothing", the names, or the first three
// of more than four and how many more.
std::string Nehany(const std::string& lista) {
  std::vector<std::string> nevek = {""};
  for (const char c : lista) {
    if (c == ',') {
      nevek.emplace_back();
    } else {
      nevek.back() += c;
    }
  }
  if (nevek.size() <= 4) return lista;
  return nevek[0] + "," + nevek[1] + "," + nevek[2] + " and " + std::to_string(nevek.size() - 3) +
         " more";
}

// A text report whose chains refer to earlier chains' steps with every
// reference replaced by the steps it names; `baj` tells the first reference
// that names no such steps, or whose names are not theirs. `hivatkozas`
// counts the references, `futas` those of more than one step.
std::string Kifejtve(const std::string& jelentes, std::string& baj, std::size_t& hivatkozas,
                     std::size_t& futas) {
  std::string ki;
  std::map<std::uint64_t, std::vector<std::string>> lancok;  // by first line, the steps
  std::vector<std::string>* lanc = nullptr;
  bool bent = false;
  std::size_t eleje = 0;
  while (eleje < jelentes.size() && baj.empty()) {
    const std::size_t vege = jelentes.find('\n', eleje);
    const std::string sor = jelentes.substr(eleje, vege - eleje);
    eleje = vege == std::string::npos ? jelentes.size() : vege + 1;
    if (sor.rfind("Preserved only through a chain", 0) == 0) bent = true;
    if (sor.empty()) bent = false;
    std::size_t a = 0;
    std::size_t b = 0;
    if (bent && sor.rfind("  line", 0) == 0) {
      lanc = &lancok[std::stoull(sor.substr(sor.find(' ', 2) + 1))];
    } else if (bent && lanc != nullptr && sor.rfind("    ", 0) == 0 &&
               std::sscanf(sor.c_str(), "    %zu", &a) == 1) {
      const std::size_t pont = sor.find(". ");
      const std::string torzs = sor.substr(pont + 2);
      if (torzs.rfind("as step", 0) != 0) {
        if (a != lanc->size() + 1) baj = "numbered out of turn: " + sor;
        lanc->push_back(torzs);
        ki += "    " + std::to_string(lanc->size()) + ". " + torzs + "\n";
        continue;
      }
      b = a;
      std::sscanf(sor.c_str(), "    %zu-%zu", &a, &b);
      std::size_t p = 0;
      std::size_t q = 0;
      std::uint64_t hol = 0;
      const bool egy = torzs.rfind("as step ", 0) == 0;
      if (egy ? std::sscanf(torzs.c_str(), "as step %zu under line %" SCNu64, &p, &hol) != 2
              : std::sscanf(torzs.c_str(), "as steps %zu-%zu under line %" SCNu64, &p, &q, &hol) !=
                    3) {
        baj = "not a reference: " + sor;
        break;
      }
      if (egy) q = p;
      ++hivatkozas;
      if (q > p) ++futas;
      const auto it = lancok.find(hol);
      if (a != lanc->size() + 1 || b < a || it == lancok.end() || &it->second == lanc || p < 1 ||
          q < p || q > it->second.size() || q - p != b - a || egy != (a == b)) {
        baj = "no such steps: " + sor;
        break;
      }
      const std::vector<std::string> lepesek(
          it->second.begin() + static_cast<std::ptrdiff_t>(p - 1),
          it->second.begin() + static_cast<std::ptrdiff_t>(q));
      const auto ebbol = [](const std::string& l) {
        const std::size_t e = l.find("): ") + 3;
        return l.substr(e, l.find(" gives ", e) - e);
      };
      const auto ad = [](const std::string& l) { return l.substr(l.find(" gives ") + 7); };
      const std::string nevek = " (" + Nehany(ebbol(lepesek.front())) +
                                (egy ? " gives " : " gives ... ") + Nehany(ad(lepesek.back())) +
                                ")";
      if (torzs.size() < nevek.size() || torzs.substr(torzs.size() - nevek.size()) != nevek) {
        baj =
            std::string("names not those of the steps: ").append(sor).append(", not").append(nevek);
        break;
      }
      for (const std::string& l : lepesek) {
        lanc->push_back(l);
        ki += "    " + std::to_string(lanc->size()) + ". " + l + "\n";
      }
      continue;
    }
    ki += sor + (vege == std::string::npos ? "" : "\n");
  }
  return ki;
}

// On random inputs, rings among them, each reference of the text report names
// steps of a chain above it with the names of those steps, and with every
// reference replaced by its steps the report is the one that writes each
// chain's steps out whole; the runs are the ones SzovegkentJson takes.
TEST(ExplainTest, ReferencesExpandToEveryStep) {
  std::mt19937 gen(23);
  std::size_t hivatkozas = 0;
  std::size_t futas = 0;
  std::size_t tobbEbbol = 0;  // references that left out names a step is from
  std::size_t tobbAd = 0;     // and names a step gives
  for (int kor = 0; kor < 600; ++kor) {
    const std::vector<std::string> sorok = kor % 3 == 0 ? Veletlen(gen) : Gyuru(gen);
    Magyarazat m(Szuk());
    Betolt(m, sorok);
    m.Dont();
    const std::string szoveg = Jelentes(m);
    const std::string hol = ::testing::PrintToString(sorok);
    std::string baj;
    const std::string kifejtve = Kifejtve(szoveg, baj, hivatkozas, futas);
    ASSERT_EQ(baj, "") << hol << "\n" << szoveg;
    Json json;
    try {
      json = JsonOlvaso::Olvas(JsonJelentes(sorok));
    } catch (const std::exception& e) {
      FAIL() << e.what() << "\n" << hol;
    }
    ASSERT_EQ(kifejtve, SzovegkentJson(json, false)) << hol << "\n" << szoveg;
    // The runs are those a plain reading of the rule gives.
    ASSERT_EQ(szoveg, SzovegkentJson(json)) << hol;
    for (std::size_t i = szoveg.find(" more gives"); i != std::string::npos;
         i = szoveg.find(" more gives", i + 1)) {
      ++tobbEbbol;
    }
    for (std::size_t i = szoveg.find(" more)"); i != std::string::npos;
         i = szoveg.find(" more)", i + 1)) {
      ++tobbAd;
    }
  }
  // The inputs reach every kind of reference.
  EXPECT_GT(hivatkozas, 500U);
  EXPECT_GT(futas, 200U);
  EXPECT_GT(tobbEbbol, 10U);
  EXPECT_GT(tobbAd, 10U);
}

TEST(ExplainTest, JsonBoundsTheWitness) {
  JsonBeallitas beallitas;
  beallitas.belulLegtobb = 1;
  // Lossy: the chase's table has two rows over four names.
  const Json vesztes = JsonOlvaso::Olvas(JsonJelentes({"A,B", "C,D", "A->B"}, beallitas));
  const Json& tabla = vesztes["lossless"]["witness"];
  EXPECT_EQ(tabla["names"].elemek.size(), 1u);
  EXPECT_EQ(tabla["namesCount"].szam, 4u);
  ASSERT_EQ(tabla["rows"].elemek.size(), 1u);
  EXPECT_EQ(tabla["rows"].elemek[0]["cells"].elemek.size(), 1u);
  EXPECT_EQ(tabla["rows"].elemek[0]["scheme"].szoveg, "A");
  EXPECT_EQ(tabla["rows"].elemek[0]["schemeCount"].szam, 2u);
  EXPECT_EQ(tabla["rowCount"].szam, 2u);
  EXPECT_TRUE(tabla["abridged"].logikai);
  EXPECT_EQ(vesztes["repair"]["lines"].elemek[0].szoveg, "A,C,D");
  // Lossless in two steps by two dependencies.
  const Json lepesek =
      JsonOlvaso::Olvas(JsonJelentes({"A,B", "A,C,D", "A->B", "B->C,D"}, beallitas));
  const Json& tanu = lepesek["lossless"]["witness"];
  ASSERT_EQ(tanu["steps"].elemek.size(), 1u);
  EXPECT_EQ(tanu["stepsCount"].szam, 2u);
  EXPECT_EQ(tanu["row"]["schemeCount"].szam, 2u);
}

// The text shows the first steps of a long lossless witness and says how
// many there are, as the JSON report counts them; a short one whole.
TEST(ExplainTest, TextAbridgesALongWitness) {
  struct Eset {
    int semak;     // a chain of schemes Ci,Ci+1 with Ci->Ci+1
    bool rovidit;  // abridged
  };
  // 101 schemes take 100 steps, all shown; 102 take 101.
  const Eset esetek[] = {{20, false}, {101, false}, {102, true}, {300, true}};
  for (const Eset& e : esetek) {
    std::vector<std::string> sorok;
    sorok.reserve(2 * static_cast<std::size_t>(e.semak) + 1);
    for (int i = 0; i < e.semak; ++i) {
      sorok.push_back(Fuz({"C", std::to_string(i), ",C", std::to_string(i + 1)}));
    }
    sorok.emplace_back("");
    for (int i = 0; i < e.semak; ++i) {
      sorok.push_back(Fuz({"C", std::to_string(i), "->C", std::to_string(i + 1)}));
    }
    const std::string szoveg = Jelentes(sorok);
    const Json json = JsonOlvaso::Olvas(JsonJelentes(sorok));
    const std::size_t osszes = json["lossless"]["witness"]["steps"].elemek.size();
    ASSERT_GT(osszes, 0u) << e.semak;
    const std::size_t tanu = szoveg.find("\nLossless join");
    ASSERT_NE(tanu, std::string::npos) << e.semak;
    const std::string resz = szoveg.substr(tanu, szoveg.find("\nRepair") - tanu);
    std::size_t lepesek = 0;
    for (std::size_t i = resz.find(" agree on "); i != std::string::npos;
         i = resz.find(" agree on ", i + 1)) {
      ++lepesek;
    }
    EXPECT_EQ(lepesek, e.rovidit ? 100u : osszes) << e.semak << "\n" << resz;
    const std::string rovid = "    (abridged: the first 100 of " + std::to_string(osszes) +
                              " steps; fdpreserve-explain --json gives them all)\n";
    EXPECT_EQ(resz.find(rovid) != std::string::npos, e.rovidit) << e.semak << "\n" << resz;
    EXPECT_EQ(resz.find("abridged") != std::string::npos, e.rovidit) << e.semak;
  }
}

// Inside each entry every list is cut to its start with its whole length
// beside it; and one entry asked for alone (kezdet, csak) is that entry of the
// whole report, the other lists keeping their counts and no entry.
TEST(ExplainTest, JsonBoundsListsInsideEntries) {
  std::mt19937 gen(23);
  for (int kor = 0; kor < 600; ++kor) {
    const std::vector<std::string> sorok = Veletlen(gen);
    const std::string hol = ::testing::PrintToString(sorok);
    Json teljes;
    try {
      teljes = JsonOlvaso::Olvas(JsonJelentes(sorok));
      for (std::uint64_t n : {1, 2}) {
        JsonBeallitas beallitas;
        beallitas.belulLegtobb = n;
        const Json vagott = JsonOlvaso::Olvas(JsonJelentes(sorok, beallitas));
        for (const char* lista : {"lost", "chains", "warnings"}) {
          const std::vector<Json>& mind = teljes[lista]["items"].elemek;
          ASSERT_EQ(vagott[lista]["items"].elemek.size(), mind.size()) << lista << " " << hol;
          for (std::size_t i = 0; i < mind.size(); ++i) {
            EXPECT_EQ(Vagotte(mind[i], vagott[lista]["items"].elemek[i], n, lista), "")
                << "at most " << n << ", entry " << i << " " << hol;
          }
        }
      }
      for (const char* lista : {"lost", "chains", "warnings"}) {
        const std::vector<Json>& mind = teljes[lista]["items"].elemek;
        for (std::size_t i = 0; i <= mind.size(); ++i) {
          JsonBeallitas beallitas;
          beallitas.kezdet = i;
          beallitas.legtobb = 1;
          beallitas.csak = lista;
          const Json egy = JsonOlvaso::Olvas(JsonJelentes(sorok, beallitas));
          for (const char* masik : {"lost", "chains", "warnings"}) {
            const std::vector<Json>& kapott = egy[masik]["items"].elemek;
            EXPECT_EQ(egy[masik]["count"].szam, teljes[masik]["count"].szam) << masik << " " << hol;
            if (masik != std::string_view(lista) || i == mind.size()) {
              EXPECT_TRUE(kapott.empty()) << lista << " " << i << ": " << masik << " " << hol;
            } else {
              ASSERT_EQ(kapott.size(), 1U) << lista << " " << i << " " << hol;
              EXPECT_TRUE(kapott[0] == mind[i]) << lista << " " << i << " " << hol;
            }
          }
        }
      }
    } catch (const std::exception& e) {
      FAIL() << e.what() << "\n" << hol;
    }
  }
}

// On random inputs every chain step's dependencies, applied in their order
// from the names the step is from, each with its left side already there,
// give the names the step gives; and the summary's split of the derived
// dependencies adds up, one scheme counted exactly where every step of the
// derivation lies in one scheme.
TEST(ExplainTest, WhyJustifiesEveryStep) {
  std::mt19937 gen(23);
  for (int kor = 0; kor < 500; ++kor) {
    const std::vector<std::string> sorok = Veletlen(gen);
    const std::string hol = ::testing::PrintToString(sorok);
    Magyarazat m(Szuk());
    Betolt(m, sorok);
    m.Dont();
    const Felbontas& f = m.Bontas();
    std::uint64_t egy = 0;
    std::uint64_t tobb = 0;
    for (std::size_t i = 0; i < m.LancDb(); ++i) {
      const Lanc l = m.Lancolt(i);
      ASSERT_FALSE(l.lepesek.empty()) << hol;
      const bool egySema = std::all_of(l.lepesek.begin(), l.lepesek.end(), [&l](const Lepes& x) {
        return x.sema == l.lepesek.front().sema;
      });
      (egySema ? egy : tobb) += l.sorok.size();
      for (const Lepes& lepes : l.lepesek) {
        std::set<std::int32_t> van(lepes.ebbol.begin(), lepes.ebbol.end());
        for (const std::uint32_t d : m.Indokai(lepes)) {
          for (const std::int32_t a : f.Bal(d)) {
            ASSERT_EQ(van.count(a), 1u) << "a left side not yet reached, " << hol;
          }
          van.insert(f.Jobb(d).begin(), f.Jobb(d).end());
        }
        for (const std::int32_t b : lepes.ad) {
          EXPECT_EQ(van.count(b), 1u) << "a name the step gives is not reached, " << hol;
        }
      }
    }
    m.LancokatSzamol();
    EXPECT_EQ(m.Osszegzes().egySemabol, egy) << hol;
    EXPECT_EQ(m.Osszegzes().tobbSemabol, tobb) << hol;
    EXPECT_EQ(m.Osszegzes().egySemabol + m.Osszegzes().tobbSemabol, m.Osszegzes().levezetett)
        << hol;
  }
}

// The JSON run reads and fails as the command line does: the same status, the
// same one-line reason (a UTF-16 file's included), and nothing but a whole
// report on success.
TEST(ExplainTest, JsonRunAsCommandLine) {
  namespace fs = std::filesystem;
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_explain_json";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  struct Eset {
    std::string nev;
    std::string bajtok;  // no file when it is "-"
    int status;
  };
  const std::string utf16 = std::string("A\0,\0B\0\n\0", 8);
  const Eset esetek[] = {
      {"preserved.txt", "A,B\nB,C\nA->B\nB->C\nA->C\n", 0},
      {"lost.txt",
       "\xEF\xBB\xBF"
       "A,B\nA,C\nB->C",
       1},
      {"utf-16le.txt", "\xFF\xFE" + utf16, 2},
      {"utf-16be.txt", std::string("\xFE\xFF\0", 3) + utf16.substr(0, 7), 2},
      {"missing.txt", "-", 2},
  };
  for (const Eset& e : esetek) {
    const std::string be = (mappa / e.nev).string();
    if (e.bajtok != "-") std::ofstream(be, std::ios::binary) << e.bajtok;
    std::FILE* ki[2] = {std::tmpfile(), std::tmpfile()};
    std::FILE* hiba[2] = {std::tmpfile(), std::tmpfile()};
    ASSERT_TRUE(ki[0] && ki[1] && hiba[0] && hiba[1]);
    const char* argv[] = {"fdpreserve-explain", be.c_str()};
    const int szoveges = Magyaraz(2, argv, ki[0], hiba[0]);
    const int json = JsonMagyaraz(be.c_str(), JsonBeallitas{}, ki[1], hiba[1]);
    const std::string jelentes = Felolvas(ki[1]);
    const std::string uzenet = Felolvas(hiba[1]);
    EXPECT_EQ(szoveges, e.status) << e.nev;
    EXPECT_EQ(json, e.status) << e.nev;
    EXPECT_EQ(uzenet, Felolvas(hiba[0])) << e.nev;
    if (e.status == 2) {
      EXPECT_EQ(jelentes, "") << e.nev;
      EXPECT_EQ(uzenet.rfind("fdpreserve-explain: cannot ", 0), 0u) << uzenet;
    } else {
      EXPECT_EQ(uzenet, "") << e.nev;
      try {
        const Json j = JsonOlvaso::Olvas(jelentes);
        EXPECT_EQ(j["summary"]["preserving"].logikai, e.status == 0) << e.nev;
        // The byte-order mark is no part of the first name.
        EXPECT_EQ(j["summary"]["distinctNames"].szam, 3u) << e.nev;
      } catch (const std::exception& x) {
        ADD_FAILURE() << e.nev << ": " << x.what() << "\n" << jelentes;
      }
    }
    for (std::FILE* f : {ki[0], ki[1], hiba[0], hiba[1]}) std::fclose(f);
  }
  fs::remove_all(mappa);
}

// The lines the page shows beside the warnings, from the JSON run: a short
// input whole, numbered as the companion numbers (empty lines too, the mark
// and a CR before a line feed off), a long one only where the listed warnings
// are; the texts in the report's encoding.
TEST(ExplainTest, JsonListsTheInputLines) {
  namespace fs = std::filesystem;
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_explain_lines";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  using Sorok = std::vector<std::pair<std::uint64_t, std::string>>;
  struct Eset {
    std::string bajtok;
    JsonBeallitas beallitas;
    std::uint64_t sorDb;
    Sorok listazott;
  };
  const Eset esetek[] = {
      {"A,B\n\nA->B\n\n", {UINT64_MAX, 4}, 4, {{1, "A,B"}, {2, ""}, {3, "A->B"}, {4, ""}}},
      {"A,B\n\nA->B\n\n", {UINT64_MAX, 3}, 4, {}},
      {"\xEF\xBB\xBF\r\nA, B\r\n\r\nA->B",
       {UINT64_MAX, 10},
       4,
       {{1, ""}, {2, "A, B"}, {3, ""}, {4, "A->B"}}},
      {"", {UINT64_MAX, 10}, 0, {}},
      {"\n\n", {UINT64_MAX, 10}, 2, {{1, ""}, {2, ""}}},
      // Longer than listed whole: the lines of the warnings.
      {"A, B\nC\n\nA->C\n\n", {}, 5, {{1, "A, B"}}},
      {"A\n\n\nA->X\nA, B\nA->A\n", {UINT64_MAX, 2}, 6, {{4, "A->X"}, {5, "A, B"}}},
      // The first listed warnings only.
      {"A, B\nC, D\nA->B\n", {1, 2}, 3, {{1, "A, B"}}},
      // ISO 8859-2 names, and the lines with them.
      {"A\xF5,B\n\nA\xF5->B\n",
       {UINT64_MAX, 10},
       3,
       {{1, "A\xC5\x91,B"}, {2, ""}, {3, "A\xC5\x91->B"}}},
  };
  for (const Eset& e : esetek) {
    const std::string be = (mappa / "in.txt").string();
    std::ofstream(be, std::ios::binary) << e.bajtok;
    std::FILE* ki = std::tmpfile();
    std::FILE* hiba = std::tmpfile();
    ASSERT_TRUE(ki && hiba);
    const int status = JsonMagyaraz(be.c_str(), e.beallitas, ki, hiba);
    const std::string jelentes = Felolvas(ki);
    const std::string hol = ::testing::PrintToString(e.bajtok) + "\n" + jelentes;
    EXPECT_LT(status, 2) << hol;
    try {
      const Json j = JsonOlvaso::Olvas(jelentes);
      EXPECT_EQ(j["input"]["lines"].szam, e.sorDb) << hol;
      Sorok listazott;
      for (const Json& sor : j["input"]["listed"].elemek) {
        ASSERT_EQ(sor.elemek.size(), 2u) << hol;
        listazott.emplace_back(sor.elemek[0].szam, sor.elemek[1].szoveg);
      }
      EXPECT_EQ(listazott, e.listazott) << hol;
    } catch (const std::exception& x) {
      ADD_FAILURE() << x.what() << "\n" << hol;
    }
    std::fclose(ki);
    std::fclose(hiba);
  }
  fs::remove_all(mappa);
}

}  // namespace
