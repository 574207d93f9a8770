#include "mainwindow/commands/clip_entry_commands.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTextDocument>

#include "clips/busy_cursor.h"
#include "clips/capture_state.h"
#include "clips/clip_commands.h"
#include "clips/clip_merge.h"
#include "clips/clip_session.h"
#include "mainwindow/common/clip_selection.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/viewer/clip_document_loader.h"
#include "mainwindow/viewer/clip_editor.h"
#include "picture/image_cache.h"
#include "picture/jpeg_writer.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_writer.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// Clips made here carry this program as the window they came from.
constexpr char kOwnWindow[] = "Scrapwell";
constexpr char kNewEntryText[] = "Edit this item. Press the Save button above to save it.";
constexpr char kMergedClipName[] = "Merged Clip";
constexpr int kJpegQuality = 90;

const QStringList kPictureFilters = {"Bitmap (*.bmp)", "JPEG (*.jpg)", "All Files (*)"};
const QStringList kTextFilters = {"Rich Text Files (*.rtf)", "Text Files (*.txt)", "All Files (*)"};

// The chosen name's extension decides the format, in any letter case.
bool HasExtension(const QString& name, const char* extension) {
  return QFileInfo(name).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

// Text files hold the text and one closing line break, in UTF-8 (which
// every editor reads; an 8-bit code page would lose what it lacks).
QByteArray TextFileBytes(const QString& text) { return (text + QLatin1String("\r\n")).toUtf8(); }

// JPEG has no transparency: what is see-through shows as the white of a
// page, not as the black its colour values may hold.
QImage OnWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image;
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  return flat;
}

}  // namespace

ClipEntryCommands::ClipEntryCommands(ClipEntryCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  using C = Command;
  const CommandSet& commands = s_.commands;
  commands.OnTriggered({C::mnuNew, C::tbNew}, this, [this] { mnuNewClick(); });
  commands.OnTriggered({C::SaveAs1, C::tbSaveAs, C::popSaveAs}, this, [this] { SaveAs1Click(); });
  commands.OnTriggered({C::mnuCopy, C::tbCopy}, this, [this] { mnuCopyClick(); });
  commands.OnTriggered(C::mnuCut, this, [this] { mnuCutClick(); });
  commands.OnTriggered({C::MergeToNewClip1, C::popMergeToClip}, this,
                       [this] { ToNewClip1Click(); });
  commands.OnTriggered({C::MergeToFile1, C::popMergeToFile}, this, [this] { ToFile1Click(); });
  // While the editor has the focus, Copy and Cut follow its selection; once
  // it is left they act on the selected clip again, and an empty selection
  // in the editor must not leave them off.
  connect(&s_.editor, &ClipEditor::FocusLeft, this, [this] { FollowSelection(); });
}

void ClipEntryCommands::FollowSelection() {
  if (s_.state.editor_has_focus) return;
  s_.commands.SetEnabled({Command::mnuCopy, Command::mnuCut}, s_.selection.SelectedRow() >= 0);
}

void ClipEntryCommands::mnuNewClick() {
  const std::optional<QString> title =
      s_.ask_text("Scrapwell", "Please enter a title for your new entry :", "Scrapwell Note");
  ClipStore* store = s_.session.store.get();
  if (!title || !store) return;
  // Edits of the clip shown so far are kept before another takes its place.
  s_.write_back_shown_clip();
  s_.deselect_all();
  s_.state.last_shown_row = -1;
  AddOwnTextClip(*title, QString::fromLatin1(kNewEntryText), 0);
  s_.show_editor();
  s_.editor.selectAll();
}

void ClipEntryCommands::SaveAs1Click() {
  const ShownClip shown = s_.shown_clip();
  if (shown.view == ShownClip::View::kComments || shown.view == ShownClip::View::kWeb) return;
  const bool picture = shown.view == ShownClip::View::kPicture;
  const QString name = s_.pick_save_file("Save As", picture ? kPictureFilters : kTextFilters);
  if (name.isEmpty()) return;
  BusyCursor busy;
  if (picture) {
    SavePicture(name, shown);
  } else {
    SaveEditorText(name, shown);
  }
}

void ClipEntryCommands::SavePicture(const QString& name, const ShownClip& shown) {
  ClipStore* store = s_.session.store.get();
  const qint64 clip_id = shown.clip_id;
  // The stored picture, not the view's copy: a bitmap is saved byte for
  // byte and a metafile keeps its drawing commands.
  ImageCache picture;
  if (!store || clip_id == 0 || !picture.LoadPayload(store->LoadClipPayload(clip_id), shown.type)) {
    s_.show_error("Cannot save " + name + ": the picture of this clip cannot be read.");
    return;
  }
  if (HasExtension(name, "jpg")) {
    // A metafile is drawn into a bitmap first (the holder keeps it drawn).
    const QByteArray jpeg = EncodeJpeg(OnWhite(picture.image()), kJpegQuality);
    if (jpeg.isEmpty()) {
      s_.show_error("Cannot save " + name + ": the picture cannot be made into a JPEG image.");
      return;
    }
    WriteFile(name, jpeg);
    return;
  }
  WriteFile(name, picture.Payload());
}

void ClipEntryCommands::SaveEditorText(const QString& name, const ShownClip& shown) {
  const QTextDocument* document = shown.text;
  // A long clip shows only its beginning; the file gets all of it.
  QTextDocument whole;
  ClipStore* store = s_.session.store.get();
  if (shown.in_part && store && shown.clip_id != 0) {
    ReadClipPayload(store->LoadClipPayload(shown.clip_id), whole);
    document = &whole;
  }
  if (HasExtension(name, "rtf")) {
    WriteFile(name, WriteRtf(*document));
  } else {
    WriteFile(name, TextFileBytes(DocumentPlainText(*document)));
  }
}

bool ClipEntryCommands::WriteFile(const QString& name, const QByteArray& bytes) {
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    s_.show_error("Cannot create file " + name);
    return false;
  }
  return true;
}

void ClipEntryCommands::mnuCopyClick() {
  if (s_.state.editor_has_focus) {
    s_.editor.copy();
    return;
  }
  const qint64 clip_id = s_.selection.SelectedClipId();
  if (clip_id != 0) s_.copy_clip(clip_id);
}

void ClipEntryCommands::mnuCutClick() {
  if (s_.state.editor_has_focus) {
    s_.editor.cut();
    return;
  }
  const qint64 clip_id = s_.selection.SelectedClipId();
  if (clip_id == 0) return;
  // Deleted only once it is on the clipboard: a cut that could not copy
  // would otherwise just throw the clip away.
  if (!s_.copy_clip(clip_id)) {
    s_.status("The clip could not be put on the clipboard, so it was not cut.");
    return;
  }
  s_.delete_selected();
}

void ClipEntryCommands::ToNewClip1Click() { Merge(/*to_file=*/false); }

void ClipEntryCommands::ToFile1Click() { Merge(/*to_file=*/true); }

std::optional<QString> ClipEntryCommands::MergedSelection() {
  ClipStore* store = s_.session.store.get();
  const std::vector<qint64> ids = s_.selection.SelectedClipIds();
  if (!store || ids.empty()) return std::nullopt;
  // The shown clip is merged as the user sees it.
  s_.write_back_shown_clip();
  BusyCursor busy;
  ClipTextMerger merger;
  for (qint64 clip_id : ids) {
    const QString type = ReadClipType(*store, clip_id);
    // A picture's payload is not even read.
    if (IsPictureClipType(type)) continue;
    merger.Add(type, store->LoadClipPayload(clip_id));
  }
  return merger.text();
}

void ClipEntryCommands::Merge(bool to_file) {
  if (s_.selection.SelectedClipIds().empty() || !s_.session.store) return;
  const Settings& settings = s_.session.settings;
  if (to_file) {
    const QString name = s_.pick_save_file("Merge to File", kTextFilters);
    if (name.isEmpty()) return;
    const std::optional<QString> merged = MergedSelection();
    if (!merged) return;
    BusyCursor busy;
    if (HasExtension(name, "rtf")) {
      EditCache cache;
      cache.SetFormattedText(*merged, settings.DefFont, settings.DefSize, Qt::black);
      WriteFile(name, cache.StreamOut());
    } else {
      WriteFile(name, TextFileBytes(*merged));
    }
    return;
  }
  const std::optional<QString> merged = MergedSelection();
  if (!merged) return;
  AddOwnTextClip(QString::fromLatin1(kMergedClipName), *merged, CharacterCount(*merged));
}

void ClipEntryCommands::AddOwnTextClip(const QString& name, const QString& text, qint64 size) {
  const Settings& settings = s_.session.settings;
  EditCache& cache = s_.session.edit_cache;
  cache.SetFormattedText(text, settings.DefFont, settings.DefSize, Qt::black);
  const NewClip clip{name,
                     size,
                     false,
                     QString(),
                     s_.selection.CurrentCategoryId(),
                     QString(),
                     QString::fromLatin1(kClipTypeText),
                     QString::fromLatin1(kOwnWindow)};
  const AddedClip added = AddClip(*s_.session.store, cache, s_.session.image_cache, clip,
                                  s_.capture_state.append_mode, {});
  // On top of the list and shown on the "Clip" tab.
  s_.show_new_clip(added.clip_id, added.inserted);
}

}  // namespace scrapwell
