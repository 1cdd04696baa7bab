// Tablo: the chase tableau of a decomposition, kept sparse.
//
// The tableau has one row per scheme and one column per name. Row r starts
// with the distinguished symbol of column a wherever its scheme holds a, and
// with a symbol of its own everywhere else. The chase makes symbols equal:
// when two rows agree on the left side of a dependency, their symbols in each
// name of its right side become one, the distinguished symbol winning over
// any other. The decomposition is lossless exactly when some row ends
// distinguished everywhere.
//
// At a million schemes and names the whole tableau would have 10^12 cells,
// nearly all holding a symbol that no other cell holds. Such a cell is never
// made here: a cell exists only once its symbol is shared (the scheme's own
// names, and every cell a step of the chase has touched). Each column's
// symbols are the classes of a union-find over its cells, each class with its
// member list and a flag for the distinguished symbol; every union is also
// an edge of a proof forest labelled with the step that made it, so that
// the steps behind any equality can be told afterwards (why a row ended
// distinguished), as congruence closure explains its equalities.
//
// Kimerit runs the chase to the end. The dependencies go by groups of equal
// left sides (HajszaSzabalyok). First every group once: the rows holding
// cells on its whole left side are grouped by their classes there, and each
// group's rows are made equal on the right side. After that only a union can
// make two rows agree anew, and only rows of its two classes: each union is
// queued, and followed up for every group whose left side holds its column.
// A one-name left side joins one row of each class (each class's rows agree
// on the right side already, or will by the unions that made the class). A
// wider one works as congruence closure does: a table keeps, per group and
// per tuple of classes on the left side (its signature), one row that has
// it; each row of the smaller class, whose classes just changed, looks its
// new signature up, and is made equal to the row found there, or goes in.
// An entry whose row has since changed signature is stale; it is passed over
// and its slot reused. The chase stops at once when a row becomes
// distinguished everywhere.
//
// Cost. C cells are made, at most rows * names, and no cell is ever removed.
// Unions go by size, the smaller class joining the larger (its member list,
// its proof tree turned round), so a cell is on the smaller side of a union
// O(log C) times. The first pass over a group costs the cells of its rarest
// left-side column times its left side. Following a union costs, per group
// on its column, the right side for a one-name left side, else for each row
// of the smaller class (after listing that row's cells once) its left side
// and one look-up. In all O(N + C log C * D * (w + y) + C * c) for D the
// most left sides a name is on, w the widest left side, y the widest right
// side and c the most cells of a row: polynomial, but a ring of a million
// schemes and names makes C alone 10^12. The limits (work counted in
// look-ups and union steps, and cells held) stop it there.
#ifndef FDPRESERVE_TABLO_H_
#define FDPRESERVE_TABLO_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "adjacency.h"
#include "closure.h"
#include "decomposition.h"
#include "epoch.h"
#include "interner.h"

// The dependencies of a Felbontas as rules for the chase and for closures:
// one group per distinct left side, its right side the names that the
// dependencies with that left side give outside it, each name once, with the
// dependency that gave it first (the right-side entries of one dependency are
// consecutive).
struct HajszaSzabalyok {
  Szabalyok sz;
  std::vector<std::uint32_t> fugg;   // per right-side position: its dependency
  Szomszedsag<std::uint32_t> balon;  // name -> the groups whose left side holds it
  std::vector<bool> levezetheto;     // per name: on some group's right side
  static HajszaSzabalyok Keszit(const Felbontas& f);
};

// Closures under HajszaSzabalyok that count their work, for the chase and the
// repair, whose limits must follow their time: a counter per group of the
// names its left side still lacks, set back only for the groups a closure
// touched. A closure is resumable: names can be added after it ran, and a
// run can stop midway and go on. Cost: O(sum over the names reached of the
// groups whose left side holds them, plus the right sides fired), all of it
// counted in Munka().
class HajszaLezaro {
 public:
  explicit HajszaLezaro(const HajszaSzabalyok& szabalyok);
  // Starts a new, empty closure.
  void Kezd();
  // Puts name a in; its consequences follow on the next Fut.
  void Tesz(std::int32_t a);
  // Derives until nothing more follows (false) or `uj(b, poz)`, told of each
  // name b derived and the right-side position that gave it, returns true
  // (true; a later Fut goes on from there).
  template <typename Uj>
  bool Fut(Uj uj);
  bool Benne(std::int32_t a) const { return tag_.Benne(static_cast<std::size_t>(a)); }
  // The names in, in the order they came.
  const std::vector<std::int32_t>& Tagok() const { return sor_; }
  std::uint64_t Munka() const { return munka_; }

 private:
  const HajszaSzabalyok& sz_;
  std::vector<std::uint32_t> hianyzik_;  // per group: left-side names not in yet
  Jelolo erintett_;                      // the groups whose counter this closure set
  Jelolo tag_;
  std::vector<std::int32_t> sor_;
  std::size_t fej_ = 0;                // sor_[fej_..) not processed yet
  std::vector<std::uint32_t> fuggo_;   // groups ready to fire
  std::vector<std::uint32_t> uresek_;  // the groups with an empty left side
  std::uint32_t tuzel_ = UINT32_MAX;   // a group stopped while firing, and where
  std::size_t tuzelHol_ = 0;
  std::uint64_t munka_ = 0;
};

template <typename Uj>
bool HajszaLezaro::Fut(Uj uj) {
  for (;;) {
    if (tuzel_ == UINT32_MAX && fuggo_.empty()) {
      if (fej_ == sor_.size()) return false;
      const auto a = static_cast<std::size_t>(sor_[fej_++]);
      for (const std::uint32_t g : sz_.balon[a]) {
        ++munka_;
        if (erintett_.Betesz(g)) hianyzik_[g] = static_cast<std::uint32_t>(sz_.sz.bal.Db(g));
        if (--hianyzik_[g] == 0) fuggo_.push_back(g);
      }
      continue;
    }
    if (tuzel_ == UINT32_MAX) {
      tuzel_ = fuggo_.back();
      fuggo_.pop_back();
      tuzelHol_ = 0;
    }
    const Szelet<std::int32_t> jobb = sz_.sz.jobb[tuzel_];
    const std::size_t eleje = sz_.sz.jobb.Eleje(tuzel_);
    while (tuzelHol_ < jobb.size()) {
      ++munka_;
      const std::size_t i = tuzelHol_++;
      const std::int32_t b = jobb[i];
      if (!tag_.Betesz(static_cast<std::size_t>(b))) continue;
      sor_.push_back(b);
      if (uj(b, eleje + i)) return true;
    }
    tuzel_ = UINT32_MAX;
  }
}

// The input's size in integers, as the limits of the chase and the repair
// count it: the names of its distinct sets, and two per distinct dependency
// and one per distinct scheme (an input of a million dependencies over a
// hundred names has few distinct sets but a million dependencies).
std::uint64_t BemenetMeret(const Felbontas& f);

// A cell of the tableau: a row (scheme) and a name.
struct HajszaCella {
  std::uint32_t sor;
  std::int32_t nev;
};

// One step of the chase: rows `sor` and `masik` agree on the left side of
// dependency `fuggoseg`, so their symbols in each name of `nevek` (names of
// its right side outside its left side) are made one. A step names only the
// names that the steps after it need: the dependency gives the rest too, but
// a witness is shorter without them.
struct HajszaLepes {
  std::uint32_t fuggoseg = 0;
  std::uint32_t sor = 0;
  std::uint32_t masik = 0;
  std::vector<std::int32_t> nevek;  // ascending
  // Filled when a step is applied (Tablo::Alkalmaz): the cells whose symbol
  // this step made distinguished, in either row or in any row that shared
  // the symbol.
  std::vector<HajszaCella> kituntetett;
};

// The chase's rows as a table: per row only the cells whose symbol some other
// cell shares. The symbol of a cell is 0 for the distinguished symbol of its
// column, k >= 1 for the k-th other shared symbol of that column (numbered in
// the order of rows), and -1 for a symbol the cell holds alone.
struct HajszaTabla {
  struct Jelzett {
    std::int32_t nev;
    std::int32_t jel;
  };
  std::size_t nevDb = 0;
  std::vector<std::size_t> eleje{0};  // row r's cells are cellak[eleje[r] .. eleje[r+1])
  std::vector<Jelzett> cellak;        // per row ascending by name
  std::size_t SorDb() const { return eleje.size() - 1; }
  // The symbol of a cell; O(log of the row's shared cells).
  std::int32_t Jel(std::uint32_t sor, std::int32_t nev) const;
};

class Tablo {
 public:
  // How a run of Kimerit ended.
  enum class Vege : std::uint8_t {
    Fixpont,      // nothing more follows, and no row is distinguished everywhere
    Kituntetett,  // a row became distinguished everywhere (Gyoztes)
    MunkaKeret,   // over the work limit
    CellaKeret,   // over the limit of cells and steps held
  };

  // `szabalyok` must be made from `f`, and both must outlive the Tablo. With
  // `teljes`, every row's scheme cells are made at once, as Kimerit needs;
  // without, they are made when first looked at, for replaying a few steps.
  // A tableau of at most `suru` cells (rows * names) keeps its cells in a
  // plain array, a larger one in a hash table (tests set 0 to run the hash
  // table on small inputs).
  Tablo(const Felbontas& f, const HajszaSzabalyok& szabalyok, bool teljes, std::size_t suru);
  // The default for `suru`: a megabyte of cells, or 8 per name of the input.
  static std::size_t SuruKeret(const Felbontas& f);

  // The chase to the end (needs `teljes`), within `munkaKeret` work and
  // `cellaKeret` cells and steps held. May be called once.
  Vege Kimerit(std::uint64_t munkaKeret, std::uint64_t cellaKeret);
  // After Vege::Kituntetett: the row distinguished everywhere.
  std::uint32_t Gyoztes() const { return gyoztes_; }
  // After Vege::Kituntetett: steps of the chase that make row `sor`
  // distinguished everywhere when applied in order to a fresh tableau; each
  // step's rows agree on its left side by the steps before it. Without
  // `kituntetett`. O(cells of the row + the proof paths it walks).
  std::vector<HajszaLepes> Indoklas(std::uint32_t sor);

  // Applies one step by hand: false (and nothing changes) when its rows do
  // not agree on its left side, or a name of `nevek` is not on its right
  // side outside the left. Fills the step's `kituntetett`.
  bool Alkalmaz(HajszaLepes& lepes);
  // True when the cell holds the distinguished symbol.
  bool Kituntetett(std::uint32_t sor, std::int32_t nev);

  // The rows as they stand (after Kimerit: the chase's final rows).
  HajszaTabla Tabla();
  // Work done so far, in look-ups and union steps.
  std::uint64_t Munka() const { return munka_; }
  std::size_t CellaDb() const { return sor_.size(); }

 private:
  static constexpr std::uint32_t kNincs = ~std::uint32_t{0};
  // The work a look-up in the cells' hash table counts for (one in the plain
  // array counts 1): on this project's machines it takes 16 to 30 times as
  // long, a wait on memory.
  static constexpr std::uint64_t kTavoli = 16;
  struct Megallj {};  // thrown to end Kimerit: a row is done, or a limit is reached
  // A union to follow up: nodes x and y of column `oszlop` were joined; the
  // smaller class's members are kisDb nodes from kisFej on its member list.
  struct Esemeny {
    std::uint32_t x, y;
    std::uint32_t kisFej, kisDb;
  };

  // The node of a cell, or kNincs; with `letrehoz`, a new cell (a scheme's
  // cell joins its column's distinguished class).
  std::uint32_t Cella(std::uint32_t sor, std::int32_t nev, bool letrehoz);
  std::uint64_t Hasit(std::uint64_t kulcs) const;
  bool SemaTartja(std::uint32_t sor, std::int32_t nev) const;
  std::uint32_t Gyoker(std::uint32_t x);
  // Joins the classes of x and y (same column); the proof edge carries step
  // `cimke` (kNincs: the scheme's own cells). True when they were apart.
  bool Unio(std::uint32_t x, std::uint32_t y, std::uint32_t cimke);
  // Turns x's proof tree round so that x is its root.
  void Megfordit(std::uint32_t x);
  // Rows r0 and r agree on group g's left side: their right sides are made equal.
  void Egyenlit(std::uint32_t g, std::uint32_t r0, std::uint32_t r);
  void ElsoKor(std::uint32_t g);
  void Kovet(const Esemeny& e);
  // True when row r has a cell in column a.
  bool Van(std::uint32_t r, std::int32_t a);
  // Lists row r's cells by name (sorJel_, sorCella_), unless it is listed.
  void Listaz(std::uint32_t r);
  // Looks up the signature `lenyomat_` of row r on group g's left side: the
  // row found is made equal to r, or r goes in.
  void Lenyomatoz(std::uint32_t g, std::uint32_t r);
  // Adds the steps and names on the proof path between x and y to kell_.
  void Magyaraz(std::uint32_t x, std::uint32_t y);
  void Szamol(std::uint64_t munka);

  const Felbontas& f_;
  const HajszaSzabalyok& sz_;
  bool teljes_;
  std::size_t n_;
  HasitoKulcs kulcs_;
  // (row, name) -> node: open addressing with the key in the slot, so that
  // a look-up of a large tableau waits on memory once, not three times.
  struct CellaHely {
    std::uint64_t kulcs;  // row << 32 | name; kUres when free
    std::uint32_t csomopont;
  };
  static constexpr std::uint64_t kUres = ~std::uint64_t{0};
  std::vector<CellaHely> cellaHelyek_;
  std::vector<std::uint32_t> suru_;  // or row * names + name -> node, for a small tableau
  // Per node.
  std::vector<std::uint32_t> sor_;
  std::vector<std::int32_t> oszlop_;
  std::vector<std::uint32_t> szulo_;     // union-find
  std::vector<std::uint32_t> kov_;       // the next member of the class
  std::vector<std::uint32_t> bizSzulo_;  // proof forest
  std::vector<std::uint32_t> bizCimke_;  // the step on the edge to bizSzulo_
  std::vector<std::uint32_t> sorKov_;    // the next cell of the row
  std::vector<std::uint32_t> oszlopKov_;
  // Per class root.
  std::vector<std::uint32_t> meret_;
  std::vector<std::uint32_t> elso_, utolso_;  // its member list
  std::vector<std::uint8_t> kit_;             // holds the distinguished symbol
  // Per row and per column.
  std::vector<std::uint32_t> sorElso_;
  std::vector<std::uint32_t> kitDb_;  // the row's distinguished cells
  std::vector<std::uint32_t> oszlopElso_;
  std::vector<std::uint32_t> oszlopDb_;
  std::vector<std::uint32_t> kitRep_;     // a node of the column's distinguished class
  std::vector<std::int32_t> balonMasik_;  // beside sz_.balon: another name of the group's left side

  struct Nyers {
    std::uint32_t fuggoseg, sor, masik;
  };
  std::vector<Nyers> lepesek_;  // the steps the proof edges name
  std::vector<Esemeny> esemenyek_;
  bool epul_ = false;                           // the constructor is making the schemes' cells
  bool esemenyekKellenek_ = false;              // Kimerit is running
  std::vector<HajszaCella>* gyujto_ = nullptr;  // Alkalmaz's newly distinguished cells
  std::uint32_t gyoztes_ = kNincs;
  std::uint64_t munka_ = 0;
  std::uint64_t munkaKeret_ = UINT64_MAX;
  std::uint64_t cellaKeret_ = UINT64_MAX;
  Vege vege_ = Vege::Fixpont;
  // The signature table: per group and signature, a row that had it.
  struct Bejegyzes {
    std::uint64_t h;
    std::uint32_t g;
    std::uint32_t sor;  // kNincs: a free slot
  };
  std::vector<Bejegyzes> lenyomatok_;
  std::size_t lenyomatDb_ = 0;
  // Scratch.
  std::vector<std::uint32_t> lenyomat_;  // the signature being looked up
  std::vector<std::uint32_t> kozos_;     // another row's classes, to compare
  Jelolo sorJel_;                        // the names where row listazott_ has a cell
  std::vector<std::uint32_t> sorCella_;  // ...and the cell
  std::uint32_t listazott_ = kNincs;
  std::vector<std::uint32_t> elsoSor_;  // first pass: per class root, its first row
  Jelolo gyokerJel_;
  // Indoklas: the steps taken, and (step, name) pairs of the proof edges.
  Jelolo kellJel_;
  std::vector<std::uint32_t> kell_;
  std::vector<std::pair<std::uint32_t, std::int32_t>> kellNev_;
};

#endif  // FDPRESERVE_TABLO_H_
