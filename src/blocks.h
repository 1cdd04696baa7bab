// Darabos: a growable array kept in blocks of 2^kBit elements.
//
// Growing never moves what is stored, so it never holds an old and a new
// copy at once as a vector does when it doubles (at the peak of a run that
// copy is what decides the memory), and it holds at most one block more than
// it needs. Emptying keeps the blocks for the next fill, as clear() keeps a
// vector's room. push_back is O(1): one allocation of a block every 2^kBit
// elements, and the list of blocks grows as a vector (one pointer a block).
// An element costs one more dependent load than in a vector (its block).
#ifndef FDPRESERVE_BLOCKS_H_
#define FDPRESERVE_BLOCKS_H_

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <typename T, unsigned kBit = 12>
class Darabos {
 public:
  static constexpr std::size_t kBlokk = std::size_t{1} << kBit;

  Darabos() = default;
  // A copy holds the blocks the elements need, no spare one.
  Darabos(const Darabos& masik) : db_(masik.db_) {
    blokkok_.reserve(masik.blokkok_.size());
    for (std::size_t b = 0; b * kBlokk < db_; ++b) {
      blokkok_.push_back(std::make_unique<T[]>(kBlokk));
      std::copy(masik.blokkok_[b].get(), masik.blokkok_[b].get() + kBlokk, blokkok_[b].get());
    }
  }
  Darabos& operator=(const Darabos& masik) {
    if (this != &masik) *this = Darabos(masik);
    return *this;
  }
  Darabos(Darabos&&) noexcept = default;
  Darabos& operator=(Darabos&&) noexcept = default;
  ~Darabos() = default;

  std::size_t size() const { return db_; }
  // Empties the array; the blocks stay.
  void clear() { db_ = 0; }
  // Throws std::bad_alloc when a new block cannot be had; the array is then
  // as it was.
  void push_back(const T& x) {
    if (db_ == blokkok_.size() * kBlokk) {
      auto uj = std::make_unique<T[]>(kBlokk);
      blokkok_.push_back(std::move(uj));
    }
    (*this)[db_] = x;
    ++db_;
  }
  T& operator[](std::size_t i) { return blokkok_[i >> kBit][i & (kBlokk - 1)]; }
  const T& operator[](std::size_t i) const { return blokkok_[i >> kBit][i & (kBlokk - 1)]; }

 private:
  std::vector<std::unique_ptr<T[]>> blokkok_;
  std::size_t db_ = 0;
};

#endif  // FDPRESERVE_BLOCKS_H_
