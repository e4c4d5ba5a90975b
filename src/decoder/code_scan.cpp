#include "decoder/code_scan.h"

#include <algorithm>

#include "decoder/basic_fees.h"
#include "text/sjis_text.h"
#include "text/text_lines.h"

namespace meisaisho {
namespace {

bool EndsFragment(char byte) {
  return byte == '#' || byte == '?';
}

// Where each code letter's fragments go, and the letter that splits them.
struct Route {
  Section Target;
  char StopLetter;
};

std::optional<Route> RouteOf(char letter) {
  switch (letter) {
    case 'a': return Route{Section::Guidance, 'a'};
    case 'h': return Route{Section::HomeCare, 'h'};
    case 'b': return Route{Section::Prescriptions, 'b'};
    case 'B': return Route{Section::Prescriptions, 'B'};
    case 'w': return Route{Section::Prescriptions, 'w'};
    case 'c':
    case 'p':
    case 's': return Route{Section::Prescriptions, 'p'};
    case 'm': return Route{Section::Injections, 'm'};
    case 'q': return Route{Section::Injections, 'q'};
    case 'v': return Route{Section::Injections, 'v'};
    case 't': return Route{Section::Treatment, 't'};
    case 'o': return Route{Section::Surgery, 'o'};
    case 'i': return Route{Section::Tests, 'i'};
    case 'x': return Route{Section::Imaging, 'x'};
    default: return std::nullopt;
  }
}

bool IsDrugLetter(char letter) {
  return letter == 'c' || letter == 'p' || letter == 's';
}

// The first place at or after a position where a pattern starts (the text's end when none),
// remembered between calls: the scan only moves forward, so a later search that starts before
// the last place found ends there too, and the line is searched once in all.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view pattern) : text_(text), pattern_(pattern) {}

  std::size_t From(std::size_t position) {
    if (!searched_ || position < start_ || position > found_) {
      searched_ = true;
      start_ = position;
      found_ = std::min(text_.find(pattern_, position), text_.size());
    }
    return found_;
  }

 private:
  std::string_view text_;
  std::string_view pattern_;
  bool searched_ = false;
  std::size_t start_ = 0;
  std::size_t found_ = 0;
};

// A drug code is taken only when a '?' comes before the next "#B" (a prescription form); else
// the scan goes on at the next '#'.
struct DrugLookAhead {
  explicit DrugLookAhead(std::string_view text)
      : Text(text), Question(text, "?"), Form(text, "#B"), Hash(text, "#") {}

  // Whether to take the drug code whose letter stands at the position; when not, where the scan
  // resumes: the byte before the next '#', or the line's last byte.
  bool Taken(std::size_t letter, std::size_t& resumeAt) {
    const std::size_t question = Question.From(letter);
    if (question < Text.size() && question < Form.From(letter)) return true;
    resumeAt = Hash.From(letter + 1) - 1;
    return false;
  }

  std::string_view Text;
  ForwardSearch Question;
  ForwardSearch Form;
  ForwardSearch Hash;
};

}  // namespace

std::size_t CollectFragment(std::string_view text, FragmentList& list, std::size_t position,
                            char stopLetter) {
  if (position + 1 < text.size() && text[position + 1] == text[position])
    ++position;  // "aa" is "a"

  std::string fragment(1, text[position]);
  std::size_t i = position + 1;
  for (; i < text.size() && !EndsFragment(text[i]) && text[i] != stopLetter; ++i) {
    if (text[i] != '$' && text[i] != '%') fragment.push_back(text[i]);
  }
  list.push_back(fragment);

  if (i < text.size() && text[i] == stopLetter) {
    const std::size_t start = i;
    while (i < text.size() && !EndsFragment(text[i]))
      ++i;
    list.push_back(text.substr(start, i - start));
  }
  return i - 1;
}

SectionLists ScanCodeLine(Cp932View codeLine, bool basicFeesSuppressed, StatementWriter& writer) {
  const std::string_view text = LineText(codeLine.Bytes());
  SectionLists lists;
  BasicFeeContext basicFees{text, writer, basicFeesSuppressed, std::nullopt};
  DrugLookAhead drugs(text);

  for (std::size_t position = kCodeStreamStart; position < text.size(); ++position) {
    if (text[position] == '?') {
      // An undecoded passage: it runs to the next "#G", which is then read as a code.
      const std::size_t resume = text.find("#G", position);
      if (resume == std::string_view::npos) break;
      position = resume;
    }
    if (text[position] != '#') continue;
    if (++position >= text.size()) break;  // a '#' at the very end starts no code

    const char letter = text[position];
    if (letter == 'f') {
      position = DecodeFirstVisit(basicFees, position);
    } else if (letter == 'r') {
      position = DecodeRevisit(basicFees, position);
    } else if (letter == 'G' || letter == 'K' || letter == 'l') {
      // no statement rows; the body is passed over byte by byte
    } else if (std::optional<Route> route = RouteOf(letter)) {
      std::size_t resumeAt = position;
      if (IsDrugLetter(letter) && !drugs.Taken(position, resumeAt)) {
        position = resumeAt;
      } else {
        position = CollectFragment(text, lists[route->Target], position, route->StopLetter);
      }
    } else {
      // Any other letter: the code goes whole to "その他"; its body is then passed over.
      std::size_t end = position + 1;
      while (end < text.size() && !EndsFragment(text[end]))
        ++end;
      lists[Section::Other].push_back(text.substr(position, end - position));
    }
  }
  return lists;
}

}  // namespace meisaisho
