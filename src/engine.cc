#include "engine.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// A projection cache past this many integers is dropped and started again, so
// an input with countless distinct start sets cannot exhaust memory.
constexpr std::size_t kCacheKorlat = std::size_t{1} << 24;

std::uint64_t Kever(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

// The open-addressing tables below hold, per slot, an entry's number + 1 (0
// when free) and probe linearly; each entry's hash is kept aside, so growing
// never rehashes the entries themselves.

// The first free slot for hash `h`.
std::size_t SzabadHely(const std::vector<std::uint32_t>& tabla, std::uint64_t h) {
  const std::size_t maszk = tabla.size() - 1;
  std::size_t i = h & maszk;
  while (tabla[i] != 0) i = (i + 1) & maszk;
  return i;
}

// Makes room for one more entry: doubles `tabla` (from `kezdo` slots) once it
// would be half full, and places the entries again by their hashes.
void Helyet(std::vector<std::uint32_t>& tabla, const std::vector<std::uint64_t>& hasito,
            std::size_t kezdo) {
  if ((hasito.size() + 1) * 2 <= tabla.size()) return;
  tabla.assign(tabla.empty() ? kezdo : tabla.size() * 2, 0);
  for (std::uint32_t k = 0; k < hasito.size(); ++k) tabla[SzabadHely(tabla, hasito[k])] = k + 1;
}

}  // namespace

std::uint32_t Sorozattar::Felvesz(const std::int32_t* elemek, std::size_t db, bool* uj) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ db;
  for (std::size_t i = 0; i < db; ++i) {
    h = (h ^ static_cast<std::uint32_t>(elemek[i])) * 0x100000001b3ULL;
    h ^= h >> 29;
  }
  h = Kever(h);
  Helyet(tabla, hasito, 16);
  const std::size_t maszk = tabla.size() - 1;
  std::size_t i = h & maszk;
  for (; tabla[i] != 0; i = (i + 1) & maszk) {
    const std::uint32_t k = tabla[i] - 1;
    if (hasito[k] == h && Hossz(k) == db &&
        (db == 0 || std::memcmp(Elemek(k), elemek, db * sizeof(std::int32_t)) == 0)) {
      if (uj != nullptr) *uj = false;
      return k;
    }
  }
  const auto k = static_cast<std::uint32_t>(Meret());
  tar.insert(tar.end(), elemek, elemek + db);
  eleje.push_back(tar.size());
  hasito.push_back(h);
  tabla[i] = k + 1;
  if (uj != nullptr) *uj = true;
  return k;
}

void Sorozattar::Urit() {
  tar.clear();
  eleje.assign(1, 0);
  hasito.clear();
  tabla.clear();
}

Motor::Motor(const std::vector<Halmaz>& semaLista, const std::vector<Halmaz>& fuggosegek) {
  std::vector<std::int32_t> tagok;
  semaSzama.reserve(semaLista.size());
  for (const Halmaz& sema : semaLista) {
    Lista(sema, tagok);
    semaSzama.push_back(semak.Felvesz(tagok.data(), tagok.size()));
  }
  // Left sides are interned to groups; right sides are gathered per group.
  const std::size_t m = fuggosegek.size() / 2;
  fuggCsoport.reserve(m);
  fuggJobbEleje.reserve(m + 1);
  for (std::size_t k = 0; k < m; ++k) {
    Lista(fuggosegek[2 * k], tagok);
    fuggCsoport.push_back(balok.Felvesz(tagok.data(), tagok.size()));
    for (const Halmaz::Node* p = fuggosegek[2 * k + 1].Elso(); p != nullptr; p = p->link_) {
      jobbak.push_back(Nev(p->name_));
    }
    fuggJobbEleje.push_back(jobbak.size());
  }
  n = nevek.size();
  const std::size_t csoportok = balok.Meret();
  const std::size_t semaDb = semak.Meret();

  // Right side of each group: counted, filled, then sorted and made unique.
  mind.jobbEleje.assign(csoportok + 1, 0);
  for (std::size_t k = 0; k < m; ++k) {
    mind.jobbEleje[fuggCsoport[k] + 1] += fuggJobbEleje[k + 1] - fuggJobbEleje[k];
  }
  for (std::size_t g = 0; g < csoportok; ++g) mind.jobbEleje[g + 1] += mind.jobbEleje[g];
  mind.jobbTagok.resize(mind.jobbEleje[csoportok]);
  {
    std::vector<std::size_t> hely(mind.jobbEleje.begin(), mind.jobbEleje.end() - 1);
    for (std::size_t k = 0; k < m; ++k) {
      for (std::size_t i = fuggJobbEleje[k]; i < fuggJobbEleje[k + 1]; ++i) {
        mind.jobbTagok[hely[fuggCsoport[k]]++] = jobbak[i];
      }
    }
    std::size_t ide = 0;
    for (std::size_t g = 0; g < csoportok; ++g) {
      auto eleje = mind.jobbTagok.begin() + static_cast<std::ptrdiff_t>(mind.jobbEleje[g]);
      auto vege = mind.jobbTagok.begin() + static_cast<std::ptrdiff_t>(mind.jobbEleje[g + 1]);
      std::sort(eleje, vege);
      vege = std::unique(eleje, vege);
      mind.jobbEleje[g] = ide;
      for (auto it = eleje; it != vege; ++it) mind.jobbTagok[ide++] = *it;
    }
    mind.jobbEleje[csoportok] = ide;
    mind.jobbTagok.resize(ide);
    mind.jobbTagok.shrink_to_fit();
  }

  Szukit(mind);

  // Per name: the groups whose left side holds it, and the schemes holding it.
  NevIndex(mind);
  nevSemaEleje.assign(n + 1, 0);
  for (std::uint32_t s = 0; s < semaDb; ++s) {
    for (std::size_t i = 0; i < semak.Hossz(s); ++i) ++nevSemaEleje[semak.Elemek(s)[i] + 1];
  }
  for (std::size_t a = 0; a < n; ++a) nevSemaEleje[a + 1] += nevSemaEleje[a];
  nevSemai.resize(nevSemaEleje[n]);
  {
    std::vector<std::size_t> hely(nevSemaEleje.begin(), nevSemaEleje.end() - 1);
    for (std::uint32_t s = 0; s < semaDb; ++s) {
      for (std::size_t i = 0; i < semak.Hossz(s); ++i) nevSemai[hely[semak.Elemek(s)[i]]++] = s;
    }
  }

  jobbOldalon.assign(n, false);
  for (std::int32_t b : mind.jobbTagok) jobbOldalon[b] = true;
  semaElerheto.assign(semaDb, 0);
  for (std::uint32_t s = 0; s < semaDb; ++s) {
    for (std::size_t i = 0; i < semak.Hossz(s); ++i)
      semaElerheto[s] += jobbOldalon[semak.Elemek(s)[i]];
  }

  lezJel.assign(n, 0);
  celJel.assign(n, 0);
  szamlaloKor.assign(csoportok, 0);
  szamlalo.assign(csoportok, 0);
  zJel.assign(n, 0);
  yJel.assign(n, 0);
  semaKor.assign(semaDb, 0);
  zReszei.resize(semaDb);
  sorban.assign(semaDb, 0);
}

void Motor::NevIndex(Szabalyok& sz) {
  // A group with nothing on the right is of no use to a closure.
  const std::size_t csoportok = balok.Meret();
  sz.uresBalu = -1;
  sz.nevCsoportEleje.assign(n + 1, 0);
  for (std::uint32_t g = 0; g < csoportok; ++g) {
    if (sz.jobbEleje[g] == sz.jobbEleje[g + 1]) continue;
    if (balok.Hossz(g) == 0) sz.uresBalu = g;
    for (std::size_t i = 0; i < balok.Hossz(g); ++i) ++sz.nevCsoportEleje[balok.Elemek(g)[i] + 1];
  }
  for (std::size_t a = 0; a < n; ++a) sz.nevCsoportEleje[a + 1] += sz.nevCsoportEleje[a];
  sz.nevCsoportjai.assign(sz.nevCsoportEleje[n], 0);
  std::vector<std::size_t> hely(sz.nevCsoportEleje.begin(), sz.nevCsoportEleje.end() - 1);
  for (std::uint32_t g = 0; g < csoportok; ++g) {
    if (sz.jobbEleje[g] == sz.jobbEleje[g + 1]) continue;
    for (std::size_t i = 0; i < balok.Hossz(g); ++i) {
      sz.nevCsoportjai[hely[balok.Elemek(g)[i]]++] = g;
    }
  }
}

void Motor::Szukit(Szabalyok& sz) {
  const std::size_t csoportok = balok.Meret();
  std::vector<std::int64_t> egyNevu(n, -1);  // name -> the group whose left side is that name
  std::size_t elek = 0;
  for (std::uint32_t g = 0; g < csoportok; ++g) {
    if (balok.Hossz(g) != 1) continue;
    egyNevu[balok.Elemek(g)[0]] = g;
    elek += sz.jobbEleje[g + 1] - sz.jobbEleje[g];
  }
  // One reach set per name, as a bitset: worth it only for few names.
  const std::size_t szavak = (n + 63) / 64;
  if (n == 0 || n > 4096 || n * (elek + n) > (std::size_t{1} << 24)) return;
  std::vector<std::uint64_t> eler(n * szavak, 0);
  std::vector<std::int32_t> verem;
  for (std::size_t a = 0; a < n; ++a) {
    std::uint64_t* elerSor = &eler[a * szavak];
    elerSor[a / 64] |= std::uint64_t{1} << (a % 64);
    verem.assign(1, static_cast<std::int32_t>(a));
    while (!verem.empty()) {
      const std::int32_t x = verem.back();
      verem.pop_back();
      if (egyNevu[x] < 0) continue;
      for (std::size_t i = sz.jobbEleje[egyNevu[x]]; i < sz.jobbEleje[egyNevu[x] + 1]; ++i) {
        const std::int32_t b = sz.jobbTagok[i];
        std::uint64_t& szo = elerSor[b / 64];
        const std::uint64_t bit = std::uint64_t{1} << (b % 64);
        if (szo & bit) continue;
        szo |= bit;
        verem.push_back(b);
      }
    }
  }
  std::vector<std::uint64_t> maszk(szavak);
  std::size_t ide = 0;
  for (std::uint32_t g = 0; g < csoportok; ++g) {
    const std::size_t eleje = sz.jobbEleje[g], vege = sz.jobbEleje[g + 1];
    sz.jobbEleje[g] = ide;
    const std::size_t hossz = balok.Hossz(g);
    if (hossz < 2) {
      for (std::size_t i = eleje; i < vege; ++i) sz.jobbTagok[ide++] = sz.jobbTagok[i];
      continue;
    }
    std::fill(maszk.begin(), maszk.end(), 0);
    for (std::size_t j = 0; j < hossz; ++j) {
      const std::uint64_t* elerSor = &eler[static_cast<std::size_t>(balok.Elemek(g)[j]) * szavak];
      for (std::size_t w = 0; w < szavak; ++w) maszk[w] |= elerSor[w];
    }
    for (std::size_t i = eleje; i < vege; ++i) {
      const std::int32_t b = sz.jobbTagok[i];
      if (!(maszk[b / 64] >> (b % 64) & 1)) sz.jobbTagok[ide++] = b;
    }
  }
  sz.jobbEleje[csoportok] = ide;
  sz.jobbTagok.resize(ide);
}

std::int32_t Motor::Keres(std::string_view nev, std::uint64_t h) const {
  if (nevTabla.empty()) return -1;
  const std::size_t maszk = nevTabla.size() - 1;
  for (std::size_t i = h & maszk; nevTabla[i] != 0; i = (i + 1) & maszk) {
    const std::uint32_t k = nevTabla[i] - 1;
    if (nevHasito[k] == h && nevek[k] == nev) return static_cast<std::int32_t>(k);
  }
  return -1;
}

std::int32_t Motor::Nev(std::string_view nev) {
  const std::uint64_t h = Kever(std::hash<std::string_view>()(nev));
  const std::int32_t megvan = Keres(nev, h);
  if (megvan >= 0) return megvan;
  Helyet(nevTabla, nevHasito, 1024);
  const std::size_t i = SzabadHely(nevTabla, h);
  nevTabla[i] = static_cast<std::uint32_t>(nevek.size()) + 1;
  nevek.push_back(nev);
  nevHasito.push_back(h);
  return static_cast<std::int32_t>(nevek.size() - 1);
}

void Motor::Lista(const Halmaz& h, std::vector<std::int32_t>& ki) {
  ki.clear();
  for (const Halmaz::Node* p = h.Elso(); p != nullptr; p = p->link_) ki.push_back(Nev(p->name_));
  std::sort(ki.begin(), ki.end());
}

std::int32_t Motor::Sorszam(const std::string& nev) const {
  return Keres(nev, Kever(std::hash<std::string_view>()(nev)));
}

bool Motor::SemabanVan(std::uint32_t s, std::int32_t a) const {
  const std::int32_t* eleje = semak.Elemek(s);
  return std::binary_search(eleje, eleje + semak.Hossz(s), a);
}

bool Motor::Tartalmazott(const std::vector<std::int32_t>& w) const {
  // Only the schemes of the name held by the fewest schemes can contain w.
  std::int32_t ritka = -1;
  std::size_t legkevesebb = 0;
  for (std::int32_t a : w) {
    const std::size_t db = nevSemaEleje[a + 1] - nevSemaEleje[a];
    if (db == 0) return false;
    if (ritka < 0 || db < legkevesebb) {
      ritka = a;
      legkevesebb = db;
    }
  }
  if (ritka < 0) return false;
  for (std::size_t i = nevSemaEleje[ritka]; i < nevSemaEleje[ritka + 1]; ++i) {
    const std::uint32_t s = nevSemai[i];
    if (semak.Hossz(s) < w.size()) continue;
    bool mindBenne = true;
    for (std::int32_t a : w) {
      if (a != ritka && !SemabanVan(s, a)) {
        mindBenne = false;
        break;
      }
    }
    if (mindBenne) return true;
  }
  return false;
}

template <typename Kesz>
void Motor::Lezar(const Szabalyok& sz, Kesz kesz) {
  const std::uint32_t kor = lezKor;
  // Returns true once every name sought has been reached.
  auto hozzaad = [&](std::int32_t b) {
    if (lezJel[b] == kor) return false;
    lezJel[b] = kor;
    sor.push_back(b);
    return kesz(b);
  };
  if (sz.uresBalu >= 0) {
    for (std::size_t i = sz.jobbEleje[sz.uresBalu]; i < sz.jobbEleje[sz.uresBalu + 1]; ++i) {
      if (hozzaad(sz.jobbTagok[i])) return;
    }
  }
  // `sor` is the queue of the closure: it grows while it is walked.
  for (std::size_t fej = 0; fej < sor.size();) {
    const std::int32_t a = sor[fej++];
    for (std::size_t j = sz.nevCsoportEleje[a]; j < sz.nevCsoportEleje[a + 1]; ++j) {
      const std::uint32_t g = sz.nevCsoportjai[j];
      if (szamlaloKor[g] != kor) {
        szamlaloKor[g] = kor;
        szamlalo[g] = static_cast<std::uint32_t>(balok.Hossz(g));
      }
      if (--szamlalo[g] != 0) continue;
      for (std::size_t i = sz.jobbEleje[g]; i < sz.jobbEleje[g + 1]; ++i) {
        if (hozzaad(sz.jobbTagok[i])) return;
      }
    }
  }
}

void Motor::UjLezaras() {
  if (++lezKor == 0) {
    std::fill(lezJel.begin(), lezJel.end(), 0);
    std::fill(szamlaloKor.begin(), szamlaloKor.end(), 0);
    lezKor = 1;
  }
  sor.clear();
  talalt.clear();
}

std::vector<std::int32_t> Motor::Lezaras(const std::vector<std::int32_t>& kezdo) {
  UjLezaras();
  for (std::int32_t a : kezdo) {
    if (a < 0 || static_cast<std::size_t>(a) >= n || lezJel[a] == lezKor) continue;
    lezJel[a] = lezKor;
    sor.push_back(a);
  }
  Lezar(mind, [](std::int32_t) { return false; });
  std::vector<std::int32_t> ki(sor);
  std::sort(ki.begin(), ki.end());
  return ki;
}

std::pair<const std::int32_t*, std::size_t> Motor::Vetit(std::uint32_t s,
                                                         const std::vector<std::int32_t>& t) {
  const std::size_t r = semak.Hossz(s);
  if (t.size() == r) return {semak.Elemek(s), r};  // nothing of R is missing
  if (vetTar.size() + vetKulcs.Tarolt() > kCacheKorlat) {
    vetKulcs.Urit();
    vetTar.clear();
    vetEleje.assign(1, 0);
  }
  kulcs.assign(1, static_cast<std::int32_t>(s));
  kulcs.insert(kulcs.end(), t.begin(), t.end());
  bool uj = false;
  const std::uint32_t k = vetKulcs.Felvesz(kulcs.data(), kulcs.size(), &uj);
  if (!uj) return {vetTar.data() + vetEleje[k], vetEleje[k + 1] - vetEleje[k]};
  ++szamolt;
  UjLezaras();
  std::size_t cel = semaElerheto[s];
  for (std::int32_t a : t) {
    lezJel[a] = lezKor;
    sor.push_back(a);
    talalt.push_back(a);
    cel += !jobbOldalon[a];
  }
  if (talalt.size() < cel) {
    Lezar(mind, [&](std::int32_t b) {
      if (!SemabanVan(s, b)) return false;
      talalt.push_back(b);
      return talalt.size() >= cel;
    });
  }
  std::sort(talalt.begin(), talalt.end());
  vetTar.insert(vetTar.end(), talalt.begin(), talalt.end());
  vetEleje.push_back(vetTar.size());
  return {vetTar.data() + vetEleje[k], talalt.size()};
}

bool Motor::Zteszt(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y) {
  if (y.empty()) return true;
  if (!uresLezartKesz) {
    // Every walk adds (∅)+ ∩ R for every scheme R; it is the same for each test.
    uresLezartKesz = true;
    if (mind.uresBalu >= 0) {
      for (std::int32_t a : Lezaras({})) {
        if (nevSemaEleje[a + 1] > nevSemaEleje[a]) uresLezart.push_back(a);
      }
    }
  }
  if (++zKor == 0) {
    std::fill(zJel.begin(), zJel.end(), 0);
    std::fill(yJel.begin(), yJel.end(), 0);
    std::fill(semaKor.begin(), semaKor.end(), 0);
    std::fill(sorban.begin(), sorban.end(), 0);
    zKor = 1;
  }
  const std::uint32_t kor = zKor;
  std::size_t hiany = 0;
  for (std::int32_t b : y) {
    if (yJel[b] == kor) continue;
    yJel[b] = kor;
    ++hiany;
  }
  varo.clear();
  auto betesz = [&](std::int32_t a) {
    if (zJel[a] == kor) return;
    zJel[a] = kor;
    if (yJel[a] == kor) --hiany;
    for (std::size_t i = nevSemaEleje[a]; i < nevSemaEleje[a + 1]; ++i) {
      const std::uint32_t s = nevSemai[i];
      if (semaKor[s] != kor) {
        semaKor[s] = kor;
        zReszei[s].clear();
      }
      zReszei[s].push_back(a);
      if (sorban[s] != kor) {
        sorban[s] = kor;
        varo.push_back(s);
      }
    }
  };
  for (std::int32_t a : x) betesz(a);
  for (std::int32_t a : uresLezart) betesz(a);
  std::vector<std::int32_t> t;
  for (std::size_t fej = 0; hiany > 0 && fej < varo.size(); ++fej) {
    const std::uint32_t s = varo[fej];
    t.assign(zReszei[s].begin(), zReszei[s].end());
    std::sort(t.begin(), t.end());
    const auto [eredmeny, db] = Vetit(s, t);
    // s stays marked as queued while its own names go in: (t+ ∩ R)+ ∩ R adds
    // nothing to t+ ∩ R.
    for (std::size_t i = 0; i < db; ++i) betesz(eredmeny[i]);
    sorban[s] = 0;
  }
  return hiany == 0;
}

bool Motor::Fuggosegorzo() {
  // A dependency whose names all lie in one scheme is preserved; the others are
  // tested per left side, for the union of the right sides still open.
  std::vector<std::pair<std::uint32_t, std::int32_t>> kell;
  std::vector<std::pair<std::uint32_t, std::int32_t>> benne;  // rules for `belso`
  std::vector<std::int32_t> w;
  for (std::size_t k = 0; k < fuggCsoport.size(); ++k) {
    const std::uint32_t g = fuggCsoport[k];
    const std::int32_t* x = balok.Elemek(g);
    const std::size_t xdb = balok.Hossz(g);
    w.assign(x, x + xdb);
    bool ujNev = false;
    for (std::size_t i = fuggJobbEleje[k]; i < fuggJobbEleje[k + 1]; ++i) {
      const std::int32_t b = jobbak[i];
      if (!std::binary_search(x, x + xdb, b)) {
        w.push_back(b);
        ujNev = true;
      }
    }
    if (!ujNev) continue;  // Y ⊆ X
    std::sort(w.begin(), w.end());
    const bool tartalmazott = Tartalmazott(w);
    for (std::int32_t b : w) {
      if (std::binary_search(x, x + xdb, b)) continue;
      if (tartalmazott) {
        benne.emplace_back(g, b);
      } else {
        kell.emplace_back(g, b);
      }
    }
  }
  if (kell.empty()) return true;
  std::sort(kell.begin(), kell.end());
  kell.erase(std::unique(kell.begin(), kell.end()), kell.end());
  Szabalyokba(benne, belso);
  std::vector<std::int32_t> x, y;
  for (std::size_t i = 0; i < kell.size();) {
    const std::uint32_t g = kell[i].first;
    y.clear();
    for (; i < kell.size() && kell[i].first == g; ++i) y.push_back(kell[i].second);
    x.assign(balok.Elemek(g), balok.Elemek(g) + balok.Hossz(g));
    // The closure under the dependencies inside schemes is a part of Z that
    // needs no projection; it often holds Y already, chains included.
    if (++celKor == 0) {
      std::fill(celJel.begin(), celJel.end(), 0);
      celKor = 1;
    }
    std::size_t hiany = 0;
    for (std::int32_t b : y) celJel[b] = celKor, ++hiany;
    UjLezaras();
    for (std::int32_t a : x) lezJel[a] = lezKor, sor.push_back(a);
    Lezar(belso, [&](std::int32_t b) { return celJel[b] == celKor && --hiany == 0; });
    if (hiany == 0) continue;
    x.assign(sor.begin(), sor.end());
    if (!Zteszt(x, y)) return false;
  }
  return true;
}

void Motor::Szabalyokba(std::vector<std::pair<std::uint32_t, std::int32_t>>& parok, Szabalyok& sz) {
  const std::size_t csoportok = balok.Meret();
  std::sort(parok.begin(), parok.end());
  parok.erase(std::unique(parok.begin(), parok.end()), parok.end());
  sz.jobbEleje.assign(csoportok + 1, 0);
  sz.jobbTagok.clear();
  sz.jobbTagok.reserve(parok.size());
  for (const auto& [g, b] : parok) {
    ++sz.jobbEleje[g + 1];
    sz.jobbTagok.push_back(b);
  }
  for (std::size_t g = 0; g < csoportok; ++g) sz.jobbEleje[g + 1] += sz.jobbEleje[g];
  Szukit(sz);
  NevIndex(sz);
}

bool Motor::Megorzott(const Halmaz& bal, const Halmaz& jobb) {
  std::vector<std::int32_t> x, y;
  for (const Halmaz::Node* p = bal.Elso(); p != nullptr; p = p->link_) {
    const std::int32_t a = Sorszam(p->name_);
    if (a >= 0) x.push_back(a);
  }
  // Names of Y outside X must be reached through schemes; an unknown one never is.
  for (const Halmaz::Node* p = jobb.Elso(); p != nullptr; p = p->link_) {
    if (bal.Eleme(p->name_)) continue;
    const std::int32_t b = Sorszam(p->name_);
    if (b < 0) return false;
    y.push_back(b);
  }
  return Zteszt(x, y);
}

std::vector<std::int32_t> Motor::Vetulet(std::size_t sema, std::vector<std::int32_t> kezdo) {
  const std::uint32_t s = semaSzama.at(sema);
  std::vector<std::int32_t> t;
  for (std::int32_t a : kezdo) {
    if (a >= 0 && static_cast<std::size_t>(a) < n && SemabanVan(s, a)) t.push_back(a);
  }
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end()), t.end());
  const auto [eredmeny, db] = Vetit(s, t);
  return std::vector<std::int32_t>(eredmeny, eredmeny + db);
}
