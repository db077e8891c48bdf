// SHA-256 against the published answers, at the lengths where its padding takes a second
// block, and over every byte value.
#include "content_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmere {
namespace {

TEST(ContentDigestTest, GivesThePublishedDigests) {
  const struct {
    const char* name;
    std::string bytes;
    const char* digest;
  } kCases[] = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"55 bytes: the length still fits", std::string(55, 'a'),
       "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {"56 bytes: the length takes a second block",
       "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"64 bytes: a whole block", std::string(64, 'a'),
       "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {"112 bytes",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
       "lmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"a million a's", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.digest, ContentDigest(test.bytes));
  }
}

// Bytes above 0x7f are read as unsigned, and a zero byte is content like any other.
TEST(ContentDigestTest, TakesEveryByteValue) {
  std::string all;
  for (int value = 0; value < 256; ++value) all.push_back(static_cast<char>(value));
  EXPECT_EQ("40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880", ContentDigest(all));
  EXPECT_NE(ContentDigest(std::string(1, '\0')), ContentDigest(""));
}

}  // namespace
}  // namespace quillmere
