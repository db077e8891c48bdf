// A small growable set of values in insertion order: the block writers remember with it
// which numbers a block already holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace quillmere {

// A plain array searched linearly; room for 3 values at first, doubled whenever it is full.
// Not copyable; there is no removal.
template <typename T>
class Set {
 public:
  Set() : Values(std::make_unique<T[]>(3)), Capacity(3), Size(0) {}
  Set(const Set&) = delete;
  Set& operator=(const Set&) = delete;

  // Appends `value` unless it is already stored.
  Set& Add(T value) {
    if (Contains(value)) return *this;
    if (Size == Capacity) Grow();
    Values[static_cast<std::size_t>(Size)] = value;
    ++Size;
    return *this;
  }

  bool Contains(T value) const { return std::find(begin(), end(), value) != end(); }

  const T* begin() const { return Values.get(); }
  const T* end() const { return Values.get() + Size; }
  std::int32_t capacity() const { return Capacity; }
  std::int32_t size() const { return Size; }

 private:
  void Grow() {
    auto larger = std::make_unique<T[]>(static_cast<std::size_t>(Capacity) * 2);
    std::copy(begin(), end(), larger.get());
    Values = std::move(larger);
    Capacity *= 2;
  }

  std::unique_ptr<T[]> Values;
  std::int32_t Capacity;
  std::int32_t Size;
};

}  // namespace quillmere
