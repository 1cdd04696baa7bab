#include "decomposition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "alloc_failure.h"
#include "linefile.h"
#include "parse.h"
#include "reading.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;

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

// A run that gives only the verdict frees the names and then the
// dependencies: the schemes and the count of names stay as read, and any
// line added afterwards is refused rather than numbered against tables that
// are gone.
TEST(FelbontasTest, FreedForTheVerdictKeepsTheSchemes) {
  Felbontas f;
  for (const char* sor : {"B,A", "C,A", "A->B,C", "C->B"}) f.Hozzaad(sor);
  EXPECT_THROW(f.FuggosegeketElenged(), std::logic_error);  // the names go first
  const std::size_t nevDb = f.Nevek().Meret();
  std::vector<std::vector<std::int32_t>> semak;
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s)
    semak.emplace_back(f.Sema(s).begin(), f.Sema(s).end());
  f.Elenged(true);
  EXPECT_EQ(f.Nevek().Meret(), nevDb);
  EXPECT_THROW(f.Nevek().Keres("A"), std::logic_error);
  EXPECT_EQ(f.FuggosegDb(), 2u);
  f.FuggosegeketElenged();
  EXPECT_EQ(f.FuggosegDb(), 0u);
  ASSERT_EQ(f.SemaDb(), semak.size());
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
    EXPECT_EQ(std::vector<std::int32_t>(f.Sema(s).begin(), f.Sema(s).end()), semak[s]);
  }
  for (const char* sor : {"A,B", "D", "A->D", "->", ""}) {
    EXPECT_THROW(f.Hozzaad(sor), std::logic_error) << sor;
  }
}

// Everything a Felbontas holds, in numbers, for comparing two of them.
std::vector<std::vector<std::int32_t>> Tartalma(const Felbontas& f) {
  std::vector<std::vector<std::int32_t>> t;
  t.push_back(
      {static_cast<std::int32_t>(f.Nevek().Meret()), static_cast<std::int32_t>(f.HalmazDb())});
  auto be = [&t](Szelet<std::int32_t> sz) { t.emplace_back(sz.begin(), sz.end()); };
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s) be(f.Sema(s));
  for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
    be(f.Bal(d));
    be(f.Jobb(d));
    t.push_back({static_cast<std::int32_t>(f.BalHalmaz(d))});
  }
  return t;
}

// Lines added in batches, whole or through Sorkoteg, get exactly the numbers
// they get one at a time: batches of over a thousand lines, lines of more
// names than are numbered at once, a line long enough to skip the copy, and
// repeats of every kind; also when the look-up tables are freed midway.
TEST(FelbontasTest, BatchesNumberAsSingleLines) {
  std::mt19937 gen(5);
  const std::vector<std::string> nevek = {"A", "B", "C", "", "AB", "x y", "B->"};
  std::vector<std::string> sorok;
  sorok.reserve(6000);
  auto sor = [&](std::size_t n, int nyilak) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) s += ',';
      if (nyilak > 0 && gen() % n == 0) {
        s += "->";
        --nyilak;
      }
      s += gen() % 3 == 0 ? nevek[gen() % nevek.size()] : "n" + std::to_string(gen() % 20000);
    }
    return s;
  };
  for (int i = 0; i < 3000; ++i) sorok.push_back(sor(1 + gen() % 6, static_cast<int>(gen() % 3)));
  sorok.push_back(sor(9000, 1));   // more names than one look-up batch holds
  sorok.push_back(sor(12000, 0));  // over 64 KiB: added uncopied
  sorok.emplace_back(100000, ',');
  for (int i = 0; i < 1500; ++i) sorok.push_back(sorok[gen() % sorok.size()]);

  Felbontas egyenkent(HasitoKulcs{1, 2});
  std::vector<Felbontas::Sor> mik(sorok.size());
  for (std::size_t i = 0; i < sorok.size(); ++i) mik[i] = egyenkent.Hozzaad(sorok[i]);

  Felbontas egyben(HasitoKulcs{3, 4});
  std::vector<std::string_view> nezetek(sorok.begin(), sorok.end());
  std::vector<Felbontas::Sor> mikEgyben(sorok.size());
  egyben.HozzaadMind(nezetek.data(), nezetek.size(), mikEgyben.data());
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    ASSERT_EQ(mikEgyben[i].fuggoseg, mik[i].fuggoseg) << i;
    ASSERT_EQ(mikEgyben[i].szam, mik[i].szam) << i;
  }

  const auto vart = Tartalma(egyenkent);
  EXPECT_TRUE(Tartalma(egyben) == vart);
  // Through Sorkoteg, on the caller's thread and on a thread of its own, in
  // the tool's batches and in batches turned down: every few lines or bytes a
  // boundary, most lines long enough to go in uncopied, and a queue that is
  // full at every other batch.
  struct Mod {
    SorkotegBeallitas beallitas;
    bool hatterben;
  };
  const Mod modok[] = {
      {{}, false},
      {{}, true},
      {{3, 40, 30, 1}, false},
      {{3, 40, 30, 1}, true},
      {{1, std::size_t{1} << 20, std::size_t{1} << 20, 2}, true},
  };
  for (const auto& [beallitas, hatterben] : modok) {
    SCOPED_TRACE(::testing::Message()
                 << (hatterben ? "on a thread" : "on the caller's thread") << ", batches of "
                 << beallitas.sorok << " lines or " << beallitas.bajtok << " bytes, long from "
                 << beallitas.hosszu << ", queue " << beallitas.melyseg);
    Felbontas kotegben(HasitoKulcs{5, 6});
    {
      Sorkoteg koteg(kotegben, hatterben, beallitas);
      std::string puffer;  // reused for every line, as the reader does
      for (std::size_t i = 0; i < sorok.size(); ++i) {
        if (i == sorok.size() / 2) {
          // Tables freed midway are built again by the next line.
          koteg.Kiurit();
          kotegben.Elenged();
        }
        puffer = sorok[i];
        koteg.Hozzaad(puffer);
        puffer.assign(puffer.size(), '#');
      }
      koteg.Kiurit();
    }
    kotegben.Elenged();
    EXPECT_TRUE(Tartalma(kotegben) == vart);
    for (std::int32_t a = 0; a < static_cast<std::int32_t>(vart[0][0]); ++a) {
      ASSERT_EQ(kotegben.Nevek()[a], egyenkent.Nevek()[a]) << a;
    }
    // Freed, the names are still found, and lines added after get the numbers
    // they would have got.
    EXPECT_EQ(kotegben.Nevek().Keres("x y"), egyenkent.Nevek().Keres("x y"));
    EXPECT_EQ(kotegben.Nevek().Keres("not there"), -1);
    Felbontas egyenkentTovabb = egyenkent;
    for (const char* uj : {"n7,A->B", "zz->zz,A", "A,B", "new,names"}) {
      const Felbontas::Sor s1 = egyenkentTovabb.Hozzaad(uj), s2 = kotegben.Hozzaad(uj);
      EXPECT_EQ(s2.fuggoseg, s1.fuggoseg) << uj;
      EXPECT_EQ(s2.szam, s1.szam) << uj;
    }
    EXPECT_TRUE(Tartalma(kotegben) == Tartalma(egyenkentTovabb));
  }
}

// Memory that runs out while batches are numbered on the thread: the failure
// reaches the caller as std::bad_alloc from whichever call comes next,
// neither side waits for ever, and nothing stays allocated once the Sorkoteg
// and its Felbontas are gone. With enough memory every line is in.
TEST(SorkotegTest, MemoryRunningOutOnTheThreadReachesTheCaller) {
  // Whole batches only: the last one fails on the thread, or nowhere.
  std::vector<std::string> sorok;
  for (std::size_t i = 0; i < 5 * SorkotegBeallitas{}.sorok; ++i) {
    sorok.push_back("n" + std::to_string(i) + ",m" + std::to_string(i % 700) +
                    (i % 3 == 0 ? "->x" : ""));
  }
  Felbontas vart;
  for (const std::string& sor : sorok) vart.Hozzaad(sor);
  const auto tartalom = Tartalma(vart);
  for (long k = 0;; ++k) {
    ASSERT_LT(k, 100000) << "the lines were never all in";
    const long elotte = ElokBlokkok();
    bool kesz = false;
    {
      Felbontas f;
      try {
        const Hiany hiany(k);
        Sorkoteg koteg(f, true);
        for (const std::string& sor : sorok) koteg.Hozzaad(sor);
        koteg.Kiurit();
        kesz = true;
      } catch (const std::bad_alloc&) {
      }
      if (kesz) {
        EXPECT_TRUE(Tartalma(f) == tartalom) << "after " << k << " allocations";
      }
    }
    ASSERT_EQ(ElokBlokkok(), elotte) << "memory ran out after " << k << " allocations";
    if (kesz) break;
  }
}

// Without Kiurit, the destructor leaves every full batch added, in order, and
// drops only the lines held for the next one: on the caller's thread, and on
// the thread however far it has got, with a queue that fills up.
TEST(SorkotegTest, DestructorKeepsTheFullBatchesOnly) {
  for (const bool hatterben : {false, true}) {
    for (const std::size_t melyseg : {std::size_t{1}, std::size_t{64}}) {
      SCOPED_TRACE(::testing::Message() << (hatterben ? "on a thread" : "on the caller's thread")
                                        << ", queue " << melyseg);
      Felbontas f;
      {
        Sorkoteg koteg(f, hatterben, SorkotegBeallitas{3, std::size_t{1} << 20, 1000, melyseg});
        for (int i = 0; i < 3000; ++i) koteg.Hozzaad("s" + std::to_string(i));
        koteg.Hozzaad("s3000");
        koteg.Hozzaad("s3001");
      }
      ASSERT_EQ(f.SemaDb(), 3000u);
      for (std::uint32_t s = 0; s < 3000; ++s) {
        ASSERT_EQ(Nevei(f, f.Sema(s)), "s" + std::to_string(s)) << s;
      }
    }
  }
  // The queue still full when the destructor comes: the thread is busy with a
  // line of 300,000 names while ten more batches wait behind it.
  std::string hosszu;
  for (int i = 0; i < 300000; ++i) hosszu += "n" + std::to_string(i) + ",";
  Felbontas f;
  {
    Sorkoteg koteg(f, true, SorkotegBeallitas{1, hosszu.size() + 1, hosszu.size() + 1, 16});
    koteg.Hozzaad(hosszu);
    for (int i = 0; i < 10; ++i) koteg.Hozzaad("s" + std::to_string(i));
  }
  ASSERT_EQ(f.SemaDb(), 11u);
  for (std::uint32_t s = 1; s < 11; ++s)
    EXPECT_EQ(Nevei(f, f.Sema(s)), "s" + std::to_string(s - 1));
}

// Sets from lists of names rather than lines: the numbers lines give, and the
// empty set, which no line gives, interned once.
TEST(FelbontasTest, SetsFromNames) {
  Felbontas sorokbol;
  for (const char* sor : {"B,A", "A->B,C", "C"}) sorokbol.Hozzaad(sor);
  Felbontas nevekbol;
  EXPECT_EQ(nevekbol.SemaNevekbol({"B", "A", "B"}), 0u);
  EXPECT_EQ(nevekbol.FuggosegNevekbol({"A"}, {"B", "C"}), 0u);
  EXPECT_EQ(nevekbol.SemaNevekbol({"C"}), 1u);
  EXPECT_TRUE(Tartalma(nevekbol) == Tartalma(sorokbol));
  EXPECT_EQ(nevekbol.SemaNevekbol({}), 2u);
  EXPECT_EQ(nevekbol.Sema(2).size(), 0u);
  EXPECT_EQ(nevekbol.FuggosegNevekbol({}, {}), 1u);
  EXPECT_EQ(nevekbol.FuggosegNevekbol({}, {"A"}), 2u);
  EXPECT_EQ(nevekbol.BalHalmaz(1), nevekbol.BalHalmaz(2));  // one empty set, however often
  EXPECT_EQ(nevekbol.SemaNevekbol({}), 2u);                 // the same scheme again
  EXPECT_EQ(nevekbol.Hozzaad("A,B").szam, 0u);
}

// Each set holds the distinct names of its side, once each, against a model
// that numbers by first appearance: names new to the input repeated inside
// their own set, older names repeated, both mixed, and sets that cross the
// boundaries where names are numbered a batch at a time (4096).
TEST(FelbontasTest, SetsHoldEachNameOnce) {
  struct Eset {
    const char* leiras;
    std::vector<std::string> sorok;
  };
  const auto sok = [](const char* elotag, int db, int ismet) {
    std::string s;
    for (int i = 0; i < db; ++i) {
      for (int k = 0; k < ismet; ++k) s += (s.empty() ? "" : ",") + (elotag + std::to_string(i));
    }
    return s;
  };
  const Eset esetek[] = {
      {"a new name repeated in its own set", {"A,A", "B,A,B,C,B", "B->B,D,D"}},
      {"new and old names repeated", {"A,B", "C,A,C,B,A,D,C", "A,D->E,E,A,D"}},
      {"a set begun by old names, then new ones repeated", {"A", "A,X,X,A,Y,X,Y"}},
      {"new names repeated across a numbering batch",
       {sok("n", 3000, 2), sok("n", 5000, 1) + "," + sok("m", 2000, 2)}},
      {"old names first, new ones repeated across many batches",
       {sok("o", 100, 1), sok("o", 100, 3) + "," + sok("p", 6000, 2) + "," + sok("o", 100, 1)}},
      {"dependencies on both sides of a batch", {sok("q", 4090, 1) + "->q1,r,r,q4095,r"}},
  };
  for (const Eset& e : esetek) {
    Felbontas f(HasitoKulcs{7, 8});
    std::map<std::string, std::int32_t> modell;
    const auto halmaz = [&modell](std::string_view oldal) {
      std::set<std::int32_t> h;
      Nevenkent(oldal, [&](std::string_view nev) {
        const auto k = static_cast<std::int32_t>(modell.size());
        h.insert(modell.emplace(std::string(nev), k).first->second);
      });
      return std::vector<std::int32_t>(h.begin(), h.end());
    };
    const auto szamai = [](Szelet<std::int32_t> sz) {
      return std::vector<std::int32_t>(sz.begin(), sz.end());
    };
    for (std::size_t i = 0; i < e.sorok.size(); ++i) {
      const std::string& sor = e.sorok[i];
      const Felbontas::Sor s = f.Hozzaad(sor);
      const std::size_t nyil = Nyil(sor);
      if (nyil == std::string_view::npos) {
        ASSERT_FALSE(s.fuggoseg) << e.leiras << ", line " << i;
        ASSERT_EQ(szamai(f.Sema(s.szam)), halmaz(sor)) << e.leiras << ", line " << i;
      } else {
        ASSERT_TRUE(s.fuggoseg) << e.leiras << ", line " << i;
        const auto bal = halmaz(std::string_view(sor).substr(0, nyil));
        ASSERT_EQ(szamai(f.Bal(s.szam)), bal) << e.leiras << ", line " << i;
        ASSERT_EQ(szamai(f.Jobb(s.szam)), halmaz(std::string_view(sor).substr(nyil + 2)))
            << e.leiras << ", line " << i;
      }
    }
    ASSERT_EQ(f.Nevek().Meret(), modell.size()) << e.leiras;
  }
}

// Lines handed over where they lie in the read blocks stay as read until
// they are numbered, however the blocks are reused meanwhile: inputs whose
// lines straddle blocks, are longer than a block, end in CR LF split by a
// block's end, or come after runs of blank lines there, read in blocks of
// a few bytes and batched every few lines, on the caller's thread and on
// the thread, with the queue short or long. The echo written from the
// blocks is the byte-exact echo, and the Felbontas is the one line-by-line
// adding gives.
TEST(SorkotegTest, LinesKeptInTheirReadBlocks) {
  std::mt19937 gen(23);
  std::string vegyes;  // many short lines of every kind
  for (int i = 0; i < 400; ++i) {
    const char* darabok[] = {"A", "B", "CD", ",", "->", "efg", "\r", "\n", "\r\n", "\n\n"};
    for (std::uint32_t k = gen() % 6; k > 0; --k) vegyes += darabok[gen() % 10];
    vegyes += '\n';
  }
  struct Eset {
    const char* leiras;
    std::string tartalom;
  };
  const Eset esetek[] = {
      {"short lines across blocks", "A,B\nB->C\nC,D,E\nA,B\nE->A\nD\n"},
      {"a line longer than a block",
       "A\nname1,name2,name3,name4,name5,name6,name7->name8\nB,name3\nname8->A\n"},
      {"CR LF split by a block's end", "A,B\r\nC\r\nD->A,B\r\nEE,F\r\nF->C\r\n"},
      {"blank runs and lone CRs at the boundary", "\n\n\nA,B\n\n\r\nB->A\n\r\n\n\nC\n\n"},
      {"no line feed at the end", "A,B\nB->A\nC,D"},
      {"a CR and no line feed at the end", "A,B\nB->A\nC,D\r"},
      {"many short lines of every kind", vegyes},
  };
  struct Mod {
    SorkotegBeallitas beallitas;
    bool hatterben;
  };
  const Mod modok[] = {
      {{3, 40, 30, 1}, false},
      {{3, 40, 30, 1}, true},
      {{2, std::size_t{1} << 20, std::size_t{1} << 20, 4}, true},
      {{50, 60, 1000, 2}, true},
  };
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_sorkoteg_blokkok";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "be").string(), ki = (mappa / "ki").string();
  for (const Eset& e : esetek) {
    // The reference: the lines split at every line feed, a CR before it
    // dropped; the echo folds each run of blank lines before a line into one.
    std::vector<std::string> sorok;
    std::string echo;
    bool ures = false;
    std::size_t eleje = 0;
    while (eleje < e.tartalom.size()) {
      std::size_t lf = e.tartalom.find('\n', eleje);
      std::string sor = e.tartalom.substr(eleje, lf == std::string::npos ? lf : lf - eleje);
      if (lf != std::string::npos && !sor.empty() && sor.back() == '\r') sor.pop_back();
      eleje = lf == std::string::npos ? e.tartalom.size() : lf + 1;
      if (sor.empty()) {
        ures = true;
        continue;
      }
      echo += std::string(ures ? "\n" : "") + sor + "\n";
      ures = false;
      sorok.push_back(sor);
    }
    Felbontas egyenkent(HasitoKulcs{1, 2});
    for (const std::string& sor : sorok) egyenkent.Hozzaad(sor);
    const auto vart = Tartalma(egyenkent);
    std::ofstream(be, std::ios::binary) << e.tartalom;
    for (const std::size_t blokk : {3, 4, 7, 16, 1 << 18}) {
      for (const auto& [beallitas, hatterben] : modok) {
        SCOPED_TRACE(::testing::Message()
                     << e.leiras << ", blocks of " << blokk << ", "
                     << (hatterben ? "on a thread" : "on the caller's thread") << ", batches of "
                     << beallitas.sorok << " lines or " << beallitas.bajtok << " bytes, queue "
                     << beallitas.melyseg);
        Felbontas f(HasitoKulcs{3, 4});
        {
          Input bemenet(be, Szovegmod{false, false}, blokk);
          Output kimenet(ki, Szovegmod{false, false});
          Sorolvaso olvaso(bemenet);
          Sorkoteg koteg(f, hatterben, beallitas);
          while (olvaso.Kovetkezo()) {
            if (olvaso.UresElotte()) kimenet.Hiext("");
            kimenet.HiextHelyben(olvaso.Sor());
            koteg.Hozzaad(olvaso.Szoveg(), olvaso.Blokk());
          }
          koteg.Kiurit();
          kimenet.Bezar();
        }
        std::ifstream olvasott(ki, std::ios::binary);
        const std::string irt((std::istreambuf_iterator<char>(olvasott)),
                              std::istreambuf_iterator<char>());
        ASSERT_EQ(irt, echo);
        ASSERT_TRUE(Tartalma(f) == vart);
        for (std::int32_t a = 0; a < static_cast<std::int32_t>(vart[0][0]); ++a) {
          ASSERT_EQ(f.Nevek()[a], egyenkent.Nevek()[a]) << a;
        }
      }
    }
  }
  fs::remove_all(mappa);
}

}  // namespace
