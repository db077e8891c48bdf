#include "patch_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere {
namespace {

std::vector<std::string> ReadAllLines(const std::string& bytes) {
  PatchStream stream(bytes);
  std::vector<std::string> lines;
  for (std::string line; stream.ReadLine(&line);) lines.push_back(line);
  return lines;
}

TEST(LineReaderTest, ReadsTextMode) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } kCases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF reads like LF", "a\r\nb\r\n", {"a", "b"}},
      {"a lone CR inside a line is dropped", "a\rb\n", {"ab"}},
      {"Ctrl-Z ends the file", "a\n\x1A" "b\n", {"a"}},
      {"Ctrl-Z ends the file in mid-line", "ab\x1A" "c\n", {"ab"}},
      {"blank lines and indentation are skipped", "\n\n  \t a\n\n b \n", {"a", "b "}},
      {"a last line without a line feed", "a\nb", {"a", "b"}},
      {"only white space", " \r\n\t\n", {}},
      {"8-bit bytes pass", "\xF6\xB4 x\n", {"\xF6\xB4 x"}},
      {"NUL bytes are ordinary", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, ReadAllLines(c.bytes));
  }
}

}  // namespace
}  // namespace quillmere
