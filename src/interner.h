// Interning: names and integer sequences get small numbers, equal ones the same.
//
// Numbers run 0, 1, 2... in order of first appearance, so everything built on
// them is the same on every run, whatever the hashing does. The tables hash
// with SipHash-1-3 under a key drawn afresh for every run: names written to
// collide in the table (hash flooding) cannot be prepared without the key, so
// a look-up costs O(1) expected on every input, not only on friendly ones.
#ifndef FDPRESERVE_INTERNER_H_
#define FDPRESERVE_INTERNER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "adjacency.h"
#include "blocks.h"
#include "port.h"

// The 128-bit key of the hash.
struct HasitoKulcs {
  std::uint64_t k0;
  std::uint64_t k1;
};

// A key from the system's random source, mixed with the clock.
HasitoKulcs VeletlenKulcs();

// SipHash of `db` bytes with `c` compression and `d` finalization rounds; the
// tables use SipHash-1-3, and 2-4 is there to check the rounds against the
// published test vectors.
template <int c, int d>
std::uint64_t SipHash(const void* adat, std::size_t db, HasitoKulcs kulcs);

// Open addressing over numbered entries, linear probing, at most 3/4 full.
// Half of each entry's hash sits in its slot, so a probe compares entries
// only when their hashes agree. The slots need not be a power of two: room
// made ahead (Foglal) is as many slots as the entries need, not the next
// power of two (at 4 million names that is 43 MB instead of 64), and an
// entry's home slot is the lower half of its hash scaled to the slot count
// (a multiplication, not a mask). A look-up is O(1) expected, O(entries)
// at worst (every hash alike).
class Hasitotabla {
 public:
  Hasitotabla();
  // The slot holding the entry with hash `h` for which `egyenlo(number)` is
  // true, or else the free slot where such an entry goes.
  template <typename Egyenlo>
  std::size_t Hely(std::uint64_t h, Egyenlo egyenlo) const {
    const std::uint64_t cimke = Cimke(h);
    std::size_t i = Otthon(h);
    for (; helyek_[i] != 0; i = Utana(i)) {
      if ((helyek_[i] & kCimkeMaszk) == cimke && egyenlo(Szam(i))) break;
    }
    return i;
  }
  bool Szabad(std::size_t hely) const { return helyek_[hely] == 0; }
  std::uint32_t Szam(std::size_t hely) const {
    return static_cast<std::uint32_t>(helyek_[hely] & 0xffffffffu) - 1;
  }
  // Puts the next entry (number Meret()) with hash `h` into the free slot
  // `hely` that Hely returned, and returns its number. Growing the table
  // places every entry again by `hasit(number)`, its hash computed anew:
  // keeping the hashes would cost more memory than computing them twice.
  template <typename Hasit>
  std::uint32_t Betesz(std::size_t hely, std::uint64_t h, Hasit hasit) {
    const auto k = static_cast<std::uint32_t>(db_++);
    helyek_[hely] = Cimke(h) | (std::uint64_t{k} + 1);
    if (db_ * 4 > helyek_.size() * 3) Novel(helyek_.size() * 2, hasit);
    return k;
  }
  // Slots held now (0 when freed).
  std::size_t Helyszam() const { return helyek_.size(); }
  std::size_t Meret() const { return db_; }
  void Urit();
  // Frees the slots, keeping the count of entries: a table that is only read
  // from its owner's arrays any more need not keep them. Elengedve tells it,
  // and Visszatolt places the entries again by `hasit(number)`: the owner
  // calls it before any look-up (Hely, Sorban) of a freed table.
  void Elenged() {
    std::vector<std::uint64_t>().swap(helyek_);
    std::vector<std::uint64_t>().swap(hasok_);
  }
  bool Elengedve() const { return helyek_.empty(); }
  template <typename Hasit>
  void Visszatolt(Hasit hasit) {
    Novel(Helyek(db_), hasit);
  }
  // Makes room for `db` entries in all, so that adding up to that many grows
  // the table at most once more; O(entries) when it grows now. The owner
  // calls it where it knows how many entries are coming.
  template <typename Hasit>
  void Foglal(std::size_t db, Hasit hasit) {
    if (!Elengedve() && Helyek(db) > helyek_.size()) Novel(Helyek(db), hasit);
  }
  // Bytes the slots for `db` entries take.
  static std::size_t Bajtok(std::size_t db) { return Helyek(db) * sizeof(std::uint64_t); }

  // Look-ups of db keys in order, overlapped. At a million entries a look-up
  // waits on memory two or three times in a row (the slot, then the entry it
  // names, then the entry's bytes) and does little else; fetching the slot
  // of key i+16, the entry of key i+8 and the entry's bytes for key i+4 while
  // key i is looked up keeps several fetches in flight at once. `hasit(i)`
  // gives key i's hash (all are taken first); `felvesz(i, h)` looks key i up
  // for real (and may add it); `elore1(k)` and `elore2(k)` fetch what entry
  // k's comparison will read first and second. Only hints are taken ahead,
  // so a table that grows meanwhile is no harm.
  template <typename Hasit, typename Elore1, typename Elore2, typename Felvesz>
  void Sorban(std::size_t db, Hasit hasit, Elore1 elore1, Elore2 elore2, Felvesz felvesz) {
    constexpr std::size_t kHely = 16, kBejegyzes = 8, kAdat = 4;
    hasok_.resize(db);
    for (std::size_t i = 0; i < db; ++i) hasok_[i] = hasit(i);
    const std::uint64_t* h = hasok_.data();
    for (std::size_t i = 0; i < db; ++i) {
      if (i + kHely < db) Elohoz(&helyek_[Otthon(h[i + kHely])]);
      if (i + kBejegyzes < db) {
        const std::uint32_t k = Jelolt(h[i + kBejegyzes]);
        if (k != kNincs) elore1(k);
      }
      if (i + kAdat < db) {
        const std::uint32_t k = Jelolt(h[i + kAdat]);
        if (k != kNincs) elore2(k);
      }
      felvesz(i, h[i]);
    }
  }

 private:
  static constexpr std::uint64_t kCimkeMaszk = ~std::uint64_t{0} << 32;
  static constexpr std::uint32_t kNincs = UINT32_MAX;
  // The number in h's home slot when its tag is h's, else kNincs: the entry
  // a look-up of h most likely ends at.
  std::uint32_t Jelolt(std::uint64_t h) const {
    const std::uint64_t s = helyek_[Otthon(h)];
    return s != 0 && (s & kCimkeMaszk) == Cimke(h) ? static_cast<std::uint32_t>(s) - 1 : kNincs;
  }
  // The fewest slots that hold `db` entries at most 3/4 full, and at least 16.
  static std::size_t Helyek(std::size_t db) {
    return std::max<std::size_t>(16, db / 3 * 4 + (db % 3 * 4 + 2) / 3);
  }
  // Where a look-up of h starts: uniform over the slots for a uniform hash,
  // with no use of the tag's bits.
  std::size_t Otthon(std::uint64_t h) const {
    return static_cast<std::size_t>(((h & 0xffffffffu) * helyek_.size()) >> 32);
  }
  std::size_t Utana(std::size_t i) const { return i + 1 == helyek_.size() ? 0 : i + 1; }
  // Places every entry again by `hasit(number)` into `meret` slots. The old
  // slots go first: the entries are placed from their hashes, not from the
  // old slots, and the peak of a run that reads many names comes here, where
  // the old and the new array would be held at once (a third more memory
  // than the new one alone). When the new array cannot be had, the table is
  // left freed (Elengedve), which its owner rebuilds before its next look-up.
  // More than 2^32 slots throw std::bad_alloc, the table unchanged: a home
  // slot is the lower 32 bits of a hash times the slot count, over 2^32
  // (entries are numbered in 32 bits, and so many slots would take 32 GiB).
  template <typename Hasit>
  void Novel(std::size_t meret, Hasit hasit) {
    // meret > 2^32, written so that a 32-bit size_t (WebAssembly) compares
    // nothing out of its range.
    if (((meret - 1) >> 16 >> 16) != 0) throw std::bad_alloc();
    std::vector<std::uint64_t>().swap(helyek_);
    helyek_.assign(meret, 0);
    for (std::uint32_t e = 0; e < db_; ++e) {
      const std::uint64_t he = hasit(e);
      std::size_t i = Otthon(he);
      while (helyek_[i] != 0) i = Utana(i);
      helyek_[i] = Cimke(he) | (std::uint64_t{e} + 1);
    }
  }
  // The upper half of the hash, kept in the slot beside the number: a probe
  // then touches only the slots, and an entry only when its tag matches.
  static std::uint64_t Cimke(std::uint64_t h) { return h & kCimkeMaszk; }

  std::vector<std::uint64_t> helyek_;  // tag | (entry number + 1); 0 when free
  std::vector<std::uint64_t> hasok_;   // Sorban's hashes, reused
  std::size_t db_ = 0;                 // entries
};

// Names, as byte strings.
class Nevtar {
 public:
  explicit Nevtar(HasitoKulcs kulcs = VeletlenKulcs());
  // The number of `nev`, new ones added.
  std::int32_t Felvesz(std::string_view nev);
  // The numbers of nevek[0..db) into szamok, as db calls of Felvesz would
  // give them. A name of at most 8 bytes met lately is answered from the
  // recent names (Gyorsitotar) without hashing; the others are looked up
  // overlapped (Hasitotabla::Sorban). O(db) expected, as Felvesz.
  void FelveszMind(const std::string_view* nevek, std::size_t db, std::int32_t* szamok);
  // The number of `nev`, or -1 when it was never added. After Elenged, a
  // search through every name.
  std::int32_t Keres(std::string_view nev) const;
  // Makes room in the hash table for `db` more names, so that adding them
  // grows it at most once more, unless that room would take more than
  // `keret` bytes (`db` may count a name many times over, and is then only
  // a bound). A caller that knows how many names are coming (the commas of
  // a long line) saves the table's growing meanwhile. O(names) when the
  // table grows now.
  void Foglal(std::size_t db, std::size_t keret);
  // Frees the hash table and the spare room of the arrays, once every name
  // is in: a run keeps only the names. A later Felvesz builds the table
  // again.
  void Elenged();
  // Frees the names themselves and keeps only how many there are, for a run
  // that never shows a name again (the verdict). Afterwards only Meret may
  // be called; Felvesz, FelveszMind and Keres throw std::logic_error.
  void Elfelejt();
  std::string_view operator[](std::int32_t szam) const {
    return std::string_view(bajtok_.data() + eleje_[szam], eleje_[szam + 1] - eleje_[szam]);
  }
  std::size_t Meret() const { return eleje_.size() == 0 ? elfelejtett_ : eleje_.size() - 1; }

 private:
  // Names of at most 8 bytes looked up lately, by their bytes: the inputs
  // of a million lines name the same few thousand names over and over, and
  // SipHash and the table's probe were a third of reading them. Its place
  // is chosen by a fixed multiplication, not the key: names written to share
  // a place only make every look-up go to the table, as without it, for a
  // few instructions more. It holds numbers the table gave, so the numbers
  // are the table's whatever it holds.
  class Gyorsitotar {
   public:
    static constexpr std::size_t kHely = std::size_t{1} << 12;
    static constexpr std::size_t kRovid = 8;  // the longest name held
    // 8 bytes that, with the length, are the name `nev` (at most kRovid
    // long): two 4-byte loads that overlap for a shorter name cover every
    // byte, and below 4 bytes its first, middle and last byte do.
    static std::uint64_t Szo(std::string_view nev) {
      const char* p = nev.data();
      const std::size_t n = nev.size();
      if (n >= 4) {
        std::uint32_t a = 0, b = 0;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return a | (std::uint64_t{b} << 32);
      }
      if (n == 0) return 0;
      return static_cast<unsigned char>(p[0]) |
             (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
             (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
    }
    // The number held for a name of `hossz` bytes whose bytes are `szo`, or -1.
    std::int32_t Keres(std::uint64_t szo, std::size_t hossz) const {
      if (helyek_.empty()) return -1;
      const Hely& h = helyek_[Index(szo, hossz)];
      return h.szo == szo && h.hossz == hossz + 1 ? h.szam : -1;
    }
    // Holds `szam` for the name, in place of what its place held.
    void Betesz(std::uint64_t szo, std::size_t hossz, std::int32_t szam);
    // Forgets every name (the names were freed).
    void Urit() { std::vector<Hely>().swap(helyek_); }

   private:
    struct Hely {
      std::uint64_t szo = 0;
      std::uint32_t hossz = 0;  // the name's length + 1; 0 for a free place
      std::int32_t szam = 0;
    };
    static std::size_t Index(std::uint64_t szo, std::size_t hossz) {
      return static_cast<std::size_t>(((szo + hossz) * 0x9e3779b97f4a7c15ULL) >> 52);
    }
    std::vector<Hely> helyek_;  // kHely places once the first name is held
  };

  std::uint64_t Hasit(std::string_view nev) const;
  std::int32_t FelveszHasitva(std::string_view nev, std::uint64_t h);
  void Feltolt();  // the hash table again, after Elenged

  HasitoKulcs kulcs_;
  // Every name, back to back. A vector, not a string: a string asked for a
  // quarter more room takes twice as much (libstdc++), and at millions of
  // names these bytes are a tenth of the peak.
  std::vector<char> bajtok_;
  // Name k is bajtok_[eleje_[k] .. eleje_[k+1]); empty after Elfelejt. In
  // blocks: a vector that doubled here would hold its old and new array at
  // the peak of a run that reads millions of names. 32-bit, as in
  // Sorozattar: the names' bytes stay below 4 GiB.
  Darabos<std::uint32_t> eleje_;
  std::size_t elfelejtett_ = 0;  // Meret after Elfelejt
  Hasitotabla tabla_;
  // A batch of at least kProba names of which fewer than one in kProba were
  // held makes the next kProba - 1 batches skip gyors_.
  static constexpr std::size_t kProba = 16;
  Gyorsitotar gyors_;
  std::size_t kihagy_ = 0;              // batches left that skip gyors_
  std::vector<std::uint32_t> hianyzo_;  // FelveszMind's names not held by gyors_, reused
};

// Sequences of integers; the engine keeps sets of names here, sorted.
class Sorozattar {
 public:
  explicit Sorozattar(HasitoKulcs kulcs = VeletlenKulcs());
  // The number of elemek[0..db), new ones added (then *uj is set to true).
  std::uint32_t Felvesz(const std::int32_t* elemek, std::size_t db, bool* uj = nullptr);
  // The numbers of the sequences elemek[hatar[k] .. hatar[k+1]), k < db, into
  // szamok, as db calls of Felvesz would give them, the look-ups overlapped.
  // A sequence of one small non-negative integer met here before is
  // answered from Egyesek without hashing. O(db + elements) expected.
  void FelveszMind(const std::int32_t* elemek, const std::size_t* hatar, std::size_t db,
                   std::uint32_t* szamok);
  std::size_t Meret() const { return eleje_.size() - 1; }
  Szelet<std::int32_t> operator[](std::uint32_t k) const {
    return Szelet<std::int32_t>(tar_.data() + eleje_[k], eleje_[k + 1] - eleje_[k]);
  }
  // Integers held, for bounding the memory of a cache.
  std::size_t Tarolt() const { return tar_.size(); }
  // The key it hashes with.
  HasitoKulcs Kulcs() const { return kulcs_; }
  // As Nevtar::Elenged.
  void Elenged();
  // Forgets every sequence; numbering starts again at 0.
  void Urit();

 private:
  std::uint64_t Hasit(const std::int32_t* elemek, std::size_t db) const;
  std::uint32_t FelveszHasitva(const std::int32_t* elemek, std::size_t db, std::uint64_t h,
                               bool* uj);
  void Feltolt();

  // The numbers of the sequences of one element, by the element: a
  // dependency's right side is most often one name, and the table's look-up
  // (SipHash and a probe into memory the size of every set) was half of what
  // numbering a million such lines cost. Indexed by the element, it holds
  // numbers the table gave, so the numbers are the table's whatever it holds;
  // an element past its reach goes to the table as before. No key is needed:
  // nothing is hashed, so no input can make two elements meet.
  class Egyesek {
   public:
    // The number of the sequence {e}, or kNincs when not held.
    std::uint32_t Keres(std::int32_t e) const {
      const auto i = static_cast<std::uint32_t>(e);  // a negative element is past the reach
      return i < szamok_.size() ? szamok_[i] - 1 : kNincs;
    }
    // Holds `szam` for {e} when e is within `hatar` (elements further out
    // are left to the table, so that the room stays in proportion to what
    // the table holds). Amortized O(1).
    void Betesz(std::int32_t e, std::uint32_t szam, std::size_t hatar);
    void Urit() { std::vector<std::uint32_t>().swap(szamok_); }
    static constexpr std::uint32_t kNincs = UINT32_MAX;

   private:
    std::vector<std::uint32_t> szamok_;  // number + 1; 0 when not held
  };
  // How far Egyesek reaches: a few integers per sequence held, and a start.
  std::size_t EgyesHatar() const { return 4 * Meret() + 4096; }

  HasitoKulcs kulcs_;
  std::vector<std::int32_t> tar_;
  std::vector<std::uint32_t> eleje_{0};  // 32-bit, as in Szomszedsag
  Hasitotabla tabla_;
  Egyesek egyesek_;
  std::vector<std::uint32_t> hianyzo_;  // FelveszMind's sequences not held by egyesek_, reused
};

// Pairs of numbers; a dependency line is the pair of its two sides' sets.
class Partar {
 public:
  explicit Partar(HasitoKulcs kulcs = VeletlenKulcs());
  // The number of the pair (a, b), new ones added.
  std::uint32_t Felvesz(std::uint32_t a, std::uint32_t b);
  // The numbers of the pairs parok[0..db) (each a << 32 | b) into szamok, the
  // look-ups overlapped.
  void FelveszMind(const std::uint64_t* parok, std::size_t db, std::uint32_t* szamok);
  std::size_t Meret() const { return parok_.size(); }
  std::uint32_t Elso(std::uint32_t k) const { return static_cast<std::uint32_t>(parok_[k] >> 32); }
  std::uint32_t Masodik(std::uint32_t k) const { return static_cast<std::uint32_t>(parok_[k]); }
  // As Nevtar::Elenged.
  void Elenged();
  // Frees every pair: Meret is 0 afterwards.
  void Elfelejt();

 private:
  std::uint64_t Hasit(std::uint64_t par) const;
  std::uint32_t FelveszHasitva(std::uint64_t par, std::uint64_t h);
  void Feltolt();

  HasitoKulcs kulcs_;
  std::vector<std::uint64_t> parok_;  // a << 32 | b
  Hasitotabla tabla_;
};

#endif  // FDPRESERVE_INTERNER_H_
