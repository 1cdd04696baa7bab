// Derivations of one name from one name along the one-name rules inside a
// scheme, read off a tree of shortest ways grown backwards from the name
// sought and kept while the names sought stay the same.
//
// The chains of a chain of schemes (Ci->Cn for every i) all seek Cn, and a
// ring's chords walk the ring: each derivation walked afresh walks its whole
// way, so n chains of a path cost n²/2 names. Here the names sought, g, grow
// a breadth-first tree backwards over the rules y->z with a one-name left
// side that lie inside a scheme: each name y at distance k from g notes the
// rule to a name at distance k-1 and whether that is its only such rule and
// leads on by only ones (the only shortest way). The tree goes on where the
// last derivation left it, so the chains that seek one name grow it once.
//
// A derivation from x is given only when x's shortest way is the only one
// and no rule of another shape (two or more names on the left) gives a name
// nearer g than x: then the walk forwards from x
// that the standard test and the goal-directed walk make (both breadth
// first) meets g first along that way, and either would give these steps,
// so the report does not depend on which answered. Otherwise it says no,
// and the caller derives as before.
//
// Cost: O(|F|) once, for the one-name rules per name. A derivation costs the
// names and rules the tree takes in for it (at most the names within x's
// distance of g and the rules giving them, the first time g is sought) plus
// O(its steps) to write them; a call takes in at most `keret` rules, and the
// tree is dropped when another name is sought. Memory O(names + |F|).
#ifndef FDPRESERVE_CELFA_H_
#define FDPRESERVE_CELFA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "closure.h"
#include "derivation.h"
#include "questions.h"

class Celfa {
 public:
  // Over the rules `sz`, of which the positions marked Semaban in `sors` lie
  // in the scheme tanu[p]; all must outlive it.
  Celfa(const Szabalyok& sz, const std::vector<Sors>& sors, const std::vector<std::uint32_t>& tanu);

  // The steps by which name x gives name g (not x) along the only shortest
  // way of one-name rules inside a scheme, written into `ki` (emptied
  // first); false, with ki untouched, when there is no such way, when it is
  // not the only one, when a rule of another shape gives a name nearer g,
  // or when the tree would take in more than `keret` rules to tell.
  bool Levezet(std::int32_t x, std::int32_t g, Lepessor& ki, std::size_t keret = SIZE_MAX);

  // Rules the calls so far have taken in: the work, for tests and measurements.
  std::size_t Munka() const { return munka_; }

 private:
  // Takes the rules giving the next name of the tree in; false when the
  // tree has none left.
  bool Kifejt();
  // Name y, by the rule at position p to name z (-1 for g itself), at
  // distance `szint` from g on a way that is the only one when `egy`.
  void Felvesz(std::int32_t y, std::uint32_t p, std::int32_t z, std::uint32_t szint, bool egy);

  const std::vector<std::uint32_t>& tanu_;
  // A one-name rule inside a scheme: its position and its left side's name.
  struct Egyes {
    std::uint32_t poz;
    std::int32_t bal;
  };
  Szomszedsag<Egyes> egyesek_;  // per name: the one-name rules giving it
  std::vector<char> masfele_;   // per name: a rule of another shape inside a scheme gives it

  // Per name of the tree (while `kor` holds the tree's number): its
  // distance from g, the step of its first shortest way (the scheme, and
  // the name it gives), whether that way is the only one, and where in ut_
  // a derivation wrote that step (kNincs: none yet).
  static constexpr std::uint32_t kNincs = UINT32_MAX;
  struct Csucs {
    std::uint32_t kor = 0;
    std::uint32_t szint = 0;
    std::uint32_t sema = 0;
    std::int32_t kov = -1;
    std::uint32_t ut = kNincs;
    bool egy = false;
  };
  // A step as the derivations of this tree wrote it, each derivation's new
  // steps one after another, so that a way met again is read on in order
  // rather than name by name across the tree.
  struct Utlepes {
    std::int32_t ebbol;
    std::int32_t ad;
    std::uint32_t sema;
  };
  std::vector<Utlepes> ut_;
  // Writes the steps from x on into ki.
  void Kiir(std::int32_t x, Lepessor& ki);
  std::vector<Csucs> csucs_;
  std::uint32_t kor_ = 0;
  std::int32_t cel_ = -1;          // the name sought, -1: no tree yet
  std::vector<std::int32_t> sor_;  // the tree's names, by distance
  std::size_t fej_ = 0;            // sor_[0, fej_) have their rules taken in
  // One more than the least distance of a name a rule of another shape gives:
  // x is answered only nearer g than that.
  std::uint32_t hatar_ = UINT32_MAX;
  std::size_t munka_ = 0;
};

#endif  // FDPRESERVE_CELFA_H_
