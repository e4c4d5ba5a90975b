// cp932_literals IN OUT
//
// Copies a UTF-8 C++ source file with the characters of its ordinary narrow string and character
// literals turned into code page 932 bytes, written as octal escapes. Clang only knows UTF-8 as
// the execution character set, so this stands in for "-fexec-charset=CP932" when the Qt-free code
// is built with Clang: "円" becomes "\211\176", as GCC would compile it. Comments and u8"", u"",
// U"" and L"" literals are copied as they stand. A non-ASCII byte anywhere else (an identifier, a
// raw narrow string) stops the tool with a message, so a literal is never silently left in UTF-8.
// The copy starts with a #line directive naming the original, so compiler messages, assertion
// texts and stack traces point at the file that was written, at the same line.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& file, std::size_t line, const std::string& what) {
  std::cerr << file << ":" << line << ": cp932_literals: " << what << "\n";
  std::exit(1);
}

bool IsIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

// The run of UTF-8 as CP932 octal escapes.
std::string Cp932Escapes(const std::string& utf8, const std::string& file, std::size_t line) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail(file, line, "iconv knows no CP932");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
    Fail(file, line, "\"" + utf8 + "\" has no code page 932 form");
  }
  out.resize(out.size() - outLeft);
  std::string escaped;
  for (unsigned char byte : out) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "\\%03o", byte);
    escaped += octal;
  }
  return escaped;
}

class Converter {
 public:
  Converter(std::string text, std::string file) : text_(std::move(text)), file_(std::move(file)) {}

  std::string Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '/' && Peek(1) == '/') {
        CopyUntil("\n");
      } else if (c == '/' && Peek(1) == '*') {
        Copy(2);
        CopyUntil("*/");
      } else if (c == '"') {
        StringLiteral();
      } else if (c == '\'' && !InNumber()) {
        QuotedLiteral('\'', Prefix() == "");
      } else if (!IsAscii(c)) {
        Fail(file_, line_, "a non-ASCII byte outside a comment or a string literal");
      } else {
        Copy(1);
      }
    }
    return out_;
  }

 private:
  char Peek(std::size_t ahead) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }

  void Copy(std::size_t count) {
    for (std::size_t i = 0; i < count && at_ < text_.size(); ++i) {
      if (text_[at_] == '\n') ++line_;
      out_.push_back(text_[at_++]);
    }
  }

  void CopyUntil(const std::string& end) {
    const std::size_t found = text_.find(end, at_);
    Copy(found == std::string::npos ? text_.size() - at_ : found - at_ + end.size());
  }

  // The identifier that ends right before the current byte: a literal's prefix, when any.
  std::string Prefix() const {
    std::size_t start = at_;
    while (start > 0 && IsIdentifierByte(text_[start - 1]))
      --start;
    return text_.substr(start, at_ - start);
  }

  // Whether the current quote is a digit separator (1'000): the token before it starts with a
  // digit.
  bool InNumber() const {
    std::size_t start = at_;
    while (start > 0 && (IsIdentifierByte(text_[start - 1]) || text_[start - 1] == '\'' ||
                         text_[start - 1] == '.')) {
      --start;
    }
    return start < at_ && text_[start] >= '0' && text_[start] <= '9';
  }

  void StringLiteral() {
    const std::string prefix = Prefix();
    if (!prefix.empty() && prefix.back() == 'R') {
      RawLiteral(prefix == "R");
      return;
    }
    const bool narrow = prefix != "u8" && prefix != "u" && prefix != "U" && prefix != "L";
    QuotedLiteral('"', narrow);
  }

  void QuotedLiteral(char quote, bool narrow) {
    Copy(1);
    while (at_ < text_.size() && text_[at_] != quote) {
      const char c = text_[at_];
      if (c == '\n') Fail(file_, line_, "a literal runs past its line");
      if (c == '\\') {
        Copy(2);
      } else if (!IsAscii(c) && narrow) {
        std::size_t end = at_;
        while (end < text_.size() && !IsAscii(text_[end]))
          ++end;
        out_ += Cp932Escapes(text_.substr(at_, end - at_), file_, line_);
        at_ = end;
      } else {
        Copy(1);
      }
    }
    Copy(1);
  }

  void RawLiteral(bool narrow) {
    const std::size_t open = text_.find('(', at_);
    if (open == std::string::npos) Fail(file_, line_, "a raw literal without its '('");
    const std::string close = ")" + text_.substr(at_ + 1, open - at_ - 1) + "\"";
    const std::size_t end = text_.find(close, open);
    if (end == std::string::npos) Fail(file_, line_, "a raw literal without its end");
    if (narrow) {
      for (std::size_t i = at_; i < end; ++i) {
        if (!IsAscii(text_[i])) Fail(file_, line_, "a raw narrow literal with non-ASCII text");
      }
    }
    Copy(end + close.size() - at_);
  }

  std::string text_;
  std::string file_;
  std::string out_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cp932_literals IN OUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) Fail(argv[1], 0, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  std::string path = argv[1];
  std::string quoted;
  for (char c : path) {
    if (c == '\\' || c == '"') quoted.push_back('\\');
    quoted.push_back(c);
  }
  const std::string converted =
      "#line 1 \"" + quoted + "\"\n" + Converter(text.str(), argv[1]).Run();

  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << converted;
    if (!out.flush()) Fail(argv[2], 0, "cannot be written");
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) Fail(argv[2], 0, "cannot be written");
  return 0;
}
