#include "patch_stream.h"

#include <algorithm>
#include <limits>

namespace quillmere {
namespace {

constexpr std::int64_t kMaxMagnitude = std::int64_t{1} << 31;  // |INT32_MIN|

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsOctal(char c) { return c >= '0' && c <= '7'; }

int HexValue(char c) {
  if (IsDecimal(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int DigitValue(char c, int base) {
  if (base == 16) return HexValue(c);
  if (base == 8) return IsOctal(c) ? c - '0' : -1;
  return IsDecimal(c) ? c - '0' : -1;
}

// Space, and tab, line feed, vertical tab, form feed and carriage return, which are the
// codes 9 to 13.
bool IsWhiteSpace(char byte) {
  return byte == ' ' || static_cast<unsigned char>(byte - '\t') <= '\r' - '\t';
}

}  // namespace

PatchStream::PatchStream(std::string_view file_bytes) {
  text_ = file_bytes.substr(0, file_bytes.find(kCtrlZ));
  if (text_.find('\r') != std::string_view::npos) {
    // Whole runs between CR bytes at a time: most files have one CR in every line.
    without_cr_.reserve(text_.size());
    for (std::size_t start = 0; start < text_.size();) {
      const std::size_t cr = std::min(text_.find('\r', start), text_.size());
      without_cr_.append(text_.substr(start, cr - start));
      start = cr + 1;
    }
    text_ = without_cr_;
  }
}

bool PatchStream::Fail() {
  failed_ = true;
  return false;
}

void PatchStream::SkipWhiteSpace() {
  while (!AtEnd() && IsWhiteSpace(text_[position_])) ++position_;
}

bool PatchStream::ReadLine(std::string_view* line) {
  std::string_view white_space_before;
  return ReadLine(line, &white_space_before);
}

bool PatchStream::ReadLine(std::string_view* line, std::string_view* white_space_before) {
  *line = {};
  *white_space_before = {};
  if (failed_) return false;
  const std::size_t start = position_;
  SkipWhiteSpace();
  *white_space_before = {text_.data() + start, position_ - start};  // unchecked, on the hot path
  if (AtEnd()) return Fail();
  std::size_t end = text_.find('\n', position_);
  if (end == std::string_view::npos) end = text_.size();
  *line = text_.substr(position_, end - position_);
  position_ = std::min(end + 1, text_.size());
  return true;
}

bool PatchStream::ReadRestOfLine(std::string_view* line) {
  *line = {};
  if (failed_) return false;
  while (!AtEnd() && text_[position_] != '\n' && IsWhiteSpace(text_[position_])) ++position_;
  std::size_t end = text_.find('\n', position_);
  if (end == std::string_view::npos) end = text_.size();
  *line = text_.substr(position_, end - position_);
  position_ = std::min(end + 1, text_.size());
  return true;
}

bool PatchStream::SkipPastLine(std::string_view line) {
  if (failed_) return false;
  // A line never is empty, never starts with white space and never holds a line feed.
  const bool can_be_a_line =
      !line.empty() && !IsWhiteSpace(line.front()) && line.find('\n') == std::string_view::npos;
  const std::size_t start = position_;
  // An occurrence is a line when it ends at a line feed or the end and only white space
  // stands between it and the line feed before it, or the place the search began.
  const auto is_line = [&](std::size_t at) {
    const std::size_t end = at + line.size();
    if (end != text_.size() && text_[end] != '\n') return false;
    for (std::size_t before = at; before > start && text_[before - 1] != '\n'; --before) {
      if (!IsWhiteSpace(text_[before - 1])) return false;
    }
    return true;
  };
  for (std::size_t at = can_be_a_line ? text_.find(line, start) : std::string_view::npos;
       at != std::string_view::npos; at = text_.find(line, at + 1)) {
    if (is_line(at)) {
      position_ = std::min(at + line.size() + 1, text_.size());
      return true;
    }
  }
  position_ = text_.size();
  return Fail();
}

bool PatchStream::ReadToken(std::string_view* token) {
  *token = {};
  if (failed_) return false;
  SkipWhiteSpace();
  if (AtEnd()) return Fail();
  std::size_t end = position_;
  while (end < text_.size() && !IsWhiteSpace(text_[end])) ++end;
  *token = text_.substr(position_, end - position_);
  position_ = end;
  return true;
}

void PatchStream::Rewind() {
  position_ = 0;
  failed_ = false;
}

bool PatchStream::ExtractNumber(std::int32_t* value) {
  if (failed_) return false;
  SkipWhiteSpace();
  bool negative = false;
  if (!AtEnd() && (text_[position_] == '+' || text_[position_] == '-')) {
    negative = text_[position_] == '-';
    ++position_;
  }
  if (AtEnd() || !IsDecimal(text_[position_])) return Fail();

  int base = 10;
  if (text_[position_] == '0') {
    ++position_;
    const bool hex = !AtEnd() && (text_[position_] == 'x' || text_[position_] == 'X');
    if (hex) {
      ++position_;
      if (AtEnd() || HexValue(text_[position_]) < 0) return Fail();
      base = 16;
    } else if (!AtEnd() && IsOctal(text_[position_])) {
      base = 8;
    } else {
      *value = 0;  // a lone 0; the byte after it is left for the next read
      return true;
    }
  }

  std::int64_t magnitude = 0;
  const auto add_digits = [&](auto digit_value) {
    for (int digit; !AtEnd() && (digit = digit_value(text_[position_])) >= 0; ++position_) {
      magnitude = std::min(magnitude * base + digit, kMaxMagnitude + 1);  // saturate past 32 bits
    }
  };
  // Decimal, by far the most common, with a loop of its own.
  if (base == 10) {
    add_digits([](char c) { return IsDecimal(c) ? c - '0' : -1; });
  } else {
    add_digits([base](char c) { return DigitValue(c, base); });
  }
  if (magnitude > (negative ? kMaxMagnitude : kMaxMagnitude - 1)) return Fail();
  *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

std::int32_t ConvertIndex(std::string_view token) {
  std::size_t position = 0;
  bool negative = false;
  if (position < token.size() && (token[position] == '+' || token[position] == '-')) {
    negative = token[position] == '-';
    ++position;
  }
  std::int64_t magnitude = 0;
  for (; position < token.size() && IsDecimal(token[position]); ++position) {
    magnitude = std::min(magnitude * 10 + (token[position] - '0'), kMaxMagnitude);
  }
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(signed_value, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace quillmere
