#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace meisaisho {

// Fragments of the code line spelled one by one: the code line's own bytes.
using TextList = std::vector<std::string>;

// The statement's sections after the basic fees, in the order they are printed.
enum class Section {
  Guidance,
  HomeCare,
  Prescriptions,
  Injections,
  Treatment,
  Surgery,
  Tests,
  Imaging,
  Other,
};

inline constexpr std::size_t kSectionCount = 9;

// The section's title as the statement shows it (UTF-8).
std::string_view SectionTitle(Section section);

// One section's fragments of the code line, in the order of the line. A damaged code line of
// tens of megabytes cuts into millions of fragments of a byte or two, and a string of its own for
// each would take twenty times the line: they stand end to end in one buffer instead, each after
// its length, and a fragment that repeats the one before it only counts it once more.
class FragmentList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    Iterator() = default;
    std::string_view operator*() const { return fragment_; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const {
      return record_ == other.record_ && repeats_ == other.repeats_;
    }

   private:
    friend class FragmentList;
    Iterator(std::string_view bytes, std::size_t record) : bytes_(bytes), record_(record) {
      Decode();
    }
    void Decode();

    std::string_view bytes_;
    std::size_t record_ = 0;     // where the fragment's record starts
    std::size_t next_ = 0;       // where the record after it starts
    std::uint64_t repeats_ = 0;  // how often the fragment comes again after this once
    std::string_view fragment_;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;
  using value_type = std::string_view;

  FragmentList() = default;
  FragmentList(std::initializer_list<std::string_view> fragments);
  FragmentList(const TextList& fragments);  // NOLINT: a list of texts is a list of fragments

  void push_back(std::string_view fragment);
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Iterator begin() const { return {bytes_, 0}; }
  Iterator end() const { return {bytes_, bytes_.size()}; }

  // The same fragments in the same order make the same list, however they were added.
  bool operator==(const FragmentList&) const = default;
  friend bool operator==(const FragmentList& list, const TextList& texts);

 private:
  std::string bytes_;
  std::size_t size_ = 0;
  std::size_t last_ = 0;     // where the last record starts
  std::size_t repeats_ = 0;  // where the last record's count of repeats starts; 0 when it has none
};

// The code line's fragments, sorted by section, each list in the order of the line.
struct SectionLists {
  std::array<FragmentList, kSectionCount> Lists;

  FragmentList& operator[](Section section) { return Lists[static_cast<std::size_t>(section)]; }
  const FragmentList& operator[](Section section) const {
    return Lists[static_cast<std::size_t>(section)];
  }
};

}  // namespace meisaisho
