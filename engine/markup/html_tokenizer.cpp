#include "engine/markup/html_tokenizer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "engine/base/engine_utils.h"
#include "engine/markup/html_tables.h"
#include "platform/core/charset_declaration.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"

namespace {

const char* const kOpenComment = "Open Comment at End of HTML File";

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void AppendBounded(std::string& s, const std::string& more, size_t limit) {
  if (s.size() < limit) s.append(more, 0, limit - s.size());
}

// The number in a quoted value: a trailing "%" ignored, 0 when no number.
int NumberIn(std::string v) {
  if (!v.empty() && v.back() == '%') v.pop_back();
  return StrToIntDef(Trim(v), 0);
}

}  // namespace

THtmlTokenizer::THtmlTokenizer() : attributes_(std::make_unique<TAttributeList>()) {}
THtmlTokenizer::~THtmlTokenizer() = default;

// ---------------------------------------------------------------- sources

void THtmlTokenizer::Reset(SourceKind kind) {
  kind_ = kind;
  saved_kind_ = kind;
  utf8_ = false;
  decoder_ = TUtf8ToAnsi();
  decoded_count_ = decoded_pos_ = 0;
  pushed_count_ = 0;
  has_raw_pending_ = false;
  comment_open_ = false;
  NoComment = false;
  Preformatted = false;
  EmptyItem = false;
  include_.clear();
  include_pos_ = 0;
  sym_text_.clear();
  tag_id_.clear();
  heading_level_ = 0;
  attributes_->Clear();
  sy_ = TokenKind::EndOfSource;
}

void THtmlTokenizer::StartFile(const std::string& file_name) {
  file_ = std::make_unique<TFileStream>(file_name, fmOpenRead | fmShareDenyWrite);
  file_block_.clear();
  file_pos_ = 0;
  file_done_ = false;
  Reset(SourceKind::File);
  // The first block holds as much as the charset is looked for in.
  FillFileBlock(kCharsetScanBytes);
  utf8_ = DeclaresUtf8(file_block_);
  NextCh();
}

void THtmlTokenizer::StartBuffer(const char* buffer, size_t size) {
  buf_ = buffer;
  buf_end_ = buffer ? buffer + size : buffer;
  Reset(SourceKind::Buffer);
  utf8_ = buffer && DeclaresUtf8(std::string_view(buffer, std::min(size, kCharsetScanBytes)));
  NextCh();
}

void THtmlTokenizer::StartStrings(const TStringList* strings) {
  strings_ = strings;
  line_index_ = 0;
  line_.clear();
  line_pos_ = 0;
  lines_done_ = strings == nullptr;
  Reset(SourceKind::Strings);
  std::string head;
  for (int i = 0; strings && i < strings->Count() && head.size() < kCharsetScanBytes; ++i) {
    head.append(strings->Strings(i), 0, kCharsetScanBytes - head.size());
    head += '\r';
  }
  utf8_ = DeclaresUtf8(head);
  NextCh();
}

void THtmlTokenizer::StartStream(TMemoryStream* stream) {
  stream_ = stream;
  chunk_.clear();
  chunk_pos_ = 0;
  Reset(SourceKind::Stream);
  if (stream) {
    const int64_t at = stream->Position(), left = stream->Size() - at;
    if (left > 0)
      utf8_ = DeclaresUtf8(std::string_view(reinterpret_cast<const char*>(stream->Memory()) + at,
                                            std::min(static_cast<size_t>(left), kCharsetScanBytes)));
  }
  NextCh();
}

bool THtmlTokenizer::FillFileBlock(size_t size) {
  file_pos_ = 0;
  file_block_.clear();
  if (file_done_ || !file_) return false;
  file_block_.resize(size);
  ssize_t n;
  do {
    n = ::read(file_->Handle(), file_block_.data(), file_block_.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) RaiseLastOSError("Read " + file_->FileName());
  file_block_.resize(static_cast<size_t>(n));
  file_done_ = n == 0;
  return n > 0;
}

char THtmlTokenizer::ReadFileChar() {
  if (file_pos_ < file_block_.size()) return file_block_[file_pos_++];
  if (!FillFileBlock(4096)) return EofChar;
  return file_block_[file_pos_++];
}

char THtmlTokenizer::ReadStringsChar() {
  for (;;) {
    if (line_pos_ < line_.size()) return line_[line_pos_++];
    if (lines_done_ || line_index_ >= strings_->Count()) {
      lines_done_ = true;
      return EofChar;
    }
    line_ = strings_->Strings(line_index_++) + '\r';
    line_pos_ = 0;
  }
}

char THtmlTokenizer::ReadStreamChar() {
  if (chunk_pos_ < chunk_.size()) return chunk_[chunk_pos_++];
  chunk_.assign(250, '\0');
  int64_t n = stream_ ? stream_->Read(chunk_.data(), 250) : 0;
  if (n < 0) n = 0;
  chunk_.resize(static_cast<size_t>(n));
  if (n < 250) chunk_.push_back(EofChar);
  chunk_pos_ = 0;
  return chunk_[chunk_pos_++];
}

char THtmlTokenizer::ReadChar() {
  switch (kind_) {
    case SourceKind::File: return ReadFileChar();
    case SourceKind::Buffer: return buf_ < buf_end_ ? *buf_++ : EofChar;
    case SourceKind::Strings: return ReadStringsChar();
    case SourceKind::Stream: return ReadStreamChar();
    case SourceKind::Include:
      if (include_pos_ < include_.size()) return include_[include_pos_++];
      // The included text is used up: reading goes on in the saved source.
      kind_ = saved_kind_;
      include_.clear();
      include_pos_ = 0;
      return ReadChar();
  }
  return EofChar;
}

char THtmlTokenizer::ReadDecoded() {
  if (!utf8_) return ReadChar();
  // Every source ends in end markers, which are bytes below 0x80: a byte
  // that ends no character is always followed by one that does.
  while (decoded_pos_ == decoded_count_) {
    decoded_count_ = decoder_.Put(static_cast<unsigned char>(ReadChar()), decoded_);
    decoded_pos_ = 0;
  }
  return decoded_[decoded_pos_++];
}

char THtmlTokenizer::RawNext() {
  if (has_raw_pending_) {
    has_raw_pending_ = false;
    return raw_pending_;
  }
  return ReadDecoded();
}

// ------------------------------------------------------------- characters

void THtmlTokenizer::SetCh(char c) {
  ch_ = c;
  lch_ = UpCase(c);
}

void THtmlTokenizer::PushBack(char c) {
  // Never more than two characters are put back at once; the stack is a
  // little larger so that no input can overflow it.
  if (pushed_count_ < 4) pushed_[pushed_count_++] = c;
}

void THtmlTokenizer::GetCh() {
  char c;
  if (pushed_count_ > 0) {
    c = pushed_[--pushed_count_];
  } else {
    c = RawNext();
    if (c == '\n' || c == '\r') {
      // CR LF, LF CR, a lone CR and a lone LF each become one CR.
      char d = RawNext();
      bool pair = (c == '\n' && d == '\r') || (c == '\r' && d == '\n');
      if (!pair) {
        raw_pending_ = d;
        has_raw_pending_ = true;
      }
      c = '\r';
    } else if (c == '\t' && !Preformatted) {
      // Outside preformatted text a tab is one blank; preformatted text
      // keeps it for its reader, which sets it to its tab stop.
      c = ' ';
    }
  }
  SetCh(c);
  if (c == EofChar && comment_open_) throw EParseError(kOpenComment);
}

void THtmlTokenizer::SkipCommentBody() {
  // The comment ends at "--", more hyphens, blanks or line ends, then ">".
  for (;;) {
    while (ch_ != '-') GetCh();
    GetCh();
    if (ch_ == '-') {
      while (ch_ == '-') GetCh();
      while (ch_ == ' ' || ch_ == '\r') GetCh();
      if (ch_ == '>') return;
    }
  }
}

void THtmlTokenizer::SkipDeclaration() {
  while (ch_ != '>') GetCh();
}

void THtmlTokenizer::ReadIncludeComment() {
  // At "#": the command is the run of letters after it, case kept.
  GetCh();
  std::string command;
  while (IsUpperLetter(lch_)) {
    if (command.size() < MaxNameLength) command.push_back(ch_);
    GetCh();
  }
  auto params = std::make_unique<TStringList>();
  bool saved_no_comment = NoComment;
  NoComment = true;  // a "<" inside the comment opens nothing
  AttrCode code;
  std::string name, value;
  int int_value;
  try {
    while (ReadAttribute(code, name, value, int_value))
      params->Add(UpperCase(name) + "=\"" + value + "\"");
  } catch (...) {
    NoComment = saved_no_comment;
    throw;
  }
  NoComment = saved_no_comment;
  SkipCommentBody();
  std::string buffer;
  if (OnInclude) OnInclude(Sender, command, std::move(params), buffer);
  if (!buffer.empty()) {
    saved_kind_ = kind_;
    include_ = std::move(buffer);
    include_pos_ = 0;
    kind_ = SourceKind::Include;
  }
}

void THtmlTokenizer::NextCh() {
  GetCh();
  while (lch_ == '<' && !NoComment) {
    GetCh();
    if (ch_ != '!' && ch_ != '?') {
      PushBack(ch_);
      SetCh('<');
      return;
    }
    comment_open_ = true;
    if (ch_ == '?') {
      // A processing instruction ("<?xml version=...?>" before an XHTML
      // page) is no text: like a declaration it is read past up to its ">".
      SkipDeclaration();
      comment_open_ = false;
      GetCh();
      continue;
    }
    GetCh();
    if (ch_ == '-') {
      GetCh();
      if (ch_ == '-') {
        GetCh();
        if (ch_ == '#' && OnInclude && kind_ != SourceKind::Include)
          ReadIncludeComment();
        else
          SkipCommentBody();
      } else {
        SkipDeclaration();
      }
    } else {
      SkipDeclaration();
    }
    comment_open_ = false;
    GetCh();  // after ">"; comments in a row vanish together
  }
}

void THtmlTokenizer::SkipBlanks() {
  while (ch_ == ' ' || ch_ == '\t' || ch_ == '\r') NextCh();
}

// ---------------------------------------------------------------- symbols

std::string THtmlTokenizer::DecodeEntity() {
  NextCh();  // past "&"
  if (ch_ == '#') {
    NextCh();
    // Decimal ("&#8220;") or hexadecimal ("&#x201C;") digits, at most as
    // many as the largest character takes; a longer run stays as typed.
    std::string prefix = "&#";
    int base = 10;
    if (ch_ == 'x' || ch_ == 'X') {
      prefix.push_back(ch_);
      base = 16;
      NextCh();
    }
    const size_t most = base == 10 ? 7 : 6;
    std::string digits;
    while ((base == 10 ? IsDigit(ch_) : HexDigitValue(ch_) >= 0) && digits.size() <= most) {
      digits.push_back(ch_);
      NextCh();
    }
    if (digits.size() > most) return prefix + digits;
    bool semicolon = ch_ == ';';
    if (semicolon) NextCh();
    if (!digits.empty()) {
      const long v = std::stol(digits, nullptr, base);
      // Below 256 a reference is its byte, as the pages' own bytes are;
      // above, the Windows-1252 character it names, where there is one.
      const int byte = v <= 255 ? static_cast<int>(v) : UnicodeToAnsi(static_cast<char32_t>(v));
      if (byte == 9 || byte == 10 || byte >= 32) return std::string(1, byte == 9 ? ' ' : static_cast<char>(byte));
    }
    return prefix + digits + (semicolon ? ";" : "");
  }
  std::string name;
  while (IsAlnum(ch_) && name.size() < 7) {
    name.push_back(ch_);
    NextCh();
  }
  if (name.size() == 7) return "&" + name;
  if (name.empty()) return "&";
  bool semicolon = ch_ == ';';
  if (semicolon) NextCh();
  if (auto c = LookupEntity(name)) return std::string(1, *c);
  return "&" + name + (semicolon ? ";" : "");
}

bool THtmlTokenizer::ReadEntity() {
  if (ch_ != '&') return false;
  sy_ = TokenKind::Text;
  sym_text_ = DecodeEntity();
  return true;
}

bool THtmlTokenizer::ReadText() {
  while (sym_text_.size() < MaxTextWord) {
    auto c = static_cast<unsigned char>(ch_);
    // A ">" outside a tag is running text ("a > b"), as "&gt;" is.
    if ((c < 32 && c != '\r' && !(c == '\t' && Preformatted)) || c == '&' || c == '<') break;
    if (Preformatted) {
      sym_text_.push_back(ch_);
      NextCh();
    } else if (c == ' ' || c == '\r') {
      sym_text_.push_back(' ');
      do NextCh();
      while (ch_ == ' ' || ch_ == '\r');
    } else {
      sym_text_.push_back(ch_);
      NextCh();
    }
  }
  if (sym_text_.empty()) return false;
  sy_ = TokenKind::Text;
  return true;
}

void THtmlTokenizer::ReadTagHookText(Symbol sym) {
  sym_text_.clear();
  while (ch_ != '>' && !AtEnd()) {
    if (sym_text_.size() < MaxNameLength) sym_text_.push_back(ch_);
    NextCh();
  }
  if (sym == TagCode::Meta) {
    OnMeta(sym_text_);
  } else {
    sym_text_ = sym_text_.size() > 4 ? sym_text_.substr(4) : std::string();
    OnBgSound(sym_text_);
  }
}

bool THtmlTokenizer::ReadTag() {
  if (lch_ != '<') return false;
  NextCh();
  bool end_tag = false;
  if (ch_ == '/') {
    end_tag = true;
    NextCh();
  } else if (!IsUpperLetter(lch_)) {
    // A "<" that opens no tag is text; the next character stays unread.
    sy_ = TokenKind::Text;
    sym_text_ = "<";
    return true;
  }
  std::string name;
  while (IsUpperLetter(lch_)) {
    if (name.size() < MaxNameLength) name.push_back(lch_);
    NextCh();
  }
  sy_ = LookupTag(name, end_tag);
  SkipBlanks();
  heading_level_ = 0;
  if ((sy_ == TagCode::H || sy_ == TagCode::HEnd) && ch_ >= '1' && ch_ <= '6') {
    heading_level_ = ch_ - '0';
    NextCh();
  }
  if ((sy_ == TagCode::Meta && OnMeta) || (sy_ == TagCode::BgSound && OnBgSound)) {
    // The hook takes the tag's text: the tag carries no attributes.
    if (TagKeepsAttributes(sy_)) attributes_->Clear();
    ReadTagHookText(sy_);
  } else {
    bool keep = TagKeepsAttributes(sy_);
    if (keep) attributes_->Clear();
    AttrCode code;
    std::string attr_name, value;
    int int_value;
    while (ReadAttribute(code, attr_name, value, int_value)) {
      if (keep) attributes_->Add(new TAttribute(code, int_value, value));
      if (!end_tag && attr_name == "ID") tag_id_ = value;
    }
  }
  char last = 0;
  while (ch_ != '>' && !AtEnd()) {
    if (ch_ != ' ' && ch_ != '\r') last = ch_;
    NextCh();
  }
  if (!end_tag && name == "STYLE" && last != '/') {
    // A style sheet is no text: its content goes with its tag, read as no
    // markup and no comment, and the whole element is one unknown tag.
    {
      FlagSaver no_comment(NoComment, true);
      if (!AtEnd()) NextCh();
    }
    ReadRawText("</style", nullptr, 0);
    sy_ = TokenKind::UnknownTag;
    return true;
  }
  if (!AtEnd()) NextCh();
  return true;
}

bool THtmlTokenizer::ReadAttribute(AttrCode& code, std::string& name, std::string& value,
                                   int& int_value) {
  SkipBlanks();
  if (!IsUpperLetter(lch_)) return false;
  name.clear();
  while (IsUpperLetter(lch_)) {
    if (name.size() < MaxNameLength) name.push_back(lch_);
    NextCh();
  }
  code = LookupAttribute(name);
  SkipBlanks();
  int_value = code == AttrCode::Border ? 1 : 0;
  value.clear();
  if (ch_ != '=') return true;
  NextCh();
  SkipBlanks();
  if (ch_ == '"' || ch_ == '\'') {
    char quote = ch_;
    NextCh();
    while (ch_ != quote && !AtEnd()) {
      if (ch_ == '\r') {
        NextCh();
      } else if (ch_ == '&') {
        AppendBounded(value, DecodeEntity(), MaxValueLength);
      } else {
        if (value.size() < MaxValueLength) value.push_back(ch_);
        NextCh();
      }
    }
    if (ch_ == quote) NextCh();
    value = Trim(value);
    int_value = NumberIn(value);
  } else if (ch_ == '+' || ch_ == '-' || IsDigit(ch_)) {
    while (!(ch_ == ' ' || ch_ == '\t' || ch_ == '\r' || ch_ == '%' || ch_ == '>' || AtEnd())) {
      if (value.size() < MaxValueLength) value.push_back(ch_);
      NextCh();
    }
    SkipBlanks();
    int_value = StrToIntDef(value, 0);
    if (ch_ == '%') {
      value.push_back('%');
      NextCh();
    }
  } else {
    while (!(ch_ == ' ' || ch_ == '\t' || ch_ == '\r' || ch_ == '>' || AtEnd())) {
      if (value.size() < MaxValueLength) value.push_back(ch_);
      NextCh();
    }
  }
  return true;
}

void THtmlTokenizer::ReadRawText(const std::string& end_name, std::string* out, size_t limit) {
  auto keep = [out, limit](const std::string& text) {
    if (out && out->size() < limit) out->append(text, 0, limit - out->size());
  };
  std::string run;
  auto flush = [&] {
    keep(run);
    run.clear();
  };
  bool ended = false;
  {
    // No "<" opens a comment while the text is read.
    FlagSaver no_comment(NoComment, true);
    while (!AtEnd() && !ended) {
      if (ch_ == '\r') {
        run += "\r\n";
        NextCh();
      } else if (ch_ == '<') {
        flush();
        // "<" with as many letters or "/" as the end tag's name has, and a
        // ">" after them.
        std::string word(1, ch_);
        NextCh();
        while (!AtEnd() && word.size() < end_name.size() + 1 && (ch_ == '/' || IsUpperLetter(lch_))) {
          word.push_back(ch_);
          NextCh();
        }
        if (SameText(word, end_name)) {
          // Blanks before the ">" are allowed, so "</SCRIPT >" ends it too.
          std::string gap;
          while (ch_ == ' ' || ch_ == '\t' || ch_ == '\r') {
            gap += ch_ == '\r' ? std::string("\r\n") : std::string(1, ch_);
            NextCh();
          }
          ended = ch_ == '>';
          if (!ended) word += gap;
        }
        if (!ended) keep(word);
      } else {
        run.push_back(ch_);
        NextCh();
        if (run.size() >= 100) flush();
      }
    }
    flush();
  }
  // Past the ">", where a comment may open again.
  if (ended) NextCh();
}

void THtmlTokenizer::NextSymbol() {
  sym_text_.clear();
  tag_id_.clear();
  if (AtEnd()) {
    sy_ = TokenKind::EndOfSource;
  } else if (!ReadTag() && !ReadEntity() && !ReadText()) {
    sy_ = TokenKind::OtherChar;
    sym_text_.assign(1, ch_);
    NextCh();
  }
  if (EmptyItem && !sy_.IsTokenKind()) {
    switch (sy_.Tag()) {
      case TagCode::BR: case TagCode::H: case TagCode::HR: case TagCode::Img:
      case TagCode::Table: case TagCode::Input: case TagCode::TextArea:
      case TagCode::Select:
        EmptyItem = false;
        break;
      default:
        break;
    }
  } else if (EmptyItem && sy_ == TokenKind::Text && sym_text_.find_first_not_of(' ') != std::string::npos) {
    // A blank between two tags is no content (the line end after a style
    // sheet or a comment between two paragraphs).
    EmptyItem = false;
  }
}
