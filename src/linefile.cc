#include "linefile.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kBlokk = 1 << 18;

}  // namespace

Szovegmod HelyiSzovegmod() {
#ifdef _WIN32
  return Szovegmod{true, true};
#else
  return Szovegmod{false, false};
#endif
}

Input::Input(const std::string& path, Szovegmod mod)
    : file(std::fopen(path.c_str(), "rb")), mod(mod) {
  if (file == nullptr) throw OpenError;
  try {
    blokk.resize(kBlokk);
    Tolt();
  } catch (...) {
    std::fclose(file);
    throw OpenError;
  }
}

Input::~Input() { std::fclose(file); }

bool Input::Tolt() {
  eleje = vege = 0;
  if (fajlvege) return false;
  vege = std::fread(blokk.data(), 1, blokk.size(), file);
  if (vege < blokk.size()) {
    if (std::ferror(file)) throw ReadError;
    fajlvege = true;
  }
  if (mod.ctrl_z_vege) {
    const void* z = std::memchr(blokk.data(), 0x1A, vege);
    if (z != nullptr) {
      vege = static_cast<std::size_t>(static_cast<const char*>(z) - blokk.data());
      fajlvege = true;
    }
  }
  return vege > 0;
}

void Input::Read(std::string& line, Status& status) {
  status = End;
  if (lezarva) return;
  line.clear();
  for (;;) {
    if (eleje == vege && !Tolt()) {
      lezarva = true;
      return;
    }
    const char* kezdet = blokk.data() + eleje;
    const void* lf = std::memchr(kezdet, '\n', vege - eleje);
    if (lf == nullptr) {
      line.append(kezdet, vege - eleje);
      eleje = vege;
      continue;
    }
    const auto hossz = static_cast<std::size_t>(static_cast<const char*>(lf) - kezdet);
    line.append(kezdet, hossz);
    eleje += hossz + 1;
    // Checked on the line, not the block: the CR may end the previous block.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    status = Ok;
    return;
  }
}

Output::Output(const std::string& path, Szovegmod mod)
    : file(std::fopen(path.c_str(), "wb")), mod(mod) {
  if (file == nullptr) throw OpenError;
}

Output::~Output() {
  if (file != nullptr) std::fclose(file);
}

void Output::Hiext(const std::string& line) {
  if (file == nullptr) throw WriteError;
  if (mod.crlf) {
    puffer.clear();
    for (char c : line) {
      if (c == '\n') puffer += '\r';
      puffer += c;
    }
    puffer += "\r\n";
  } else {
    puffer.assign(line).push_back('\n');
  }
  if (std::fwrite(puffer.data(), 1, puffer.size(), file) != puffer.size() ||
      std::fflush(file) != 0) {
    throw WriteError;
  }
}

void Output::Bezar() {
  std::FILE* f = file;
  file = nullptr;
  if (f != nullptr && std::fclose(f) != 0) throw WriteError;
}

bool UgyanazaFajl(const std::string& egyik, const std::string& masik) {
  std::error_code hiba;
  // Reports an error when the output does not exist yet, or when neither path
  // is an ordinary file or folder; no file is shared in either case.
  const bool ugyanaz = std::filesystem::equivalent(egyik, masik, hiba);
  return !hiba && ugyanaz;
}
