/*
 * Makes a list of named inputs in three ways: by replacing or erasing parts of a generated patch,
 * by writing lines after a valid version line, and by filling a string with bytes that form no
 * patch at all. Keeping the version line in the first two lets a reader get past it to the damaged
 * sections. WithoutVersionLine does the reverse and spoils that line alone.
 */
#include "hostile_patches.h"

#include "generated_patch.h"

namespace quillmere {
namespace {

// Equal to the first two lines of GeneratedPatch, so its length also tells Replaced where the
// version line ends there. The header section is left open.
const std::string kHead = "[Header]\r\nVersion=Nord Modular patch 3.0\r\n";
constexpr std::size_t kMegabyte = 1 << 20;

std::string Repeated(const std::string& text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// The generated patch with `from` replaced by `to` wherever it stands after the version line.
std::string Replaced(const std::string& from, const std::string& to) {
  std::string bytes = GeneratedPatch();
  // Starting two bytes before the end of kHead takes in the CR LF of the version line but none of
  // its text, so replacing every space leaves "Nord Modular patch 3.0" whole.
  for (std::size_t at = bytes.find(from, kHead.size() - 2); at != std::string::npos;
       at = bytes.find(from, at + to.size())) {
    // The search goes on behind the inserted text. Where `to` contains `from`, as when CR LF
    // becomes CR LF and a NUL, searching from `at` again would never end.
    bytes.replace(at, from.size(), to);
  }
  return bytes;
}

// Module indices run up to 49999, far past the 127 of a generated patch, while the controller
// lines repeat each of 200 indices 250 times.
std::string HundredThousandLines() {
  std::string bytes = kHead;
  bytes += "[ModuleDump]\r\n1\r\n";
  for (int i = 0; i < 50000; ++i) bytes += std::to_string(i) + " 7 0 0\r\n";
  bytes += "[/ModuleDump]\r\n[CtrlMapDump]\r\n";
  for (int i = 0; i < 50000; ++i) bytes += "1 " + std::to_string(i % 200) + " 3 9\r\n";
  return bytes + "[/CtrlMapDump]\r\n[NameDump]\r\n1\r\n1 Osc\r\n[/NameDump]\r\n";
}

// A number of 40 digits does not fit even in 128 bits, so every conversion to an integer type must
// deal with overflow. It stands in each field in turn, and with a minus sign as well.
std::string FortyDigitNumbers() {
  const std::string huge = "1234567890123456789012345678901234567890";
  const std::string entry = huge + ' ' + huge + ' ' + huge + ' ' + huge + "\r\n";
  return kHead + "[ModuleDump]\r\n" + huge + "\r\n" + Repeated(entry, 100) +
         "[/ModuleDump]\r\n[KnobMapDump]\r\n" + Repeated(entry, 100) + "[/KnobMapDump]\r\n" +
         "[CtrlMapDump]\r\n-" + huge + " 1 2 3\r\n1 -" + huge + " 2 3\r\n[/CtrlMapDump]\r\n" +
         "[NameDump]\r\n" + huge + "\r\n" + huge + " Osc\r\n[/NameDump]\r\n";
}

// The knob lines make one index negative at a time, so that no other bad index hides it.
// -2147483648 is the lowest 32-bit integer, whose negation overflows.
std::string NegativeIndices() {
  std::string bytes = kHead;
  bytes += "[ModuleDump]\r\n-1\r\n-1 5 0 0\r\n[/ModuleDump]\r\n";
  bytes += "[ModuleDump]\r\n1\r\n-1 5 0 0\r\n-128 6 0 0\r\n-2147483648 7 0 0\r\n[/ModuleDump]\r\n";
  bytes += "[KnobMapDump]\r\n-1 1 1 4\r\n1 -1 1 4\r\n1 1 -1 4\r\n2 1 -1 4\r\n[/KnobMapDump]\r\n";
  bytes += "[CtrlMapDump]\r\n-1 -1 -1 -1\r\n2 -1 -4 7\r\n[/CtrlMapDump]\r\n";
  return bytes + "[NameDump]\r\n1\r\n-1 Osc\r\n-5 Filter\r\n[/NameDump]\r\n";
}

// Every opening tag with a body and no closing tag anywhere.
std::string Unterminated() {
  std::string bytes = GeneratedPatch();
  // Erases from "[/" through the line feed, 11 bytes for "[/Header]", and searches again from the
  // same place, since the following text has moved there. Every generated line ends in a line
  // feed, so the inner find succeeds.
  for (std::size_t at = bytes.find("[/"); at != std::string::npos; at = bytes.find("[/", at)) {
    bytes.erase(at, bytes.find('\n', at) + 1 - at);
  }
  return bytes;
}

}  // namespace

std::vector<HostilePatch> HostilePatches() {
  // Replaced returns the patch unchanged when it finds nothing, so each text searched for must
  // match GeneratedPatch to the byte. The strings with NUL bytes are given a length, because a
  // plain literal would end at the first NUL.
  return {
      {"a name of 1 MB", Replaced("1 Module1\r\n", "1 " + std::string(kMegabyte, 'n') + "\r\n")},
      {"a number of 1 MB",
       Replaced("[CtrlMapDump]\r\n", "[CtrlMapDump]\r\n1 " + std::string(kMegabyte, '7') + "\r\n")},
      {"a line of 1 MB in the notes",
       Replaced("[Notes]\r\n", "[Notes]\r\n" + std::string(kMegabyte, '#') + "\r\n")},
      {"100,000 lines", HundredThousandLines()},
      {"NUL bytes at every line start", Replaced("\r\n", "\r\n" + std::string(1, '\0'))},
      {"NUL bytes inside lines", Replaced(" ", std::string(" \0", 2))},
      {"only NUL bytes", std::string(kMegabyte, '\0')},
      {"only white space", Repeated(" \t\r\n\v\f", 100000)},
      {"numbers of 40 digits", FortyDigitNumbers()},
      {"every index negative", NegativeIndices()},
      {"every section unterminated", Unterminated()},
      {"2,000 [ModuleDump] lines", kHead + Repeated("[ModuleDump]\r\n", 2000)},
      {"2,000 [CtrlMapDump] lines", kHead + Repeated("[CtrlMapDump]\r\n", 2000)},
      {"an empty file", ""},
  };
}

// The new text is as long as the old, so all other bytes keep their offsets. Bytes without the
// version line come back unchanged.
std::string WithoutVersionLine(std::string bytes) {
  const std::string version = "Version=Nord Modular patch 3.0";
  const std::size_t at = bytes.find(version);
  if (at != std::string::npos) bytes.replace(at, version.size(), "Version=Nord Modular patch 2.0");
  return bytes;
}

}  // namespace quillmere
