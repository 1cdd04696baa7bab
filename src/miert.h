// Miert: the dependencies of the input behind one step of a chain.
//
// A step of a chain says that inside a scheme R some names give others
// (derivation.h). When the dependencies that make it so lie in R the step
// can be checked by eye; when they pass through names outside R (C gives B in
// B,C because C->A and A->B) the reader needs them. They are found by a
// closure of the step's names under every dependency, stopped once it holds
// the names the step gives, and walked back from those names: each needed
// name came from one dependency, whose left side names are needed in turn.
//
// Cost: per step, the closure, O(|F|) at worst for dependencies of total
// size |F| and usually far less since it stops early, plus the walk back,
// O(the left sides of the dependencies kept).
#ifndef FDPRESERVE_MIERT_H_
#define FDPRESERVE_MIERT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decomposition.h"
#include "epoch.h"
#include "tablo.h"

class Miert {
 public:
  // `f` must still hold its dependencies and outlive this. O(|F|) to set up.
  explicit Miert(const Felbontas& f);
  Miert(const Miert&) = delete;
  Miert& operator=(const Miert&) = delete;
  // The dependencies (numbers of f) by which `ebbol` gives every name of
  // `ad`, in an order in which each one's left side lies in `ebbol` and the
  // right sides of those before it; each once. Empty when `ad` lies in
  // `ebbol`, or when it does not follow (never, for a step of a chain).
  std::vector<std::uint32_t> Fuggosegek(const std::vector<std::int32_t>& ebbol,
                                        const std::vector<std::int32_t>& ad);

 private:
  HajszaSzabalyok sz_;
  HajszaLezaro lezaro_;
  std::vector<std::uint32_t> csoportja_;  // right-side position -> its group
  std::vector<std::size_t> eredet_;       // per name: the right-side position that gave it
  std::vector<std::size_t> sorszam_;      // ...and where it came in the closure
  Jelolo alap_;                           // the names of ebbol
  Jelolo kell_;                           // the names the walk back needs
  Jelolo hasznalt_;                       // the dependencies kept
};

#endif  // FDPRESERVE_MIERT_H_
