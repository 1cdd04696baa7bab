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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adjacency.h"
#include "epoch.h"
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
  // Adds the non-empty lines sorok[0..db) in order, exactly as db calls of
  // Hozzaad would (the same numbers), and puts what each became in mik[i]
  // unless mik is null. The lines' names, sets and pairs are each looked up
  // many at a time with their memory fetched ahead (interner.h): at a
  // million names that is most of what reading the input costs.
  void HozzaadMind(const std::string_view* sorok, std::size_t db, Sor* mik = nullptr);
  // Frees what only adding lines needs (the look-up tables, the spare room
  // of the arrays), once every line is in: the engine then reads the sets
  // alone, and at a million dependencies the tables are a fifth of a run's
  // memory. Adding a line later builds them again. With `nevekIs` the names'
  // text goes too (a run that only gives the verdict never shows a name):
  // then nothing more may be added (std::logic_error), and Nevek() gives only
  // how many names there are.
  void Elenged(bool nevekIs = false);
  // After Elenged(true), once a Motor made with `csakItelet` holds its own
  // rules: frees the dependencies (FuggosegDb is 0 afterwards), which such a
  // Motor never reads again. The schemes stay.
  void FuggosegeketElenged();
  // A scheme, or a dependency, from lists of names rather than a line, with
  // the numbers Hozzaad gives; a list may be empty, which no line is. The
  // testing library builds its inputs from `Halmaz` sets through these
  // (model.h); the tool never calls them.
  std::uint32_t SemaNevekbol(const std::vector<std::string_view>& nevek);
  std::uint32_t FuggosegNevekbol(const std::vector<std::string_view>& bal,
                                 const std::vector<std::string_view>& jobb);
  // Adds a scheme of names already numbered here (`nevek`: not empty,
  // ascending, each once; else std::invalid_argument), with no line to
  // parse: a name may hold "->", which would make its line a dependency
  // line. Returns the scheme's number (an equal scheme's, if there is one).
  // The repair adds its schemes this way.
  std::uint32_t SemaSzamokbol(Szelet<std::int32_t> nevek);

  const Nevtar& Nevek() const { return nevek_; }
  std::size_t SemaDb() const { return semaHalmaza_.size(); }
  // The names of scheme s, ascending by number.
  Szelet<std::int32_t> Sema(std::uint32_t s) const { return halmazok_[semaHalmaza_[s]]; }
  std::size_t FuggosegDb() const { return fuggosegek_.Meret(); }
  // The left and right side of dependency d, ascending by number.
  Szelet<std::int32_t> Bal(std::uint32_t d) const { return halmazok_[fuggosegek_.Elso(d)]; }
  Szelet<std::int32_t> Jobb(std::uint32_t d) const { return halmazok_[fuggosegek_.Masodik(d)]; }
  // Into `ki` (emptied first): the names dependency d asks for, its right
  // side's names that are not on its left side, in order. O(|Jobb| log |Bal|).
  void Keresett(std::uint32_t d, std::vector<std::int32_t>& ki) const;
  // The number shared by the left sides equal to dependency d's; left sides
  // are numbered among all sets of names, so these numbers have gaps.
  std::uint32_t BalHalmaz(std::uint32_t d) const { return fuggosegek_.Elso(d); }
  std::size_t HalmazDb() const { return halmazok_.Meret(); }
  // Integers all the sets of names hold together.
  std::size_t HalmazTarolt() const { return halmazok_.Tarolt(); }

 private:
  // A batch's sets are built in three steps. Halmazba starts a set and
  // hands the names that `forras` gives it to Nevbe, which gathers them and
  // has them numbered kNevKoteg at a time (Felold), so that a line of
  // millions of names needs no more memory than its distinct names' numbers;
  // HalmazokBe then interns the batch's sets, their numbers in halmazSzam_.
  static constexpr std::size_t kNevKoteg = 4096;
  // From this length on, a line's commas make room in the name table for
  // its names before they are numbered (Nevtar::Foglal), for a room of at
  // most kFoglalasSzorzo times the line's bytes: a line of a million names
  // then grows the table once, not twenty times, each time hashing every
  // name again.
  static constexpr std::size_t kFoglalSor = std::size_t{1} << 16;
  static constexpr std::size_t kFoglalasSzorzo = 4;
  // Room for more names of a batch than this is given back once the batch is
  // in: only a line of that many names fills it.
  static constexpr std::size_t kNagySorozat = std::size_t{1} << 20;
  template <typename Forras>
  void Halmazba(Forras forras);
  void UjHalmaz();  // begins the batch's next set
  void Nevbe(std::string_view nev);
  void Felold();
  void LezarEddig(std::uint32_t halmaz);  // closes the batch's sets before `halmaz`
  void HalmazokBe();
  std::uint32_t SemaFelvesz(std::uint32_t halmaz);
  void Visszaallit();  // undoes Elenged where the tables do not do it themselves

  bool elengedve_ = false;
  bool nevekNelkul_ = false;  // Elenged(true): nothing more may be added
  Nevtar nevek_;
  Sorozattar halmazok_;                      // every distinct set of names
  std::vector<std::uint32_t> semaHalmaza_;   // scheme -> its set
  std::vector<std::uint32_t> halmazSemaja_;  // set -> scheme + 1; 0 when no scheme line has it
  Partar fuggosegek_;                        // (left set, right set)
  Jelolo volt_;                              // names older than the set being built that are in it

  // The batch being read.
  // Names waiting for their numbers, nevDb_ of them; room for kNevKoteg.
  std::vector<std::string_view> nevSor_ = std::vector<std::string_view>(kNevKoteg);
  std::vector<std::uint32_t> nevHalmaz_ = std::vector<std::uint32_t>(kNevKoteg);  // each one's set
  std::vector<std::int32_t> nevSzam_ = std::vector<std::int32_t>(kNevKoteg);
  std::size_t nevDb_ = 0;
  std::string_view elozo_;             // the last name of the set being cut
  bool vanElozo_ = false;              // the set being cut has a name
  std::uint32_t halmazDb_ = 0;         // sets begun in the batch
  std::uint32_t nyitott_ = 0;          // the set whose numbers are being gathered, + 1
  std::size_t halmazAlap_ = 0;         // names numbered before that set began
  std::vector<std::int32_t> elemek_;   // each set's names, sorted, back to back
  std::vector<std::size_t> hatar_{0};  // set k is elemek_[hatar_[k] .. hatar_[k+1])
  std::vector<std::uint32_t> halmazSzam_;
  std::vector<std::size_t> nyilak_;  // each line's arrow (parse.h, Nyil)
  std::vector<std::uint64_t> parok_;
  std::vector<std::uint32_t> parSzam_;
};

// The sizes of Sorkoteg's batches and of its queue. The defaults are the
// tool's; tests turn them down to cross every boundary with a few lines.
struct SorkotegBeallitas {
  // A batch is handed over once it holds this many lines or bytes.
  std::size_t sorok = 1024;
  std::size_t bajtok = std::size_t{1} << 20;
  // A line this long or longer is added uncopied.
  std::size_t hosszu = std::size_t{1} << 16;
  // Full batches that may wait for the thread (at least 1).
  std::size_t melyseg = 8;
};

// Lines handed to a Felbontas in batches, for HozzaadMind. A reader hands
// over one line at a time until a batch holds `sorok` lines or `bajtok`
// bytes: a line that lies in a read block is kept where it lies, the batch
// holding the block (Olvasoblokk, linefile.h) until its lines are numbered;
// any other line is copied, for its buffer is reused. A line of `hosszu`
// bytes or more goes in at once, uncopied, the batch before it first.
//
// With `hatterben`, full batches are added on a thread of their own while the
// caller goes on reading and writing: the tool writes every line with a
// system call of its own before it reads the next, and on two cores the
// numbering of the lines then costs next to nothing beside it. Batches are
// still added one after the other, in order, so every number is the one a
// single thread gives. Up to `melyseg` full batches wait for the thread; the
// caller waits when that many do. Where no thread can be started the batches
// are added on the caller's thread.
class Sorkoteg {
 public:
  explicit Sorkoteg(Felbontas& f, bool hatterben = false, SorkotegBeallitas beallitas = {});
  // Waits until the thread is through every full batch handed to it: each is
  // added, in order (after a failure on the thread, the rest are dropped),
  // so that the Felbontas is left holding whole batches. The lines still held
  // for the next batch are dropped: without Kiurit the input stays
  // incomplete, as only a run that is failing anyway leaves it.
  ~Sorkoteg();
  Sorkoteg(const Sorkoteg&) = delete;
  Sorkoteg& operator=(const Sorkoteg&) = delete;

  // Adds a non-empty line, or holds it for the next batch. When `blokk` is
  // not null the line lies in *blokk and is not copied; the batch keeps a
  // copy of *blokk, which is made and let go on this (the caller's) thread
  // only, as Input needs. A failure of an earlier batch on the thread
  // (memory exhaustion) is thrown here.
  void Hozzaad(std::string_view line, const std::shared_ptr<std::vector<char>>* blokk = nullptr);
  // Adds the lines held and waits until every batch is in; the Felbontas is
  // complete, and may be read on the caller's thread, only after this.
  void Kiurit();

 private:
  struct Koteg {
    // Each line where it lies; a copied line's is set once bajtok is whole.
    std::vector<std::string_view> sorok;
    std::string bajtok;               // the copied lines, back to back
    std::vector<std::size_t> masolt;  // the copied lines' places in sorok
    std::vector<std::size_t> vege;    // where each copied line ends in bajtok
    std::size_t hossz = 0;            // bytes of all its lines
    // The read blocks its other lines lie in; let go on the caller's thread.
    std::vector<std::shared_ptr<std::vector<char>>> blokkok;
    void Urit();  // empties it but for blokkok, keeping the room
  };
  struct Hatter;  // the thread and what it shares with the caller

  void Hozzaadja(Koteg& k);  // adds k's lines to f_ and empties k but for its blocks
  void Var();                // until the thread holds no batch; lets go of its blocks

  Felbontas& f_;
  SorkotegBeallitas beallitas_;
  Koteg gyujto_;  // the batch being filled
  std::unique_ptr<Hatter> hatter_;
};

#endif  // FDPRESERVE_DECOMPOSITION_H_
