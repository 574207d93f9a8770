// Documents of the preview printer printed to PDF files and read back with
// poppler's tools: pagination, margins, page numbers and their font, page
// ranges and copies, pictures, memo lines, and the page setup's defaults.
#include "printing/preview_printer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTextDocument>
#include <cmath>

#include "platform/fake/fake_registry.h"
#include "printing/page_setup_form.h"
#include "printing/pdf_file.h"
#include "richtext/rtf_reader.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// Points per inch of a PDF page.
constexpr double kPoint = 72;

// A plain text of `count` lines "Line 1" ... in Arial 10 points.
std::unique_ptr<QTextDocument> Lines(int count) {
  QStringList lines;
  // Each "Line n" becomes its own paragraph, because setPlainText splits the text at line ends.
  for (int line = 1; line <= count; ++line) lines.append(QString("Line %1").arg(line));
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(QFont("Arial", 10));
  document->setPlainText(lines.join('\n'));
  return document;
}

// The numbers of the "Line n" words in the order they were printed.
std::vector<int> LineNumbers(const std::vector<PdfFile::Word>& words, int page = 0) {
  std::vector<int> numbers;
  for (size_t at = 0; at + 1 < words.size(); ++at) {
    if (words[at].text == "Line" && (page == 0 || words[at].page == page)) {
      numbers.push_back(words[at + 1].text.toInt());
    }
  }
  return numbers;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> numbers;
  // Both ends are included, so Range(1, 3) is {1, 2, 3}.
  for (int number = first; number <= last; ++number) numbers.push_back(number);
  return numbers;
}

// The word after "Page" on each page: the printed page numbers.
QStringList PageNumbers(const std::vector<PdfFile::Word>& words) {
  QStringList numbers;
  // Every "Page" word on every page counts, so a document of three pages yields {"1", "2", "3"}.
  for (size_t at = 0; at + 1 < words.size(); ++at) {
    if (words[at].text == "Page") numbers.append(words[at + 1].text);
  }
  return numbers;
}

class PreviewPrinterTest : public TempFolderTest {
 protected:
  // Printing goes into pdf_ with the range and copies set here.
  PreviewPrinterServices Services() {
    PreviewPrinterServices services;
    // Print goes through this hook instead of a printer dialog. It records the page count that was
    // offered and sends the output to pdf_. A whole-document print is chosen when from_ is 0, and
    // the range from_ to to_ otherwise.
    services.choose_printer = [this](QPrinter& printer, QWidget*, int page_count) {
      offered_pages_ = page_count;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf_);
      printer.setPrintRange(from_ > 0 ? QPrinter::PageRange : QPrinter::AllPages);
      printer.setFromTo(from_, to_);
      printer.setCopyCount(copies_);
      return true;
    };
    services.registry = [this] { return &registry_; };
    // The question is kept for the test to check, and the answer is the one the test chose in
    // answer_.
    services.confirm = [this](QWidget&, const QString& question) {
      asked_ = question;
      return answer_;
    };
    return services;
  }

  const QString pdf_ = PathOf("printed.pdf");
  FakeRegistry registry_;
  int from_ = 0;
  int to_ = 0;
  int copies_ = 1;
  // The value stays -1 until Print calls choose_printer, so the test can tell whether the dialog
  // hook ran.
  int offered_pages_ = -1;
  QString asked_;
  QMessageBox::StandardButton answer_ = QMessageBox::Yes;
};

TEST_F(PreviewPrinterTest, ALongRtfClipPrintsNumberedPagesInsideOneInchMargins) {
  // \fs20 is 20 half-points, 10 points, and each \par ends one of the 300 lines.
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
  for (int line = 1; line <= 300; ++line) rtf += "Line " + QByteArray::number(line) + "\\par ";
  rtf += "}";
  QTextDocument text;
  ASSERT_TRUE(ReadRtf(rtf, text));
  TPreviewPrinter printer(Services());
  printer.MakeRichTextDocument(text);
  printer.SetTitle("Scrapwell Document");
  ASSERT_TRUE(printer.Print(nullptr));

  const PdfFile pdf(pdf_);
  const int pages = pdf.PageCount();
  ASSERT_GE(pages, 4);
  EXPECT_EQ(offered_pages_, pages);
  const std::vector<PdfFile::Word> words = pdf.Words();
  // Every line once, in order: none lost or doubled where a page ends.
  EXPECT_EQ(LineNumbers(words), Range(1, 300));
  QStringList expected_numbers;
  for (int page = 1; page <= pages; ++page) expected_numbers.append(QString::number(page));
  EXPECT_EQ(PageNumbers(words), expected_numbers);

  const double width = pdf.PageWidth();
  const double height = pdf.PageHeight();
  for (const PdfFile::Word& word : words) {
    if (word.text != "Line") continue;
    // A one-inch margin is 72 points from the page's left edge, and 1.5 points of tolerance allow
    // for glyph side bearings.
    EXPECT_NEAR(word.left, kPoint, 1.5) << "on page " << word.page;
    // Body text stays between the top and bottom margins.
    EXPECT_GE(word.top, kPoint - 1);
    EXPECT_LE(word.bottom, height - kPoint + 1);
  }
  for (size_t at = 0; at + 1 < words.size(); ++at) {
    if (words[at].text != "Page") continue;
    const PdfFile::Word& number = words[at + 1];
    // The page number is aligned right, so its last word ends one inch, 72 points, short of the
    // right edge.
    EXPECT_NEAR(number.right, width - kPoint, 1.5) << "page number " << number.text.toStdString();
    // On the footer line, three quarters of an inch above the bottom edge.
    EXPECT_NEAR(words[at].top, height - 0.75 * kPoint, 3);
  }
  const QString fonts = pdf.Fonts();
  // pdffonts must list an italic serif face, which the page numbers use, alongside the sans face
  // of the body.
  EXPECT_TRUE(fonts.contains("LiberationSerif-Italic")) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
}

TEST_F(PreviewPrinterTest, PagesTwoToThreeInTwoCopiesAreOneFileOfFourPages) {
  TPreviewPrinter printer(Services());
  printer.MakeRichTextDocument(*Lines(300));
  ASSERT_GE(printer.document().PageCount(), 4);
  from_ = 2;
  to_ = 3;
  copies_ = 2;
  ASSERT_TRUE(printer.Print(nullptr));

  const PdfFile pdf(pdf_);
  EXPECT_EQ(pdf.PageCount(), 4);
  // Both copies go into the single file, one after the other: pages 2 and 3, then 2 and 3 again,
  // for four pages in all.
  EXPECT_EQ(PageNumbers(pdf.Words()), (QStringList{"2", "3", "2", "3"}));
}

TEST_F(PreviewPrinterTest, TextThatFillsItsPagesExactlyStartsNoOtherPage) {
  TPreviewPrinter printer(Services());
  printer.MakeRichTextDocument(*Lines(300));
  ASSERT_TRUE(printer.Print(nullptr));
  // The lines a full page holds, as printed.
  const int per_page = static_cast<int>(LineNumbers(PdfFile(pdf_).Words(), 1).size());
  ASSERT_GT(per_page, 10);

  // With, say, 55 lines per page, 110 lines must fill exactly two pages and 111 must start a
  // third. In both cases the last line printed must be the document's last.
  for (const auto& [lines, pages] : {std::pair{2 * per_page, 2}, {2 * per_page + 1, 3}}) {
    // A trailing line end adds an empty paragraph, which shows nothing.
    std::unique_ptr<QTextDocument> text = Lines(lines);
    text->setPlainText(text->toPlainText() + "\n");
    printer.MakeRichTextDocument(*text);
    ASSERT_TRUE(printer.Print(nullptr));
    const PdfFile pdf(pdf_);
    EXPECT_EQ(pdf.PageCount(), pages) << lines << " lines";
    const std::vector<PdfFile::Word> words = pdf.Words();
    EXPECT_EQ(LineNumbers(words), Range(1, lines));
    EXPECT_EQ(LineNumbers(words, pages).back(), lines);
  }
}

TEST_F(PreviewPrinterTest, APictureKeepsItsPixelsAndIsMadeSmallerOnlyToFitThePaper) {
  TPreviewPrinter printer(Services());
  struct Case {
    QSize size;
    double expected_ppi;  // pixels per inch of the printed picture
  };
  // 96 pixels per inch on screen print at that size; 3,000 pixels (31
  // inches) are fitted into the 7.5 inches between the half-inch margins.
  for (const Case& c : {Case{{200, 100}, 96}, Case{{3000, 200}, 3000 / 7.5}}) {
    QImage picture(c.size, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    printer.MakePictureDocument(picture, 96);
    ASSERT_TRUE(printer.Print(nullptr));
    // pdfimages -list has columns for page, number, type, width, height and so on. Index 3 is the
    // width, 4 is the height, and 12 and 13 are the horizontal and vertical pixels per inch.
    const std::vector<QStringList> images = PdfFile(pdf_).Images();
    ASSERT_EQ(images.size(), 1u);
    // The check of 14 columns keeps the indexes 12 and 13 below in range.
    ASSERT_GE(images[0].size(), 14);
    EXPECT_EQ(images[0][3].toInt(), c.size.width());
    EXPECT_EQ(images[0][4].toInt(), c.size.height());
    // Both ways alike: the aspect ratio is kept.
    EXPECT_NEAR(images[0][12].toDouble(), c.expected_ppi, 2) << c.size.width();
    EXPECT_NEAR(images[0][13].toDouble(), c.expected_ppi, 2) << c.size.width();
  }
}

TEST_F(PreviewPrinterTest, MemoLinesPastTheBottomGoOnOnNewPages) {
  TPreviewPrinter printer(Services());
  QStringList lines;
  for (int line = 1; line <= 150; ++line) lines.append(QString("Line %1").arg(line));
  printer.MakeLinesDocument(lines, QFont("Arial", 10));
  ASSERT_TRUE(printer.Print(nullptr));

  const PdfFile pdf(pdf_);
  EXPECT_GE(pdf.PageCount(), 3);
  const std::vector<PdfFile::Word> words = pdf.Words();
  EXPECT_EQ(LineNumbers(words), Range(1, 150));
  const double height = pdf.PageHeight();
  for (const PdfFile::Word& word : words) {
    // Only "Line" words must start at the margin, and any other word is compared with itself.
    // Every word, though, must stay above the bottom margin.
    EXPECT_NEAR(word.left, word.text == "Line" ? kPoint : word.left, 1.5);
    EXPECT_LE(word.bottom, height - kPoint + 1) << word.text.toStdString();
  }
  EXPECT_NEAR(words.front().top, kPoint, 3);
}

TEST_F(PreviewPrinterTest, PageNumbersAndHeadersStandWhereTheirOptionsSay) {
  struct Case {
    PageNumberPosition position;
    TextAlignment alignment;
    // For kTop with left alignment, "No." must start one inch from the left. For kBottom with
    // right alignment, the number after "No." must end one inch from the right. With kNone, "No."
    // must appear nowhere.
    double number_left;   // inches from the left edge; < 0: not checked
    double number_right;  // inches from the right edge; < 0: not checked
    bool at_top;
  };
  const Case cases[] = {
      {PageNumberPosition::kTop, TextAlignment::kLeft, 1, -1, true},
      {PageNumberPosition::kBottom, TextAlignment::kRight, -1, 1, false},
      {PageNumberPosition::kNone, TextAlignment::kRight, -1, -1, false},
  };
  for (const Case& c : cases) {
    TPreviewPrinter printer(Services());
    PageSetupValues values;
    values.options.page_number_position = c.position;
    values.options.page_number_alignment = c.alignment;
    // "%d" is replaced by the page number, so a page prints "No." and its number as two words.
    values.options.page_number_text = "No. %d";
    values.options.header_text = "Heading";
    printer.SetValues(values);
    printer.MakeRichTextDocument(*Lines(3));
    ASSERT_TRUE(printer.Print(nullptr));
    const PdfFile pdf(pdf_);
    const std::vector<PdfFile::Word> words = pdf.Words();
    const auto number = std::find_if(words.begin(), words.end(),
                                     [](const PdfFile::Word& word) { return word.text == "No."; });
    const auto heading = std::find_if(words.begin(), words.end(), [](const PdfFile::Word& word) {
      return word.text == "Heading";
    });
    ASSERT_NE(heading, words.end());
    // Centred on the paper, on the header line half an inch below the top.
    EXPECT_NEAR((heading->left + heading->right) / 2, pdf.PageWidth() / 2, 1.5);
    EXPECT_NEAR(heading->top, 0.5 * kPoint, 3);
    if (c.position == PageNumberPosition::kNone) {
      EXPECT_EQ(number, words.end());
      continue;
    }
    ASSERT_NE(number, words.end());
    ASSERT_NE(number + 1, words.end());
    if (c.number_left >= 0) {
      EXPECT_NEAR(number->left, c.number_left * kPoint, 1.5);
    }
    if (c.number_right >= 0) {
      EXPECT_NEAR((number + 1)->right, pdf.PageWidth() - c.number_right * kPoint, 1.5);
    }
    // Numbers at the top share the header line, half an inch or 36 points down. At the bottom they
    // sit on the footer line, which on a page 792 points high is at 738.
    const double line = c.at_top ? 0.5 * kPoint : pdf.PageHeight() - 0.75 * kPoint;
    EXPECT_NEAR(number->top, line, 3);
  }
}

TEST_F(PreviewPrinterTest, SetDefaultIsWhatTheNextRunStartsWith) {
  {
    TPreviewPrinter printer(Services());
    PreviewPrinterServices services = Services();
    // The user sets a left margin of 5.08 cm (2 inches) and stores it.
    services.run_dialog = [](QDialog& dialog) {
      auto& form = static_cast<TPageSetupForm&>(dialog);
      form.rbCentimeters->setChecked(true);
      form.edLeft->setText("5.080");
      form.edHeader->setText("Stored heading");
      form.SetDefaultClick();
      return static_cast<int>(QDialog::Rejected);  // Cancel keeps the options
    };
    TPreviewPrinter first(std::move(services));
    EXPECT_FALSE(first.PageSetup(nullptr));
    EXPECT_EQ(asked_, "Are you sure you want to save these values as the Default Settings?");
    // The left margin stays at its default of one inch, because the dialog was cancelled.
    EXPECT_DOUBLE_EQ(first.options().margin_left, 1.0);
    EXPECT_EQ(registry_.ReadString(RegistryRoot::CurrentUser,
                                   "Software\\Scrapwell\\PageSetupForm\\Values", "edLeft"),
              "5.080");
    EXPECT_TRUE(registry_
                    .ReadString(RegistryRoot::CurrentUser,
                                "Software\\Scrapwell\\PageSetupForm\\Position", "WindowState")
                    .has_value());
  }
  // The next run.
  TPreviewPrinter printer(Services());
  printer.ApplyStoredDefaults(registry_);
  // The stored 5.080 cm divided by 2.54 gives 2.0 inches, so the body prints 144 points from the
  // left edge.
  EXPECT_NEAR(printer.options().margin_left, 2.0, 1e-9);
  EXPECT_EQ(printer.values().unit, MeasureUnit::kCentimeters);
  EXPECT_EQ(printer.options().header_text, "Stored heading");
  // The stored values leave the page number font at its default, an italic Times New Roman.
  EXPECT_EQ(printer.options().page_number_font.family(), "Times New Roman");
  EXPECT_TRUE(printer.options().page_number_font.italic());
  printer.MakeRichTextDocument(*Lines(5));
  ASSERT_TRUE(printer.Print(nullptr));
  for (const PdfFile::Word& word : PdfFile(pdf_).Words()) {
    if (word.text == "Line") {
      EXPECT_NEAR(word.left, 2 * kPoint, 1.5);
    }
  }
}

TEST_F(PreviewPrinterTest, SetDefaultAnsweredNoStoresNothingAndOkTakesTheValues) {
  answer_ = QMessageBox::No;
  PreviewPrinterServices services = Services();
  services.run_dialog = [](QDialog& dialog) {
    auto& form = static_cast<TPageSetupForm&>(dialog);
    // The confirm hook answers No, so nothing is written. The edits that follow still reach the
    // printer, because the dialog is accepted.
    form.SetDefaultClick();
    form.edTop->setText("1.5");
    form.rbLandscape->setChecked(true);
    form.cbPageNumberPosition->setCurrentIndex(1);
    form.cbFooterAlignment->setCurrentIndex(0);
    form.edBottom->setText("not a number");
    return static_cast<int>(QDialog::Accepted);
  };
  TPreviewPrinter printer(std::move(services));
  const double portrait_width = printer.MeasurePaper().size.width();
  ASSERT_TRUE(printer.PageSetup(nullptr));
  EXPECT_EQ(registry_.write_count(), 0);
  EXPECT_DOUBLE_EQ(printer.options().margin_top, 1.5);
  // The text "not a number" in the bottom margin box cannot be read as a number, and the bottom
  // margin keeps its default of one inch.
  EXPECT_DOUBLE_EQ(printer.options().margin_bottom, 1.0);
  EXPECT_EQ(printer.options().page_number_position, PageNumberPosition::kTop);
  EXPECT_EQ(printer.options().footer_alignment, TextAlignment::kLeft);
  EXPECT_EQ(printer.values().orientation, QPageLayout::Landscape);
  // Landscape swaps the paper's sides, so the new height equals the width measured in portrait.
  EXPECT_DOUBLE_EQ(printer.MeasurePaper().size.height(), portrait_width);
}

TEST(PageSetupFormTest, ShowsDistancesWithThreeDecimalsInTheChosenUnit) {
  TPageSetupForm form(PageSetupFormServices{});
  PageSetupValues values;
  values.options.margin_left = 1.25;
  form.Fill(values);
  // A left margin of 1.25 inches shows as "1.250", and the default footer margin of 0.75 shows as
  // "0.750".
  EXPECT_EQ(form.edLeft->text(), "1.250");
  EXPECT_EQ(form.edFooterMargin->text(), "0.750");
  form.rbCentimeters->setChecked(true);
  // Switching to centimetres converts the text shown: 1.25 × 2.54 gives "3.175". Values() converts
  // it back to 1.25 inches.
  EXPECT_EQ(form.edLeft->text(), "3.175");
  EXPECT_NEAR(form.Values().options.margin_left, 1.25, 1e-9);
  EXPECT_EQ(form.Values().unit, MeasureUnit::kCentimeters);
}

}  // namespace
}  // namespace scrapwell
