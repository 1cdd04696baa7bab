/*
 * Tests the sorted-list set through its public operations. H builds a set one Betesz at a time,
 * Lista reads it back as a vector, and EpAzInvarians walks the links to check order, count and
 * last node. Small tables of worked cases come first, followed by allocations made to fail one
 * after another, a million names, and random operations mirrored in std::set.
 */
#include "halmaz.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "alloc_failure.h"
#include "testing.h"

namespace {

std::vector<std::string> Lista(const Halmaz& h) {
  std::vector<std::string> nevek;
  for (const Halmaz::Node* n = h.Elso(); n != nullptr; n = n->link_) nevek.push_back(n->name_);
  return nevek;
}

// Order, count and `last` agree with the list itself.
void EpAzInvarians(const Halmaz& h) {
  std::size_t db = 0;
  const Halmaz::Node* utolso = nullptr;
  for (const Halmaz::Node* n = h.Elso(); n != nullptr; n = n->link_) {
    if (utolso != nullptr) {
      // Strictly less, so a repeated name fails just as a wrong order does.
      ASSERT_LT(utolso->name_, n->name_);
    }
    utolso = n;
    ++db;
  }
  ASSERT_EQ(db, h.Darab());
  // For an empty list utolso is still null, so Utolso must be null too.
  ASSERT_EQ(utolso, h.Utolso());
}

Halmaz H(std::vector<std::string> nevek) {
  Halmaz h;
  // Betesz rather than Listabol, so names given out of order exercise insertion at the front and
  // in the middle as well as at the end.
  for (auto& n : nevek) h.Betesz(n);
  return h;
}

TEST(HalmazTest, NameOrderIsUnsignedBytesPrefixFirst) {
  // Inserted in scrambled order; expected in byte order.
  const Halmaz h =
      H({"b", "\xE9", "AB", "", "a", "A ", "B", "A", "z", "\x7F", std::string(1, '\0')});
  EpAzInvarians(h);
  // The byte E9 comes last because std::string compares bytes as unsigned; as a signed char it
  // would be negative and come first. The name made of one zero byte needs the count constructor,
  // since a literal would end at that byte.
  const std::vector<std::string> vart = {
      "", std::string(1, '\0'), "A", "A ", "AB", "B", "a", "b", "z", "\x7F", "\xE9"};
  EXPECT_EQ(Lista(h), vart);
}

TEST(HalmazTest, EmptySet) {
  const Halmaz ures;
  // With no node to look at, Eleme must answer before it reads one.
  EXPECT_FALSE(ures.Eleme(""));
  // The operator means subset or equal, so a set is below itself.
  EXPECT_TRUE(ures < ures);
  EXPECT_TRUE(ures < H({"A"}));
  EXPECT_FALSE(H({"A"}) < ures);
  EXPECT_EQ(ures.Elso(), nullptr);
  EXPECT_EQ(ures.Utolso(), nullptr);
}

TEST(HalmazTest, RemovalKeepsLastRight) {
  struct Eset {
    std::vector<std::string> nevek;
    std::string ki;
    std::vector<std::string> vart;
  };
  // The removals hit the first, middle and last node, an absent name between two held ones, one
  // past the greatest, the only name, and an empty set. Removing "c" must move the last node back
  // to "b", and removing the lone "a" must make it null.
  const Eset esetek[] = {
      {{"a", "b", "c"}, "a", {"b", "c"}},
      {{"a", "b", "c"}, "b", {"a", "c"}},
      {{"a", "b", "c"}, "c", {"a", "b"}},
      {{"a", "b", "c"}, "bb", {"a", "b", "c"}},
      {{"a", "b", "c"}, "d", {"a", "b", "c"}},
      {{"a"}, "a", {}},
      {{}, "a", {}},
  };
  for (const Eset& e : esetek) {
    Halmaz h = H(e.nevek);
    h.Kivesz(e.ki);
    EpAzInvarians(h);
    EXPECT_EQ(Lista(h), e.vart) << "removing " << e.ki;
  }
}

TEST(HalmazTest, OperatorsTable) {
  struct Eset {
    std::vector<std::string> a, b, unio, kulonbseg, metszet;
    // The expected answer of a < b: {A, C} and {B, D} give false although their counts are equal,
    // since neither contains the other.
    bool resze;
  };
  const Eset esetek[] = {
      {{}, {}, {}, {}, {}, true},
      {{"A"}, {}, {"A"}, {"A"}, {}, false},
      {{}, {"A"}, {"A"}, {}, {}, true},
      {{"A", "B"}, {"A", "B"}, {"A", "B"}, {}, {"A", "B"}, true},
      {{"A", "C"}, {"B", "D"}, {"A", "B", "C", "D"}, {"A", "C"}, {}, false},
      {{"A", "B", "C"}, {"B"}, {"A", "B", "C"}, {"A", "C"}, {"B"}, false},
      {{"B"}, {"A", "B", "C"}, {"A", "B", "C"}, {}, {"B"}, true},
      {{"", "x"}, {"x", "y"}, {"", "x", "y"}, {""}, {"x"}, false},
  };
  for (const Eset& e : esetek) {
    const Halmaz a = H(e.a), b = H(e.b);
    // EpAzInvarians does not say which sets it was given, so the trace names the operands in its
    // failures as well.
    SCOPED_TRACE(::testing::PrintToString(e.a) + " op " + ::testing::PrintToString(e.b));
    const Halmaz u = a + b, d = a - b, m = a * b;
    EpAzInvarians(u);
    EpAzInvarians(d);
    EpAzInvarians(m);
    EXPECT_EQ(Lista(u), e.unio);
    EXPECT_EQ(Lista(d), e.kulonbseg);
    EXPECT_EQ(Lista(m), e.metszet);
    EXPECT_EQ(a < b, e.resze);
    EXPECT_EQ(Lista(a), e.a) << "an operand changed";
    EXPECT_EQ(Lista(b), e.b) << "an operand changed";
  }
}

TEST(HalmazTest, SameSetAsBothOperands) {
  Halmaz a = H({"A", "B"});
  EXPECT_EQ(Lista(a + a), Lista(a));
  EXPECT_TRUE((a - a).Ures());
  EXPECT_EQ(Lista(a * a), Lista(a));
  Halmaz& ugyanaz = a;
  // Self-assignment through a reference: emptying the target before copying would lose A and B.
  a = ugyanaz;
  EpAzInvarians(a);
  EXPECT_EQ(Lista(a), (std::vector<std::string>{"A", "B"}));
}

TEST(HalmazTest, CopiesAreIndependent) {
  Halmaz forras = H({"A", "B"});
  Halmaz masolat(forras);
  // Starts with a name of its own, so the assignment has an old node to replace.
  Halmaz cel = H({"X"});
  cel = forras;
  // The source now gains a name at the end and loses its first; nodes shared with a copy would
  // show either change there.
  forras.Betesz("C");
  forras.Kivesz("A");
  EXPECT_EQ(Lista(masolat), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Lista(cel), (std::vector<std::string>{"A", "B"}));
  Halmaz athelyezett(std::move(cel));
  EpAzInvarians(athelyezett);
  EpAzInvarians(cel);  // NOLINT(bugprone-use-after-move): a moved-from set is valid and empty
  EXPECT_TRUE(cel.Ures());
}

TEST(HalmazTest, ListabolSortsAndDropsRepeats) {
  // The repeated A and C stand apart in the input, so they can be dropped only after the sort
  // brings them together.
  const Halmaz h = Halmaz::Listabol({"C", "A", "B", "A", "", "C"});
  EpAzInvarians(h);
  EXPECT_EQ(Lista(h), (std::vector<std::string>{"", "A", "B", "C"}));
}

// Every operation that allocates, failed at each of its allocations in turn
// (names longer than a short string, so a node and its name are two blocks):
// nothing leaks, and the set written to keeps its names. Under
// AddressSanitizer a leak would also be reported at exit.
TEST(HalmazTest, AllocationFailureLeaksNothing) {
  using Muvelet = void (*)(const Halmaz& a, const Halmaz& b, Halmaz& cel);
  struct Eset {
    const char* nev;
    Muvelet muvelet;
  };
  const Eset esetek[] = {
      {"copy", [](const Halmaz& a, const Halmaz& /*b*/, Halmaz& cel) { cel = Halmaz(a); }},
      {"assignment", [](const Halmaz& a, const Halmaz& /*b*/, Halmaz& cel) { cel = a; }},
      {"union", [](const Halmaz& a, const Halmaz& b, Halmaz& cel) { cel = a + b; }},
      {"difference", [](const Halmaz& a, const Halmaz& b, Halmaz& cel) { cel = a - b; }},
      {"intersection", [](const Halmaz& a, const Halmaz& b, Halmaz& cel) { cel = a * b; }},
      {"Listabol",
       [](const Halmaz& /*a*/, const Halmaz& /*b*/, Halmaz& cel) {
         // Building the argument vector is part of the operation, so a failure may also strike
         // before Listabol is entered.
         cel = Halmaz::Listabol({"long name number 3", "long name number 1", "long name number 2"});
       }},
      {"Betesz in the middle", [](const Halmaz& /*a*/, const Halmaz& /*b*/,
                                  Halmaz& cel) { cel.Betesz("long name number 55"); }},
      {"Betesz at the end", [](const Halmaz& /*a*/, const Halmaz& /*b*/,
                               Halmaz& cel) { cel.Betesz("long name number 99"); }},
  };
  // The lists for a and b overlap in numbers 3 and 4 only, so union, difference and intersection
  // all have names to allocate.
  const std::vector<std::string> a_nevei = {"long name number 1", "long name number 2",
                                            "long name number 3", "long name number 4"};
  const std::vector<std::string> b_nevei = {"long name number 3", "long name number 4",
                                            "long name number 5", "long name number 6"};
  // Number 55 sorts between 0 and 7 and takes the walk in Betesz, while 99 sorts after 7 and is
  // appended.
  const std::vector<std::string> cel_nevei = {"long name number 0", "long name number 7"};
  for (const Eset& e : esetek) {
    // Each round moves the failure one allocation further, until the operation runs to its end.
    long k = 0;
    for (;; ++k) {
      // Turns an operation that never completes into a test failure instead of an endless loop.
      ASSERT_LT(k, 1000) << e.nev << ": never succeeded";
      const Halmaz a = H(a_nevei), b = H(b_nevei);
      Halmaz cel = H(cel_nevei);
      // Read once the operands exist, so their own blocks are in the count and only what the
      // operation leaves behind can change it.
      const long elotte = ElokBlokkok();
      bool sikerult = false;
      try {
        // Lives only inside the try block, so it is gone before the checks below, which allocate
        // through Lista.
        const Hiany hiany(k);
        e.muvelet(a, b, cel);
        sikerult = true;
      } catch (const std::bad_alloc&) {
        sikerult = false;
      }
      EpAzInvarians(cel);
      // A completed operation rightly changes cel and the number of blocks, so the checks below
      // apply to failed rounds only.
      if (sikerult) break;
      EXPECT_EQ(Lista(cel), cel_nevei) << e.nev << " failed at allocation " << k;
      EXPECT_EQ(Lista(a), a_nevei) << e.nev << " failed at allocation " << k;
      EXPECT_EQ(ElokBlokkok(), elotte) << e.nev << " leaked after failing at allocation " << k;
    }
    // A k of zero means the very first round succeeded.
    EXPECT_GT(k, 0) << e.nev << " allocated nothing: no failure was tried";
  }
}

// A million names, both ways round: neither building nor releasing may recurse
// or go quadratic.
TEST(HalmazTest, MillionNames) {
  std::vector<std::string> nevek;
  nevek.reserve(1000000);
  // Counting order is not byte order, "10" coming before "2", so Listabol really has to sort.
  for (int i = 0; i < 1000000; ++i) nevek.push_back(std::to_string(i));
  Halmaz h = Halmaz::Listabol(nevek);
  EXPECT_EQ(h.Darab(), 1000000u);
  // The merge hands Betesz ascending names, so each is appended at once; walking from the front
  // each time would take about 500 billion steps.
  Halmaz masolat = h + h;
  EXPECT_TRUE(masolat == h);
}

// Random sequences of operations, checked step by step against std::set.
TEST(HalmazTest, AgreesWithStdSet) {
  // The fixed seed makes a failing round and step come up again on the next run.
  std::mt19937 gen(20261215);
  // With just ten names, inserting one already held and removing one that is present both happen
  // often.
  const std::vector<std::string> abc = {"", "A", "AB", "B", "a", "\xF5", " ", "A ", "b", "c"};
  for (int kor = 0; kor < 300; ++kor) {
    Halmaz h[2];
    std::set<std::string> modell[2];
    for (int lepes = 0; lepes < 60; ++lepes) {
      // i and j may be equal, so an operator also meets one set as both operands and as the target
      // of the assignment.
      const int i = Alatt(gen, 2), j = Alatt(gen, 2);
      const std::string& nev = abc[gen() % abc.size()];
      std::set<std::string> vart;
      switch (gen() % 6) {
        case 0:
          h[i].Betesz(nev);
          modell[i].insert(nev);
          break;
        case 1:
          h[i].Kivesz(nev);
          modell[i].erase(nev);
          break;
        case 2:
          h[i] = h[i] + h[j];
          modell[i].insert(modell[j].begin(), modell[j].end());
          break;
        case 3:
          // Gathered aside in vart, because modell[i] is being walked here and may be modell[j] as
          // well.
          for (const auto& n : modell[i]) {
            if (!modell[j].count(n)) vart.insert(n);
          }
          h[i] = h[i] - h[j];
          modell[i] = vart;
          break;
        case 4:
          for (const auto& n : modell[i]) {
            if (modell[j].count(n)) vart.insert(n);
          }
          h[i] = h[i] * h[j];
          modell[i] = vart;
          break;
        case 5: {
          // Starting from true makes an empty set a subset of whatever it is compared with, as
          // operator< does.
          bool resze = true;
          for (const auto& n : modell[i]) resze = resze && modell[j].count(n) > 0;
          ASSERT_EQ(h[i] < h[j], resze) << "round " << kor << " step " << lepes;
          break;
        }
      }
      // Both sets are checked after each step, so a change to the one that was only read is caught
      // too.
      for (int k = 0; k < 2; ++k) {
        EpAzInvarians(h[k]);
        // std::set iterates in the same std::string order, so this compares order as well as
        // content.
        ASSERT_EQ(Lista(h[k]), std::vector<std::string>(modell[k].begin(), modell[k].end()))
            << "round " << kor << " step " << lepes;
        // Looks up the name drawn for this step whichever operation ran, so both present and
        // absent names are asked for.
        ASSERT_EQ(h[k].Eleme(nev), modell[k].count(nev) > 0);
      }
    }
  }
}

}  // namespace
