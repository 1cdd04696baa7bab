// `fdpreserve_plain IN OUT`: the plain reference (src/plain.h) as a program:
// reads IN whole, decides by the standard test on integer names, and writes
// to OUT the bytes fdpreserve writes, in one write. Exit status 0, or 1 when
// the arguments or a file fail.
#include <cstdio>
#include <string>

#include "plain.h"

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  std::FILE* be = std::fopen(argv[1], "rb");
  if (be == nullptr) return 1;
  std::string szoveg;
  char blokk[1 << 16];
  for (std::size_t db; (db = std::fread(blokk, 1, sizeof blokk, be)) > 0;) szoveg.append(blokk, db);
  const bool hiba = std::ferror(be) != 0;
  std::fclose(be);
  if (hiba) return 1;
  const std::string kimenet = SimaKimenet(szoveg, SimaFuggosegorzo(SimaOlvas(szoveg)));
  std::FILE* ki = std::fopen(argv[2], "wb");
  if (ki == nullptr) return 1;
  const bool jo = std::fwrite(kimenet.data(), 1, kimenet.size(), ki) == kimenet.size();
  return std::fclose(ki) == 0 && jo ? 0 : 1;
}
