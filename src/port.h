// The two processor instructions the engine asks its compiler for by name:
// a prefetch and the index of a word's lowest set bit. GCC and Clang (and
// clang-cl) have builtins for both; MSVC has intrinsics; any other compiler
// gets a plain loop for the bit and no prefetch, which is slower but gives
// the same results.
#ifndef FDPRESERVE_PORT_H_
#define FDPRESERVE_PORT_H_

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#if defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>
#endif
#endif

// Asks the processor to fetch the cache line of `p` ahead of a read; only a
// hint: `p` need not be valid, and nothing is read through it.
inline void Elohoz(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
  static_cast<void>(p);
#endif
}

// The index (0..63) of the lowest set bit of `szo`, which must not be 0.
inline int ElsoBit(std::uint64_t szo) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_ctzll(szo);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_ARM64))
  unsigned long i = 0;
  _BitScanForward64(&i, szo);
  return static_cast<int>(i);
#else
  int i = 0;
  for (; (szo & 1) == 0; szo >>= 1) ++i;
  return i;
#endif
}

#endif  // FDPRESERVE_PORT_H_
