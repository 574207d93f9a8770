#pragma once

#include <cstdlib>
#include <memory>

namespace scrapwell {

// An xcb reply or event, which xcb hands over for the caller to free().
struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

}  // namespace scrapwell
