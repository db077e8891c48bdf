// The reading rules of a patch file: text mode, white space, lines, tokens and numbers, over
// the file's bytes in memory. Every reader of the program and the writer's rereading use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere {

// The byte that ends a patch file's text; whatever follows it is not read.
inline constexpr char kCtrlZ = '\x1A';

// A read position in a patch file's bytes, read as text: every CR byte is dropped and the
// first Ctrl-Z byte ends the file. Bytes 0x80..0xFF pass unchanged.
// Once a read has failed, the stream stays failed and every later read fails at once.
class PatchStream {
 public:
  // The bytes must outlive the stream unless they hold a CR (then the stream keeps a copy).
  explicit PatchStream(std::string_view file_bytes);

  PatchStream(const PatchStream&) = delete;
  PatchStream& operator=(const PatchStream&) = delete;

  // Skips all white space, line ends included, then takes the bytes up to the next line
  // feed, which is consumed and not stored. Fails, with `line` empty, when nothing but
  // white space is left. `line` views the stream's text and lives as long as it.
  bool ReadLine(std::string_view* line);
  // The same, and `white_space_before` views the white space skipped before the line (blank
  // lines and indentation, which a rewrite keeps) or, when only white space is left, that.
  bool ReadLine(std::string_view* line, std::string_view* white_space_before);

  // Skips the white space before the next line feed, never the line feed itself, then takes
  // the bytes up to it, consuming it: the rest of the line being read, which may be empty.
  // Fails only on a stream already failed.
  bool ReadRestOfLine(std::string_view* line);

  // Reads lines until one equals `line`, leaving the stream just after it; fails when none
  // does. The same as ReadLine in a loop, but it searches instead of taking each line.
  bool SkipPastLine(std::string_view line);

  // Skips all white space, then takes the longest run of bytes that are not white space.
  // Fails, with `token` empty, when nothing but white space is left. `token` views the
  // stream's text, like a line.
  bool ReadToken(std::string_view* token);

  // Extracts an integer: optional sign, then decimal, 0x hexadecimal or 0-led octal.
  // Fails, leaving `value` untouched, on anything else or on a value outside 32 bits.
  bool ExtractNumber(std::int32_t* value);

  bool failed() const { return failed_; }

  // Back to the start of the text, with any failure cleared, for another reader.
  void Rewind();

 private:
  bool Fail();
  void SkipWhiteSpace();
  bool AtEnd() const { return position_ == text_.size(); }

  std::string without_cr_;  // the text when the file held CR bytes
  std::string_view text_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// The first field of a module line, a name line or a map entry: optional sign, then
// decimal digits up to the first other byte; no digits give 0. Never fails. A value beyond
// 32 bits saturates, so it stays outside every index limit instead of wrapping into one.
std::int32_t ConvertIndex(std::string_view token);

}  // namespace quillmere
