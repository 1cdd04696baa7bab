#include "testing.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

#include "containment.h"
#include "decomposition.h"
#include "engine.h"
#include "teljes_tablo.h"

std::string Fuz(std::initializer_list<std::string_view> darabok) {
  std::string s;
  for (std::string_view d : darabok) s += d;
  return s;
}

std::uint64_t SipHashBajtonkent(const unsigned char* adat, std::size_t db, std::uint64_t k0,
                                std::uint64_t k1, int c, int d) {
  std::uint64_t v[4] = {k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL,
                        k0 ^ 0x6c7967656e657261ULL, k1 ^ 0x7465646279746573ULL};
  const auto forgat = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
  const auto kor = [&] {
    v[0] += v[1];
    v[1] = forgat(v[1], 13) ^ v[0];
    v[0] = forgat(v[0], 32);
    v[2] += v[3];
    v[3] = forgat(v[3], 16) ^ v[2];
    v[0] += v[3];
    v[3] = forgat(v[3], 21) ^ v[0];
    v[2] += v[1];
    v[1] = forgat(v[1], 17) ^ v[2];
    v[2] = forgat(v[2], 32);
  };
  // Every 8 bytes a word, least significant byte first; the last word holds
  // the rest and, in its top byte, the length.
  for (std::size_t eleje = 0; eleje <= db; eleje += 8) {
    std::uint64_t m = 0;
    const bool utolso = db - eleje < 8;
    for (std::size_t i = eleje; i < db && i < eleje + 8; ++i) {
      m |= std::uint64_t{adat[i]} << (8 * (i - eleje));
    }
    if (utolso) m |= std::uint64_t{db & 0xff} << 56;
    v[3] ^= m;
    for (int r = 0; r < c; ++r) kor();
    v[0] ^= m;
    if (utolso) break;
  }
  v[2] ^= 0xff;
  for (int r = 0; r < d; ++r) kor();
  return v[0] ^ v[1] ^ v[2] ^ v[3];
}

Listak Beolvas(const std::vector<std::string>& sorok) {
  Listak listak;
  for (const std::string& sor : sorok) Besorol(sor, listak);
  return listak;
}

bool Megorzott(const Halmaz& bal, const Halmaz& jobb, const std::vector<Halmaz>& semak,
               const std::vector<Halmaz>& fuggosegek) {
  const Felbontas f = Listakbol(semak, fuggosegek);
  std::vector<std::int32_t> x;
  for (const Halmaz::Node* p = bal.Elso(); p != nullptr; p = p->link_) {
    const std::int32_t a = f.Nevek().Keres(p->name_);
    if (a >= 0) x.push_back(a);  // a name nothing else mentions starts nothing
  }
  std::sort(x.begin(), x.end());
  Motor motor(f);
  const std::vector<std::int32_t> z = motor.Zhalmaz(Szelet<std::int32_t>(x.data(), x.size()));
  for (const Halmaz::Node* p = jobb.Elso(); p != nullptr; p = p->link_) {
    if (bal.Eleme(p->name_)) continue;
    const std::int32_t b = f.Nevek().Keres(p->name_);
    if (b < 0 || !std::binary_search(z.begin(), z.end(), b)) return false;
  }
  return true;
}

std::vector<bool> Lezart(const Felbontas& f, const std::vector<bool>& z) {
  std::vector<std::int32_t> x;
  for (std::size_t a = 0; a < z.size(); ++a) {
    if (z[a]) x.push_back(static_cast<std::int32_t>(a));
  }
  std::vector<bool> lezart = z;
  for (const std::int32_t a : Lezartja(f, x)) lezart[static_cast<std::size_t>(a)] = true;
  return lezart;
}

std::vector<bool> SzabalyokkalLassan(const Szabalyok& sz, std::vector<bool> z,
                                     const std::function<bool(std::size_t)>& szabad) {
  for (bool nott = true; nott;) {
    nott = false;
    for (std::size_t g = 0; g < sz.bal.Meret(); ++g) {
      bool mind = true;
      for (std::int32_t a : sz.bal[g]) mind = mind && z[static_cast<std::size_t>(a)];
      for (std::size_t i = 0; mind && i < sz.jobb.Db(g); ++i) {
        const auto b = static_cast<std::size_t>(sz.jobb[g][i]);
        if (z[b] || (szabad && !szabad(sz.jobb.Eleje(g) + i))) continue;
        z[b] = true;
        nott = true;
      }
    }
  }
  return z;
}

std::vector<bool> SemabanLezart(const Kikerdezett& be, const std::vector<std::int32_t>& x) {
  const Szabalyok& sz = be.k.szabalyok;
  std::vector<bool> z(sz.nevDb, false);
  for (std::int32_t a : x) z[static_cast<std::size_t>(a)] = true;
  return SzabalyokkalLassan(sz, std::move(z),
                            [&](std::size_t poz) { return be.sors[poz] == Sors::Semaban; });
}

std::vector<std::string> VeletlenSorok(std::mt19937& gen, int nevDb, const VeletlenAlak& alak) {
  auto lista = [&](int db) {
    std::string s = alak.elotag + std::to_string(gen() % nevDb);
    for (int i = 1; i < db; ++i) s += "," + (alak.elotag + std::to_string(gen() % nevDb));
    return s;
  };
  std::vector<std::string> sorok;
  for (int i = static_cast<int>(gen() % alak.semak); i >= 0; --i) {
    sorok.push_back(lista(2 + static_cast<int>(gen() % alak.semaNevek)));
  }
  for (int i = static_cast<int>(gen() % alak.fuggosegek); i >= 0; --i) {
    sorok.push_back(lista(1 + static_cast<int>(gen() % alak.oldalNevek)) + "->" +
                    lista(1 + static_cast<int>(gen() % alak.oldalNevek)));
  }
  return sorok;
}

MotorBeallitas Szuk() {
  MotorBeallitas b;
  b.vetuletTar = 16;
  b.utolsoKor = 5;
  b.alapMin = 1;
  b.felretevesKuszob = 2;
  b.allomasTar = 64;
  b.allomasMin = 1;
  b.vetitesLepes = 1;
  b.allomasKerdes = 2;
  b.varolistaTartalek = 0;
  return b;
}

void Kikerdez(const std::vector<std::string>& sorok, bool tartalmaz, Kikerdezett& be) {
  for (const std::string& sor : sorok) be.f.Hozzaad(sor);
  be.k = Kerdez(be.f);
  be.t = Terkepez(be.f, be.k.szabalyok);
  be.sors.assign(be.k.szabalyok.jobb.Osszes(), Sors::Nyitott);
  be.tanu.assign(be.k.szabalyok.jobb.Osszes(), 0);
  if (tartalmaz) Tartalmazas(be.f, be.k, be.t, UINT32_MAX, be.sors, be.tanu);
}

namespace {

struct Tarjan {
  const std::vector<std::vector<std::uint32_t>>& el;
  std::vector<std::uint32_t> sorszam, mely, komponens;
  std::vector<bool> veremben;
  std::vector<std::uint32_t> verem;
  std::uint32_t kovetkezo = 0, komponensDb = 0;

  void Bejar(std::uint32_t v) {
    sorszam[v] = mely[v] = ++kovetkezo;
    verem.push_back(v);
    veremben[v] = true;
    for (std::uint32_t w : el[v]) {
      if (sorszam[w] == 0) {
        Bejar(w);
        mely[v] = std::min(mely[v], mely[w]);
      } else if (veremben[w]) {
        mely[v] = std::min(mely[v], sorszam[w]);
      }
    }
    if (mely[v] != sorszam[v]) return;
    std::uint32_t w;
    do {
      w = verem.back();
      verem.pop_back();
      veremben[w] = false;
      komponens[w] = komponensDb;
    } while (w != v);
    ++komponensDb;
  }
};

}  // namespace

std::vector<std::vector<bool>> ElerLassan(const std::vector<std::vector<std::uint32_t>>& el) {
  const std::size_t n = el.size();
  std::vector<std::vector<bool>> eler(n, std::vector<bool>(n, false));
  for (std::size_t a = 0; a < n; ++a) {
    std::vector<std::uint32_t> sor{static_cast<std::uint32_t>(a)};
    eler[a][a] = true;
    for (std::size_t fej = 0; fej < sor.size(); ++fej) {
      for (std::uint32_t b : el[sor[fej]]) {
        if (!eler[a][b]) {
          eler[a][b] = true;
          sor.push_back(b);
        }
      }
    }
  }
  return eler;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> FutamokLassan(
    const std::vector<bool>& jelolt) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> futamok;
  for (std::uint32_t p = 0; p < jelolt.size(); ++p) {
    if (!jelolt[p]) continue;
    if (p > 0 && jelolt[p - 1]) {
      futamok.back().second = p;
    } else {
      futamok.emplace_back(p, p);
    }
  }
  return futamok;
}

std::vector<std::uint32_t> KomponensekRekurzivan(
    const std::vector<std::vector<std::uint32_t>>& el) {
  const std::size_t n = el.size();
  Tarjan t{el,
           std::vector<std::uint32_t>(n, 0),
           std::vector<std::uint32_t>(n, 0),
           std::vector<std::uint32_t>(n, 0),
           std::vector<bool>(n, false),
           {}};
  for (std::uint32_t v = 0; v < n; ++v) {
    if (t.sorszam[v] == 0) t.Bejar(v);
  }
  return t.komponens;
}

IdeiglenesMappa::IdeiglenesMappa(const std::string& nev)
    : ut_(std::filesystem::temp_directory_path() / nev) {
  std::filesystem::remove_all(ut_);
  std::filesystem::create_directories(ut_);
}

IdeiglenesMappa::~IdeiglenesMappa() {
  std::error_code hiba;  // a destructor throws nothing
  std::filesystem::remove_all(ut_, hiba);
}

std::string FajlTartalma(const std::filesystem::path& ut) {
  std::ifstream be(ut, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(be), {});
}

std::string Nevei(const Felbontas& f, Szelet<std::int32_t> szamok) {
  std::string s;
  for (std::int32_t a : szamok) s += (s.empty() ? "" : ",") + std::string(f.Nevek()[a]);
  return s;
}

std::string Lepesei(const Felbontas& f, bool van, const Lepessor& sor) {
  if (!van) return "-";
  std::string s;
  for (std::size_t i = 0; i < sor.Db(); ++i) {
    s += (s.empty() ? "" : " ") + std::to_string(sor.Sema(i)) + ":" + Nevei(f, sor.Ebbol(i)) + ">" +
         Nevei(f, sor.Ad(i));
  }
  return s;
}
