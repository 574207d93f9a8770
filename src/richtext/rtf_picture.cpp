#include "richtext/rtf_picture.h"

#include <QImage>
#include <QTextFormat>

namespace scrapwell {
namespace {

constexpr qsizetype kHexLineBytes = 64;  // 128 hex digits a line, as word processors write

QByteArray KindWord(const RtfPicture& picture) {
  const QByteArray param = QByteArray::number(picture.kind_param);
  switch (picture.kind) {
    case RtfPictureKind::kPng:
      return "\\pngblip";
    case RtfPictureKind::kJpeg:
      return "\\jpegblip";
    case RtfPictureKind::kEmf:
      return "\\emfblip";
    case RtfPictureKind::kWmf:
      return "\\wmetafile" + param;
    case RtfPictureKind::kDib:
      return "\\dibitmap" + param;
    case RtfPictureKind::kDdb:
      return "\\wbitmap" + param + "\\wbmbitspixel" +
             QByteArray::number(picture.ddb_bits_per_pixel) + "\\wbmplanes" +
             QByteArray::number(picture.ddb_planes) + "\\wbmwidthbytes" +
             QByteArray::number(picture.ddb_width_bytes);
  }
  return QByteArray();
}

// A document keeps its resources by name alone, whatever their type: the
// picture goes under a name of its own, made from its image's.
QUrl PictureName(const QUrl& image_name) {
  return QUrl(QStringLiteral("rtf-blip:") + image_name.path());
}

}  // namespace

QUrl AddPictureResource(QTextDocument& document, const RtfPicture& picture, const QImage& image) {
  // Names are made fresh per document: a document that is read into again
  // (undo of a reformat) still has the resources of its earlier content.
  for (int number = 1;; ++number) {
    const QUrl name(QStringLiteral("rtf-picture:%1").arg(number));
    if (document.resource(kRtfPictureResource, PictureName(name)).isValid()) continue;
    document.addResource(kRtfPictureResource, PictureName(name), QVariant::fromValue(picture));
    document.addResource(QTextDocument::ImageResource, name, image);
    return name;
  }
}

std::optional<RtfPicture> PictureOfImage(const QTextDocument& document,
                                         const QTextImageFormat& image) {
  const QVariant kept = document.resource(kRtfPictureResource, PictureName(QUrl(image.name())));
  if (!kept.canConvert<RtfPicture>()) return std::nullopt;
  return kept.value<RtfPicture>();
}

QByteArray RtfPictureGroup(const RtfPicture& picture) {
  QByteArray out = "{\\pict" + KindWord(picture);
  out +=
      "\\picw" + QByteArray::number(picture.width) + "\\pich" + QByteArray::number(picture.height);
  if (picture.goal_width > 0) out += "\\picwgoal" + QByteArray::number(picture.goal_width);
  if (picture.goal_height > 0) out += "\\pichgoal" + QByteArray::number(picture.goal_height);
  if (picture.scale_x != 100) out += "\\picscalex" + QByteArray::number(picture.scale_x);
  if (picture.scale_y != 100) out += "\\picscaley" + QByteArray::number(picture.scale_y);
  out.reserve(out.size() + picture.data.size() * 2 + picture.data.size() / kHexLineBytes * 2 + 8);
  for (qsizetype at = 0; at < picture.data.size(); at += kHexLineBytes) {
    out += "\r\n";
    out += picture.data.mid(at, kHexLineBytes).toHex();
  }
  out += '}';
  return out;
}

}  // namespace scrapwell
