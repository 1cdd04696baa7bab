// The questions the engine answers, the classes of names it answers them on,
// and the order it tests them in (steps 1, 3 and 6 of engine.h).
//
// A dependency X->Y asks, for every name b of Y outside X, whether b lies in
// Z, the closure of X under the projections. Equal left sides are grouped:
// group g's left side X asks the names jobb[g] (sorted, each once), and one Z
// answers all of them. A question is identified by its position in the flat
// array of all right sides, by which the engine keeps its fate (`Sors`).
//
// Names are also grouped into classes of names known to be equivalent in the
// projections, each giving the other: two names of one scheme that reach each
// other through dependencies with one-name left sides (one strongly connected
// part of that graph) give each other inside the scheme, and equivalence
// carries across schemes. Every Z that holds one name of a class holds all of
// it, so the lower bound runs on classes: a ring of two-name schemes is one
// class, and a question round it is answered at once instead of by a walk
// round the ring.
//
// Every set that comes in holds at least one name (the reader never gives
// an empty one: `->B` has the empty name on its left); Kerdez and Terkepez
// refuse a set without names with std::invalid_argument, since nothing after
// them would account for what such a set starts.
//
// Cost: O(N log N) for N name occurrences of the input (sorting each group's
// questions and each scheme's pairs), and O(N) for the order. Memory beyond
// what they return: the one-name graph and one number per name for the
// classes; the class -> groups index and one number per class and group for
// the order (adjacency.h, Komponensek); neither search is made when there is
// nothing to search (no one-name rule; no group).
#ifndef FDPRESERVE_QUESTIONS_H_
#define FDPRESERVE_QUESTIONS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "closure.h"
#include "decomposition.h"

// What the test found for a dependency, or for one question of it.
enum class Sors : std::uint8_t {
  Nyitott,     // not decided (yet)
  Trivialis,   // its right side lies within its left side
  Semaban,     // all its names lie in one scheme
  Levezetett,  // preserved, but only through two or more schemes
  Elveszett,   // not preserved
};

// Whether the lower bound may use the right-side entry at `poz` of the rules
// over classes: a question settled as preserved, or (past the questions) a
// rule learnt from a projection.
inline bool Hasznalhato(const std::vector<Sors>& sors, std::size_t poz) {
  return poz >= sors.size() || sors[poz] == Sors::Semaban || sors[poz] == Sors::Levezetett;
}

struct Kerdesek {
  std::vector<std::uint32_t> fuggCsoportja;  // dependency -> group (emptied by csakItelet)
  Szabalyok szabalyok;                       // over names: group g's left side gives jobb[g]
  std::vector<std::uint32_t> osztaly;        // name -> class
  Szomszedsag<std::int32_t> osztalyTagjai;   // class -> names
  // The same rules over classes, with the same positions; the rules the
  // standard test learns from projections are added after the input's own
  // groups (standard.h, Zteszt::Tanul).
  Szabalyok osztalySzabalyok;
};

// The questions and classes of the input. Classes are numbered in the order
// of their lowest names: the lowest name of a class gets a number one more
// than every class of the names below it, and the other names its number.
Kerdesek Kerdez(const Felbontas& f);

// Which schemes hold each name, and what the standard test needs to know of
// each name and scheme.
struct Sematerkep {
  Szomszedsag<std::uint32_t> nevSemai;    // name -> the schemes holding it, ascending
  std::vector<bool> balon;                // the name is on a left side that gives something
  std::vector<bool> jobbon;               // the name is asked by some question
  std::vector<std::uint32_t> semaJobbDb;  // per scheme: its names that some question asks
};
Sematerkep Terkepez(const Felbontas& f, const Szabalyok& szabalyok);

// The strongly connected parts of the graph name -> left side -> right-side
// name, over classes and groups: parts are numbered sinks first.
struct Reszek {
  std::vector<std::uint32_t> osztaly;  // per class: its part
  std::vector<std::uint32_t> csoport;  // per group of the input: its part
};
// The groups in the order the engine tests them, sinks first (so that what a
// left side reaches has mostly been proven already), and their parts.
std::vector<std::uint32_t> Sorrend(const Kerdesek& k, Reszek& reszek);

#endif  // FDPRESERVE_QUESTIONS_H_
