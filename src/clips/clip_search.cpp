#include "clips/clip_search.h"

#include <algorithm>

#include "richtext/text_payload.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/search_index.h"
#include "store/search_index_file.h"

namespace scrapwell {
namespace {

// Whether the stored text of `clip_id` holds `wanted` (in IndexedTextForm);
// unreadable content holds nothing.
bool PayloadHolds(ClipStore& store, qint64 clip_id, const QString& wanted) {
  try {
    return IndexedTextForm(PayloadPlainText(store.LoadClipPayload(clip_id))).contains(wanted);
  } catch (const StoreError&) {
    return false;
  }
}

// The index answers a text of three characters or more from its trigrams,
// and reads every indexed text for a shorter one; the few clips too long
// for it are read here. nullopt when the index could not be read.
std::optional<std::vector<qint64>> AskIndex(ClipStore& store, const SearchRequest& request) {
  std::optional<std::vector<qint64>> hits =
      request.text.toUcs4().size() >= 3
          ? SearchIndexedText(store, request.text, request.category_id)
          : ScanIndexedText(store, request.text, request.category_id);
  const std::optional<std::vector<qint64>> long_texts = LongTextClips(store, request.category_id);
  if (!hits || !long_texts) return std::nullopt;
  const QString wanted = IndexedTextForm(request.text);
  bool added = false;
  for (qint64 clip_id : *long_texts) {
    if (!PayloadHolds(store, clip_id, wanted)) continue;
    hits->push_back(clip_id);
    added = true;
  }
  if (added) std::sort(hits->begin(), hits->end());
  return hits;
}

std::vector<qint64> ScanPayloads(ClipStore& store, const SearchRequest& request,
                                 const std::function<void(qint64)>& progress) {
  const std::optional<std::vector<ClipToScan>> clips = ClipsToScan(store, request.category_id);
  if (!clips) return {};
  const QString wanted = IndexedTextForm(request.text);
  std::vector<qint64> hits;
  qint64 looked_at = 0;
  for (const ClipToScan& clip : *clips) {
    ++looked_at;
    if (IsPictureClipType(clip.type)) continue;
    if (progress) progress(looked_at);
    if (PayloadHolds(store, clip.clip_id, wanted)) hits.push_back(clip.clip_id);
  }
  return hits;
}

}  // namespace

SearchOutcome SearchClips(ClipStore& store, const SearchRequest& request,
                          const std::function<void(qint64)>& progress) {
  SearchOutcome outcome;
  if (request.field != SearchField::kText) {
    outcome.clip_ids = ClipsWithFieldLike(store, request.field, request.text, request.category_id)
                           .value_or(std::vector<qint64>{});
    return outcome;
  }
  if (request.text.isEmpty()) return outcome;
  if (store.search_index_complete()) {
    if (std::optional<std::vector<qint64>> hits = AskIndex(store, request)) {
      outcome.clip_ids = std::move(*hits);
      return outcome;
    }
    // An index that cannot be read is filled anew; until then, the clips.
    store.set_search_index_complete(false);
  }
  outcome.scanned = true;
  outcome.clip_ids = ScanPayloads(store, request, progress);
  return outcome;
}

}  // namespace scrapwell
