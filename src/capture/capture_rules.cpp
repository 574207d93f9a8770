/*
 * Builds the verdict for no rules: default category, other fields unchanged.
 */
#include "capture/capture_rules.h"

namespace scrapwell {

RuleVerdict DefaultCategoryVerdict(qint64 default_cat_id) {
  RuleVerdict verdict;
  verdict.category_id = default_cat_id;
  return verdict;
}

}  // namespace scrapwell
