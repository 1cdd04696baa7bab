// Halmaz: a set of attribute names, kept as a sorted singly linked list.
//
// Names are arbitrary byte strings ordered as sequences of unsigned bytes, a
// proper prefix first (exactly std::string's own ordering). Every operation is
// linear in the sizes of its operands: the binary operators are merges of the
// two sorted lists, and a name greater than every name held is appended through
// `last_` without a walk.
#ifndef FDPRESERVE_HALMAZ_H_
#define FDPRESERVE_HALMAZ_H_

#include <cstddef>
#include <string>
#include <vector>

class Halmaz {
 public:
  struct Node {
    Node(std::string nev, Node* kovetkezo) : name_(std::move(nev)), link_(kovetkezo) {}
    std::string name_;
    Node* link_;  // the next greater name; null in the last node
  };

  Halmaz() = default;
  // Deep copy. A failed allocation leaks nothing.
  Halmaz(const Halmaz& masik);
  Halmaz(Halmaz&& masik) noexcept;
  ~Halmaz();
  // Deep copy; self-assignment is harmless. A failed allocation leaves the
  // target as it was.
  Halmaz& operator=(const Halmaz& masik);
  Halmaz& operator=(Halmaz&& masik) noexcept;

  // The set of the given names, repeats held once. Sorts first, so a list of
  // n names costs O(n log n) comparisons.
  static Halmaz Listabol(std::vector<std::string> nevek);

  // True when every name of this set is also in `masik` (subset or equal).
  bool operator<(const Halmaz& masik) const;
  bool operator==(const Halmaz& masik) const;

  // Releases every node.
  void Urit();
  bool Eleme(const std::string& nev) const;
  // Inserts `nev` unless it is present. O(1) when it is the greatest name. A
  // failed allocation leaves the set as it was.
  void Betesz(std::string nev);
  // Removes `nev` if it is present.
  void Kivesz(const std::string& nev);

  std::size_t Darab() const { return count_; }
  bool Ures() const { return count_ == 0; }
  // The list for reading in ascending order; null when the set is empty.
  const Node* Elso() const { return first_; }
  const Node* Utolso() const { return last_; }

 private:
  // Appends a name known to be greater than every name held.
  void Hozzafuz(std::string nev);

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  std::size_t count_ = 0;
};

// Union, difference (names of `a` not in `b`) and intersection; the operands
// are never changed and may be the same set.
Halmaz operator+(const Halmaz& a, const Halmaz& b);
Halmaz operator-(const Halmaz& a, const Halmaz& b);
Halmaz operator*(const Halmaz& a, const Halmaz& b);

#endif  // FDPRESERVE_HALMAZ_H_
