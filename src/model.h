// The design's own model of the exercise, on `Halmaz` lists: the line parser
// `f`, the closure `Lezart` and the verdict `Fuggosegorzo`, with the ways
// from these lists into the indexed form the engine works on and into a run
// of the tool.
//
// Part of the testing library (`fdpreserve_testing`): the tests, the fuzzers
// and the benchmark check the tool against it, and the tool never runs it.
// The tool reads with Sorolvaso (reading.h), numbers the names as it cuts
// them (decomposition.h) and decides with Motor (engine.h).
#ifndef FDPRESERVE_MODEL_H_
#define FDPRESERVE_MODEL_H_

#include <string_view>
#include <vector>

#include "decomposition.h"
#include "halmaz.h"

// The set of the comma-separated names of `szoveg`: k commas give k+1 names,
// repeats held once. O(n log n) in the n names.
Halmaz NevHalmaz(std::string_view szoveg);

// Appends the sets of `line` to `lista`: one for a scheme line; the left side
// and then the right side for a dependency line (parse.h has the grammar).
// Besorol passes the dependency list exactly when Fuggoseg(line), which keeps
// that list in pairs.
void f(std::string_view line, std::vector<Halmaz>& lista);

// The two lists a run fills from its lines, in input order.
struct Listak {
  std::vector<Halmaz> semak_;       // one set per scheme line
  std::vector<Halmaz> fuggosegek_;  // left side at 2k, right side at 2k+1
};

// Parses a non-empty `line` into the list it belongs to.
void Besorol(std::string_view line, Listak& listak);

// The closure of `kezdo` under the dependencies of `fuggosegek` (left side at
// 2k, right side at 2k+1): the smallest superset of `kezdo` that holds the
// right side of every dependency whose left side it holds. Passes over the
// list until one adds nothing: O(m) passes of m dependencies at worst.
Halmaz Lezart(Halmaz kezdo, const std::vector<Halmaz>& fuggosegek);

// True when every dependency of `fuggosegek` (left side at 2k, right side at
// 2k+1) is preserved by `semak`; an empty list is preserved by any
// decomposition. The standard test: Z starts as X; every scheme R adds the
// names of R that follow from Z ∩ R under all the dependencies,
// (Z ∩ R)+ ∩ R, until Z stops growing; X->Y is preserved exactly when Y ⊆ Z.
// Decided by the engine, on the lists made indexed (Listakbol).
bool Fuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek);

// The indexed form of scheme sets and dependency sets (left side at 2k, right
// side at 2k+1), numbered as the same lines read in this order would be. A
// set may be empty, which no line gives.
Felbontas Listakbol(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek);

// A preservation test on the lists, as Fuggosegorzo.
using Elemzo = bool (*)(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek);

// One run of the tool, `fdpreserve IN OUT`, with `elemzo` deciding on the
// lists the lines give in place of the engine: the same reading, echo,
// verdict line and exit status (run.h), so that two tests are compared on
// exactly the same work around them.
int Futtat(int argc, const char* const* argv, Elemzo elemzo);

#endif  // FDPRESERVE_MODEL_H_
