/*
 * Supplies the built-in welcome page and puts it into the data folder once:
 * WriteWelcomePageIfMissing leaves any existing file of that name alone, otherwise writes
 * WelcomePageHtml through QSaveFile, and returns the page's path either way.
 */
#include "mainwindow/browser/welcome_page.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace scrapwell {

QByteArray WelcomePageHtml() {
  return "<html><head><title>Welcome to Scrapwell</title></head><body>\r\n"
         "<h1 style=\"font-family: Arial; color: navy\">Welcome to Scrapwell</h1>\r\n"
         "<p style=\"font-family: Arial; font-size: small\">Thank you for choosing Scrapwell. "
         "Here are a few links you may find useful:</p>\r\n"
         "<ul style=\"font-family: Arial; font-size: small\">\r\n"
         "<li><a href=\"https://scrapwell.example/\">The Scrapwell web site</a></li>\r\n"
         "<li><a href=\"https://vornex.example/\">The VORNEX web site</a></li>\r\n"
         "<li><a href=\"https://vornex.example/support/\">VORNEX support</a></li>\r\n"
         "</ul></body></html>\r\n";
}

QString WriteWelcomePageIfMissing(const QString& folder) {
  const QString path = QDir(folder).filePath(kWelcomePageFile);
  if (QFile::exists(path)) return path;
  // Written whole or not at all: a half page would count as the user's own
  // from then on.
  QSaveFile file(path);
  // When open or commit fails, QSaveFile discards its temporary file, so nothing is written and
  // the path returned names a missing file.
  if (file.open(QIODevice::WriteOnly)) {
    file.write(WelcomePageHtml());
    file.commit();
  }
  return path;
}

}  // namespace scrapwell
