// The scan of damaged code lines whose codes never end: every look-ahead and value walk of such a
// line must still cost no more than the line's length.
#include <benchmark/benchmark.h>

#include <string>

#include "decoder/code_scan.h"
#include "decoder/sections.h"

namespace {

class DiscardingSink : public meisaisho::StatementSink {
 public:
  void SetCell(int, int, const std::string&) override {}
};

std::string DamagedLine(int pattern, std::size_t bytes) {
  std::string line = "!000000000";
  switch (pattern) {
    case 0:
      while (line.size() < bytes)
        line += "#c";
      break;                                                       // drugs with no '?' after them
    case 1: line += "#r" + std::string(bytes, '0'); break;         // revisit '0's with no end
    case 2: line += "#r" + std::string(bytes, '5') + ":1"; break;  // rescans to one far ':'
    default: line += "#r" + std::string(bytes, '0') + std::string(bytes / 4, 'k'); break;
  }
  return line + "\n";
}

void BM_ScanDamagedLine(benchmark::State& state) {
  const std::string line =
      DamagedLine(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    DiscardingSink sink;
    meisaisho::StatementWriter writer(sink);
    benchmark::DoNotOptimize(meisaisho::ScanCodeLine(meisaisho::Cp932View(line), false, writer));
  }
  state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_ScanDamagedLine)
    ->ArgsProduct({{0, 1, 2, 3}, benchmark::CreateRange(1 << 12, 1 << 18, 4)});

// The test section's merge of many repeated tests: two kinds, each absorbed into one of the first
// eight entries. Erasing them one by one once made this quadratic.
void BM_MergeTestEntries(benchmark::State& state) {
  meisaisho::FragmentList tests;
  for (int i = 0; i < state.range(0); ++i)
    tests.push_back(i % 2 == 0 ? "i1:26" : "i2:21");
  for (auto _ : state) {
    meisaisho::FragmentList merged = tests;
    meisaisho::MergeTestEntries(merged);
    benchmark::DoNotOptimize(merged);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergeTestEntries)->Arg(10000)->Arg(40000)->Complexity(benchmark::oN);

}  // namespace
