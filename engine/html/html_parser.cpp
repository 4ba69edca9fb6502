/*
 * Runs the parser's entry points: each one starts a tokenizer on its source, hands it to a fresh
 * THtmlBuilder and copies back the title, base URL and base target the builder read. Plain text
 * skips tokenizing and goes straight to BuildPlainText. Frameset documents take a separate path: a
 * scan reads the head (TITLE, BASE, BGSOUND) up to the first FRAMESET or body-type tag, and
 * FillFrameset builds the TFramesetLevel tree recursively under a nesting cap. Title, Base and
 * BaseTarget are state shared by every path, and Reset clears them each time one starts.
 */
#include "engine/html/html_parser.h"

#include "engine/html/html_builder.h"
#include "engine/document/section_list.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"

// Clears the results so that a title or base from an earlier parse never carries into this one.
void THtmlParser::Reset() {
  Title.clear();
  Base.clear();
  BaseTarget.clear();
}

// Start opens the tokenizer on the source. It runs inside the try, so an open error still ends the
// current section and copies the results before it is rethrown.
template <class Start>
void THtmlParser::ParseHtml(TSectionList* master, TStringList* anchors,
                            const TIncludeType& on_include, const TSoundType& on_sound,
                            Start start) {
  Reset();
  THtmlTokenizer tokenizer;
  tokenizer.Sender = master->TheOwner;
  tokenizer.OnInclude = on_include;
  tokenizer.OnMeta = OnMeta;
  tokenizer.OnBgSound = OnBgSound;
  THtmlBuilder builder(tokenizer, master, anchors);
  builder.Sender = master->TheOwner;
  builder.OnSoundRequest = on_sound;
  // Used on both the normal and the exceptional exit, so a title or base read before a failure is
  // kept.
  auto take_results = [&] {
    Title = builder.Title;
    Base = builder.BaseURL;
    BaseTarget = builder.BaseTarget;
  };
  try {
    start(tokenizer);
    builder.BuildDocument();
  } catch (...) {
    // What was built so far stays in the document.
    builder.EndSection();
    take_results();
    throw;
  }
  take_results();
}

void THtmlParser::ParseFile(TSectionList* master, TStringList* anchors, const std::string& file_name,
                            const TSoundType& on_sound, const TIncludeType& on_include) {
  ParseHtml(master, anchors, on_include, on_sound,
            [&](THtmlTokenizer& t) { t.StartFile(file_name); });
}

void THtmlParser::ParseBuffer(TSectionList* master, TStringList* anchors, const char* buffer,
                              size_t size, const TIncludeType& on_include) {
  // No sound handler is passed for buffers, strings or streams; only ParseFile passes one.
  ParseHtml(master, anchors, on_include, nullptr,
            [&](THtmlTokenizer& t) { t.StartBuffer(buffer, size); });
}

void THtmlParser::ParseStrings(TSectionList* master, TStringList* anchors,
                               const TStringList& strings, const TIncludeType& on_include) {
  ParseHtml(master, anchors, on_include, nullptr,
            [&](THtmlTokenizer& t) { t.StartStrings(&strings); });
}

void THtmlParser::ParseStream(TSectionList* master, TStringList* anchors, TMemoryStream& stream,
                              const TIncludeType& on_include) {
  ParseHtml(master, anchors, on_include, nullptr, [&](THtmlTokenizer& t) {
    // Rewinds the stream, so one already read from is still parsed from its start.
    stream.Seek(0, SeekOrigin::Beginning);
    t.StartStream(&stream);
  });
}

// The tokenizer exists only because the builder's constructor takes one.
void THtmlParser::ParseText(TSectionList* master, TStringList* anchors, const std::string& text) {
  Reset();
  THtmlTokenizer tokenizer;  // unused: plain text is not tokenized
  THtmlBuilder builder(tokenizer, master, anchors);
  builder.BuildPlainText(text);
}

void THtmlParser::ParseTextFile(TSectionList* master, TStringList* anchors,
                                const std::string& file_name) {
  TMemoryStream stream;
  stream.LoadFromFile(file_name);
  ParseText(master, anchors, stream.ToString());
}

void THtmlParser::ParseTextStrings(TSectionList* master, TStringList* anchors,
                                   const TStringList& strings) {
  std::string text;
  // Each string becomes one CR-ended line. For example {"a","b"} gives "a\rb\r", which
  // BuildPlainText turns into one section per line.
  for (int i = 0; i < strings.Count(); ++i) {
    text += strings[i];
    text += '\r';
  }
  ParseText(master, anchors, text);
}

// True at the first FRAMESET met before any body-type tag. False at end of source, at a body-type
// tag, when a strings or stream source is null, or when the scan fails.
bool THtmlParser::IsFramesetDocument(const THtmlSource& source, TObject* viewer,
                                     const TIncludeType& on_include) {
  Reset();
  THtmlTokenizer t;
  t.Sender = viewer;
  t.OnInclude = on_include;
  auto scan = [&]() -> bool {
    switch (source.Kind) {
      case THtmlTokenizer::SourceKind::File: t.StartFile(source.FileName); break;
      case THtmlTokenizer::SourceKind::Strings:
        if (!source.Strings) return false;
        t.StartStrings(source.Strings);
        break;
      case THtmlTokenizer::SourceKind::Stream:
        if (!source.Stream) return false;
        source.Stream->Seek(0, SeekOrigin::Beginning);
        t.StartStream(source.Stream);
        break;
      // A null buffer is started with size 0, so a non-zero Size with no buffer reads nothing.
      default: t.StartBuffer(source.Buffer, source.Buffer ? source.Size : 0); break;
    }
    for (;;) {
      t.NextSymbol();
      Symbol sy = t.Sy();
      if (sy == TokenKind::EndOfSource) return false;
      // Text and other token kinds are passed over; only tags decide the answer.
      if (sy.IsTokenKind()) continue;
      switch (sy.Tag()) {
        case TagCode::FrameSet: return true;
        case TagCode::Body: case TagCode::P: case TagCode::H: case TagCode::HR:
        case TagCode::OL: case TagCode::UL: case TagCode::Dir: case TagCode::Menu:
        case TagCode::DL: case TagCode::Address: case TagCode::BlockQuote:
        case TagCode::Pre: case TagCode::Img: case TagCode::Table: case TagCode::Form:
          return false;
        case TagCode::Script:
          // The script's text is read past, so markup inside it cannot pass for FRAMESET or a body
          // tag.
          SkipScriptText(t);  // read and dropped
          break;
        default: break;
      }
    }
  };
  if (source.Kind == THtmlTokenizer::SourceKind::File) {
    // Open and read errors of a file reach the caller; a comment left open
    // only ends the scan.
    try {
      return scan();
    } catch (const EParseError&) {
      return false;
    }
  }
  // For every source other than a file, any exception means the document is not a frameset.
  try {
    return scan();
  } catch (...) {
    return false;
  }
}

// ------------------------------------------------------ frameset documents

namespace {

constexpr size_t kMaxFramesetTitle = 1000;

// Starts the tokenizer on a source; false when the source is absent.
bool StartSource(THtmlTokenizer& t, const THtmlSource& source) {
  switch (source.Kind) {
    case THtmlTokenizer::SourceKind::File: t.StartFile(source.FileName); return true;
    case THtmlTokenizer::SourceKind::Strings:
      if (!source.Strings) return false;
      t.StartStrings(source.Strings);
      return true;
    case THtmlTokenizer::SourceKind::Stream:
      if (!source.Stream) return false;
      source.Stream->Seek(0, SeekOrigin::Beginning);
      t.StartStream(source.Stream);
      return true;
    default: t.StartBuffer(source.Buffer, source.Buffer ? source.Size : 0); return true;
  }
}

// The same tag set that ends IsFramesetDocument's scan; here it ends the head scan of
// ParseFramesetDocument.
bool IsBodyTag(Symbol sy) {
  if (sy.IsTokenKind()) return false;
  switch (sy.Tag()) {
    case TagCode::Body: case TagCode::P: case TagCode::H: case TagCode::HR:
    case TagCode::OL: case TagCode::UL: case TagCode::Dir: case TagCode::Menu:
    case TagCode::DL: case TagCode::Address: case TagCode::BlockQuote:
    case TagCode::Pre: case TagCode::Img: case TagCode::Table: case TagCode::Form:
      return true;
    default: return false;
  }
}

}  // namespace

void THtmlParser::SkipElement(THtmlTokenizer& t, Symbol end_symbol) {
  // Nested elements of the same kind are counted, so the skip ends at the
  // end tag that matches the start.
  Symbol start = t.Sy();
  // Counts the start tag current on entry. For example NOFRAMES, NOFRAMES, /NOFRAMES, /NOFRAMES
  // goes 1, 2, 1, 0, and the last end tag stays current. At end of source the skip returns with
  // the element unclosed.
  int open = 1;
  while (open > 0) {
    t.NextSymbol();
    Symbol sy = t.Sy();
    if (sy == TokenKind::EndOfSource) return;
    if (sy == start) ++open;
    if (sy == end_symbol) --open;
    // Reads past script text so that tags written in a script are not counted.
    if (sy == TagCode::Script) SkipScriptText(t);
  }
}

// Fills Level from the current FRAMESET tag, then reads up to its matching end tag or end of
// source. A nested FRAMESET below the cap recurses into a child level. Once depth + 1 reaches
// MaxFramesetNesting, nested FRAMESETs are only counted in absent, so their end tags do not close
// this level. For example, at the cap FRAMESET, FRAME, /FRAMESET, /FRAMESET adds the frame here:
// absent goes to 1 and back to 0, and the second end tag closes the level.
void THtmlParser::FillFrameset(THtmlTokenizer& t, TFramesetLevel& level, int depth) {
  level.SetAttributes(t.Attributes());
  int absent = 0;  // FRAMESET tags past the nesting cap still open
  for (;;) {
    t.NextSymbol();
    Symbol sy = t.Sy();
    if (sy == TokenKind::EndOfSource) break;
    if (sy == TagCode::FrameSetEnd) {
      if (absent == 0) break;
      --absent;
    } else if (sy == TagCode::FrameSet) {
      if (depth + 1 < MaxFramesetNesting) {
        if (TFramesetLevel* child = level.AddSubFrameSet()) FillFrameset(t, *child, depth + 1);
      } else {
        ++absent;
      }
      // The child has read up to its end tag or to end of source; at end of source this level
      // stops too.
      if (t.Sy() == TokenKind::EndOfSource) break;
    } else if (sy == TagCode::Frame) {
      // Base as read so far is passed, so a BASE that comes after this FRAMESET never reaches its
      // frames.
      level.AddFrame(t.Attributes(), Base);
    } else if (sy == TagCode::NoFrames) {
      SkipElement(t, TagCode::NoFramesEnd);
    } else if (sy == TagCode::Script) {
      if (OnFramesetScript) {
        TAttribute* language = t.Attributes().Find(AttrCode::Language);
        std::string lang = language ? language->Name : std::string();
        std::string script;
        ReadScriptText(t, &script);
        // The script is handed over with its frameset level as the sender.
        OnFramesetScript(dynamic_cast<TObject*>(&level), lang, script);
      } else {
        SkipScriptText(t);
      }
    }
  }
  // Runs on every exit, at end of source as well as at the matching end tag.
  level.CompleteChildren(Base, BaseTarget);
}

// Reads the head and returns whether a FRAMESET was found and filled into Top; later FRAMESETs at
// the top are skipped.
bool THtmlParser::ParseFramesetDocument(TFramesetLevel& top, const THtmlSource& source,
                                        TObject* viewer, const TIncludeType& on_include,
                                        const TSoundType& on_sound) {
  Reset();
  THtmlTokenizer t;
  t.Sender = viewer;
  t.OnInclude = on_include;
  t.OnMeta = OnMeta;
  bool found = false;
  auto scan = [&] {
    // An absent strings or stream source reads nothing, and the result is false.
    if (!StartSource(t, source)) return;
    t.NextSymbol();
    for (;;) {
      Symbol sy = t.Sy();
      // A FRAMESET that comes after body content is never reached.
      if (sy == TokenKind::EndOfSource || IsBodyTag(sy)) return;
      if (sy.IsTokenKind()) {
        t.NextSymbol();
        continue;
      }
      switch (sy.Tag()) {
        case TagCode::Title:
          t.NextSymbol();
          // Gathers consecutive text symbols up to kMaxFramesetTitle bytes. For example, with 995
          // kept, a 20-byte text adds 5 bytes. The continue skips the read at the loop's end,
          // because the symbol after the text is already current and must be examined.
          while (t.Sy() == TokenKind::Text) {
            if (Title.size() < kMaxFramesetTitle)
              Title += t.SymText().substr(0, kMaxFramesetTitle - Title.size());
            t.NextSymbol();
          }
          continue;
        case TagCode::Base:
          // When a kind of attribute appears again, the later value replaces the earlier one,
          // across BASE tags as well.
          for (const auto& a : t.Attributes()) {
            if (a->Which == AttrCode::Href) Base = a->Name;
            if (a->Which == AttrCode::Target) BaseTarget = a->Name;
          }
          break;
        case TagCode::FrameSet:
          // Only the first FRAMESET makes the document; a later one at the
          // top is read past with everything in it.
          if (!found) {
            found = true;
            FillFrameset(t, top, 0);
          } else {
            SkipElement(t, TagCode::FrameSetEnd);
          }
          break;
        case TagCode::NoFrames: SkipElement(t, TagCode::NoFramesEnd); break;
        case TagCode::Script: SkipScriptText(t); break;
        case TagCode::BgSound:
          if (on_sound) {
            if (TAttribute* src = t.Attributes().Find(AttrCode::Src)) {
              TAttribute* loop = t.Attributes().Find(AttrCode::Loop);
              // The loop count is 1 when LOOP is absent.
              on_sound(viewer, src->Name, loop ? loop->Value : 1, false);
            }
          }
          break;
        default: break;
      }
      // FillFrameset and SkipElement leave the end tag current, so this read moves past it.
      t.NextSymbol();
    }
  };
  // For a file, only a parse error is swallowed; found still reports a frameset filled before it.
  // Other errors reach the caller.
  if (source.Kind == THtmlTokenizer::SourceKind::File) {
    try {
      scan();
    } catch (const EParseError&) {
      // A comment left open ends the scan with what was reached.
    }
    return found;
  }
  // For other sources, any exception ends the scan and keeps what was found.
  try {
    scan();
  } catch (...) {
  }
  return found;
}
