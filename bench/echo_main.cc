// `fdpreserve_echo IN OUT`: the floor of the tool's echo. Copies the
// non-empty lines of IN to OUT as fdpreserve does, each run of empty lines
// before a non-empty line folded into one, with one `write` per line straight
// from the block it was read into (a line that crosses a block is gathered
// first); no names, no test, no verdict. What fdpreserve costs beyond this
// program's time is its reading, numbering and test. POSIX only; carriage
// returns are copied as they are (the benchmark's inputs have none).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool Ir(int fd, const char* adat, std::size_t db) {
  while (db > 0) {
    const ssize_t irt = write(fd, adat, db);
    if (irt < 0) return false;
    adat += irt;
    db -= static_cast<std::size_t>(irt);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  const int be = open(argv[1], O_RDONLY);
  if (be < 0) return 1;
  const int ki = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (ki < 0) return 1;
  std::vector<char> blokk(1 << 20);
  std::string maradek;  // the start of a line that the block before ended in
  bool uresElotte = false;
  auto sor = [&](const char* eleje, std::size_t db) {  // db counts the line feed
    if (db == 1) {
      uresElotte = true;
      return true;
    }
    if (uresElotte && !Ir(ki, "\n", 1)) return false;
    uresElotte = false;
    return Ir(ki, eleje, db);
  };
  for (;;) {
    const ssize_t olvasott = read(be, blokk.data(), blokk.size());
    if (olvasott < 0) return 1;
    if (olvasott == 0) break;
    const char* p = blokk.data();
    const char* vege = p + olvasott;
    while (p < vege) {
      const auto* lf =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(vege - p)));
      if (lf == nullptr) {
        maradek.append(p, vege);
        break;
      }
      bool jo = true;
      if (maradek.empty()) {
        jo = sor(p, static_cast<std::size_t>(lf - p) + 1);
      } else {
        maradek.append(p, lf + 1);
        jo = sor(maradek.data(), maradek.size());
        maradek.clear();
      }
      if (!jo) return 1;
      p = lf + 1;
    }
  }
  if (!maradek.empty()) {
    maradek += '\n';
    if (!sor(maradek.data(), maradek.size())) return 1;
  }
  close(be);
  return close(ki) == 0 ? 0 : 1;
}
