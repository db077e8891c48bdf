// The --match option that assign and map share: the words a user types for each rule.
#pragma once

#include <string>
#include <vector>

#include "patch.h"

namespace quillmere {

// "names", "types", "roles", in that order.
std::vector<std::string> MatchRuleWords();

// The rule of one of MatchRuleWords: kNames for any other.
MatchRule MatchRuleNamed(const std::string& word);

}  // namespace quillmere
