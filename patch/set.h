// A small growable set of values in insertion order: the block writers remember with it
// which numbers a block already holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace quillmere {

// A plain array in insertion order; room for 3 values at first, doubled whenever it is full.
// Searched linearly while it holds few values; from kIndexedFrom values on, a bit for every
// possible value answers Contains at once. Not copyable; there is no removal.
template <typename T>
class Set {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 2, "the bits cover 16-bit values");

 public:
  static constexpr std::int32_t kIndexedFrom = 24;

  Set() : Values(std::make_unique<T[]>(3)), Capacity(3), Size(0) {}
  Set(const Set&) = delete;
  Set& operator=(const Set&) = delete;

  // Appends `value` unless it is already stored.
  Set& Add(T value) {
    if (Contains(value)) return *this;
    if (Size == Capacity) Grow();
    Values[static_cast<std::size_t>(Size)] = value;
    ++Size;
    if (Present) {
      Mark(value);
    } else if (Size == kIndexedFrom) {
      Present = std::make_unique<std::uint64_t[]>(kWords);  // all zero
      for (const T stored : *this) Mark(stored);
    }
    return *this;
  }

  bool Contains(T value) const {
    if (Present) return (Present[Bit(value) / 64] >> (Bit(value) % 64) & 1) != 0;
    return std::find(begin(), end(), value) != end();
  }

  const T* begin() const { return Values.get(); }
  const T* end() const { return Values.get() + Size; }
  std::int32_t capacity() const { return Capacity; }
  std::int32_t size() const { return Size; }

 private:
  static constexpr std::size_t kWords = (std::size_t{1} << (8 * sizeof(T))) / 64;
  static std::size_t Bit(T value) { return static_cast<std::make_unsigned_t<T>>(value); }
  void Mark(T value) { Present[Bit(value) / 64] |= std::uint64_t{1} << (Bit(value) % 64); }

  void Grow() {
    auto larger = std::make_unique<T[]>(static_cast<std::size_t>(Capacity) * 2);
    std::copy(begin(), end(), larger.get());
    Values = std::move(larger);
    Capacity *= 2;
  }

  std::unique_ptr<T[]> Values;
  std::int32_t Capacity;
  std::int32_t Size;
  std::unique_ptr<std::uint64_t[]> Present;  // from kIndexedFrom values on
};

}  // namespace quillmere
