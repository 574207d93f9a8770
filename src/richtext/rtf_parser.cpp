#include "richtext/rtf_parser.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "richtext/code_page.h"
#include "richtext/rtf_control_words.h"
#include "richtext/rtf_picture_builder.h"

namespace scrapwell {
namespace {

using rtf_internal::FindWord;
using rtf_internal::HexValue;
using rtf_internal::IsDigit;
using rtf_internal::IsLetter;
using rtf_internal::PictureBuilder;
using rtf_internal::Word;
using rtf_internal::WordInfo;

// Nesting beyond this is not produced by any real writer; deeper groups are
// skipped whole so hostile input cannot grow the state stack without bound.
constexpr size_t kMaxDepth = 256;
constexpr int kMaxFontNumber = 32767;
constexpr int kMaxColors = 4096;

enum class Dest { kText, kFontTable, kColorTable, kListMarker, kListDefinition, kPicture, kSkip };

RtfListKind ListKindFromMarker(const QString& marker) {
  const QString text = marker.trimmed();
  if (text.isEmpty()) return RtfListKind::kBullet;
  const QChar first = text.front();
  if (first.isDigit()) return RtfListKind::kDecimal;
  const bool lettered =
      text.size() >= 2 && first.isLetter() && (text[1] == u'.' || text[1] == u')');
  if (lettered) return first.isUpper() ? RtfListKind::kUpperAlpha : RtfListKind::kLowerAlpha;
  return RtfListKind::kBullet;
}

struct Group {
  RtfCharFormat chr;
  RtfParagraphFormat para;
  Dest dest = Dest::kText;
  int unicode_skip = 1;
};

class Parser {
 public:
  Parser(const QByteArray& bytes, RtfSink& sink, RtfTables& tables)
      : p_(bytes.constData()),
        end_(bytes.constData() + bytes.size()),
        sink_(sink),
        tables_(tables) {}

  void Run() {
    while (p_ < end_ && !sink_.Stopped()) {
      const char c = *p_;
      if (c == '{') {
        ++p_;
        if (!OpenGroup()) SkipGroup();
      } else if (c == '}') {
        ++p_;
        if (!CloseGroup()) break;
      } else if (c == '\\') {
        ++p_;
        ControlSequence();
      } else {
        TextBytes();
      }
    }
    FlushRun();
    SyncTable(false);
    sink_.Finish(ParagraphFormat());
  }

 private:
  // --- groups ---------------------------------------------------------------
  bool OpenGroup() {
    skip_chars_ = 0;
    star_ = false;
    at_group_start_ = true;
    if (stack_.size() >= kMaxDepth) return false;
    stack_.push_back(current_);
    return true;
  }

  // False once the outermost group has closed: the document ends there.
  bool CloseGroup() {
    skip_chars_ = 0;
    star_ = false;
    at_group_start_ = false;
    if (current_.dest == Dest::kFontTable) CommitFontName();
    if (InPictureGroup()) FinishPicture();
    if (stack_.empty()) return false;
    current_ = stack_.back();
    stack_.pop_back();
    return !stack_.empty();
  }

  // Consumes the rest of the current group, including its closing brace,
  // without looking at its content (pictures, objects, unknown destinations).
  void SkipGroup() {
    int depth = 1;
    while (p_ < end_) {
      const char c = *p_++;
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        if (--depth == 0) return;
      } else if (c == '\\' && p_ < end_) {
        if (!IsLetter(*p_)) {
          ++p_;  // \{, \} and \\ are not braces
          continue;
        }
        const auto [name, has_param, param] = ReadWord();
        if (name == "bin" && has_param) SkipBinary(param);
      }
    }
  }

  // Leaves the current group as skipped text: everything up to its end.
  void SkipCurrentGroup() {
    if (current_.dest == Dest::kFontTable) CommitFontName();
    SkipGroup();
    if (!stack_.empty()) {
      current_ = stack_.back();
      stack_.pop_back();
    }
  }

  void SkipBinary(int count) {
    if (count > 0) p_ += std::min<qint64>(count, end_ - p_);
  }

  // \binN: N bytes of picture data as they are, or skipped elsewhere.
  void Binary(int count) {
    if (!InPictureGroup() || count <= 0) {
      SkipBinary(count);
      return;
    }
    const qsizetype length = std::min<qint64>(count, end_ - p_);
    picture_.Data(QByteArray::fromRawData(p_, length));
    p_ += length;
  }

  // --- control words and symbols ---------------------------------------------
  struct WordToken {
    std::string_view name;
    bool has_param;
    int param;
  };

  WordToken ReadWord() {
    const char* start = p_;
    while (p_ < end_ && IsLetter(*p_)) ++p_;
    WordToken token{std::string_view(start, p_ - start), false, 0};
    bool negative = false;
    if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && IsDigit(p_[1])) {
      negative = true;
      ++p_;
    }
    qint64 value = 0;
    while (p_ < end_ && IsDigit(*p_)) {
      token.has_param = true;
      if (value < 100000000000LL) value = value * 10 + (*p_ - '0');
      ++p_;
    }
    if (negative) value = -value;
    token.param = int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
    if (p_ < end_ && *p_ == ' ') ++p_;  // the delimiting space belongs to the word
    return token;
  }

  void ControlSequence() {
    const bool group_start = at_group_start_;
    at_group_start_ = false;
    if (p_ >= end_) return;
    const char c = *p_;
    if (IsLetter(c)) {
      const WordToken token = ReadWord();
      const bool star = star_;
      star_ = false;
      if (skip_chars_ > 0) {
        // The fallback after \uN may be a control word (\'hh is handled below).
        --skip_chars_;
        if (token.name != "bin") return;
      }
      ControlWord(token, star);
      return;
    }
    ++p_;
    if (c == '\'') {
      const int high = p_ < end_ ? HexValue(*p_) : -1;
      const int low = p_ + 1 < end_ ? HexValue(p_[1]) : -1;
      if (high < 0 || low < 0) {
        if (high >= 0) ++p_;  // a cut escape is dropped, not read as text
        return;
      }
      p_ += 2;
      TextByte(char(high * 16 + low));
      return;
    }
    if (c == '*') {
      // Only "{\*" marks an ignorable destination.
      star_ = group_start;
      return;
    }
    if (skip_chars_ > 0) {
      --skip_chars_;
      return;
    }
    switch (c) {
      case '\\':
      case '{':
      case '}':
        TextByte(c);
        break;
      case '~':
        Char(QChar(0x00A0));
        break;
      case '_':
        Char(QChar(0x2011));
        break;
      case '\r':
      case '\n':
        EndParagraph();
        break;
      default:
        break;  // \- (optional hyphen), \| \: and unknown symbols
    }
  }

  void ControlWord(const WordToken& token, bool star) {
    const WordInfo* const info = FindWord(token.name);
    if (info == nullptr) {
      if (star) SkipCurrentGroup();
      return;
    }
    const int param = token.param;
    const bool on = !token.has_param || param != 0;
    RtfCharFormat& chr = current_.chr;
    RtfParagraphFormat& para = current_.para;
    switch (info->word) {
      case Word::kBin:
        Binary(param);
        return;
      case Word::kSkipDestination:
        SkipCurrentGroup();
        return;
      case Word::kListDefinition:
        current_.dest = Dest::kListDefinition;
        return;
      case Word::kShapePicture:
        return;  // "{\*\shppict": read, although marked as ignorable
      default:
        break;
    }
    if (star) {
      SkipCurrentGroup();
      return;
    }
    if (current_.dest == Dest::kPicture) {
      if (InPictureGroup()) picture_.ApplyWord(*info, param);
      return;
    }
    switch (info->word) {
      case Word::kPar:
      case Word::kNestRow:
        EndParagraph();
        break;
      case Word::kCell:
        EndCell();
        break;
      case Word::kRow:
        EndRow();
        break;
      case Word::kRowDefaults:
        row_ = RtfRowFormat();
        break;
      case Word::kCellRight:
        if (row_.cell_right_twips.size() < kMaxRtfTableColumns) {
          row_.cell_right_twips.append(ClampTwips(param));
        }
        break;
      case Word::kInTable:
        para.in_table = true;
        break;
      case Word::kPicture:
        StartPicture();
        break;
      case Word::kLine:
        Char(QChar::LineSeparator);
        break;
      case Word::kTab:
      case Word::kNestCell:
        Char(u'\t');
        break;
      case Word::kSpecialChar:
        Char(QChar(info->special));
        break;
      case Word::kPard:
        para = RtfParagraphFormat();
        list_kind_ = RtfListKind::kNone;
        list_override_ = false;
        break;
      case Word::kPlain:
        chr = RtfCharFormat();
        break;
      case Word::kBold:
        chr.bold = on;
        break;
      case Word::kItalic:
        chr.italic = on;
        break;
      case Word::kUnderline:
        chr.underline = on;
        break;
      case Word::kUnderlineNone:
        chr.underline = false;
        break;
      case Word::kStrike:
        chr.strike = on;
        break;
      case Word::kFont:
        if (current_.dest == Dest::kFontTable) {
          StartFont(param);
        } else if (param >= 0 && param <= kMaxFontNumber) {
          chr.font = param;
        }
        break;
      case Word::kFontSize:
        chr.half_points = token.has_param ? std::clamp(param, 2, 3276) : 24;
        break;
      case Word::kForeground:
        chr.foreground = std::clamp(param, 0, kMaxColors);
        break;
      case Word::kHighlight:
        chr.highlight = std::clamp(param, 0, kMaxColors);
        break;
      case Word::kLeft:
        para.alignment = RtfAlignment::kLeft;
        break;
      case Word::kCenter:
        para.alignment = RtfAlignment::kCenter;
        break;
      case Word::kRight:
        para.alignment = RtfAlignment::kRight;
        break;
      case Word::kJustify:
        para.alignment = RtfAlignment::kJustify;
        break;
      case Word::kLeftIndent:
        para.left_twips = ClampTwips(param);
        break;
      case Word::kRightIndent:
        para.right_twips = ClampTwips(param);
        break;
      case Word::kFirstIndent:
        para.first_line_twips = ClampTwips(param);
        break;
      case Word::kUnicode:
        Unicode(param);
        break;
      case Word::kUnicodeSkip:
        current_.unicode_skip = std::clamp(param, 0, 16);
        break;
      case Word::kAnsiCodePage:
        if (param > 0) tables_.code_page = param;
        break;
      case Word::kAnsi:
        tables_.code_page = kCodePageWestern;
        break;
      case Word::kMac:
        tables_.code_page = 10000;
        break;
      case Word::kPc:
        tables_.code_page = 437;
        break;
      case Word::kPca:
        tables_.code_page = 850;
        break;
      case Word::kDefaultFont:
        tables_.default_font = param;
        break;
      case Word::kFontTable:
        current_.dest = Dest::kFontTable;
        break;
      case Word::kColorTable:
        current_.dest = Dest::kColorTable;
        ResetColor();
        break;
      case Word::kCharset:
        if (current_.dest == Dest::kFontTable && font_number_ >= 0) {
          tables_.fonts[font_number_].code_page = CodePageOfCharset(param);
        }
        break;
      case Word::kRed:
        SetColorPart(red_, param);
        break;
      case Word::kGreen:
        SetColorPart(green_, param);
        break;
      case Word::kBlue:
        SetColorPart(blue_, param);
        break;
      case Word::kListMarker:
        current_.dest = Dest::kListMarker;
        break;
      case Word::kBulletLevel:
        list_kind_ = RtfListKind::kBullet;
        break;
      case Word::kBodyLevel:
        if (list_kind_ == RtfListKind::kNone) list_kind_ = RtfListKind::kDecimal;
        break;
      case Word::kDecimal:
        list_kind_ = RtfListKind::kDecimal;
        break;
      case Word::kLowerAlpha:
        list_kind_ = RtfListKind::kLowerAlpha;
        break;
      case Word::kUpperAlpha:
        list_kind_ = RtfListKind::kUpperAlpha;
        break;
      case Word::kListOverride:
        list_override_ = param > 0;
        break;
      case Word::kBin:
      case Word::kSkipDestination:
      case Word::kListDefinition:
      case Word::kShapePicture:
      case Word::kPictureKind:
      case Word::kPictureWidth:
      case Word::kPictureHeight:
      case Word::kPictureGoalWidth:
      case Word::kPictureGoalHeight:
      case Word::kPictureScaleX:
      case Word::kPictureScaleY:
      case Word::kBitmapBitsPerPixel:
      case Word::kBitmapPlanes:
      case Word::kBitmapWidthBytes:
        break;
    }
  }

  // --- pictures -------------------------------------------------------------
  // A picture is read only where text goes; anywhere else it is skipped.
  void StartPicture() {
    if (current_.dest != Dest::kText) {
      SkipCurrentGroup();
      return;
    }
    current_.dest = Dest::kPicture;
    picture_depth_ = stack_.size();
    picture_.Reset();
  }

  // The picture's own group, not one nested inside it: only what stands
  // there describes the picture.
  bool InPictureGroup() const {
    return current_.dest == Dest::kPicture && stack_.size() == picture_depth_;
  }

  // The picture's data up to the next group or control word; text of a group
  // nested inside the picture is passed over.
  void PictureBytes() {
    const char* start = p_;
    while (p_ < end_ && *p_ != '{' && *p_ != '}' && *p_ != '\\') ++p_;
    if (InPictureGroup()) picture_.HexText(std::string_view(start, p_ - start));
  }

  // A picture of a kind we keep, with data that is whole, goes to the sink.
  void FinishPicture() {
    const std::optional<RtfPicture> picture = picture_.Take();
    if (!picture || stack_.empty()) return;
    const Group& outer = stack_.back();
    if (outer.dest == Dest::kText && !sink_.Stopped()) {
      FlushRun();
      SyncTable(outer.para.in_table);
      sink_.Picture(*picture, outer.chr);
    }
  }

  // --- tables ---------------------------------------------------------------
  // Opens or closes the table for content of a paragraph in or out of one.
  void SyncTable(bool in_table) {
    if (in_table == table_open_) return;
    if (in_table) {
      sink_.TableStart(row_);
    } else {
      sink_.TableEnd();
    }
    table_open_ = in_table;
  }

  // A cell's text belongs to the table even when its writer left out \intbl.
  void EndCell() {
    if (current_.dest != Dest::kText) return;
    current_.para.in_table = true;
    FlushRun();
    SyncTable(true);
    sink_.CellEnd(ParagraphFormat(), current_.chr);
    marker_.clear();
  }

  // A row without any content does not make a table.
  void EndRow() {
    if (current_.dest != Dest::kText) return;
    FlushRun();
    if (table_open_) sink_.RowEnd(row_);
  }

  static int ClampTwips(int twips) { return std::clamp(twips, -31680, 31680); }

  void Unicode(int param) {
    const char16_t unit = char16_t(param < 0 ? param + 65536 : param);
    if (current_.dest == Dest::kText || current_.dest == Dest::kListMarker) {
      if (unit != 0) Char(QChar(unit));
      skip_chars_ = current_.unicode_skip;
    }
  }

  // --- text ---------------------------------------------------------------------
  void TextBytes() {
    at_group_start_ = false;
    if (current_.dest == Dest::kPicture) {
      PictureBytes();
      return;
    }
    // Runs of plain ASCII are the common case; take them in one piece.
    if (current_.dest == Dest::kText && skip_chars_ == 0) {
      const char* start = p_;
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '{' || c == '}' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      if (p_ > start) {
        PrepareRun();
        FlushBytes();
        run_.append(QLatin1String(start, p_ - start));
        return;
      }
    }
    const char c = *p_++;
    if (c == '\r' || c == '\n' || c == '\0') return;
    if (c == '\t') {
      Char(u'\t');
      return;
    }
    TextByte(c);
  }

  void TextByte(char byte) {
    if (skip_chars_ > 0) {
      --skip_chars_;
      return;
    }
    switch (current_.dest) {
      case Dest::kText: {
        PrepareRun();
        const int code_page = CurrentCodePage();
        if (!pending_bytes_.isEmpty() && pending_code_page_ != code_page) FlushBytes();
        pending_code_page_ = code_page;
        pending_bytes_.append(byte);
        break;
      }
      case Dest::kFontTable:
        if (byte == ';') {
          CommitFontName();
        } else {
          font_name_bytes_.append(byte);
        }
        break;
      case Dest::kColorTable:
        if (byte == ';') CommitColor();
        break;
      case Dest::kListMarker:
        marker_ += DecodeCodePage(QByteArray(1, byte), CurrentCodePage());
        break;
      case Dest::kListDefinition:
      case Dest::kPicture:
      case Dest::kSkip:
        break;
    }
  }

  void Char(QChar c) {
    if (skip_chars_ > 0) {
      --skip_chars_;
      return;
    }
    if (current_.dest == Dest::kListMarker) {
      if (c != u'\t') marker_ += c;
      return;
    }
    if (current_.dest != Dest::kText) return;
    PrepareRun();
    FlushBytes();
    run_.append(c);
  }

  int CurrentCodePage() const {
    const auto font =
        tables_.fonts.constFind(current_.chr.font < 0 ? tables_.default_font : current_.chr.font);
    if (font != tables_.fonts.constEnd() && font->code_page != 0) return font->code_page;
    return tables_.code_page;
  }

  // Text that follows belongs to a run in the current format; a format change
  // hands the finished run to the sink first.
  void PrepareRun() {
    if (run_format_ == current_.chr) return;
    FlushRun();
    run_format_ = current_.chr;
  }

  void FlushBytes() {
    if (pending_bytes_.isEmpty()) return;
    run_ += DecodeCodePage(pending_bytes_, pending_code_page_);
    pending_bytes_.clear();
  }

  void FlushRun() {
    FlushBytes();
    if (run_.isEmpty()) return;
    RemoveStructureCharacters(run_);
    if (run_.isEmpty()) return;
    SyncTable(current_.para.in_table);
    sink_.Text(run_, run_format_);
    run_.clear();
  }

  // Characters that \uN or a code page can produce but that are no text:
  // control characters would split paragraphs in a document but not in the
  // plain text, and U+FDD0/U+FDD1 mark frames inside a QTextDocument.
  static void RemoveStructureCharacters(QString& text) {
    const auto is_structure = [](QChar c) {
      const char16_t u = c.unicode();
      return (u < 0x20 && u != u'\t') || u == 0xFDD0 || u == 0xFDD1 ||
             u == QChar::ObjectReplacementCharacter;
    };
    if (std::none_of(text.cbegin(), text.cend(), is_structure)) {
      if (text.contains(QChar::ParagraphSeparator)) {
        text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
      }
      return;
    }
    text.removeIf(is_structure);
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
  }

  RtfParagraphFormat ParagraphFormat() const {
    RtfParagraphFormat format = current_.para;
    if (list_kind_ != RtfListKind::kNone) {
      format.list = list_kind_;
    } else if (!marker_.isEmpty() || list_override_) {
      format.list = ListKindFromMarker(marker_);
    }
    return format;
  }

  void EndParagraph() {
    if (current_.dest != Dest::kText) return;
    FlushRun();
    SyncTable(current_.para.in_table);
    sink_.ParagraphEnd(ParagraphFormat(), current_.chr);
    marker_.clear();
  }

  // --- font and colour tables --------------------------------------------------
  void StartFont(int number) {
    CommitFontName();
    font_number_ = (number >= 0 && number <= kMaxFontNumber) ? number : -1;
    if (font_number_ >= 0) tables_.fonts[font_number_];  // an entry even without a name
  }

  void CommitFontName() {
    if (font_number_ >= 0 && !font_name_bytes_.isEmpty()) {
      RtfFont& font = tables_.fonts[font_number_];
      const int code_page = font.code_page != 0 ? font.code_page : tables_.code_page;
      font.name = DecodeCodePage(font_name_bytes_, code_page).trimmed();
    }
    font_name_bytes_.clear();
  }

  void ResetColor() { red_ = green_ = blue_ = -1; }

  static void SetColorPart(int& part, int value) { part = std::clamp(value, 0, 255); }

  void CommitColor() {
    if (tables_.colors.size() < kMaxColors) {
      const bool automatic = red_ < 0 && green_ < 0 && blue_ < 0;
      tables_.colors.append(
          automatic ? QColor()
                    : QColor(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
    }
    ResetColor();
  }

  const char* p_;
  const char* end_;
  RtfSink& sink_;
  RtfTables& tables_;

  std::vector<Group> stack_;
  Group current_;
  bool at_group_start_ = false;
  bool star_ = false;
  int skip_chars_ = 0;  // fallback characters still to skip after \uN

  QString run_;
  RtfCharFormat run_format_;
  QByteArray pending_bytes_;  // \'hh and 8-bit bytes not yet decoded
  int pending_code_page_ = kCodePageWestern;

  int font_number_ = -1;
  QByteArray font_name_bytes_;
  int red_ = -1, green_ = -1, blue_ = -1;

  // List state belongs to the paragraph, not to the group that set it:
  // writers put \pn and \listtext in groups of their own.
  RtfListKind list_kind_ = RtfListKind::kNone;
  bool list_override_ = false;
  QString marker_;

  // Row definitions outlast their groups: a word processor repeats a row's
  // \trowd at its end in a group of its own, around the \row.
  RtfRowFormat row_;
  bool table_open_ = false;

  PictureBuilder picture_;
  size_t picture_depth_ = 0;
};

}  // namespace

bool IsRtfDocument(const QByteArray& bytes) { return bytes.startsWith("{\\rtf"); }

bool ParseRtf(const QByteArray& bytes, RtfSink& sink, RtfTables& tables) {
  if (!IsRtfDocument(bytes)) return false;
  Parser(bytes, sink, tables).Run();
  return true;
}

}  // namespace scrapwell
