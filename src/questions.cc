#include "questions.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

bool Benne(Szelet<std::int32_t> rendezett, std::int32_t a) {
  return std::binary_search(rendezett.begin(), rendezett.end(), a);
}

// The class of every name, into `osztaly` (n names); returns the number of
// classes.
std::uint32_t Osztalyszamok(const Felbontas& f, const Szabalyok& sz,
                            std::vector<std::uint32_t>& osztaly) {
  const std::size_t n = sz.nevDb;
  osztaly.resize(n);
  // The graph of the dependencies with one-name left sides, and its strongly
  // connected parts: names of one part reach each other.
  const auto egyNevu = Szomszedsag<std::int32_t>::Epit(n, [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
      if (sz.bal.Db(g) != 1) continue;
      for (std::int32_t b : sz.jobb[g]) tesz(static_cast<std::size_t>(sz.bal[g][0]), b);
    }
  });
  if (egyNevu.Osszes() == 0) {
    // No name gives another alone (one scheme line and no dependencies, say):
    // every name is a class of its own, numbered as itself, with no search.
    for (std::uint32_t a = 0; a < n; ++a) osztaly[a] = a;
    return static_cast<std::uint32_t>(n);
  }
  const std::vector<std::uint32_t> resz = Komponensek(
      n, [&](std::uint32_t v) { return egyNevu.Db(v); },
      [&](std::uint32_t v, std::size_t i) { return egyNevu[v][i]; });
  // Names of one part that share a scheme are equivalent; union-find joins
  // them across schemes. The root of every set is its lowest name: a join
  // hangs the higher root under the lower one, and path halving only moves
  // a name closer to that root. The numbering below relies on it. The
  // union-find lives in `osztaly` until the names are numbered.
  std::vector<std::uint32_t>& szulo = osztaly;
  for (std::uint32_t a = 0; a < n; ++a) szulo[a] = a;
  auto gyoker = [&szulo](std::uint32_t a) {
    while (szulo[a] != a) a = szulo[a] = szulo[szulo[a]];
    return a;
  };
  std::vector<std::pair<std::uint32_t, std::int32_t>> parok;
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
    parok.clear();
    for (std::int32_t a : f.Sema(s)) {
      if (egyNevu.Db(static_cast<std::size_t>(a)) > 0) parok.emplace_back(resz[a], a);
    }
    std::sort(parok.begin(), parok.end());
    for (std::size_t i = 1; i < parok.size(); ++i) {
      if (parok[i].first != parok[i - 1].first) continue;
      const std::uint32_t x = gyoker(static_cast<std::uint32_t>(parok[i - 1].second));
      const std::uint32_t y = gyoker(static_cast<std::uint32_t>(parok[i].second));
      if (x != y) szulo[std::max(x, y)] = std::min(x, y);
    }
  }
  // Classes numbered in the order of their first name, in place: every link
  // (a join's, path halving's) goes from a name down to a lower one of its
  // set, so when a is not a root, its parent's slot already holds the class.
  std::uint32_t osztalyDb = 0;
  for (std::uint32_t a = 0; a < n; ++a) {
    const std::uint32_t p = szulo[a];
    osztaly[a] = p == a ? osztalyDb++ : osztaly[p];
  }
  return osztalyDb;
}

// The classes of names, and the rules over them.
void Osztalyoz(const Felbontas& f, Kerdesek& k) {
  const Szabalyok& sz = k.szabalyok;
  const std::size_t n = sz.nevDb;
  // The graph, its parts and the union-find go before the rules over classes.
  const std::uint32_t osztalyDb = Osztalyszamok(f, sz, k.osztaly);
  k.osztalyTagjai = Szomszedsag<std::int32_t>::Epit(osztalyDb, [&](auto tesz) {
    for (std::uint32_t a = 0; a < n; ++a) tesz(k.osztaly[a], static_cast<std::int32_t>(a));
  });
  // The rules over classes: left sides as sets of classes, right sides mapped
  // entry by entry so that positions stay the same.
  Szabalyok& osz = k.osztalySzabalyok;
  osz.nevDb = osztalyDb;
  std::vector<std::int32_t> bal;
  std::vector<std::int32_t> balok;
  balok.reserve(sz.bal.Osszes());
  std::vector<std::size_t> eleje(sz.bal.Meret() + 1, 0);
  for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
    bal.clear();
    for (std::int32_t a : sz.bal[g]) bal.push_back(static_cast<std::int32_t>(k.osztaly[a]));
    std::sort(bal.begin(), bal.end());
    bal.erase(std::unique(bal.begin(), bal.end()), bal.end());
    balok.insert(balok.end(), bal.begin(), bal.end());
    eleje[g + 1] = balok.size();
  }
  osz.bal = Szomszedsag<std::int32_t>::Epit(sz.bal.Meret(), [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
      for (std::size_t i = eleje[g]; i < eleje[g + 1]; ++i) tesz(g, balok[i]);
    }
  });
  osz.jobb = Szomszedsag<std::int32_t>::Epit(sz.jobb.Meret(), [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.jobb.Meret(); ++g) {
      for (std::int32_t b : sz.jobb[g]) tesz(g, static_cast<std::int32_t>(k.osztaly[b]));
    }
  });
}

}  // namespace

Kerdesek Kerdez(const Felbontas& f) {
  Kerdesek k;
  const std::size_t fuggDb = f.FuggosegDb();
  std::vector<std::uint32_t> halmazCsoportja(f.HalmazDb(), 0);  // + 1; 0: none yet
  std::vector<std::uint32_t> csoportFuggje;  // group -> a dependency with that left side
  k.fuggCsoportja.resize(fuggDb);
  for (std::uint32_t d = 0; d < fuggDb; ++d) {
    std::uint32_t& cs = halmazCsoportja[f.BalHalmaz(d)];
    if (cs == 0) {
      csoportFuggje.push_back(d);
      cs = static_cast<std::uint32_t>(csoportFuggje.size());
    }
    k.fuggCsoportja[d] = cs - 1;
  }
  std::vector<std::uint32_t>().swap(halmazCsoportja);
  const std::size_t csoportDb = csoportFuggje.size();
  k.szabalyok.nevDb = f.Nevek().Meret();
  k.szabalyok.bal = Szomszedsag<std::int32_t>::Epit(csoportDb, [&](auto tesz) {
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      for (std::int32_t a : f.Bal(csoportFuggje[g])) tesz(g, a);
    }
  });
  // The questions: per group, the right-side names outside the left side, of
  // all its dependencies, each once. (The raw lists go before the final ones
  // are built: this is the peak of inputs of many small dependencies.)
  std::vector<std::int32_t> tagok;
  std::vector<std::size_t> eleje(csoportDb + 1, 0);
  {
    const auto nyers = Szomszedsag<std::int32_t>::Epit(csoportDb, [&](auto tesz) {
      for (std::uint32_t d = 0; d < fuggDb; ++d) {
        const Szelet<std::int32_t> bal = f.Bal(d);
        const Szelet<std::int32_t> jobb = f.Jobb(d);
        if (bal.empty() || jobb.empty()) {
          throw std::invalid_argument("Kerdez: a dependency with an empty side");
        }
        for (std::int32_t b : jobb) {
          if (!Benne(bal, b)) tesz(k.fuggCsoportja[d], b);
        }
      }
    });
    tagok.reserve(nyers.Osszes());
    std::vector<std::int32_t> egy;
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      egy.assign(nyers[g].begin(), nyers[g].end());
      std::sort(egy.begin(), egy.end());
      egy.erase(std::unique(egy.begin(), egy.end()), egy.end());
      tagok.insert(tagok.end(), egy.begin(), egy.end());
      eleje[g + 1] = tagok.size();
    }
  }
  k.szabalyok.jobb = Szomszedsag<std::int32_t>::Epit(csoportDb, [&](auto tesz) {
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      for (std::size_t i = eleje[g]; i < eleje[g + 1]; ++i) tesz(g, tagok[i]);
    }
  });
  Osztalyoz(f, k);
  return k;
}

Sematerkep Terkepez(const Felbontas& f, const Szabalyok& sz) {
  Sematerkep t;
  const std::size_t n = sz.nevDb;
  const std::size_t semaDb = f.SemaDb();
  for (std::uint32_t s = 0; s < semaDb; ++s) {
    if (f.Sema(s).empty()) throw std::invalid_argument("Terkepez: a scheme without names");
  }
  t.nevSemai = Szomszedsag<std::uint32_t>::Epit(n, [&](auto tesz) {
    for (std::uint32_t s = 0; s < semaDb; ++s) {
      for (std::int32_t a : f.Sema(s)) tesz(static_cast<std::size_t>(a), s);
    }
  });
  t.balon.assign(n, false);
  t.jobbon.assign(n, false);
  for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
    if (sz.jobb[g].empty()) continue;  // gives nothing, starts nothing
    for (std::int32_t a : sz.bal[g]) t.balon[static_cast<std::size_t>(a)] = true;
  }
  for (std::size_t i = 0; i < sz.jobb.Osszes(); ++i) {
    t.jobbon[static_cast<std::size_t>(sz.jobb.Tag(i))] = true;
  }
  t.semaJobbDb.assign(semaDb, 0);
  for (std::uint32_t s = 0; s < semaDb; ++s) {
    for (std::int32_t a : f.Sema(s)) t.semaJobbDb[s] += t.jobbon[static_cast<std::size_t>(a)];
  }
  return t;
}

std::vector<std::uint32_t> Sorrend(const Kerdesek& k, Reszek& reszek) {
  // The strongly connected parts of the graph of classes (0..c-1) and groups
  // (c..): class -> the groups whose left side holds it, group -> the classes
  // of its question names. Parts come sinks first.
  const Szabalyok& osz = k.osztalySzabalyok;
  const std::size_t c = osz.nevDb;
  const std::size_t csoportDb = k.szabalyok.bal.Meret();  // not the rules learnt since
  if (csoportDb == 0) {
    // No edges: the search would number every class as itself.
    reszek.csoport.clear();
    reszek.osztaly.resize(c);
    for (std::uint32_t a = 0; a < c; ++a) reszek.osztaly[a] = a;
    return {};
  }
  // The parts of the last order go first: they are not needed beside the
  // search's.
  std::vector<std::uint32_t>().swap(reszek.osztaly);
  std::vector<std::uint32_t>().swap(reszek.csoport);
  std::vector<std::uint32_t> resz;
  {
    const auto osztalyCsoportjai = Szomszedsag<std::uint32_t>::Epit(c, [&](auto tesz) {
      for (std::uint32_t g = 0; g < csoportDb; ++g) {
        if (osz.jobb[g].empty()) continue;
        for (std::int32_t a : osz.bal[g]) tesz(static_cast<std::size_t>(a), g);
      }
    });
    resz = Komponensek(
        c + csoportDb,
        [&](std::uint32_t v) { return v < c ? osztalyCsoportjai.Db(v) : osz.jobb.Db(v - c); },
        [&](std::uint32_t v, std::size_t i) -> std::uint32_t {
          if (v < c) return static_cast<std::uint32_t>(c + osztalyCsoportjai[v][i]);
          return static_cast<std::uint32_t>(osz.jobb[v - c][i]);
        });
  }  // the graph goes before the order is built
  // The classes' parts keep the search's array, the groups' tail cut off it
  // once copied out.
  reszek.csoport.assign(resz.begin() + static_cast<std::ptrdiff_t>(c), resz.end());
  resz.resize(c);
  // The classes' parts are kept through the tests: a tail of many groups is
  // given back (a copy, made with the graph gone), a short one costs less
  // kept than copied.
  if (csoportDb > c / 16) resz.shrink_to_fit();
  reszek.osztaly = std::move(resz);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> parok;
  parok.reserve(csoportDb);
  for (std::uint32_t g = 0; g < csoportDb; ++g) parok.emplace_back(reszek.csoport[g], g);
  std::sort(parok.begin(), parok.end());
  std::vector<std::uint32_t> sorrend;
  sorrend.reserve(csoportDb);
  for (const auto& par : parok) sorrend.push_back(par.second);
  return sorrend;
}
