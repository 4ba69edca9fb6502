/*
 * Turns errno values into raised EInOutError, and builds file failure messages that name the file
 * by its ShownPath form.
 */
#include "platform/core/exceptions.h"

#include <cerrno>
#include <cstring>

#include "platform/core/paths.h"

void RaiseLastOSError(const std::string& what) {
  int code = errno;
  throw EInOutError(what + ": " + std::strerror(code), code);
}

std::string FileFailureText(const std::string& what, const std::string& path, int code) {
  return what + " \"" + ShownPath(path) + "\": " + std::strerror(code);
}
