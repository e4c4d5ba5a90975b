// Work run away from the window's thread: done follows on the application's thread, and not at all
// once the window it was for is gone.
#include "window/background_work.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <future>
#include <memory>

class BackgroundWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void workRunsOnAnotherThreadAndDoneOnTheApplications();
  void doneIsDroppedWhenItsContextIsGone();
};

void BackgroundWorkTest::workRunsOnAnotherThreadAndDoneOnTheApplications() {
  QObject context;
  QThread* workThread = nullptr;
  QThread* doneThread = nullptr;
  meisaisho::RunInBackground(
      &context, [&workThread] { workThread = QThread::currentThread(); },
      [&doneThread] { doneThread = QThread::currentThread(); });
  // QTRY_VERIFY keeps the event loop turning while it waits, and done can arrive on this thread
  // only through that loop. Since done follows the work, workThread is already set when the next
  // line reads it.
  QTRY_VERIFY(doneThread != nullptr);
  QVERIFY(workThread != nullptr);
  QVERIFY(workThread != QThread::currentThread());
  QCOMPARE(doneThread, QThread::currentThread());
}

// The work blocks on the promise, so it cannot finish before the context is destroyed: reset must
// come before set_value, or done could be queued while its context still lives.
void BackgroundWorkTest::doneIsDroppedWhenItsContextIsGone() {
  auto context = std::make_unique<QObject>();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool done = false;
  meisaisho::RunInBackground(
      context.get(), [released] { released.wait(); }, [&done] { done = true; });
  context.reset();
  release.set_value();
  QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
  // Anything posted to this thread is delivered here; without it, done would stay false merely
  // because the loop never ran.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  QVERIFY(!done);
}

QTEST_MAIN(BackgroundWorkTest)
#include "background_work_test.moc"
