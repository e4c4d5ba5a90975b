/*
 * Packs strings into one byte buffer and reads them back by walking it from the front. push_back
 * either appends a record or raises the count of the last one; the iterator decodes each record
 * once and then counts its repeats down. The views it hands out point into the buffer, so they
 * must not be used after the list grows.
 */
#include "decoder/section_lists.h"

namespace meisaisho {
namespace {

// A record: the fragment's length, doubled and plus one when a count of repeats follows the
// fragment, then the fragment, then that count; each number in 7-bit groups, low group first, the
// high bit set on all groups but the last.
void AppendNumber(std::string& bytes, std::uint64_t number) {
  // 300 becomes the bytes 0xAC 0x02: the low seven bits, 44, with the high bit set, then 2.
  while (number >= 0x80) {
    bytes.push_back(static_cast<char>(0x80 | (number & 0x7F)));
    number >>= 7;
  }
  bytes.push_back(static_cast<char>(number));
}

// `at` must stand on the first byte of a complete number and ends just past its last.
std::uint64_t ReadNumber(std::string_view bytes, std::size_t& at) {
  std::uint64_t number = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return number;
  }
}

}  // namespace

void FragmentList::Iterator::Decode() {
  // Clearing the repeats here makes a finished iterator equal to end().
  if (record_ >= bytes_.size()) {
    next_ = record_;
    repeats_ = 0;
    fragment_ = {};
    return;
  }
  std::size_t at = record_;
  const std::uint64_t head = ReadNumber(bytes_, at);
  fragment_ = bytes_.substr(at, static_cast<std::size_t>(head >> 1));
  at += fragment_.size();
  repeats_ = (head & 1) != 0 ? ReadNumber(bytes_, at) : 0;
  next_ = at;
}

FragmentList::Iterator& FragmentList::Iterator::operator++() {
  // A repeat leaves record_ alone, so equality has to compare the repeats left as well.
  if (repeats_ > 0) {
    --repeats_;
  } else {
    record_ = next_;
    Decode();
  }
  return *this;
}

FragmentList::FragmentList(std::initializer_list<std::string_view> fragments) {
  for (std::string_view fragment : fragments)
    push_back(fragment);
}

FragmentList::FragmentList(const TextList& fragments) {
  for (const std::string& fragment : fragments)
    push_back(fragment);
}

void FragmentList::push_back(std::string_view fragment) {
  if (size_ > 0) {
    std::size_t at = last_;
    const std::uint64_t head = ReadNumber(bytes_, at);
    if (bytes_.compare(at, static_cast<std::size_t>(head >> 1), fragment) == 0) {
      std::uint64_t repeats = 1;
      // Zero can mean "no count" because a count has at least the length byte before it.
      if (repeats_ != 0) {
        std::size_t count = repeats_;
        repeats = ReadNumber(bytes_, count) + 1;
        // The count ends the buffer, so it can be cut off and rewritten even when it grows a byte,
        // as from 127 to 128.
        bytes_.resize(repeats_);
      } else {
        bytes_[last_] = static_cast<char>(bytes_[last_] | 1);  // the low group holds the flag
        repeats_ = bytes_.size();
      }
      AppendNumber(bytes_, repeats);
      ++size_;
      return;
    }
  }
  last_ = bytes_.size();
  repeats_ = 0;
  AppendNumber(bytes_, std::uint64_t{fragment.size()} << 1);
  bytes_.append(fragment);
  ++size_;
}

bool operator==(const FragmentList& list, const TextList& texts) {
  // Equal sizes keep the loop below from stepping past the last text.
  if (list.size() != texts.size()) return false;
  auto text = texts.begin();
  for (std::string_view fragment : list) {
    if (fragment != *text++) return false;
  }
  return true;
}

std::string_view SectionTitle(Section section) {
  static constexpr std::array<std::string_view, kSectionCount> kTitles = {
      "指導管理", "在宅", "処方", "注射", "処置", "手術", "検査", "画像診断", "その他",
  };
  // The titles must stand in the order of the Section values.
  return kTitles[static_cast<std::size_t>(section)];
}

}  // namespace meisaisho
