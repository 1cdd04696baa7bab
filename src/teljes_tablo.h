// The chase over the whole tableau, and checks on small relations, for the
// tests only: slow and obviously right.
//
// Every cell of the rows-by-names tableau is kept. A column's symbols are a
// union-find over its cells, the distinguished one winning; the chase passes
// over every dependency and every pair of rows until a pass changes nothing.
// O(passes * |F| * rows^2 * names): a few hundred rows and names at most.
#ifndef FDPRESERVE_TELJES_TABLO_H_
#define FDPRESERVE_TELJES_TABLO_H_

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "decomposition.h"

// A relation over the names of a Felbontas: a value per row and name. -1
// stands for a value that no other cell holds.
using Relacio = std::vector<std::vector<std::int32_t>>;

struct TeljesEredmeny {
  bool vesztesegmentes = false;
  // The final rows: 0 is the distinguished symbol of the column, k >= 1 the
  // k-th other symbol that two or more cells of the column share (numbered in
  // the order of rows), -1 a symbol that one cell holds alone.
  Relacio tabla;
};

// The chase of f's tableau to its end.
TeljesEredmeny TeljesHajsza(const Felbontas& f);

// True when every two rows of `r` that agree on a dependency's left side
// agree on its right side.
bool Kielegiti(const Relacio& r, const Felbontas& f);

// The projection of f's dependencies onto scheme s, from its definition: for
// every subset S of the scheme, S -> (closure of S) ∩ scheme. Schemes of at
// most 16 names.
std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>> Vetulet(
    const Felbontas& f, std::uint32_t s);

// The closure of `x` (any order, repeats allowed) under f's dependencies,
// ascending, each name once.
std::vector<std::int32_t> Lezartja(const Felbontas& f, std::vector<std::int32_t> x);

// The lines of a random decomposition over nevDb names A, B, ...: up to
// semaDb schemes of one to three names, and most names again in a scheme of
// their own with up to one other or the empty name (so that few names are
// in no scheme), then up to fuggDb dependencies with one or two names on the
// left (now and then none: the empty name) and one or two on the right.
std::vector<std::string> VeletlenFelbontas(std::mt19937& gen, int nevDb, int semaDb, int fuggDb);

#endif  // FDPRESERVE_TELJES_TABLO_H_
