/*
 * Turns values into length-prefixed words and back. The writer appends to one string, numbers and
 * identities passing through Text as decimal words. The reader walks its text by the offset at_,
 * which a successful Text moves past one word; Number, Count, Signed and Take build on that and
 * set the offset back when the word is not what they want. Words carry no type, so values must be
 * read in the order they were written.
 */
#include "history_words.h"

#include <algorithm>
#include <numeric>

namespace quillmere {

WordWriter& WordWriter::Text(std::string_view word) {
  text_ += std::to_string(word.size());
  text_ += ':';
  text_.append(word);
  text_ += '\n';
  return *this;
}

// WordReader::Identity reads these seven words in this same order; change both together.
WordWriter& WordWriter::Identity(const FileIdentity& identity) {
  return Number(identity.device)
      .Number(identity.inode)
      .Number(identity.size)
      .Signed(identity.modified_seconds)
      .Signed(identity.modified_nanoseconds)
      .Signed(identity.changed_seconds)
      .Signed(identity.changed_nanoseconds);
}

bool ParseNumber(std::string_view text, std::uint64_t* number) {
  const auto is_digit = [](char digit) { return digit >= '0' && digit <= '9'; };
  // Nineteen nines stay below 2^64, about 1.8e19, so the sum below cannot wrap. Signs and spaces
  // are refused too.
  if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), is_digit)) {
    return false;
  }
  *number = std::accumulate(text.begin(), text.end(), std::uint64_t{0},
                            [](std::uint64_t sum, char digit) {
                              return sum * 10 + static_cast<std::uint64_t>(digit - '0');
                            });
  return true;
}

bool WordReader::Text(std::string* word) {
  const std::size_t colon = text_.find(':', at_);
  std::uint64_t length = 0;
  // In "3:a:b\n" the first colon ends the length and the second is content. The length must be
  // less than the bytes after the colon, here 3 < 4, which leaves room for the newline.
  if (colon == std::string::npos ||
      !ParseNumber(std::string_view(text_).substr(at_, colon - at_), &length) ||
      length >= text_.size() - colon - 1 || text_[colon + 1 + length] != '\n') {
    return false;
  }
  *word = text_.substr(colon + 1, static_cast<std::size_t>(length));
  at_ = colon + 2 + static_cast<std::size_t>(length);
  return true;
}

bool WordReader::Number(std::uint64_t* number) {
  const std::size_t at = at_;
  std::string word;
  if (Text(&word) && ParseNumber(word, number)) return true;
  at_ = at;
  return false;
}

bool WordReader::Count(std::size_t* number) {
  std::uint64_t wide = 0;
  const std::size_t at = at_;
  // The shortest word, "0:\n", takes three bytes.
  if (!Number(&wide) || wide > (text_.size() - at_) / 3) {
    at_ = at;
    return false;
  }
  *number = static_cast<std::size_t>(wide);
  return true;
}

bool WordReader::Signed(std::int64_t* number) {
  const std::size_t at = at_;
  std::string word;
  const bool negative = Text(&word) && !word.empty() && word[0] == '-';
  std::uint64_t magnitude = 0;
  // An unmoved at_ means Text failed, since any word takes at least three bytes. A lone "-" leaves
  // no digits and is refused.
  if (at_ == at || !ParseNumber(std::string_view(word).substr(negative ? 1 : 0), &magnitude) ||
      magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
    at_ = at;
    return false;
  }
  *number = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

bool WordReader::Identity(FileIdentity* identity) {
  return Number(&identity->device) && Number(&identity->inode) && Number(&identity->size) &&
         Signed(&identity->modified_seconds) && Signed(&identity->modified_nanoseconds) &&
         Signed(&identity->changed_seconds) && Signed(&identity->changed_nanoseconds);
}

bool WordReader::AtEnd() { return Take(kEndWord); }

bool WordReader::Take(std::string_view word) {
  const std::size_t at = at_;
  std::string found;
  if (Text(&found) && found == word) return true;
  at_ = at;
  return false;
}

}  // namespace quillmere
