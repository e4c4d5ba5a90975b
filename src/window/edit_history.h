#pragma once

#include <QString>
#include <QUndoCommand>
#include <functional>
#include <string>
#include <vector>

#include "statement/fields.h"

namespace meisaisho {

// One change the user made: a field's or a cell's text before and after.
struct TextChange {
  bool IsCell = false;
  Field OfField = Field::ChartNumber;
  int Column = 0;
  int GridRow = 0;
  std::string Before;
  std::string After;
};

// Puts a text back into the document and the window, without recording it again.
using ApplyChange = std::function<void(const TextChange& change, const std::string& text)>;

// One step of the edit history: the changes of one committed edit (a field typed into, a cell,
// the remarks with the billed amount they set). It is pushed once the edit is made, so its first
// redo does nothing. Typing on in the same field stays one step, as long as the typing belongs to
// the same group: the window starts a new group whenever the history is undone or redone, so an
// edit after that never joins one made before. Typing that ends where it began is no step.
class TextEdit : public QUndoCommand {
 public:
  // typingGroup: 1 or more.
  TextEdit(std::vector<TextChange> changes, ApplyChange apply, int typingGroup);

  void undo() override;
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  std::vector<TextChange> changes_;
  ApplyChange apply_;
  int typingGroup_;
  bool done_ = true;
};

}  // namespace meisaisho
