// MotorBeallitas: the engine's limits, as options so that tests can turn them
// down. Every room of the engine (engine.h) reads its own fields; a field
// left at its default gives what the tool runs with.
#ifndef FDPRESERVE_SETTINGS_H_
#define FDPRESERVE_SETTINGS_H_

#include <cstddef>
#include <cstdint>

struct MotorBeallitas {
  // Integers the projection cache may hold before it is emptied, and the
  // rules learnt from projections; bounds their memory on inputs with
  // countless distinct projections. 0: twice what the input's sets hold, and
  // at least 2^20, so that memory stays proportional to the input.
  std::size_t vetuletTar = 0;
  // The last epoch of every marker before its marks are cleared (epoch.h);
  // tests make it small so that the clearing happens often.
  std::uint32_t utolsoKor = UINT32_MAX;
  // A class of at least this many names gets its Z computed once as the base
  // of the lower bound (below that, the closures it spares are short).
  std::size_t alapMin = 64;
  // A left side whose lower bound reaches more classes than this is set
  // aside and tested with 63 others at once, bit-parallel (0: never).
  std::size_t felretevesKuszob = 64;
  // How many names of schemes one test may look over while it projects
  // straight onto the schemes of the names it seeks, before it keeps the
  // books of Z for the whole standard test.
  std::size_t celzottMunka = 4096;
  // 64-bit words the stations of the bit-parallel pass may take (0: as many
  // as the integers the input's sets hold, and at least 2^16), and how many
  // classes an input needs before it gets stations at all.
  std::size_t allomasTar = 0;
  std::size_t allomasMin = 256;
  // Stations and the order of the parts pay where the closures of a pass
  // overlap (many closures through the same classes: syntheses,
  // warehouses), not where each walks a stretch of its own (an ER model's
  // keys). Once a pass has run, they are kept only while the passes so far
  // gained at least this many closures' bits per class they took (0:
  // always; SIZE_MAX: only before the first pass).
  std::size_t allomasAtfedes = 4;
  // Names a projection's closure may derive before it gives what it has
  // found so far (0: no limit). The rest is derived only when a test would
  // otherwise end without the names it seeks.
  std::size_t vetitesLepes = 1024;
  // Edges a search from both ends may look over, when a one-class rule
  // inside schemes may lead from a left side to a name it seeks, before the
  // closure is run instead.
  std::size_t eleresLepes = 256;
  // A closure that seeks more names than this does not look them up in the
  // stations it reaches: one look per name sought would cost more than the
  // walk it might spare.
  std::size_t allomasKerdes = 256;
  // The slack of the closures' waiting lists before they are packed or
  // rebuilt (closure.h, Lezaro); tests turn it down to rebuild often.
  std::size_t varolistaTartalek = std::size_t{1} << 16;
  // Only the verdict will be asked (Dont): what Sorsa and Levezetes need per
  // dependency and question is not kept, and they throw std::logic_error.
  bool csakItelet = false;
};

#endif  // FDPRESERVE_SETTINGS_H_
