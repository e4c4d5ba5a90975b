#include "window/background_work.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <utility>

namespace meisaisho {

void RunInBackground(QObject* context, std::function<void()> work, std::function<void()> done) {
  QPointer<QObject> alive(context);
  QThreadPool::globalInstance()->start(
      [alive = std::move(alive), work = std::move(work), done = std::move(done)]() mutable {
        work();
        // The context is looked at only on its own thread, where it can be destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = std::move(alive), done = std::move(done)] {
              if (alive) done();
            },
            Qt::QueuedConnection);
      });
}

}  // namespace meisaisho
