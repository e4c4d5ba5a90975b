#pragma once

#include <QString>

class QWidget;

namespace meisaisho {

// The program's message boxes, each with one OK button, and its questions with OK and
// キャンセル; they return when the user has closed them. Tests put a recorder in their place.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void ShowError(QWidget* parent, const QString& title, const QString& text) = 0;
  // Whether the user answered OK; キャンセル, the default, and closing the box say no.
  virtual bool Ask(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The boxes show texts as plain text, never as markup; a NUL byte of a host's file shows as
// U+FFFD instead of ending the text.
class QtMessageBoxes : public MessageBoxes {
 public:
  void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
  void ShowError(QWidget* parent, const QString& title, const QString& text) override;
  bool Ask(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace meisaisho
