// Attribute closures: the closure of a set of names under the dependencies.
//
// `Lezart` is the closure as the design names it, on `Halmaz` lists: plain and
// obviously right, kept for the tests and the slow reference checks. The tool
// itself closes over numbered names with `Lezaro` below, which is linear in
// what a closure touches.
#ifndef FDPRESERVE_CLOSURE_H_
#define FDPRESERVE_CLOSURE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "epoch.h"
#include "halmaz.h"

// The closure of `kezdo` under the dependencies of `fuggosegek` (left side at
// 2k, right side at 2k+1): the smallest superset of `kezdo` that holds the
// right side of every dependency whose left side it holds.
Halmaz Lezart(Halmaz kezdo, const std::vector<Halmaz>& fuggosegek);

// Dependencies over names 0..nevDb-1, grouped by left side: group g says that
// bal[g] gives jobb[g]. Each right-side entry has a position, its index in
// the flat array of all right sides (jobb.Eleje(g) + i), by which callers keep
// data per (group, name) pair.
struct Szabalyok {
  std::size_t nevDb = 0;
  Szomszedsag<std::int32_t> bal;   // sorted, no name twice
  Szomszedsag<std::int32_t> jobb;  // no name twice
};

// Closures under one Szabalyok, one at a time, each resumable: names can be
// added to a closure already run, and a run can stop midway and go on later.
//
// Watched left sides, as unit propagation in SAT solvers does it: a group
// waits on one name of its left side that the closure lacks. When that name
// arrives, the group looks for another missing one and waits there, or fires
// when none is missing. A name that sits on every left side (a tenant column)
// therefore costs nothing while it is the only name a group has, instead of a
// counter decrement per group per closure. The watches persist from closure to
// closure (any name of the left side is a valid place to wait), so nothing is
// reset between closures: a closure costs what it touches.
//
// Worst case: one closure takes O(sum of |left side|^2 + sum of |right side|)
// over the groups it touches, since a group may look over its left side each
// time it is woken; the common case is linear in what it touches.
class Lezaro {
 public:
  // `utolsoKor` is the last epoch of the membership marks (epoch.h; tests
  // make it small).
  explicit Lezaro(const Szabalyok& szabalyok, std::uint32_t utolsoKor = UINT32_MAX);

  // A base: a set of names closed under every rule that will ever be used
  // (the engine gives the Z of a large class, which is closed under all that
  // holds in the projections), and the names whose arrival brings it in whole
  // (those from which the base follows). A closure that reaches one of them
  // then holds the base without walking it: its names count as members but
  // are never processed. Both vectors must outlive the Lezaro.
  void Alap(const std::vector<bool>* tagja, const std::vector<bool>* kivaltja);

  // Takes up the group that was last added to the rules (their lists grew
  // by one key each), between closures or while one is paused.
  void UjCsoport();

  // Starts a new, empty closure.
  void Kezd();
  // Puts name a into the closure; true when it was not there. Its consequences
  // follow on the next Fut.
  bool Tesz(std::int32_t a);
  // Derives until nothing more follows or `uj` asks to stop. `ad(poz)` says
  // whether the right-side entry at position `poz` may be used (all of them
  // for the full closure; the engine's lower bound uses only some).
  // `uj(b, poz)` is called for each name b derived, with the position of the
  // right-side entry that gave it (not for names put in by Tesz); returning
  // true stops the run, which a later Fut resumes where it stopped.
  // Returns true when stopped by `uj`, false when the closure is complete.
  template <typename Ad, typename Uj>
  bool Fut(Ad ad, Uj uj);
  bool Benne(std::int32_t a) const {
    const auto i = static_cast<std::size_t>(a);
    return tag_.Benne(i) || (alapBent_ && (*alap_)[i]);
  }
  // True when the closure holds the base (the names of the base are not
  // among Tagok()).
  bool AlapBent() const { return alapBent_; }
  // True when a is among Tagok(): in the closure, not only through the base.
  bool Elert(std::int32_t a) const { return tag_.Benne(static_cast<std::size_t>(a)); }
  // The names of the closure, in the order they were reached.
  const std::vector<std::int32_t>& Tagok() const { return sor_; }
  // True when the closure is complete: nothing is left to derive.
  bool Kesz() const { return fej_ == sor_.size() && folyo_ < 0 && tuzelt_ < 0 && fuggo_.empty(); }

 private:
  static constexpr std::uint32_t kNincs = ~std::uint32_t{0};
  // Adds group g's usable right side; true when `uj` asked to stop (the rest
  // of the right side is then added next time).
  template <typename Ad, typename Uj>
  bool Tuzel(std::uint32_t g, Ad ad, Uj uj);
  // Group g waits on the j-th name of its left side from now on.
  void Var(std::uint32_t g, std::size_t j);
  void Kifuz(std::uint32_t g);
  // Marks a, and brings in the base when a starts it.
  bool Jelol(std::int32_t a);
  // After the base came in: the groups waiting on a name of the base that
  // have a name outside it wait on such a name instead, or fire.
  void Athelyez();

  const Szabalyok& sz_;
  std::vector<std::uint32_t> uresek_;   // the groups with an empty left side
  std::vector<std::uint32_t> figyelt_;  // per group: the index in its left side it waits on
  // The groups waiting on one name form a doubly linked list.
  std::vector<std::uint32_t> kovetkezo_;  // per group: the next in its list, or kNincs
  std::vector<std::uint32_t> elozo_;      // per group: the previous, or kNincs when first
  std::vector<std::uint32_t> elso_;       // per name: the first group waiting on it, or kNincs
  Jelolo tag_;                            // the names of the closure
  std::vector<std::int32_t> sor_;         // those names in order; [fej_..) not yet processed
  std::size_t fej_ = 0;
  // A run stopped inside a name's list of waiting groups resumes there.
  std::int64_t folyo_ = -1;     // that name, -1 when none
  std::uint32_t kov_ = kNincs;  // the next group of its list to look at
  // A run stopped while firing a group resumes its right side there.
  std::int64_t tuzelt_ = -1;  // that group
  std::size_t tuzeltHol_ = 0;
  std::vector<std::uint32_t> fuggo_;  // groups to fire before anything else
  // The base.
  const std::vector<bool>* alap_ = nullptr;
  const std::vector<bool>* kivalto_ = nullptr;
  bool alapBent_ = false;
  bool athelyezni_ = false;               // the base came in; Athelyez is due
  std::vector<bool> hataros_;             // per group: left side partly in the base
  std::vector<std::uint32_t> alapraVar_;  // groups of hataros_ that waited on a base name
};

template <typename Ad, typename Uj>
bool Lezaro::Tuzel(std::uint32_t g, Ad ad, Uj uj) {
  const Szelet<std::int32_t> jobb = sz_.jobb[g];
  const std::size_t eleje = sz_.jobb.Eleje(g);
  std::size_t i = (tuzelt_ == g) ? tuzeltHol_ : 0;
  tuzelt_ = -1;
  for (; i < jobb.size(); ++i) {
    const std::int32_t b = jobb[i];
    if (!ad(eleje + i) || Benne(b)) continue;
    Jelol(b);
    if (uj(b, eleje + i)) {
      if (i + 1 < jobb.size()) {
        tuzelt_ = g;
        tuzeltHol_ = i + 1;
      }
      return true;
    }
  }
  return false;
}

template <typename Ad, typename Uj>
bool Lezaro::Fut(Ad ad, Uj uj) {
  for (;;) {
    if (tuzelt_ >= 0 && folyo_ < 0) {
      // A pending group stopped while firing.
      const auto g = static_cast<std::uint32_t>(tuzelt_);
      if (Tuzel(g, ad, uj)) return true;
    }
    if (folyo_ < 0) {
      if (athelyezni_) Athelyez();
      if (!fuggo_.empty()) {
        const std::uint32_t g = fuggo_.back();
        fuggo_.pop_back();
        if (Tuzel(g, ad, uj)) return true;
        continue;
      }
      if (fej_ == sor_.size()) return false;
      folyo_ = sor_[fej_++];
      kov_ = elso_[static_cast<std::size_t>(folyo_)];
    }
    if (tuzelt_ >= 0) {
      // A group of this list stopped while firing.
      const auto g = static_cast<std::uint32_t>(tuzelt_);
      if (Tuzel(g, ad, uj)) return true;
    }
    while (kov_ != kNincs) {
      const std::uint32_t g = kov_;
      kov_ = kovetkezo_[g];
      if (kov_ != kNincs) {
        // The list is a chain through memory, and a group's left side lies
        // elsewhere again: while this group is looked at, fetch the left side
        // of the next (whose bounds were fetched one step before) and the
        // bounds and links of the one after it.
        __builtin_prefetch(sz_.bal[kov_].begin() + figyelt_[kov_]);
        const std::uint32_t utana = kovetkezo_[kov_];
        if (utana != kNincs) {
          __builtin_prefetch(&kovetkezo_[utana]);
          __builtin_prefetch(&figyelt_[utana]);
          __builtin_prefetch(&elozo_[utana]);
          __builtin_prefetch(sz_.bal.Hatar(utana));
        }
      }
      const Szelet<std::int32_t> bal = sz_.bal[g];
      const std::size_t db = bal.size();
      std::size_t j = figyelt_[g];
      std::size_t hianyzo = db;
      for (std::size_t t = 1; t < db; ++t) {
        if (++j == db) j = 0;
        if (!Benne(bal[j])) {
          hianyzo = j;
          break;
        }
      }
      if (hianyzo < db) {
        Var(g, hianyzo);  // wait on the missing name instead
        continue;
      }
      if (Tuzel(g, ad, uj)) return true;
    }
    folyo_ = -1;
  }
}
#endif  // FDPRESERVE_CLOSURE_H_
