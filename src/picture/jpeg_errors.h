#pragma once

// libjpeg's default error handler ends the process. Readers and writers here
// install this one instead: it jumps back to the caller's setjmp point, which
// destroys the codec and reports failure. Only plain C state may live in the
// frame that calls setjmp.

#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace scrapwell::jpeg {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] inline void ExitOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings of a damaged file are not for the user's terminal.
inline void IgnoreMessage(j_common_ptr) {}

// Sets `errors` up with the handlers above; the result goes into the codec's
// `err` field.
inline jpeg_error_mgr* InstallErrorManager(ErrorManager& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitOnError;
  errors.base.output_message = IgnoreMessage;
  return manager;
}

}  // namespace scrapwell::jpeg
