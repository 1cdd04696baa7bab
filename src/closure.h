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
  // `kezdoKor` is the first epoch of the membership marks (tests set it just
  // below the wrap).
  explicit Lezaro(const Szabalyok& szabalyok, std::uint32_t kezdoKor = 1);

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
  bool Benne(std::int32_t a) const { return tag_.Benne(static_cast<std::size_t>(a)); }
  // The names of the closure, in the order they were reached.
  const std::vector<std::int32_t>& Tagok() const { return sor_; }
  // True when the closure is complete: nothing is left to derive.
  bool Kesz() const { return fej_ == sor_.size() && folyo_ < 0 && uresKesz_; }

 private:
  // Adds group g's usable right side; true when `uj` asked to stop (the rest
  // of the right side is then added next time).
  template <typename Ad, typename Uj>
  bool Tuzel(std::uint32_t g, Ad ad, Uj uj);

  const Szabalyok& sz_;
  std::int64_t ures_ = -1;               // the group with the empty left side
  std::vector<std::uint32_t> figyelt_;   // per group: the index in its left side it waits on
  std::vector<std::uint32_t> kovetkezo_; // per group: next group waiting on the same name, + 1
  std::vector<std::uint32_t> elso_;      // per name: first group waiting on it, + 1; 0 none
  Jelolo tag_;                           // the names of the closure
  std::vector<std::int32_t> sor_;        // those names in order; [fej_..) not yet processed
  std::size_t fej_ = 0;
  // A run stopped inside a name's list of waiting groups resumes there.
  std::int64_t folyo_ = -1;              // that name, -1 when none
  std::uint32_t* lanc_ = nullptr;        // the link to the next group to look at
  // A run stopped while firing a group resumes its right side there.
  std::int64_t tuzelt_ = -1;             // that group
  std::size_t tuzeltHol_ = 0;
  bool uresKesz_ = false;                // the empty left side has fired
};

template <typename Ad, typename Uj>
bool Lezaro::Tuzel(std::uint32_t g, Ad ad, Uj uj) {
  const Szelet<std::int32_t> jobb = sz_.jobb[g];
  const std::size_t eleje = sz_.jobb.Eleje(g);
  std::size_t i = (tuzelt_ == g) ? tuzeltHol_ : 0;
  tuzelt_ = -1;
  for (; i < jobb.size(); ++i) {
    const std::int32_t b = jobb[i];
    if (!ad(eleje + i) || !tag_.Betesz(static_cast<std::size_t>(b))) continue;
    sor_.push_back(b);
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
  if (!uresKesz_) {
    const bool all = ures_ >= 0 && Tuzel(static_cast<std::uint32_t>(ures_), ad, uj);
    uresKesz_ = tuzelt_ < 0;
    if (all) return true;
  }
  for (;;) {
    if (folyo_ < 0) {
      if (fej_ == sor_.size()) return false;
      folyo_ = sor_[fej_++];
      lanc_ = &elso_[static_cast<std::size_t>(folyo_)];
    }
    if (tuzelt_ >= 0) {
      // A group stopped while firing; it is the one *lanc_ leads to.
      const auto g = static_cast<std::uint32_t>(tuzelt_);
      const bool all = Tuzel(g, ad, uj);
      if (tuzelt_ < 0) lanc_ = &kovetkezo_[g];
      if (all) return true;
    }
    while (*lanc_ != 0) {
      const std::uint32_t g = *lanc_ - 1;
      const Szelet<std::int32_t> bal = sz_.bal[g];
      const std::size_t db = bal.size();
      std::size_t j = figyelt_[g];
      std::size_t hianyzo = db;
      for (std::size_t t = 1; t < db; ++t) {
        if (++j == db) j = 0;
        if (!tag_.Benne(static_cast<std::size_t>(bal[j]))) {
          hianyzo = j;
          break;
        }
      }
      if (hianyzo < db) {
        // Wait on the missing name instead: unlink g, push it on that list.
        *lanc_ = kovetkezo_[g];
        figyelt_[g] = static_cast<std::uint32_t>(hianyzo);
        const auto a = static_cast<std::size_t>(bal[hianyzo]);
        kovetkezo_[g] = elso_[a];
        elso_[a] = g + 1;
        continue;
      }
      const bool all = Tuzel(g, ad, uj);
      if (tuzelt_ < 0) lanc_ = &kovetkezo_[g];
      if (all) return true;
    }
    folyo_ = -1;
  }
}

#endif  // FDPRESERVE_CLOSURE_H_
