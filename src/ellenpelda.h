// Ellenpelda: two rows that show a lost dependency lost.
//
// For a lost X->Y let Z be what the schemes give from X (Motor::Z). Take two
// rows that agree exactly on Z and differ on every other name. Every scheme
// R accepts its projection of them: the projected rows agree on Z ∩ R, and
// Z is closed under each projection (a projected dependency whose left side
// lies in Z has its right side in Z), so whatever a projected dependency
// asks of two rows that agree on its left side, these rows give. Yet the
// join of the projections holds the two rows, which agree on X (X lies in Z)
// and differ on Y ∖ Z: the schemes' own checks pass while X->Y breaks. No
// search is needed; Z is already known.
//
// The rows themselves are implied: the first holds one value everywhere,
// the second the same value on Z and another value elsewhere.
#ifndef FDPRESERVE_ELLENPELDA_H_
#define FDPRESERVE_ELLENPELDA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "decomposition.h"
#include "engine.h"
#include "epoch.h"

struct Ellenpelda {
  std::uint32_t fuggoseg = 0;
  std::vector<std::int32_t> z;        // where the two rows agree, ascending
  std::vector<std::int32_t> hianyzo;  // Y ∖ Z, ascending: where the joined rows break X->Y
  // The schemes that hold a name of X ∪ Y, ascending: the first `legtobb`
  // asked for, and how many there are in all.
  std::vector<std::uint32_t> semak;
  std::size_t semaDb = 0;

  // True when the two rows agree on `nev` (it lies in Z). O(log |Z|).
  bool Egyezik(std::int32_t nev) const;
  // Scheme s's names, split into those where the projected rows agree (Z ∩
  // R, the left side of every projected dependency they could be tested
  // against) and those where they differ (R ∖ Z). O(|R| log |Z|).
  void Vetit(const Felbontas& f, std::uint32_t s, std::vector<std::int32_t>& egyezo,
             std::vector<std::int32_t>& eltero) const;
};

// Two rows per lost dependency of one decided Motor.
class Ellenpeldak {
 public:
  // `m` must have decided every dependency (Dont(true)); both must outlive
  // this. Builds the index name -> schemes, O(N).
  Ellenpeldak(const Felbontas& f, Motor& m);
  // The rows for dependency d, which must be lost (else
  // std::invalid_argument). O(Z + the schemes of its names, up to `legtobb`
  // listed).
  Ellenpelda Adj(std::uint32_t d, std::size_t legtobb = SIZE_MAX);

 private:
  const Felbontas& f_;
  Motor& m_;
  Szomszedsag<std::uint32_t> nevSemai_;
  Jelolo latott_;
};

#endif  // FDPRESERVE_ELLENPELDA_H_
