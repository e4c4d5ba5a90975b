#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace meisaisho {

// Shift-JIS bytes as the host's files hold them, told apart from the program's UTF-8 texts: they
// are made only from bytes said to be Shift-JIS, and become a text only through ToUtf8 (cp932.h).
// Positions and sizes count bytes, as the host's fixed columns and cuts do.
class Cp932View {
 public:
  constexpr Cp932View() = default;
  constexpr explicit Cp932View(std::string_view bytes) : bytes_(bytes) {}

  constexpr std::string_view Bytes() const { return bytes_; }
  constexpr std::size_t Size() const { return bytes_.size(); }
  constexpr bool Empty() const { return bytes_.empty(); }

  // The bytes from a position on, at most count of them; a cut may halve a double-byte character,
  // which ToUtf8 then shows as U+FFFD.
  constexpr Cp932View Substr(std::size_t position,
                             std::size_t count = std::string_view::npos) const {
    return Cp932View(bytes_.substr(position, count));
  }

  friend constexpr bool operator==(Cp932View, Cp932View) = default;

 private:
  std::string_view bytes_;
};

// Shift-JIS bytes held: a text of the host's that the decoder cuts later, or one written to a
// Shift-JIS file.
class Cp932Bytes {
 public:
  Cp932Bytes() = default;
  explicit Cp932Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit Cp932Bytes(Cp932View view) : bytes_(view.Bytes()) {}

  std::string_view Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }

  // Like the bytes they hold, they can be looked at without a copy.
  operator Cp932View() const { return Cp932View(bytes_); }  // NOLINT(google-explicit-constructor)

  Cp932View Substr(std::size_t position, std::size_t count = std::string_view::npos) const {
    return Cp932View(*this).Substr(position, count);
  }

  Cp932Bytes& operator+=(Cp932View more) {
    bytes_ += more.Bytes();
    return *this;
  }

  friend bool operator==(const Cp932Bytes&, const Cp932Bytes&) = default;

 private:
  std::string bytes_;
};

inline Cp932Bytes operator+(Cp932Bytes bytes, Cp932View more) {
  bytes += more;
  return bytes;
}

}  // namespace meisaisho
