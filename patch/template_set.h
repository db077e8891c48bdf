// The templates of a run, made ready together. Every type and name that any of them has is
// a key of the set, and each template's lookups are made for every key in advance, so that
// a target's module is looked up once for all the templates instead of once for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patch.h"
#include "prepared_template.h"
#include "transfer_trace.h"

namespace quillmere {

class TemplateSet {
 public:
  // The answers cost a few bytes for each template and key, so a set of many templates
  // with many names, where they would pass `max_answers`, looks each template up on its own
  // instead: the same results, in the time it would take one template after another.
  static constexpr std::size_t kMaxAnswers = std::size_t{1} << 21;
  explicit TemplateSet(std::vector<PreparedTemplate> templates,
                       std::size_t max_answers = kMaxAnswers);
  // The lookups point into the templates held.
  TemplateSet(const TemplateSet&) = delete;
  TemplateSet& operator=(const TemplateSet&) = delete;

  bool empty() const { return templates_.empty(); }

  // What Patch::AssignFrom with each template in list order, by `rule`, gives `target`,
  // whose modules' roles are `roles` (by role; none when null); each pair made by role or
  // type is added to `pairs`, with its template's number, and what the numbers did to
  // `trace`, when not null. `choices`, when not null, correct the pairs of every template.
  void AssignTo(Patch& target, bool ctrl, bool knobs, MatchRule rule, std::vector<TypePair>* pairs,
                TransferTrace* trace = nullptr, const TargetRoles* roles = nullptr,
                const std::vector<PairChoice>* choices = nullptr) const;

 private:
  struct Key {
    std::uint16_t type;
    std::string name;
  };
  // The place in key_table_ that holds the key of this type and name, or the free place
  // where it would go.
  std::size_t PlaceOf(std::uint16_t type, std::string_view name) const;
  // The key of this type and name, or -1 when no template has it.
  int FindKey(std::uint16_t type, std::string_view name) const;
  // The same, made a new key when there is none yet.
  std::uint32_t KeyOf(std::uint16_t type, std::string_view name);
  int TypeNumber(std::uint16_t type) const;

  std::vector<PreparedTemplate> templates_;
  bool answered_ = false;  // whether the answers below were made
  std::vector<Key> keys_;
  std::vector<std::uint32_t> key_table_;  // key + 1 at its hash's place, 0 for none
  std::vector<std::uint16_t> types_;      // every type a template has, ascending
  std::vector<int> type_numbers_;         // each type's place in types_ by type, or -1
  // Each template's answers, at template * keys_.size() + key and template * types_.size()
  // + type number; the key of each slot at slot_starts_[template] + slot.
  std::vector<PreparedTemplate::Modules> matching_;
  std::vector<std::uint8_t> has_name_;
  std::vector<PreparedTemplate::SlotNumbers> typed_;
  std::vector<std::size_t> slot_starts_;
  std::vector<std::uint32_t> slot_keys_;
};

}  // namespace quillmere
