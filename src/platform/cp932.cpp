#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace meisaisho {
namespace {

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

  // Bytes that cannot be converted are replaced and passed over one at a time, so the loop always
  // moves on.
  std::string Convert(std::string_view input, std::string_view replacement) {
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
      output.append(replacement);
      ++in;
      --inLeft;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
  }

 private:
  iconv_t descriptor_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  thread_local Converter converter("UTF-8", "CP932");
  return converter.Convert(cp932, "\xEF\xBF\xBD");
}

}  // namespace meisaisho
