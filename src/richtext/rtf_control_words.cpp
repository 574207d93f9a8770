/*
 * Maps RTF control-word names to the reader's actions through one lookup table, built the first
 * time FindWord runs and read-only afterwards. Most names map to their own Word. Synonyms such as
 * \cb, \chcbpat and \highlight share one, every underline style in the list shares kUnderline, and
 * a set of destination names shares kSkipDestination. Special-character words also carry the
 * character they insert, and picture-format words carry the picture kind, so the reader needs only
 * the returned WordInfo.
 */
#include "richtext/rtf_control_words.h"

#include <unordered_map>

namespace scrapwell::rtf_internal {

const WordInfo* FindWord(std::string_view name) {
  // A function-local static, so the table is built once, on the first call, and C++ makes that
  // build thread-safe. The lambda lets the loops below add entries before the map becomes const.
  static const std::unordered_map<std::string_view, WordInfo> words = [] {
    // WordInfo is filled by position: {Word::kPar} leaves special at 0 and picture_kind at kPng,
    // which only kSpecialChar and kPictureKind words read. Picture-format entries spell out the 0
    // for special only to reach the third field. Keys are string_views of string literals, which
    // live for the whole program, so the views never dangle.
    std::unordered_map<std::string_view, WordInfo> w = {
        {"par", {Word::kPar}},
        {"line", {Word::kLine}},
        {"tab", {Word::kTab}},
        {"cell", {Word::kCell}},
        {"row", {Word::kRow}},
        // Nested tables are read into the cell of the outer one.
        {"nestcell", {Word::kNestCell}},
        {"nestrow", {Word::kNestRow}},
        {"trowd", {Word::kRowDefaults}},
        {"cellx", {Word::kCellRight}},
        {"intbl", {Word::kInTable}},
        {"pict", {Word::kPicture}},
        {"pngblip", {Word::kPictureKind, 0, RtfPictureKind::kPng}},
        {"jpegblip", {Word::kPictureKind, 0, RtfPictureKind::kJpeg}},
        {"emfblip", {Word::kPictureKind, 0, RtfPictureKind::kEmf}},
        {"wmetafile", {Word::kPictureKind, 0, RtfPictureKind::kWmf}},
        {"dibitmap", {Word::kPictureKind, 0, RtfPictureKind::kDib}},
        {"wbitmap", {Word::kPictureKind, 0, RtfPictureKind::kDdb}},
        {"picw", {Word::kPictureWidth}},
        {"pich", {Word::kPictureHeight}},
        {"picwgoal", {Word::kPictureGoalWidth}},
        {"pichgoal", {Word::kPictureGoalHeight}},
        {"picscalex", {Word::kPictureScaleX}},
        {"picscaley", {Word::kPictureScaleY}},
        {"wbmbitspixel", {Word::kBitmapBitsPerPixel}},
        {"wbmplanes", {Word::kBitmapPlanes}},
        {"wbmwidthbytes", {Word::kBitmapWidthBytes}},
        // A word processor's picture for readers that know shapes; its
        // \nonshppict twin, an older form of the same picture, is skipped.
        {"shppict", {Word::kShapePicture}},
        {"pard", {Word::kPard}},
        {"plain", {Word::kPlain}},
        {"b", {Word::kBold}},
        {"i", {Word::kItalic}},
        {"ulnone", {Word::kUnderlineNone}},
        {"strike", {Word::kStrike}},
        {"strikedl", {Word::kStrike}},
        {"f", {Word::kFont}},
        {"fs", {Word::kFontSize}},
        {"cf", {Word::kForeground}},
        {"highlight", {Word::kHighlight}},
        {"cb", {Word::kHighlight}},
        {"chcbpat", {Word::kHighlight}},
        {"ql", {Word::kLeft}},
        {"qc", {Word::kCenter}},
        {"qr", {Word::kRight}},
        {"qj", {Word::kJustify}},
        {"li", {Word::kLeftIndent}},
        {"lin", {Word::kLeftIndent}},
        {"ri", {Word::kRightIndent}},
        {"rin", {Word::kRightIndent}},
        {"fi", {Word::kFirstIndent}},
        {"u", {Word::kUnicode}},
        {"uc", {Word::kUnicodeSkip}},
        {"bin", {Word::kBin}},
        {"ansicpg", {Word::kAnsiCodePage}},
        {"ansi", {Word::kAnsi}},
        {"mac", {Word::kMac}},
        {"pc", {Word::kPc}},
        {"pca", {Word::kPca}},
        {"deff", {Word::kDefaultFont}},
        {"fonttbl", {Word::kFontTable}},
        {"colortbl", {Word::kColorTable}},
        {"fcharset", {Word::kCharset}},
        {"red", {Word::kRed}},
        {"green", {Word::kGreen}},
        {"blue", {Word::kBlue}},
        {"pntext", {Word::kListMarker}},
        {"listtext", {Word::kListMarker}},
        {"pn", {Word::kListDefinition}},
        {"pnlvlblt", {Word::kBulletLevel}},
        {"pnlvlbody", {Word::kBodyLevel}},
        {"pndec", {Word::kDecimal}},
        {"pnlcltr", {Word::kLowerAlpha}},
        {"pnucltr", {Word::kUpperAlpha}},
        {"pnlcrm", {Word::kLowerAlpha}},
        {"pnucrm", {Word::kUpperAlpha}},
        {"ls", {Word::kListOverride}},
        {"emdash", {Word::kSpecialChar, 0x2014}},
        {"endash", {Word::kSpecialChar, 0x2013}},
        {"bullet", {Word::kSpecialChar, 0x2022}},
        {"lquote", {Word::kSpecialChar, 0x2018}},
        {"rquote", {Word::kSpecialChar, 0x2019}},
        {"ldblquote", {Word::kSpecialChar, 0x201C}},
        {"rdblquote", {Word::kSpecialChar, 0x201D}},
        {"emspace", {Word::kSpecialChar, 0x2003}},
        {"enspace", {Word::kSpecialChar, 0x2002}},
        {"qmspace", {Word::kSpecialChar, 0x2005}},
    };
    for (const char* underline : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                  "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                  "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
      w[underline] = {Word::kUnderline};
    }
    // Destinations whose content is not document text.
    // An embedded object (\object) is read for its \result, the picture
    // that shows it; its data (\objdata) is not kept.
    for (const char* skip : {"stylesheet", "info",         "header",    "headerl",
                             "headerr",    "headerf",      "footer",    "footerl",
                             "footerr",    "footerf",      "footnote",  "annotation",
                             "fldinst",    "xe",           "tc",        "txe",
                             "rxe",        "nonshppict",   "themedata", "colorschememapping",
                             "datastore",  "latentstyles", "listtable", "listoverridetable",
                             "revtbl",     "rsidtbl",      "generator", "filetbl",
                             "pntxtb",     "pntxta",       "xmlnstbl",  "ftnsep",
                             "ftnsepc",    "aftnsep",      "aftnsepc",  "template",
                             "comment",    "doccomm",      "author",    "operator",
                             "title",      "subject",      "keywords",  "company",
                             "bkmkstart",  "bkmkend",      "shpinst",   "do",
                             "mmathPr",    "pgdsctbl",     "atnid",     "atnauthor",
                             "private",    "objdata"}) {
      // operator[] overwrites, so a name also written in the list above would take
      // kSkipDestination here. The names in these two loops appear nowhere above, so no entry is
      // replaced.
      w[skip] = {Word::kSkipDestination};
    }
    // Returning the local map initializes the static once; later calls never run the lambda again.
    return w;
  }();
  // The lookup only compares text, so `name` may point into the caller's buffer. For "\fs24" the
  // name "fs" finds kFontSize, while "FS" or "fs24" find nothing and give nullptr.
  const auto found = words.find(name);
  return found == words.end() ? nullptr : &found->second;
}

}  // namespace scrapwell::rtf_internal
