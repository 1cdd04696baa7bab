/*
 * Builds, edits and combines sets of names held as ascending singly linked lists. Copying,
 * Listabol and Betesz share Hozzafuz for adding at the end, and the three operators reach it
 * through Betesz, since their merges yield names in ascending order. The walks rely on a strict
 * order without repeats, on last_ being the final node (null when empty) and on count_ matching
 * the list.
 */
#include "halmaz.h"

#include <algorithm>
#include <utility>

// Delegating to the default constructor makes the set whole before the first
// node is made: an allocation that fails midway then runs the destructor, which
// releases the nodes already copied.
Halmaz::Halmaz(const Halmaz& masik) : Halmaz() {
  for (const Node* n = masik.first_; n != nullptr; n = n->link_) Hozzafuz(n->name_);
}

Halmaz::Halmaz(Halmaz&& masik) noexcept
    : first_(masik.first_), last_(masik.last_), count_(masik.count_) {
  // The source must let go of the nodes, or both destructors would delete them.
  masik.first_ = masik.last_ = nullptr;
  masik.count_ = 0;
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
    // Emptying first turns the swaps into a hand-over: masik is left with null pointers and a zero
    // count.
    Urit();
    std::swap(first_, masik.first_);
    std::swap(last_, masik.last_);
    std::swap(count_, masik.count_);
  }
  return *this;
}

Halmaz Halmaz::Listabol(std::vector<std::string> nevek) {
  std::sort(nevek.begin(), nevek.end());
  Halmaz h;
  for (std::string& nev : nevek) {
    // Sorting puts equal names side by side, so a look at the last one kept drops repeats: of A,
    // A, B the second A is skipped because A < A is false.
    if (h.last_ == nullptr || h.last_->name_ < nev) h.Hozzafuz(std::move(nev));
  }
  return h;
}

bool Halmaz::operator<(const Halmaz& masik) const {
  if (count_ > masik.count_) return false;
  const Node* b = masik.first_;
  // b only moves forward, because the names sought ascend: for {A, C} in {A, B, C}, A matches, B
  // is passed over, C matches.
  for (const Node* a = first_; a != nullptr; a = a->link_) {
    while (b != nullptr && b->name_ < a->name_) b = b->link_;
    if (b == nullptr || b->name_ != a->name_) return false;
    b = b->link_;
  }
  return true;
}

bool Halmaz::operator==(const Halmaz& masik) const {
  // With no repeats in either list, equal counts and inclusion one way mean equality.
  return count_ == masik.count_ && *this < masik;
}

void Halmaz::Urit() {
  Node* n = first_;
  while (n != nullptr) {
    Node* kovetkezo = n->link_;
    delete n;
    n = kovetkezo;
  }
  first_ = last_ = nullptr;
  count_ = 0;
}

bool Halmaz::Eleme(const std::string& nev) const {
  // Also turns away the empty set, so the walk below needs no null test.
  if (last_ == nullptr || last_->name_ < nev) return false;
  const Node* n = first_;
  while (n->name_ < nev) n = n->link_;  // stops at `last_` at the latest
  return n->name_ == nev;
}

void Halmaz::Hozzafuz(std::string nev) {
  // Allocated before any member changes, so a failure here leaves the set intact.
  Node* uj = new Node(std::move(nev), nullptr);
  if (last_ == nullptr) {
    first_ = uj;
  } else {
    last_->link_ = uj;
  }
  last_ = uj;
  ++count_;
}

void Halmaz::Betesz(std::string nev) {
  if (last_ == nullptr || last_->name_ < nev) {
    Hozzafuz(std::move(nev));
    return;
  }
  // hely is the link to rewrite, first_ or a node's link_, so the front needs no special case;
  // last_ stays right because a greater or equal node follows.
  Node** hely = &first_;
  while ((*hely)->name_ < nev) hely = &(*hely)->link_;  // a greater or equal name exists
  if ((*hely)->name_ == nev) return;
  *hely = new Node(std::move(nev), *hely);
  ++count_;
}

void Halmaz::Kivesz(const std::string& nev) {
  Node** hely = &first_;
  Node* elozo = nullptr;
  while (*hely != nullptr && (*hely)->name_ < nev) {
    elozo = *hely;
    hely = &(*hely)->link_;
  }
  Node* n = *hely;
  if (n == nullptr || n->name_ != nev) return;
  *hely = n->link_;
  // When the greatest name goes, the node before it becomes last, or null if it was alone.
  if (n == last_) last_ = elozo;
  delete n;
  --count_;
}

Halmaz operator+(const Halmaz& a, const Halmaz& b) {
  Halmaz eredmeny;
  const Halmaz::Node* x = a.Elso();
  const Halmaz::Node* y = b.Elso();
  while (x != nullptr || y != nullptr) {
    // On a tie x steps on and y supplies the name once: {A, C} + {B, C} takes A from x, then B and
    // C from y.
    if (y == nullptr || (x != nullptr && x->name_ < y->name_)) {
      eredmeny.Betesz(x->name_);
      x = x->link_;
    } else {
      if (x != nullptr && x->name_ == y->name_) x = x->link_;
      eredmeny.Betesz(y->name_);
      y = y->link_;
    }
  }
  return eredmeny;
}

Halmaz operator-(const Halmaz& a, const Halmaz& b) {
  Halmaz eredmeny;
  const Halmaz::Node* y = b.Elso();
  for (const Halmaz::Node* x = a.Elso(); x != nullptr; x = x->link_) {
    while (y != nullptr && y->name_ < x->name_) y = y->link_;
    // y now stands at the first name of b not below x's, so null or a different name means b lacks
    // it.
    if (y == nullptr || y->name_ != x->name_) eredmeny.Betesz(x->name_);
  }
  return eredmeny;
}

Halmaz operator*(const Halmaz& a, const Halmaz& b) {
  Halmaz eredmeny;
  const Halmaz::Node* y = b.Elso();
  for (const Halmaz::Node* x = a.Elso(); x != nullptr; x = x->link_) {
    while (y != nullptr && y->name_ < x->name_) y = y->link_;
    if (y != nullptr && y->name_ == x->name_) eredmeny.Betesz(x->name_);
  }
  return eredmeny;
}
