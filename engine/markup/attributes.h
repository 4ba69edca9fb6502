// Parsed tag attributes and URL-plus-target pairs. A tag symbol arrives from
// the tokenizer with its attributes in a TAttributeList, in source order.
#pragma once

#include <string>

#include "engine/base/free_list.h"
#include "engine/markup/symbols.h"
#include "platform/core/string_list.h"

// One attribute of a tag: its code, its numeric value and its value text.
class TAttribute : public TObject {
 public:
  TAttribute(AttrCode symbol, int value, std::string text)
      : Which(symbol), Value(value), Name(std::move(text)) {}
  AttrCode Which;
  int Value;
  std::string Name;  // the value text, as read
};

class TAttributeList : public TFreeList<TAttribute> {
 public:
  // The first attribute with that code, or nullptr.
  bool Find(AttrCode symbol, TAttribute*& attr) const;
  TAttribute* Find(AttrCode symbol) const {
    TAttribute* a = nullptr;
    Find(symbol, a);
    return a;
  }
};

// A link: URL and target frame name, both empty at creation.
class TUrlTarget : public TObject {
 public:
  std::string URL;
  std::string Target;
  // Each of the two is taken only when it is not empty.
  void Assign(const std::string& url, const std::string& target);
  void Clear() {
    URL.clear();
    Target.clear();
  }
};
