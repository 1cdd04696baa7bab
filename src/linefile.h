// Line files: all file traffic of the tool goes through Input and Output.
//
// Both files are opened as byte streams and the platform's text-file rules are
// applied here, so that they are the same rules on every platform and can be
// tested anywhere: a carriage return directly before a line feed is dropped on
// reading (files written on Windows read alike everywhere); on Windows a byte
// 0x1A also ends the input and lines are written with CR LF.
#ifndef FDPRESERVE_LINEFILE_H_
#define FDPRESERVE_LINEFILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a read reports: End when it ran into the end of the input (the line it
// delivered is the text after the last line feed, possibly empty), Ok when it
// ended at a line feed.
enum Status { End = 0, Ok = 1 };

// Thrown by value. Every one of them ends the run with status 1.
enum Exception {
  OpenError = 0,      // a file cannot be opened, or the input cannot be read at all
  ReadError = 1,      // a read failed after the input was opened
  WriteError = 2,     // a write, flush or close of the output failed
  EncodingError = 3,  // the input starts with a UTF-16 byte-order mark
};

// A platform's text-file rules.
struct Szovegmod {
  bool ctrl_z_vege_;  // a byte 0x1A ends the input
  bool crlf_;         // a line feed is written as carriage return and line feed
};

// The rules of the platform the tool was built for.
Szovegmod HelyiSzovegmod();

// How many bytes Input reads at once: a read costs little per line, and a
// line of any length still goes through a block of this size.
constexpr std::size_t kOlvasoBlokk = std::size_t{1} << 18;

// A read block, shared with whoever keeps lines that lie in it (a Sorkoteg
// batch, until its lines are numbered): Input reads into a block again only
// once it is the block's only holder, and else into another. Holders copy
// and drop these on the reading thread only, so that the count Input looks
// at is exact.
using Olvasoblokk = std::shared_ptr<std::vector<char>>;

class Input {
 public:
  // Opens `path` and reads its first block, so a path that opens but cannot be
  // read (a folder on Linux) fails here with OpenError, before any output.
  // Memory that runs out for the block throws std::bad_alloc, not OpenError.
  // An input that starts with a UTF-16 byte-order mark (FF FE or FE FF) throws
  // EncodingError: in UTF-16 every other byte is zero and no arrow is ever
  // found, so every line would pass for a scheme and the verdict would be a
  // false "preserved". `blokk` is the read size in bytes (at least 3, so the
  // mark is seen whole); tests turn it down so that lines and line ends
  // straddle blocks.
  explicit Input(const std::string& path, Szovegmod mod = HelyiSzovegmod(),
                 std::size_t blokk = kOlvasoBlokk);
  // The same on a stream already open (standard input), which is read in
  // binary and left open.
  explicit Input(std::FILE* be, Szovegmod mod = HelyiSzovegmod(), std::size_t blokk = kOlvasoBlokk);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Points `line` at the next line, without its line end, and sets `status`.
  // The view is valid until the next call, and the byte after it is a line
  // feed (the one that ended the line, or one put there), so the line can be
  // written with its line end in one piece straight from where it was read
  // (Output::HiextHelyben). A line inside one block is not copied; a line
  // that crosses blocks, ends in CR LF across them or ends the input is
  // gathered first. A UTF-8 byte-order mark stays in the first line
  // (reading.h says what it means there). After End `line` is empty, and
  // reading on frees the room the last line took; the read block is freed
  // at End. Throws ReadError. O(1) per byte, copies only of gathered lines.
  void Read(std::string_view& line, Status& status);
  // As above, the line copied into `line`; after End it leaves `line` as it
  // is and reports End again.
  void Read(std::string& line, Status& status);
  // The block the line last read lies in, or null when it was gathered (or
  // there is none). Whoever keeps a copy of it keeps the line's bytes as
  // they are for as long as it holds it, past the next Read.
  const Olvasoblokk* Blokkja() const { return blokkban_ ? &blokk_ : nullptr; }
  // Bytes of memory the reader holds for its blocks and gathered lines.
  std::size_t Tarolt() const {
    return (blokk_ ? meret_ * (1 + tartalek_.size()) : 0) + gyujto_.capacity();
  }

  // True when `path` names the file this input reads, by any spelling or link:
  // writing there would destroy the input (a file) or feed the output back
  // into it (a pipe or FIFO, which could then wait for itself forever). On
  // POSIX systems the opened file's device and inode are compared with those
  // of `path`, for every kind of file; on Windows the two paths are compared.
  // A path that names nothing (an output not yet created) is another file.
  bool UgyanazaFajl(const std::string& path) const;

 private:
  bool Tolt();  // refills the block; false at the end of the input
  // Makes blokk_ a block no one else holds, from tartalek_ or new: the old
  // one waits in tartalek_ until its holders let it go. O(blocks held).
  void Szabadit();
  // The constructors' common part, once file_ is open.
  void Kezd(std::size_t blokk);

  std::string path_;
  std::FILE* file_;
  Szovegmod mod_;
  std::size_t meret_ = 0;  // bytes of a block
  Olvasoblokk blokk_;      // the block being read
  // Blocks read before, each reused once no one else holds it: as many as
  // the lines kept by others at once lie in.
  std::vector<Olvasoblokk> tartalek_;
  bool blokkban_ = false;  // the line last read lies in blokk_
  std::size_t eleje_ = 0;  // first unread byte of the block
  std::size_t vege_ = 0;   // one past the last valid byte of the block
  bool fajlvege_ = false;  // the file has no more bytes to give
  bool lezarva_ = false;   // End has been reported
  bool sajat_ = true;      // file_ is closed with the Input
  std::string gyujto_;     // a gathered line and the line feed after it
};

// From this length on, Output writes a line without copying it: two writes
// (the line, then its line feed) instead of one, where the copy would cost
// more than the extra call.
constexpr std::size_t kHosszuSor = std::size_t{1} << 16;

class Output {
 public:
  // Creates `path`, or empties it when it exists. Throws OpenError.
  explicit Output(const std::string& path, Szovegmod mod = HelyiSzovegmod());
  // Closes quietly when Bezar was not reached (the run is failing anyway).
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Writes `line` and a line end and hands both to the operating system before
  // returning, so an interrupted run keeps every line written so far. A line
  // feed inside `line` ends a line too. A line goes in whole or not at all: a
  // failed write cuts the file back to its length before the line, closes it
  // and throws WriteError, and every later call throws WriteError too. (A pipe
  // or a device cannot be cut; there the part already written stays.)
  void Hiext(std::string_view line);
  // As Hiext, for a line the byte after which is a line feed (Input::Read
  // gives such lines): where a line ends in a lone line feed the line goes
  // out with it in one write straight from the caller's memory, uncopied.
  void HiextHelyben(std::string_view line);
  // Closes the file; a failed close (data the system could not store) throws
  // WriteError.
  void Bezar();

  // Makes this the output an interruption cuts back (jelzes.h): from now on
  // a SIGINT, SIGTERM or SIGHUP cuts the file back to its length before the
  // last line handed to Hiext, and ends the process with status 1; once Bezar
  // has succeeded, with status 0. The last line is left out even when it went
  // in whole, for it may be the closing one (the verdict), which counts only
  // once the file is closed. Does nothing on Windows.
  void Megszakithato();

 private:
  // Cuts the file back to hossz_ bytes where the system can, and closes it.
  void Visszavag();
  // Writes db bytes that hold whole lines, as one line for the cut.
  void Egyben(const char* adat, std::size_t db);

  std::FILE* file_;
  int fd_ = -1;  // file_'s descriptor, asked once rather than at every line
  Szovegmod mod_;
  std::string puffer_;       // one line in its written form, reused
  std::uint64_t hossz_ = 0;  // bytes of the lines written whole
  bool megszakithato_ = false;
};

#endif  // FDPRESERVE_LINEFILE_H_
