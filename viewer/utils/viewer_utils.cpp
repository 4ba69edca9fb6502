#include "viewer/utils/viewer_utils.h"

#include <cmath>
#include <climits>

#include "engine/base/engine_utils.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

std::string urlToPath(const std::string& name) {
  if (name.find('/') == std::string::npos) return name;
  std::string s = LowerCase(name);
  size_t p = s.find("file:///");
  if (p != std::string::npos) {
    s.erase(p, 8);
  } else if ((p = s.find("file://")) != std::string::npos) {
    s.erase(p, 7);
  }
  replaceChar('|', ':', s);
  replaceChar('/', '\\', s);
  return s;
}

char hexDigitValue(char high, char low) {
  return static_cast<char>(16 * HexValue(high) + HexValue(low));
}

std::string normalizeLinkName(const std::string& name, bool keepCase) {
  std::string s = trimBlanks(name);
  if (!keepCase) s = LowerCase(s);
  s = urlToPath(s);
  // One pass from left to right: a decoded "%" is not decoded again, and a
  // "%" without two hexadecimal digits after it is kept, so the scan always
  // ends.
  if (!s.empty() && s[0] == '%') s.erase(0, s.size() >= 3 ? 3 : s.size());
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && IsHexDigit(s[i + 1]) && IsHexDigit(s[i + 2])) {
      out += hexDigitValue(s[i + 1], s[i + 2]);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

void replaceChar(char c, char r, std::string& text) {
  for (char& ch : text)
    if (ch == c) ch = r;
}

std::string trimBlanks(const std::string& text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

std::string urlDirectory(const std::string& name) {
  std::string s = urlToPath(TrimBlanks(name));
  size_t p = s.find_last_of("\\/");
  return p == std::string::npos ? "" : s.substr(0, p + 1);
}

std::string stripLastDir(const std::string& dir) {
  if (dir.size() < 2) return "";
  size_t p = dir.find_last_of("\\/", dir.size() - 2);
  return p == std::string::npos ? "" : dir.substr(0, p + 1);
}

std::string tempDirectory() {
  // TMPDIR, then TMP, then TEMP; a value that names no directory is passed
  // over for the system's own.
  std::string dir = StoredPath(TempDirectory());
  ajustaDir(dir);
  return dir;
}

int floatToText(long double x) {
  if (std::isnan(x)) return 0;
  long double r = std::round(x);
  if (r >= static_cast<long double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<long double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

void ajustaDir(std::string& dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
}

std::string extraeNombre(const std::string& name) {
  std::string s = name;
  replaceChar('/', '\\', s);
  return ExtractFileName(s);
}

void borrafile(const std::string& file_name) {
  (void)DeleteFile(NativePath(file_name));
}
