/*
 * Checks how PatchStream takes a patch's bytes apart into lines, tokens and numbers, and how it
 * skips to a tag line. These reads share one position and one failed state, so many tests mix
 * them: what one read leaves is what the next one gets, and after a failure later reads fail until
 * Rewind. Helpers run a stream over some bytes and collect the results for the tables of cases.
 * ConvertIndex works apart from the stream, on a token already read.
 */
#include "patch_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

std::vector<std::string> ReadAllLines(const std::string& bytes) {
  PatchStream stream(bytes);
  std::vector<std::string> lines;
  // The views are copied into strings, so the result does not depend on the stream, which ends
  // with this function.
  for (std::string_view line; stream.ReadLine(&line);) lines.emplace_back(line);
  return lines;
}

TEST(LineReaderTest, ReadsTextMode) {
  const struct {
    const char* name;
    // A literal is split after \x1A where a hex digit follows, as "\x1Ab" would be read as one
    // escape. The NUL case gives its length, since the string would otherwise end at the NUL.
    std::string bytes;
    // White space is dropped before a line but kept after it: " b " is read as "b ".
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

// Running into the end of the bytes while a line is being read still gives that line; the failure
// comes with the next read, which finds nothing to start on.
TEST(LineReaderTest, FailsOnlyWhenNothingButWhiteSpaceIsLeft) {
  PatchStream stream("last line without a feed \t");
  std::string_view line;
  EXPECT_TRUE(stream.ReadLine(&line));
  EXPECT_EQ("last line without a feed \t", line);
  EXPECT_FALSE(stream.failed());  // reaching the end while reading is no failure
  // An old value is put in to show that a failed ReadLine empties the view and does not leave it
  // alone.
  line = "stale";
  EXPECT_FALSE(stream.ReadLine(&line));
  EXPECT_EQ("", line);
  EXPECT_TRUE(stream.failed());
}

// Each line with the white space read before it, then the white space left at the end.
std::vector<std::pair<std::string, std::string>> ReadAllLinesWithWhiteSpace(
    const std::string& bytes) {
  PatchStream stream(bytes);
  std::vector<std::pair<std::string, std::string>> lines;
  std::string_view line;
  std::string_view white_space;
  while (stream.ReadLine(&line, &white_space)) lines.emplace_back(white_space, line);
  // The failed read that ends the loop still hands over the white space it passed, and the extra
  // entry keeps it. For "a\n\n  " that is "\n  ": the first line feed belongs to line a, the rest
  // to the end.
  lines.emplace_back(white_space, "(end)");
  return lines;
}

TEST(LineReaderTest, GivesTheWhiteSpaceBeforeEachLineAndAfterTheLast) {
  const struct {
    const char* name;
    std::string bytes;
    // A line's own line feed is not part of the white space before the next line, so "a\nb" shows
    // none between the two.
    std::vector<std::pair<std::string, std::string>> lines;
  } kCases[] = {
      {"none", "a\nb", {{"", "a"}, {"", "b"}, {"", "(end)"}}},
      {"blank lines and indentation",
       "\n  a\n\n\t \n\v\fb\n",
       {{"\n  ", "a"}, {"\n\t \n\v\f", "b"}, {"", "(end)"}}},
      {"white space after the last line", "a\n\n  ", {{"", "a"}, {"\n  ", "(end)"}}},
      {"CR bytes are dropped from it", "\r\n \r\ta\r\n\r\n", {{"\n \t", "a"}, {"\n", "(end)"}}},
      {"it ends at a Ctrl-Z", "a\n \x1A\n b", {{"", "a"}, {" ", "(end)"}}},
      {"only white space", " \n ", {{" \n ", "(end)"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, ReadAllLinesWithWhiteSpace(c.bytes));
  }
}

// Differs from reaching the end, where the failing read does report white space: here the stream
// had failed before the call, so nothing is passed and both views come back empty.
TEST(LineReaderTest, AfterAFailureTheWhiteSpaceBeforeIsEmpty) {
  PatchStream stream("x \n\n y\n");
  std::int32_t value = 0;
  // The x is no digit, so the extraction fails and puts the stream in the failed state that the
  // rest of the test needs.
  ASSERT_FALSE(stream.ExtractNumber(&value));
  std::string_view line = "stale";
  std::string_view white_space = "stale";
  EXPECT_FALSE(stream.ReadLine(&line, &white_space));
  EXPECT_EQ("", line);
  EXPECT_EQ("", white_space);
}

std::vector<std::string> ReadAllTokens(const std::string& bytes) {
  PatchStream stream(bytes);
  std::vector<std::string> tokens;
  for (std::string_view token; stream.ReadToken(&token);) tokens.emplace_back(token);
  return tokens;
}

// A CR separates nothing, it just vanishes: "f\rg" is the single token "fg". The byte \xA0, a
// no-break space in some character sets, is part of a token.
TEST(TokenReaderTest, SplitsAtEveryWhiteSpaceByte) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> tokens;
  } kCases[] = {
      {"blank, tab, LF, VT, FF, CR", "a b\tc\nd\ve\ff\rg", {"a", "b", "c", "d", "e", "fg"}},
      {"runs of white space and line ends", "  a \n\n\t b  \n", {"a", "b"}},
      {"a CR inside a token is dropped", "1\r2 x\r\n", {"12", "x"}},
      {"Ctrl-Z ends the file in mid-token", "ab\x1A" "cd ef", {"ab"}},
      {"8-bit bytes are not white space", "\xA0\xF6 \xFF", {"\xA0\xF6", "\xFF"}},
      {"punctuation belongs to the token", "[/ModuleDump]x 0x1F", {"[/ModuleDump]x", "0x1F"}},
      {"only white space", "\n \t", {}},
      {"empty", "", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.tokens, ReadAllTokens(c.bytes));
  }
}

// ReadToken stops at the white space after the token, and ReadLine then skips it, so an index and
// a name with blanks can be read from one line by the two calls in turn.
TEST(TokenReaderTest, LeavesTheRestOfTheLineForTheLineReader) {
  PatchStream stream("12   Lead Osc  \nnext\n");
  std::string_view token;
  std::string_view line;
  ASSERT_TRUE(stream.ReadToken(&token));
  EXPECT_EQ("12", token);
  ASSERT_TRUE(stream.ReadLine(&line));
  EXPECT_EQ("Lead Osc  ", line);  // the blanks after the token go, the trailing ones stay
  ASSERT_TRUE(stream.ReadLine(&line));
  EXPECT_EQ("next", line);
}

// The line feed after the 12 is still unread and counts as leading white space for ReadLine. So an
// index without a name takes the next non-blank line as its name, and the 13 after that is read as
// a token again.
TEST(TokenReaderTest, TokenAloneOnItsLineLetsTheLineReaderTakeTheNextLine) {
  PatchStream stream("12\n\n  Osc B\n13 Env\n");
  std::string_view token;
  std::string_view line;
  ASSERT_TRUE(stream.ReadToken(&token));
  ASSERT_TRUE(stream.ReadLine(&line));
  EXPECT_EQ("Osc B", line);
  ASSERT_TRUE(stream.ReadToken(&token));
  EXPECT_EQ("13", token);
}

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Conversion takes one sign and the decimal digits after it, stops at the first other byte, and
// gives 0 if there were no digits. "0x10" therefore stops at the x with 0, and "+-1" stops at the
// second sign.
TEST(IndexConversionTest, ReadsSignAndDecimalDigitsAndNeverFails) {
  const struct {
    const char* token;
    std::int32_t index;
  } kCases[] = {
      {"12", 12},
      {"+7", 7},
      {"-3", -3},
      {"010", 10},  // decimal, unlike number extraction
      {"0x10", 0},
      {"12abc", 12},
      {"7-8", 7},
      {"abc", 0},
      {"[/ModuleDump]", 0},
      {"+", 0},
      {"-", 0},
      {"-x", 0},
      {"+-1", 0},
      {"", 0},
      {"2147483647", kInt32Max},
      {"-2147483648", kInt32Min},
      {"000000000000000000000042", 42},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(c.index, ConvertIndex(c.token));
  }
}

// The exact result for such a token is left open. What counts is that it stays out of range on the
// side of its sign: -4294967295 would wrap to 1, a valid module index, but has to come out
// negative.
TEST(IndexConversionTest, ValuesBeyond32BitsNeverWrapIntoRange) {
  // 2^32 + 2 would wrap to the section-2 marker, 2^32 + 1 to module 1.
  const struct {
    const char* token;
    bool negative;
  } kCases[] = {
      {"2147483648", false},         {"4294967296", false}, {"4294967297", false},
      {"4294967298", false},         {"-2147483649", true}, {"-4294967295", true},
      {"99999999999999999999999", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.token);
    const std::int32_t index = ConvertIndex(c.token);
    if (c.negative) {
      EXPECT_LT(index, 0);
    } else {
      EXPECT_GE(index, 128);  // past every index limit
    }
  }
}

// What an extraction from `bytes` gives, and the token left behind it.
struct Extraction {
  bool ok;
  // Holds the starting value if the extraction wrote nothing, which is how the failure cases see
  // that the target was left alone.
  std::int32_t value;
  std::string rest;
};

Extraction Extract(const std::string& bytes) {
  // A number that no case extracts, so finding it afterwards means that nothing was written.
  constexpr std::int32_t kUntouched = 12345;
  PatchStream stream(bytes);
  Extraction result{false, kUntouched, ""};
  result.ok = stream.ExtractNumber(&result.value);
  std::string_view rest;
  // The result is not checked: after a failed extraction, or with nothing left, the read fails and
  // the rest stays empty.
  stream.ReadToken(&rest);
  result.rest = rest;
  return result;
}

// The start of the number picks the base: 0x for hexadecimal, another leading 0 for octal, else
// decimal. Reading stops before the first byte that is no digit of that base, so "0778" gives 7 *
// 8 + 7 = 63 and leaves the 8, and "08" gives 0 and leaves the 8. ConvertIndex differs: there
// "010" is 10, here it is 8.
TEST(NumberExtractionTest, ReadsDecimalHexadecimalAndOctal) {
  const struct {
    const char* name;
    std::string bytes;
    std::int32_t value;
    std::string rest;
  } kCases[] = {
      {"decimal", "42 x", 42, "x"},
      {"plus sign", "+42", 42, ""},
      {"minus sign", "-42", -42, ""},
      {"white space and line ends before it", " \n\t\r\n 7\n", 7, ""},
      {"decimal runs to the last digit", "12abc", 12, "abc"},
      {"hexadecimal", "0x1F", 31, ""},
      {"hexadecimal, capital X and mixed digits", "0XaB", 171, ""},
      {"hexadecimal runs to the last hex digit", "0x1fg", 31, "g"},
      {"negative hexadecimal", "-0x10", -16, ""},
      {"octal", "010", 8, ""},
      {"octal runs to the last octal digit", "0778", 63, "8"},
      {"negative octal", "-017", -15, ""},
      {"double zero is octal", "00", 0, ""},
      {"lone zero", "0 5", 0, "5"},
      {"zero as the file's last byte", "0", 0, ""},
      {"zero then 8 leaves the 8", "08", 0, "8"},
      {"zero then 9 leaves the 9", "09", 0, "9"},
      {"zero then a letter leaves it", "0a", 0, "a"},
      {"minus zero", "-0", 0, ""},
      {"CR inside a number is dropped", "1\r2", 12, ""},
      {"Ctrl-Z ends the number", "12\x1A" "3", 12, ""},
      {"largest 32-bit value", "2147483647", kInt32Max, ""},
      {"smallest 32-bit value", "-2147483648", kInt32Min, ""},
      {"largest in hexadecimal", "0x7FFFFFFF", kInt32Max, ""},
      {"smallest in hexadecimal", "-0x80000000", kInt32Min, ""},
      {"largest in octal", "017777777777", kInt32Max, ""},
      {"leading zeros do not count towards the limit", "0x000000000000000001", 1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Extraction got = Extract(c.bytes);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(c.value, got.value);
    EXPECT_EQ(c.rest, got.rest);
  }
}

// Two kinds of input fail: those without a digit where one must follow, and values outside 32
// bits. White space may come before the sign but not after it, so "- 5" fails. The limits are
// uneven: -2147483648 is still read, while 2147483648 is not.
TEST(NumberExtractionTest, FailsAndLeavesTheTargetUntouched) {
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"a letter", "abc"},
      {"a tag", "[/CtrlMapDump]"},
      {"nothing left", " \n\t"},
      {"empty", ""},
      {"a sign alone", "-"},
      {"a sign then a blank", "- 5"},
      {"a sign then a line end", "+\n5"},
      {"two signs", "--5"},
      {"a sign then a letter", "+x"},
      {"x without hex digits", "0x"},
      {"x then a non-hex byte", "0xg"},
      {"x then a blank", "0x 1"},
      {"a decimal point first", ".5"},
      {"2^31", "2147483648"},
      {"below -2^31", "-2147483649"},
      {"2^31 in hexadecimal", "0x80000000"},
      {"2^31 in octal", "020000000000"},
      {"2^32 + 1 would wrap to 1", "4294967297"},
      {"far too long", "123456789012345678901234567890"},
      {"hexadecimal far too long", "0x1000000000000000000000001"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Extraction got = Extract(c.bytes);
    EXPECT_FALSE(got.ok);
    // The same number as kUntouched in Extract, which is local there; the two must be changed
    // together.
    EXPECT_EQ(12345, got.value);
    EXPECT_EQ("", got.rest);  // the stream has failed
  }
}

TEST(FailedStateTest, EveryReadAfterAFailureFailsAndChangesNothing) {
  // The bytes after the x hold a number, a line and another number that a working stream could
  // read, so each failure below comes from the failed state and not from a lack of input.
  PatchStream stream("x 5\nline\n7");
  std::int32_t value = 99;
  ASSERT_FALSE(stream.ExtractNumber(&value));
  EXPECT_TRUE(stream.failed());
  std::string_view line = "stale";
  std::string_view token = "stale";
  EXPECT_FALSE(stream.ExtractNumber(&value));
  EXPECT_FALSE(stream.ReadLine(&line));
  EXPECT_FALSE(stream.ReadToken(&token));
  // Repeated after the line and token reads, to show that neither of them cleared the state.
  EXPECT_FALSE(stream.ExtractNumber(&value));
  EXPECT_EQ(99, value);
  // Unlike the number, the views do not keep their old text: a failed read empties them.
  EXPECT_EQ("", line);
  EXPECT_EQ("", token);
  EXPECT_TRUE(stream.failed());
}

TEST(FailedStateTest, AFailedLineOrTokenReadAlsoSticks) {
  for (const bool by_line : {true, false}) {
    SCOPED_TRACE(by_line ? "line" : "token");
    PatchStream stream("only\n");
    std::string_view text;
    ASSERT_TRUE(by_line ? stream.ReadLine(&text) : stream.ReadToken(&text));
    // The first read took the one word there is, so this one finds at most a line feed and fails.
    // The number read below must then fail as well, whichever kind of read came before.
    EXPECT_FALSE(by_line ? stream.ReadLine(&text) : stream.ReadToken(&text));
    std::int32_t value = 99;
    EXPECT_FALSE(stream.ExtractNumber(&value));
    EXPECT_EQ(99, value);
    EXPECT_TRUE(stream.failed());
  }
}

// What SkipPastLine must give: lines read one by one until one equals the tag.
struct Skipped {
  bool found;
  bool failed;
  // Shows where the stream was left: the line after the tag if it was found, or empty if no line
  // remains or the stream has failed.
  std::string next_line;
};

Skipped SkipPastLineAfterTokens(const std::string& bytes, int tokens, std::string_view tag,
                                bool line_by_line) {
  PatchStream stream(bytes);
  // Reading tokens first starts the search in mid-line, where the rest of the line counts as a
  // line: in "1 2 [A]\n3 [A]\n", after two tokens the tag [A] is found at once and the next line
  // is "3 [A]". A token read may fail on short texts, and then both ways start from a failed
  // stream.
  for (std::string_view token; tokens > 0; --tokens) stream.ReadToken(&token);
  Skipped result{};
  if (line_by_line) {
    // The found flag is tested before reading, so no line is taken after the match and the stream
    // stands just behind the tag's line.
    for (std::string_view line; !result.found && stream.ReadLine(&line);) {
      result.found = line == tag;
    }
  } else {
    result.found = stream.SkipPastLine(tag);
  }
  // Noted before the next line is read, because that read may itself fail at the end of the bytes
  // and would hide how the search left the stream.
  result.failed = stream.failed();
  std::string_view next_line;
  stream.ReadLine(&next_line);
  result.next_line = next_line;
  return result;
}

// Plain line reading serves as the measure for SkipPastLine, so no expected results are written
// out. With 12 texts, 8 tags and 3 starting points there are 288 comparisons.
TEST(SkipPastLineTest, StopsWhereReadingLinesWouldStop) {
  // Many of these hold the tag's bytes where they are not a whole line, as in "x [A]", "[A]x" and
  // "[[A]", so a plain search for the bytes would stop too early.
  const std::string kTexts[] = {
      "[A]\n1\n",
      "x [A]\n[A] \n[A]\ny\n",
      "  \t[A]\r\n\r\n z\r\n",
      "[B] [A]\n[A]",
      "a\n[A]x\n\v\f [A]\n[A]\n",
      "[A][A]\n[[A]\n[A]\n",
      "[A\n]\n [A]",
      "1 2 [A]\n3 [A]\n[A]\n4\n",
      "\n\n\n",
      "",
      "[A]\x1A\n[A]\n",
      "q [A] \n\t[A]\t\n",
  };
  // Some tags can match no line: one starts with a blank, which ReadLine skips, one spans two
  // lines, and one is empty although no line is. "[A] " can match, since white space at the end of
  // a line stays.
  const std::string_view kTags[] = {"[A]", "[A] ", "[A]\t", " [A]", "[A]\n[A]", "", "y", "]"};
  for (const std::string& text : kTexts) {
    for (const std::string_view tag : kTags) {
      for (int tokens = 0; tokens < 3; ++tokens) {
        SCOPED_TRACE(testing::Message() << '"' << text << "\" \"" << tag << "\" after "
                                        << tokens << " tokens");
        const Skipped expected = SkipPastLineAfterTokens(text, tokens, tag, true);
        const Skipped actual = SkipPastLineAfterTokens(text, tokens, tag, false);
        EXPECT_EQ(expected.found, actual.found);
        EXPECT_EQ(expected.failed, actual.failed);
        EXPECT_EQ(expected.next_line, actual.next_line);
      }
    }
  }
}

// Reading "[A]" as a whole line afterwards shows both effects of Rewind: the failed state is gone,
// and the position is back at the first byte, wherever the failed extraction had stopped.
TEST(RewindTest, StartsAgainAndClearsAFailure) {
  PatchStream stream("[A]\n1\n");
  std::int32_t value = 0;
  EXPECT_FALSE(stream.ExtractNumber(&value));
  stream.Rewind();
  EXPECT_FALSE(stream.failed());
  std::string_view line;
  ASSERT_TRUE(stream.ReadLine(&line));
  EXPECT_EQ("[A]", line);
}

}  // namespace
}  // namespace quillmere
