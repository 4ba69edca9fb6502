// The symbol codes of the HTML reader. Tags, attributes and token kinds share
// one byte numbering, so the same number can mean a tag, an attribute or a
// kind of token (70 is both the TEXT attribute and a text word). They are kept
// in three separate enumerations so that no code compares one with another;
// the current symbol of the tokenizer is a `Symbol`, which holds a tag code or
// a token kind and never an attribute code.
#pragma once

#include <cstdint>

enum class TagCode : uint8_t {
  Html = 0, HtmlEnd = 10, Title = 1, TitleEnd = 11, Body = 2, BodyEnd = 12,
  Head = 3, HeadEnd = 13, B = 6, BEnd = 7, I = 8, IEnd = 9, H = 15, HEnd = 16,
  Em = 17, EmEnd = 18, Strong = 19, StrongEnd = 20, U = 21, UEnd = 22,
  Cite = 24, CiteEnd = 26, Var = 25, VarEnd = 27, TT = 29, TTEnd = 33,
  Code = 30, CodeEnd = 34, Kbd = 31, KbdEnd = 35, Samp = 32, SampEnd = 36,
  OL = 37, OLEnd = 38, UL = 40, ULEnd = 41, Dir = 42, DirEnd = 43,
  Menu = 44, MenuEnd = 45, DL = 46, DLEnd = 47, A = 60, AEnd = 61,
  Address = 50, AddressEnd = 51, BlockQuote = 52, BlockQuoteEnd = 53,
  Pre = 54, PreEnd = 55, Center = 57, CenterEnd = 58, Table = 75, TableEnd = 76,
  TD = 77, TDEnd = 78, TH = 81, THEnd = 82, Caption = 90, CaptionEnd = 91,
  Form = 99, FormEnd = 100, TextArea = 106, TextAreaEnd = 107,
  Select = 110, SelectEnd = 111, Option = 112, OptionEnd = 113,
  Font = 116, FontEnd = 117, Sub = 122, SubEnd = 123, Sup = 124, SupEnd = 125,
  Big = 128, BigEnd = 129, Small = 130, SmallEnd = 131, P = 4, PEnd = 5,
  Map = 133, MapEnd = 134, FrameSet = 142, FrameSetEnd = 143,
  NoFrames = 146, NoFramesEnd = 147, Script = 154, ScriptEnd = 155,
  Div = 157, DivEnd = 158, S = 159, SEnd = 160, Strike = 161, StrikeEnd = 162,
  TR = 79, TREnd = 80, LI = 39, LIEnd = 149,
  // Tags without end codes.
  BR = 14, HR = 23, DD = 48, DT = 49, Img = 56, Base = 28, Button = 93,
  Input = 94, Selected = 114, BaseFont = 120, Area = 135, Frame = 144,
  Page = 152, BgSound = 166, Meta = 148,
};

enum class AttrCode : uint8_t {
  Unknown = 59,
  Href = 62, Name = 63, Src = 64, Alt = 65, Align = 66, Text = 70,
  BgColor = 73, Link = 72, Background = 74, ColSpan = 83, RowSpan = 84,
  Border = 85, CellPadding = 86, CellSpacing = 87, VAlign = 88, Width = 89,
  Start = 92, Value = 95, Type = 96, CheckBox = 97, Radio = 98, Method = 101,
  Action = 102, Checked = 103, Size = 104, MaxLength = 105, Cols = 108,
  Rows = 109, Multiple = 115, Selected = 114, Face = 119, Color = 118,
  Transp = 121, Clear = 126, IsMap = 127, BorderColor = 132, UseMap = 139,
  Shape = 136, Coords = 137, NoHref = 138, Height = 140, Plain = 141,
  Target = 145, NoResize = 150, Scrolling = 151, HSpace = 153,
  Language = 156, FrameBorder = 163, MarginWidth = 164, MarginHeight = 165,
  Loop = 167, OnClick = 168,
};

enum class TokenKind : uint8_t {
  OtherChar = 67,        // one character that starts no other symbol
  UnknownTag = 69,       // an unknown tag, or an end tag without an end code
  Text = 70,             // a text word, a decoded entity or a lone "<"
  EndOfSource = 71,
  TextAreaLineEnd = 169, // a line end inside TEXTAREA content (the builder's)
};

// The current symbol: a tag code or a token kind.
class Symbol {
 public:
  constexpr Symbol() = default;
  constexpr Symbol(TagCode tag) : code_(static_cast<uint8_t>(tag)) {}
  constexpr Symbol(TokenKind kind) : code_(static_cast<uint8_t>(kind)) {}
  constexpr uint8_t Code() const { return code_; }
  constexpr bool operator==(const Symbol&) const = default;
  constexpr bool IsTokenKind() const {
    return code_ == 67 || code_ == 69 || code_ == 70 || code_ == 71 || code_ == 169;
  }
  constexpr TagCode Tag() const { return static_cast<TagCode>(code_); }

 private:
  uint8_t code_ = static_cast<uint8_t>(TokenKind::EndOfSource);
};
