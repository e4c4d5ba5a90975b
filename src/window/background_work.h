#pragma once

#include <QObject>
#include <functional>

namespace meisaisho {

// Runs work on a thread of Qt's global pool, then done on the application's thread, unless the
// context has been destroyed by then. The application waits for the pool's work before it ends.
void RunInBackground(QObject* context, std::function<void()> work, std::function<void()> done);

}  // namespace meisaisho
