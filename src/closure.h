// Attribute closures: the closure of a set of names under the dependencies.
//
// The tool closes over numbered names with `Lezaro` below, which is linear in
// what a closure touches. `Lezart`, the closure as the design names it, on
// `Halmaz` lists, plain and obviously right, is the testing library's
// (model.h).
#ifndef FDPRESERVE_CLOSURE_H_
#define FDPRESERVE_CLOSURE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "adjacency.h"
#include "elotagfa.h"
#include "epoch.h"
#include "port.h"

// Dependencies over names 0..nevDb-1, grouped by left side: group g says that
// bal[g] gives jobb[g]. Each right-side entry has a position, its index in
// the flat array of all right sides (jobb.Eleje(g) + i), by which callers keep
// data per (group, name) pair.
struct Szabalyok {
  std::size_t nevDb = 0;
  Szomszedsag<std::int32_t> bal;   // sorted, no name twice
  Szomszedsag<std::int32_t> jobb;  // no name twice
};

// True when every right-side name of group g lies in its left side, so that
// the group gives nothing to any closure (over classes, a rule between names
// of one class): closures leave it out instead of waking it each time.
bool Meddo(const Szabalyok& sz, std::size_t g);

// Lists of groups per name, all in one pool: each list is a run of the pool
// with room to grow, and a full list moves to the end of the pool with twice
// the room (its old run is left behind until the owner rebuilds the lists).
// A list is read front to back, so looking over a name's groups streams
// through memory instead of chasing one link per group.
class Varolistak {
 public:
  // One group waiting, and a second name of its left side to move to at
  // once when the closure lacks that one (a blocking name, as SAT solvers
  // keep beside a watch): most wake-ups then touch neither the group's left
  // side nor anything else of it. `nev` is -1 when the group has none.
  struct Varo {
    std::uint32_t g;
    std::int32_t nev;
  };
  // Empty lists for names 0..nevDb-1, with room for db[a] groups in a's
  // list and half as many again.
  void Kiosztas(std::size_t nevDb, const std::vector<std::uint32_t>& db);
  Varo* Eleje(std::size_t a) { return pool_.data() + eleje_[a]; }
  std::uint32_t Db(std::size_t a) const { return db_[a]; }
  // Keeps only the first db entries of a's list.
  void Rovidit(std::size_t a, std::uint32_t db) { db_[a] = db; }
  void Hozzafuz(std::size_t a, Varo v) {
    if (db_[a] == kap_[a]) Koltoztet(a);
    pool_[eleje_[a] + db_[a]++] = v;
  }
  std::size_t Pool() const { return pool_.size(); }
  // Moves every list to a fresh pool, in place of the runs full lists left
  // behind; a list keeps room for half again its groups, or half its old
  // room when that is more, so its room shrinks only slowly.
  void Tomorit();
  // Fetches the start of a's list ahead of a look at it.
  void Elohoz(std::size_t a) const {
    ::Elohoz(&eleje_[a]);
    ::Elohoz(&db_[a]);
  }

 private:
  // Moves a's full list to the end of the pool, with twice the room.
  void Koltoztet(std::size_t a);

  std::vector<Varo> pool_;
  std::vector<std::uint32_t> eleje_, db_, kap_;  // per name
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
// The groups waiting on a name are an array (Varolistak), looked over front
// to back with the groups a few places ahead fetched early: a linked list
// would make every group one more wait on memory, and a closure over wide
// left sides wakes many groups for each name it gains. Beside each entry
// sits a second name of the group's left side (its blocking name, as SAT
// solvers keep one): when the closure lacks that name the group simply
// moves there, without a look at its left side, which is most wake-ups of a
// wide left side. A group that moves on is dropped from the array as it is
// looked over. A group moved from outside the look-over (when a base comes
// in) leaves its old entry behind: an entry counts only while its group
// still waits on that name (vart_), so a left-behind one is dropped when
// met. The pool is packed (Tomorit) when the runs that full lists leave
// behind make it more than twice its size at the last packing plus
// `tartalek` entries, and rebuilt from the groups' watches when more than
// half as many entries as groups plus `tartalek` were left behind; either
// comes after work in proportion to its cost.
//
// Worst case: one closure takes O(sum of |left side|^2 + sum of |right side|)
// over the groups it touches, since a group may look over its left side each
// time it is woken; the common case is linear in what it touches.
//
// With Fa, closures walk the tree of left sides (elotagfa.h) instead: when
// a name arrives, the node of that name alone and the nodes that waited on
// it in this closure are taken up; a node taken up takes up each child
// whose name the closure holds and leaves the others waiting on their names
// until the closure ends, and a tail reads on through its group's left side
// the same way. A closure then looks at the children of the prefixes it
// holds, not at every group waiting on a name it gained: when many left
// sides share their first names (wide left sides drawn from one scheme),
// most of them are never met. Nothing persists from closure to closure but
// the tree. Worst case: O(sum of |left side| over the groups met + the
// children of the nodes taken up + sum of |right side|) per closure, each
// node and each group's position taken up at most once. A node with many
// children costs them all each time a closure takes it up, which a name on
// every left side (a tenant column, first in the order) would make every
// closure: once a node has more than kFaGyerek children the closures go
// back to the watches, which the tree never moved.
class Lezaro {
 public:
  // `utolsoKor` is the last epoch of the membership marks (epoch.h; tests
  // make it small).
  // `tartalek`: the slack the pool of waiting lists may gain before it is
  // rebuilt (tests turn it down to rebuild often).
  explicit Lezaro(const Szabalyok& szabalyok, std::uint32_t utolsoKor = UINT32_MAX,
                  std::size_t tartalek = 1 << 16);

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

  // From the next Kezd on, closures walk the tree of left sides (above),
  // built then, unless a base is given: Alap goes back to the watches. The
  // closures are the same; the groups fire in another order, so only a
  // caller that keeps no record of the order asks for it. A group taken up
  // while a closure is paused may be left out of that closure.
  void Fa() { faKell_ = true; }
  static constexpr std::size_t kFaGyerek = 1024;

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
  // Ranks per name for Vag (both must outlive the Lezaro; null: none):
  // `rang` must never grow along a rule (every right-side name of a group
  // ranks at most as high as each name of its left side: parts of the graph
  // name -> left side -> right-side name numbered sinks first, adjacency.h),
  // and `alja` (null: none) gives for each name the lowest rank of a name it
  // reaches, itself included.
  void Rangsor(const std::vector<std::uint32_t>* rang, const std::vector<std::uint32_t>* alja) {
    rang_ = rang;
    alja_ = alja;
  }
  // A cut, until the next Kezd or Vag: a name ranked below `also`, or whose
  // alja is above `felso`, still enters the closure when derived, but the
  // groups waiting on it are not woken until a looser cut lets it through.
  // Such a name reaches no name ranked within [also, felso], nor does any
  // name derived from it, so a closure under a cut holds every name of the
  // whole closure ranked within it: a closure that seeks some names needs
  // no more than their lowest and highest ranks. Vag(0, UINT32_MAX): none.
  // A looser cut than the last looks over the names held back, O(their
  // number).
  void Vag(std::uint32_t also, std::uint32_t felso);
  // The cut now lets name a through.
  bool Atengedi(std::int32_t a) const {
    const auto i = static_cast<std::size_t>(a);
    return rang_ == nullptr ||
           ((*rang_)[i] >= also_ && (alja_ == nullptr || (*alja_)[i] <= felso_));
  }
  // True when the closure holds the base (the names of the base are not
  // among Tagok()).
  bool AlapBent() const { return alapBent_; }
  // True when a is among Tagok(): in the closure, not only through the base.
  bool Elert(std::int32_t a) const { return tag_.Benne(static_cast<std::size_t>(a)); }
  // The names of the closure, in the order they were reached.
  const std::vector<std::int32_t>& Tagok() const { return sor_; }
  // Entries of the waiting lists looked over since the Lezaro was made: its
  // work, for tests.
  std::size_t Ebresztes() const { return ebresztes_; }

 private:
  static constexpr std::uint32_t kNincs = ~std::uint32_t{0};
  // Work of the walk over the tree: node `id` taken up (hol == kNincs), or
  // group `id` to read on from the hol-th name of its left side.
  struct FaMunka {
    std::uint32_t id;
    std::uint32_t hol;
  };
  // The closure over the tree (Fa), as Fut.
  template <typename Ad, typename Uj>
  bool FaFut(Ad ad, Uj uj);
  // Builds the tree from the groups, for the closures from now on.
  void FaEpit();
  // Takes up the work m: children, groups ending there, a tail.
  void FaLep(FaMunka m);
  // The node of name a alone and what waited on a in this closure.
  void FaEbreszt(std::int32_t a);
  // Group g reads on from the j-th name of its left side: it waits on the
  // first one missing, or fires.
  void Folytat(std::uint32_t g, std::size_t j);
  // m waits on name a until a arrives in this closure.
  void Varakoztat(std::int32_t a, FaMunka m);
  // Adds group g's usable right side; true when `uj` asked to stop (the rest
  // of the right side is then added next time).
  template <typename Ad, typename Uj>
  bool Tuzel(std::uint32_t g, Ad ad, Uj uj);
  // Group g waits on the j-th name of its left side from now on, with
  // `masik` (a name of its left side) as its blocking name, unless g reaches
  // into the base: those groups have none.
  void Var(std::uint32_t g, std::size_t j, std::int32_t masik);
  // The entry of group g as it waits now, with `masik` beside it.
  Varolistak::Varo Bejegyzes(std::uint32_t g, std::int32_t masik) const;
  // Lays the waiting lists out afresh from figyelt_: one entry per group.
  void Ujrarak();
  // Closes the gap that a look-over stopped midway leaves in its list.
  void Zar();
  // Takes the next name whose waiting groups are to be woken into folyo_:
  // one a looser cut let through, or else the next one reached that the cut
  // lets through. False when there is none.
  bool Kovetkezo();

  // Marks a, and brings in the base when a starts it.
  bool Jelol(std::int32_t a);
  // After the base came in: the groups waiting on a name of the base that
  // have a name outside it wait on such a name instead, or fire.
  void Athelyez();

  const Szabalyok& sz_;
  std::vector<std::uint32_t> uresek_;  // the groups with an empty left side
  std::vector<bool> meddo_;            // per group: Meddo, never waits
  std::size_t ebresztes_ = 0;
  std::vector<std::int32_t> vart_;  // per group: the name it waits on
  // Per group: where in its left side the last look found a missing name;
  // the next look starts there. (A move to the blocking name leaves it.)
  std::vector<std::uint32_t> figyelt_;
  Varolistak varok_;  // per name: the groups waiting on it
  std::size_t tartalek_;
  std::size_t rakott_ = 0;         // the pool's size at the last packing
  std::size_t hatrahagyott_ = 0;   // entries left behind since the last rebuild
  Jelolo tag_;                     // the names of the closure
  std::vector<std::int32_t> sor_;  // those names in order; [fej_..) not yet processed
  std::size_t fej_ = 0;
  // A run stopped inside a name's list of waiting groups resumes there. The
  // entries kept so far are [0, ir_), those still to look at [olvas_, Db).
  std::int64_t folyo_ = -1;  // that name, -1 when none
  std::uint32_t olvas_ = 0;
  std::uint32_t ir_ = 0;
  // A run stopped while firing a group resumes its right side there.
  std::int64_t tuzelt_ = -1;  // that group
  std::size_t tuzeltHol_ = 0;
  std::vector<std::uint32_t> fuggo_;  // groups to fire before anything else
  // The cut: ranks per name, the cut now, the names it held back, and
  // those a looser cut let through since, to be woken first (folyoFelrol_:
  // folyo_ came from there).
  const std::vector<std::uint32_t>* rang_ = nullptr;
  const std::vector<std::uint32_t>* alja_ = nullptr;
  std::uint32_t also_ = 0;
  std::uint32_t felso_ = UINT32_MAX;
  std::vector<std::int32_t> felre_;
  std::vector<std::int32_t> atengedett_;
  bool folyoFelrol_ = false;
  // The base.
  const std::vector<bool>* alap_ = nullptr;
  const std::vector<bool>* kivalto_ = nullptr;
  bool alapBent_ = false;
  bool athelyezni_ = false;               // the base came in; Athelyez is due
  std::vector<bool> hataros_;             // per group: left side partly in the base
  std::vector<std::uint32_t> alapraVar_;  // groups of hataros_ that waited on a base name
  // The tree of left sides (Fa), and this closure's walk over it: the work
  // taken up and not done yet, and per name the work waiting on it, as
  // lists linked backwards through faVarok_ (faFej_: the last entry + 1, 0
  // none; faErintett_: the names with a list, emptied by Kezd).
  bool faKell_ = false;
  std::unique_ptr<Elotagfa> fa_;
  std::size_t rendezett_ = 0;  // the tree's nodes at its last numbering
  std::vector<FaMunka> faSor_;
  struct FaVaro {
    FaMunka m;
    std::uint32_t elozo;
  };
  std::vector<FaVaro> faVarok_;
  std::vector<std::uint32_t> faFej_;
  std::vector<std::int32_t> faErintett_;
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
bool Lezaro::FaFut(Ad ad, Uj uj) {
  for (;;) {
    if (tuzelt_ >= 0) {
      // A group stopped while firing.
      const auto g = static_cast<std::uint32_t>(tuzelt_);
      if (Tuzel(g, ad, uj)) return true;
    }
    if (!fuggo_.empty()) {
      const std::uint32_t g = fuggo_.back();
      fuggo_.pop_back();
      if (Tuzel(g, ad, uj)) return true;
      continue;
    }
    if (!faSor_.empty()) {
      const FaMunka m = faSor_.back();
      faSor_.pop_back();
      // The left side a group reads on lies far away: fetch the next one
      // ahead (its bounds were fetched when it was queued).
      if (!faSor_.empty() && faSor_.back().hol != kNincs) {
        Elohoz(sz_.bal[faSor_.back().id].begin() + faSor_.back().hol);
      }
      FaLep(m);
      continue;
    }
    if (!Kovetkezo()) return false;
    FaEbreszt(static_cast<std::int32_t>(folyo_));
    folyo_ = -1;
  }
}

template <typename Ad, typename Uj>
bool Lezaro::Fut(Ad ad, Uj uj) {
  if (fa_) return FaFut(ad, uj);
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
      if (hatrahagyott_ > figyelt_.size() / 2 + tartalek_) {
        Ujrarak();
      } else if (varok_.Pool() > 2 * rakott_ + tartalek_) {
        varok_.Tomorit();
        rakott_ = varok_.Pool();
      }
      if (!Kovetkezo()) return false;
      olvas_ = ir_ = 0;
      if (fej_ < sor_.size()) varok_.Elohoz(static_cast<std::size_t>(sor_[fej_]));
    }
    if (tuzelt_ >= 0) {
      // A group of this list stopped while firing.
      const auto g = static_cast<std::uint32_t>(tuzelt_);
      if (Tuzel(g, ad, uj)) return true;
    }
    const auto a = static_cast<std::size_t>(folyo_);
    while (olvas_ < varok_.Db(a)) {
      // Var may move the pool, so the list is found again each time.
      const Varolistak::Varo* lista = varok_.Eleje(a);
      const std::uint32_t db = varok_.Db(a);
      // Fetch ahead the watch of the group sixteen places on, and for the
      // groups that will have to be looked at (no blocking name, or one the
      // closure holds) the bounds of their left side and the name they wait
      // on, sixteen and eight places on.
      if (olvas_ + 16 < db) {
        const Varolistak::Varo& v = lista[olvas_ + 16];
        Elohoz(&vart_[v.g]);
        if (v.nev < 0 || Benne(v.nev)) {
          Elohoz(&figyelt_[v.g]);
          Elohoz(sz_.bal.Hatar(v.g));
        }
      }
      if (olvas_ + 8 < db) {
        const Varolistak::Varo& v = lista[olvas_ + 8];
        if (v.nev < 0 || Benne(v.nev)) Elohoz(sz_.bal[v.g].begin() + figyelt_[v.g]);
      }
      const Varolistak::Varo v = lista[olvas_++];
      ++ebresztes_;
      const std::uint32_t g = v.g;
      if (vart_[g] != folyo_) continue;  // left behind: g waits on another name now
      if (v.nev >= 0 && !Benne(v.nev)) {
        // The blocking name is missing: wait there, with this name as the
        // next blocking one.
        vart_[g] = v.nev;
        varok_.Hozzafuz(static_cast<std::size_t>(v.nev),
                        Varolistak::Varo{g, static_cast<std::int32_t>(folyo_)});
        continue;
      }
      const Szelet<std::int32_t> bal = sz_.bal[g];
      const std::size_t n = bal.size();
      std::size_t j = figyelt_[g];
      std::size_t hianyzo = n;
      for (std::size_t t = 0; t < n; ++t, ++j) {
        if (j == n) j = 0;
        if (!Benne(bal[j])) {
          hianyzo = j;
          break;
        }
      }
      if (hianyzo < n) {
        Var(g, hianyzo, static_cast<std::int32_t>(folyo_));  // wait on the missing name instead
        continue;
      }
      varok_.Eleje(a)[ir_++] = v;  // fires, and keeps waiting here
      if (Tuzel(g, ad, uj)) return true;
    }
    varok_.Rovidit(a, ir_);
    folyo_ = -1;
  }
}
#endif  // FDPRESERVE_CLOSURE_H_
