#pragma once

#include <QString>
#include <memory>

#include "picture/image_cache.h"
#include "richtext/edit_cache.h"
#include "store/category_model.h"
#include "store/clip_store.h"
#include "store/settings.h"

namespace scrapwell {

// The open clip database and what lives as long as it: the settings read from
// it, the category state, and the hidden buffers through which text and
// picture payloads are made. The program entry owns one for the whole run
// and lends it to the parts by reference.
struct ClipSession {
  // Folder of the clip store and the program's other files, chosen at start.
  QString data_folder;
  // Null before start-up has opened the store and after the close.
  std::unique_ptr<ClipStore> store;
  Settings settings;
  CategoryState categories;
  EditCache edit_cache;
  ImageCache image_cache;
};

}  // namespace scrapwell
