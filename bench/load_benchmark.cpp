// The whole headless load of a large visit, at growing sizes of the code line.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "visit/load_sequence.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A visit whose code line holds about `codeBytes` bytes of codes of every kind, and whose item
// text block is as full as a block may be: 298 text lines of 149 items, then its terminator.
fs::path MakeVisit(int codeBytes) {
  std::string made = (fs::temp_directory_path() / "meisaisho-bench-XXXXXX").string();
  if (::mkdtemp(made.data()) == nullptr) throw std::runtime_error("no temporary folder");
  const fs::path folder = made;
  WriteFile(folder / "qor.ini", "[qor]\r\nwpath=C:\\QOR\\WORK\r\nunit=TCKHG;\x8F\xF9,a,b,c,d\r\n");
  std::string summary = "\x8E\x52\x93\x63\r\nx\r\n0100123,2026/12/14";
  for (int field = 3; field <= 13; ++field)
    summary += ",0";
  summary += ",623,0,1870\r\ny\r\n";
  WriteFile(folder / "meisai.txt", summary);

  std::string record;
  for (int line = 1; line <= 24; ++line)
    record += line == 15 ? "7\r\n" : "head\r\n";
  record += "$%\r\n";
  std::string index = "&\r\n";
  for (int item = 0; item < 149; ++item) {
    index += "a" + std::to_string(1 + 2 * item) + "\r\n";
    record += "\x93\xC1\x92\xE8\x8A\xC7\x97\x9D\x97\xBF " + std::to_string(item) + "T\r\n " +
              std::to_string(100 + item) + "\r\n";
  }
  std::string codes = "!000000000#r01j:73:53";
  const std::string pattern[] = {"#a1:225", "#i1:26", "#i41:37", "#p1*7;:11?x#G", "#x1:210",
                                 "#m1:5",   "#t1:40", "#z9:1",   "#f0:288",       "#K0"};
  for (int i = 0; static_cast<int>(codes.size()) < codeBytes; ++i)
    codes += pattern[i % 10];
  WriteFile(folder / "meistemp", record + index + codes + "\r\n");
  return folder;
}

void BM_HeadlessLoad(benchmark::State& state) {
  const fs::path folder = MakeVisit(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    meisaisho::VisitDocument window;
    benchmark::DoNotOptimize(
        meisaisho::RunLoadSequence(window, folder, meisaisho::LoadPacing::NoWait()).Complete);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
  if (std::getenv("MEISAISHO_BENCH_KEEP") == nullptr) fs::remove_all(folder);
}
BENCHMARK(BM_HeadlessLoad)->RangeMultiplier(2)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
