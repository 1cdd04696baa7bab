// Elerhetoseg: which nodes of a fixed graph a node reaches, kept as a few
// ranges of numbers per node: a part of its reach that is answered without
// a walk.
//
// The nodes are numbered by their strongly connected components in the order
// a depth-first search completes them (adjacency.h, Komponensek): every edge
// leads to the same or a lower number, and the components first met from a
// component's root complete while it is searched, so they hold the numbers
// just below its own. A component's reach is therefore mostly one range
// ending at itself, which grows down across the ranges of its successors
// wherever they touch; a successor met earlier from another root adds a range
// apart. Each component keeps the range that ends at itself and up to
// `tartomanyDb - 1` of the longest others, all wholly reached; what does not
// fit is left out, so Eleri may say no for a node that is reached, never yes
// for one that is not. Where the components lie on one path (a chain of
// clusters, each leading to the next) the one range is the whole reach.
//
// Where the reach is a tree of shared forerunners instead (an ER model: a
// table's key reaches the keys of the tables it refers to, and they share
// theirs), no few ranges show it; Keres then searches from both ends at
// once, forward from the start nodes and back from the node sought, taking
// a node from the side with fewer waiting, until the two meet or a budget
// of edges is spent: a column some foreign keys away is met after about the
// square root of the walk from one end.
//
// Cost: the edges each way, O(n + e) for n nodes and e edges; the ranges, a
// search for the components, O(n + e), and per component a
// sort of the ranges its successors hold, O(e * k log(e * k)) in all for k =
// tartomanyDb. Memory: two numbers per node and two per range kept beyond
// the first, and the edges twice (forward and back). A question is O(k); a
// search O(its budget).
#ifndef FDPRESERVE_REACHABILITY_H_
#define FDPRESERVE_REACHABILITY_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "epoch.h"

class Elerhetoseg {
 public:
  Elerhetoseg() = default;
  // The graph on nodes 0..n-1 (n = elek.Meret()) with the edges v -> w for w
  // in elek[v], which it keeps; `utolsoKor` is the last epoch of the
  // search's marks. The ranges are made by Tartomanyoz, when asked for.
  explicit Elerhetoseg(Szomszedsag<std::int32_t> elek, std::uint32_t utolsoKor = UINT32_MAX);

  // Makes the ranges, `tartomanyDb` per component (0 counts as 1); once.
  void Tartomanyoz(std::size_t tartomanyDb = 4);
  bool Tartomanyos() const { return !resz_.empty() || elore_.Meret() == 0; }
  // After Tartomanyoz: true only when a reaches b along the edges (every
  // node reaches itself); false when it does not, or when the ranges kept
  // do not show it.
  bool Eleri(std::int32_t a, std::int32_t b) const {
    const std::uint32_t p = resz_[static_cast<std::size_t>(a)];
    const std::uint32_t q = resz_[static_cast<std::size_t>(b)];
    if (q > p) return false;
    if (q >= alja_[p]) return true;
    for (std::uint32_t i = tobbiEleje_[p]; i < tobbiEleje_[p + 1]; ++i) {
      if (tobbi_[i].also <= q && q <= tobbi_[i].felso) return true;
    }
    return false;
  }
  // True only when a node of `kezdo` reaches b, found by the ranges (when
  // made) or by a search from both ends that looks over at most `lepesDb` edges; false when
  // none does, or when neither showed it.
  bool Keres(Szelet<std::int32_t> kezdo, std::int32_t b, std::size_t lepesDb);
  // Nodes the graph had (0 when made empty).
  std::size_t Meret() const { return elore_.Meret(); }

 private:
  struct Tartomany {
    std::uint32_t also, felso;
  };
  std::vector<std::uint32_t> resz_;        // per node: its component
  std::vector<std::uint32_t> alja_;        // per component: where its own range starts
  std::vector<std::uint32_t> tobbiEleje_;  // per component: its other ranges in tobbi_
  std::vector<Tartomany> tobbi_;
  // The search's edges each way, its marks and its queues.
  Szomszedsag<std::int32_t> elore_, hatra_;
  Jelolo elol_, hatul_;
  std::vector<std::int32_t> sorElol_, sorHatul_;
};

#endif  // FDPRESERVE_REACHABILITY_H_
