#pragma once

#include <QString>

class QWidget;

namespace meisaisho {

// The program's message boxes, each with one OK button; they return when the user has closed
// them. Tests put a recorder in their place.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void ShowError(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The boxes show texts as plain text, never as markup; a NUL byte of a host's file shows as
// U+FFFD instead of ending the text.
class QtMessageBoxes : public MessageBoxes {
 public:
  void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
  void ShowError(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace meisaisho
