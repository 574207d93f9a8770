#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>

namespace scrapwell {

// Where a header, footer or page number stands on its line. The values are
// the ones the page setup stores (list indexes).
enum class TextAlignment { kLeft = 0, kRight = 1, kCenter = 2 };
enum class PageNumberPosition { kBottom = 0, kTop = 1, kNone = 2 };
// The unit the page setup shows its distances in; the options keep inches.
enum class MeasureUnit { kInches, kCentimeters };

inline constexpr double kCentimetersPerInch = 2.54;

// How rich text is laid out over pages: margins, header, footer and page
// number. Distances are inches from the paper's edges; the header and
// footer margins are the distances of their lines from the top and bottom
// edge.
struct TTextOptions {
  double margin_left = 1.0;
  double margin_top = 1.0;
  double margin_right = 1.0;
  double margin_bottom = 1.0;
  double header_margin = 0.5;
  double footer_margin = 0.75;
  QString header_text;
  QString footer_text;
  TextAlignment header_alignment = TextAlignment::kCenter;
  TextAlignment footer_alignment = TextAlignment::kCenter;
  PageNumberPosition page_number_position = PageNumberPosition::kBottom;
  TextAlignment page_number_alignment = TextAlignment::kRight;
  // "%d" stands for the page number.
  QString page_number_text = "Page %d";
  QFont body_font = MakeFont("Arial", 10);
  QFont header_font = MakeFont("Times New Roman", 18, /*bold=*/true);
  QFont footer_font = MakeFont("Times New Roman", 10, false, /*italic=*/true);
  QFont page_number_font = MakeFont("Times New Roman", 10, false, /*italic=*/true);

  static QFont MakeFont(const QString& family, int points, bool bold = false, bool italic = false);
};

// Everything the page setup dialog edits.
struct PageSetupValues {
  TTextOptions options;
  MeasureUnit unit = MeasureUnit::kInches;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// `text` with every "%d" replaced by `page_number`.
QString PageNumberText(const QString& text, int page_number);

}  // namespace scrapwell
