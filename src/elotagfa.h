// The left sides of the rules as a tree of their shared prefixes, names in
// ascending order: a closure walks down from the root only along names it
// holds, so it looks at the continuations of the prefixes it holds instead
// of at every group waiting on a name it gained (closure.h, Lezaro::Fa).
//
// A group's path is built only as far as it shares a prefix with another
// group: below that it hangs as one tail node (the first name it has alone)
// and the walk reads the rest of its left side itself. A tail is split one
// name further when a later group comes through it.
#ifndef FDPRESERVE_ELOTAGFA_H_
#define FDPRESERVE_ELOTAGFA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"

class Elotagfa {
 public:
  static constexpr std::uint32_t kNincs = ~std::uint32_t{0};
  struct Csucs {
    std::int32_t nev;          // the name it adds to its parent's prefix
    std::uint32_t melyseg;     // where that name stands in the left sides below
    std::uint32_t elsoGyerek;  // kNincs: none
    std::uint32_t testver;     // the parent's next child; kNincs: none
    std::uint32_t csoportok;   // the first group whose left side ends here
    std::uint32_t farok;       // the group whose unbuilt rest hangs here
  };

  // An empty tree over names 0..nevDb-1.
  explicit Elotagfa(std::size_t nevDb) : gyoker_(nevDb, kNincs) {}

  // Adds group g, whose left side is bal[g] (ascending, not empty).
  // `sorrendben`: the groups come in the order of their left sides, so a
  // group's path can only go on through the child added last, which alone is
  // looked at: O(|bal[g]|). Otherwise O(|bal[g]| * the children met).
  void Betesz(const Szomszedsag<std::int32_t>& bal, std::uint32_t g, bool sorrendben = false);

  // Numbers the nodes afresh, breadth first, so that a node's children lie
  // side by side and a walk over them streams through memory; the groups
  // and what the tree holds stay the same. O(nodes).
  void Rendez();

  // The node whose prefix is the name a alone; kNincs when no left side
  // starts with it.
  std::uint32_t Gyoker(std::int32_t a) const { return gyoker_[static_cast<std::size_t>(a)]; }
  const Csucs& operator[](std::uint32_t c) const { return csucsok_[c]; }
  // The next group whose left side ends at the same node; kNincs: none.
  std::uint32_t KovetkezoCsoport(std::uint32_t g) const { return kovetkezo_[g]; }
  std::size_t Meret() const { return csucsok_.size(); }
  // The most children any node has (the names alone not counted: they are
  // found by name, not looked over); exact after Rendez, and kept up by
  // Betesz when not `sorrendben`.
  std::size_t LegtobbGyerek() const { return legtobbGyerek_; }

 private:
  std::uint32_t Uj(std::int32_t nev, std::size_t melyseg, std::uint32_t farok);
  // Group g's left side ends at node c.
  void Veget(std::uint32_t c, std::uint32_t g);

  std::vector<std::uint32_t> gyoker_;  // per name
  std::vector<Csucs> csucsok_;
  std::vector<std::uint32_t> kovetkezo_;  // per group
  std::size_t legtobbGyerek_ = 0;
};

#endif  // FDPRESERVE_ELOTAGFA_H_
