#include "linefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "jelzes.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <filesystem>
#include <system_error>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/syscall.h>
#endif

Szovegmod HelyiSzovegmod() {
#ifdef _WIN32
  return Szovegmod{true, true};
#else
  return Szovegmod{false, false};
#endif
}

Input::Input(const std::string& path, Szovegmod mod, std::size_t blokk)
    : path_(path), file_(std::fopen(path.c_str(), "rb")), mod_(mod) {
  if (file_ == nullptr) throw OpenError;
  Kezd(blokk);
}

Input::Input(std::FILE* be, Szovegmod mod, std::size_t blokk)
    : file_(be), mod_(mod), sajat_(false) {
  if (file_ == nullptr) throw OpenError;
#ifdef _WIN32
  // A carriage return is the reader's to drop, and 0x1A its to honour.
  _setmode(_fileno(file_), _O_BINARY);
#endif
  Kezd(blokk);
}

void Input::Kezd(std::size_t blokk) {
  const auto zar = [this] {
    if (sajat_) std::fclose(file_);
  };
  try {
    meret_ = std::max<std::size_t>(blokk, 3);
    blokk_ = std::make_shared<std::vector<char>>(meret_);
    Tolt();
  } catch (Exception) {
    // A file that opens but gives no byte (a folder) cannot be read at all.
    zar();
    throw OpenError;
  } catch (...) {
    // Memory that runs out for the block is no fault of the file: it is
    // reported as what it is.
    zar();
    throw;
  }
  const auto bajt = [this](std::size_t i) {
    return i < vege_ ? static_cast<unsigned char>((*blokk_)[i]) : 0U;
  };
  if ((bajt(0) == 0xFF && bajt(1) == 0xFE) || (bajt(0) == 0xFE && bajt(1) == 0xFF)) {
    zar();
    throw EncodingError;
  }
}

Input::~Input() {
  if (sajat_) std::fclose(file_);
}

bool Input::UgyanazaFajl(const std::string& path) const {
#ifdef _WIN32
  // Windows has no inode to compare; its file index is what `equivalent`
  // reads, which reports an error when the output does not exist yet.
  std::error_code hiba;
  const bool ugyanaz = std::filesystem::equivalent(path_, path, hiba);
  return !hiba && ugyanaz;
#else
  // The descriptor, not the input's path: a FIFO or /dev/stdin is identified
  // by the pipe that was opened, whatever name led to it.
  struct stat be {};
  struct stat ki {};
  if (fstat(fileno(file_), &be) != 0 || stat(path.c_str(), &ki) != 0) return false;
  return be.st_dev == ki.st_dev && be.st_ino == ki.st_ino;
#endif
}

void Input::Szabadit() {
  if (blokk_.use_count() == 1) return;
  for (Olvasoblokk& t : tartalek_) {
    if (t.use_count() == 1) {
      std::swap(t, blokk_);
      return;
    }
  }
  tartalek_.push_back(std::make_shared<std::vector<char>>(meret_));
  std::swap(tartalek_.back(), blokk_);
}

bool Input::Tolt() {
  eleje_ = vege_ = 0;
  if (fajlvege_) return false;
  Szabadit();
  std::vector<char>& blokk = *blokk_;
  vege_ = std::fread(blokk.data(), 1, blokk.size(), file_);
  if (vege_ < blokk.size()) {
    if (std::ferror(file_)) throw ReadError;
    fajlvege_ = true;
  }
  if (mod_.ctrl_z_vege_) {
    const void* z = std::memchr(blokk.data(), 0x1A, vege_);
    if (z != nullptr) {
      vege_ = static_cast<std::size_t>(static_cast<const char*>(z) - blokk.data());
      fajlvege_ = true;
    }
  }
  return vege_ > 0;
}

void Input::Read(std::string_view& line, Status& status) {
  status = End;
  line = std::string_view();
  blokkban_ = false;
  if (lezarva_) {
    std::string().swap(gyujto_);
    return;
  }
  // The room of a line much longer than a block goes with it: the input's
  // tables grow while the rest is read, and a run's peak is then.
  if (gyujto_.capacity() > 4 * meret_) {
    std::string().swap(gyujto_);
  } else {
    gyujto_.clear();
  }
  for (;;) {
    if (eleje_ == vege_ && !Tolt()) {
      lezarva_ = true;
      // Nothing is read any more: the block goes before the analysis that
      // follows the last line needs the memory (those that lines kept by
      // others lie in go with the last of them).
      blokk_.reset();
      std::vector<Olvasoblokk>().swap(tartalek_);
      if (!gyujto_.empty()) {
        gyujto_.push_back('\n');
        line = std::string_view(gyujto_.data(), gyujto_.size() - 1);
      }
      return;
    }
    char* kezdet = blokk_->data() + eleje_;
    auto* lf = static_cast<char*>(std::memchr(kezdet, '\n', vege_ - eleje_));
    if (lf == nullptr) {
      gyujto_.append(kezdet, vege_ - eleje_);
      eleje_ = vege_;
      continue;
    }
    const auto hossz = static_cast<std::size_t>(lf - kezdet);
    eleje_ += hossz + 1;
    status = Ok;
    if (gyujto_.empty()) {
      // Inside the block: a CR before the line feed becomes the line feed
      // that follows the line, as the block is read past it anyway (no line
      // kept by others holds that byte: theirs end before it).
      blokkban_ = true;
      if (hossz > 0 && lf[-1] == '\r') {
        lf[-1] = '\n';
        line = std::string_view(kezdet, hossz - 1);
      } else {
        line = std::string_view(kezdet, hossz);
      }
      return;
    }
    gyujto_.append(kezdet, hossz);
    // Checked on the line, not the block: the CR may end the previous block.
    if (gyujto_.back() == '\r') gyujto_.pop_back();
    gyujto_.push_back('\n');
    line = std::string_view(gyujto_.data(), gyujto_.size() - 1);
    return;
  }
}

void Input::Read(std::string& line, Status& status) {
  status = End;
  if (lezarva_) return;
  std::string_view nezet;
  Read(nezet, status);
  line.assign(nezet);
}

Output::Output(const std::string& path, Szovegmod mod)
    : file_(std::fopen(path.c_str(), "wb")), mod_(mod) {
  if (file_ == nullptr) throw OpenError;
  // Unbuffered: every line is flushed anyway, and after a failed write no
  // buffered rest of the line may reach the file later, behind the cut.
  std::setvbuf(file_, nullptr, _IONBF, 0);
#ifndef _WIN32
  fd_ = fileno(file_);
#endif
}

Output::~Output() {
  if (megszakithato_) MegszakitasElenged();
  if (file_ != nullptr) std::fclose(file_);
}

void Output::Megszakithato() {
#ifndef _WIN32
  if (file_ == nullptr) return;
  MegszakitasKimenete(fileno(file_));
  MegszakitasHossza(hossz_);
  megszakithato_ = true;
#endif
}

namespace {

// One write(2). On Linux the system call itself: once the process has a
// second thread (the numbering's), the C library's `write` switches thread
// cancellation on and off around every call, two calls more per line that
// the single-threaded floor never pays. Nothing here is ever cancelled.
#ifndef _WIN32
ssize_t Ir(int fd, const char* adat, std::size_t db) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(SYS_write)
  return static_cast<ssize_t>(syscall(SYS_write, fd, adat, db));
#else
  return write(fd, adat, db);
#endif
}
#endif

// Writes all of [adat, adat + db) to the system; false when a write fails.
// On POSIX systems the bytes go to the descriptor straight: the stream is
// unbuffered and holds nothing, and one system call per line is what the
// echo costs, without the stream's own layers around it. A write the system
// takes in part (a file size limit reached midway) is followed by another
// for the rest, which then reports the failure.
bool Kiir([[maybe_unused]] std::FILE* file, [[maybe_unused]] int fd, const char* adat,
          std::size_t db) {
#ifdef _WIN32
  return std::fwrite(adat, 1, db, file) == db && std::fflush(file) == 0;
#else
  while (db > 0) {
    const ssize_t irt = Ir(fd, adat, db);
    if (irt < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    adat += irt;
    db -= static_cast<std::size_t>(irt);
  }
  return true;
#endif
}

}  // namespace

void Output::Egyben(const char* adat, std::size_t db) {
  if (file_ == nullptr) throw WriteError;
  // An interruption from here on cuts this line, whether or not its write
  // has begun or ended (the kernel ends a write to a pipe early).
  if (megszakithato_) MegszakitasHossza(hossz_);
  if (!Kiir(file_, fd_, adat, db)) {
    Visszavag();
    throw WriteError;
  }
  hossz_ += db;
}

void Output::HiextHelyben(std::string_view line) {
  if (mod_.crlf_) {
    Hiext(line);
    return;
  }
  Egyben(line.data(), line.size() + 1);
}

void Output::Hiext(std::string_view line) {
  if (file_ == nullptr) throw WriteError;
  if (!mod_.crlf_ && line.size() >= kHosszuSor) {
    // A long line goes out as it is, its line feed after it: a copy of a
    // line of many megabytes would double the memory it takes. Both writes
    // are cut back as one line.
    if (megszakithato_) MegszakitasHossza(hossz_);
    if (!Kiir(file_, fd_, line.data(), line.size()) || !Kiir(file_, fd_, "\n", 1)) {
      Visszavag();
      throw WriteError;
    }
    hossz_ += line.size() + 1;
    return;
  }
  if (mod_.crlf_) {
    puffer_.clear();
    for (char c : line) {
      if (c == '\n') puffer_ += '\r';
      puffer_ += c;
    }
    puffer_ += "\r\n";
  } else {
    puffer_.assign(line).push_back('\n');
  }
  Egyben(puffer_.data(), puffer_.size());
}

void Output::Visszavag() {
  // The file was created empty and only this object writes it, so its length
  // before the failed line is the count of bytes written whole. Whether the
  // cut succeeds changes nothing here: the write has failed either way.
#ifdef _WIN32
  const bool vagva = _chsize_s(_fileno(file_), static_cast<__int64>(hossz_)) == 0;
#else
  const bool vagva = ftruncate(fileno(file_), static_cast<off_t>(hossz_)) == 0;
#endif
  static_cast<void>(vagva);
  std::fclose(file_);
  file_ = nullptr;
}

void Output::Bezar() {
  std::FILE* f = file_;
  file_ = nullptr;
  if (f == nullptr) return;
  if (std::fclose(f) != 0) throw WriteError;
  if (megszakithato_) MegszakitasKesz();
}
