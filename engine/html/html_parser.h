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

#include "engine/markup/engine_events.h"
#include "engine/markup/html_tokenizer.h"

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

// One FRAMESET level as the frameset parser fills it: the frame classes
// implement it (the top level of a document and every nested level).
class TFramesetLevel {
 public:
  virtual ~TFramesetLevel() = default;
  // The attributes of this level's FRAMESET tag (ROWS, COLS, BORDER...).
  virtual void SetAttributes(const TAttributeList& attributes) = 0;
  // A nested FRAMESET: a new child level, which stays this level's.
  virtual TFramesetLevel* AddSubFrameSet() = 0;
  // A FRAME tag with its attributes and the document's BASE HREF so far.
  virtual void AddFrame(const TAttributeList& attributes, const std::string& base) = 0;
  // The level's FRAMESET ended (or the source did): the child list is
  // completed and the document's BASE HREF and BASE TARGET taken.
  virtual void CompleteChildren(const std::string& base, const std::string& base_target) = 0;
};

class THtmlParser {
 public:
  // FRAMESET levels nest at most this deep in one document; deeper
  // FRAMESET tags are read as if they were absent (with their end tags).
  static constexpr int MaxFramesetNesting = 16;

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

  // Reads a frameset document into Top: TITLE, BASE, the first FRAMESET
  // with its nested levels and frames; NOFRAMES content is skipped and
  // the scan stops at the first body tag. True when a FRAMESET was found.
  // A file's open and read errors pass to the caller; for the other
  // sources a failure ends the scan quietly with what was reached.
  bool ParseFramesetDocument(TFramesetLevel& top, const THtmlSource& source, TObject* viewer,
                             const TIncludeType& on_include, const TSoundType& on_sound);

  // Results of the last parse.
  std::string Title;
  std::string Base;
  std::string BaseTarget;

  // The host's META and BGSOUND hooks (the viewer program's); a frameset
  // document passes its META tags too.
  TTagTextHook OnMeta;
  TTagTextHook OnBgSound;
  // A frameset document's SCRIPT text goes here (to the frame viewer's
  // host, Sender the frame set being filled); without it the text is read
  // and dropped.
  TScriptEvent OnFramesetScript;

 private:
  template <class Start>
  void ParseHtml(TSectionList* master, TStringList* anchors, const TIncludeType& on_include,
                 const TSoundType& on_sound, Start start);
  void ParseText(TSectionList* master, TStringList* anchors, const std::string& text);
  void Reset();
  void FillFrameset(THtmlTokenizer& t, TFramesetLevel& level, int depth);
  void SkipElement(THtmlTokenizer& t, Symbol end_symbol);
};
