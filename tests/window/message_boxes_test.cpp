// Qt's own texts and the program's message boxes on the offscreen platform: Qt's buttons and menus
// in Japanese, and the boxes showing the host's texts as they stand, in the window's font.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_translations.h"
#include "support/dialogs.h"

class MessageBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  void init() { QApplication::setActiveWindow(nullptr); }

  void qtsOwnTextsAreJapanese();

  void messageBoxesShowTheirTextAsItStands_data();
  void messageBoxesShowTheirTextAsItStands();
  void messageBoxesDrawInTheWindowsFont_data();
  void messageBoxesDrawInTheWindowsFont();
  void returnInAQuestionAnswersCancel();
};

// Qt's own buttons, dialogs and menus speak Japanese once its translations are installed.
void MessageBoxesTest::qtsOwnTextsAreJapanese() {
  meisaisho::InstallQtJapanese(*QCoreApplication::instance());
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
  QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral(u"キャンセル"));

  // The grid editor's context menu, which the line edits share.
  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  QVERIFY(!texts.isEmpty());
  for (const QString& text : texts) {
    bool japanese = false;
    for (const QChar c : text)
      japanese = japanese || c.unicode() >= 0x3000;
    QVERIFY2(japanese, qPrintable(text + " is not Japanese"));
  }
}

void MessageBoxesTest::messageBoxesShowTheirTextAsItStands_data() {
  QTest::addColumn<bool>("error");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  const QString heading = QStringLiteral(u"<h1>7910 円</h1>");
  const QString withNul =
      QStringLiteral(u"'76") + QChar(u'\0') + QStringLiteral(u"40' は数値ではありません");
  const QString nulShown = QStringLiteral(u"'76\uFFFD40' は数値ではありません");
  QTest::newRow("markup in a message") << false << heading << heading;
  QTest::newRow("markup in an error") << true << heading << heading;
  QTest::newRow("a link and a break")
      << false << u"<a href=\"x\">x</a><br>y"_qs << u"<a href=\"x\">x</a><br>y"_qs;
  QTest::newRow("a NUL in an error") << true << withNul << nulShown;
  QTest::newRow("a NUL in a message") << false << withNul << nulShown;
}

// The boxes quote the host's files, which may hold anything: markup stays text, and a NUL byte
// neither ends the text nor vanishes.
void MessageBoxesTest::messageBoxesShowTheirTextAsItStands() {
  QFETCH(bool, error);
  QFETCH(QString, text);
  QFETCH(QString, shown);
  Qt::TextFormat boxFormat = Qt::AutoText;
  Qt::TextFormat labelFormat = Qt::AutoText;
  QString boxText;
  QString labelText;
  meisaisho::testing::AnswerWhenShown<QMessageBox>([&](QMessageBox* box) {
    boxFormat = box->textFormat();
    boxText = box->text();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      labelFormat = label->textFormat();
      labelText = label->text();
    }
    box->accept();
  });
  meisaisho::QtMessageBoxes boxes;
  if (error) {
    boxes.ShowError(nullptr, QStringLiteral(u"診療明細書"), text);
  } else {
    boxes.ShowMessage(nullptr, QStringLiteral(u"診療明細書"), text);
  }
  QCOMPARE(boxFormat, Qt::PlainText);
  QCOMPARE(labelFormat, Qt::PlainText);
  QCOMPARE(boxText, shown);
  QCOMPARE(labelText, shown);
}

void MessageBoxesTest::messageBoxesDrawInTheWindowsFont_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("a message") << "message";
  QTest::newRow("an error") << "error";
  QTest::newRow("a question") << "question";
}

// A box's text and buttons stand in the window's proportional face, never in the monospaced
// fallback Qt's default face leaves Japanese to.
void MessageBoxesTest::messageBoxesDrawInTheWindowsFont() {
  QFETCH(QString, kind);
  QStringList faces;
  meisaisho::testing::AnswerWhenShown<QMessageBox>([&faces](QMessageBox* box) {
    QList<QWidget*> texts;
    texts << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    for (QAbstractButton* button : box->buttons())
      texts << button;
    for (QWidget* text : texts) {
      const QFontInfo face(text->font());
      faces << text->font().family() + u' ' + QString::number(text->font().pointSize()) +
                   (face.fixedPitch() ? u" fixed"_qs : QString());
    }
    box->reject();
  });
  meisaisho::QtMessageBoxes boxes;
  const QString text = QStringLiteral(u"設定ファイルがないので通常使うプリンタで印刷します");
  if (kind == "message") boxes.ShowMessage(nullptr, QStringLiteral(u"診療明細書"), text);
  if (kind == "error") boxes.ShowError(nullptr, QStringLiteral(u"診療明細書"), text);
  if (kind == "question") boxes.Ask(nullptr, QStringLiteral(u"診療明細書"), text);
  const QString windowFace = meisaisho::kWindowFontFamily + u" 9"_qs;
  QCOMPARE(faces, QStringList(kind == "question" ? 3 : 2, windowFace));
}

// Every question's OK loses something (edits read over, a print without the archive's check, a
// reprint): Return, which presses the default button, must answer キャンセル.
void MessageBoxesTest::returnInAQuestionAnswersCancel() {
  meisaisho::InstallQtJapanese(*QCoreApplication::instance());
  QString defaultButton;
  meisaisho::testing::AnswerWhenShown<QMessageBox>([&defaultButton](QMessageBox* box) {
    if (box->defaultButton() != nullptr) defaultButton = box->defaultButton()->text();
    QTest::keyClick(box, Qt::Key_Return);
    if (box->isVisible()) box->reject();  // Return pressed nothing; the default's check says so
  });
  meisaisho::QtMessageBoxes boxes;
  const bool answer = boxes.Ask(nullptr, QStringLiteral(u"診療明細書"),
                                QStringLiteral(u"編集した内容を捨てて読み直しますか?"));
  QCOMPARE(defaultButton, QStringLiteral(u"キャンセル"));
  QVERIFY2(!answer, "Return answered OK");
}

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
