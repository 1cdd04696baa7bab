// The reading rules, held once: what of the input the echo copies, what is
// parsed, and how the lines are numbered. The tool, its companion and the
// browser page all read through Sorolvaso, so the three cannot disagree.
//
// Input (linefile.h) splits the bytes into lines: at each line feed, a
// carriage return before it dropped, on Windows a byte 0x1A ending the input.
// Sorolvaso applies the rules on top:
//   - the echo is every non-empty line as read, with one empty line in place
//     of each run of empty lines that a non-empty line follows; a run at the
//     end of the input gives nothing;
//   - the text to parse is the line itself, except that a UTF-8 byte-order
//     mark at the start of the first line is no part of the first name (a
//     first line of nothing but the mark has an empty text and holds no
//     names);
//   - every line is numbered, empty ones too, from 1; the text after the last
//     line feed is a line only when it is not empty.
#ifndef FDPRESERVE_READING_H_
#define FDPRESERVE_READING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "linefile.h"

// The UTF-8 byte-order mark, which some Windows editors write at the start of
// a file.
constexpr std::string_view kUtf8Jel = "\xEF\xBB\xBF";

// The non-empty lines of one input, one at a time, with what the rules say of
// each. Reading costs O(1) per byte beyond Input::Read, whatever the lines.
class Sorolvaso {
 public:
  // Reads from `be`, which must outlive this reader and must not be read by
  // anyone else meanwhile.
  explicit Sorolvaso(Input& be) : be_(be) {}

  // Moves to the next non-empty line; false at the end of the input, when the
  // room the longest line took is freed. The line read before is no longer
  // valid afterwards. Throws what Input::Read throws.
  // Inline: the tool calls it once a line.
  bool Kovetkezo() {
    uresElotte_ = false;
    while (!vege_) {
      Status status = Ok;
      be_.Read(sor_, status);
      vege_ = status == End;
      // Nothing after the last line feed is no line.
      if (vege_ && sor_.empty()) break;
      ++szam_;
      if (sor_.empty()) {
        uresElotte_ = true;
        continue;
      }
      // The mark can only be the input's first bytes.
      eleje_ = szam_ == 1 ? Jel(sor_) : 0;
      return true;
    }
    return Vege();
  }

  // The line as read, without its line end: what the echo copies. The byte
  // after it is a line feed (Input::Read), so Output::HiextHelyben writes it.
  std::string_view Sor() const { return sor_; }
  // Its text to parse: Sor() without the byte-order mark on the first line.
  // Empty only for a first line of nothing but the mark.
  std::string_view Szoveg() const { return sor_.substr(eleje_); }
  // The read block the line lies in, or null (Input::Blokkja): whoever
  // keeps a copy keeps Sor() and Szoveg() valid past the next line.
  const Olvasoblokk* Blokk() const { return be_.Blokkja(); }
  // Its number among all lines, empty ones included.
  std::uint64_t Szam() const { return szam_; }
  // True when a run of empty lines comes before it: the echo writes one empty
  // line before it.
  bool UresElotte() const { return uresElotte_; }
  // The lines read so far, empty ones included; once Kovetkezo has returned
  // false, how many lines the input has.
  std::uint64_t SorDb() const { return szam_; }

 private:
  // kUtf8Jel.size() when `sor` starts with the mark, else 0.
  static std::size_t Jel(std::string_view sor);
  // Frees the line's room; false.
  bool Vege();

  Input& be_;
  std::string_view sor_;    // the line, where Input holds it
  std::size_t eleje_ = 0;   // where the text of sor_ starts
  std::uint64_t szam_ = 0;  // lines read, empty ones too
  bool uresElotte_ = false;
  bool vege_ = false;  // Input has reported End
};

#endif  // FDPRESERVE_READING_H_
