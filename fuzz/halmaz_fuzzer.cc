// Drives Halmaz through a sequence of operations decoded from the input bytes
// and checks every set after every step against std::set<std::string> and
// against the list's own invariants (strict byte order, the count, `last`).
//
// Four sets are in play; each step is an operation byte followed by an operand
// byte (which sets take part) and, for the operations that need one, a name
// byte. The names come from a small pool, so that operations meet the same
// names often, and the pool holds the corners of the name order: the empty
// name, the zero byte, prefixes, bytes above 0x7F.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "halmaz.h"

namespace {

const std::string kNevek[16] = {"",
                                std::string(1, '\0'),
                                std::string(2, '\0'),
                                "A",
                                "A ",
                                "AB",
                                "B",
                                "a",
                                "->",
                                "\x7F",
                                "\x80",
                                "\xFF",
                                ",",
                                "Z",
                                "\xFF\xFF",
                                "b"};

using Modell = std::set<std::string>;

void Ellenoriz(bool feltetel) {
  if (!feltetel) std::abort();
}

// The set holds exactly the names of the model, in order, with a right count
// and `last` pointing at the list's last node.
void Egyezik(const Halmaz& h, const Modell& m) {
  std::size_t db = 0;
  const Halmaz::Node* elozo = nullptr;
  auto it = m.begin();
  for (const Halmaz::Node* n = h.Elso(); n != nullptr; n = n->link_) {
    Ellenoriz(it != m.end() && *it == n->name_);
    if (elozo != nullptr) Ellenoriz(elozo->name_ < n->name_);
    elozo = n;
    ++it;
    ++db;
  }
  Ellenoriz(it == m.end());
  Ellenoriz(db == h.Darab());
  Ellenoriz(h.Ures() == (db == 0));
  Ellenoriz(h.Utolso() == elozo);
}

// What is left in a set after it was moved from: any valid set.
Modell Tartalom(const Halmaz& h) {
  Modell m;
  for (const Halmaz::Node* n = h.Elso(); n != nullptr; n = n->link_) m.insert(n->name_);
  Egyezik(h, m);
  return m;
}

class Olvaso {
 public:
  Olvaso(const std::uint8_t* adat, std::size_t meret) : adat(adat), meret(meret) {}
  bool Van() const { return hely < meret; }
  std::uint8_t Bajt() { return hely < meret ? adat[hely++] : 0; }

 private:
  const std::uint8_t* adat;
  std::size_t meret;
  std::size_t hely = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* adat, std::size_t meret) {
  Halmaz h[4];
  Modell m[4];
  Olvaso be(adat, meret);
  while (be.Van()) {
    const unsigned muvelet = be.Bajt() % 14;
    const unsigned operandus = be.Bajt();
    const unsigned i = operandus & 3, j = (operandus >> 2) & 3, k = (operandus >> 4) & 3;
    switch (muvelet) {
      case 0: {
        const std::string& nev = kNevek[be.Bajt() % 16];
        h[i].Betesz(nev);
        m[i].insert(nev);
        break;
      }
      case 1: {
        const std::string& nev = kNevek[be.Bajt() % 16];
        h[i].Kivesz(nev);
        m[i].erase(nev);
        break;
      }
      case 2: {
        const std::string& nev = kNevek[be.Bajt() % 16];
        Ellenoriz(h[i].Eleme(nev) == (m[i].count(nev) == 1));
        break;
      }
      case 3:
        h[i].Urit();
        m[i].clear();
        break;
      case 4:
      case 5:
      case 6: {
        Modell eredmeny;
        auto cel = std::inserter(eredmeny, eredmeny.end());
        if (muvelet == 4) {
          std::set_union(m[i].begin(), m[i].end(), m[j].begin(), m[j].end(), cel);
          h[k] = h[i] + h[j];
        } else if (muvelet == 5) {
          std::set_difference(m[i].begin(), m[i].end(), m[j].begin(), m[j].end(), cel);
          h[k] = h[i] - h[j];
        } else {
          std::set_intersection(m[i].begin(), m[i].end(), m[j].begin(), m[j].end(), cel);
          h[k] = h[i] * h[j];
        }
        m[k] = std::move(eredmeny);
        break;
      }
      case 7:
        Ellenoriz((h[i] < h[j]) ==
                  std::includes(m[j].begin(), m[j].end(), m[i].begin(), m[i].end()));
        break;
      case 8:
        Ellenoriz((h[i] == h[j]) == (m[i] == m[j]));
        break;
      case 9: {  // copy construction, then the copy moved into place
        Halmaz masolat(h[i]);
        Egyezik(masolat, m[i]);
        h[k] = std::move(masolat);
        m[k] = m[i];
        Tartalom(masolat);  // NOLINT(bugprone-use-after-move): moved-from stays valid
        break;
      }
      case 10:  // copy assignment, self-assignment when k == i
        h[k] = h[i];
        m[k] = m[i];
        break;
      case 11: {  // move assignment; a self-move must keep the set
        Halmaz& forras = h[i];
        h[k] = std::move(forras);
        m[k] = m[i];
        if (k != i) m[i] = Tartalom(h[i]);
        break;
      }
      case 12: {  // move construction, then a copy back
        Halmaz uj(std::move(h[i]));
        Egyezik(uj, m[i]);
        const Modell regi = m[i];
        m[i] = Tartalom(h[i]);
        h[k] = uj;
        m[k] = regi;
        break;
      }
      case 13: {  // a set from a list of up to 7 names, repeats allowed
        std::vector<std::string> lista;
        for (unsigned db = operandus >> 5; db > 0; --db) lista.push_back(kNevek[be.Bajt() % 16]);
        m[k] = Modell(lista.begin(), lista.end());
        h[k] = Halmaz::Listabol(std::move(lista));
        break;
      }
    }
    for (int s = 0; s < 4; ++s) Egyezik(h[s], m[s]);
  }
  return 0;
}
