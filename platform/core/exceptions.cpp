#include "platform/core/exceptions.h"

#include <cerrno>
#include <cstring>

void RaiseLastOSError(const std::string& what) {
  int code = errno;
  throw EInOutError(what + ": " + std::strerror(code), code);
}
