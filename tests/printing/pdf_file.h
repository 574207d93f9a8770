#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace scrapwell {

// A printed PDF as poppler's tools read it: the text of each page, each
// word's box in points from the page's top-left corner, the fonts and the
// images.
class PdfFile {
 public:
  struct Word {
    int page = 0;  // from 1
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    QString text;
  };

  explicit PdfFile(QString path) : path_(std::move(path)) {}

  // Each page's text (pdftotext); empty when the file cannot be read.
  QStringList PageTexts() const {
    QStringList pages = Run("pdftotext", {"-layout", path_, "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
  }
  int PageCount() const {
    const QRegularExpressionMatch match =
        QRegularExpression(R"re(Pages:\s+(\d+))re").match(Run("pdfinfo", {path_}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
  }
  std::vector<Word> Words() const {
    std::vector<Word> words;
    const QString html = Run("pdftotext", {"-bbox", path_, "-"});
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = 0;
    for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
      if (match.captured(0) == "<page ") {
        ++page;
        continue;
      }
      words.push_back({page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                       match.captured(3).toDouble(), match.captured(4).toDouble(),
                       match.captured(5)});
    }
    return words;
  }
  // The first page's width in points.
  double PageWidth() const {
    const QRegularExpressionMatch match = QRegularExpression(R"re(<page width="([\d.]+)")re")
                                              .match(Run("pdftotext", {"-bbox", path_, "-"}));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
  }
  double PageHeight() const {
    const QRegularExpressionMatch match = QRegularExpression(R"re(<page [^>]*height="([\d.]+)")re")
                                              .match(Run("pdftotext", {"-bbox", path_, "-"}));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
  }
  QString Fonts() const { return Run("pdffonts", {path_}); }
  // "pdfimages -list" rows after its two header lines, split into columns.
  std::vector<QStringList> Images() const {
    std::vector<QStringList> rows;
    const QStringList lines = Run("pdfimages", {"-list", path_}).split('\n', Qt::SkipEmptyParts);
    for (int line = 2; line < lines.size(); ++line) {
      rows.push_back(lines[line].split(' ', Qt::SkipEmptyParts));
    }
    return rows;
  }

 private:
  static QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  QString path_;
};

}  // namespace scrapwell
