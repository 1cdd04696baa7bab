// Shortcuts for the tests, the fuzzers and the benchmark: a whole input as a
// list of lines, and the verdict on one dependency. Part of the testing
// library, with the design's model (model.h) and the two slow references
// (definition.h, straightforward.h); the tool itself reads line by line and
// decides all dependencies at once.
#ifndef FDPRESERVE_TESTING_H_
#define FDPRESERVE_TESTING_H_

#include <random>
#include <string>
#include <vector>

#include "halmaz.h"
#include "model.h"

// The lists of the non-empty lines `sorok`, as a run fills them.
Listak Beolvas(const std::vector<std::string>& sorok);

// True when dependency bal->jobb is preserved by `semak` under `fuggosegek`
// (left side at 2k, right side at 2k+1).
bool Megorzott(const Halmaz& bal, const Halmaz& jobb, const std::vector<Halmaz>& semak,
               const std::vector<Halmaz>& fuggosegek);

// A random integer in [0, n), for the randomized tests' small counts.
inline int Alatt(std::mt19937& gen, int n) {
  return static_cast<int>(gen() % static_cast<unsigned>(n));
}

#endif  // FDPRESERVE_TESTING_H_
