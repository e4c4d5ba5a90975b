/*
 * Shows the statement's pages in a dialog around Qt's print preview widget, with a toolbar, a row
 * for the printers and a warning banner. The constructor builds and connects everything once; the
 * setters then only fill in and show or hide what is there. The view's request for pages is passed
 * on as paintRequested, and the owner paints them on the printer handed over. The page label is
 * refreshed after a redraw, a scroll or a page command. Printing leaves as printRequested, and the
 * owner reads ChosenPrinter to learn where it goes.
 */
#include "report/statement_preview.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace meisaisho {

namespace {

constexpr QSize kPreviewSize(900, 1000);
// A window manager's frame round the preview: title bar and borders.
constexpr QMargins kFrame(4, 23, 4, 4);

}  // namespace

QRect PreviewGeometry(const QRect& available) {
  // The frame is taken off first because the result is the window's inner rectangle, as
  // setGeometry takes it. A free area of 1024 x 768 leaves 1016 x 741, so the preview becomes 900
  // x 741.
  const QRect room = available.marginsRemoved(kFrame);
  // An area smaller than the frame gives a negative size here; the lower bound of 1 x 1 keeps the
  // rectangle valid.
  QRect client(QPoint(), kPreviewSize.boundedTo(room.size()).expandedTo(QSize(1, 1)));
  client.moveCenter(room.center());
  return client;
}

// The label and the list are children of printerRow_, so that member must stay declared before
// them in the class: members are initialised in the order of declaration. The printer is not owned
// and must outlive the view.
StatementPreview::StatementPreview(QPrinter* printer, QWidget* parent)
    : QDialog(parent),
      view_(new QPrintPreviewWidget(printer, this)),
      pageNumber_(new QLabel(this)),
      banner_(new QLabel(this)),
      printerRow_(new QWidget(this)),
      printerLabel_(new QLabel(QStringLiteral(u"プリンタ:"), printerRow_)),
      printers_(new QComboBox(printerRow_)),
      printButton_(new QPushButton(this)) {
  setObjectName(QStringLiteral("statementPreview"));
  pageNumber_->setObjectName(QStringLiteral("pageNumber"));
  setWindowModality(Qt::NonModal);
  view_->setViewMode(QPrintPreviewWidget::SinglePageView);
  view_->setOrientation(QPageLayout::Portrait);
  connect(view_, &QPrintPreviewWidget::paintRequested, this, &StatementPreview::paintRequested);
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &StatementPreview::ShowPageNumber);
  // The page shown changes as the page is scrolled too, by the keys or the wheel; the preview
  // knows its current page only once the scroll has been handled.
  if (auto* pages = view_->findChild<QGraphicsView*>()) {
    connect(pages->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { QTimer::singleShot(0, this, &StatementPreview::ShowPageNumber); });
  }

  auto* toolbar = new QToolBar(this);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar);
  layout->addWidget(printerRow_);
  banner_->setObjectName(QStringLiteral("pointsWarning"));
  // Plain text keeps the line breaks between joined warnings and shows any markup in them as it is
  // written.
  banner_->setTextFormat(Qt::PlainText);
  banner_->setAlignment(Qt::AlignCenter);
  banner_->setMargin(6);
  banner_->setStyleSheet(
      QStringLiteral("QLabel { background: #fff3c4; color: #a00000; font-weight: bold; }"));
  // Hidden explicitly, or showing the dialog would show the empty banner with it.
  banner_->hide();
  layout->addWidget(banner_);
  layout->addWidget(view_, 1);

  // Commands made here stand on the toolbar too; print calls AddCommand directly, since its button
  // takes that place.
  auto command = [this, toolbar](const char* name, const QString& text,
                                 const QKeySequence& shortcut = {}) {
    QAction* action = AddCommand(name, text, shortcut);
    toolbar->addAction(action);
    return action;
  };
  connect(command("fitPage", QStringLiteral(u"ページ全体")), &QAction::triggered, view_,
          &QPrintPreviewWidget::fitInView);
  connect(command("actualSize", QStringLiteral(u"100 %")), &QAction::triggered, view_, [this] {
    // Leaves the fitting modes, in which a resized window would scale the page again and lose the
    // 100 %.
    view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view_->setZoomFactor(1.0);
  });
  connect(command("fitWidth", QStringLiteral(u"ページ幅")), &QAction::triggered, view_,
          &QPrintPreviewWidget::fitToWidth);
  // The lambda drops the signal's checked flag, which a direct connection could pass on as the
  // zoom factor.
  connect(command("zoomIn", QStringLiteral(u"拡大"), QKeySequence::ZoomIn), &QAction::triggered,
          view_, [this] { view_->zoomIn(); });
  connect(command("zoomOut", QStringLiteral(u"縮小"), QKeySequence::ZoomOut), &QAction::triggered,
          view_, [this] { view_->zoomOut(); });
  toolbar->addSeparator();
  // The widget ignores a page outside 1 to the page count, so the commands need no check: on page
  // 1 the previous one asks for page 0 and the page stays.
  auto showPage = [this](int page) {
    view_->setCurrentPage(page);
    ShowPageNumber();
  };
  connect(command("firstPage", QStringLiteral(u"最初のページ"), Qt::Key_Home), &QAction::triggered,
          this, [showPage] { showPage(1); });
  connect(command("previousPage", QStringLiteral(u"前のページ"), Qt::Key_PageUp),
          &QAction::triggered, this, [this, showPage] { showPage(view_->currentPage() - 1); });
  toolbar->addWidget(pageNumber_);
  connect(command("nextPage", QStringLiteral(u"次のページ"), Qt::Key_PageDown), &QAction::triggered,
          this, [this, showPage] { showPage(view_->currentPage() + 1); });
  connect(command("lastPage", QStringLiteral(u"最後のページ"), Qt::Key_End), &QAction::triggered,
          this, [this, showPage] { showPage(view_->pageCount()); });
  toolbar->addSeparator();
  // The printer on a row of its own below the commands, where a narrow window cannot fold it
  // away.
  printers_->setObjectName(QStringLiteral("printerChoice"));
  printers_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  printerLabel_->setBuddy(printers_);
  printerRow_->setObjectName(QStringLiteral("printerRow"));
  auto* row = new QHBoxLayout(printerRow_);
  row->setContentsMargins(6, 2, 6, 2);
  row->addWidget(printerLabel_);
  row->addWidget(printers_);
  row->addStretch(1);
  // Stays hidden until SetPrinters is given at least one name.
  printerRow_->hide();
  // 印刷 is a push button, unlike the other commands: Return presses it while it has the focus,
  // as it has when the preview opens, and it is framed then.
  QAction* print = AddCommand("printStatement", QStringLiteral(u"印刷"), QKeySequence::Print);
  // The shortcut and the button both go through this action, so disabling it stops both.
  connect(print, &QAction::triggered, this, &StatementPreview::printRequested);
  printButton_->setObjectName(QStringLiteral("printButton"));
  printButton_->setText(print->text());
  printButton_->setToolTip(print->toolTip());
  printButton_->setAutoDefault(true);
  connect(printButton_, &QPushButton::clicked, print, &QAction::trigger);
  // A plain push button does not follow an action's state, so it is copied at each change.
  connect(print, &QAction::changed, printButton_,
          [this, print] { printButton_->setEnabled(print->isEnabled()); });
  toolbar->addWidget(printButton_);
  connect(command("closePreview", QStringLiteral(u"閉じる")), &QAction::triggered, this,
          &QDialog::reject);

  // The page's whole width first, at a size that can be read on any screen.
  view_->fitToWidth();
}

// Runs at each showing, so a preview shown again starts on the print button too, wherever the
// focus was before.
void StatementPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  printButton_->setFocus(Qt::ActiveWindowFocusReason);
}

// The action is added to the dialog itself, so its shortcut works even when no toolbar holds it.
// With a shortcut the tooltip names the key, as in "印刷 (Ctrl+P)"; without one Qt's own tooltip
// stays.
QAction* StatementPreview::AddCommand(const char* objectName, const QString& text,
                                      const QKeySequence& shortcut) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(objectName));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setToolTip(text + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) +
                       QStringLiteral(")"));
  }
  addAction(action);
  return action;
}

void StatementPreview::UpdatePreview() {
  view_->updatePreview();
}

void StatementPreview::SetBanner(const QString& text) {
  banner_->setText(text);
  banner_->setVisible(!text.isEmpty());
}

// A chosen name missing from the list gives index -1, which clears the selection addItems made.
// ChosenPrinter is then empty though the list is shown, and the first printer is not taken by
// mistake.
void StatementPreview::SetPrinters(const QStringList& names, const QString& chosen) {
  printers_->clear();
  printers_->addItems(names);
  printers_->setCurrentIndex(static_cast<int>(names.indexOf(chosen)));
  printerRow_->setVisible(!names.isEmpty());
}

QString StatementPreview::ChosenPrinter() const {
  return printers_->count() > 0 ? printers_->currentText() : QString();
}

// Asks isHidden, not isVisible, so the text is also returned while the dialog itself is not on
// screen.
QString StatementPreview::Banner() const {
  return banner_->isHidden() ? QString() : banner_->text();
}

void StatementPreview::ShowPageNumber() {
  pageNumber_->setText(
      QStringLiteral(u" %1 / %2 ページ ").arg(view_->currentPage()).arg(view_->pageCount()));
}

}  // namespace meisaisho
