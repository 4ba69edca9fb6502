// THtmlTokenizer: the lowest layer of the HTML parser. It reads characters
// from one source (a file, a memory buffer, a string list or a memory
// stream), folds line ends, skips comments, answers include comments
// through OnInclude (the host's Include), decodes character entities and
// delivers one symbol at a time with the tag's attributes already parsed.
// One tokenizer serves one parse; nothing is shared between parses.
//
// Every loop stops at the end marker, so no input runs the reader past its
// source or keeps it reading forever; names, values, entities and text are
// kept to fixed lengths.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/markup/attributes.h"
#include "engine/markup/symbols.h"
#include "platform/core/exceptions.h"
#include "platform/core/string_list.h"
#include "platform/core/windows1252.h"

class TFileStream;
class TMemoryStream;

FV_DECLARE_EXCEPTION(EParseError, Exception);

// The host's include handler: for "<!--#command name=value ... -->" it gets
// the command and the parameters (NAME="value" lines; the handler keeps or
// drops the list) and may return text that is read in place of the comment.
using TIncludeType = std::function<void(TObject* sender, const std::string& command,
                                        std::unique_ptr<TStringList> params,
                                        std::string& buffer)>;
// The host's META and BGSOUND hooks (the viewer program installs them).
using TTagTextHook = std::function<void(const std::string& text)>;

// Sets a tokenizer flag for the length of a scope, however it ends, and
// restores what it was.
class FlagSaver {
 public:
  FlagSaver(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagSaver() { flag_ = saved_; }
  FlagSaver(const FlagSaver&) = delete;
  FlagSaver& operator=(const FlagSaver&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

class THtmlTokenizer {
 public:
  static constexpr char EofChar = 0x1A;
  static constexpr size_t MaxNameLength = 150;     // tag names, META/BGSOUND text
  static constexpr size_t MaxTextWord = 100;       // one text symbol
  static constexpr size_t MaxValueLength = 32000;  // one attribute value

  enum class SourceKind : uint8_t { File = 0, Buffer = 1, Strings = 2, Stream = 3, Include = 4 };

  THtmlTokenizer();
  ~THtmlTokenizer();
  THtmlTokenizer(const THtmlTokenizer&) = delete;
  THtmlTokenizer& operator=(const THtmlTokenizer&) = delete;

  // Each start resets the state, reads the first character; NextSymbol then
  // reads the first symbol. The sources must outlive the parse. A source
  // whose start declares UTF-8 (DeclaresUtf8) is decoded as it is read:
  // each character Windows-1252 holds becomes its byte, any other one "?";
  // other sources are read byte for byte.
  void StartFile(const std::string& file_name);
  void StartBuffer(const char* buffer, size_t size);
  void StartStrings(const TStringList* strings);
  void StartStream(TMemoryStream* stream);

  // Reading.
  void NextCh();
  void SkipBlanks();
  void NextSymbol();
  bool ReadAttribute(AttrCode& code, std::string& name, std::string& value, int& int_value);
  // Reads the text of an element whose content is no markup (SCRIPT,
  // STYLE; its start tag already read) up to and including its end tag,
  // EndName ("</script") in any case with blanks allowed before the ">".
  // "<" and "<!--" in it open neither tags nor comments. With Out the text
  // is kept there, line ends as CR LF, up to Limit bytes (the rest is read
  // and dropped). The current symbol stays as it was.
  void ReadRawText(const std::string& end_name, std::string* out, size_t limit);

  // Current state.
  Symbol Sy() const { return sy_; }
  const std::string& SymText() const { return sym_text_; }
  int HeadingLevel() const { return heading_level_; }
  // The ID of the last symbol when it is a start tag that has one: any
  // element may be named by it, as A NAME names its place.
  const std::string& TagId() const { return tag_id_; }
  TAttributeList& Attributes() { return *attributes_; }
  char Ch() const { return ch_; }     // raw character, case kept
  bool AtEnd() const { return ch_ == EofChar; }
  bool Utf8() const { return utf8_; }

  // Flags the builder sets.
  bool NoComment = false;     // "<" never opens a comment (SCRIPT text)
  bool Preformatted = false;  // text keeps its blanks and line ends
  bool EmptyItem = false;     // cleared by the next item that has content

  // Host connections.
  TIncludeType OnInclude;
  TObject* Sender = nullptr;
  TTagTextHook OnMeta;
  TTagTextHook OnBgSound;

 private:
  char ReadChar();
  // The next character of the page: a byte, or one decoded from UTF-8.
  char ReadDecoded();
  char RawNext();
  // Reads up to size bytes of the file into its block; false at its end.
  bool FillFileBlock(size_t size);
  char ReadFileChar();
  char ReadStringsChar();
  char ReadStreamChar();
  void GetCh();
  void SetCh(char c);
  void PushBack(char c);
  void Reset(SourceKind kind);
  void SkipCommentBody();
  void SkipDeclaration();
  void ReadIncludeComment();
  bool ReadTag();
  bool ReadEntity();
  bool ReadText();
  std::string DecodeEntity();
  void ReadTagHookText(Symbol sym);

  SourceKind kind_ = SourceKind::Buffer;
  SourceKind saved_kind_ = SourceKind::Buffer;
  // File source: a read-ahead block of the open file.
  std::unique_ptr<TFileStream> file_;
  std::string file_block_;
  size_t file_pos_ = 0;
  bool file_done_ = false;
  // Memory buffer.
  const char* buf_ = nullptr;
  const char* buf_end_ = nullptr;
  // String list.
  const TStringList* strings_ = nullptr;
  int line_index_ = 0;
  std::string line_;
  size_t line_pos_ = 0;
  bool lines_done_ = false;
  // Memory stream, read in 250-byte chunks.
  TMemoryStream* stream_ = nullptr;
  std::string chunk_;
  size_t chunk_pos_ = 0;
  // Include text, owned here once the handler has returned it.
  std::string include_;
  size_t include_pos_ = 0;

  // UTF-8 decoding: on for the page, and the characters the last byte
  // read gave that are still to be taken.
  bool utf8_ = false;
  TUtf8ToAnsi decoder_;
  char decoded_[2] = {};
  int decoded_count_ = 0, decoded_pos_ = 0;

  char ch_ = EofChar;
  char lch_ = EofChar;
  // Characters put back, read before the source (last in, first out).
  char pushed_[4] = {};
  int pushed_count_ = 0;
  // A raw character read ahead while folding a line end.
  char raw_pending_ = 0;
  bool has_raw_pending_ = false;
  bool comment_open_ = false;

  Symbol sy_;
  std::string sym_text_;
  int heading_level_ = 0;
  std::string tag_id_;
  std::unique_ptr<TAttributeList> attributes_;
};
