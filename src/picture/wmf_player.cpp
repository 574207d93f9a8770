/*
 * Plays a Windows metafile's record stream onto a QImage through QPainter. PlayWmf checks the
 * standard header and hands the bytes to a Player. The Player walks the records in order, keeping
 * a device-context state (pen, brush, font, colours, window origin and extent, current position)
 * and an object table, and maps each record's logical coordinates onto the target image's size.
 * Creation records fill the first free table slot, SelectObject copies a table entry into the
 * state, and drawing records push the state into the painter before painting. A record shorter
 * than its parameters claim yields zeros instead of reading past its end.
 */
#include "picture/wmf_player.h"

#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <variant>
#include <vector>

namespace scrapwell {
namespace {

// This is the standard header length in bytes; PlayWmf refuses anything shorter, so the header
// reads stay inside the data.
constexpr int kHeaderBytes = 18;
// Object tables and saved states far beyond what drawing programs use are
// refused, so hostile counts cannot exhaust memory.
constexpr int kMaxObjects = 4096;
constexpr int kMaxSavedStates = 64;

// These are record function numbers; any function not listed falls to Record's default case and is
// skipped.
enum Function : quint16 {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kRestoreDc = 0x0127,
  kSetBkColor = 0x0201,
  kSetBkMode = 0x0102,
  kSetPolyFillMode = 0x0106,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kMoveTo = 0x0214,
  kLineTo = 0x0213,
  kRectangle = 0x041B,
  kRoundRect = 0x061C,
  kEllipse = 0x0418,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kPolyPolygon = 0x0538,
  kTextOut = 0x0521,
  kExtTextOut = 0x0A32,
  kSelectObject = 0x012D,
  kDeleteObject = 0x01F0,
  kCreatePenIndirect = 0x02FA,
  kCreateBrushIndirect = 0x02FC,
  kCreateFontIndirect = 0x02FB,
  kCreatePalette = 0x00F7,
  kCreatePatternBrush = 0x01F9,
  kDibCreatePatternBrush = 0x0142,
  kCreateRegion = 0x06FF,
};

// A COLORREF packs red in the low byte, then green, then blue, and its top byte is ignored; for
// example, 0x0000FF00 gives pure green.
QColor ColorRef(quint32 value) {
  return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// The height stays in logical units because it can only become pixels with the window extent in
// force when the text is drawn.
struct FontSpec {
  QFont font;
  int height = 0;  // logical units; negative: character height
};
using GdiObject = std::variant<std::monostate, QPen, QBrush, FontSpec>;

// SaveDC and RestoreDC save and restore this state as a whole.
struct DcState {
  QPen pen = QPen(Qt::black);
  QBrush brush = QBrush(Qt::white);
  FontSpec font;
  QColor text_color = Qt::black;
  QColor background = Qt::white;
  bool opaque_background = true;
  Qt::FillRule fill_rule = Qt::OddEvenFill;
  QPointF window_origin;
  QSizeF window_extent;
  QPointF position;
};

// The Player keeps a reference to the metafile bytes, so they must outlive it, and its painter
// stays active on the target for the Player's whole lifetime.
class Player {
 public:
  Player(const QByteArray& wmf, const QRect& bounds, QImage& target)
      : wmf_(wmf), painter_(&target), target_size_(target.size()) {
    // The starting window is the placeable header's bounds, so coordinates map onto the image even
    // without SetWindowOrg or SetWindowExt records.
    state_.window_origin = bounds.topLeft();
    state_.window_extent = bounds.size();
    painter_.setRenderHint(QPainter::Antialiasing);
  }

  void Play() {
    // Records start after the header, whose length in words sits at byte 2; PlayWmf has required
    // that length to be 9, so the first record is at byte 18.
    qsizetype offset = qsizetype(U16(2)) * 2;  // header size in words
    // Each record begins with 6 bytes: its size in 16-bit words, then its function. A size under 3
    // words cannot even hold those and ends playback.
    while (offset + 6 <= wmf_.size()) {
      const qint64 size_words = U32(offset);
      const quint16 function = U16(offset + 4);
      if (function == kEof || size_words < 3) return;
      // A size of 5 words gives a 10-byte record whose parameters, two words, run from offset+6 to
      // offset+10.
      const qint64 size = size_words * 2;
      if (size > wmf_.size() - offset) return;  // a cut record ends the picture
      record_ = offset + 6;
      record_end_ = offset + size;
      Record(function);
      offset += size;
    }
  }

 private:
  quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(wmf_.constData() + at); }
  quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(wmf_.constData() + at); }

  // Parameter word `index` of the current record; 0 beyond its end.
  qint16 Word(qsizetype index) const {
    const qsizetype at = record_ + index * 2;
    return at + 2 <= record_end_ ? qFromLittleEndian<qint16>(wmf_.constData() + at) : 0;
  }
  quint32 DWord(qsizetype index) const {
    // The low word comes first, so words 0x5678 then 0x1234 make 0x12345678. Going through quint16
    // keeps negative words from sign-extending into the high half.
    return quint16(Word(index)) | (quint32(quint16(Word(index + 1))) << 16);
  }
  qsizetype ParamWords() const { return (record_end_ - record_) / 2; }

  QPointF Map(double x, double y) const {
    const QSizeF& ext = state_.window_extent;
    // With origin (100,100), extent 200 x 100 and a 400 x 400 image, sx is 2 and sy is 4, so the
    // point (150,150) maps to (100,200). A zero extent leaves that axis unscaled.
    const double sx = ext.width() != 0 ? target_size_.width() / ext.width() : 1;
    const double sy = ext.height() != 0 ? target_size_.height() / ext.height() : 1;
    return QPointF((x - state_.window_origin.x()) * sx, (y - state_.window_origin.y()) * sy);
  }
  double ScaleY(double height) const {
    const double ext = state_.window_extent.height();
    // Font heights and pen widths use only the vertical scale and are made positive, because a
    // negative extent flips the axis.
    return ext != 0 ? std::abs(height * target_size_.height() / ext) : std::abs(height);
  }
  QRectF MapRect(int left, int top, int right, int bottom) const {
    // normalized keeps the rectangle positive when an extent flips an axis or the corners arrive
    // in reverse order.
    return QRectF(Map(left, top), Map(right, bottom)).normalized();
  }

  // `count` points starting at parameter word `first`; fewer when the
  // record is shorter than it claims.
  QPolygonF Points(qsizetype first, qsizetype count) const {
    // The count is limited to the point pairs that fit after word `first`; 10 parameter words from
    // word 1 allow 4 points even if the record claims 20, and a negative count gives none.
    count = std::clamp<qsizetype>(count, 0, std::max<qsizetype>(0, (ParamWords() - first) / 2));
    QPolygonF points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
      points.append(Map(Word(first + 2 * i), Word(first + 2 * i + 1)));
    }
    return points;
  }

  // Drawing records call this every time because DrawText replaces the painter's pen with the text
  // colour.
  void ApplyState() {
    painter_.setPen(state_.pen);
    painter_.setBrush(state_.brush);
    painter_.setBackground(state_.background);
    painter_.setBackgroundMode(state_.opaque_background ? Qt::OpaqueMode : Qt::TransparentMode);
  }

  void AddObject(GdiObject object) {
    // The lowest freed slot is reused because later records refer to objects by table position.
    // Once kMaxObjects slots exist and none is free, new objects are dropped.
    for (auto& slot : objects_) {
      if (!slot.first) {
        slot = {true, std::move(object)};
        return;
      }
    }
    if (objects_.size() < size_t(kMaxObjects)) objects_.push_back({true, std::move(object)});
  }

  void Record(quint16 function) {
    switch (function) {
      case kSaveDc:
        // Saves beyond kMaxSavedStates are dropped. RestoreDC pops only the latest saved state,
        // and a restore with nothing saved is ignored; the record's parameter is not read.
        if (saved_.size() < size_t(kMaxSavedStates)) saved_.push_back(state_);
        break;
      case kRestoreDc:
        if (!saved_.empty()) {
          state_ = saved_.back();
          saved_.pop_back();
        }
        break;
      case kSetBkColor:
        state_.background = ColorRef(DWord(0));
        break;
      case kSetBkMode:
        // Mode 2 is opaque; any other value makes the background transparent.
        state_.opaque_background = Word(0) == 2;
        break;
      case kSetPolyFillMode:
        // Mode 2 picks winding fill; any other value gives odd-even fill.
        state_.fill_rule = Word(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
      case kSetTextColor:
        state_.text_color = ColorRef(DWord(0));
        break;
      case kSetWindowOrg:
        // Coordinate parameters come in reverse order: y is word 0 and x is word 1.
        state_.window_origin = QPointF(Word(1), Word(0));
        break;
      case kSetWindowExt:
        state_.window_extent = QSizeF(Word(1), Word(0));
        break;
      case kMoveTo:
        state_.position = QPointF(Word(1), Word(0));
        break;
      case kLineTo: {
        const QPointF to(Word(1), Word(0));
        ApplyState();
        // The line starts at the current position and the position then moves to its end, so
        // consecutive LineTo records join up.
        painter_.drawLine(Map(state_.position.x(), state_.position.y()), Map(to.x(), to.y()));
        state_.position = to;
        break;
      }
      case kRectangle:
        ApplyState();
        // From word 0 the words are bottom, right, top, left, so MapRect reads them in reverse.
        painter_.drawRect(MapRect(Word(3), Word(2), Word(1), Word(0)));
        break;
      case kRoundRect: {
        ApplyState();
        const QRectF rect = MapRect(Word(5), Word(4), Word(3), Word(2));
        // Words 1 and 0 are the corner ellipse's width and height. Mapping them as a rectangle
        // from 0,0 scales them like the outline, and halving them gives the radii.
        const QRectF corner = MapRect(0, 0, Word(1), Word(0));
        painter_.drawRoundedRect(rect, corner.width() / 2, corner.height() / 2);
        break;
      }
      case kEllipse:
        ApplyState();
        painter_.drawEllipse(MapRect(Word(3), Word(2), Word(1), Word(0)));
        break;
      case kPolygon:
        ApplyState();
        // Word 0 is the point count, followed by the x,y pairs.
        painter_.drawPolygon(Points(1, Word(0)), state_.fill_rule);
        break;
      case kPolyline:
        ApplyState();
        painter_.drawPolyline(Points(1, Word(0)));
        break;
      case kPolyPolygon:
        PolyPolygon();
        break;
      case kTextOut: {
        // Word 0 is the byte count, then comes the string padded to whole words, then y and x. For
        // example, 5 characters take 3 words, so x is word 4 and y is word 5.
        const int count = std::max<int>(0, Word(0));
        const qsizetype text_words = (count + 1) / 2;
        DrawText(Word(2 + text_words), Word(1 + text_words), record_ + 2, count);
        break;
      }
      case kExtTextOut: {
        const int count = std::max<int>(0, Word(2));
        const quint16 options = quint16(Word(3));
        // The layout is y, x, count, options, then an 8-byte clipping rectangle only when option
        // bits 0x0006 are set, then the string.
        const qsizetype text_at = record_ + 8 + ((options & 0x0006) ? 8 : 0);
        DrawText(Word(1), Word(0), text_at, count);
        break;
      }
      case kSelectObject:
        Select(quint16(Word(0)));
        break;
      case kDeleteObject: {
        const quint16 index = quint16(Word(0));
        // A deleted slot is reused by the next creation record; selecting it meanwhile changes
        // nothing.
        if (index < objects_.size()) objects_[index] = {false, std::monostate()};
        break;
      }
      case kCreatePenIndirect:
        AddObject(Pen());
        break;
      case kCreateBrushIndirect:
        AddObject(Brush());
        break;
      case kCreateFontIndirect:
        AddObject(Font());
        break;
      case kCreatePalette:
      case kCreatePatternBrush:
      case kDibCreatePatternBrush:
      case kCreateRegion:
        // Not drawn, but they take a place in the object table.
        AddObject(std::monostate());
        break;
      default:
        break;
    }
  }

  void PolyPolygon() {
    const qsizetype polygons = std::max<int>(0, Word(0));
    // The words are the polygon count, one point count per polygon, then all the points in order.
    // A polygon count larger than the record's parameter words is refused outright.
    if (polygons > ParamWords()) return;
    QPainterPath path;
    path.setFillRule(state_.fill_rule);
    qsizetype next = 1 + polygons;
    for (qsizetype i = 0; i < polygons; ++i) {
      const qsizetype count = std::max<int>(0, Word(1 + i));
      QPolygonF points = Points(next, count);
      // Drawing stops at the first polygon with no points, but the polygons before it are still
      // drawn; each one is closed by repeating its first point.
      if (points.isEmpty()) break;
      points.append(points.first());
      path.addPolygon(points);
      next += 2 * count;
    }
    ApplyState();
    painter_.drawPath(path);
  }

  void DrawText(int y, int x, qsizetype text_at, int count) {
    // The text bytes are cut at the record's end and decoded as Latin-1, one byte per character.
    const qsizetype available = std::max<qsizetype>(0, record_end_ - text_at);
    const QByteArray bytes = wmf_.mid(text_at, std::min<qsizetype>(count, available));
    QFont font = state_.font.font;
    // A height of 0 falls back to 12 logical units. The height is scaled by the current vertical
    // extent, then clamped to 1 to 4096 pixels.
    const double pixels = ScaleY(state_.font.height != 0 ? state_.font.height : 12);
    font.setPixelSize(std::clamp(int(pixels), 1, 4096));
    painter_.setFont(font);
    painter_.setPen(state_.text_color);
    // Text is anchored at its top-left corner by default (TA_TOP).
    const QPointF at = Map(x, y);
    // drawText positions the baseline, so adding the ascent puts the text's top at the mapped
    // point.
    painter_.drawText(QPointF(at.x(), at.y() + QFontMetricsF(font).ascent()),
                      QString::fromLatin1(bytes));
  }

  QPen Pen() const {
    // The style uses only its low 4 bits. Word 1 is the width, scaled vertically, and words 3 and
    // 4 are the colour. Styles 6 to 15 keep QPen's default solid line.
    const int style = Word(0) & 0x0f;
    if (style == 5) return QPen(Qt::NoPen);  // PS_NULL
    QPen pen(ColorRef(DWord(3)));
    const double width = ScaleY(Word(1));
    pen.setWidthF(std::clamp(width, 0.0, 1000.0));
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine};
    if (style < 5) pen.setStyle(kStyles[style]);
    return pen;
  }

  QBrush Brush() const {
    // Words 1 and 2 are the colour and word 3 the hatch. Every style other than null and hatched
    // becomes a solid brush of the colour, and an unknown hatch is solid too.
    const int style = Word(0);
    if (style == 1) return QBrush(Qt::NoBrush);  // BS_NULL
    const QColor color = ColorRef(DWord(1));
    if (style == 2) {  // BS_HATCHED
      static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                    Qt::FDiagPattern, Qt::BDiagPattern,
                                                    Qt::CrossPattern, Qt::DiagCrossPattern};
      const int hatch = Word(3);
      return QBrush(color, (hatch >= 0 && hatch < 6) ? kHatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(color);
  }

  FontSpec Font() const {
    FontSpec spec;
    // Weights of 600 and above are bold. Word 5 holds the italic and underline bytes, and word 6's
    // low byte is strike-out. The face name starts 18 bytes into the parameters and ends at the
    // first zero byte or at the record's end.
    spec.height = Word(0);
    spec.font.setWeight(Word(4) >= 600 ? QFont::Bold : QFont::Normal);
    spec.font.setItalic((Word(5) & 0xff) != 0);
    spec.font.setUnderline(((Word(5) >> 8) & 0xff) != 0);
    spec.font.setStrikeOut((Word(6) & 0xff) != 0);
    const qsizetype name_at = record_ + 18;
    const QByteArray name = wmf_.mid(name_at, std::max<qsizetype>(0, record_end_ - name_at));
    const qsizetype end = name.indexOf('\0');
    const QString family = QString::fromLatin1(end >= 0 ? name.left(end) : name);
    if (!family.isEmpty()) spec.font.setFamily(family);
    return spec;
  }

  void Select(quint16 index) {
    // An out-of-range index is ignored. A monostate slot (freed, palette, region or pattern brush)
    // leaves the state unchanged.
    if (index >= objects_.size()) return;
    const GdiObject& object = objects_[index].second;
    if (const auto* pen = std::get_if<QPen>(&object)) state_.pen = *pen;
    if (const auto* brush = std::get_if<QBrush>(&object)) state_.brush = *brush;
    if (const auto* font = std::get_if<FontSpec>(&object)) state_.font = *font;
  }

  const QByteArray& wmf_;
  QPainter painter_;
  QSize target_size_;
  DcState state_;
  std::vector<DcState> saved_;
  std::vector<std::pair<bool, GdiObject>> objects_;  // (slot in use, object)
  qsizetype record_ = 0;
  qsizetype record_end_ = 0;
};

}  // namespace

bool PlayWmf(const QByteArray& wmf, const QRect& bounds, QImage& target) {
  // Type 1 or 2 and a 9-word header are required. A true result only means playback ran, even if
  // it stopped early at a cut or undersized record.
  if (wmf.size() < kHeaderBytes) return false;
  const quint16 type = qFromLittleEndian<quint16>(wmf.constData());
  const quint16 header_words = qFromLittleEndian<quint16>(wmf.constData() + 2);
  if ((type != 1 && type != 2) || header_words != 9) return false;
  Player(wmf, bounds, target).Play();
  return true;
}

}  // namespace scrapwell
