#pragma once

#include <QDialog>
#include <QPoint>

#include "printing/page_painting.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace scrapwell {

class PagePanel;
class TPreviewPrinter;

// "Print Preview": the preview printer's document page by page, one or two
// pages side by side, zoomed to fit or by fixed scales, with a zoom tool
// (left click: larger, right click: smaller, centred on the click) and a
// hand tool that pans. Printing and the page setup are run from here too.
class TPreviewForm : public QDialog {
  Q_OBJECT
 public:
  // The zoom list's entries, in order.
  static const QStringList& ZoomChoices();

  explicit TPreviewForm(TPreviewPrinter& printer, QWidget* parent = nullptr);

  int current_page() const { return current_; }  // from 0
  int page_count() const;
  // 1.0 shows the paper at its real size at the screen's pixels per inch.
  double scale() const { return scale_; }
  bool two_pages() const { return two_pages_; }

  void GoToPage(int index);
  void NextPage() { GoToPage(current_ + 1); }
  void PreviousPage() { GoToPage(current_ - 1); }
  // Picks an entry of the zoom list.
  void SetZoomChoice(const QString& choice);
  void SetTwoPages(bool two);
  void SetGrid(bool grid);
  // The zoom tool's click at `at` on the panel of the first or second page.
  void ZoomAt(int panel, QPoint at, bool larger);
  void SetHandTool(bool hand);

  // The controls, named as they are referred to.
  QAction* PrintButton = nullptr;
  QAction* PrevButton = nullptr;
  QAction* NextButton = nullptr;
  QComboBox* ZoomBox = nullptr;
  QAction* FitPageButton = nullptr;
  QAction* FitWidthButton = nullptr;
  QAction* GridButton = nullptr;
  QAction* ZoomToolButton = nullptr;
  QAction* HandToolButton = nullptr;
  QAction* OnePageButton = nullptr;
  QAction* TwoPagesButton = nullptr;
  QAction* PageSetupButton = nullptr;
  QAction* CloseButton = nullptr;
  QToolButton* FirstPageButton = nullptr;
  QToolButton* PrevPageButton = nullptr;
  QToolButton* NextPageButton = nullptr;
  QToolButton* LastPageButton = nullptr;
  QToolButton* GoToPageButton = nullptr;
  QLabel* PageLabel = nullptr;
  QLabel* ZoomLabel = nullptr;
  QLabel* HintLabel = nullptr;
  PagePanel* Pages[2] = {nullptr, nullptr};

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildToolBar();
  void BuildStatusBar();
  void ZoomChosen();
  // Scale for "Fit To Page" or "Fit To Width" now; the scale otherwise.
  double FitScale() const;
  void PlacePages();
  void ShowPages();
  void UpdateControls();
  void GoToPageClick();
  void PageSetupClick();
  QSizeF PaperInches() const;
  double ScreenDpiX() const;
  double ScreenDpiY() const;

  TPreviewPrinter& printer_;
  // The paper as the printer measured it when the window opened or after
  // the page setup.
  Paper paper_;
  QScrollArea* scroll_ = nullptr;
  QWidget* canvas_ = nullptr;
  int current_ = 0;
  double scale_ = 1.0;
  bool two_pages_ = false;
  bool hand_ = false;
  QPoint drag_start_;
  QPoint scroll_start_;
  bool dragging_ = false;
};

// The preview window on the printer's document, modal.
void ShowPreview(TPreviewPrinter& printer, QWidget* parent);

}  // namespace scrapwell
