// Derivations: for a preserved dependency, the steps, each inside one scheme,
// by which its left side gives its right side (what fdpreserve-explain
// prints as a chain).
//
// The standard test runs again from the left side (standard.h), over single
// names and with only the rules that lie inside a scheme as its lower bound
// (a rule proven by a chain is not a step of one scheme), logging where each
// name of Z came from: a rule of one scheme, or a projection. Walking Z
// backwards from the names sought keeps only the names some later kept step
// starts from; walking forwards again gives one step per rule or projection,
// its names in the order they were found.
//
// Cost: one standard test over names (standard.h), plus O(|Z| + the left
// sides of the steps kept) for the walks, each rule's group found in
// O(log groups).
#ifndef FDPRESERVE_DERIVATION_H_
#define FDPRESERVE_DERIVATION_H_

#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "closure.h"
#include "epoch.h"
#include "questions.h"
#include "settings.h"
#include "standard.h"

// One step of a derivation: inside scheme `sema`, the names `ebbol`, which
// the left side holds or earlier steps gave, give the names `ad`.
struct Lepes {
  std::uint32_t sema;
  std::vector<std::int32_t> ebbol;
  std::vector<std::int32_t> ad;
};

// The steps that give the names `cel` from a Z whose names `tagok` entered in
// that order, as `naplo` logged them: a name from a rule at position p came
// from the scheme tanu[p] (per question: the scheme that holds it, for the
// rules `sz`); a name from projection i from naplo.vetitesek[i]. Names of the
// left side (Naplo::kBalbol) need no step. `kell` is scratch: a marker over
// the names.
std::vector<Lepes> Lepesek(const std::vector<std::int32_t>& tagok, const Naplo& naplo,
                           const std::vector<std::int32_t>& cel, const Szabalyok& sz,
                           const std::vector<std::uint32_t>& tanu, Jelolo& kell);

class Levezeto {
 public:
  // Derivations under the rules of `k` (which must outlive it).
  Levezeto(const Kerdesek& k, const MotorBeallitas& beallitas);
  // The steps by which the names `bal` (sorted) give the names `cel` (none
  // of them in bal) through `zteszt`'s test, where rule position p lies in
  // the scheme tanu[p]; empty when they do not all follow.
  std::vector<Lepes> Levezet(Zteszt& zteszt, Szelet<std::int32_t> bal,
                             const std::vector<std::int32_t>& cel,
                             const std::vector<std::uint32_t>& tanu);

 private:
  const Kerdesek& k_;
  Lezaro also_;  // the lower bound over names
  // Every name of Z is told its origin as it enters, so the log needs no
  // clearing between derivations (its projections do).
  Naplo naplo_;
  Jelolo kell_;
};

#endif  // FDPRESERVE_DERIVATION_H_
