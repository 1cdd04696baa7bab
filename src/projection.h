// Vetito: projections of the dependencies onto one scheme, cached (step 5 of
// engine.h).
//
// The projection onto scheme R from a start set t ⊆ R is (t)+ ∩ R: the names
// of R that follow from t under every dependency. The standard test asks for
// it again and again with the same (scheme, start set), so each answer is
// kept under that key; consecutive projections from the same start set onto
// different schemes resume one closure instead of starting again.
//
// A closure stops once it holds every name of R that some question asks (no
// other name of R can matter), and, unless the projection is asked whole,
// after `vetitesLepes` names: a part of a projection holds in the
// projections too, and a scheme that holds a name t does not give would
// otherwise cost a closure to the end of everything t reaches. The cache
// then keeps the part and says so (Hianyos); asked whole later, it finishes.
//
// The cache's keys are hashed (interner.h) under a key drawn afresh for each
// Vetito, as the name tables' are: start sets written to collide cannot be
// prepared without it. The cache is emptied when it holds `vetuletTar`
// integers, which bounds its memory on inputs with countless projections.
//
// Cost: one projection costs a closure under every dependency, O(|F|) at
// worst (a group's left side may be looked over each time it wakes: O(sum
// of |left side|^2) in the worst case, closure.h), plus O(|R| log |t|) to
// gather what it gives; a projection served from the cache costs the hash of
// its key, O(|t|).
#ifndef FDPRESERVE_PROJECTION_H_
#define FDPRESERVE_PROJECTION_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "adjacency.h"
#include "closure.h"
#include "decomposition.h"
#include "interner.h"
#include "questions.h"
#include "settings.h"

class Vetito {
 public:
  // Projections of the dependencies `szabalyok` (of the felbontas) with the
  // questions of `terkep`; all three and `beallitas` must outlive it. The
  // cache is empty, its key drawn now.
  Vetito(const Felbontas& felbontas, const Szabalyok& szabalyok, const Sematerkep& terkep,
         const MotorBeallitas& beallitas);

  // (t)+ ∩ R_s minus t, for t sorted, made of names of s. With `teljesen`
  // false it may be only part of it (Hianyos then says so). Valid until the
  // next call.
  Szelet<std::int32_t> Vetit(std::uint32_t s, const std::vector<std::int32_t>& t, bool teljesen);
  // The last Vetit gave only part of the projection.
  bool Hianyos() const { return hianyos_; }

  // A base for every closure from now on: the closure of `nevek` (sorted),
  // brought in whole by every name that reaches one of them through one-name
  // left sides. Every name of `nevek` must reach every other (one class).
  // O(|F|) once; each closure that reaches it is then spared the walk.
  void Alapoz(Szelet<std::int32_t> nevek);

  // Ranks per name (closure.h, Lezaro::Rangsor; they must outlive the
  // Vetito): from now on a projection's closure wakes no name that cannot
  // lead to a name of the scheme it still seeks, as far as the ranks tell.
  // Whole projections stay the same; a part stopped at vetitesLepes holds
  // other names than it would uncut.
  void Rangsor(const std::vector<std::uint32_t>* rang, const std::vector<std::uint32_t>* alja);

  // The key the cache hashes with.
  HasitoKulcs Kulcs() const { return kulcsok_.Kulcs(); }

 private:
  // Where a cached projection is, and whether it is whole (the top bit of db).
  struct Hely {
    std::uint32_t eleje;
    std::uint32_t db;
  };
  static constexpr std::uint32_t kKesz = std::uint32_t{1} << 31;
  bool SemabanVan(std::uint32_t s, std::int32_t a) const;

  const Felbontas& f_;
  const Szabalyok& sz_;
  const Sematerkep& terkep_;
  const MotorBeallitas& beallitas_;
  // The closure under every dependency, and the start set it holds the
  // closure of, while it holds one (a run from it may be resumed).
  Lezaro teljes_;
  std::optional<std::vector<std::int32_t>> kezdo_;
  const std::vector<std::uint32_t>* rang_ = nullptr;  // per name: for the cut
  std::vector<bool> alapNev_;                         // per name: in the base
  std::vector<bool> alapNevKivalto_;                  // per name: brings the base in
  // The cache: key (scheme, start set) -> the names it gives, whole or the
  // part a limited closure found.
  Sorozattar kulcsok_;
  std::vector<std::int32_t> tar_;
  std::vector<Hely> helyek_;
  bool hianyos_ = false;
  std::vector<std::int32_t> kulcs_;   // the key being looked up
  std::vector<std::int32_t> talalt_;  // the projection being made
};

#endif  // FDPRESERVE_PROJECTION_H_
