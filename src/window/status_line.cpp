/*
 * Gathers the completeness, points, copay and settings checks of a document into the text, tool
 * tip and warning flag of the status line. The completeness warning picks one of two ways to put
 * them together, and an empty string from a check counts as nothing to say.
 */
#include "window/status_line.h"

#include <QStringList>
#include <string>

#include "visit/completeness.h"
#include "visit/copay_check.h"
#include "visit/points_check.h"

namespace meisaisho {

StatusLine DescribeStatus(const VisitDocument& document) {
  StatusLine status;
  const PointsCheck check = CheckPoints(document);
  const QString incomplete = QString::fromStdString(CompletenessWarning(document));
  const std::string pointsWarning = PointsCheckWarning(check);
  const std::string copayWarning = CopayCheckWarning(CheckCopay(document));
  const std::string settingsWarning = SettingsWarning(document);
  if (!incomplete.isEmpty()) {
    QStringList said{incomplete};
    for (const std::string& warning : {pointsWarning, copayWarning, settingsWarning}) {
      if (!warning.empty()) said << QString::fromStdString(warning);
    }
    // Joined by line feeds, then each feed replaced, so that feeds inside a warning go too and
    // Text stays one line.
    status.Text = said.join(u'\n').replace(u'\n', u'　');
    QStringList messages;
    for (const std::string& message : document.Messages())
      messages << QString::fromStdString(message);
    status.ToolTip = messages.isEmpty() ? incomplete : messages.join(u'\n');
  } else {
    status.Text = QString::fromStdString(PointsCheckLine(check));
    if (!copayWarning.empty()) status.Text += u'　' + QString::fromStdString(copayWarning);
    if (!settingsWarning.empty())
      status.Text += u'　' + QString::fromStdString(settingsWarning).replace(u'\n', u'　');
    status.ToolTip = QString::fromStdString(PointsLeftOutNote(check, document));
  }
  // pointsWarning counts here in both branches, though in the second it is PointsCheckLine that
  // puts the points into the text.
  status.Warns = !incomplete.isEmpty() || !pointsWarning.empty() || !copayWarning.empty() ||
                 !settingsWarning.empty();
  return status;
}

}  // namespace meisaisho
