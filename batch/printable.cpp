/*
 * Copies a name from left to right, keeping printable ASCII and whole UTF-8 sequences and escaping
 * the rest byte by byte. SequenceLength decides what may pass beyond ASCII; its 0 sends one byte
 * to AppendEscaped.
 */
#include "printable.h"

#include <cstdio>

namespace quillmere {
namespace {

// The length of the valid UTF-8 sequence at `at`, or 0; over-long forms, surrogates and
// values past U+10FFFF are not valid.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // Bounds for the second byte alone, narrowed below for four leads. E0 9F BF would be U+07FF,
  // which fits in two bytes, so after E0 the second byte starts at A0.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  // U+0080..U+009F are control characters too.
  if (lead == 0xC2 && byte(at + 1) <= 0x9F) return 0;
  return length;
}

void AppendEscaped(unsigned char byte, std::string* out) {
  // Four characters, as in \x1B, and the closing null.
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out->append(escaped);
}

}  // namespace

std::string Printable(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += name[i++];
    } else if (const std::size_t length = byte >= 0x80 ? SequenceLength(name, i) : 0) {
      out.append(name, i, length);
      i += length;
    } else {
      // Only this byte is used up: a name ending in E2 82 gives \xE2\x82.
      AppendEscaped(byte, &out);
      ++i;
    }
  }
  return out;
}

}  // namespace quillmere
