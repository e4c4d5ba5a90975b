/*
 * Turns the error code of a failed write into a Japanese sentence for the user. kFolderOpenToAll
 * shares the switch with the errno values, so it must differ from each one listed.
 */
#include "visit/write_failure.h"

#include <cerrno>
#include <cstring>

#include "storage/archive_files.h"

namespace meisaisho {

std::string WriteFailureCause(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "ディスクがいっぱいです";
    case EACCES:
    case EPERM: return "書き込む権限がありません";
    case EROFS: return "読み取り専用の場所です";
    case ENOENT:
    case ENOTDIR: return "フォルダがありません";
    case EISDIR: return "同じ名前のフォルダがあります";
    case EFBIG: return "ファイルが大きすぎます";
    case EIO: return "ディスクの読み書きに失敗しました";
    case kFolderOpenToAll:
      return "誰でも書き込めるフォルダのため、発行の記録を誰にでも差し替えられてしまいます";
    // Starts from a std::string because two character pointers cannot be joined with +.
    default: return std::string("書き込めません (") + std::strerror(error) + ")";
  }
}

}  // namespace meisaisho
