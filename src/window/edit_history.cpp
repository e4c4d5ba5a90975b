/*
 * Puts one committed edit back and forth by handing its stored texts to the apply callback, and
 * folds typing in one field into a single step. QUndoStack calls mergeWith only for equal ids
 * other than -1, so this step then holds exactly one change.
 */
#include "window/edit_history.h"

#include <QString>

namespace meisaisho {

TextEdit::TextEdit(std::vector<TextChange> changes, ApplyChange apply, int typingGroup)
    : changes_(std::move(changes)), apply_(std::move(apply)), typingGroup_(typingGroup) {
  setText(QStringLiteral(u"入力"));
}

void TextEdit::undo() {
  // Backwards, so that where one step changes a text twice, its first Before is what remains.
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change)
    apply_(*change, change->Before);
  done_ = false;
}

void TextEdit::redo() {
  if (done_) return;  // the edit itself made the change
  for (const TextChange& change : changes_)
    apply_(change, change.After);
  done_ = true;
}

int TextEdit::id() const {
  // Typing into one field merges into one step; everything else stands alone.
  return changes_.size() == 1 && !changes_.front().IsCell ? typingGroup_ : -1;
}

bool TextEdit::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const TextEdit*>(other);
  if (next == nullptr || next->changes_.size() != 1 || next->changes_.front().IsCell) return false;
  if (next->changes_.front().OfField != changes_.front().OfField) return false;
  TextChange& change = changes_.front();
  // Before stays as it was: "1" to "12" and then "12" to "123" become "1" to "123".
  change.After = next->changes_.front().After;
  setObsolete(change.After == change.Before);
  return true;
}

}  // namespace meisaisho
