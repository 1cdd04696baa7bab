// Kotegelo: 64 lower-bound closures at once, and the stations that end them
// early (steps 6 and 7 of engine.h).
//
// The pass. A left side whose lower bound grows long is set aside, and 64 of
// them get their lower bounds together: one bit each in a 64-bit word per
// class, so that one walk over the rules over classes (questions.h) serves
// all 64. A rule fires for the closures whose bits all the classes of its
// left side hold; classes wait in a heap by their strongly connected part,
// sources first, so a class is mostly looked at once, after everything that
// leads to it. Only rules the lower bound may use take part (Hasznalhato):
// the questions settled so far and the rules learnt from projections. A
// closure stops once every class it seeks is reached; the pass ends when no
// closure is left.
//
// Overlap. Sharing one walk pays only where the 64 closures go through the
// same classes (syntheses, warehouses: a class of a pass gains 10 to 100
// closures' bits); an ER model's keys each walk a stretch of their own (1.5
// to 2.5 bits a class). Every pass counts the classes it takes and the bits
// they hold when taken (by parts, a class is mostly taken once, after
// everything that leads to it: the bits it gained); once the passes so far
// count fewer than `allomasAtfedes` bits per class, no more stations are
// made, and a pass takes its classes first in first out instead of by
// parts: each closure then reaches what it seeks after the fewest steps,
// where by parts it would first take everything upstream of it. Before the
// first pass the closures count as overlapping.
//
// Forerunners. Before a pass, each class sought is looked back from along
// the usable one-class rules that give it, up to 256 rule entries, breadth
// first: a closure that reaches one of the classes found (a key whose
// hierarchy of levels ends in the class sought) holds the class sought, and
// it is answered there, instead of after the levels between; this costs the
// look back (at most 256 entries per class sought) and one look per class a
// closure reaches that is a forerunner.
//
// Stations. Classes spread evenly over the order of the parts, sinks first,
// get their lower-bound Z kept as a bitset over classes (as many as a memory
// budget allows). Any closure that reaches a station holds the station's Z,
// so a name sought there is answered on the spot. A station is made when the
// tests reach its part, so that its Z has the rules proven by then: 64 at a
// time, by the same pass, and a station's closure does not go on through a
// station made before it (it takes that one's bitset instead), so each
// covers the stretch up to the next stations. A station's bitset is a lower
// bound of its Z (it misses what a rule with classes on both sides of an
// earlier station would give), which is all that answering needs; where
// every left side has one class it is the whole Z. Where every Z spans most
// of the input (syntheses), a closure then ends at the first station that
// holds its names instead of walking the whole input.
//
// Cost: a pass is O(|F| + C) for C classes and |F| the size of the rules
// over classes, shared by its 64 closures, plus a heap operation per class
// reached (O(C log C)); first in first out, a class is taken again whenever
// it gains bits, so at most 64 times: O(64 * (|F| + C)) in the worst case,
// about O(|F| + C) times the bits per class measured where it is chosen. The
// stations cost at most 64 passes over the rules
// plus 16 over their own words (then no more are made), and one 64-bit word
// per integer the input's sets hold (at least 512 KiB). The forerunners'
// lists take 8 bytes per right-side entry of the one-class rules; a look
// back (a pass's, or VanElodje's) takes at most 256 of their entries.
#ifndef FDPRESERVE_BITPARALLEL_H_
#define FDPRESERVE_BITPARALLEL_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "epoch.h"
#include "questions.h"
#include "reached.h"
#include "settings.h"

class Kotegelo {
 public:
  // Passes over the rules of `k` (which may grow afterwards: rules added
  // since are taken up by the next pass) for the questions whose fates are in
  // `sors` (read, and written by Beir). `osztalyResze` gives each class's
  // part (questions.h, Reszek); `halmazTarolt` the integers the input's sets
  // hold, from which the stations' default budget follows. Chooses the
  // stations: every class that starts a rule is a candidate. All references
  // must outlive it.
  Kotegelo(const Kerdesek& k, std::vector<Sors>& sors,
           const std::vector<std::uint32_t>& osztalyResze, std::size_t halmazTarolt,
           const MotorBeallitas& beallitas);

  // Makes the stations of the classes of parts numbered below `resz` that are
  // not made yet, while the work allowed for them lasts and the passes so far
  // show closures that overlap (Atfedo).
  void Allomasoz(std::uint32_t resz);
  // True while the closures of the passes count as overlapping: no pass has
  // run yet, or the classes the passes so far took held at least
  // `allomasAtfedes` bits each on average. Stations are made, and a pass
  // takes classes by parts, only while it holds.
  bool Atfedo() const { return vett_ == 0 || nyert_ / vett_ >= beallitas_.allomasAtfedes; }
  // The station of class c, or -1.
  std::int32_t Allomasa(std::size_t c) const { return allomasa_[c]; }
  // True when station i's Z holds class c.
  bool AllomasBenne(std::int32_t i, std::size_t c) const {
    const std::uint32_t p = hely_[c];
    return (allomasZ_[static_cast<std::size_t>(i) * szo_ + p / 64] >> (p % 64) & 1) != 0;
  }
  // Station i's Z as a bitset over the classes' positions (reached.h,
  // Helyek), so that what it holds of a stretch of parts lies together.
  Szelet<std::uint64_t> AllomasSzavai(std::int32_t i) const {
    return Szelet<std::uint64_t>(allomasZ_.data() + static_cast<std::size_t>(i) * szo_, szo_);
  }

  // The lower bounds of the groups `csoportok` (at most 64, one closure
  // each, from the classes of their left sides), answering their open
  // questions as far as the rules allow. Beir then writes the answers.
  void Kotegel(const std::vector<std::uint32_t>& csoportok);
  // Marks Levezetett the open questions of the j-th group of the last pass
  // that its closure reached; true when some stay open.
  bool Beir(std::size_t j);

  // True when class t has a forerunner (the look back of a pass, the same
  // few steps) for which `bent(class)` holds: a closure that holds that
  // class holds t. A test whose closure gave up past its limit asks this
  // before the group is set aside, so that a chain met from both ends needs
  // no pass.
  template <typename Bent>
  bool VanElodje(std::int32_t t, Bent bent) {
    return Visszanez(t, [&](std::uint32_t a) { return bent(static_cast<std::int32_t>(a)); });
  }

 private:
  // Up to 64 closures over classes, one bit each, under the usable rules.
  // `kezd(tesz)` puts in the start classes with tesz(class, bits); `uj(c,
  // bits)` is told of the bits each class gains; `kifejt(c)` says whether c's
  // rules are followed when it is taken from the heap (it may take bits off
  // c's mask first). A closure whose bit leaves `aktiv` stops.
  // With `kReszenkent` classes are taken by their parts, sources first;
  // without, first in first out.
  template <bool kReszenkent, typename Kezd, typename Uj, typename Kifejt>
  void Atfut(std::uint64_t& aktiv, Kezd kezd, Uj uj, Kifejt kifejt);
  // Chooses the classes that get stations, and the work they may take.
  void Valaszt(std::size_t halmazTarolt);

  const Kerdesek& k_;
  std::vector<Sors>& sors_;
  const std::vector<std::uint32_t>& osztalyResze_;
  const MotorBeallitas& beallitas_;

  Szomszedsag<std::uint32_t> osztalyCsoportjai_;  // class -> groups whose left side holds it
  std::vector<std::uint64_t> maszk_;              // per class: which closures hold it
  Jelolo maszkJel_;
  std::vector<std::uint64_t> tuz_;  // per group: in which closures it fired
  Jelolo tuzJel_;
  Jelolo sorban_;                  // the class waits in the heap or the queue
  std::vector<std::int32_t> sor_;  // the queue, where the closures do not overlap
  // Rules learnt after osztalyCsoportjai_ was made: per class a list.
  static constexpr std::uint32_t kNincsKesoi = ~std::uint32_t{0};
  struct Kesoi {
    std::uint32_t csoport;
    std::uint32_t kovetkezo;  // the next entry of the same class, or kNincsKesoi
  };
  std::vector<Kesoi> kesoi_;
  std::vector<std::uint32_t> kesoiElso_;  // per class: its first entry
  std::size_t csoportDb_ = 0;             // groups in the lists so far

  // The questions of a pass: per class, which closures still seek it; per
  // closure, the classes it seeks.
  std::vector<std::uint32_t> csoportok_;
  std::vector<std::uint64_t> cel_;
  Jelolo celJel_;
  std::vector<std::int32_t> celok_[64];

  // Forerunners: per class, the one-class rules that give it (the rule's
  // class and the position of the entry, packed as position << 32 | class),
  // of the input's own groups. A pass looks back from each class sought
  // along the usable ones, a few steps, and a closure that reaches such a
  // forerunner holds the class sought: it is answered there (a warehouse key
  // answers its hierarchy, however far the walk would be).
  Szomszedsag<std::uint64_t> elodok_;
  struct Helyettes {
    std::int32_t cel;         // the class sought
    std::uint32_t j;          // by closure j
    std::uint32_t kovetkezo;  // the next entry of the same class, or kNincsKesoi
  };
  std::vector<Helyettes> helyettes_;          // the forerunners of this pass
  std::vector<std::uint32_t> helyettesElso_;  // per class: its first entry
  Jelolo helyettesJel_;                       // the class has entries in this pass
  Jelolo visszaJel_;                          // reached by the look back of one class
  std::vector<std::int32_t> vissza_;
  // Finds the forerunners of class t for closure j, into helyettes_.
  void Elodok(std::int32_t t, std::uint32_t j);
  // Looks back from class t along the usable one-class rules, breadth first
  // and a few steps only (a class may have countless forerunners), telling
  // `talalt(a)` of each class a found; true when that asked to stop.
  template <typename Talalt>
  bool Visszanez(std::int32_t t, Talalt talalt);

  // The stations.
  std::vector<std::int32_t> allomasa_;   // per class: its station, or -1
  std::vector<std::int32_t> jelolt_;     // the classes chosen, sinks first
  std::size_t kesz_ = 0;                 // the chosen classes dealt with so far
  std::vector<std::uint64_t> allomasZ_;  // station i's Z: words [i * szo_, (i + 1) * szo_)
  std::vector<std::uint32_t> hely_;      // per class: its bit there (Helyek)
  std::size_t szo_ = 0;
  std::size_t munka_ = 0;  // steps left for making stations
  // What the passes so far measured: the classes they took, and the bits
  // those classes held when taken (one per closure that had reached them).
  std::size_t vett_ = 0;
  std::size_t nyert_ = 0;
};

template <typename Talalt>
bool Kotegelo::Visszanez(std::int32_t t, Talalt talalt) {
  if (elodok_.Meret() == 0) return false;
  constexpr std::size_t kLepes = 256;
  visszaJel_.Urit();
  vissza_.assign(1, t);
  visszaJel_.Betesz(static_cast<std::size_t>(t));
  std::size_t lepes = 0;
  for (std::size_t fej = 0; fej < vissza_.size() && lepes < kLepes; ++fej) {
    for (std::uint64_t e : elodok_[static_cast<std::size_t>(vissza_[fej])]) {
      if (++lepes > kLepes) break;
      const auto a = static_cast<std::uint32_t>(e);
      if (!Hasznalhato(sors_, static_cast<std::size_t>(e >> 32)) || !visszaJel_.Betesz(a)) continue;
      vissza_.push_back(static_cast<std::int32_t>(a));
      if (talalt(a)) return true;
    }
  }
  return false;
}

#endif  // FDPRESERVE_BITPARALLEL_H_
