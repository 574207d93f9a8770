#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <deque>
#include <utility>

namespace scrapwell {

// Serves the pages a web view makes from text (kClipPageScheme). Each page
// is held under an address of its own, so that it loads anew each time; the
// last kPagesKept stay, so that "Back" finds the clip pages shown before.
//
// A page goes out behind a content security policy that allows no script
// of any kind (no <script>, no event attribute, no javascript: link), no
// fetch, frame, plug-in or form, and pictures, styles and fonts from the
// web only: whatever a clip holds, it can neither run nor reach a local file
// or the network on its own. The policy comes first in the document, so
// nothing of the clip is read before it applies, and a policy in the clip
// can only add to it.
class ClipPageHandler : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr std::size_t kPagesKept = 10;

  // Holds `html` and returns the address it is served at.
  QUrl Hold(const QString& html);
  // The bytes served for `html`.
  static QByteArray Document(const QString& html);

  // Serves a held page to the view's own requests only: a request that
  // another page made (a link, a picture, a frame) is denied.
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::deque<std::pair<QUrl, QByteArray>> pages_;
  int next_page_ = 1;
};

}  // namespace scrapwell
