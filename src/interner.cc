#include "interner.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <random>
#include <stdexcept>

namespace {

std::uint64_t Forgat(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipAllapot {
  std::uint64_t v0, v1, v2, v3;
  void Kor() {
    v0 += v1;
    v1 = Forgat(v1, 13);
    v1 ^= v0;
    v0 = Forgat(v0, 32);
    v2 += v3;
    v3 = Forgat(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = Forgat(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = Forgat(v1, 17);
    v1 ^= v2;
    v2 = Forgat(v2, 32);
  }
};

#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
constexpr bool kKisVegu = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
#elif defined(_MSC_VER)
constexpr bool kKisVegu = true;  // every target of MSVC
#else
constexpr bool kKisVegu = false;
#endif

// The db < 8 bytes at p as the lower bytes of a little-endian word, on every
// platform, so a hash is the same everywhere. On little-endian machines with
// at most two loads that may overlap (an overlapping byte lands in the same
// place from both), not a loop over the bytes: a name of a few bytes is all
// tail, and the loop was a third of hashing it.
std::uint64_t Szo(const unsigned char* p, std::size_t db) {
  if (!kKisVegu) {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < db; ++i) m |= std::uint64_t{p[i]} << (8 * i);
    return m;
  }
  if (db >= 4) {
    std::uint32_t also = 0, felso = 0;
    std::memcpy(&also, p, 4);
    std::memcpy(&felso, p + db - 4, 4);
    return also | (std::uint64_t{felso} << (8 * (db - 4)));
  }
  if (db == 0) return 0;
  return std::uint64_t{p[0]} | (std::uint64_t{p[db / 2]} << (8 * (db / 2))) |
         (std::uint64_t{p[db - 1]} << (8 * (db - 1)));
}

// The 8 bytes at p as a little-endian word.
std::uint64_t Szo8(const unsigned char* p) {
  if (!kKisVegu) return Szo(p, 8);
  std::uint64_t m = 0;
  std::memcpy(&m, p, 8);
  return m;
}

// Makes room in `v` for `db` more elements, growing it by a quarter (or to
// what they need) rather than doubling: while it grows, the old and the new
// array are held at once, and for the arrays that hold every name and every
// set that moment is the peak of a run that reads millions of names. Still
// geometric, so an element is copied at most four times over on average.
template <typename V>
void Helyet(V& v, std::size_t db) {
  if (v.size() + db <= v.capacity()) return;
  v.reserve(std::max(v.size() + db, v.size() + v.size() / 4 + 64));
}

// True when a[0..db) and b[0..db) are equal. Most sets a line gives are a
// few names: these are compared in place, where a call of memcmp cost more
// than the comparison.
bool Egyenlok(const std::int32_t* a, const std::int32_t* b, std::size_t db) {
  constexpr std::size_t kKicsi = 8;
  if (db > kKicsi) return std::memcmp(a, b, db * sizeof(*a)) == 0;
  bool egyenlo = true;
  for (std::size_t i = 0; i < db; ++i) egyenlo &= a[i] == b[i];
  return egyenlo;
}

}  // namespace

template <int c, int d>
std::uint64_t SipHash(const void* adat, std::size_t db, HasitoKulcs kulcs) {
  SipAllapot s{kulcs.k0 ^ 0x736f6d6570736575ULL, kulcs.k1 ^ 0x646f72616e646f6dULL,
               kulcs.k0 ^ 0x6c7967656e657261ULL, kulcs.k1 ^ 0x7465646279746573ULL};
  const auto* p = static_cast<const unsigned char*>(adat);
  const std::size_t egesz = db & ~std::size_t{7};
  for (std::size_t i = 0; i < egesz; i += 8) {
    const std::uint64_t m = Szo8(p + i);
    s.v3 ^= m;
    for (int r = 0; r < c; ++r) s.Kor();
    s.v0 ^= m;
  }
  const std::uint64_t m = (std::uint64_t{db & 0xff} << 56) | Szo(p + egesz, db - egesz);
  s.v3 ^= m;
  for (int r = 0; r < c; ++r) s.Kor();
  s.v0 ^= m;
  s.v2 ^= 0xff;
  for (int r = 0; r < d; ++r) s.Kor();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

template std::uint64_t SipHash<1, 3>(const void*, std::size_t, HasitoKulcs);
template std::uint64_t SipHash<2, 4>(const void*, std::size_t, HasitoKulcs);

HasitoKulcs VeletlenKulcs() {
  std::uint64_t a = 0, b = 0;
  try {
    std::random_device forras;
    a = (std::uint64_t{forras()} << 32) ^ forras();
    b = (std::uint64_t{forras()} << 32) ^ forras();
  } catch (...) {
    // No random source: the clock and the stack's address still differ
    // from run to run.
  }
  const auto ido = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  int helyi = 0;
  const auto cim = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&helyi));
  return HasitoKulcs{a ^ ido, b ^ (cim * 0x9e3779b97f4a7c15ULL)};
}

Hasitotabla::Hasitotabla() : helyek_(16, 0) {}

void Hasitotabla::Urit() {
  helyek_.assign(16, 0);
  db_ = 0;
}

Nevtar::Nevtar(HasitoKulcs kulcs) : kulcs_(kulcs) { eleje_.push_back(0); }

void Nevtar::Foglal(std::size_t db, std::size_t keret) {
  Feltolt();
  if (Hasitotabla::Bajtok(Meret() + db) > keret) return;
  tabla_.Foglal(Meret() + db,
                [this](std::uint32_t k) { return Hasit((*this)[static_cast<std::int32_t>(k)]); });
}

std::uint64_t Nevtar::Hasit(std::string_view nev) const {
  return SipHash<1, 3>(nev.data(), nev.size(), kulcs_);
}

std::int32_t Nevtar::Felvesz(std::string_view nev) { return FelveszHasitva(nev, Hasit(nev)); }

void Nevtar::Gyorsitotar::Betesz(std::uint64_t szo, std::size_t hossz, std::int32_t szam) {
  if (helyek_.empty()) helyek_.resize(kHely);
  Hely& h = helyek_[Index(szo, hossz)];
  h.szo = szo;
  h.hossz = static_cast<std::uint32_t>(hossz + 1);
  h.szam = szam;
}

void Nevtar::FelveszMind(const std::string_view* nevek, std::size_t db, std::int32_t* szamok) {
  Feltolt();
  // The names held are answered at once; a name new to the table is never
  // held, so the rest, looked up in order, get their numbers in the order
  // of first appearance as single look-ups would give them.
  // Where few names were held lately (a line of new names), the next batches
  // go to the table straight; every kProba-th batch tries again.
  const bool probal = kihagy_ == 0;
  kihagy_ = kihagy_ == 0 ? 0 : kihagy_ - 1;
  if (!probal) {
    tabla_.Sorban(
        db, [&](std::size_t i) { return Hasit(nevek[i]); },
        [this](std::uint32_t k) { Elohoz(&eleje_[k]); },
        [this](std::uint32_t k) { Elohoz(bajtok_.data() + eleje_[k]); },
        [&](std::size_t i, std::uint64_t h) { szamok[i] = FelveszHasitva(nevek[i], h); });
    return;
  }
  hianyzo_.clear();
  for (std::size_t i = 0; i < db; ++i) {
    const std::string_view nev = nevek[i];
    if (nev.size() <= Gyorsitotar::kRovid) {
      const std::int32_t k = gyors_.Keres(Gyorsitotar::Szo(nev), nev.size());
      if (k >= 0) {
        szamok[i] = k;
        continue;
      }
    }
    hianyzo_.push_back(static_cast<std::uint32_t>(i));
  }
  tabla_.Sorban(
      hianyzo_.size(), [&](std::size_t j) { return Hasit(nevek[hianyzo_[j]]); },
      [this](std::uint32_t k) { Elohoz(&eleje_[k]); },
      [this](std::uint32_t k) { Elohoz(bajtok_.data() + eleje_[k]); },
      [&](std::size_t j, std::uint64_t h) {
        const std::uint32_t i = hianyzo_[j];
        const std::string_view nev = nevek[i];
        szamok[i] = FelveszHasitva(nev, h);
        if (nev.size() <= Gyorsitotar::kRovid)
          gyors_.Betesz(Gyorsitotar::Szo(nev), nev.size(), szamok[i]);
      });
  if (db >= kProba && (db - hianyzo_.size()) * kProba < db) kihagy_ = kProba - 1;
}

void Nevtar::Feltolt() {
  if (eleje_.size() == 0) throw std::logic_error("Nevtar: the names were freed");
  if (tabla_.Elengedve()) {
    tabla_.Visszatolt(
        [this](std::uint32_t k) { return Hasit((*this)[static_cast<std::int32_t>(k)]); });
  }
}

std::int32_t Nevtar::FelveszHasitva(std::string_view nev, std::uint64_t h) {
  Feltolt();
  const std::size_t hely =
      tabla_.Hely(h, [&](std::uint32_t k) { return (*this)[static_cast<std::int32_t>(k)] == nev; });
  if (!tabla_.Szabad(hely)) return static_cast<std::int32_t>(tabla_.Szam(hely));
  if (bajtok_.size() + nev.size() > UINT32_MAX) throw std::bad_alloc();
  Helyet(bajtok_, nev.size());
  bajtok_.insert(bajtok_.end(), nev.begin(), nev.end());
  eleje_.push_back(static_cast<std::uint32_t>(bajtok_.size()));
  return static_cast<std::int32_t>(tabla_.Betesz(
      hely, h, [this](std::uint32_t k) { return Hasit((*this)[static_cast<std::int32_t>(k)]); }));
}

void Nevtar::Elenged() {
  tabla_.Elenged();
  bajtok_.shrink_to_fit();
}

void Nevtar::Elfelejt() {
  const std::size_t db = Meret();
  tabla_.Elenged();
  gyors_.Urit();
  std::vector<char>().swap(bajtok_);
  eleje_ = Darabos<std::uint32_t>();
  elfelejtett_ = db;
}

std::int32_t Nevtar::Keres(std::string_view nev) const {
  if (eleje_.size() == 0) throw std::logic_error("Nevtar: the names were freed");
  if (tabla_.Elengedve()) {
    for (std::size_t k = 0; k < Meret(); ++k) {
      if ((*this)[static_cast<std::int32_t>(k)] == nev) return static_cast<std::int32_t>(k);
    }
    return -1;
  }
  const std::uint64_t h = Hasit(nev);
  const std::size_t hely =
      tabla_.Hely(h, [&](std::uint32_t k) { return (*this)[static_cast<std::int32_t>(k)] == nev; });
  return tabla_.Szabad(hely) ? -1 : static_cast<std::int32_t>(tabla_.Szam(hely));
}

Sorozattar::Sorozattar(HasitoKulcs kulcs) : kulcs_(kulcs) {}

std::uint64_t Sorozattar::Hasit(const std::int32_t* elemek, std::size_t db) const {
  return SipHash<1, 3>(elemek, db * sizeof(std::int32_t), kulcs_);
}

std::uint32_t Sorozattar::Felvesz(const std::int32_t* elemek, std::size_t db, bool* uj) {
  return FelveszHasitva(elemek, db, Hasit(elemek, db), uj);
}

void Sorozattar::Egyesek::Betesz(std::int32_t e, std::uint32_t szam, std::size_t hatar) {
  if (e < 0 || static_cast<std::size_t>(e) >= hatar) return;
  const auto i = static_cast<std::size_t>(e);
  if (i >= szamok_.size()) {
    // Doubling, up to the reach: a few elements in, few are held.
    szamok_.resize(std::min(std::max({i + 1, 2 * szamok_.size(), std::size_t{64}}), hatar), 0);
  }
  szamok_[i] = szam + 1;
}

void Sorozattar::FelveszMind(const std::int32_t* elemek, const std::size_t* hatar, std::size_t db,
                             std::uint32_t* szamok) {
  Feltolt();
  // The sequences held are answered at once; a sequence new to the table is
  // never held, so the rest, looked up in order, get their numbers in the
  // order of first appearance as single look-ups would give them.
  hianyzo_.clear();
  for (std::size_t i = 0; i < db; ++i) {
    if (hatar[i + 1] - hatar[i] == 1) {
      const std::uint32_t k = egyesek_.Keres(elemek[hatar[i]]);
      if (k != Egyesek::kNincs) {
        szamok[i] = k;
        continue;
      }
    }
    hianyzo_.push_back(static_cast<std::uint32_t>(i));
  }
  tabla_.Sorban(
      hianyzo_.size(),
      [&](std::size_t j) {
        const std::size_t i = hianyzo_[j];
        return Hasit(elemek + hatar[i], hatar[i + 1] - hatar[i]);
      },
      [this](std::uint32_t k) { Elohoz(&eleje_[k]); },
      [this](std::uint32_t k) { Elohoz(tar_.data() + eleje_[k]); },
      [&](std::size_t j, std::uint64_t h) {
        const std::size_t i = hianyzo_[j];
        const std::size_t n = hatar[i + 1] - hatar[i];
        szamok[i] = FelveszHasitva(elemek + hatar[i], n, h, nullptr);
        if (n == 1) egyesek_.Betesz(elemek[hatar[i]], szamok[i], EgyesHatar());
      });
}

void Sorozattar::Feltolt() {
  if (tabla_.Elengedve()) {
    tabla_.Visszatolt([this](std::uint32_t k) {
      const Szelet<std::int32_t> s = (*this)[k];
      return Hasit(s.begin(), s.size());
    });
  }
}

std::uint32_t Sorozattar::FelveszHasitva(const std::int32_t* elemek, std::size_t db,
                                         std::uint64_t h, bool* uj) {
  Feltolt();
  const std::size_t hely = tabla_.Hely(h, [&](std::uint32_t k) {
    const Szelet<std::int32_t> s = (*this)[k];
    return s.size() == db && Egyenlok(s.begin(), elemek, db);
  });
  if (uj != nullptr) *uj = tabla_.Szabad(hely);
  if (!tabla_.Szabad(hely)) return tabla_.Szam(hely);
  if (tar_.size() + db > UINT32_MAX) throw std::bad_alloc();
  Helyet(tar_, db);
  tar_.insert(tar_.end(), elemek, elemek + db);
  eleje_.push_back(static_cast<std::uint32_t>(tar_.size()));
  return tabla_.Betesz(hely, h, [this](std::uint32_t k) {
    const Szelet<std::int32_t> s = (*this)[k];
    return Hasit(s.begin(), s.size());
  });
}

void Sorozattar::Elenged() {
  tabla_.Elenged();
  egyesek_.Urit();
  std::vector<std::uint32_t>().swap(hianyzo_);
  tar_.shrink_to_fit();
  eleje_.shrink_to_fit();
}

void Sorozattar::Urit() {
  egyesek_.Urit();
  tar_.clear();
  eleje_.assign(1, 0);
  tabla_.Urit();
}

Partar::Partar(HasitoKulcs kulcs) : kulcs_(kulcs) {}

std::uint64_t Partar::Hasit(std::uint64_t par) const {
  return SipHash<1, 3>(&par, sizeof par, kulcs_);
}

std::uint32_t Partar::Felvesz(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t par = (std::uint64_t{a} << 32) | b;
  return FelveszHasitva(par, Hasit(par));
}

void Partar::FelveszMind(const std::uint64_t* parok, std::size_t db, std::uint32_t* szamok) {
  Feltolt();
  tabla_.Sorban(
      db, [&](std::size_t i) { return Hasit(parok[i]); },
      [this](std::uint32_t k) { Elohoz(&parok_[k]); }, [](std::uint32_t) {},
      [&](std::size_t i, std::uint64_t h) { szamok[i] = FelveszHasitva(parok[i], h); });
}

void Partar::Feltolt() {
  if (tabla_.Elengedve()) tabla_.Visszatolt([this](std::uint32_t k) { return Hasit(parok_[k]); });
}

std::uint32_t Partar::FelveszHasitva(std::uint64_t par, std::uint64_t h) {
  Feltolt();
  const std::size_t hely = tabla_.Hely(h, [&](std::uint32_t k) { return parok_[k] == par; });
  if (!tabla_.Szabad(hely)) return tabla_.Szam(hely);
  parok_.push_back(par);
  return tabla_.Betesz(hely, h, [this](std::uint32_t k) { return Hasit(parok_[k]); });
}

void Partar::Elenged() {
  tabla_.Elenged();
  parok_.shrink_to_fit();
}

void Partar::Elfelejt() {
  tabla_.Elenged();
  std::vector<std::uint64_t>().swap(parok_);
}
