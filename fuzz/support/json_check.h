#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace meisaisho::fuzzing {

// Whether the text is one JSON value with nothing but white space around it, in valid UTF-8
// throughout (nlohmann's parser rejects overlong forms, surrogates and anything beyond U+10FFFF),
// nested no deeper than kMaxJsonDepth. Checked in one pass without building the value.
inline constexpr std::size_t kMaxJsonDepth = 64;

class JsonCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  static bool IsValid(std::string_view text) {
    JsonCheck check;
    return nlohmann::json::sax_parse(text, &check) && check.deepest_ <= kMaxJsonDepth;
  }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool Enter() {
    if (++depth_ > deepest_) deepest_ = depth_;
    return true;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  std::size_t depth_ = 0;
  std::size_t deepest_ = 0;
};

}  // namespace meisaisho::fuzzing
