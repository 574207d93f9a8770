// "Export Category List" through the window's command: the files are read
// back by readers that are not ours (Python's csv and html.parser).
#include "mainwindow/commands/export_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>

#include "clip_list_fixture.h"
#include "mainwindow/commands/list_export.h"
#include "store/error_guard.h"

namespace scrapwell {
namespace {

// Runs a Python script on `path`; its standard output as JSON.
QJsonDocument RunPython(const char* script, const QString& path) {
  // The script goes to python3 with -c and the path follows it, so the script reads the path as
  // sys.argv[1]. The wait is at most 20 seconds. A timeout or a nonzero exit adds a non-fatal
  // failure that carries the script's standard error, and the function returns an empty document.
  // The callers' array() or object() then come back empty, and their later checks fail instead of
  // indexing into nothing.
  QProcess python;
  python.start("python3", {"-c", script, path});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) {
    ADD_FAILURE() << python.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(python.readAllStandardOutput());
}

// Python's utf-16 codec reads the byte-order mark to choose the byte order. newline='' keeps CR LF
// inside quoted cells as data for the csv module. Cells are split on tabs, and the rows are
// printed as a JSON array of string arrays.
constexpr char kReadCsv[] = R"(
import csv, json, sys
with open(sys.argv[1], encoding='utf-16', newline='') as f:
    print(json.dumps(list(csv.reader(f, delimiter='\t'))))
)";

// The reader counts script start tags, keeps the href of every anchor in order, and joins all text
// data into one string. The tallies are class attributes, which is enough for the single reader
// made per run.
constexpr char kReadHtml[] = R"(
import json, sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    scripts = 0
    links = []
    text = ''
    def handle_starttag(self, tag, attrs):
        if tag == 'script': Reader.scripts += 1
        if tag == 'a': Reader.links.append(dict(attrs).get('href'))
    def handle_data(self, data): Reader.text += data
reader = Reader()
reader.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps({'scripts': Reader.scripts, 'links': Reader.links, 'text': Reader.text}))
)";

// Error reports go into errors_ instead of boxes. The save dialog is replaced by a picker that
// records the filters it is offered and answers with chosen_.
class ExportCommandsTest : public ClipListTest {
 protected:
  void SetUp() override {
    ClipListTest::SetUp();
    // TearDown clears the reporter, so nothing reports into this fixture's list after it is gone.
    SetErrorReporter([this](const QString& message) { errors_.append(message); });
    // The lambda reads chosen_ only when the command calls it, so Export must set chosen_ before
    // it triggers the action.
    window_.set_save_file_picker([this](const QString&, const QStringList& filters) {
      offered_filters_ = filters;
      return chosen_;
    });
    // The clips are the hostile names, a text clip holding an address with '&' in its query, and
    // one whose text is a javascript: address. The list is filled afterwards so the export sees
    // all of them.
    for (const QString& name : kHostileNames) AddClip(work_id_, name);
    AddClip(work_id_, "page", kClipTypeText, "http://example.com/a?b=1&c=2");
    AddClip(work_id_, "sneaky", kClipTypeText, "javascript:alert(1)");
    list().FillClipList();
  }
  void TearDown() override { SetErrorReporter(nullptr); }

  // Exports to `name` in the test's folder; the file's bytes (empty when none).
  QByteArray Export(const QString& name) {
    // An empty name makes the picker return an empty path, which stands for Cancel. When no file
    // could be opened afterwards, the result is empty bytes.
    chosen_ = name.isEmpty() ? QString() : folder() + "/" + name;
    ActionNamed(window_, "ExportCategoryList1")->trigger();
    QFile file(chosen_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The cells of every row in display order, as the list shows them.
  std::vector<QStringList> ListedCells() {
    std::vector<QStringList> cells;
    // These are the rows the command itself exports, so the expected values follow the list's
    // display order and shown text.
    for (const ListExportRow& row : window_.export_commands().ListToExport().rows) {
      cells.push_back(row.cells);
    }
    return cells;
  }

  // The search is linear over the model's rows and returns -1 when no row has the name. Callers
  // use the result as an index into the exported rows, which relies on the export keeping the
  // model's row order.
  int RowNamed(const QString& name) {
    const ClipListModel& model = window_.clip_list().model();
    for (int row = 0; row < model.rowCount(); ++row) {
      if (model.Row(row).name == name) return row;
    }
    return -1;
  }

  // Each name stresses one case: a tab (the field separator), double quotes, CR LF inside a cell,
  // markup, a leading '=' that spreadsheets take as a formula, and escaped non-ASCII text that
  // checks the encoding.
  const QStringList kHostileNames = {"tab\there",    "a \"quoted\" word",
                                     "two\r\nlines", "<script>alert(1)</script>",
                                     "=1+1",         "\u041f\u0440\u0438\u0432\u0435\u0442"};
  QString chosen_;
  QStringList offered_filters_;
  QStringList errors_;
};

TEST_F(ExportCommandsTest, CsvReadsBackCellForCellAndFormulasStayText) {
  // Logical column kUrlColumn is shown first, so the export has to follow the visual order of the
  // columns, not the model's.
  window_.lstDetails->horizontalHeader()->moveSection(kUrlColumn, 0);  // display order counts
  // The uppercase extension checks that the format is still chosen as CSV.
  const QByteArray bytes = Export("list.CSV");
  // FF FE is the UTF-16 little-endian byte-order mark.
  ASSERT_TRUE(bytes.startsWith("\xff\xfe")) << "UTF-16LE with a byte-order mark";
  EXPECT_EQ(offered_filters_, QStringList({"Text File (*.txt)", "CSV File (*.csv)",
                                           "HTML File (*.htm)", "All Files (*)"}));
  const QJsonArray rows = RunPython(kReadCsv, chosen_).array();
  const std::vector<QStringList> listed = ListedCells();
  ASSERT_EQ(size_t(rows.size()), listed.size());
  for (size_t r = 0; r < listed.size(); ++r) {
    QStringList expected = listed[r];
    ASSERT_EQ(expected.size(), 8);
    // A cell starting with =, +, - or @ is expected back with a leading apostrophe, so "=1+1"
    // reads back as "'=1+1".
    for (QString& cell : expected) {
      if (cell.startsWith(u'=') || cell.startsWith(u'+') || cell.startsWith(u'-') ||
          cell.startsWith(u'@')) {
        cell.prepend(u'\'');
      }
    }
    QStringList read;
    for (const QJsonValue& cell : rows[qsizetype(r)].toArray()) read.append(cell.toString());
    EXPECT_EQ(read, expected) << "row " << r;
  }
  // The address column, dragged to the front, comes first.
  const QJsonArray page_row = rows[RowNamed("page")].toArray();
  EXPECT_EQ(page_row.first().toString(), "http://example.com/a?b=1&c=2");
  EXPECT_EQ(page_row[1].toString(), "page");
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ExportCommandsTest, HtmlHasNoScriptAndLinksOnlyWhatTheListOpens) {
  const QByteArray bytes = Export("list.htm");
  // The declared charset matches the UTF-8 that the Python reader opens the file with.
  EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">"));
  const QJsonObject read = RunPython(kReadHtml, chosen_).object();
  // No script tag means the clip named "<script>alert(1)</script>" was written as escaped text.
  // The loop below finds it in the text.
  EXPECT_EQ(read["scripts"].toInt(), 0);
  // Exactly one anchor exists: the http address. The javascript: text appears only as text.
  EXPECT_EQ(read["links"].toArray(), QJsonArray({"http://example.com/a?b=1&c=2"}));
  const QString text = read["text"].toString();
  for (const QString& name :
       {QString("<script>alert(1)</script>"), QString("a \"quoted\" word"),
        QString("\u041f\u0440\u0438\u0432\u0435\u0442"), QString("javascript:alert(1)")}) {
    EXPECT_TRUE(text.contains(name)) << name.toStdString();
  }
  EXPECT_TRUE(text.contains("example.com/a?b=1&c=2")) << "a link shows the address after ://";
  EXPECT_FALSE(text.contains("http://")) << "a link shows the address after ://";
}

TEST_F(ExportCommandsTest, TextIsTheListsSaveFormat) {
  const QByteArray bytes = Export("list.txt");
  ASSERT_TRUE(bytes.startsWith("\xff\xfe"));
  // The two BOM bytes are dropped before decoding the rest as UTF-16LE.
  const QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
  const QStringList lines = text.split("\r\n");
  const int rows = window_.clip_list().model().rowCount();
  // The first line pairs 8 with the model's row count. The lines after it are one "cw
  // column,width" line per column, and the clip-id column's line records width 0.
  EXPECT_EQ(lines.value(0), QString("8,%1").arg(rows));
  EXPECT_EQ(lines.value(1), QString("cw 0,%1").arg(window_.lstDetails->columnWidth(0)));
  EXPECT_EQ(lines.value(1 + kClipIdColumn), QString("cw %1,0").arg(int(kClipIdColumn)));
  // Markup goes; CR and LF become tab and backspace; column 0 has the icon.
  EXPECT_TRUE(
      lines.contains(QString("0,%1,%2,two\t\blines").arg(RowNamed("two\r\nlines")).arg(kClipIcon)));
  EXPECT_TRUE(lines.contains(
      QString("0,%1,%2,alert(1)").arg(RowNamed("<script>alert(1)</script>")).arg(kClipIcon)));
  EXPECT_TRUE(
      lines.contains(QString("5,%1,-1,http://example.com/a?b=1&c=2").arg(RowNamed("page"))));
}

// Cancel writes nothing; a name that chooses no format, or a file that
// cannot be made, is said and leaves nothing behind.
TEST_F(ExportCommandsTest, CancelUnknownExtensionAndUnwritableFile) {
  // With an empty choice nothing is written and no error is reported.
  EXPECT_TRUE(Export("").isEmpty());
  EXPECT_TRUE(errors_.isEmpty());

  // For ".xyz" the error message lists the accepted extensions, including ".csv", and no file is
  // created.
  EXPECT_TRUE(Export("list.xyz").isEmpty());
  EXPECT_FALSE(QFile::exists(chosen_));
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(".csv"));

  // The folder does not exist, so the file cannot be opened. The second error is exactly "Cannot
  // create file " followed by the chosen path.
  EXPECT_TRUE(Export("no such folder/list.csv").isEmpty());
  ASSERT_EQ(errors_.size(), 2);
  EXPECT_EQ(errors_[1], "Cannot create file " + chosen_);
}

}  // namespace
}  // namespace scrapwell
