#include "decoder/basic_fees.h"

#include <array>
#include <string>
#include <vector>

#include "text/numbers.h"
#include "text/sjis_text.h"

namespace meisaisho {
namespace {

const char* const kBasicTitle = "基本";

const char* FirstVisitRowName(char subCode) {
  switch (subCode) {
    case '0': return "初診料";
    case 'd': return "同日複数初診";
    case '1': return "初診料時間外加算";
    case '2': return "初診料休日加算";
    case '3': return "初診料深夜加算";
    case '4': return "初診料乳幼児加算";
    case '6': return "初診料夜間早朝等加算";
    case '7': return "初診料特例小児時間外加算";
    case '8': return "初診料特例小児休日加算";
    case '9': return "初診料特例小児深夜加算";
    case 'h': return "発熱患者対応加算(初診)";
    case 'i': return "感染対策加算(初診)";
    default: return nullptr;
  }
}

// The digit that follows a first-visit '5' names the infant addition.
const char* InfantRowName(char digit) {
  switch (digit) {
    case '1':
    case '7': return "初診（乳幼児時間外）加算";
    case '2':
    case '8': return "初診（乳幼児休日）加算";
    case '3':
    case '9': return "初診（乳幼児深夜）加算";
    default: return nullptr;
  }
}

// The end of a basic-fee code: at a ':' its value follows and the ':' is the last byte consumed;
// at a '#' (or the end of the line) the byte before is.
bool EndsAtValue(std::string_view text, std::size_t position) {
  return ByteAt(text, position) == ':';
}

bool EndsSubCodes(std::string_view text, std::size_t position) {
  return position >= text.size() || text[position] == ':' || text[position] == '#';
}

// Work state of one revisit code.
struct RevisitState {
  std::array<int64_t, 7> Slots{};  // values at slots 1 to 6; 64 bits so reductions never wrap
  std::string Digits;              // the first four digits from the '0' sub-code to the first ':'
  bool SawK = false;               // a 'k', 'j' or 'i' stood between a '0' sub-code and the end
  bool SawJ = false;
  bool SawI = false;
};

// Reads the values of one revisit code for its '0', '5' and '6' sub-codes. Every such walk runs
// from its sub-code to the code's end, and all sub-codes stand before the code's first ':', so
// the walks of one code meet the same values. What lies ahead is read once and kept, so a code of
// many sub-codes costs no more than its length.
class RevisitValues {
 public:
  explicit RevisitValues(std::string_view text) : text_(text) {}

  // For '0': walk from the sub-code to the next '#' or '?', keep its digits before the first
  // ':', note 'k', 'j' and 'i', and place the values. The first value goes to slot 1; when the
  // second or third digit is '1' the second goes to slot 2; every other value to slot 3, where a
  // later one replaces an earlier one.
  void Gather(std::size_t from, RevisitState& state) {
    const Ahead& ahead = GatherAhead(from);
    for (std::size_t j = from; j < ahead.End && text_[j] != ':' && state.Digits.size() < 4; ++j) {
      if (IsDigit(text_[j])) state.Digits.push_back(text_[j]);
    }
    state.SawK = state.SawK || (ahead.LastK != kNone && ahead.LastK >= from);
    state.SawJ = state.SawJ || (ahead.LastJ != kNone && ahead.LastJ >= from);
    state.SawI = state.SawI || (ahead.LastI != kNone && ahead.LastI >= from);

    const std::vector<int64_t>& values = ahead.Values;
    if (values.empty()) return;
    state.Slots[1] = values.front();
    if (values.size() == 1) return;
    const bool managementValue = ByteAt(state.Digits, 1) == '1' || ByteAt(state.Digits, 2) == '1';
    if (managementValue) state.Slots[2] = values[1];
    if (!managementValue || values.size() > 2) state.Slots[3] = values.back();
  }

  // For '5' and '6': the k-th value of the code goes to slot k, for k from 1 to 6; slots beyond
  // the last value keep what they held. Only a '#' ends this walk, a '?' does not.
  void Rescan(std::size_t from, RevisitState& state) {
    if (!firstSix_) {
      firstSix_.emplace();
      for (std::size_t j = from; j < text_.size() && text_[j] != '#' && firstSix_->size() < 6;
           ++j) {
        if (text_[j] == ':') firstSix_->push_back(ValueAfterColon(text_, j));
      }
    }
    for (std::size_t k = 0; k < firstSix_->size(); ++k)
      state.Slots[k + 1] = (*firstSix_)[k];
  }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;

  // The values and the last 'k', 'j', 'i' from a '0' sub-code to the next '#' or '?'.
  struct Ahead {
    std::size_t Start = kNone;
    std::size_t End = 0;
    std::vector<int64_t> Values;
    std::size_t LastK = kNone;
    std::size_t LastJ = kNone;
    std::size_t LastI = kNone;
  };

  const Ahead& GatherAhead(std::size_t from) {
    // A later '0' of the same stretch meets the same end; one past a '?' starts a new stretch.
    if (ahead_.Start != kNone && from >= ahead_.Start && from < ahead_.End) return ahead_;
    ahead_ = Ahead{};
    ahead_.Start = from;
    std::size_t j = from;
    for (; j < text_.size() && text_[j] != '#' && text_[j] != '?'; ++j) {
      switch (text_[j]) {
        case ':': ahead_.Values.push_back(ValueAfterColon(text_, j)); break;
        case 'k': ahead_.LastK = j; break;
        case 'j': ahead_.LastJ = j; break;
        case 'i': ahead_.LastI = j; break;
        default: break;
      }
    }
    ahead_.End = j;
    return ahead_;
  }

  std::string_view text_;
  Ahead ahead_;
  std::optional<std::vector<int64_t>> firstSix_;
};

// The child addition named by the bytes after a revisit '6', and how many of them it consumes.
struct ChildAddition {
  const char* Name = nullptr;
  std::size_t Consumed = 0;
};

ChildAddition ChildAdditionAfter(std::string_view text, std::size_t six) {
  const char kind = ByteAt(text, six + 1);
  const bool special = ByteAt(text, six + 2) == '6';
  switch (kind) {
    case '4':
      return special ? ChildAddition{"小児特例深夜加算", 2} : ChildAddition{"小児深夜加算", 1};
    case '3':
      return special ? ChildAddition{"小児特例休日加算", 2} : ChildAddition{"小児休日加算", 1};
    case '2':
      return special ? ChildAddition{"小児特例時間外加算", 2} : ChildAddition{"小児時間外加算", 1};
    default: return {};
  }
}

}  // namespace

int32_t ValueAfterColon(std::string_view text, std::size_t colon) {
  std::size_t i = colon + 1;
  while (ByteAt(text, i) == ' ')
    ++i;
  const std::size_t start = i;
  if (ByteAt(text, i) == '+' || ByteAt(text, i) == '-') ++i;
  const std::size_t digitsStart = i;
  while (i < text.size() && IsDigit(text[i]))
    ++i;
  if (i == digitsStart) return 0;
  return ParseInt32(Cp932View(text.substr(start, i - start)));
}

std::size_t DecodeFirstVisit(BasicFeeContext& context, std::size_t position) {
  if (context.Suppressed) return position;
  const std::string_view text = context.Text;
  StatementWriter& writer = context.Writer;
  writer.SetTitle(kBasicTitle);
  const int firstRow = writer.CurrentRow();

  std::size_t i = position + 1;
  while (!EndsSubCodes(text, i)) {
    if (text[i] == '5') {
      // The infant search passes over bytes up to a digit that names the addition; it stays
      // within its own code, so a ':' or a '#' ends it, and the code, without a row.
      std::size_t j = i + 1;
      while (!EndsSubCodes(text, j) && InfantRowName(text[j]) == nullptr)
        ++j;
      if (EndsSubCodes(text, j)) {
        i = j;
        break;
      }
      writer.AddNameRow(InfantRowName(text[j]));
      i = j + 1;
      continue;
    }
    if (const char* name = FirstVisitRowName(text[i])) writer.AddNameRow(name);
    ++i;
  }

  if (!EndsAtValue(text, i)) return i - 1;
  // The code's one value belongs on its own last row. A code that wrote no row has none, and the
  // row above would be another item's, or none above the first.
  const int32_t value = ValueAfterColon(text, i);
  if (writer.CurrentRow() != firstRow) writer.SetPointsAndCount(std::to_string(value), "1");
  return i;
}

std::size_t DecodeRevisit(BasicFeeContext& context, std::size_t position) {
  if (context.Suppressed) return position;
  const std::string_view text = context.Text;
  StatementWriter& writer = context.Writer;
  writer.SetTitle(kBasicTitle);

  RevisitState state;
  RevisitValues values(text);
  auto slot = [&state](int k) { return std::to_string(state.Slots[k]); };

  std::size_t i = position + 1;
  for (; !EndsSubCodes(text, i); ++i) {
    switch (text[i]) {
      case '0':
        values.Gather(i, state);
        if (state.Slots[1] != 0) {
          writer.AddFeeRow("再診料", slot(1));
          context.RevisitRow = writer.LastRow();
        }
        break;
      case '1':
        if (state.SawK) state.Slots[2] -= 3;
        if (state.SawJ) state.Slots[2] -= 1;
        if (state.SawI) state.Slots[2] -= 5;
        writer.AddFeeRow("外来管理加算", slot(2));
        break;
      case '2': writer.AddFeeRow("時間外加算", slot(3)); break;
      case '3': writer.AddFeeRow("再診料休日加算", slot(3)); break;
      case '4': writer.AddFeeRow("再診料深夜加算", slot(3)); break;
      case '5':
        values.Rescan(i, state);
        if (state.Slots[1] != 0) {
          writer.AddNameRow("再診料");
          writer.AddFeeRow("再診料乳幼児加算", slot(1));
        }
        break;
      case '6': {
        values.Rescan(i, state);
        if (state.Slots[1] != 0) writer.AddFeeRow("再診料", slot(1));
        const ChildAddition addition = ChildAdditionAfter(text, i);
        if (addition.Name != nullptr) writer.AddFeeRow(addition.Name, slot(3));
        i += addition.Consumed;
        break;
      }
      case '8':
        if (context.RevisitRow) writer.SetCell(kNameColumn, *context.RevisitRow, "電話再診");
        break;
      case '9': writer.AddFeeRow("夜間早朝等加算", slot(3)); break;
      case 'h': writer.AddFeeRow("発熱患者対応加算(再診)", "20"); break;
      case 'i': writer.AddFeeRow("感染対策加算(再診)", "5"); break;
      case 'j': writer.AddFeeRow("明細書発行体制等加算", "1"); break;
      case 'k': writer.AddFeeRow("地域貢献加算", "4"); break;
      default: break;
    }
  }
  return EndsAtValue(text, i) ? i : i - 1;
}

}  // namespace meisaisho
