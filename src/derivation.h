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
// Steps are written packed into a Lepessor, which a caller keeps from one
// derivation to the next, so that a derivation of many steps allocates
// nothing once the buffer has grown: a companion report on a chain of n
// schemes derives up to n chains of up to n steps each, and one allocation
// per step was most of its time.
//
// Cost: one standard test over names (standard.h), plus O(|Z| + the left
// sides of the steps kept) for the walks, and O(|F|) time and memory once
// per Levezeto (its own copy of the rules, pruned to the steps of one
// scheme).
// Derivations do not share work: k of them cost k standard tests, each
// O(|Z| * schemes per name) at worst when it projects, so the chains of a
// chain of n schemes (Ci->Cn for every i) cost O(n^2) together, as do the
// steps they give. They are not read back from one another's logs because
// a closure's watches carry over from one closure to the next (closure.h):
// which rule gives a name first, and so a chain's steps, may depend on the
// derivations run before it, and the companion keeps every view of a chain
// alike by deriving the chains always in the same order from the first.
// The companion asks a goal-directed derivation first (celiranyos.h), which
// walks back from the names sought and depends on nothing derived before;
// it comes here only for a chain that needs a projection.
#ifndef FDPRESERVE_DERIVATION_H_
#define FDPRESERVE_DERIVATION_H_

#include <cstddef>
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

// Steps packed one after another: step i lies in scheme Sema(i), and the
// names Ebbol(i) give the names Ad(i) (as Lepes holds them).
class Lepessor {
 public:
  std::size_t Db() const { return sema_.size(); }
  std::uint32_t Sema(std::size_t i) const { return sema_[i]; }
  Szelet<std::int32_t> Ebbol(std::size_t i) const {
    return Szelet<std::int32_t>(nevek_.data() + eleje_[i], ebbolDb_[i]);
  }
  Szelet<std::int32_t> Ad(std::size_t i) const {
    return Szelet<std::int32_t>(nevek_.data() + eleje_[i] + ebbolDb_[i],
                                eleje_[i + 1] - eleje_[i] - ebbolDb_[i]);
  }
  // Step i as a Lepes of its own.
  Lepes Lepese(std::size_t i) const;
  // Empties it, keeping its room.
  void Urit();
  // Opens step Db() in scheme `sema`, from `ebbol`, giving nothing yet.
  void Uj(std::uint32_t sema, Szelet<std::int32_t> ebbol);
  // Adds name b to what the last step gives.
  void Betold(std::int32_t b) {
    nevek_.push_back(b);
    ++eleje_.back();
  }

 private:
  std::vector<std::uint32_t> sema_;
  std::vector<std::uint32_t> ebbolDb_;
  std::vector<std::size_t> eleje_{0};  // step i's names are [eleje_[i], eleje_[i+1])
  std::vector<std::int32_t> nevek_;
};

// A name the walk back keeps: the step that gave it, a rule position
// (`eredet` >= 0, with its group `csoport`) or a projection (< 0).
struct Megtartott {
  std::int32_t nev;
  std::int64_t eredet;
  std::size_t csoport;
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
// The same steps, written into `ki` (emptied first); `csoportja` gives each
// right-side position of sz its group (Csoportjai), `megtartott` is room for
// the walk.
void Lepesekbe(const std::vector<std::int32_t>& tagok, const Naplo& naplo,
               const std::vector<std::int32_t>& cel, const Szabalyok& sz,
               const std::vector<std::uint32_t>& tanu, const std::vector<std::uint32_t>& csoportja,
               Jelolo& kell, Lepessor& ki, std::vector<Megtartott>& megtartott);
// Per right-side position of sz, its group: O(1) where Kulcsa takes
// O(log groups), for walks that meet a position per name. O(|F|).
std::vector<std::uint32_t> Csoportjai(const Szabalyok& sz);
// The rules sz for a closure that may use only the right-side positions p
// with sors[p] == Semaban: the same groups, left sides and positions, each
// other right-side entry replaced by the first name of its group's left
// side (so a right side may name it twice). A group left with no usable
// entry then gives nothing and is never woken (closure.h, Meddo); the
// others keep their watches, their places in each waiting list and the
// order they fire in, so every closure reaches the same names in the same
// order, from the same positions, as under sz. O(|F|).
Szabalyok Semabeliek(const Szabalyok& sz, const std::vector<Sors>& sors);

class Levezeto {
 public:
  // Derivations under the rules of `k`, of which a step uses only the
  // positions p with sors[p] == Semaban (k must outlive it; sors may change
  // no more).
  Levezeto(const Kerdesek& k, const std::vector<Sors>& sors, const MotorBeallitas& beallitas);
  // The steps by which the names `bal` (sorted) give the names `cel` (none
  // of them in bal) through `zteszt`'s test, where rule position p lies in
  // the scheme tanu[p]; empty when they do not all follow.
  std::vector<Lepes> Levezet(Zteszt& zteszt, Szelet<std::int32_t> bal,
                             const std::vector<std::int32_t>& cel,
                             const std::vector<std::uint32_t>& tanu);
  // The same steps, written into `ki` (emptied first; empty when they do not
  // all follow).
  void Levezet(Zteszt& zteszt, Szelet<std::int32_t> bal, const std::vector<std::int32_t>& cel,
               const std::vector<std::uint32_t>& tanu, Lepessor& ki);

 private:
  const Kerdesek& k_;
  // The lower bound over names, under the rules pruned to the steps of one
  // scheme (Semabeliek): a closure of a derivation wakes the groups a step
  // can come from, not every group its names start.
  Szabalyok semabeliek_;
  Lezaro also_;
  // Every name of Z is told its origin as it enters, so the log needs no
  // clearing between derivations (its projections do).
  Naplo naplo_;
  Jelolo kell_;
  std::vector<std::uint32_t> csoportja_;  // Csoportjai of the rules
  std::vector<Megtartott> megtartott_;    // the walk's room, kept from one derivation to the next
};

#endif  // FDPRESERVE_DERIVATION_H_
