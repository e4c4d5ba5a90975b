#include "report/statement_preview.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace meisaisho {

StatementPreview::StatementPreview(QPrinter* printer, QWidget* parent)
    : QDialog(parent),
      view_(new QPrintPreviewWidget(printer, this)),
      pageNumber_(new QLabel(this)),
      banner_(new QLabel(this)) {
  setObjectName(QStringLiteral("statementPreview"));
  setWindowModality(Qt::NonModal);
  view_->setViewMode(QPrintPreviewWidget::SinglePageView);
  view_->setOrientation(QPageLayout::Portrait);
  connect(view_, &QPrintPreviewWidget::paintRequested, this, &StatementPreview::paintRequested);
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &StatementPreview::ShowPageNumber);

  auto* toolbar = new QToolBar(this);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar);
  banner_->setObjectName(QStringLiteral("pointsWarning"));
  banner_->setTextFormat(Qt::PlainText);
  banner_->setAlignment(Qt::AlignCenter);
  banner_->setMargin(6);
  banner_->setStyleSheet(
      QStringLiteral("QLabel { background: #fff3c4; color: #a00000; font-weight: bold; }"));
  banner_->hide();
  layout->addWidget(banner_);
  layout->addWidget(view_, 1);

  auto command = [this, toolbar](const char* name, const QString& text,
                                 const QKeySequence& shortcut = {}) {
    QAction* action = AddCommand(name, text, shortcut);
    toolbar->addAction(action);
    return action;
  };
  connect(command("fitPage", QStringLiteral(u"ページ全体")), &QAction::triggered, view_,
          &QPrintPreviewWidget::fitInView);
  connect(command("actualSize", QStringLiteral(u"100 %")), &QAction::triggered, view_, [this] {
    view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view_->setZoomFactor(1.0);
  });
  connect(command("fitWidth", QStringLiteral(u"ページ幅")), &QAction::triggered, view_,
          &QPrintPreviewWidget::fitToWidth);
  connect(command("zoomIn", QStringLiteral(u"拡大"), QKeySequence::ZoomIn), &QAction::triggered,
          view_, [this] { view_->zoomIn(); });
  connect(command("zoomOut", QStringLiteral(u"縮小"), QKeySequence::ZoomOut), &QAction::triggered,
          view_, [this] { view_->zoomOut(); });
  toolbar->addSeparator();
  connect(command("firstPage", QStringLiteral(u"最初のページ"), Qt::Key_Home), &QAction::triggered,
          this, [this] { view_->setCurrentPage(1); });
  connect(command("previousPage", QStringLiteral(u"前のページ"), Qt::Key_PageUp),
          &QAction::triggered, this, [this] { view_->setCurrentPage(view_->currentPage() - 1); });
  toolbar->addWidget(pageNumber_);
  connect(command("nextPage", QStringLiteral(u"次のページ"), Qt::Key_PageDown), &QAction::triggered,
          this, [this] { view_->setCurrentPage(view_->currentPage() + 1); });
  connect(command("lastPage", QStringLiteral(u"最後のページ"), Qt::Key_End), &QAction::triggered,
          this, [this] { view_->setCurrentPage(view_->pageCount()); });
  toolbar->addSeparator();
  connect(command("printStatement", QStringLiteral(u"印刷"), QKeySequence::Print),
          &QAction::triggered, this, &StatementPreview::printRequested);
  connect(command("closePreview", QStringLiteral(u"閉じる")), &QAction::triggered, this,
          &QDialog::reject);

  view_->fitInView();
}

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

QString StatementPreview::Banner() const {
  return banner_->isHidden() ? QString() : banner_->text();
}

void StatementPreview::ShowPageNumber() {
  pageNumber_->setText(
      QStringLiteral(u" %1 / %2 ページ ").arg(view_->currentPage()).arg(view_->pageCount()));
}

}  // namespace meisaisho
