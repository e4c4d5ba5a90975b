#include "visit/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace meisaisho {
namespace {

// The texts are Shift-JIS, as the visit's literals are.
TEST(WriteFailureCause, NamesTheCommonCausesInJapanese) {
  EXPECT_EQ(WriteFailureCause(ENOSPC), "ディスクがいっぱいです");
  EXPECT_EQ(WriteFailureCause(EACCES), "書き込む権限がありません");
  EXPECT_EQ(WriteFailureCause(EISDIR), "同じ名前のフォルダがあります");
  EXPECT_NE(WriteFailureCause(ENXIO).find("書き込めません"), std::string::npos);
}

}  // namespace
}  // namespace meisaisho
