// The steps of the chains a report has shown, so that a chain which takes
// steps shown before refers to them instead of showing them again.
//
// The chains of a ring or of a long path share most of their steps: written
// out whole, a report on n such chains holds n² steps. Here every step an
// earlier chain took can be referred to, whether that chain wrote it out or
// referred to it in turn, so the reader follows a reference back to an
// earlier chain, and from there perhaps to one earlier still, down to a step
// written out whole.
//
// Each distinct step (its scheme, the names it is from, the names it gives)
// is kept once, with two places it stands in earlier chains: the first, which
// no later chain takes over, and the one from which its chain goes on the
// longest. A run of steps continues while the next step's place (of the same
// kind) is the next place of the same chain; where a run starts, the longer
// of the two is taken. The first places keep the runs of the chains that
// wrote the steps out whole; the longest ones let a chain that reaches
// further cover a new chain at once. On paths that branch nowhere (a ring's
// arcs, a chain family's suffixes) the runs come near the fewest earlier
// chains that cover the new one; they are not always that few.
//
// Worst case: a chain of k steps costs at most k look-ups by hash (one per
// step whose predecessor's longest place is not followed by it, each O(its
// names) expected), O(names of its steps) comparisons and O(k) to follow
// the runs; memory is O(the names of the distinct steps + the
// chains). It splits a chain into at most k pieces, one per step when no two
// consecutive steps were ever consecutive before.
#ifndef FDPRESERVE_LEPESNAPLO_H_
#define FDPRESERVE_LEPESNAPLO_H_

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "derivation.h"

// Steps [eleje, vege) of a chain, counted from 0: the same steps as an
// earlier chain's from its step `tol` on, or (lanc == kNincs) step eleje
// alone, taken by no earlier chain.
struct Lepesdarab {
  static constexpr std::uint32_t kNincs = ~std::uint32_t{0};
  std::size_t eleje = 0;
  std::size_t vege = 0;
  std::uint32_t lanc = kNincs;  // the earlier chain, numbered from 0 in the order given
  std::uint32_t tol = 0;
};

class Lepesnaplo {
 public:
  // The pieces of `s`, the steps of the next chain, in order, each as long as
  // the run it starts can go; then keeps its steps for the chains after it.
  // Valid until the next call.
  const std::vector<Lepesdarab>& Felbont(const Lepessor& s);
  // How many chains it has split.
  std::size_t LancDb() const { return lancDb_; }

 private:
  static constexpr std::uint32_t kNincs = Lepesdarab::kNincs;
  // Where a step is referred to: chain, place in it, and how many steps that
  // chain takes from there on, this one included.
  struct Hely {
    std::uint32_t lanc = kNincs;
    std::uint32_t tol = 0;
    std::uint32_t marad = 0;
  };
  static std::uint64_t Hasit(const Lepessor& s, std::size_t i);
  // True when distinct step e is step i of `s`.
  bool Egyezik(std::uint32_t e, const Lepessor& s, std::size_t i) const;
  // The distinct step that is step i of `s`, kept anew when there is none.
  std::uint32_t Lepese(const Lepessor& s, std::size_t i);

  // Per distinct step: where its names start in tar_, its first place, its
  // place that goes on longest, and the distinct step after it at that place
  // (kNincs at a chain's end).
  std::vector<std::size_t> hol_;
  std::vector<Hely> elso_;
  std::vector<Hely> hely_;
  std::vector<std::uint32_t> utana_;
  // The steps one after another: scheme, count and names it is from, count
  // and names it gives.
  std::vector<std::int32_t> tar_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> hash_;
  std::vector<std::uint32_t> lepesek_;  // the distinct steps of the chain being split
  std::vector<Lepesdarab> darabok_;
  std::size_t lancDb_ = 0;
};

#endif  // FDPRESERVE_LEPESNAPLO_H_
