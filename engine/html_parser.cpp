/*
 * Runs each HTML entry point through ParseHtml, which builds a tokenizer and a builder on the
 * stack, lets a start lambda pick the source, and copies the builder's title, base URL and base
 * target back even when the parse throws. Plain text goes straight to the builder.
 * IsFramesetDocument drives a tokenizer of its own, with no builder, until a deciding tag appears.
 */
#include "engine/html_parser.h"

#include "engine/html_builder.h"
#include "engine/section_list.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"

// Every entry point calls this first, so results from an earlier parse never survive into a new
// one.
void THtmlParser::Reset() {
  Title.clear();
  Base.clear();
  BaseTarget.clear();
}

// Start runs inside the try, so a source that fails to open also passes through the catch below.
// The tokenizer and the builder both get the document owner as Sender.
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
    // Results are taken after EndSection and before the rethrow, so the caller sees what the parse
    // reached.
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
  // Only ParseFile passes a sound handler; the buffer, string and stream forms give nullptr.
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
    // Rewinding means a stream already written or read to its end is still parsed from its first
    // byte.
    stream.Seek(0, SeekOrigin::Beginning);
    t.StartStream(&stream);
  });
}

// No take_results step runs here, so Title, Base and BaseTarget stay as Reset left them.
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
  // Every line, the last included, is followed by a carriage return: lines a and b give a, CR, b,
  // CR, and an empty list gives an empty text.
  for (int i = 0; i < strings.Count(); ++i) {
    text += strings[i];
    text += '\r';
  }
  ParseText(master, anchors, text);
}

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
        // A null list or stream answers false without starting the tokenizer. A null buffer is
        // read as zero bytes, which reaches EndOfSource at once and also gives false.
        if (!source.Strings) return false;
        t.StartStrings(source.Strings);
        break;
      case THtmlTokenizer::SourceKind::Stream:
        if (!source.Stream) return false;
        source.Stream->Seek(0, SeekOrigin::Beginning);
        t.StartStream(source.Stream);
        break;
      default: t.StartBuffer(source.Buffer, source.Buffer ? source.Size : 0); break;
    }
    for (;;) {
      t.NextSymbol();
      Symbol sy = t.Sy();
      if (sy == TokenKind::EndOfSource) return false;
      if (sy.IsTokenKind()) continue;
      switch (sy.Tag()) {
        // The first FRAMESET decides true and any listed body-content tag decides false; TITLE,
        // BASE, META and other tags are read past.
        case TagCode::FrameSet: return true;
        case TagCode::Body: case TagCode::P: case TagCode::H: case TagCode::HR:
        case TagCode::OL: case TagCode::UL: case TagCode::Dir: case TagCode::Menu:
        case TagCode::DL: case TagCode::Address: case TagCode::BlockQuote:
        case TagCode::Pre: case TagCode::Img: case TagCode::Table: case TagCode::Form:
          return false;
        case TagCode::Script:
          // Skipping the script's text keeps tag-like text inside it from deciding the answer.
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
  // For buffers, lists and streams, an exception of any type gives false.
  try {
    return scan();
  } catch (...) {
    return false;
  }
}
