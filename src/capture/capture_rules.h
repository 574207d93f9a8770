#pragma once

#include <QString>
#include <functional>

namespace scrapwell {

// The kind of a new clip as the rules see it.
enum CaptureTypeCode {
  kCaptureText = 4,
  kCaptureRichText = 5,
  kCapturePicture = 6,
  kCaptureFiles = 7
};

// What the rules are shown of a new clip.
struct RuleInput {
  QString name;
  QString window;
  int type_code = kCaptureText;
  // Plain text of a text, rich-text or file-list clip; empty for pictures.
  QString content;
  QString url;
};

// What the rules decide for a new clip.
struct RuleVerdict {
  qint64 category_id = 0;
  bool ignore = false;
  bool ask_for_comments = false;
  // Title of a window to paste the new clip into; empty for none.
  QString paste_window;
  // Rewrites the clip's text and name; empty when no rule replaces anything.
  std::function<QString(const QString&)> replace;
};

using RuleEvaluator = std::function<RuleVerdict(const RuleInput&)>;

// The verdict while no rule is defined: every clip goes to the default
// category and is stored as it came.
RuleVerdict DefaultCategoryVerdict(qint64 default_cat_id);

}  // namespace scrapwell
