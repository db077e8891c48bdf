// The words every history file is made of: each written "LENGTH:BYTES\n", so that any path
// passes, and read back with every length checked against what the file holds, so that a
// damaged file can end a read but never make one take more than the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "file_system.h"

namespace quillmere {

// The last word of a file written whole.
inline constexpr std::string_view kEndWord = "end";

class WordWriter {
 public:
  WordWriter& Text(std::string_view word);
  WordWriter& Number(std::uint64_t number) { return Text(std::to_string(number)); }
  WordWriter& Signed(std::int64_t number) { return Text(std::to_string(number)); }
  // Device, inode, size, modification and change times.
  WordWriter& Identity(const FileIdentity& identity);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Each read takes the next word, or returns false and takes nothing.
class WordReader {
 public:
  explicit WordReader(std::string text) : text_(std::move(text)) {}

  bool Text(std::string* word);
  bool Number(std::uint64_t* number);
  // A count of things that follow, each of at least one word: never more than the words left.
  bool Count(std::size_t* number);
  bool Signed(std::int64_t* number);
  bool Identity(FileIdentity* identity);
  // True, past it, at the word that closes a file written whole.
  bool AtEnd();
  // True, past it, when the next word is `word`.
  bool Take(std::string_view word);

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// A decimal number of at most 19 digits, so that it always fits.
bool ParseNumber(std::string_view text, std::uint64_t* number);

}  // namespace quillmere
