#include "visit/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace meisaisho {
namespace {

// The texts are UTF-8, as every text of the visit.
TEST(WriteFailureCause, NamesTheCommonCausesInJapanese) {
  EXPECT_EQ(WriteFailureCause(ENOSPC), "ディスクがいっぱいです");
  EXPECT_EQ(WriteFailureCause(EACCES), "書き込む権限がありません");
  EXPECT_EQ(WriteFailureCause(EISDIR), "同じ名前のフォルダがあります");
  EXPECT_NE(WriteFailureCause(ENXIO).find("書き込めません"), std::string::npos);
}

}  // namespace
}  // namespace meisaisho
