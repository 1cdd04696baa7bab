#include "decomposition.h"

// Emscripten builds without threads have no thread to start.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define FDPRESERVE_SZALAK 0
#else
#define FDPRESERVE_SZALAK 1
#endif

#include <algorithm>
#include <stdexcept>
#include <utility>
#if FDPRESERVE_SZALAK
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#endif

#include "jelzes.h"
#include "parse.h"

Felbontas::Felbontas(HasitoKulcs kulcs) : nevek_(kulcs), halmazok_(kulcs), fuggosegek_(kulcs) {}

void Felbontas::UjHalmaz() {
  ++halmazDb_;
  vanElozo_ = false;
}

// Inline: the cutting of a line calls it for every name, and the call was a
// tenth of what numbering a line of a few names costs.
inline void Felbontas::Nevbe(std::string_view nev) {
  // A run of one name (a line of commas is a run of empty names) is looked up
  // once.
  if (vanElozo_ && nev == elozo_) return;
  elozo_ = nev;
  vanElozo_ = true;
  nevSor_[nevDb_] = nev;
  nevHalmaz_[nevDb_] = halmazDb_ - 1;
  if (++nevDb_ == kNevKoteg) Felold();
}

template <typename Forras>
void Felbontas::Halmazba(Forras forras) {
  UjHalmaz();
  forras([this](std::string_view nev) { Nevbe(nev); });
}

namespace {

// Puts the smaller of a and b first, without a branch: whether two names of
// a set are in order is a coin toss, which a branch would guess wrong half
// the time.
inline void Csere(std::int32_t& a, std::int32_t& b) {
  const std::int32_t kisebb = std::min(a, b);
  b = std::max(a, b);
  a = kisebb;
}

// Sorts [eleje, vege) ascending. Most sets a line gives are a few names: two
// or three by compare-exchanges, up to kKicsi by insertion, which is also
// O(n) on a run in order; either costs less there than std::sort's call and
// set-up. Worst case O(n log n).
inline void Rendez(std::int32_t* eleje, std::int32_t* vege) {
  constexpr std::ptrdiff_t kKicsi = 16;
  const std::ptrdiff_t n = vege - eleje;
  if (n == 2) {
    Csere(eleje[0], eleje[1]);
    return;
  }
  if (n == 3) {
    Csere(eleje[0], eleje[1]);
    Csere(eleje[1], eleje[2]);
    Csere(eleje[0], eleje[1]);
    return;
  }
  if (n > kKicsi) {
    // New names get ascending numbers, so a line of names never seen before
    // (a long scheme line's, mostly) is in order already: O(n), not a sort.
    if (!std::is_sorted(eleje, vege)) std::sort(eleje, vege);
    return;
  }
  for (std::int32_t* p = eleje + (eleje != vege ? 1 : 0); p < vege; ++p) {
    const std::int32_t x = *p;
    std::int32_t* q = p;
    for (; q != eleje && q[-1] > x; --q) *q = q[-1];
    *q = x;
  }
}

}  // namespace

// Inline: Felold closes a set this way for every set a line gives.
inline void Felbontas::LezarEddig(std::uint32_t halmaz) {
  while (hatar_.size() - 1 < halmaz) {
    Rendez(elemek_.data() + hatar_.back(), elemek_.data() + elemek_.size());
    hatar_.push_back(elemek_.size());
  }
}

void Felbontas::Felold() {
  // Names are numbered in order of first appearance, so the names met for
  // the first time are exactly those numbered `latott` on.
  std::size_t latott = nevek_.Meret();
  nevek_.FelveszMind(nevSor_.data(), nevDb_, nevSzam_.data());
  for (std::size_t j = 0; j < nevDb_; ++j) {
    if (nevHalmaz_[j] + 1 != nyitott_) {
      LezarEddig(nevHalmaz_[j]);
      volt_.Urit();
      nyitott_ = nevHalmaz_[j] + 1;
      halmazAlap_ = latott;
    }
    const std::int32_t a = nevSzam_[j];
    const auto i = static_cast<std::size_t>(a);
    // A name met for the first time is not in the set yet, and one first
    // met inside this set is in it already: only older names need a mark,
    // so a long line of new names (millions) takes no marks at all.
    if (i >= latott) {
      latott = i + 1;
      elemek_.push_back(a);
      continue;
    }
    if (i >= halmazAlap_) continue;
    if (i >= volt_.Meret())
      volt_.Meretez(std::min(std::max(2 * volt_.Meret(), i + 1), halmazAlap_));
    if (volt_.Betesz(i)) elemek_.push_back(a);
  }
  nevDb_ = 0;
}

void Felbontas::HalmazokBe() {
  Felold();
  LezarEddig(halmazDb_);
  halmazSzam_.resize(halmazDb_);
  halmazok_.FelveszMind(elemek_.data(), hatar_.data(), halmazDb_, halmazSzam_.data());
  elemek_.clear();
  // A long line's set has been copied into halmazok_: its room here would
  // only add to the peak while the rest is read.
  if (elemek_.capacity() > kNagySorozat) std::vector<std::int32_t>().swap(elemek_);
  hatar_.assign(1, 0);
  halmazDb_ = 0;
  nyitott_ = 0;
}

std::uint32_t Felbontas::SemaFelvesz(std::uint32_t halmaz) {
  if (halmaz >= halmazSemaja_.size()) halmazSemaja_.resize(halmaz + 1, 0);
  if (halmazSemaja_[halmaz] == 0) {
    semaHalmaza_.push_back(halmaz);
    halmazSemaja_[halmaz] = static_cast<std::uint32_t>(semaHalmaza_.size());
  }
  return halmazSemaja_[halmaz] - 1;
}

void Felbontas::Elenged(bool nevekIs) {
  if (nevekIs) {
    nevek_.Elfelejt();
    nevekNelkul_ = true;
  } else {
    nevek_.Elenged();
  }
  halmazok_.Elenged();
  fuggosegek_.Elenged();
  semaHalmaza_.shrink_to_fit();
  std::vector<std::uint32_t>().swap(halmazSemaja_);
  volt_ = Jelolo();
  elengedve_ = true;
}

void Felbontas::FuggosegeketElenged() {
  if (!nevekNelkul_)
    throw std::logic_error("Felbontas: the dependencies are freed only after the names");
  fuggosegek_.Elfelejt();
}

void Felbontas::Visszaallit() {
  if (nevekNelkul_) throw std::logic_error("Felbontas: the names were freed");
  if (!elengedve_) return;
  halmazSemaja_.assign(halmazok_.Meret(), 0);
  for (std::size_t s = 0; s < semaHalmaza_.size(); ++s) {
    halmazSemaja_[semaHalmaza_[s]] = static_cast<std::uint32_t>(s + 1);
  }
  elengedve_ = false;
}

void Felbontas::Keresett(std::uint32_t d, std::vector<std::int32_t>& ki) const {
  const Szelet<std::int32_t> bal = Bal(d);
  ki.clear();
  for (std::int32_t b : Jobb(d)) {
    if (!std::binary_search(bal.begin(), bal.end(), b)) ki.push_back(b);
  }
}

Felbontas::Sor Felbontas::Hozzaad(std::string_view line) {
  Sor s{};
  HozzaadMind(&line, 1, &s);
  return s;
}

void Felbontas::HozzaadMind(const std::string_view* sorok, std::size_t db, Sor* mik) {
  Visszaallit();
  nyilak_.resize(db);
  const auto nevbe = [this](std::string_view nev) { Nevbe(nev); };
  const auto jobbOldal = [this] { UjHalmaz(); };
  for (std::size_t i = 0; i < db; ++i) {
    if (sorok[i].size() >= kFoglalSor) {
      // Each name but the last of a side ends at a comma; an arrow makes two
      // sides.
      const auto vesszok =
          static_cast<std::size_t>(std::count(sorok[i].begin(), sorok[i].end(), ','));
      nevek_.Foglal(vesszok + 2, kFoglalasSzorzo * sorok[i].size());
    }
    // A scheme line is one set; a dependency line two, the second begun at
    // its arrow.
    UjHalmaz();
    nyilak_[i] = Sorkent(sorok[i], nevbe, jobbOldal);
  }
  HalmazokBe();
  // Schemes in line order, and the dependency lines' pairs looked up together.
  parok_.clear();
  std::size_t h = 0;
  for (std::size_t i = 0; i < db; ++i) {
    if (nyilak_[i] == std::string_view::npos) {
      const std::uint32_t s = SemaFelvesz(halmazSzam_[h++]);
      if (mik != nullptr) mik[i] = Sor{false, s};
    } else {
      parok_.push_back((std::uint64_t{halmazSzam_[h]} << 32) | halmazSzam_[h + 1]);
      h += 2;
    }
  }
  parSzam_.resize(parok_.size());
  fuggosegek_.FelveszMind(parok_.data(), parok_.size(), parSzam_.data());
  if (mik == nullptr) return;
  std::size_t p = 0;
  for (std::size_t i = 0; i < db; ++i) {
    if (nyilak_[i] != std::string_view::npos) mik[i] = Sor{true, parSzam_[p++]};
  }
}

namespace {

auto Felsorol(const std::vector<std::string_view>& nevek) {
  return [&nevek](auto tesz) {
    for (const std::string_view nev : nevek) tesz(nev);
  };
}

}  // namespace

std::uint32_t Felbontas::SemaNevekbol(const std::vector<std::string_view>& nevek) {
  Visszaallit();
  Halmazba(Felsorol(nevek));
  HalmazokBe();
  return SemaFelvesz(halmazSzam_[0]);
}

std::uint32_t Felbontas::FuggosegNevekbol(const std::vector<std::string_view>& bal,
                                          const std::vector<std::string_view>& jobb) {
  Visszaallit();
  Halmazba(Felsorol(bal));
  Halmazba(Felsorol(jobb));
  HalmazokBe();
  return fuggosegek_.Felvesz(halmazSzam_[0], halmazSzam_[1]);
}

std::uint32_t Felbontas::SemaSzamokbol(Szelet<std::int32_t> nevek) {
  Visszaallit();
  if (nevek.empty()) throw std::invalid_argument("Felbontas::SemaSzamokbol: a scheme holds a name");
  for (std::size_t i = 0; i < nevek.size(); ++i) {
    if (nevek[i] < 0 || static_cast<std::size_t>(nevek[i]) >= nevek_.Meret() ||
        (i > 0 && nevek[i] <= nevek[i - 1])) {
      throw std::invalid_argument("Felbontas::SemaSzamokbol: not ascending names of this input");
    }
  }
  return SemaFelvesz(halmazok_.Felvesz(nevek.begin(), nevek.size()));
}

#if FDPRESERVE_SZALAK
// Full batches wait in `teli`, in order, for the thread, which gives each back
// emptied, its room kept, through `ures`. Up to `melyseg` may wait: the thread
// is woken by the system only some time after it is called, often longer than
// a batch takes, and a caller that had to wait for it after every batch would
// lose what the thread gains. The thread ends only once `teli` is empty, so
// every batch handed over is added (or dropped after a failure) before the
// destructor's join returns.
struct Sorkoteg::Hatter {
  std::mutex zar;
  std::condition_variable munka;  // to the thread: a batch, or the end
  std::condition_variable hely;   // to the caller: room in teli, or all done
  std::deque<Koteg> teli;
  std::vector<Koteg> ures;
  bool dolgozik = false;  // the thread holds a batch taken from teli
  bool vege = false;
  std::exception_ptr hiba;  // the first failure on the thread
  std::thread szal;

  void Fut(Sorkoteg& s) {
    std::unique_lock<std::mutex> z(zar);
    for (;;) {
      munka.wait(z, [this] { return !teli.empty() || vege; });
      if (teli.empty()) return;
      Koteg k = std::move(teli.front());
      teli.pop_front();
      dolgozik = true;
      const bool kihagy = static_cast<bool>(hiba);  // after a failure the rest is dropped
      z.unlock();
      std::exception_ptr e;
      try {
        if (!kihagy) s.Hozzaadja(k);
      } catch (...) {
        e = std::current_exception();
      }
      k.Urit();  // its blocks are the caller's to let go
      z.lock();
      if (e) hiba = e;
      dolgozik = false;
      ures.push_back(std::move(k));
      hely.notify_one();
    }
  }
};
#else
struct Sorkoteg::Hatter {};
#endif

Sorkoteg::Sorkoteg(Felbontas& f, bool hatterben, SorkotegBeallitas beallitas)
    : f_(f), beallitas_(beallitas) {
  beallitas_.melyseg = std::max<std::size_t>(beallitas_.melyseg, 1);
#if FDPRESERVE_SZALAK
  if (!hatterben) return;
  hatter_ = std::make_unique<Hatter>();
  // Room for every batch there can be, so that the thread never allocates
  // outside the work it catches the failures of.
  hatter_->ures.reserve(beallitas_.melyseg + 2);
  try {
    // The thread never writes the output: an interruption must reach the
    // thread that does, whose handler may then cut it (jelzes.h).
    const Jelzesmentes jelzesmentes;
    hatter_->szal = std::thread([this] { hatter_->Fut(*this); });
  } catch (const std::system_error&) {
    hatter_.reset();  // no thread to be had: batches are added here
  }
#else
  (void)hatterben;
#endif
}

Sorkoteg::~Sorkoteg() {
#if FDPRESERVE_SZALAK
  if (!hatter_) return;
  {
    std::lock_guard<std::mutex> z(hatter_->zar);
    hatter_->vege = true;
  }
  hatter_->munka.notify_one();
  hatter_->szal.join();
#endif
}

void Sorkoteg::Koteg::Urit() {
  sorok.clear();
  bajtok.clear();
  masolt.clear();
  vege.clear();
  hossz = 0;
}

void Sorkoteg::Hozzaadja(Koteg& k) {
  std::size_t eleje = 0;
  for (std::size_t j = 0; j < k.masolt.size(); ++j) {
    k.sorok[k.masolt[j]] = std::string_view(k.bajtok).substr(eleje, k.vege[j] - eleje);
    eleje = k.vege[j];
  }
  f_.HozzaadMind(k.sorok.data(), k.sorok.size());
  k.Urit();
}

void Sorkoteg::Var() {
#if FDPRESERVE_SZALAK
  if (!hatter_) return;
  Hatter& h = *hatter_;
  std::unique_lock<std::mutex> z(h.zar);
  h.hely.wait(z, [&h] { return h.teli.empty() && !h.dolgozik; });
  // The thread is through with every batch: the blocks they held may be
  // read into again.
  for (Koteg& k : h.ures) k.blokkok.clear();
  if (h.hiba) std::rethrow_exception(h.hiba);
#endif
}

void Sorkoteg::Hozzaad(std::string_view line, const std::shared_ptr<std::vector<char>>* blokk) {
  if (line.size() >= beallitas_.hosszu) {
    // Not copied: its names are numbered straight from the caller's buffer,
    // here, once the batches before it are in.
    Kiurit();
    f_.HozzaadMind(&line, 1);
    return;
  }
  Koteg& k = gyujto_;
  if (blokk != nullptr) {
    // Lines come in order, so a block is held once by the lines after each
    // other that lie in it.
    if (k.blokkok.empty() || k.blokkok.back() != *blokk) k.blokkok.push_back(*blokk);
    k.sorok.push_back(line);
  } else {
    k.bajtok.append(line);
    k.masolt.push_back(k.sorok.size());
    k.vege.push_back(k.bajtok.size());
    k.sorok.emplace_back();
  }
  k.hossz += line.size();
  if (k.sorok.size() < beallitas_.sorok && k.hossz < beallitas_.bajtok) return;
  if (!hatter_) {
    Hozzaadja(k);
    k.blokkok.clear();
    return;
  }
#if FDPRESERVE_SZALAK
  Hatter& h = *hatter_;
  {
    std::unique_lock<std::mutex> z(h.zar);
    h.hely.wait(z, [this, &h] { return h.teli.size() < beallitas_.melyseg || h.hiba; });
    if (h.hiba) std::rethrow_exception(h.hiba);
    h.teli.push_back(std::move(gyujto_));
    gyujto_ = Koteg();
    // The batches the thread gave back are through: their blocks go here,
    // on this thread, after the thread's last read of them (the lock
    // orders the two).
    for (Koteg& u : h.ures) u.blokkok.clear();
    if (!h.ures.empty()) {
      gyujto_ = std::move(h.ures.back());
      h.ures.pop_back();
    }
  }
  h.munka.notify_one();
#endif
}

void Sorkoteg::Kiurit() {
  Var();
  Hozzaadja(gyujto_);
  gyujto_.blokkok.clear();
}
