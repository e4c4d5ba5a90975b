#pragma once

#include <string>

namespace meisaisho {

// The cause of a failed write (an errno, as WriteFileAtomically and the archive give it) as a
// short text for the user ("ディスクがいっぱいです").
std::string WriteFailureCause(int error);

}  // namespace meisaisho
