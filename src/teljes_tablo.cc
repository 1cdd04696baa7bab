#include "teljes_tablo.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "testing.h"

namespace {

// A union-find over the cells of one column, cell r being row r's; the flag
// marks the distinguished class.
struct Oszlop {
  std::vector<std::size_t> szulo;
  std::vector<bool> kit;
  std::size_t Gyoker(std::size_t x) {
    while (szulo[x] != x) x = szulo[x];
    return x;
  }
  bool Egyesit(std::size_t x, std::size_t y) {
    x = Gyoker(x);
    y = Gyoker(y);
    if (x == y) return false;
    szulo[x] = y;
    kit[y] = kit[y] || kit[x];
    return true;
  }
};

bool Benne(Szelet<std::int32_t> h, std::int32_t a) {
  return std::find(h.begin(), h.end(), a) != h.end();
}

}  // namespace

TeljesEredmeny TeljesHajsza(const Felbontas& f) {
  const std::size_t n = f.Nevek().Meret();
  const std::size_t sorDb = f.SemaDb();
  std::vector<Oszlop> oszlopok(n);
  for (std::size_t a = 0; a < n; ++a) {
    oszlopok[a].szulo.resize(sorDb);
    oszlopok[a].kit.assign(sorDb, false);
    for (std::size_t r = 0; r < sorDb; ++r) oszlopok[a].szulo[r] = r;
    // The rows whose scheme holds a share its distinguished symbol.
    std::size_t elso = sorDb;
    for (std::size_t r = 0; r < sorDb; ++r) {
      if (!Benne(f.Sema(static_cast<std::uint32_t>(r)), static_cast<std::int32_t>(a))) continue;
      oszlopok[a].kit[r] = true;
      if (elso == sorDb) elso = r;
      oszlopok[a].Egyesit(r, elso);
    }
  }
  for (bool valtozott = true; valtozott;) {
    valtozott = false;
    for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
      for (std::size_t i = 0; i < sorDb; ++i) {
        for (std::size_t j = i + 1; j < sorDb; ++j) {
          bool egyezik = true;
          for (const std::int32_t x : f.Bal(d)) {
            Oszlop& o = oszlopok[static_cast<std::size_t>(x)];
            egyezik = egyezik && o.Gyoker(i) == o.Gyoker(j);
          }
          if (!egyezik) continue;
          for (const std::int32_t y : f.Jobb(d)) {
            valtozott = oszlopok[static_cast<std::size_t>(y)].Egyesit(i, j) || valtozott;
          }
        }
      }
    }
  }
  TeljesEredmeny e;
  e.tabla.assign(sorDb, std::vector<std::int32_t>(n, -1));
  for (std::size_t a = 0; a < n; ++a) {
    Oszlop& o = oszlopok[a];
    std::map<std::size_t, std::int32_t> szam;
    std::vector<std::size_t> db(sorDb, 0);
    for (std::size_t r = 0; r < sorDb; ++r) ++db[o.Gyoker(r)];
    for (std::size_t r = 0; r < sorDb; ++r) {
      const std::size_t gy = o.Gyoker(r);
      if (o.kit[gy]) {
        e.tabla[r][a] = 0;
      } else if (db[gy] > 1) {
        e.tabla[r][a] = szam.emplace(gy, static_cast<std::int32_t>(szam.size()) + 1).first->second;
      }
    }
  }
  for (const auto& sor : e.tabla) {
    if (std::all_of(sor.begin(), sor.end(), [](std::int32_t v) { return v == 0; })) {
      e.vesztesegmentes = true;
    }
  }
  return e;
}

bool Kielegiti(const Relacio& r, const Felbontas& f) {
  auto egyenlo = [&r](std::size_t i, std::size_t j, std::int32_t a) {
    const std::int32_t u = r[i][static_cast<std::size_t>(a)];
    return u != -1 && u == r[j][static_cast<std::size_t>(a)];
  };
  for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      for (std::size_t j = i + 1; j < r.size(); ++j) {
        bool bal = true;
        for (const std::int32_t x : f.Bal(d)) bal = bal && egyenlo(i, j, x);
        if (!bal) continue;
        for (const std::int32_t y : f.Jobb(d)) {
          if (!egyenlo(i, j, y)) return false;
        }
      }
    }
  }
  return true;
}

std::vector<std::int32_t> Lezartja(const Felbontas& f, std::vector<std::int32_t> x) {
  std::sort(x.begin(), x.end());
  x.erase(std::unique(x.begin(), x.end()), x.end());
  for (bool nott = true; nott;) {
    nott = false;
    for (std::uint32_t d = 0; d < f.FuggosegDb(); ++d) {
      if (!std::includes(x.begin(), x.end(), f.Bal(d).begin(), f.Bal(d).end())) continue;
      for (const std::int32_t y : f.Jobb(d)) {
        if (std::binary_search(x.begin(), x.end(), y)) continue;
        x.insert(std::upper_bound(x.begin(), x.end(), y), y);
        nott = true;
      }
    }
  }
  return x;
}

std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>> Vetulet(
    const Felbontas& f, std::uint32_t s) {
  const Szelet<std::int32_t> sema = f.Sema(s);
  if (sema.size() > 16) throw std::length_error("Vetulet: scheme too large");
  std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>> v;
  for (std::uint32_t m = 0; m < (1u << sema.size()); ++m) {
    std::vector<std::int32_t> bal;
    for (std::size_t i = 0; i < sema.size(); ++i) {
      if ((m >> i) & 1) bal.push_back(sema[i]);
    }
    std::vector<std::int32_t> jobb;
    for (const std::int32_t a : Lezartja(f, bal)) {
      if (Benne(sema, a)) jobb.push_back(a);
    }
    v.emplace_back(std::move(bal), std::move(jobb));
  }
  return v;
}

std::vector<std::string> VeletlenFelbontas(std::mt19937& gen, int nevDb, int semaDb, int fuggDb) {
  auto lista = [&](int db) {
    std::string s;
    for (int i = 0; i < db; ++i) {
      s += (i > 0 ? "," : "") + std::string(1, static_cast<char>('A' + Alatt(gen, nevDb)));
    }
    return s;
  };
  std::vector<std::string> sorok;
  for (int i = Alatt(gen, semaDb + 1); i > 0; --i) sorok.push_back(lista(1 + Alatt(gen, 3)));
  for (int a = 0; a < nevDb; ++a) {
    if (Alatt(gen, 20) == 0) continue;
    // Now and then with the empty name (a trailing comma).
    const std::string masik = Alatt(gen, 4) == 0 ? "," : lista(Alatt(gen, 2));
    sorok.push_back(std::string(1, static_cast<char>('A' + a)) +
                    (masik.empty() || masik == "," ? masik : "," + masik));
  }
  for (int i = Alatt(gen, fuggDb + 1); i > 0; --i) {
    const int bal = Alatt(gen, 25) == 0 ? 0 : 1 + Alatt(gen, 2);
    sorok.push_back(lista(bal) + "->" + lista(1 + Alatt(gen, 2)));
  }
  return sorok;
}
