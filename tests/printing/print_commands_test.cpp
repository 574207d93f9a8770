// The window's print commands on a real store: "&Print ..." of what the
// viewer shows, "P&rint Selected Clips" with and without comments, the
// preview, and the page setup's stored defaults. Printing goes into a PDF
// file, read back with poppler's tools.
#include "mainwindow/commands/print_commands.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabWidget>

#include "mainwindow/clip_list_fixture.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "picture/image_cache.h"
#include "printing/page_setup_form.h"
#include "printing/pdf_file.h"
#include "printing/preview_form.h"
#include "printing/preview_printer.h"

namespace scrapwell {
namespace {

// Fixture on top of the clip list fixture: every print job goes into the PDF at pdf_. The window's
// yes/no box is replaced by one that records each question and returns answer_, so no real dialog
// opens.
class PrintCommandsTest : public ClipListTest {
 protected:
  void SetUp() override {
    ClipListTest::SetUp();
    // The chooser hook turns whatever printer was picked into PDF output at pdf_; returning true
    // lets the job go on.
    window_.print_commands().set_choose_printer([this](QPrinter& printer, QWidget*, int) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf_);
      return true;
    });
    // Questions are appended in the order asked, so a test can check exactly which came up; the
    // reply is answer_ at that moment.
    window_.set_question_box([this](const QString& question) {
      questions_.append(question);
      return answer_;
    });
  }

  // The clip's name is its text, and its payload is that text as UTF-8; the returned id is what
  // ShowClip takes.
  qint64 AddText(const QString& text, const QString& notes) {
    ClipRecord record;
    record.category_id = work_id_;
    record.name = text;
    record.type = kClipTypeText;
    record.notes = notes;
    return InsertClip(store(), record, text.toUtf8());
  }
  // A solid-colour bitmap of the given size, so the image size found in the PDF can be matched
  // against `size`.
  qint64 AddPicture(QSize size, const QString& notes) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ImageCache cache;
    cache.SetBitmap(image);
    ClipRecord record;
    record.category_id = work_id_;
    record.name = "picture";
    record.type = kClipTypeBitmap;
    record.notes = notes;
    return InsertClip(store(), record, cache.SaveBitmap());
  }
  // The store's files as they are on disk.
  QByteArray StoreBytes() {
    // Each of the three files is followed by "|", so content moving from one file to the next
    // still changes the result.
    QByteArray bytes;
    for (const char* suffix : {"", "-wal", "-journal"}) {
      bytes += ReadFile(window_.session().store->file_path() + suffix) + "|";
    }
    return bytes;
  }
  void Trigger(const char* command) { ActionNamed(window_, command)->trigger(); }
  ClipViewer& viewer() { return window_.viewer(); }

  // Every print in a test overwrites this one file, so a read-back sees only the latest job.
  const QString pdf_ = PathOf("printed.pdf");
  QStringList questions_;
  // Defaults to yes: comments are printed unless a test sets it false.
  bool answer_ = true;
};

TEST_F(PrintCommandsTest, SelectedClipsPrintWithTheirCommentsEachOnNewPagesFromPrivateCopies) {
  AddText("alpha words", "first note\r\nsecond line");
  AddText("beta words", "beta note");
  AddPicture({120, 80}, "picture note");
  list().FillClipList();
  ASSERT_EQ(model().rowCount(), 3);
  SelectRows({0, 1, 2});
  const QString shown_text = viewer().EditView->toPlainText();
  const QByteArray before = StoreBytes();

  // Asks once whether to print comments; with yes each clip gets its own page, and text clips get
  // a "Comments:" part.
  Trigger("PrintSelectedClips1");

  EXPECT_EQ(questions_, QStringList{"Print comments with each clip ?"});
  const PdfFile pdf(pdf_);
  const QStringList pages = pdf.PageTexts();
  ASSERT_EQ(pages.size(), 3);
  // Newest first, as listed: the picture, then beta, then alpha.
  EXPECT_TRUE(pages[0].contains("picture note"));
  EXPECT_FALSE(pages[0].contains("Comments:"));
  EXPECT_TRUE(pages[1].simplified().startsWith("beta words Comments: beta note"))
      << pages[1].toStdString();
  EXPECT_TRUE(pages[2].simplified().startsWith("alpha words Comments: first note second line"))
      << pages[2].toStdString();
  const std::vector<QStringList> images = pdf.Images();
  ASSERT_EQ(images.size(), 1u);
  // One row per image: column 0 is the page it sits on, columns 3 and 4 its width and height.
  EXPECT_EQ(images[0][0], "1");
  EXPECT_EQ(images[0][3] + "x" + images[0][4], "120x80");

  // Neither the viewer nor the store saw any of it, also once the viewer
  // writes back what it holds.
  EXPECT_EQ(viewer().EditView->toPlainText(), shown_text);
  EXPECT_FALSE(viewer().EditView->document()->isModified());
  // WriteBack stores what the viewer holds; identical store bytes afterwards show printing touched
  // neither the viewer's content nor the store.
  viewer().WriteBack();
  EXPECT_EQ(StoreBytes(), before);
}

TEST_F(PrintCommandsTest, AnsweringNoPrintsTheSelectedClipsWithoutComments) {
  answer_ = false;
  AddText("alpha words", "first note");
  AddText("beta words", "beta note");
  list().FillClipList();
  SelectRows({0, 1});

  // The same print reached from the pop-up menu; with answer_ false the pages hold only the clips,
  // no comments.
  Trigger("popPrint");  // the clip list pop-up's "Print"

  const QStringList pages = PdfFile(pdf_).PageTexts();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0].simplified(), "beta words");
  EXPECT_EQ(pages[1].simplified(), "alpha words");
}

TEST_F(PrintCommandsTest, PrintTakesWhatTheViewerShows) {
  const qint64 text = AddText("the shown words", "a comment\r\nanother comment");
  const qint64 picture = AddPicture({64, 48}, "");
  list().FillClipList();

  SelectRows({1});
  viewer().ShowClip(text);
  Trigger("Print1");
  QString printed = PdfFile(pdf_).PageTexts().join("").simplified();
  // The text view's print adds a "Page 1" footer.
  EXPECT_EQ(printed, "the shown words Page 1");

  // The Comments tab in front: its lines, without page numbers.
  window_.tc1->setCurrentIndex(1);
  // With the Comments tab (index 1) in front, the toolbar print takes the comment lines instead.
  Trigger("tbPrint");
  printed = PdfFile(pdf_).PageTexts().join("").simplified();
  EXPECT_EQ(printed, "a comment another comment");

  // Back on the first tab with the picture shown, Print1 prints the image at its stored 64x48
  // pixel size.
  window_.tc1->setCurrentIndex(0);
  SelectRows({0});
  viewer().ShowClip(picture);
  Trigger("Print1");
  const std::vector<QStringList> images = PdfFile(pdf_).Images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0][3] + "x" + images[0][4], "64x48");
}

TEST_F(PrintCommandsTest, ThePreviewShowsTheClipsPagesAndTheStoredMarginsApply) {
  // Stored by "Set &Default" in an earlier run.
  registry_.WriteString(RegistryRoot::CurrentUser,
                        QString(TPageSetupForm::kRegistryKey) + "\\Values", "edLeft", "2.000");
  // 150 lines are sure to need more than one page, so the preview's Next button has a page to go
  // to.
  QStringList lines;
  for (int line = 1; line <= 150; ++line) lines.append(QString("Line %1").arg(line));
  const qint64 long_text = AddText(lines.join("\r\n"), "");
  list().FillClipList();
  SelectRows({0});
  viewer().ShowClip(long_text);

  QString label;
  // Replaces running the dialog: for the preview it reads the page label, presses Next and reads
  // it again. Any other dialog is rejected.
  window_.print_commands().set_run_dialog([&](QDialog& dialog) {
    auto* preview = qobject_cast<TPreviewForm*>(&dialog);
    if (!preview) return static_cast<int>(QDialog::Rejected);
    label = preview->PageLabel->text();
    preview->NextButton->trigger();
    label += " / " + preview->PageLabel->text();
    return static_cast<int>(QDialog::Accepted);
  });
  Trigger("PrintPreview1");
  // The page count is taken from the print commands' own document, so the expected labels match
  // however the text was paginated.
  const int pages = window_.print_commands().printer().document().PageCount();
  ASSERT_GE(pages, 2);
  EXPECT_EQ(label, QString("Page 1 of %1 / Page 2 of %1").arg(pages));

  Trigger("Print1");
  for (const PdfFile::Word& word : PdfFile(pdf_).Words()) {
    if (word.text == "Line") {
      // The stored edLeft of 2.000 gives 2 × 72 = 144 points from the page's left edge, within 1.5
      // points.
      EXPECT_NEAR(word.left, 144, 1.5);
    }
  }
}

}  // namespace
}  // namespace scrapwell
