/*
 * Keeps the --match words and their rules in one table, so the list of admitted words and the
 * lookup of a typed one cannot drift apart.
 */
#include "match_option.h"

namespace quillmere {
namespace {

struct RuleWord {
  const char* word;
  MatchRule rule;
};

// The order here is the order MatchRuleWords returns.
constexpr RuleWord kRuleWords[] = {
    {"names", MatchRule::kNames},
    {"types", MatchRule::kNamesThenTypes},
    {"roles", MatchRule::kNamesThenRoles},
};

}  // namespace

std::vector<std::string> MatchRuleWords() {
  std::vector<std::string> words;
  for (const RuleWord& entry : kRuleWords) words.emplace_back(entry.word);
  return words;
}

MatchRule MatchRuleNamed(const std::string& word) {
  for (const RuleWord& entry : kRuleWords) {
    if (word == entry.word) return entry.rule;
  }
  return MatchRule::kNames;  // not reached: CLI11 admits only the table's words
}

}  // namespace quillmere
