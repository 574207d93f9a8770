#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace scrapwell {

// The hidden picture holder through which bitmap and metafile clips are
// made and read. A bitmap keeps the exact file it was loaded from, a
// metafile its original EMF or WMF bytes, so storing and copying give back
// what came in; the rendered image is for showing, sizes and JPEG export.
class ImageCache {
 public:
  enum class Kind { kEmpty, kBitmap, kMetafile };

  Kind kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == Kind::kEmpty; }

  // A complete bitmap file ("BM"). On failure the holder is left empty.
  bool LoadBitmap(const QByteArray& bmp);
  // An enhanced metafile or a placeable Windows metafile. On failure the
  // holder is left empty.
  bool LoadMetafile(const QByteArray& metafile);
  // A payload by its clip type ("Bitmap" or "Metafile", compared trimmed).
  bool LoadPayload(const QByteArray& payload, const QString& type);
  // A picture from elsewhere (the clipboard, a screen capture).
  void SetBitmap(const QImage& image);
  void Clear();

  // Width and height in pixels; 0 when empty.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // "Image " + width + " x " + height.
  QString Name() const;
  const QImage& image() const { return image_; }

  // A complete bitmap file of the picture (a metafile is rendered).
  QByteArray SaveBitmap() const;
  // The metafile's original bytes; empty when the holder has a bitmap.
  QByteArray SaveMetafile() const { return kind_ == Kind::kMetafile ? bytes_ : QByteArray(); }
  // The payload for the picture's own kind.
  QByteArray Payload() const { return kind_ == Kind::kMetafile ? bytes_ : SaveBitmap(); }
  bool SaveJpeg(const QString& path, int quality = 90) const;

 private:
  Kind kind_ = Kind::kEmpty;
  QByteArray bytes_;
  QImage image_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace scrapwell
