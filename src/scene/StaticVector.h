#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/Check.h"

// A list of at most N elements stored inline, so that a scene's piece lists need no allocation.
template <typename T, std::size_t N>
class StaticVector {
  static_assert(N < 256, "the size is kept in one byte");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  void push_back(const T& value) {
    CHECK(size_ < N);
    items_[size_++] = value;
  }
  // Removes the element at the index; the later ones move up and keep their order.
  void erase(std::size_t index) {
    CHECK(index < size_);
    for (std::size_t i = index + 1; i < size_; ++i) items_[i - 1] = items_[i];
    --size_;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t index) {
    CHECK(index < size_);
    return items_[index];
  }
  const T& operator[](std::size_t index) const {
    CHECK(index < size_);
    return items_[index];
  }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }

 private:
  T items_[N]{};
  std::uint8_t size_ = 0;
};
