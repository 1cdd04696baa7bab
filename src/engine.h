// Motor: the preservation test on an indexed form of the input, built once per
// run from the `Halmaz` lists.
//
// Names become small integers; dependencies with the same left side form one
// group whose right side is the union of theirs. The closure is the linear-time
// one: a counter per group of its left-side names not yet reached, and a list
// per name of the groups whose left side holds it; counters are reset lazily by
// an epoch, so a closure costs what it touches, never the size of the input.
// A dependency inside a scheme is preserved at once. For the others, the
// closure of X under the dependencies that lie inside schemes (which belong to
// the projections) is a part of Z found without any projection; only when it
// misses Y does the standard test run. It keeps, for every scheme R, the part
// of Z inside R, and revisits R only when Z gained names inside it;
// (Z ∩ R)+ ∩ R is cached per scheme and start set, since it depends on nothing
// else.
#ifndef FDPRESERVE_ENGINE_H_
#define FDPRESERVE_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "halmaz.h"

// Interns sequences of integers: equal sequences get the same number, numbers
// run 0, 1, 2... in order of first appearance.
class Sorozattar {
 public:
  // The number of elemek[0..db), added when new (then *uj is set to true).
  std::uint32_t Felvesz(const std::int32_t* elemek, std::size_t db, bool* uj = nullptr);
  std::size_t Meret() const { return eleje.size() - 1; }
  const std::int32_t* Elemek(std::uint32_t k) const { return tar.data() + eleje[k]; }
  std::size_t Hossz(std::uint32_t k) const { return eleje[k + 1] - eleje[k]; }
  // Forgets every sequence; numbering starts again at 0.
  void Urit();
  // Integers held, for bounding memory.
  std::size_t Tarolt() const { return tar.size(); }

 private:
  std::vector<std::int32_t> tar;
  std::vector<std::size_t> eleje{0};
  std::vector<std::uint64_t> hasito;  // per sequence, so growing needs no rehash of the data
  std::vector<std::uint32_t> tabla;   // open addressing: sequence number + 1, 0 when free
};

class Motor {
 public:
  // The indexed form of schemes `semaLista` and dependencies `fuggosegek` (left
  // side at 2k, right side at 2k+1). The lists must outlive the Motor: it keeps
  // views of their names.
  Motor(const std::vector<Halmaz>& semaLista, const std::vector<Halmaz>& fuggosegek);

  // True when every dependency is preserved; stops at the first lost one.
  bool Fuggosegorzo();
  // True when bal->jobb is preserved; its names need not occur anywhere else.
  bool Megorzott(const Halmaz& bal, const Halmaz& jobb);

  // The number of `nev`, or -1 when no scheme or dependency holds it.
  std::int32_t Sorszam(const std::string& nev) const;
  // The closure of `kezdo` under every dependency, ascending.
  std::vector<std::int32_t> Lezaras(const std::vector<std::int32_t>& kezdo);
  // (kezdo ∩ R)+ ∩ R for the scheme R given as the `sema`-th scheme of the
  // input, ascending. Served from the cache when it was computed before.
  std::vector<std::int32_t> Vetulet(std::size_t sema, std::vector<std::int32_t> kezdo);
  // How many projections were computed rather than served from the cache.
  std::size_t Szamolt() const { return szamolt; }

 private:
  std::int32_t Nev(std::string_view nev);
  std::int32_t Keres(std::string_view nev, std::uint64_t h) const;
  void Lista(const Halmaz& h, std::vector<std::int32_t>& ki);
  bool SemabanVan(std::uint32_t s, std::int32_t a) const;
  bool Tartalmazott(const std::vector<std::int32_t>& w) const;
  // A set of rules for the linear closure, over the groups' numbering.
  struct Szabalyok {
    std::vector<std::size_t> jobbEleje;  // group -> its right side in jobbTagok
    std::vector<std::int32_t> jobbTagok;
    std::vector<std::size_t> nevCsoportEleje;  // name -> groups whose left side holds it
    std::vector<std::uint32_t> nevCsoportjai;
    std::int64_t uresBalu = -1;  // the group with the empty left side, if any
  };
  // Fills the per-name index of `sz` from its right sides.
  void NevIndex(Szabalyok& sz);
  // `sz` from (group, right-side name) pairs.
  void Szabalyokba(std::vector<std::pair<std::uint32_t, std::int32_t>>& parok, Szabalyok& sz);
  // Starts a closure: a new epoch, `sor` and `talalt` emptied.
  void UjLezaras();
  // Closes the lezJel-marked names of `sor` under `sz`; stops as soon as
  // kesz(name) is true for a name added.
  template <typename Kesz>
  void Lezar(const Szabalyok& sz, Kesz kesz);
  // (t)+ ∩ R_s, with t ⊆ R_s ascending; a view into the cache.
  std::pair<const std::int32_t*, std::size_t> Vetit(std::uint32_t s,
                                                    const std::vector<std::int32_t>& t);
  // The standard test of X->Y, Y given without the names of X.
  bool Zteszt(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y);
  // Drops from each group with two or more left-side names what its names give
  // alone through the one-name groups: that much arrives anyway whenever the
  // whole left side is reached, and the closures stay the same.
  void Szukit(Szabalyok& sz);

  // Names by number, and an open-addressing table over them (number + 1, 0
  // when free) with each name's hash kept for growing.
  std::vector<std::string_view> nevek;
  std::vector<std::uint64_t> nevHasito;
  std::vector<std::uint32_t> nevTabla;
  std::size_t n = 0;  // names

  // Schemes, duplicates merged: members ascending, and per name its schemes.
  Sorozattar semak;
  std::vector<std::uint32_t> semaSzama;  // input position -> scheme
  std::vector<std::size_t> nevSemaEleje;
  std::vector<std::uint32_t> nevSemai;

  // Groups: left side (ascending) in `balok`. `mind` holds every dependency;
  // `belso` only those inside some scheme, which are in the projection onto
  // that scheme, so a closure under them alone lies inside Z.
  Sorozattar balok;
  std::vector<std::uint32_t> fuggCsoport;  // dependency -> group
  // Right sides by dependency: k's names are jobbak[fuggJobbEleje[k]..[k+1]).
  std::vector<std::int32_t> jobbak;
  std::vector<std::size_t> fuggJobbEleje{0};
  Szabalyok mind;
  Szabalyok belso;
  std::vector<std::uint32_t> celJel;  // names sought by a closure under `belso`
  std::uint32_t celKor = 0;
  // A closure gains only names on some right side, so a projection is complete
  // once it holds the start set and every such name of the scheme.
  std::vector<bool> jobbOldalon;
  std::vector<std::size_t> semaElerheto;  // per scheme: its names on some right side

  // Closure state: members by epoch, counters reset lazily by epoch.
  std::uint32_t lezKor = 0;
  std::vector<std::uint32_t> lezJel;
  std::vector<std::uint32_t> szamlaloKor;
  std::vector<std::uint32_t> szamlalo;
  std::vector<std::int32_t> sor;  // closure members in order reached
  std::vector<std::int32_t> talalt;

  // Projection cache: key (scheme, start set) -> result in vetTar.
  Sorozattar vetKulcs;
  std::vector<std::int32_t> vetTar;
  std::vector<std::size_t> vetEleje{0};
  std::size_t szamolt = 0;

  // Standard-test state.
  std::uint32_t zKor = 0;
  std::vector<std::uint32_t> zJel;                 // zKor: the name is in Z
  std::vector<std::uint32_t> yJel;                 // zKor: the name is in Y
  std::vector<std::uint32_t> semaKor;              // the epoch in which zReszei[s] was last emptied
  std::vector<std::vector<std::int32_t>> zReszei;  // Z ∩ R per scheme
  std::vector<std::uint32_t> sorban;               // scheme waits in the queue
  std::vector<std::uint32_t> varo;
  std::vector<std::int32_t> kulcs;
  std::vector<std::int32_t> uresLezart;  // closure of the empty set, inside some scheme
  bool uresLezartKesz = false;
};

#endif  // FDPRESERVE_ENGINE_H_
