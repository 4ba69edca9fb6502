// The parse entry points: HTML from a file, a memory buffer, a string list
// or a memory stream into a document (TSectionList); plain text from a
// file or a string list; and the test whether a document is a frameset
// document. One THtmlParser serves one parse: it owns the tokenizer and the
// builder for that parse and keeps the title, base URL and base target it
// found, also when the parse ends with an exception.
//
// Failures: EParseError "Open Comment at End of HTML File" and I/O errors
// leave the HTML entry points after the sections built so far (the last
// current section included) have joined the document; a file that cannot
// be opened raises the file layer's exception. Plain text knows no
// comments, so it never raises EParseError.
#pragma once

#include <cstddef>
#include <string>

#include "engine/engine_events.h"
#include "engine/html_tokenizer.h"

class TSectionList;
class TStringList;
class TMemoryStream;

// Where a document comes from (for the frameset test).
struct THtmlSource {
  THtmlTokenizer::SourceKind Kind = THtmlTokenizer::SourceKind::Buffer;
  std::string FileName;
  const char* Buffer = nullptr;
  size_t Size = 0;
  const TStringList* Strings = nullptr;
  TMemoryStream* Stream = nullptr;
};

class THtmlParser {
 public:
  void ParseFile(TSectionList* master, TStringList* anchors, const std::string& file_name,
                 const TSoundType& on_sound, const TIncludeType& on_include);
  void ParseBuffer(TSectionList* master, TStringList* anchors, const char* buffer, size_t size,
                   const TIncludeType& on_include);
  void ParseStrings(TSectionList* master, TStringList* anchors, const TStringList& strings,
                    const TIncludeType& on_include);
  void ParseStream(TSectionList* master, TStringList* anchors, TMemoryStream& stream,
                   const TIncludeType& on_include);
  void ParseTextFile(TSectionList* master, TStringList* anchors, const std::string& file_name);
  void ParseTextStrings(TSectionList* master, TStringList* anchors, const TStringList& strings);

  // Whether the document's first structural tag is FRAMESET (TITLE, BASE,
  // META, SCRIPT and the like may come first). I/O errors of a file pass
  // to the caller; for the other sources any failure gives false.
  bool IsFramesetDocument(const THtmlSource& source, TObject* viewer,
                          const TIncludeType& on_include);

  // Results of the last parse.
  std::string Title;
  std::string Base;
  std::string BaseTarget;

  // The host's META and BGSOUND hooks (the viewer program's).
  TTagTextHook OnMeta;
  TTagTextHook OnBgSound;

 private:
  template <class Start>
  void ParseHtml(TSectionList* master, TStringList* anchors, const TIncludeType& on_include,
                 const TSoundType& on_sound, Start start);
  void ParseText(TSectionList* master, TStringList* anchors, const std::string& text);
  void Reset();
};
