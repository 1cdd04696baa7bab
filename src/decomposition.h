// Felbontas: the input in the indexed form the engine works on, built line by
// line as the input is read.
//
// Names are numbered (interner.h); every set of names a line gives (a scheme,
// a left side, a right side) is interned as its sorted numbers, so equal
// schemes, equal left sides and equal dependency lines are each kept once,
// however often the input repeats them. Memory is therefore bounded by the
// distinct content of the input: the bytes of its distinct names plus a few
// integers per name occurrence in a distinct set, never per repeated line.
#ifndef FDPRESERVE_DECOMPOSITION_H_
#define FDPRESERVE_DECOMPOSITION_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "adjacency.h"
#include "epoch.h"
#include "halmaz.h"
#include "interner.h"

class Felbontas {
 public:
  explicit Felbontas(HasitoKulcs kulcs = VeletlenKulcs());

  // What a line became: a scheme or a dependency, and its number among the
  // distinct ones (a repeated line gets the number of its first occurrence).
  struct Sor {
    bool fuggoseg;
    std::uint32_t szam;
  };
  // Parses a non-empty line by the line grammar (parse.h) and adds it.
  Sor Hozzaad(std::string_view line);
  // The same for a line already parsed into sets (tests and the slow
  // reference checks build their inputs as `Halmaz` lists).
  std::uint32_t SemaHalmazbol(const Halmaz& sema);
  std::uint32_t FuggosegHalmazbol(const Halmaz& bal, const Halmaz& jobb);
  // The whole input from scheme sets and dependency sets (left side at 2k,
  // right side at 2k+1).
  static Felbontas Listakbol(const std::vector<Halmaz>& semak,
                             const std::vector<Halmaz>& fuggosegek);

  const Nevtar& Nevek() const { return nevek_; }
  std::size_t SemaDb() const { return semaHalmaza_.size(); }
  // The names of scheme s, ascending by number.
  Szelet<std::int32_t> Sema(std::uint32_t s) const { return halmazok_[semaHalmaza_[s]]; }
  std::size_t FuggosegDb() const { return fuggosegek_.Meret(); }
  // The left and right side of dependency d, ascending by number.
  Szelet<std::int32_t> Bal(std::uint32_t d) const { return halmazok_[fuggosegek_.Elso(d)]; }
  Szelet<std::int32_t> Jobb(std::uint32_t d) const { return halmazok_[fuggosegek_.Masodik(d)]; }
  // The number shared by the left sides equal to dependency d's; left sides
  // are numbered among all sets of names, so these numbers have gaps.
  std::uint32_t BalHalmaz(std::uint32_t d) const { return fuggosegek_.Elso(d); }
  std::size_t HalmazDb() const { return halmazok_.Meret(); }
  // Integers all the sets of names hold together.
  std::size_t HalmazTarolt() const { return halmazok_.Tarolt(); }

 private:
  // The set of the names that `forras` hands to the function it is given,
  // interned.
  template <typename Forras>
  std::uint32_t Halmazba(Forras forras);
  std::uint32_t SemaFelvesz(std::uint32_t halmaz);
  std::uint32_t FuggosegFelvesz(std::uint32_t bal, std::uint32_t jobb);

  Nevtar nevek_;
  Sorozattar halmazok_;                      // every distinct set of names
  std::vector<std::uint32_t> semaHalmaza_;   // scheme -> its set
  std::vector<std::uint32_t> halmazSemaja_;  // set -> scheme + 1; 0 when no scheme line has it
  Partar fuggosegek_;                        // (left set, right set)
  Jelolo volt_;                              // names already in the set being built
  std::vector<std::int32_t> munka_;
};

#endif  // FDPRESERVE_DECOMPOSITION_H_
