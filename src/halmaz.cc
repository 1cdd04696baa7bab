#include "halmaz.h"

#include <algorithm>
#include <utility>

Halmaz::Halmaz(const Halmaz& masik) {
  for (const Node* n = masik.first; n != nullptr; n = n->link) Hozzafuz(n->name);
}

Halmaz::Halmaz(Halmaz&& masik) noexcept : first(masik.first), last(masik.last), count(masik.count) {
  masik.first = masik.last = nullptr;
  masik.count = 0;
}

// A loop, not a recursion: a set of a million names must not need a million
// stack frames to be released.
Halmaz::~Halmaz() { Urit(); }

Halmaz& Halmaz::operator=(const Halmaz& masik) {
  if (this != &masik) {
    Halmaz masolat(masik);  // built aside, so a failed copy leaves the target as it was
    *this = std::move(masolat);
  }
  return *this;
}

Halmaz& Halmaz::operator=(Halmaz&& masik) noexcept {
  if (this != &masik) {
    Urit();
    std::swap(first, masik.first);
    std::swap(last, masik.last);
    std::swap(count, masik.count);
  }
  return *this;
}

Halmaz Halmaz::Listabol(std::vector<std::string> nevek) {
  std::sort(nevek.begin(), nevek.end());
  Halmaz h;
  for (std::string& nev : nevek) {
    if (h.last == nullptr || h.last->name < nev) h.Hozzafuz(std::move(nev));
  }
  return h;
}

bool Halmaz::operator<(const Halmaz& masik) const {
  if (count > masik.count) return false;
  const Node* b = masik.first;
  for (const Node* a = first; a != nullptr; a = a->link) {
    while (b != nullptr && b->name < a->name) b = b->link;
    if (b == nullptr || b->name != a->name) return false;
    b = b->link;
  }
  return true;
}

bool Halmaz::operator==(const Halmaz& masik) const { return count == masik.count && *this < masik; }

void Halmaz::Urit() {
  Node* n = first;
  while (n != nullptr) {
    Node* kovetkezo = n->link;
    delete n;
    n = kovetkezo;
  }
  first = last = nullptr;
  count = 0;
}

bool Halmaz::Eleme(const std::string& nev) const {
  if (last == nullptr || last->name < nev) return false;
  const Node* n = first;
  while (n->name < nev) n = n->link;  // stops at `last` at the latest
  return n->name == nev;
}

void Halmaz::Hozzafuz(std::string nev) {
  Node* uj = new Node(std::move(nev), nullptr);
  if (last == nullptr) {
    first = uj;
  } else {
    last->link = uj;
  }
  last = uj;
  ++count;
}

void Halmaz::Betesz(std::string nev) {
  if (last == nullptr || last->name < nev) {
    Hozzafuz(std::move(nev));
    return;
  }
  Node** hely = &first;
  while ((*hely)->name < nev) hely = &(*hely)->link;  // a greater or equal name exists
  if ((*hely)->name == nev) return;
  *hely = new Node(std::move(nev), *hely);
  ++count;
}

void Halmaz::Kivesz(const std::string& nev) {
  Node** hely = &first;
  Node* elozo = nullptr;
  while (*hely != nullptr && (*hely)->name < nev) {
    elozo = *hely;
    hely = &(*hely)->link;
  }
  Node* n = *hely;
  if (n == nullptr || n->name != nev) return;
  *hely = n->link;
  if (n == last) last = elozo;
  delete n;
  --count;
}

Halmaz operator+(const Halmaz& a, const Halmaz& b) {
  Halmaz eredmeny;
  const Halmaz::Node* x = a.Elso();
  const Halmaz::Node* y = b.Elso();
  while (x != nullptr || y != nullptr) {
    if (y == nullptr || (x != nullptr && x->name < y->name)) {
      eredmeny.Betesz(x->name);
      x = x->link;
    } else {
      if (x != nullptr && x->name == y->name) x = x->link;
      eredmeny.Betesz(y->name);
      y = y->link;
    }
  }
  return eredmeny;
}

Halmaz operator-(const Halmaz& a, const Halmaz& b) {
  Halmaz eredmeny;
  const Halmaz::Node* y = b.Elso();
  for (const Halmaz::Node* x = a.Elso(); x != nullptr; x = x->link) {
    while (y != nullptr && y->name < x->name) y = y->link;
    if (y == nullptr || y->name != x->name) eredmeny.Betesz(x->name);
  }
  return eredmeny;
}

Halmaz operator*(const Halmaz& a, const Halmaz& b) {
  Halmaz eredmeny;
  const Halmaz::Node* y = b.Elso();
  for (const Halmaz::Node* x = a.Elso(); x != nullptr; x = x->link) {
    while (y != nullptr && y->name < x->name) y = y->link;
    if (y != nullptr && y->name == x->name) eredmeny.Betesz(x->name);
  }
  return eredmeny;
}
