#include "text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace meisaisho {
namespace {

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// One iconv descriptor per direction and thread, opened on first use: opening costs far more than
// converting the short texts of a statement.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(descriptor_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // What cannot be converted is replaced and passed over (one byte, or one whole UTF-8 sequence
  // when the input is UTF-8), so the loop always moves on. Without a replacement the conversion
  // gives up and returns nothing.
  std::optional<std::string> Convert(std::string_view input,
                                     std::optional<std::string_view> replacement,
                                     bool inputIsUtf8) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    std::string output;
    output.reserve(input.size() * 3 / 2 + 8);
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, static_cast<std::size_t>(out - buffer));
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      // EILSEQ (no valid character here) or EINVAL (a character cut by the end of the input).
      if (!replacement) return std::nullopt;
      output.append(*replacement);
      const std::size_t skip =
          inputIsUtf8 ? Utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
      in += std::min(skip, inLeft);
      inLeft -= std::min(skip, inLeft);
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
  }

 private:
  iconv_t descriptor_;
};

}  // namespace

std::string ToUtf8(Cp932View cp932) {
  thread_local Converter converter("UTF-8", "CP932");
  return *converter.Convert(cp932.Bytes(), "\uFFFD", false);
}

std::optional<Cp932Bytes> ToCp932(std::string_view utf8) {
  thread_local Converter converter("CP932", "UTF-8");
  std::optional<std::string> bytes = converter.Convert(utf8, std::nullopt, true);
  if (!bytes) return std::nullopt;
  return Cp932Bytes(std::move(*bytes));
}

Cp932Bytes ToCp932Lossy(std::string_view utf8) {
  thread_local Converter converter("CP932", "UTF-8");
  return Cp932Bytes(*converter.Convert(utf8, "?", true));
}

bool IsCp932Text(std::string_view bytes) {
  // Shift-JIS has no U+FFFD of its own: the conversion writes one only for a byte it cannot read.
  return ToUtf8(Cp932View(bytes)).find("\uFFFD") == std::string::npos;
}

std::string Cp932ReadBack(std::string_view utf8) {
  return ToUtf8(ToCp932Lossy(utf8));
}

}  // namespace meisaisho
