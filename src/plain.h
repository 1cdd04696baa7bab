// The plain reference: the standard preservation test as a programmer would
// write it on integers, the benchmark's honest peer for the engine (the
// straightforward test of straightforward.h pays for its `Halmaz` lists of
// strings as much as for the test). Part of the testing library; the tool
// never links it.
//
// Names are numbered once through a hash map of strings, every set is a
// sorted vector of numbers, and each dependency X->Y is tested on its own:
// preserved at once when one scheme holds X ∪ Y; otherwise Z starts as X, and
// every scheme R in input order adds (Z ∩ R)+ ∩ R, pass after pass, until Z
// holds Y or a pass adds nothing. The closure is the linear counter
// algorithm: per dependency a count of its left-side names not yet reached,
// per name a list of the dependencies whose left side holds it; counts are
// reset lazily (a stamp per closure), so a closure costs what it touches.
// Nothing is shared between dependencies or between passes: no index of
// schemes, no cache of projections.
//
// Worst case: O(D · S · P · (|F| + N_R)) for D dependencies, S schemes, P
// passes (at most the number of names), |F| the size of the dependencies and
// N_R the names of a scheme; O(N) memory for N name occurrences.
#ifndef FDPRESERVE_PLAIN_H_
#define FDPRESERVE_PLAIN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A whole input, numbered: names 0..nevDb-1 in order of first appearance.
struct SimaBemenet {
  std::size_t nevDb = 0;
  std::vector<std::vector<std::int32_t>> semak;  // per scheme line; sorted, no name twice
  std::vector<std::vector<std::int32_t>> bal;    // per dependency line: the left side, sorted
  std::vector<std::vector<std::int32_t>> jobb;   // and the right side, sorted
};

// Calls `sor` with every line of `szoveg` as fdpreserve reads it, empty lines
// included: a line ends at a line feed, a carriage return right before the
// line feed is dropped, and the text after the last line feed is the last
// line (none when it is empty).
template <typename Sor>
void SimaSorok(std::string_view szoveg, Sor sor) {
  std::size_t eleje = 0;
  while (eleje < szoveg.size()) {
    const std::size_t lf = szoveg.find('\n', eleje);
    if (lf == std::string_view::npos) {
      sor(szoveg.substr(eleje));
      return;
    }
    std::string_view line = szoveg.substr(eleje, lf - eleje);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    sor(line);
    eleje = lf + 1;
  }
}

// The input `szoveg` (a whole file) read by fdpreserve's rules: empty lines
// skipped, a UTF-8 byte-order mark at the start no part of the first name, a
// line holding "->" a dependency, names cut at every comma (parse.h). A UTF-16
// byte-order mark, which the tool refuses, is not looked for.
SimaBemenet SimaOlvas(std::string_view szoveg);

// True when every dependency of `be` is preserved by its schemes; the same
// verdict as Fuggosegorzo.
bool SimaFuggosegorzo(const SimaBemenet& be);

// The bytes fdpreserve writes for the input `szoveg` on POSIX systems when
// the verdict is `orzo`: the echo with runs of empty lines folded, an empty
// line and the verdict line.
std::string SimaKimenet(std::string_view szoveg, bool orzo);

#endif  // FDPRESERVE_PLAIN_H_
