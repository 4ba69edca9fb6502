// The exception base every component raises through, and the stream and
// file errors shared by all subsystems. Components never return error codes:
// they raise one of these, and the forms catch them where a user action ends.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  // The class name, for developer tools that print "EClass: message".
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
};

// Declares an exception class that only carries its message.
#define FV_DECLARE_EXCEPTION(Name, Base)                          \
  class Name : public Base {                                      \
   public:                                                        \
    using Base::Base;                                             \
    const char* ClassName() const override { return #Name; }      \
  }

FV_DECLARE_EXCEPTION(EStreamError, Exception);
FV_DECLARE_EXCEPTION(EFOpenError, EStreamError);
FV_DECLARE_EXCEPTION(EFCreateError, EStreamError);
FV_DECLARE_EXCEPTION(EReadError, EStreamError);
FV_DECLARE_EXCEPTION(EWriteError, EStreamError);
FV_DECLARE_EXCEPTION(EResNotFound, Exception);
FV_DECLARE_EXCEPTION(EListError, Exception);
FV_DECLARE_EXCEPTION(EConvertError, Exception);

// An operating-system I/O failure; ErrorCode is the errno value.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int error_code)
      : Exception(std::move(message)), error_code_(error_code) {}
  const char* ClassName() const override { return "EInOutError"; }
  int ErrorCode() const { return error_code_; }

 private:
  int error_code_;
};

// Raises EInOutError for the current errno, naming what failed.
[[noreturn]] void RaiseLastOSError(const std::string& what);

// The message of a file that could not be made or written: what failed,
// the file as the user knows it (its Linux path, never the stored form)
// and the system's reason, as in
// Cannot write file "/books/guide.htz": No space left on device
std::string FileFailureText(const std::string& what, const std::string& path, int code);
