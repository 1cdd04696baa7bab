// Elertek: per class, what the lower bound's closure from that class alone
// reached when it was tested, kept as a few ranges of positions, so that a
// later closure that reaches the class is answered from them instead of
// walking it again.
//
// A closure is monotone: a Z that holds class c holds everything c's own
// closure gives, and what that closure reached (under fewer rules, or
// stopped midway) is part of it. So a closure that reaches c holds every
// class of c's ranges, and a name it seeks there is found on the spot, as at
// a station (bitparallel.h), but for the price of a few numbers per class
// rather than a bitset over all classes.
//
// The positions are the classes in the order of their strongly connected
// parts, sinks first (questions.h, Reszek), ties by number. Every rule leads
// to a part of the same or a lower number, so what a class reaches lies
// below it, and where clusters lead one to the next (a synthesis) it is the
// one range that ends at the class: the class's own position, merged with
// the ranges of the first class it reaches that has some. Each class keeps
// up to `tartomanyDb` ranges, the longest of: the positions its closure
// reached, the ranges of the classes reached that have some, and those
// given beside (the base's), merged where they overlap or touch. What is
// left out only answers later; a range never holds a class the closure did
// not hold.
//
// Cost: Ment is O(m log m) for m the classes reached plus the ranges they
// bring (at most tartomanyDb each); Tartja O(tartomanyDb); the positions
// O(C + P) to make for C classes and P parts; the ranges of a set given
// whole O(C). Memory: 13 bytes per class (its position, the class at that
// position, where its ranges start and how many) and 8 per range, at most `keret`
// ranges in all; once they are used up, no class gains ranges beyond the
// room it had.
#ifndef FDPRESERVE_REACHED_H_
#define FDPRESERVE_REACHED_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"

// The classes' positions: classes 0..resz.size()-1 in the order of their
// parts `resz`, ties by number (a counting sort). O(C + P).
std::vector<std::uint32_t> Helyek(const std::vector<std::uint32_t>& resz);

class Elertek {
 public:
  struct Tartomany {
    std::uint32_t also, felso;  // positions, both included
  };

  Elertek() = default;
  // Classes 0..resz.size()-1 with the parts `resz`; none has ranges yet.
  Elertek(const std::vector<std::uint32_t>& resz, std::size_t tartomanyDb, std::size_t keret);

  // Made with classes (the default-made one has none).
  bool Kesz() const { return !hely_.empty(); }
  std::uint32_t Hely(std::size_t c) const { return hely_[c]; }
  bool Van(std::size_t c) const { return db_[c] != 0; }
  // Class c's ranges hold class t.
  bool Tartja(std::size_t c, std::size_t t) const {
    const std::uint32_t p = hely_[t];
    const Tartomany* r = tar_.data() + eleje_[c];
    for (std::uint8_t i = 0; i < db_[c]; ++i) {
      if (r[i].also <= p && p <= r[i].felso) return true;
    }
    return false;
  }
  Szelet<Tartomany> operator[](std::size_t c) const {
    return Szelet<Tartomany>(tar_.data() + eleje_[c], db_[c]);
  }

  // Class c's closure reached the classes `elert` and holds the ranges
  // `tobbi` besides: c keeps the longest ranges of all that and of what it
  // kept before.
  void Ment(std::size_t c, Szelet<std::int32_t> elert, Szelet<Tartomany> tobbi);
  // The `db` longest ranges of the classes c for which `tagja(c)` holds: for
  // a set held whole (the base, a station's Z). O(C + r log r) for r ranges.
  template <typename Tagja>
  std::vector<Tartomany> Tartomanyai(Tagja tagja, std::size_t db) const {
    std::vector<Tartomany> t;
    for (std::uint32_t p = 0; p < osztalya_.size(); ++p) {
      if (!tagja(static_cast<std::size_t>(osztalya_[p]))) continue;
      if (!t.empty() && t.back().felso + 1 == p) {
        t.back().felso = p;
      } else {
        t.push_back(Tartomany{p, p});
      }
    }
    Leghosszabbak(t, db);
    return std::vector<Tartomany>(t.begin(), t.end());  // without the room of every run
  }
  // The `db` longest runs of set bits of `szavak`, a bitset over positions
  // (a station's Z, bitparallel.h). O(words + runs).
  static std::vector<Tartomany> Bitek(Szelet<std::uint64_t> szavak, std::size_t db);
  // Ranges kept, including the runs that classes moved away from.
  std::size_t Tarolt() const { return tar_.size(); }

 private:
  // Sorts the ranges by their start and merges those that overlap or
  // touch; keeps the `db` longest, in no particular order.
  static void Osszevon(std::vector<Tartomany>& t, std::size_t db);
  // Keeps the `db` longest of the ranges `t`.
  static void Leghosszabbak(std::vector<Tartomany>& t, std::size_t db);

  std::size_t tartomanyDb_ = 0;
  std::size_t keret_ = 0;
  std::vector<std::uint32_t> hely_;      // per class: its position
  std::vector<std::uint32_t> osztalya_;  // per position: its class
  std::vector<std::uint32_t> eleje_;     // per class: where its ranges start in tar_
  std::vector<std::uint8_t> db_;         // per class: how many
  std::vector<Tartomany> tar_;
  std::vector<Tartomany> gyujto_;  // Ment's candidates
};

#endif  // FDPRESERVE_REACHED_H_
