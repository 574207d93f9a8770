/*
 * Loads one picture into the holder from a bitmap file, a metafile or an in-memory image, and
 * writes it back out. Every loader calls Clear first, so a failed load leaves the holder empty.
 * bytes_ keeps the payload the picture came from, while image_ holds the decoded or rendered
 * picture used for sizes and JPEG export.
 */
#include "picture/image_cache.h"

#include "picture/bmp_file.h"
#include "picture/jpeg_writer.h"
#include "picture/metafile.h"

namespace scrapwell {

bool ImageCache::LoadBitmap(const QByteArray& bmp) {
  Clear();
  QImage image = DecodeBmp(bmp);
  if (image.isNull()) return false;
  kind_ = Kind::kBitmap;
  bytes_ = bmp;
  width_ = image.width();
  height_ = image.height();
  image_ = std::move(image);
  return true;
}

bool ImageCache::LoadMetafile(const QByteArray& metafile) {
  Clear();
  const QSize size = MetafilePixelSize(metafile);
  if (size.isEmpty()) return false;
  QImage image = RenderMetafile(metafile);
  if (image.isNull()) return false;
  kind_ = Kind::kMetafile;
  bytes_ = metafile;
  // The size comes from the header, not from the rendered image, which RenderMetafile scales down
  // to fit 4096 per side; an 8192 x 4096 metafile reports 8192 x 4096, but image_ is 4096 x 2048.
  width_ = size.width();
  height_ = size.height();
  image_ = std::move(image);
  return true;
}

bool ImageCache::LoadPayload(const QByteArray& payload, const QString& type) {
  const QString trimmed = type.trimmed();
  if (trimmed == QLatin1String("Bitmap")) return LoadBitmap(payload);
  if (trimmed == QLatin1String("Metafile")) return LoadMetafile(payload);
  // Any type other than the two exact trimmed words clears the holder and fails.
  Clear();
  return false;
}

void ImageCache::SetBitmap(const QImage& image) {
  Clear();
  if (image.isNull()) return;
  kind_ = Kind::kBitmap;
  image_ = image;
  width_ = image.width();
  height_ = image.height();
  bytes_ = EncodeBmp(image);
}

void ImageCache::Clear() {
  kind_ = Kind::kEmpty;
  bytes_.clear();
  image_ = QImage();
  width_ = height_ = 0;
}

QString ImageCache::Name() const {
  return QStringLiteral("Image %1 x %2").arg(width_).arg(height_);
}

QByteArray ImageCache::SaveBitmap() const {
  // A loaded bitmap returns its original file bytes unchanged. A set image or a metafile is
  // encoded from image_, which for a metafile is the rendered and possibly scaled-down picture.
  if (kind_ == Kind::kBitmap) return bytes_;
  return EncodeBmp(image_);
}

bool ImageCache::SaveJpeg(const QString& path, int quality) const {
  return !image_.isNull() && scrapwell::SaveJpeg(image_, path, quality);
}

}  // namespace scrapwell
